// SPDX-License-Identifier: GPL-3.0-or-later
// One seek-and-find round: set-up, finding, the tools and the end of the round.
#include "game/play/PlayScreen.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/input/FocusList.h"
#include "engine/input/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/HostBridge.h"
#include "game/app/Language.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/app/Speech.h"
#include "game/play/LeaveRoundQuestion.h"
#include "game/play/LevelContent.h"
#include "game/popup/RingAlert.h"
#include "game/store/PendingStars.h"

using engine::Vec2;

namespace {

constexpr const char* kClickSound = "main_button (mp3cut).mp3";
constexpr const char* kWrongSound = "wrongold.mp3";
constexpr const char* kLevelSelectMusic = "Play Area BK Sound 2.mp3";
constexpr int kTouchPriority = 1;
constexpr int kLockStreak = 5;
constexpr float kCheckInterval = 0.4f;
constexpr float kLockSeconds = 5.0f;
constexpr float kResultsDelay = 3.9f;
// The name texts and the room they have: the reading pill inside its border (design units,
// stretched with the pill) and the bubble's body (its own units).
constexpr float kPillMinFontSize = 11;
const engine::Size kPillText(220, 36);
constexpr float kBubbleFontSize = 25.5f, kBubbleMinFontSize = 15;
const engine::Size kBubbleText(220, 56);
constexpr int kLiftedZ = 100;
// Answers to a wrong tap, drawn only: a ring where the finger landed, a wobble of a decoy.
constexpr const char* kTapRingPicture = "Tap ring.png";
constexpr float kTapRingSeconds = 0.3f;
constexpr int kWobbleTag = 0x776f62;
// Answers to a find: a chime a step higher each time, a burst of sparkles where the object was
// and a tick in its box that stays for the round; the last find also starts the fanfare, which
// lasts until the results open.
constexpr const char* kFanfareSound = "Fanfare.mp3";
constexpr const char* kBurstPicture = "Find burst.png";
constexpr const char* kSparklePicture = "Find sparkle.png";
constexpr const char* kTickPicture = "Find tick.png";
constexpr int kBurstZ = 2;  // over the objects and the buttons' row, under the lock
constexpr float kBurstSeconds = 0.55f;
constexpr int kSparkles = 8;
constexpr int kFinaleSparkles = 14;
// The reading pill's body sits above the picture's middle (its shadow is below), and the cap
// middle of the bar font lies below the label's middle (it leaves more room above than below).
constexpr float kPillBodyRaise = 3.5f;
constexpr float kCapMiddleDrop = 0.052f;  // of the font size
constexpr float kReadingFontSize = 21;

const Vec2 kReadingBoxes[PlayScreen::kWantedCount] = {{252, 80}, {512, 80}, {772, 80},
                                                      {252, 27}, {512, 27}, {772, 27}};
const Vec2 kPictureBoxes[PlayScreen::kWantedCount] = {{190, 54}, {320, 54}, {450, 54},
                                                      {580, 54}, {710, 54}, {840, 54}};

engine::UserDefault& settings() {
    return engine::UserDefault::shared();
}

// The name drawn for an object: the table's word in English, else the chosen language's.
std::string shownName(int level, const std::string& objectName) {
    const LevelRow* row = LevelContent::row(level);
    return Language::shared().object(LevelContent::displayName(objectName), row ? row->theme : "");
}

void playEffect(const char* file) {
    engine::AudioEngine::shared().playEffect(file);
}

// Two scale actions on one node fight over its scale; a reset must end the earlier one.
void stopRunningActions(engine::Node* node) {
    if (node)
        node->stopAllActions();
}

// The object's box as laid out, without its rotation: a decoy's wobble must not widen what
// a tap can hit.
engine::Rect layoutBox(const engine::Sprite* object) {
    const engine::Size size = object->getContentSize();
    const float w = size.width * std::fabs(object->getScaleX());
    const float h = size.height * std::fabs(object->getScaleY());
    const Vec2 anchor = object->getAnchorPoint();
    const Vec2 at = object->getPosition();
    return engine::Rect(at.x - anchor.x * w, at.y - anchor.y * h, w, h);
}

// A found object has shrunk to a point: the spot it left is empty, not a hit.
bool hits(const engine::Sprite* object, const Vec2& point) {
    if (!object || !object->isVisible())
        return false;
    const engine::Rect box = layoutBox(object);
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(point);
}

}  // namespace

