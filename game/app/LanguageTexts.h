// SPDX-License-Identifier: GPL-3.0-or-later
// One language's texts file (assets/lang/<code>/texts.txt): what the game draws and speaks in
// that language, and how to draw it. Keys are the English words; a missing key gives the
// English word back, so a list a translator has not finished still plays.
#pragma once

#include <map>
#include <string>

enum class TextDirection { LeftToRight, RightToLeft };

class LanguageTexts {
  public:
    // The file's lines: "[section]", "key = text", "# note". False when the text is not a
    // texts file (no [language] code, a line that is neither, or not UTF-8).
    bool parse(const std::string& content);
    // Reads assets/lang/<code>/texts.txt through the asset search path; false when missing or
    // damaged (no log line: the caller says what it does instead).
    bool load(const std::string& code);

    const std::string& getCode() const { return code_; }
    const std::string& getName() const { return name_; }  // in the language itself
    TextDirection getDirection() const { return direction_; }
    const std::string& getScript() const { return script_; }        // ISO 15924, for shaping
    const std::string& getFont() const { return font_; }            // "" keeps the game's own fonts
    const std::string& getSpeechTag() const { return speechTag_; }  // BCP 47, device voices
    const std::string& getVoice() const { return voice_; }          // espeak-ng voice of the files

    // The English word (the key) when the file has none.
    std::string word(const std::string& english) const;
    std::string theme(const std::string& english) const;
    // "<theme>: <name>" first, so one English word can be two in the language.
    std::string object(const std::string& english, const std::string& theme = "") const;

    // Every text of the file (words, themes, objects), for the tests and the font subset.
    const std::map<std::string, std::string>& getWords() const { return words_; }
    const std::map<std::string, std::string>& getThemes() const { return themes_; }
    const std::map<std::string, std::string>& getObjects() const { return objects_; }

    static constexpr size_t kMaxFileBytes = 256 * 1024;

  private:
    std::string code_;
    std::string name_;
    TextDirection direction_ = TextDirection::LeftToRight;
    std::string script_;
    std::string font_;
    std::string speechTag_;
    std::string voice_;
    std::map<std::string, std::string> words_;
    std::map<std::string, std::string> themes_;
    std::map<std::string, std::string> objects_;
};
