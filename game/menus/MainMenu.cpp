// SPDX-License-Identifier: GPL-3.0-or-later
// Title screen.
#include "game/menus/MainMenu.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/FocusList.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/HostBridge.h"
#include "game/app/Language.h"
#include "game/app/SceneManager.h"
#include "game/app/ScreenFactory.h"
#include "game/app/SettingsKeys.h"

namespace {
// Builds the title screen in init() and then answers taps on its menu items. Positions are written
// on a 1024 x 768 grid and stretched on each axis, while buttons and title words are sized by the
// smaller factor to keep their proportions. The stored SoundOn flag drives both the music and the
// switch's picture: SoundCheck() applies it at start and OnSound() flips it. The other handlers
// play the click and pass the request to SceneManager or HostBridge.
constexpr const char* kClick = "main_button (mp3cut).mp3";
constexpr const char* kTitleMusic = "Play Area BK Sound 2.mp3";
constexpr const char* kSoundOn = "Sound on.png";
constexpr const char* kSoundOff = "Sound off.png";
constexpr const char* kGrownUpsFont = "AmericanTypewriter-Bold.ttf";
const engine::Color4B kGrownUpsFace(255, 250, 240, 230);
const engine::Color3B kGrownUpsText(51, 51, 51);
// The words under the game's name, lettered as the picture's art is (its pixels, y down).
constexpr const char* kTitleWords = "Seek & Find";
constexpr const char* kTitleFont = "AmericanTypewriter-Bold.ttf";
constexpr float kTitleSize = 54, kTitleMinSize = 28, kTitleOutline = 6;
constexpr float kTitleX = 480, kTitleY = 432;
// Under the name, clear of the magnifying glass; tall enough for the line of Arabic's font.
const engine::Size kTitleBox(440, 124);
const engine::Color3B kTitleOutlineColour(120, 80, 200);

// A small plain button, out of a child's way: words, no picture to tempt a tap.
engine::MenuItemSprite* makeGrownUpsItem(MainMenu* menu, float scale) {
    const float w = 170 * scale, h = 52 * scale;
    engine::LayerColor* face = engine::LayerColor::create(kGrownUpsFace, w, h);
    if (!face)
        return nullptr;
    // In the game's language; a longer word is drawn smaller (or on two lines) inside the face.
    const Language& language = Language::shared();
    if (engine::LabelTTF* label = engine::LabelTTF::create(
            language.word("Grown-ups"), language.font(kGrownUpsFont), 26 * scale)) {
        // At scale 1 the face is 170 x 52 and the words get 154 x 46, which leaves 8 units free at
        // each side and 3 above and below.
        label->setFitBox(engine::Size(w - 16 * scale, h - 6 * scale), 13 * scale);
        label->setColor(kGrownUpsText);
        label->setPosition(w / 2, h / 2);
        face->addChild(label);
    }
    return engine::MenuItemSprite::create(face, face, menu, &MainMenu::OnGrownUps);
}
}  // namespace

MainMenu* MainMenu::create() {
    return createScreen<MainMenu>();
}

MainMenu::~MainMenu() = default;

bool MainMenu::init() {
    if (!Layer::init())
        return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    width = win.width;
    height = win.height;
    scaleX = width / 1024;
    scaleY = height / 768;
    // A 1280 x 768 window gives scaleX 1.25, scaleY 1 and scaleMin 1: things spread out sideways
    // but are not drawn wider.
    scaleMin = std::min(scaleX, scaleY);

    setTouchEnabled(true);
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
        this, 1, engine::TouchSwallowing::Swallow);

    background = engine::Sprite::create("Splash_BG.jpg");
    if (background) {
        // Stretched on each axis by itself, so a 1024 x 768 picture covers the window whatever its
        // shape.
        background->setScaleX(scaleX);
        background->setScaleY(scaleY);
        background->setPosition(width / 2, height / 2);
        addChild(background, -1);
    }
    const Language& language = Language::shared();
    titleWords =
        engine::LabelTTF::create(language.word(kTitleWords), language.font(kTitleFont), kTitleSize);
    if (titleWords) {
        titleWords->setOutline(kTitleOutline, kTitleOutlineColour);
        // The box and sizes are in unscaled units because setScale() below enlarges the whole
        // label. makeGrownUpsItem() does the opposite: it multiplies its sizes and leaves the
        // node's scale alone.
        titleWords->setFitBox(kTitleBox, kTitleMinSize);
        titleWords->setScale(scaleMin);
        // kTitleY counts down from the top and nodes count up from the bottom, hence the
        // subtraction: 768 - 432 puts the words at y 336 on an unscaled window.
        titleWords->setPosition(kTitleX * scaleX, (768 - kTitleY) * scaleY);
        addChild(titleWords, -1);
    }

    playItem = engine::MenuItemImage::create("Play.png", "Play.png", this, &MainMenu::play);
    soundItem = engine::MenuItemImage::create(kSoundOn, kSoundOn, this, &MainMenu::OnSound);
    facebookItem = engine::MenuItemImage::create("Facebook.png", "Facebook.png", this,
                                                 &MainMenu::PrivacyPlicy);
    twitterItem =
        engine::MenuItemImage::create("Twitter.png", "Twitter.png", this, &MainMenu::MoreGames);

    // Already built at its final size, so it gets a position here but stays out of the placement
    // table, which would scale it a second time.
    grownUpsItem = makeGrownUpsItem(this, scaleMin);
    if (grownUpsItem)
        grownUpsItem->setPosition(340 * scaleX, 722 * scaleY);

    // Has to come after soundItem is created: without the item setSoundPicture() returns early,
    // and the switch would keep the "on" picture even with the sound off.
    SoundCheck();

    struct Placement {
        engine::MenuItemImage* item;
        float x, y;
    };
    // Design coordinates with y up. On a 2048 x 1536 window play goes from (846, 130) to (1692,
    // 260) and is drawn at scale 2.
    const Placement placements[] = {{playItem, 846, 130},
                                    {soundItem, 100, 710},
                                    {facebookItem, 615, 710},
                                    {twitterItem, 715, 710}};
    for (const Placement& p : placements) {
        if (!p.item)
            continue;
        p.item->setPosition(p.x * scaleX, p.y * scaleY);
        p.item->setScale(scaleMin);
    }

    menu = engine::Menu::createWithList(
        {playItem, soundItem, facebookItem, twitterItem, grownUpsItem});
    if (menu) {
        addChild(menu, 1);
        // With the menu at the origin, the items' positions are window positions.
        menu->setPosition(0, 0);
    }

    HostBridge::showInterStitial();
    return true;
}