PlayScreen::PlayScreen(int level) : levelNumber(level) {}

PlayScreen::~PlayScreen() = default;

// Set-up ------------------------------------------------------------------

bool PlayScreen::init() {
    if (!engine::Layer::init())
        return false;
    const LevelRow* row = LevelContent::row(levelNumber);
    if (!row) {
        engine::log("play screen: no content for level %d", levelNumber);
        return false;
    }
    engine::log("Current Volume-level:%f",
                double(engine::AudioEngine::shared().getBackgroundMusicVolume()));

    winSize = engine::Director::getInstance()->getWinSize();
    scaleX = winSize.width * (1.0f / 1024);
    scaleY = winSize.height / 768;
    scaleMin = scaleX < scaleY ? scaleX : scaleY;

    barNames.reserve(LevelContent::kObjectCount);
    objectNames.reserve(LevelContent::kObjectCount);
    positions.reserve(LevelContent::kObjectCount);
    markedObjects.reserve(kSlotCount);

    // Registered as one targeted, swallowing receiver when the screen enters the scene;
    // menus (priority -128) are served first.
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    imageType = settings().getIntegerForKey(SettingsKey::LevelTypeOfimage);
    way = GameShape::wayFromStored(imageType);
    for (const LevelObject& object : row->objects)
        barNames.push_back(LevelContent::barName(levelNumber, object.name, way));
    for (const LevelObject& object : row->objects) objectNames.push_back(object.name);
    for (const LevelObject& object : row->objects)
        positions.push_back(Vec2(winSize.width * object.x / 1024, winSize.height * object.y / 768));

    const char* backgroundFile = way == WayOfPlaying::Pictures  ? "FWP.jpg"
                                 : way == WayOfPlaying::Shadows ? "Animal_SFS_BG.jpg"
                                                                : "Reading recognition.jpg";
    background = engine::Sprite::create(backgroundFile);
    if (background) {
        background->setPosition(512 * scaleX, 384 * scaleY);
        background->setScaleX(scaleX);
        background->setScaleY(scaleY);
        addChild(background.get());
    }

    createButtons();
    createNameBubble();
    hudMenu = engine::Menu::createWithList({hintItem.get(), backItem.get(), bombItem.get(),
                                            voiceItem.get(), abcItem.get(), nameBubble.get()});
    if (hudMenu) {
        hudMenu->setPosition(0, 0);
        addChild(hudMenu.get(), 1);
    }

    ShuffleArray();
    loadallsprites();
    for (int i = 0; i < 4 && !barNames.empty(); ++i) barNames.pop_back();
    engine::log("%d", int(barNames.size()));
    engine::log("%d", int(objectNames.size()));

    wrongObjectCount = 0;
    schedule(&PlayScreen::checkRefresh, kCheckInterval);
    return true;
}

engine::MenuItemImage* PlayScreen::createButton(const char* file, float x, float y,
                                                engine::MenuHandler action) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(file, file, "", this, action);
    if (item) {
        item->setPosition(x * scaleX, y * scaleY);
        item->setScale(scaleMin);
    }
    return item;
}

void PlayScreen::createButtons() {
    using engine::menuHandler;
    hintItem =
        createButton("magnifying glass.png", 61, 102, menuHandler(&PlayScreen::hintselected));
    bombItem = createButton("bomb.png", 61, 37, menuHandler(&PlayScreen::Bombselected));
    voiceItem = createButton(
        settings().getBoolForKey(SettingsKey::SpellingCheck) ? "Voice on.png" : "Voice off.png",
        963, 37, menuHandler(&PlayScreen::SpeakingModeOnOff));
    abcItem =
        createButton(settings().getBoolForKey(SettingsKey::LabelCheck) ? "abc.png" : "abc off.png",
                     963, 102, menuHandler(&PlayScreen::ABCModeOnOff));
    backItem = createButton("Back.png", 75, 710, menuHandler(&PlayScreen::backMethod));
}

