// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a texts file: sections, "key = text" lines, notes; UTF-8 checked as a whole.
#include "game/app/LanguageTexts.h"

#include <cstdint>

#include "engine/storage/FileUtils.h"

namespace {

// Turns a language's texts file into tables and answers lookups from them. load() finds the file
// through the search paths and hands its content to parse(), which checks the encoding of the
// whole before sorting the lines into sections. The "language" section is gathered in a local map
// and copied to single fields at the end, while the others fill the member tables directly.
// Lookups of words, themes and objects return the English text when an entry is missing or empty,
// so a partial translation still works.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Well-formed UTF-8 without control characters other than tab and line ends.
bool isCleanUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = uint8_t(text[i]);
        if (lead < 0x80) {
            if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r')
                return false;
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t cp = 0;
        // The high bits of the first byte tell how many bytes follow, and its low bits begin the
        // code point.
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the sequence's last byte, so a two-byte character at i = 4
        // needs a text of at least 6 bytes. Without this test the loop below would read past the
        // end.
        if (i + size_t(extra) >= text.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = uint8_t(text[i + size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: for C3 A9, 0x03 shifted by six and joined with
            // 0x29 gives 0xE9.
            cp = (cp << 6) | (next & 0x3F);
        }
        // The smallest code point that needs each length. C0 AF decodes to 0x2F, which fits in one
        // byte, so this overlong form is refused, as are surrogates and values above 0x10FFFF.
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += size_t(extra) + 1;
    }
    return true;
}

std::string lookUp(const std::map<std::string, std::string>& table, const std::string& key) {
    auto found = table.find(key);
    return found != table.end() ? found->second : std::string();
}

}  // namespace

// On false the object may hold the tables read up to the bad line, so a caller should drop it.
bool LanguageTexts::parse(const std::string& content) {
    *this = LanguageTexts();
    if (content.size() > kMaxFileBytes || !isCleanUtf8(content))
        return false;
    std::map<std::string, std::string> language;
    std::map<std::string, std::string>* section = nullptr;
    size_t start = 0;
    // When the text ends in '\n', the last pass sees an empty line and skips it; start then moves
    // past size() and the loop ends.
    while (start <= content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        const std::string line = trimmed(content.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            const std::string name = line.substr(1, line.size() - 2);
            if (name == "language")
                section = &language;
            else if (name == "words")
                section = &words_;
            else if (name == "themes")
                section = &themes_;
            else if (name == "objects")
                section = &objects_;
            else
                return false;
            continue;
        }
        // "key = text"; an empty text ("font =") is allowed.
        size_t equals = line.find(" =");
        // The space before '=' is required, so "a=b = c" gives the key "a=b" and the value "c",
        // while "a=b" alone fails the whole file. So does an entry before the first section.
        if (!section || equals == std::string::npos || equals == 0)
            return false;
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 2));
        if (key.empty())
            return false;
        (*section)[key] = value;
    }
    code_ = lookUp(language, "code");
    // The code is the one required entry; the other fields may stay empty, and a direction other
    // than "rtl" means left to right.
    if (code_.empty())
        return false;
    name_ = lookUp(language, "name");
    direction_ = lookUp(language, "direction") == "rtl" ? TextDirection::RightToLeft
                                                        : TextDirection::LeftToRight;
    script_ = lookUp(language, "script");
    font_ = lookUp(language, "font");
    speechTag_ = lookUp(language, "speech");
    voice_ = lookUp(language, "voice");
    return true;
}

bool LanguageTexts::load(const std::string& code) {
    // Codes are letters, digits and '-' only: never a path of their own.
    if (code.empty() || code.size() > 16 ||
        code.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-") !=
            std::string::npos)
        return false;
    const std::string path =
        engine::FileUtils::shared().fullPathForFilename("lang/" + code + "/texts.txt");
    std::string content;
    if (path.empty() || engine::FileUtils::readRegularFile(path, kMaxFileBytes, content) !=
                            engine::FileUtils::ReadStatus::Read)
        return false;
    // The file must name the same code as its folder, so a file copied into the wrong folder is
    // refused.
    return parse(content) && code_ == code;
}

std::string LanguageTexts::word(const std::string& english) const {
    auto found = words_.find(english);
    return found != words_.end() && !found->second.empty() ? found->second : english;
}

std::string LanguageTexts::theme(const std::string& english) const {
    auto found = themes_.find(english);
    return found != themes_.end() && !found->second.empty() ? found->second : english;
}

std::string LanguageTexts::object(const std::string& english, const std::string& theme) const {
    // The entry for this theme wins over the general one: "bat" in the theme "Sports" looks for
    // "Sports: bat", then "bat", and ends with the English word.
    if (!theme.empty()) {
        auto found = objects_.find(theme + ": " + english);
        if (found != objects_.end() && !found->second.empty())
            return found->second;
    }
    auto found = objects_.find(english);
    return found != objects_.end() && !found->second.empty() ? found->second : english;
}
