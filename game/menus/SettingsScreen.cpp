// SPDX-License-Identifier: GPL-3.0-or-later
// The grown-ups' settings screen: layout, the entries and their buttons.
#include "game/menus/SettingsScreen.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/FocusList.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/app/GrownUpSettings.h"
#include "game/app/HostBridge.h"
#include "game/app/Language.h"
#include "game/app/SceneManager.h"
#include "game/app/ScreenFactory.h"

namespace {

// Lays out one row per entry and keeps entries and rows as parallel vectors: index i means the
// same setting in both, and the step buttons carry it as their tag. A tap on a step button reaches
// OnStep(), which runs the entry's change function and has showValues() write the values again.
// The language entry edits the stored choice, not the language in use. OnDone() applies the
// settings and, if the chosen language differs from the playing one, fetches it before returning
// to the title.
constexpr const char* kFont = "AmericanTypewriter-Bold.ttf";
constexpr const char* kClick = "main_button (mp3cut).mp3";
// On the 1024 x 768 grid, scaled by the window's smaller factor about its centre.
// Rows from the first one down to the last, closer together when there are many.
constexpr float kFirstRowY = 600, kLastRowLowest = 180, kRowStep = 74;
constexpr float kNameX = 110, kMinusX = 620, kValueX = 755, kPlusX = 890;
constexpr float kStepSize = 64;
constexpr int kIntervalStepMs = 500;
constexpr int kDelayStepMs = 100;
const engine::Color4B kBackground(255, 250, 240, 255);
const engine::Color4B kButton(46, 125, 50, 255);
const engine::Color3B kDarkText(51, 51, 51);
const engine::Color3B kLightText(255, 255, 255);

std::string onOff(bool on) {
    return Language::shared().word(on ? "On" : "Off");
}

// Shows milliseconds with one decimal, so 1500 becomes "1.5 " plus the translated "s". One decimal
// is just fine enough for the 100 ms steps of the accept delay to be seen.
std::string seconds(int ms) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f ", double(ms) / 1000.0);
    return text + Language::shared().word("s");
}

std::string word(const char* english) {
    return Language::shared().word(english);
}

// The grown-up's choice, stored at once; the game changes to it when "Done" is tapped.
std::string chosenLanguage() {
    const std::string stored = Language::readStoredChoice();
    // An empty stored choice means none has been made, and the playing language stands in for it.
    return stored.empty() ? Language::shared().getCode() : stored;
}

// The name is translated once, when the entry is made; the value and its font are looked up again
// at each refresh, so they follow the stored choice.
SettingsScreen::Entry languageEntry() {
    return {word("Language"),
            [] { return Language::nameOf(chosenLanguage(), Language::shared().font(kFont)).text; },
            [](int step) {
                const auto& codes = Language::codes();
                const auto at = std::find(codes.begin(), codes.end(), chosenLanguage());
                // A code that is not in the list counts as the first one, and stepping goes on
                // from there.
                const long index = at == codes.end() ? 0 : long(at - codes.begin());
                const long count = long(codes.size());
                // Wraps at both ends. The extra "+ count" is needed because % keeps the sign in
                // C++: with 3 codes, stepping back from 0 gives -1, then 2, the last one; stepping
                // on from 2 gives 3, then 0. The list must not be empty, since count is the
                // divisor.
                Language::storeChoice(codes[size_t(((index + step) % count + count) % count)]);
            },
            [] { return Language::nameOf(chosenLanguage(), Language::shared().font(kFont)).font; }};
}

GrownUpSettings& settings() {
    return GrownUpSettings::shared();
}

// Makes an on/off entry from a getter and setter pair. The step is ignored, so "-" and "+" both
// flip the value. The empty font function makes showValues() use the screen's own font.
SettingsScreen::Entry toggle(const char* name, bool (GrownUpSettings::*get)() const,
                             void (GrownUpSettings::*set)(bool)) {
    return {word(name),
            [get] { return onOff((settings().*get)()); },
            [get, set](int) { (settings().*set)(!(settings().*get)()); },
            {}};
}

}  // namespace

SettingsScreen* SettingsScreen::create() {
    return createScreen<SettingsScreen>();
}

SettingsScreen::~SettingsScreen() = default;