void PlayScreen::createNameBubble() {
    nameBubble =
        createButton("LabelBk.png", 321, 443, engine::menuHandler(&PlayScreen::OnNameLabelBk));
    nameLabel = engine::LabelTTF::create("Veko", Language::shared().font("AmericanTypewriter-Bold"),
                                         kBubbleFontSize);
    if (nameLabel) {
        nameLabel->setFitBox(kBubbleText, kBubbleMinFontSize);
        nameLabel->setColor(engine::Color3B(255, 255, 255));
        // The bubble's own coordinates: it scales the label with itself.
        nameLabel->setPosition(125, 38);
        if (nameBubble)
            nameBubble->addChild(nameLabel.get(), 1);
    }
    if (nameBubble)
        nameBubble->setScale(0);
}

void PlayScreen::ShuffleArray() {
    const unsigned n = unsigned(objectNames.size());
    engine::log("%d", int(n));
    if (n == 0 || barNames.size() != n || positions.size() != n)
        return;
    for (unsigned i = 0; i < n; ++i) {
        unsigned c = i % n;
        unsigned d = engine::Random::shared().next() % n;
        if (c != d) {
            std::swap(objectNames[c], objectNames[d]);
            std::swap(barNames[c], barNames[d]);
            std::swap(positions[c], positions[d]);
        }
    }
    engine::log("%d", int(objectNames.size()));
}

void PlayScreen::loadallsprites() {
    imageType = settings().getIntegerForKey(SettingsKey::LevelTypeOfimage);
    way = GameShape::wayFromStored(imageType);
    const bool reading = way == WayOfPlaying::Reading;
    const Vec2* boxes = reading ? kReadingBoxes : kPictureBoxes;
    for (int k = 1; k <= kWantedCount; ++k) {
        engine::Sprite* box = engine::Sprite::create(reading ? "Text_Bk.png" : "Bottom button.png");
        barBoxes[k - 1] = box;
        if (!box)
            continue;
        box->setPosition(boxes[k - 1].x * scaleX, boxes[k - 1].y * scaleY);
        box->setScaleX(scaleX);
        box->setScaleY(scaleY);
        addChild(box);
    }
    for (int k = 1; k <= kWantedCount && k <= int(barNames.size()); ++k) {
        const Vec2 at(boxes[k - 1].x * scaleX, boxes[k - 1].y * scaleY);
        engine::Sprite* item = nullptr;
        if (reading) {
            engine::LabelTTF* label = engine::LabelTTF::create(
                shownName(levelNumber, barNames[k - 1]),
                Language::shared().font("SWEETASCANDY.TTF"), kReadingFontSize);
            slots[k - 1].barLabel = label;
            if (label) {
                // The pill is stretched with the window, the label only scaled evenly.
                label->setFitBox(engine::Size(kPillText.width * scaleX / scaleMin,
                                              kPillText.height * scaleY / scaleMin),
                                 kPillMinFontSize);
                label->setColor(engine::Color3B(0, 0, 0));
            }
            item = label;
        } else {
            item = engine::Sprite::create(barNames[k - 1] + ".png");
            slots[k - 1].barPicture = item;
        }
        if (!item)
            continue;
        // A word is centred on its capitals, in the pill's body: descenders keep off the rim.
        const float raise =
            reading ? kPillBodyRaise * scaleY + kCapMiddleDrop * kReadingFontSize * scaleMin : 0;
        item->setPosition(at.x, at.y + raise);
        item->setScale(scaleMin);
        addChild(item);
    }
    for (int k = 1; k <= kSlotCount && k <= int(objectNames.size()); ++k) {
        engine::Sprite* object = engine::Sprite::create(objectNames[k - 1] + ".png");
        slots[k - 1].object = object;
        if (!object) {
            // Nothing to find there: a wanted one counts as found, so the round can still end.
            engine::log("play screen: slot %d (\"%s\") left empty", k, objectNames[k - 1].c_str());
            if (k <= kWantedCount) {
                accepted[k - 1] = true;
                setToolBarItemVisible(k, false);
            }
            continue;
        }
        object->setPosition(positions[k - 1]);
        addChild(object);
        object->setScale(scaleMin);
    }
}

