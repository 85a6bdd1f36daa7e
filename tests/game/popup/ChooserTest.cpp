// SPDX-License-Identifier: GPL-3.0-or-later
// The game chooser: stars per way, the boxes, the music switch, closing, touches, animation
// and layout.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/play/PlayScreen.h"
#include "tests/game/popup/PopupFixture.h"

using engine::Vec2;

namespace qtest {
namespace {

// Opens the chooser popup over a host scene and checks its stars, boxes, music switch, closing,
// touches, animation and layout. Most tests go through the fixture's openPopup, then tap a point
// where the item is not covered by another, and read the results from the stored settings, the
// audio record, the log and the running scene. A tap removes the popup at once, but the level's
// scene arrives only at the next frame, so the order of taps and frame steps matters. Settings,
// audio and AlertIndex are shared by all cases of a test, which is why loops reset what they
// compare. The file reader below returns an empty string when the file cannot be opened.
std::string readFile(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

class ChooserTest : public PopupFixture {
  protected:
    std::string picture(engine::Sprite* s) const { return s ? s->getFileName() : "<none>"; }
    // Window position of the node's own anchor. Rotation and scale turn about that point, so a box
    // tilted by -15 degrees about its corner still gives the place it was put at.
    static Vec2 worldAnchor(const engine::Node* node) {
        return node->convertToWorldSpace(node->getAnchorPointInPoints());
    }
};

// Stars ------------------------------------------------------------------------

struct StarCase {
    // Star counts for ways 1, 2 and 3, in that order.
    int stored[3];
    // Expected picture by way and then by star, both counted from 0 here and from 1 in getStar.
    const char* row[3][3];
};

TEST_F(ChooserTest, ShowsTheStarsOfEachWayFromTheDatabase) {
    const char* e = "Star_1-ipad.png";
    const StarCase cases[] = {
        {{0, 0, 0}, {{e, e, e}, {e, e, e}, {e, e, e}}},
        {{3, 2, 0},
         {{"Star_1_3-ipad.png", "Star_1_3-ipad.png", "Star_1_3-ipad.png"},
          {"Star_2_3-ipad.png", "Star_2_3-ipad.png", e},
          {e, e, e}}},
        {{1, 3, 2},
         {{"Star_1_3-ipad.png", e, e},
          {"Star_2_3-ipad.png", "Star_2_3-ipad.png", "Star_2_3-ipad.png"},
          {"Star_3_3-ipad.png", "Star_3_3-ipad.png", e}}},
        // Out of range values show empty stars.
        {{4, -1, 3},
         {{e, e, e}, {e, e, e}, {"Star_3_3-ipad.png", "Star_3_3-ipad.png", "Star_3_3-ipad.png"}}},
    };
    createDatabase(2);  // a second start's copies hold 0; the first rows answer
    // Each level has three rows in a run, one per way, so level 5 starts at 3 * 4 + 1 = 13 and
    // uses 13, 14 and 15.
    const int level = 5;
    for (const StarCase& c : cases) {
        // Clears what the previous case stored for this level before the new values go in.
        for (int way = 1; way <= 3; ++way) setStar(level, way, 0);
        // Written by row number and not through setStar, so the test also fixes which row belongs
        // to which way, and values such as 4 and -1 get into the table.
        execSql("UPDATE DataFTO SET Star=" + std::to_string(c.stored[0]) +
                " where MainPK=13; UPDATE DataFTO SET Star=" + std::to_string(c.stored[1]) +
                " where MainPK=14; UPDATE DataFTO SET Star=" + std::to_string(c.stored[2]) +
                " where MainPK=15");
        RingAlert* popup = openPopup(level);
        ASSERT_NE(popup, nullptr);
        for (int row = 1; row <= 3; ++row) {
            // A count of 2 lights stars 1 and 2 and leaves star 3 empty; each way has its own lit
            // picture.
            for (int k = 1; k <= 3; ++k) {
                EXPECT_EQ(picture(popup->getStar(row, k)), c.row[row - 1][k - 1])
                    << "stored " << c.stored[row - 1] << " row " << row << " star " << k;
            }
        }
    }
    EXPECT_FALSE(logContains("open database failed"));
}

TEST_F(ChooserTest, UnopenableDatabaseIsLoggedAndShowsEmptyStars) {
    std::filesystem::create_directory(writableDir() + "Data.db");  // sqlite cannot open a folder
    RingAlert* popup = openPopup(2);
    ASSERT_NE(popup, nullptr);
    // One message for the whole popup, not one for each way or star.
    EXPECT_EQ(logCount("open database failed,  number14"), 1);
    for (int row = 1; row <= 3; ++row)
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(picture(popup->getStar(row, k)), "Star_1-ipad.png");
    // The failed read costs only the stars; the menu still has its nine items.
    EXPECT_EQ(popup->getBoxMenu()->getChildrenCount(), 9u);
}

// Boxes ------------------------------------------------------------------------

struct BoxCase {
    const char* name;
    // Looks the box up in the popup of the current case, since every case opens a new one.
    std::function<engine::MenuItemImage*(RingAlert*)> box;
    // The value the tap must store as the image type: 1 pictures, 2 shadows, 3 reading.
    int way;
    int level;
};

TEST_F(ChooserTest, EachBoxStoresItsWayAndOpensTheLevelAtTheNextFrame) {
    const BoxCase cases[] = {
        {"pictures 1", [](RingAlert* p) { return p->getPicturesBox(1); }, 1, 1},
        {"pictures 2", [](RingAlert* p) { return p->getPicturesBox(2); }, 1, 4},
        {"pictures 3", [](RingAlert* p) { return p->getPicturesBox(3); }, 1, 12},
        {"shadows 1", [](RingAlert* p) { return p->getShadowsBox(1); }, 2, 2},
        {"shadows 2", [](RingAlert* p) { return p->getShadowsBox(2); }, 2, 9},
        {"reading A", [](RingAlert* p) { return p->getReadingBox(1); }, 3, 3},
        {"reading B", [](RingAlert* p) { return p->getReadingBox(2); }, 3, 7},
        {"reading C", [](RingAlert* p) { return p->getReadingBox(3); }, 3, 11},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ended in a play screen, so each one needs a fresh host.
        showHost();
        // 0 is none of the three ways, so the value found after the tap can only come from this
        // box.
        engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelTypeOfimage, 0);
        RingAlert* popup = openPopup(c.level);
        ASSERT_NE(popup, nullptr);
        // Drops the sounds made while opening, so the counts below belong to the tap.
        audio().clear();
        // The boxes of a way overlap, and a tap goes to the item on top. The point must therefore
        // be one where this box is uncovered; a negative x means there is none.
        const Vec2 p = reachablePoint(c.box(popup));
        ASSERT_GE(p.x, 0) << "box hidden under earlier items";
        tap(p);
        EXPECT_EQ(engine::UserDefault::shared().getIntegerForKey(SettingsKey::LevelTypeOfimage),
                  c.way);
        // No frame has been stepped yet: the popup is gone and the settings are stored before the
        // scene changes.
        EXPECT_EQ(popupOnHost(), nullptr) << "the popup removes itself";
        EXPECT_EQ(audio().count("playEffect", "Level UP.mp3"), 1);
        EXPECT_EQ(engine::UserDefault::shared().getIntegerForKey(SettingsKey::LevelNumberOfGame),
                  c.level);
        // The new scene takes over at the start of a frame, so the play screen can be looked for
        // only after this step.
        stepFrames(1);
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        auto* play = dynamic_cast<PlayScreen*>(scene->getChildren()[0]);
        ASSERT_NE(play, nullptr);
        // The level and the way reach the play screen unchanged, so both settings were stored
        // before it was built.
        EXPECT_EQ(play->getLevelNumber(), c.level);
        EXPECT_EQ(play->getImageType(), c.way);
    }
}

// Paused is kept apart from None because a paused track is loaded but must not count as playing.
enum class Music { None, Playing, Paused };

struct MusicCase {
    bool soundOn;
    Music music;
    // True only for sound on with music playing; the other five combinations leave the music
    // alone.
    bool switches;
};

TEST_F(ChooserTest, SwitchesTheMusicOnlyWhenSoundIsOnAndMusicPlays) {
    const MusicCase cases[] = {
        {true, Music::Playing, true},   {true, Music::Paused, false},  {true, Music::None, false},
        {false, Music::Playing, false}, {false, Music::Paused, false}, {false, Music::None, false},
    };
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.soundOn) + " " + std::to_string(int(c.music)));
        showHost();
        engine::AudioEngine& audioEngine = engine::AudioEngine::shared();
        // The audio engine is shared, so a track from the previous case would otherwise still be
        // there for the None cases.
        audioEngine.stopBackgroundMusic();
        if (c.music != Music::None)
            audioEngine.playBackgroundMusic("Play Area BK Sound 2.mp3",
                                            engine::AudioEngine::Loop::Forever);
        if (c.music == Music::Paused)
            audioEngine.pauseBackgroundMusic();
        // Set after the music was started, so that sound off with music still playing can be
        // tested as a state of its own.
        engine::UserDefault::shared().setBoolForKey(SettingsKey::SoundOn, c.soundOn);
        RingAlert* popup = openPopup(6);
        ASSERT_NE(popup, nullptr);
        // The track started above is in the record too and has to go before the counts.
        audio().clear();
        // Calls the handler directly, since only its effect on the music matters here and not
        // where the box lies.
        popup->onmnuRing2(nullptr);
        EXPECT_EQ(audio().count("playMusic", "music1.mp3"), c.switches ? 1 : 0);
        // Counts every track, so a switch to a second or a different one would show.
        EXPECT_EQ(audio().count("playMusic"), c.switches ? 1 : 0) << "no other track";
        EXPECT_EQ(audio().count("playEffect", "Level UP.mp3"), 1);
        // Switching replaces one playing track by another, and paused music is not resumed, so the
        // playing state is the same before and after.
        EXPECT_EQ(audioEngine.isBackgroundMusicPlaying(), c.music == Music::Playing);
        // Lets the scene change run before the next case shows its host; otherwise it would
        // replace that host.
        stepFrames(1);
    }
}