// The order here is the order of the rows and of the button tags. Names are translated during the
// call, so a list made before a change of language keeps the old words.
std::vector<SettingsScreen::Entry> SettingsScreen::makeEntries() {
    std::vector<Entry> entries;
    entries.push_back(languageEntry());
    entries.push_back(
        toggle("Switch scanning", &GrownUpSettings::isScanOn, &GrownUpSettings::setScanOn));
    entries.push_back({word("Scan interval"),
                       [] { return seconds(settings().getScanIntervalMs()); },
                       [](int step) {
                           // One tap asks for half a second more or less: from 1500, "+" passes
                           // 2000 to the setter and "-" passes 1000.
                           settings().setScanIntervalMs(settings().getScanIntervalMs() +
                                                        step * kIntervalStepMs);
                       },
                       {}});
    entries.push_back(toggle("Group scanning", &GrownUpSettings::isScanGroupsOn,
                             &GrownUpSettings::setScanGroupsOn));
    entries.push_back({word("Accept delay"),
                       [] { return seconds(settings().getAcceptDelayMs()); },
                       [](int step) {
                           settings().setAcceptDelayMs(settings().getAcceptDelayMs() +
                                                       step * kDelayStepMs);
                       },
                       {}});
    entries.push_back(toggle("Voice while scanning", &GrownUpSettings::isScanVoiceOn,
                             &GrownUpSettings::setScanVoiceOn));
    entries.push_back(
        toggle("Ticks", &GrownUpSettings::isScanTicksOn, &GrownUpSettings::setScanTicksOn));
    return entries;
}

bool SettingsScreen::init() {
    if (!Layer::init())
        return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float s = std::min(win.width / 1024, win.height / 768);
    // Lower left corner of the centred grid. A 1280 x 768 window gives s = 1, left = 128 and
    // bottom = 0, so at(512, 690) is (640, 690), with a 128 unit strip free on either side.
    const float left = win.width / 2 - 512 * s, bottom = win.height / 2 - 384 * s;
    const auto at = [&](float x, float y) { return engine::Vec2(left + x * s, bottom + y * s); };
    // Right to left (Arabic) the rows read from the other side: the name on the right, then
    // the value with its steps, "+" where the row ends.
    const bool mirrored = Language::shared().getDirection() == TextDirection::RightToLeft;
    // Mirrored, the name moves from 110 to 914, "-" from 620 to 404, the value from 755 to 269 and
    // "+" from 890 to 134.
    const auto across = [mirrored](float x) { return mirrored ? 1024 - x : x; };

    if (engine::LayerColor* background = engine::LayerColor::create(kBackground))
        addChild(background, -1);
    const std::string font = Language::shared().font(kFont);
    if (engine::LabelTTF* title =
            engine::LabelTTF::create(word("Grown-up settings"), font, 48 * s)) {
        title->setColor(kDarkText);
        title->setPosition(at(512, 690));
        addChild(title, 1);
    }

    menu = engine::Menu::create();
    // A missing label is tolerated, a missing menu is not: no button could be pressed, "Done"
    // included.
    if (!menu)
        return false;
    menu->setPosition(0, 0);
    addChild(menu, 2);

    entries = makeEntries();
    // Sized once before the loop, so the Row references taken below stay valid.
    rows.resize(entries.size());
    // Seven entries leave six gaps: (600 - 180) / 6 = 70, less than the usual 74, so the rows
    // close up and the last one sits at 180. The check for more than one entry avoids a division
    // by zero.
    const float rowStep =
        entries.size() > 1
            ? std::min(kRowStep, (kFirstRowY - kLastRowLowest) / float(entries.size() - 1))
            : kRowStep;
    for (size_t i = 0; i < entries.size(); ++i) {
        const float y = kFirstRowY - float(i) * rowStep;
        Row& row = rows[i];
        row.name = engine::LabelTTF::create(entries[i].name, font, 30 * s);
        if (row.name) {
            row.name->setColor(kDarkText);
            // Anchored at the outer edge of the row, so a longer name grows towards the buttons
            // and not off the screen.
            row.name->setAnchorPoint(engine::Vec2(mirrored ? 1 : 0, 0.5f));
            row.name->setPosition(at(across(kNameX), y));
            addChild(row.name, 1);
        }
        // Left empty here; showValues() at the end of init() fills it in.
        row.value = engine::LabelTTF::create("", font, 30 * s);
        if (row.value) {
            row.value->setColor(kDarkText);
            row.value->setPosition(at(across(kValueX), y));
            addChild(row.value, 1);
        }
        row.minus = makeButton("-", kFont, kStepSize * s, kStepSize * s, 40 * s);
        row.plus = makeButton("+", kFont, kStepSize * s, kStepSize * s, 40 * s);
        for (engine::MenuItemSprite* button : {row.minus, row.plus}) {
            if (!button)
                continue;
            // OnStep() finds the entry by this tag.
            button->setTag(int(i));
            button->setPosition(at(across(button == row.minus ? kMinusX : kPlusX), y));
            menu->addChild(button);
        }
    }
    done = makeButton(word("Done"), font, 240 * s, 80 * s, 40 * s);
    if (done) {
        // makeButton() connects each button to OnStep(), so "Done" needs its own callback put in
        // place afterwards.
        done->setCallback(this, engine::menuHandler(&SettingsScreen::OnDone));
        done->setPosition(at(512, 80));
        menu->addChild(done);
    }
    showValues();
    return true;
}