// Finding objects ------------------------------------------------------------

bool PlayScreen::touchBegan(engine::Touch* touch, engine::Event*) {
    if (nameBubble) {
        stopRunningActions(nameBubble.get());
        nameBubble->setScale(0);
    }
    const Vec2 point = convertToWorldSpace(touch->getLocation());
    engine::log("X=%f and Y=%5f", double(point.x), double(point.y));
    if (!anyWantedLeft())
        return true;

    int hit = 0;
    for (int k = 1; k <= kSlotCount && !hit; ++k) {
        if (hits(slots[k - 1].object.get(), point))
            hit = k;
    }
    if (hit >= 1 && hit <= kWantedCount) {
        engine::Sprite* object = slots[hit - 1].object.get();
        PlayAudio(objectNames[hit - 1], object->getPosition());
        wrongStreak = 0;
        engine::log("%d", hit);
        touchedNumber = hit;
        if (!isMarked(object))
            markedObjects.push_back(object);
        return true;
    }
    if (hit > kWantedCount) {
        ++wrongObjectCount;
        PlayAudio(objectNames[hit - 1], slots[hit - 1].object->getPosition());
        engine::log("%d", hit);
        wobble(slots[hit - 1].object.get());
        return true;
    }
    if (engine::Rect(0, 0, 1024 * scaleX, 768 * scaleY).containsPoint(point)) {
        ++wrongStreak;
        ++wrongObjectCount;
        playEffect(kWrongSound);
        showTapRing(point);
    }
    if (wrongStreak == kLockStreak) {
        wrongStreak = 0;
        WrongTouch();
    }
    return true;
}

void PlayScreen::touchMoved(engine::Touch*, engine::Event*) {}

void PlayScreen::touchEnded(engine::Touch* touch, engine::Event*) {
    const Vec2 point = touch->getLocation();
    const int k = touchedNumber;
    if (k >= 1 && k <= kWantedCount && hits(slots[k - 1].object.get(), point))
        acceptFind(k);
}

void PlayScreen::acceptFind(int k) {
    if (nameBubble) {
        // The wait lets the bubble's grow finish before it shrinks.
        nameBubble->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.5f, 0)}));
    }
    engine::Sprite* object = slots[k - 1].object.get();
    // A hint pulse still running would carry the object back to 0.9 x its size afterwards.
    stopRunningActions(object);
    object->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.4f, 1.2f * scaleMin), engine::ScaleTo::create(0.7f, 0)}));
    Slot& slot = slots[k - 1];
    const bool first = !accepted[k - 1];
    accepted[k - 1] = true;
    setToolBarItemVisible(k, false);
    if (first)
        slot.findOrder = ++findCount;
    playEffect(findSound(slot.findOrder).c_str());
    const bool finale = first && !anyWantedLeft();
    if (finale)
        playEffect(kFanfareSound);
    showFindBurst(object->getPosition(), slot.findOrder == kWantedCount);
    showBarTick(k);
}

std::string PlayScreen::findSound(int n) {
    return "Find " + std::to_string(std::max(1, std::min(kWantedCount, n))) + ".mp3";
}

