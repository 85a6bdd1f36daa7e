// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the language, and the asset folders and words that follow from it.
#include "game/app/Language.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace {

// Settles on one language code, loads its texts and puts its asset folders ahead of the normal
// ones. choose() tries the request, the stored choice and the system locales in that order and
// hands the first match to use(), which goes back to English and leaves it only if the new texts
// load. The search paths belong to the shared FileUtils, so addedPaths_ records what use() put
// there and removeLanguagePaths() takes those out again.
std::string lowered(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A static inside the function is built on first use, so a listener can be set even while other
// globals are still being initialised.
Language::StoreListener& storeListener() {
    static Language::StoreListener listener;
    return listener;
}

}  // namespace

void Language::setStoreListener(StoreListener listener) {
    storeListener() = std::move(listener);
}

Language& Language::shared() {
    static Language language;
    return language;
}

const std::vector<std::string>& Language::codes() {
    static const std::vector<std::string> all = {"en", "es", "fr", "de", "pt-BR", "it",
                                                 "nl", "pl", "tr", "hi", "ar",    "zh-Hans"};
    return all;
}

bool Language::isKnown(const std::string& code) {
    const auto& all = codes();
    return std::find(all.begin(), all.end(), code) != all.end();
}

std::string Language::matchLocale(const std::string& locale) {
    // "ll_CC.charset@modifier" or "ll-Script-CC": the language, then script or region.
    std::string tag = locale.substr(0, locale.find_first_of(".@"));
    // One spelling is compared from here on: "es_ES.UTF-8" was cut to "es_ES" and becomes "es-es",
    // whose language is "es". "zh_TW" becomes "zh-tw" and matches nothing, while "zh_CN" gives
    // "zh-Hans".
    std::replace(tag.begin(), tag.end(), '_', '-');
    tag = lowered(tag);
    const std::string language = tag.substr(0, tag.find('-'));
    if (language.empty() || language == "c" || language == "posix")
        return std::string();
    if (language == "pt")
        return "pt-BR";  // the one Portuguese there is
    if (language == "zh") {
        // Traditional Chinese is not Simplified: Taiwan, Hong Kong, Macau or "Hant".
        for (const char* traditional : {"-hant", "-tw", "-hk", "-mo"}) {
            if (tag.find(traditional) != std::string::npos)
                return std::string();
        }
        return "zh-Hans";
    }
    // Compares the bare language with whole codes, so "pt-BR" and "zh-Hans" can never match here
    // and are handled above. A new code with a script or region needs a case of its own too.
    for (const std::string& code : codes()) {
        if (code == language)
            return code;
    }
    return std::string();
}

std::string Language::choose(const std::string& requested,
                             const std::vector<std::string>& locales) {
    std::string code;
    if (!requested.empty()) {
        // An exact code is taken as it is; anything else is read as a locale, so "de_AT" still
        // gives "de". A request that matches nothing is logged and the stored choice gets its
        // turn.
        code = isKnown(requested) ? requested : matchLocale(requested);
        if (code.empty())
            engine::log("language: \"%s\" is not one of the game's languages", requested.c_str());
    }
    if (code.empty())
        code = readStoredChoice();
    for (size_t i = 0; code.empty() && i < locales.size(); ++i) code = matchLocale(locales[i]);
    if (code.empty())
        code = "en";
    use(code);
    // Returns code_ rather than `code`, since use() falls back to "en" when the texts cannot be
    // read.
    return code_;
}

bool Language::use(const std::string& code) {
    // The previous language's folders must go before the search paths are read below, or folders
    // such as "lang/es/lang/fr/" would be built from them.
    removeLanguagePaths();
    texts_ = LanguageTexts();
    code_ = "en";
    if (code == "en")
        return true;
    // Loaded into a local first, so a failed load leaves the empty English state set above.
    LanguageTexts texts;
    if (!isKnown(code) || !texts.load(code)) {
        engine::log("language: cannot read the texts of \"%s\", playing in English", code.c_str());
        return false;
    }
    texts_ = texts;
    code_ = code;
    engine::FileUtils& files = engine::FileUtils::shared();
    std::vector<std::string> paths;
    // With "assets" as a search path this adds "assets/lang/es/". All language folders come before
    // all the usual ones, which follow in their old order as the fallback for files a language
    // does not have.
    for (const std::string& base : files.getSearchPaths()) {
        std::string folder = base;
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        folder += "lang/" + code + "/";
        paths.push_back(folder);
        addedPaths_.push_back(folder);
    }
    for (const std::string& path : files.getSearchPaths()) paths.push_back(path);
    files.setSearchPaths(paths);
    return true;
}