engine::MenuItemSprite* SettingsScreen::makeButton(const std::string& text, const std::string& font,
                                                   float width, float height, float fontSize) {
    engine::LayerColor* face = engine::LayerColor::create(kButton, width, height);
    if (!face)
        return nullptr;
    // "+" and "-" stay in the screen's own font: not every language's font has them.
    if (engine::LabelTTF* label = engine::LabelTTF::create(text, font, fontSize)) {
        label->setColor(kLightText);
        label->setPosition(width / 2, height / 2);
        face->addChild(label);
    }
    return engine::MenuItemSprite::create(face, face, this, &SettingsScreen::OnStep);
}

// Goes over all rows and not just the one stepped, so a value that changes along with another is
// shown correctly too.
void SettingsScreen::showValues() {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!rows[i].value || !entries[i].value)
            continue;
        // The font first: a name in another script needs its own.
        rows[i].value->setFontName(entries[i].font ? entries[i].font()
                                                   : Language::shared().font(kFont));
        rows[i].value->setString(entries[i].value());
    }
}

// The index is not checked and must lie within getEntryCount(). A row without a value label gives
// an empty string.
std::string SettingsScreen::getShownValue(int index) const {
    const Row& row = rows[size_t(index)];
    return row.value ? row.value->getString() : std::string();
}

// Any step that is not negative, 0 included, means the "+" button. The index is not checked here
// either.
engine::MenuItemSprite* SettingsScreen::getStepButton(int index, int step) const {
    const Row& row = rows[size_t(index)];
    return step < 0 ? row.minus : row.plus;
}

void SettingsScreen::OnStep(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::MenuItemSprite*>(sender);
    if (!button)
        return;
    // A negative tag turns into a huge size_t, so the single comparison below rejects it as well.
    const size_t index = size_t(button->getTag());
    if (index >= entries.size() || !entries[index].change)
        return;
    engine::AudioEngine::shared().playEffect(kClick);
    entries[index].change(button == rows[index].minus ? -1 : +1);
    showValues();
}

// Applies the settings first, so they take effect whichever way the language part ends.
void SettingsScreen::OnDone(engine::Ref*) {
    engine::AudioEngine::shared().playEffect(kClick);
    GrownUpSettings::shared().apply();
    const std::string chosen = chosenLanguage();
    const std::string playing = Language::shared().getCode();
    if (chosen == playing) {
        SceneManager::goMainMenu();
        return;
    }
    // Another language: its files first (the browser fetches them now), then its pictures,
    // voices and font are found first; the pictures of the old one are dropped from the cache
    // (the screens ahead load them again). Files that cannot be had keep the language playing,
    // and the stored choice with it, so the next start does not ask for them again.
    HostBridge::fetchLanguage(chosen, [chosen, playing](bool ready) {
        if (!ready) {
            engine::log("language: \"%s\" could not be fetched, staying in \"%s\"", chosen.c_str(),
                        playing.c_str());
            Language::storeChoice(playing);
        } else if (Language::shared().use(chosen)) {
            engine::TextureCache::shared().removeAllTextures();
        }
        // Reached whether the fetch worked or not; until the callback runs, this screen stays up.
        SceneManager::goMainMenu();
    });
}

// Keys, a controller, a switch ---------------------------------------------

void SettingsScreen::collectFocusTargets(engine::FocusList& list) {
    // Adds the whole menu, so the step buttons and "Done" can be reached without a pointer.
    list.addMenu(menu);
}

// Going back is tied to "Done" and not to a separate way out. Null if that button could not be
// made.
engine::Node* SettingsScreen::getFocusBackItem() const {
    return done;
}