// A ring of rays that opens and fades, and sparkles flung out from the object; the sixth find
// throws more of them. Each piece removes itself.
void PlayScreen::showFindBurst(const Vec2& at, bool finale) {
    if (engine::Sprite* ring = engine::Sprite::create(kBurstPicture)) {
        ring->setPosition(at);
        ring->setScale(0.5f * scaleMin);
        addChild(ring, kBurstZ);
        // Bright while it opens, fading only in its second half.
        ring->runAction(engine::Sequence::create(
            {engine::Spawn::create(
                 {engine::ScaleTo::create(kBurstSeconds, 1.4f * scaleMin),
                  engine::Sequence::create({engine::DelayTime::create(0.2f),
                                            engine::FadeOut::create(kBurstSeconds - 0.2f)})}),
             engine::RemoveSelf::create()}));
    }
    const int count = finale ? kFinaleSparkles : kSparkles;
    const float reach = (finale ? 150.0f : 105.0f) * scaleMin;
    for (int i = 0; i < count; ++i) {
        engine::Sprite* sparkle = engine::Sprite::create(kSparklePicture);
        if (!sparkle)
            return;
        const float angle = float(i) * 6.2831853f / float(count) + 0.3f;
        const float far = reach * (i % 2 ? 0.75f : 1.0f);
        sparkle->setPosition(at);
        sparkle->setScale((i % 2 ? 0.6f : 0.9f) * scaleMin);
        addChild(sparkle, kBurstZ);
        const Vec2 to(at.x + far * std::cos(angle), at.y + far * std::sin(angle));
        sparkle->runAction(engine::Sequence::create(
            {engine::Spawn::create(
                 {engine::MoveTo::create(kBurstSeconds, to),
                  engine::RotateBy::create(kBurstSeconds, i % 2 ? 90.0f : -90.0f),
                  engine::Sequence::create({engine::DelayTime::create(0.25f),
                                            engine::FadeOut::create(kBurstSeconds - 0.25f)})}),
             engine::RemoveSelf::create()}));
    }
}

// The box keeps a tick where the found thing's picture or word was, for the rest of the round.
void PlayScreen::showBarTick(int k) {
    Slot& slot = slots[k - 1];
    if (!slot.barTick) {
        const Vec2* boxes = way == WayOfPlaying::Reading ? kReadingBoxes : kPictureBoxes;
        slot.barTick = engine::Sprite::create(kTickPicture);
        if (!slot.barTick)
            return;
        slot.barTick->setPosition(boxes[k - 1].x * scaleX, boxes[k - 1].y * scaleY);
        addChild(slot.barTick.get());
    }
    engine::Sprite* tick = slot.barTick.get();
    const float size = (way == WayOfPlaying::Reading ? 0.72f : 1.0f) * scaleMin;  // a pill is lower
    stopRunningActions(tick);
    tick->setScale(0);
    tick->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.25f * size), engine::ScaleTo::create(0.12f, size)}));
}

// A gentle ring that grows a little and fades where the finger landed, then goes.
void PlayScreen::showTapRing(const Vec2& point) {
    engine::Sprite* ring = engine::Sprite::create(kTapRingPicture);
    if (!ring)
        return;
    ring->setPosition(point);
    ring->setScale(0.7f * scaleMin);
    addChild(ring);
    ring->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::ScaleTo::create(kTapRingSeconds, 1.15f * scaleMin),
                                engine::FadeOut::create(kTapRingSeconds)}),
         engine::RemoveSelf::create()}));
}

// A decoy shakes its head: a short turn to and fro that ends upright. Tagged, so a second tap
// restarts it without touching the bomb's moves on the same object.
void PlayScreen::wobble(engine::Sprite* object) {
    object->stopActionByTag(kWobbleTag);
    engine::Action* shake = engine::Sequence::create(
        {engine::RotateTo::create(0.06f, 9), engine::RotateTo::create(0.08f, -9),
         engine::RotateTo::create(0.08f, 5), engine::RotateTo::create(0.06f, 0)});
    if (!shake)
        return;
    shake->setTag(kWobbleTag);
    object->runAction(shake);
}

// Every touch on an object: its name spoken while the voice is on, shown in the bubble while
// the labels are on; the two settings are independent.
void PlayScreen::PlayAudio(const std::string& name, const Vec2& position) {
    if (settings().getBoolForKey(SettingsKey::SpellingCheck))
        Speech::sayObject(levelNumber, name);
    if (!settings().getBoolForKey(SettingsKey::LabelCheck))
        return;
    if (nameLabel)
        nameLabel->setString(shownName(levelNumber, name));
    if (nameBubble) {
        nameBubble->setPosition(position.x, position.y - 100 * scaleY);
        nameBubble->runAction(engine::ScaleTo::create(0.5f, 1));
    }
}