// Closing ----------------------------------------------------------------------

TEST_F(ChooserTest, CloseRemovesThePopupLeavesSettingsAndCallsTheHook) {
    engine::UserDefault& settings = engine::UserDefault::shared();
    settings.setStringForKey(SettingsKey::LevelNAme, "Music");
    settings.setIntegerForKey(SettingsKey::LevelTypeOfimage, 2);
    settings.setIntegerForKey(SettingsKey::LevelNumberOfGame, 3);
    settings.setBoolForKey(SettingsKey::SoundOn, true);
    RingAlert* popup = openPopup(8);
    ASSERT_NE(popup, nullptr);
    // Closing removes the popup from its parent. This reference keeps it alive for the checks on
    // it further down.
    engine::Ptr<RingAlert> keep(popup);
    stepFrames(3);
    // Taken after opening, because opening may store settings of its own; only closing is
    // measured.
    const std::string before = readFile(settings.getFilePath());
    int calls = 0;
    bool removedFirst = false;
    popup->setCancelCallback([&] {
        ++calls;
        // Recorded inside the hook, as afterwards the popup would be gone in either order.
        removedFirst = popupOnHost() == nullptr;
    });
    audio().clear();
    tap(reachablePoint(popup->getCloseItem()));

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(removedFirst) << "the hook runs after the popup removed itself";
    // AlertIndex still holds the level the chooser was opened for.
    EXPECT_EQ(AlertIndex, 8);
    EXPECT_EQ(audio().count("playEffect", "main_button (mp3cut).mp3"), 1);
    EXPECT_EQ(settings.getStringForKey(SettingsKey::LevelNAme), "Music");
    EXPECT_EQ(settings.getIntegerForKey(SettingsKey::LevelTypeOfimage), 2);
    EXPECT_EQ(settings.getIntegerForKey(SettingsKey::LevelNumberOfGame), 3);
    // Comparing the whole file also catches a change to a key that is not read above.
    EXPECT_EQ(readFile(settings.getFilePath()), before) << "nothing stored";

    // Removal with clean-up: no schedule, no action, no touch registration left.
    stepFrames(1);
    // These checks read a popup that is off the scene but still alive. A schedule, action or touch
    // registration left behind would keep calling into it.
    EXPECT_FALSE(popup->isScheduled(engine::scheduleHandler(&RingAlert::charAnimation)));
    EXPECT_EQ(popup->getPicturesBox(1)->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(engine::Director::getInstance()->getTouchDispatcher()->isTargetedDelegate(popup));
    stepSeconds(2);
    // With the schedule still running, the phase would have gone to 3 at 1 s and back to 1 at 2 s.
    EXPECT_EQ(popup->getAnimPhase(), 2) << "the animation stopped with the popup";
}

TEST_F(ChooserTest, ClosedChooserLetsTheChildPickAnotherLevel) {
    // Uses the real level select in place of the fixture's host, because the subject is whether
    // its buttons work again after the chooser closes.
    SceneManager::goLevelSelect();
    stepFrames(1);
    auto* select = dynamic_cast<LevelSelect*>(runningScene()->getChildren()[0]);
    ASSERT_NE(select, nullptr);
    TAG_IS_TOUCH_ENABLED = 1;
    stepSeconds(1.6);  // the rows slide in and are enabled
    tap(centreOf(select->getLevelButton(2)));
    auto* first = dynamic_cast<RingAlert*>(select->getChildByTag(kPopupTag));
    ASSERT_NE(first, nullptr) << "the first chooser opens";
    EXPECT_EQ(first->getLevelNumber(), 2);
    stepFrames(2);
    tap(reachablePoint(first->getCloseItem()));
    // Gone right after the tap, before a frame is stepped.
    EXPECT_EQ(select->getChildByTag(kPopupTag), nullptr);
    stepFrames(2);
    // A different level from the first, so an index left over from the first chooser would show in
    // getLevelNumber.
    tap(centreOf(select->getLevelButton(9)));
    auto* second = dynamic_cast<RingAlert*>(select->getChildByTag(kPopupTag));
    ASSERT_NE(second, nullptr) << "after closing, another level can be chosen";
    EXPECT_EQ(second->getLevelNumber(), 9);
    // The theme is stored with each choice, so the second one has replaced that of level 2.
    EXPECT_EQ(engine::UserDefault::shared().getStringForKey(SettingsKey::LevelNAme), "School Time");
}

// Touches ----------------------------------------------------------------------

TEST_F(ChooserTest, LogsTouchesAndSwallowsTapsOutsideEveryItem) {
    RingAlert* popup = openPopup(1);
    ASSERT_NE(popup, nullptr);
    // Written while the popup opens, so it has to be checked before the log is cleared.
    EXPECT_EQ(logCount("1.000000,1.000000"), 1);
    stepFrames(1);
    // From here the log holds only the touch below.
    clearLog();
    touchDown(20, 30);
    // A fractional x shows that the log prints coordinates with six decimals and does not round
    // them to whole units.
    touchMove(25.5f, 40);
    touchUp(25.5f, 40);
    EXPECT_EQ(logCount("20.000000 30.000000"), 1);
    // The move and the release are at the same point, yet it is logged once, so only one of the
    // two writes a line.
    EXPECT_EQ(logCount("25.500000 40.000000"), 1);
    // The probe listens behind the popup and must not see the touch begin.
    EXPECT_EQ(probe()->getBegan(), 0) << "swallowed by the popup";
    EXPECT_EQ(popupOnHost(), popup);
    // The touch hit no box, so no way was stored.
    EXPECT_EQ(engine::UserDefault::shared().getIntegerForKey(SettingsKey::LevelTypeOfimage), 0);
}

// Animation --------------------------------------------------------------------

TEST_F(ChooserTest, AnimatesPicturesAtOnceThenShadowsThenReading) {
    RingAlert* popup = openPopup(3);
    ASSERT_NE(popup, nullptr);
    // The phase names the step that runs next: 1 pictures, 2 shadows, 3 reading. The pictures have
    // already run, so it is 2.
    EXPECT_EQ(popup->getAnimPhase(), 2) << "the pictures step ran at creation";
    EXPECT_GT(popup->getPicturesBox(1)->getNumberOfRunningActions(), 0u);
    // The shadows stand still until their own step, a second later.
    EXPECT_EQ(popup->getShadowsBox(1)->getNumberOfRunningActions(), 0u);
    // At 60 frames a second 24 frames are 0.4 s. Box 1 goes from -15 to 15 and box 2 from 18 to 10
    // in that time, and the next 24 frames bring them back.
    stepFrames(24);  // 0.4 s: the first half of the swing
    EXPECT_NEAR(popup->getPicturesBox(1)->getRotation(), 15, 0.01);
    EXPECT_NEAR(popup->getPicturesBox(2)->getRotation(), 10, 0.01);
    stepFrames(24);
    EXPECT_NEAR(popup->getPicturesBox(3)->getRotation(), -15, 0.01);
    EXPECT_NEAR(popup->getPicturesBox(2)->getRotation(), 18, 0.01);

    // Read before the shadows step starts, while the box is still at its resting place.
    const Vec2 home = popup->getShadowsBox(2)->getPosition();
    stepFrames(12);  // 1.0 s: shadows; the frame that starts them already moves them
    EXPECT_EQ(popup->getAnimPhase(), 3);
    // The frame at 1.0 s has already moved the box once, so 23 more make the 24 of half a swing.
    stepFrames(23);
    const float s = popup->getScaleMin();
    EXPECT_NEAR(popup->getShadowsBox(2)->getPositionX(), home.x - 10 * s, 0.01);
    EXPECT_NEAR(popup->getShadowsBox(2)->getPositionY(), home.y - 10 * s, 0.01);
    EXPECT_NEAR(popup->getShadowsBox(1)->getScale(), 1.2f * s, 0.001);
    stepFrames(24);
    // Must be exactly home. A remainder would add up, since the steps repeat for as long as the
    // popup is open.
    EXPECT_EQ(popup->getShadowsBox(2)->getPosition(), home);
    EXPECT_FLOAT_EQ(popup->getShadowsBox(1)->getScale(), s);

    // 24 + 24 + 12 + 23 + 24 + 13 = 120 frames, which is the 2.0 s mark.
    stepFrames(13);  // 2.0 s: reading; B waits 0.54 s, C 1.08 s
    // After the reading step the phase wraps from 3 to 1, so the pictures come next.
    EXPECT_EQ(popup->getAnimPhase(), 1);
    float peakA = 0;
    // Steps one frame at a time, because A's peak falls between the moments at which B and C are
    // checked. The 90 frames last until A has come to rest.
    for (int frame = 1; frame <= 90; ++frame) {
        stepFrames(1);
        peakA = std::max(peakA, popup->getReadingBox(1)->getScale());
        const float b = popup->getReadingBox(2)->getScale();
        const float c = popup->getReadingBox(3)->getScale();
        // B is still waiting out its 0.54 s, even with the starting frame counted in.
        if (frame == 30) {  // 0.5 s
            EXPECT_FLOAT_EQ(b, s);
            EXPECT_FLOAT_EQ(c, s);
        }
        // B has started, and C has not yet reached its 1.08 s.
        if (frame == 40) {  // 0.67 s
            EXPECT_GT(b, s);
            EXPECT_FLOAT_EQ(c, s);
        }
        if (frame == 72) {  // 1.2 s
            EXPECT_GT(c, s);
        }
    }
    // The scale is seen only once a frame, so the highest sample may lie a little below the true
    // peak of 1.3. The lower bound allows for that and the upper one only for rounding.
    EXPECT_GT(peakA, 1.28f * s);
    EXPECT_LE(peakA, 1.3f * s + 1e-4f);
    EXPECT_FLOAT_EQ(popup->getReadingBox(1)->getScale(), s);
}

// Layout -----------------------------------------------------------------------

struct LayoutCase {
    int width, height;
    // Where the anchors of the theme label and the close button must lie, in window units.
    Vec2 name, close;
};

TEST_F(ChooserTest, PlacesItsPartsAboutTheCentreAtEveryWindowSize) {
    const LayoutCase cases[] = {
        {1024, 768, {512, 625}, {754, 675}},
        {2048, 1536, {1024, 1250}, {1508, 1350}},
        {1136, 640, {568, 625 * 5.0f / 6}, {568 + 242 * 5.0f / 6, 675 * 5.0f / 6}},
    };
    struct Box {
        std::function<engine::Node*(RingAlert*)> node;
        // dx is measured from the window's centre and grows with the smaller scale; dy is measured
        // from the bottom edge and grows with the height scale. ax and ay are the anchor, rotation
        // is in degrees.
        float dx, dy, ax, ay, rotation;
    };
    // Worked for pictures 1 at 1136 x 640: the scale is 5/6, so x is 568 - 204 * 5/6 = 398 and y
    // is 330 * 5/6 = 275.
    const Box boxes[] = {
        {[](RingAlert* p) { return p->getPicturesBox(1); }, -204, 330, 0, 0, -15},
        {[](RingAlert* p) { return p->getPicturesBox(2); }, -159, 343, 0.5f, 0.5f, 18},
        {[](RingAlert* p) { return p->getPicturesBox(3); }, -129, 300, 1, 0, -15},
        {[](RingAlert* p) { return p->getShadowsBox(1); }, -12, 359, 0.5f, 0.5f, 0},
        {[](RingAlert* p) { return p->getShadowsBox(2); }, -24, 325, 0.5f, 0.5f, 0},
        {[](RingAlert* p) { return p->getReadingBox(1); }, 111, 385, 0.5f, 0.5f, 0},
        {[](RingAlert* p) { return p->getReadingBox(2); }, 135, 335, 0.5f, 0.5f, 0},
        {[](RingAlert* p) { return p->getReadingBox(3); }, 163, 295, 0.5f, 0.5f, 0},
        {[](RingAlert* p) { return p->getStar(1, 1); }, -209, 221, 0.5f, 0.5f, 0},
        {[](RingAlert* p) { return p->getStar(2, 3); }, 24, 221, 0.5f, 0.5f, 0},
        {[](RingAlert* p) { return p->getStar(3, 2); }, 135, 221, 0.5f, 0.5f, 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        useWindowSize(c.width, c.height);
        showHost();
        // Before any animation step moves a box: build and inspect in the same frame.
        AlertIndex = 4;
        RingAlert* popup = RingAlert::create();
        ASSERT_NE(popup, nullptr);
        // The highest z order puts the popup over everything on the host, and the tag is what
        // popupOnHost and level select's lookups go by.
        host()->addChild(popup, INT_MAX, kPopupTag);
        const float w = float(c.width), h = float(c.height);
        // The smaller ratio keeps the parts in proportion. At 1136 x 640 sx is about 1.11 and sy
        // about 0.83, so everything is scaled by 0.83 and the extra width stays at the sides.
        const float sx = w / 1024, sy = h / 768, s = std::min(sx, sy);
        EXPECT_FLOAT_EQ(popup->getScaleMin(), s);
        const Vec2 name = worldAnchor(popup->getLevelNameLabel());
        EXPECT_NEAR(name.x, c.name.x, 0.01);
        EXPECT_NEAR(name.y, c.name.y, 0.01);
        const Vec2 close = worldAnchor(popup->getCloseItem());
        EXPECT_NEAR(close.x, c.close.x, 0.01);
        EXPECT_NEAR(close.y, c.close.y, 0.01);
        EXPECT_FLOAT_EQ(popup->getCloseItem()->getScale(), s);
        EXPECT_FLOAT_EQ(popup->getLevelNameLabel()->getScale(), s);
        EXPECT_EQ(popup->getBoxMenu()->getZOrder(), 26);
        for (const Box& b : boxes) {
            engine::Node* node = b.node(popup);
            ASSERT_NE(node, nullptr);
            // The anchors differ from box to box, so the comparison uses the anchor's own place
            // and not the centre or a corner.
            const Vec2 at = worldAnchor(node);
            EXPECT_NEAR(at.x, w / 2 + b.dx * s, 0.01) << b.dx;
            EXPECT_NEAR(at.y, b.dy * sy, 0.01) << b.dy;
            EXPECT_EQ(node->getAnchorPoint(), Vec2(b.ax, b.ay)) << b.dx;
            EXPECT_FLOAT_EQ(node->getScale(), s);
            // This is the pose at creation. The pictures' swing has been started, but no frame has
            // turned them yet.
            EXPECT_FLOAT_EQ(node->getRotation(), b.rotation) << b.dx;
        }
        // The dimmer and the sheet cover the window; the backdrop sits at its centre.
        for (engine::Sprite* sheet : {popup->getDimmer(), popup->getPanelHolder()}) {
            // The bounding box includes the scale, so this checks the size on screen and not that
            // of the picture file.
            const engine::Rect box = sheet->getBoundingBox();
            EXPECT_NEAR(box.getMinX(), 0, 0.01);
            EXPECT_NEAR(box.getMinY(), 0, 0.01);
            EXPECT_NEAR(box.size.width, w, 0.01);
            EXPECT_NEAR(box.size.height, h, 0.01);
        }
        // The dimmer starts invisible and needs frames to appear, so this has to come before the
        // step below.
        EXPECT_EQ(popup->getDimmer()->getOpacity(), 0);
        EXPECT_EQ(popup->getBackdrop()->getPosition(), Vec2(w / 2, h / 2));
        stepFrames(30);
        EXPECT_EQ(popup->getDimmer()->getOpacity(), 255) << "faded in over 0.5 s";
        // Only the dimmer fades in; the sheet covers the window but stays transparent.
        EXPECT_EQ(popup->getPanelHolder()->getOpacity(), 0);
    }
}

}  // namespace
}  // namespace qtest
