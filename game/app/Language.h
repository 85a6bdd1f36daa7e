// SPDX-License-Identifier: GPL-3.0-or-later
// The language the game draws and speaks in, chosen once before the first screen:
// `--language CODE` / `?lang=CODE`, else the grown-up's stored choice (the file "language" in
// the data folder), else the system's preferred languages, else English.
//
// English is the content table's own words and the game's own fonts and pictures: nothing is
// read and nothing changes. Another language puts assets/lang/<code>/ ahead of each asset
// folder, so its pictures, voices and font are found first, and translates what is drawn.
// File names, stored values and log lines never change with the language.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/app/LanguageTexts.h"

class Language {
  public:
    static Language& shared();

    // The twelve, English first.
    static const std::vector<std::string>& codes();
    static bool isKnown(const std::string& code);
    // A system locale or language tag ("es_ES.UTF-8", "pt-BR", "zh_CN", "zh-Hans-CN", "C") ->
    // one of codes(), or "" when none matches.
    static std::string matchLocale(const std::string& locale);

    // requested: from the command line or the page address ("" for none); locales: the
    // system's preferred languages, best first. Uses the result and returns its code.
    std::string choose(const std::string& requested, const std::vector<std::string>& locales);
    // Switches to code (English when it cannot be read: one log line). Before any picture is
    // loaded; the texture cache holds pictures by name.
    bool use(const std::string& code);

    // The stored choice: "" when there is none, or when the file is damaged (one log line).
    static std::string readStoredChoice();
    static bool storeChoice(const std::string& code);
    // Told of each stored choice (the browser page keeps a copy to pick the package it loads).
    using StoreListener = std::function<void(const std::string& code)>;
    static void setStoreListener(StoreListener listener);
    static constexpr const char* kChoiceFile = "language";

    const std::string& getCode() const { return code_; }
    bool isEnglish() const { return code_ == "en"; }
    const LanguageTexts& getTexts() const { return texts_; }

    // What is drawn and spoken; the English word itself in English.
    std::string word(const std::string& english) const;
    std::string theme(const std::string& english) const;
    std::string object(const std::string& english, const std::string& theme = "") const;
    // The font for translated text: the game's font in English and the Latin languages.
    std::string font(const std::string& gameFont) const;
    // How another language is named in a list of them: its own name, in a font that has it
    // (its own, where its folder is there), else its English name in the game's font.
    struct NameToShow {
        std::string text;
        std::string font;
    };
    static NameToShow nameOf(const std::string& code, const std::string& gameFont);
    TextDirection getDirection() const { return texts_.getDirection(); }
    // The BCP 47 tag device voices are asked for ("en-US" in English).
    std::string getSpeechTag() const;

    void reset();  // back to English, search paths as they were (tests)

  private:
    Language() = default;
    void removeLanguagePaths();

    std::string code_ = "en";
    LanguageTexts texts_;
    std::vector<std::string> addedPaths_;
};