void PlayScreen::WrongTouch() {
    setTouchEnabled(false);
    const Vec2 centre(512 * scaleX, 384 * scaleY);
    lockShade = engine::Sprite::create("Black-ipadhd.png");
    lockNotice = engine::Sprite::create("Font-ipad.png");
    for (engine::Sprite* sprite : {lockShade.get(), lockNotice.get()}) {
        if (!sprite)
            continue;
        sprite->setPosition(centre);
        addChild(sprite);
    }
    schedule(&PlayScreen::TouchEnabled, kLockSeconds);
}

void PlayScreen::TouchEnabled(float) {
    for (engine::Sprite* sprite : {lockShade.get(), lockNotice.get()}) {
        if (sprite)
            sprite->removeFromParent();
    }
    lockShade.reset();
    lockNotice.reset();
    setTouchEnabled(true);
    unschedule(&PlayScreen::TouchEnabled);
}

bool PlayScreen::anyWantedLeft() const {
    for (int k = 1; k <= kWantedCount; ++k) {
        if (!accepted[k - 1])
            return true;
    }
    return false;
}

void PlayScreen::setToolBarItemVisible(int k, bool visible) {
    const Slot& slot = slots[k - 1];
    if (way == WayOfPlaying::Reading) {
        if (slot.barLabel)
            slot.barLabel->setVisible(visible);
    } else if (slot.barPicture) {
        slot.barPicture->setVisible(visible);
    }
}

bool PlayScreen::isMarked(const engine::Node* object) const {
    return std::any_of(
        markedObjects.begin(), markedObjects.end(),
        [object](const engine::Ptr<engine::Node>& marked) { return marked == object; });
}

// Tools and toggles ----------------------------------------------------------

void PlayScreen::hintselected(engine::Ref*) {
    playEffect(kClickSound);
    for (int k = 1; k <= kWantedCount; ++k) {
        engine::Sprite* object = slots[k - 1].object.get();
        if (!object || !object->isVisible() || isMarked(object))
            continue;
        ++wrongObjectCount;
        object->runAction(engine::Sequence::create({engine::ScaleTo::create(0.5f, 1.1f * scaleMin),
                                                    engine::ScaleTo::create(0.5f, 0.9f * scaleMin),
                                                    engine::ScaleTo::create(0.5f, 1.1f * scaleMin),
                                                    engine::ScaleTo::create(0.5f, 0.9f * scaleMin),
                                                    // back to its own size: a hinted object must
                                                    // not stay smaller than the rest
                                                    engine::ScaleTo::create(0.25f, scaleMin)}));
        markedObjects.push_back(object);
        return;
    }
}

void PlayScreen::Bombselected(engine::Ref*) {
    playEffect(kClickSound);
    for (int k = 8; k <= kSlotCount; ++k) {
        engine::Sprite* object = slots[k - 1].object.get();
        if (!object)
            continue;
        object->setZOrder(kLiftedZ);
        const Vec2 at = object->getPosition();
        const float shake = 20 * scaleX;
        object->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.1f, Vec2(at.x + shake, at.y)),
             engine::MoveTo::create(0.1f, Vec2(at.x - shake, at.y)),
             engine::MoveTo::create(0.1f, Vec2(at.x + shake, at.y)),
             engine::MoveTo::create(0.1f, Vec2(at.x - shake, at.y)),
             engine::MoveTo::create(1.0f, Vec2(at.x, at.y - 1000 * scaleY))}));
    }
}

// One node can be the child of only one item image: each state gets its own sprite.
void PlayScreen::swapButtonPicture(engine::MenuItemImage* item, const char* file) {
    if (!item)
        return;
    engine::Sprite* normal = engine::Sprite::create(file);
    engine::Sprite* selected = engine::Sprite::create(file);
    if (!normal || !selected)
        return;
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
}

void PlayScreen::ABCModeOnOff(engine::Ref*) {
    playEffect(kClickSound);
    if (settings().getBoolForKey(SettingsKey::LabelCheck)) {
        swapButtonPicture(abcItem.get(), "abc off.png");
        settings().setBoolForKey(SettingsKey::LabelCheck, false);
    } else {
        swapButtonPicture(abcItem.get(), "abc.png");
        settings().setBoolForKey(SettingsKey::LabelCheck, true);
    }
}