// Called by both SoundCheck() and OnSound(). Changes the picture alone; the flag and the music are
// the callers' business.
void MainMenu::setSoundPicture(const char* picture) {
    if (!soundItem)
        return;
    // Two sprites: one node cannot be both images of the item.
    soundItem->setSelectedImage(engine::Sprite::create(picture));
    soundItem->setNormalImage(engine::Sprite::create(picture));
}

// Brings music and picture in line with the stored flag without changing the flag.
void MainMenu::SoundCheck() {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    if (engine::UserDefault::shared().getBoolForKey(SettingsKey::SoundOn)) {
        // A track that is already playing is left to run on instead of being started again.
        if (!audio.isBackgroundMusicPlaying())
            audio.playBackgroundMusic(kTitleMusic, engine::AudioEngine::Loop::Forever);
        setSoundPicture(kSoundOn);
    } else {
        setSoundPicture(kSoundOff);
        // Loaded and silent, so the switch can resume it later.
        audio.playBackgroundMusic(kTitleMusic, engine::AudioEngine::Loop::Forever);
        audio.pauseBackgroundMusic();
    }
}

void MainMenu::play(engine::Ref*) {
    engine::AudioEngine::shared().playEffect(kClick);
    SceneManager::goLevelSelect();
}

// Flips the stored flag, then makes music and picture follow. The flag is flushed at once, so the
// choice does not wait for a later save.
void MainMenu::OnSound(engine::Ref*) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    engine::UserDefault& store = engine::UserDefault::shared();
    // Played before the flag is read, so the tap clicks in both directions.
    audio.playEffect(kClick);
    if (store.getBoolForKey(SettingsKey::SoundOn)) {
        store.setBoolForKey(SettingsKey::SoundOn, false);
        store.flush();
        setSoundPicture(kSoundOff);
        audio.pauseBackgroundMusic();
    } else {
        store.setBoolForKey(SettingsKey::SoundOn, true);
        store.flush();
        // Resuming is enough because SoundCheck() has started the track even when the sound was
        // off. With the flag false at start the music is loaded and paused, and the first tap on
        // the switch continues it.
        if (!audio.isBackgroundMusicPlaying())
            audio.resumeBackgroundMusic();
        setSoundPicture(kSoundOn);
    }
}

// The Facebook button's handler, whatever its name says: it asks the host to share.
void MainMenu::PrivacyPlicy(engine::Ref*) {
    engine::AudioEngine::shared().playEffect(kClick);
    HostBridge::sharefacebook();
}

// The Twitter button's handler, in the same way.
void MainMenu::MoreGames(engine::Ref*) {
    engine::AudioEngine::shared().playEffect(kClick);
    HostBridge::Sharetwitter();
}

void MainMenu::OnGrownUps(engine::Ref*) {
    engine::AudioEngine::shared().playEffect(kClick);
    HostBridge::openSettings();
}

// Claims each touch it is offered, wherever it lands. As init() registers the layer with Swallow,
// such a touch is not passed on to delegates after this one. The position is logged and not used
// otherwise.
bool MainMenu::touchBegan(engine::Touch* touch, engine::Event*) {
    engine::log("Touches Began");
    const engine::Vec2 p = engine::Director::getInstance()->convertToGL(touch->getLocationInView());
    engine::log("X=%f and Y=%5f", p.x, p.y);
    return true;
}

// Keys, a controller, a switch ---------------------------------------------

// Only play and the music switch: the share buttons and the grown-ups button open the
// grown-up gate, which is for a grown-up's finger, never for a key or a switch.
void MainMenu::collectFocusTargets(engine::FocusList& list) {
    // Offers nothing while the menu is absent, disabled, off stage or closed to touches, so that a
    // key cannot press what a finger could not.
    if (!menu || !menu->isEnabled() || !menu->isRunning() || !menu->isTouchEnabled())
        return;
    for (engine::MenuItemImage* item : {playItem, soundItem}) {
        if (item && item->isEnabled())
            list.add(item);
    }
}

// May be null when the play picture could not be made.
engine::Node* MainMenu::getFocusStart() const {
    return playItem;
}