void Language::removeLanguagePaths() {
    if (addedPaths_.empty())
        return;
    engine::FileUtils& files = engine::FileUtils::shared();
    std::vector<std::string> kept;
    for (const std::string& path : files.getSearchPaths()) {
        // Folders are recognised by their exact text, so addedPaths_ must hold the same strings
        // that were given to setSearchPaths().
        if (std::find(addedPaths_.begin(), addedPaths_.end(), path) == addedPaths_.end())
            kept.push_back(path);
    }
    addedPaths_.clear();
    files.setSearchPaths(kept);
}

std::string Language::readStoredChoice() {
    const std::string path = engine::FileUtils::shared().getWritablePath() + kChoiceFile;
    std::string content;
    const auto status = engine::FileUtils::readRegularFile(path, 64, content);
    if (status == engine::FileUtils::ReadStatus::Missing)
        return std::string();
    std::string code = content;
    while (!code.empty() && (code.back() == '\n' || code.back() == '\r')) code.pop_back();
    if (status != engine::FileUtils::ReadStatus::Read || !isKnown(code)) {
        engine::log("language: the stored choice \"%s\" is damaged, using the system's language",
                    kChoiceFile);
        return std::string();
    }
    return code;
}

// Only writes the choice and tells the listener; the running language stays until use() or
// choose() is called.
bool Language::storeChoice(const std::string& code) {
    if (!isKnown(code))
        return false;
    const std::string path = engine::FileUtils::shared().getWritablePath() + kChoiceFile;
    if (!engine::FileUtils::replaceFileDurably(path, code + "\n")) {
        engine::log("language: cannot store the choice in \"%s\"", kChoiceFile);
        return false;
    }
    // Reached only after the file is written. The test is needed because calling an empty
    // std::function throws.
    if (storeListener())
        storeListener()(code);
    return true;
}

std::string Language::word(const std::string& english) const {
    return isEnglish() ? english : texts_.word(english);
}

std::string Language::theme(const std::string& english) const {
    return isEnglish() ? english : texts_.theme(english);
}

std::string Language::object(const std::string& english, const std::string& theme) const {
    return isEnglish() ? english : texts_.object(english, theme);
}

std::string Language::font(const std::string& gameFont) const {
    return isEnglish() || texts_.getFont().empty() ? gameFont : texts_.getFont();
}

Language::NameToShow Language::nameOf(const std::string& code, const std::string& gameFont) {
    static const std::pair<const char*, const char*> kEnglishNames[] = {
        {"en", "English"},
        {"es", "Spanish"},
        {"fr", "French"},
        {"de", "German"},
        {"pt-BR", "Portuguese (Brazil)"},
        {"it", "Italian"},
        {"nl", "Dutch"},
        {"pl", "Polish"},
        {"tr", "Turkish"},
        {"hi", "Hindi"},
        {"ar", "Arabic"},
        {"zh-Hans", "Chinese (Simplified)"}};
    // Starts from the plain code in the game's font, so even an unknown code has something to
    // show; the steps below replace it with something better where they can.
    NameToShow shown{code, gameFont};
    for (const auto& [known, english] : kEnglishNames) {
        if (code == known)
            shown.text = english;
    }
    LanguageTexts texts;
    if (!texts.load(code) || texts.getName().empty())
        return shown;
    if (texts.getFont().empty()) {
        shown.text = texts.getName();
        return shown;
    }
    const std::string own = "lang/" + code + "/" + texts.getFont();
    // The own name is shown only when the font its texts ask for is found; otherwise the English
    // name stays, with the game's font.
    if (!engine::FileUtils::shared().fullPathForFont(own).empty()) {
        shown.text = texts.getName();
        shown.font = own;
    }
    return shown;
}

std::string Language::getSpeechTag() const {
    return isEnglish() || texts_.getSpeechTag().empty() ? "en-US" : texts_.getSpeechTag();
}

void Language::reset() {
    use("en");
}