void PlayScreen::SpeakingModeOnOff(engine::Ref*) {
    playEffect(kClickSound);
    if (settings().getBoolForKey(SettingsKey::SpellingCheck)) {
        swapButtonPicture(voiceItem.get(), "Voice off.png");
        settings().setBoolForKey(SettingsKey::SpellingCheck, false);
    } else {
        swapButtonPicture(voiceItem.get(), "Voice on.png");
        settings().setBoolForKey(SettingsKey::SpellingCheck, true);
    }
}

void PlayScreen::OnNameLabelBk(engine::Ref*) {
    if (!nameBubble)
        return;
    stopRunningActions(nameBubble.get());
    nameBubble->runAction(engine::ScaleTo::create(0.5f, 0));
}

// End of round -----------------------------------------------------------------

void PlayScreen::checkRefresh(float) {
    for (int k = 1; k <= kWantedCount; ++k) {
        const engine::Sprite* object = slots[k - 1].object.get();
        if (object && object->getScale() != 0)
            return;
    }
    engine::log("Success");
    if (nameBubble)
        nameBubble->setVisible(false);
    for (Slot& slot : slots) {
        if (slot.object)
            slot.object->setScale(scaleMin);
    }
    setTouchEnabled(false);
    for (Slot& slot : slots) stopRunningActions(slot.object.get());
    for (int k = 1; k <= kSlotCount; ++k) {
        if (slots[k - 1].object)
            slots[k - 1].object->setPosition(positions[k - 1]);
    }
    for (Slot& slot : slots) {
        if (slot.object)
            slot.object->setPosition(slot.object->getPositionX(), -800 * scaleY);
    }
    for (Slot& slot : slots) {
        if (!slot.object)
            continue;
        slot.object->setVisible(true);
        slot.object->setZOrder(kLiftedZ);
    }
    unscheduleAllSelectors();
    engine::log("%d", wrongObjectCount);
    settings().setIntegerForKey(SettingsKey::WrongObject, wrongObjectCount);
    // The star is the child's from now: kept pending through the celebration, stored by the
    // results (the pair the results read). Its durable write waits for the frame's end, so the
    // celebration's first frame is not held up.
    const int level = settings().getIntegerForKey(SettingsKey::LevelNumberOfGame);
    const int storedWay = settings().getIntegerForKey(SettingsKey::LevelTypeOfimage);
    const int stars = RingAlert::starsFor(wrongObjectCount);
    engine::Director::getInstance()->runAfterFrame([level, storedWay, stars] {
        PendingStars::shared().claimRound(level, storedWay, stars);
        HostBridge::storedFilesChanged();  // a browser keeps the side file only once told
    });
    scheduleOnce(&PlayScreen::LevelComplite_Animation, kResultsDelay);
    for (int k = 1; k <= kSlotCount; ++k) {
        // Drawn for every slot, also an empty one, so a seed replays the same arcs.
        const float r = float(engine::Random::shared().next() % 200);
        engine::Sprite* object = slots[k - 1].object.get();
        if (!object)
            continue;
        object->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.5f, 180)));
        object->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.1f * k),
             engine::JumpTo::create(3.0f, object->getPosition(), 1500 * scaleY - r * scaleY, 2)}));
    }
}

engine::Layer* PlayScreen::createResultsPopup() {
    return RingAlert::create();
}

void PlayScreen::LevelComplite_Animation(float) {
    unscheduleAllSelectors();
    AlertIndex = 15;
    modifyMenu(hudMenu.get(), false);
    removeChildByTag(kPopupTag);
    engine::Layer* popup = createResultsPopup();
    if (!popup) {
        // Touches and buttons are off by now: staying would leave the child on a dead screen.
        engine::log("play screen: the results popup could not be created; back to level select");
        SceneManager::goLevelSelect();
        return;
    }
    addChild(popup, INT_MAX, kPopupTag);
}

void PlayScreen::modifyMenu(engine::Menu* menu, bool enabled) {
    if (!menu)
        return;
    for (engine::Node* child : menu->getChildren()) {
        if (!child)
            break;
        if (auto* item = dynamic_cast<engine::MenuItem*>(child))
            item->setEnabled(enabled);
    }
}

void PlayScreen::backMethod(engine::Ref*) {
    playEffect(kClickSound);
    // Back leaves the round without a result, during the celebration too.
    PendingStars::shared().dropRoundClaim();
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    if (settings().getBoolForKey(SettingsKey::SoundOn) && audio.isBackgroundMusicPlaying()) {
        audio.stopBackgroundMusic();
        audio.playBackgroundMusic(kLevelSelectMusic, engine::AudioEngine::Loop::Forever);
    }
    SceneManager::goLevelSelect();
}

// Keys, a controller, a switch ---------------------------------------------

void PlayScreen::collectFocusTargets(engine::FocusList& list) {
    // Once the last one is found nothing here answers a key or the switch: the ring hides and
    // presses do nothing until the results (a finger still has the buttons).
    if (!anyWantedLeft())
        return;
    // The buttons first, then the slots in the order touchBegan tests them.
    list.addMenu(hudMenu.get());
    for (int k = 1; k <= kSlotCount; ++k) {
        // One being found shrinks away: no place for the ring.
        if (k <= kWantedCount && accepted[k - 1])
            continue;
        list.add(slots[k - 1].object.get());
    }
    // Reading mode: the names can be read out, but a tap there would be a wrong tap.
    if (way == WayOfPlaying::Reading) {
        for (int k = 1; k <= kWantedCount; ++k)
            list.add(slots[k - 1].barLabel.get(), engine::FocusAction::FocusOnly);
    }
}

int PlayScreen::getFocusGroup(const engine::Node* target) const {
    if (!target)
        return 0;
    if (target->getParent() == hudMenu.get())
        return kButtonsGroup;
    for (int k = 1; k <= kWantedCount; ++k) {
        if (slots[k - 1].barLabel.get() == target)
            return kNamesGroup;
    }
    return kObjectsGroup;
}

// The back button by a key or the switch asks first; a finger's tap never comes here.
bool PlayScreen::takeFocusActivation(engine::Node* target) {
    if (!target || target != backItem.get())
        return false;
    if (!anyWantedLeft() || getChildByTag(kQuestionTag))
        return true;
    // A child of this screen: the screen outlives it, so a plain pointer does.
    PlayScreen* self = this;
    LeaveRoundQuestion* question =
        LeaveRoundQuestion::create([self] { self->backMethod(nullptr); });
    if (question)
        addChild(question, INT_MAX - 1, kQuestionTag);
    return true;
}

// None after the last find: a key then leaves nothing (a finger still has the button).
engine::Node* PlayScreen::getFocusBackItem() const {
    return anyWantedLeft() ? backItem.get() : nullptr;
}

bool PlayScreen::isFocusScanPaused() const {
    return lockShade || lockNotice;
}

bool PlayScreen::speakFocus(const engine::Node* target) {
    if (getFocusSpeech(target).empty())
        return false;
    for (int k = 1; k <= kSlotCount; ++k) {
        const Slot& slot = slots[k - 1];
        if (slot.object.get() == target || (slot.barLabel && slot.barLabel.get() == target)) {
            Speech::sayObject(levelNumber, objectNames[size_t(k - 1)]);
            return true;
        }
    }
    return false;
}

// With the voice setting on, what the ring lands on says its name: an object in the scene,
// or in reading mode a tool-bar word.
std::string PlayScreen::getFocusSpeech(const engine::Node* target) const {
    if (!target || !engine::UserDefault::shared().getBoolForKey(SettingsKey::SpellingCheck))
        return std::string();
    for (int k = 1; k <= kSlotCount; ++k) {
        const Slot& slot = slots[k - 1];
        if (slot.object.get() == target ||
            (way == WayOfPlaying::Reading && slot.barLabel && slot.barLabel.get() == target))
            return LevelContent::spokenName(objectNames[size_t(k - 1)]);
    }
    return std::string();
}
