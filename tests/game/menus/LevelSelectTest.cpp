// SPDX-License-Identifier: GPL-3.0-or-later
// Level select: badges and total from the database, tap vs drag, the chooser, parents' picture.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include <SDL_image.h>

#include "engine/audio/null/NullAudioBackend.h"
#include "engine/input/FocusList.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/HostServices.h"
#include "game/app/Language.h"
#include "game/app/SceneManager.h"
#include "game/app/ScreenFactory.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/SlidingLayer.h"
#include "game/popup/RingAlert.h"
#include "game/store/ProgressDatabase.h"
#include "tests/support/EngineFixture.h"

namespace {

// Most checks read the real screen after the database has been prepared through seed() and exec().
// The screen is entered after that, so its badges and total come from the rows just written.
class LevelSelectTest : public qtest::EngineFixture {
  protected:
    void TearDown() override {
        // Touch flag, chosen level and language are shared by the whole process, so they are put
        // back before the next test can see them.
        TAG_IS_TOUCH_ENABLED = 1;
        AlertIndex = 0;
        Language::shared().reset();
        EngineFixture::TearDown();
    }
    // Goes through the game's own seeding. An assertion that fails in here leaves just this
    // helper, not the test that called it.
    void seed() {
        ProgressDatabase db;
        ASSERT_EQ(db.open(ProgressDatabase::OpenFailure::Logged), 0);
        db.createAndSeed();
        db.close();
    }
    // Opens the game's database file through SQLite directly and closes it again, so no connection
    // is left open when the game reads it. sqlite3_open creates a missing file, which lets a test
    // build its own table before seed() runs.
    void exec(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(ProgressDatabase::path().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }
    // One frame after the change of scene the entrance is still running, and taps on levels do
    // nothing yet. Tests that tap use showReady().
    LevelSelect* show() {
        SceneManager::goLevelSelect();
        stepFrames(1);
        return findFirst<LevelSelect>();
    }
    // Ready: entrance over and the rows at rest.
    LevelSelect* showReady() {
        LevelSelect* screen = show();
        stepSeconds(3);
        return screen;
    }
    // Finds the badge by its place on the button and returns its picture's name. "" means that no
    // star picture sits there, which matches none of the expected names.
    std::string badge(LevelSelect* screen, int level, int way) {
        engine::MenuItemSprite* button = screen->getLevelButton(level);
        // Ways 1, 2 and 3 sit at x 102, 142 and 182. These are whole numbers that a float holds
        // exactly, so the comparison below can use ==.
        const float x = 62.0f + 40.0f * way;
        for (engine::Node* child : button->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getPositionX() == x && sprite->getPositionY() == 105 &&
                sprite->getFileName().rfind("Star_", 0) == 0) {
                // Reached when the file name begins with "Star_"; rfind with position 0 looks at
                // the very start of the string and nowhere else.
                return sprite->getFileName();
            }
        }
        return "";
    }
};

TEST_F(LevelSelectTest, NewDatabaseShowsEmptyBadgesAndZeroTotal) {
    seed();
    LevelSelect* screen = show();
    ASSERT_NE(screen, nullptr);
    for (int level = 1; level <= 12; ++level) {
        for (int way = 1; way <= 3; ++way) EXPECT_EQ(badge(screen, level, way), "Star_1-ipad.png");
    }
    // Three stars make one point of the total: 12 levels * 3 ways * 3 stars / 3 = 36.
    EXPECT_EQ(screen->getScoreLabel()->getString(), "0/36");
}

TEST_F(LevelSelectTest, BadgesAndTotalFollowStoredStars) {
    seed();
    // Written before the screen is entered, so the badges are built from the changed rows.
    exec("UPDATE DataFTO SET Star=3 where LevelNo=3 AND SubLevel=2");
    exec("UPDATE DataFTO SET Star=1 where LevelNo=12 AND SubLevel=3");
    exec("UPDATE DataFTO SET Star=2 where LevelNo=7 AND SubLevel=1");
    LevelSelect* screen = show();
    EXPECT_EQ(badge(screen, 3, 2), "Star_2_3-ipad.png");
    EXPECT_EQ(badge(screen, 12, 3), "Star_3_1-ipad.png");
    EXPECT_EQ(badge(screen, 7, 1), "Star_1_2-ipad.png");
    EXPECT_EQ(screen->getScoreLabel()->getString(), "2/36");  // 6 stars / 3
}

TEST_F(LevelSelectTest, AllThreesShowFullTotal) {
    seed();
    exec("UPDATE DataFTO SET Star=3");
    EXPECT_EQ(show()->getScoreLabel()->getString(), "36/36");
}

TEST_F(LevelSelectTest, TotalAgreesWithBadgesAfterACutShortFirstSeeding) {
    // The first start stopped after 10 rows; the next start appended all 36.
    exec(
        "create table DataFTO(MainPK integer primary key autoincrement,LevelNo integer,"
        "SubLevel number,Star number)");
    int rows = 0;
    // Stops at ten rows: levels 1 to 3 with three ways each, then level 4 with its first way.
    for (int level = 1; level <= 12 && rows < 10; ++level) {
        for (int way = 1; way <= 3 && rows < 10; ++way, ++rows) {
            exec("INSERT INTO DataFTO(LevelNo,SubLevel,Star) VALUES(" + std::to_string(level) +
                 "," + std::to_string(way) + ",0) ");
        }
    }
    // The table now has 46 rows, and the first ten pairs of level and way are in it twice. Level
    // 12 sits at keys 44 to 46, so a total read by key from 1 to 36 would miss it.
    seed();
    exec("UPDATE DataFTO SET Star=3 where LevelNo=12");  // rows far past MainPK 36 for the first
                                                         // copy
    LevelSelect* screen = show();
    EXPECT_EQ(badge(screen, 12, 1), "Star_1_3-ipad.png");
    // Three ways with three stars each: 9 / 3 = 3, in agreement with the badges.
    EXPECT_EQ(screen->getScoreLabel()->getString(), "3/36");
}

TEST_F(LevelSelectTest, TapDuringEntranceDoesNothing) {
    seed();
    LevelSelect* screen = show();
    stepFrames(30);
    tap(centreOf(screen->getLevelButton(1)));
    EXPECT_EQ(findByTag(LevelSelect::kPopupTag), nullptr);
    // No sound either, so the tap was ignored altogether and not just kept from opening the
    // chooser.
    EXPECT_EQ(audio().count("playEffect"), 0);
}

TEST_F(LevelSelectTest, TapOpensChooserAndDragDoesNot) {
    seed();
    LevelSelect* screen = showReady();
    engine::MenuItemSprite* school = screen->getLevelButton(9);
    const engine::Vec2 at = centreOf(school);
    // The button has to lie inside the window, or the drag and the tap below would land beside it.
    ASSERT_GT(at.x, 0);
    ASSERT_LT(at.x, 1024);

    // A drag starting on a button moves both rows and opens nothing.
    const float row1 = screen->getRow(1)->getPositionX();
    const float row2 = screen->getRow(2)->getPositionX();
    // Moves 60 to the left in six steps, and both rows are expected to follow by that much,
    // although the finger is on the second row.
    drag(at, engine::Vec2(at.x - 60, at.y), 6);
    EXPECT_NEAR(screen->getRow(1)->getPositionX() - row1, -60, 1.0f);
    EXPECT_NEAR(screen->getRow(2)->getPositionX() - row2, -60, 1.0f);
    EXPECT_EQ(findByTag(LevelSelect::kPopupTag), nullptr);
    // The rows settle and touches come back on, so the tap below is judged on its own and not as
    // part of the drag.
    stepSeconds(3);
    EXPECT_EQ(TAG_IS_TOUCH_ENABLED, 1);

    tap(centreOf(school));
    engine::Node* popup = findByTag(LevelSelect::kPopupTag);
    ASSERT_NE(popup, nullptr);
    // The largest 32-bit int, so nothing else on the screen can have a higher order than the
    // chooser.
    EXPECT_EQ(popup->getZOrder(), 2147483647);
    // The key has to be spelt exactly like this; with another spelling the lookup would not find
    // the stored name.
    EXPECT_EQ(engine::UserDefault::shared().getStringForKey("LevelNAme"), "School Time");
    EXPECT_EQ(AlertIndex, 9);
    // The levels under the open chooser are switched off, so a tap cannot reach through to them.
    EXPECT_FALSE(screen->getLevelButton(1)->isEnabled());
}

// A real fingertip moves a few pixels between press and release: still a tap, and the rows
// stay where they were.
TEST_F(LevelSelectTest, TapThatWobblesAFewPixelsStillOpensTheLevel) {
    seed();
    LevelSelect* screen = showReady();
    const engine::Vec2 at = centreOf(screen->getLevelButton(4));
    const float row1 = screen->getRow(1)->getPositionX();
    // Press, moves and release are sent separately, with frames between them, so the screen sees
    // the finger on its way as it would a real one.
    touchDown(at.x, at.y);
    touchMove(at.x + 3, at.y - 2);
    stepFrames(1);
    touchMove(at.x + 6, at.y + 4);
    stepFrames(1);
    touchUp(at.x + 6, at.y + 4);
    // The finger ended six pixels to the right, yet the row must not have shifted, not even by a
    // fraction of a pixel.
    EXPECT_NEAR(screen->getRow(1)->getPositionX(), row1, 1e-3);
    ASSERT_NE(findByTag(LevelSelect::kPopupTag), nullptr);
    EXPECT_EQ(AlertIndex, 4);
    EXPECT_EQ(engine::UserDefault::shared().getStringForKey("LevelNAme"), "Electronics");
}

// A level button's pressed picture is its own picture again: the press shows as a darker
// tint, gone when the finger lifts.
TEST_F(LevelSelectTest, APressedLevelButtonIsDarkerUntilLetGo) {
    seed();
    LevelSelect* screen = showReady();
    engine::MenuItemSprite* button = screen->getLevelButton(2);
    const engine::Vec2 at = centreOf(button);
    touchDown(at.x, at.y);
    // Read straight after the press, without stepping a frame, so the tint has to appear at once.
    const engine::Color3B pressed = button->getSelectedImage()->getColor();
    EXPECT_TRUE(button->getSelectedImage()->isVisible());
    EXPECT_LT(pressed.r, 255);
    // Darker, but still bright enough to make out the picture.
    EXPECT_GT(pressed.r, 150);
    EXPECT_EQ(button->getScale(), screen->getLevelButton(3)->getScale());  // no change of size
    // Cancelled instead of released, so the button goes back to its normal look without opening
    // the level.
    touchCancel(at.x, at.y);
    EXPECT_EQ(button->getSelectedImage()->getColor(), engine::Color3B::white());
    EXPECT_TRUE(button->getNormalImage()->isVisible());
}

TEST_F(LevelSelectTest, ClosingTheChooserLetsAnotherLevelOpen) {
    seed();
    LevelSelect* screen = showReady();
    tap(centreOf(screen->getLevelButton(2)));
    auto* popup = dynamic_cast<RingAlert*>(findByTag(LevelSelect::kPopupTag));
    ASSERT_NE(popup, nullptr);
    // Calls the chooser's cancel handler directly. The frame that follows gives the popup time to
    // leave the screen.
    popup->onmnuCancel(nullptr);
    stepFrames(1);
    EXPECT_EQ(findByTag(LevelSelect::kPopupTag), nullptr);
    EXPECT_TRUE(screen->getLevelButton(4)->isEnabled());
    tap(centreOf(screen->getLevelButton(4)));
    ASSERT_NE(findByTag(LevelSelect::kPopupTag), nullptr);
    EXPECT_EQ(AlertIndex, 4);
}

// A chooser that cannot be built leaves no dead screen: one log line, no popup, and the
// buttons answer again at once.
TEST_F(LevelSelectTest, AChooserThatCannotBeCreatedLeavesTheButtonsWorking) {
    seed();
    LevelSelect* screen = showReady();
    // Set after level select has been built, so the one creation that fails is the chooser's.
    failingScreenCreations = 1;
    tap(centreOf(screen->getLevelButton(2)));
    // Put back at once, so that a failure left unused cannot hit the tap further down or another
    // test.
    failingScreenCreations = 0;
    EXPECT_EQ(findByTag(LevelSelect::kPopupTag), nullptr);
    EXPECT_EQ(logCount("LevelSelect: the chooser could not be opened"), 1);
    for (int level = 1; level <= 12; ++level)
        EXPECT_TRUE(screen->getLevelButton(level)->isEnabled()) << "level " << level;
    stepFrames(2);
    tap(centreOf(screen->getLevelButton(5)));
    ASSERT_NE(dynamic_cast<RingAlert*>(findByTag(LevelSelect::kPopupTag)), nullptr);
    EXPECT_EQ(AlertIndex, 5);
}

TEST_F(LevelSelectTest, ParentsButtonSavesAPictureOfTheWindow) {
    seed();
    // Smaller than the 1024 by 768 the layout is written for, and set before the screen is built.
    useWindowSize(800, 600);
    showReady();
    // The button's place in layout units, scaled to the window: 970 * 800 / 1024 is about 758 and
    // 730 * 600 / 768 about 570.
    tap(970.0f * 800 / 1024, 730.0f * 600 / 768);
    const std::string path = writableDir() + "Image_Save.png";
    SDL_Surface* picture = IMG_Load(path.c_str());
    ASSERT_NE(picture, nullptr) << path;
    // The picture has the size of the window, not that of the layout.
    EXPECT_EQ(picture->w, 800);
    EXPECT_EQ(picture->h, 600);
    SDL_FreeSurface(picture);
}

// The saved picture is seen being taken: a white flash that fades, the camera's click, and the
// picture itself flying small into the top right corner, then gone; the screen works on.
TEST_F(LevelSelectTest, ParentsShowsAFlashAndThePictureFlyingIntoTheCorner) {
    seed();
    LevelSelect* screen = showReady();
    // Forgets earlier sounds, so the count below belongs to this tap.
    audio().clear();
    tap(970, 730);
    EXPECT_EQ(audio().count("playEffect", "Camera.mp3"), 1);
    engine::Node* flash = screen->getChildByTag(LevelSelect::kFlashTag);
    auto* thumbnail =
        dynamic_cast<engine::Sprite*>(screen->getChildByTag(LevelSelect::kThumbnailTag));
    ASSERT_NE(flash, nullptr);
    ASSERT_NE(thumbnail, nullptr);
    // No frame has passed since the tap, so this is the starting state: the flash fully white, the
    // picture at full size in the middle of the window, 1024 / 2 and 768 / 2.
    EXPECT_EQ(flash->getOpacity(), 255);
    EXPECT_EQ(thumbnail->getContentSize(), engine::Size(1024, 768)) << "the picture just saved";
    EXPECT_EQ(thumbnail->getPosition(), engine::Vec2(512, 384));
    // Partway through the fade: the opacity must have left 255 without having reached 0.
    stepSeconds(0.2);
    if (const char* dir = std::getenv("QUENNET_SCREENSHOT_DIR")) {
        EXPECT_TRUE(saveScreenshot(std::string(dir) + "/parents-picture.png"));
    }
    EXPECT_LT(flash->getOpacity(), 255);
    EXPECT_GT(flash->getOpacity(), 0);
    // Now 0.7 seconds after the tap. The flash has been removed, so its pointer must not be used
    // from here on; the small picture is still there and can be read.
    stepSeconds(0.5);
    EXPECT_EQ(screen->getChildByTag(LevelSelect::kFlashTag), nullptr) << "the flash is over";
    EXPECT_GT(thumbnail->getPositionX(), 850);
    EXPECT_GT(thumbnail->getPositionY(), 550);
    // Less than a fifth of the full size, so under 205 wide.
    EXPECT_LT(thumbnail->getScale(), 0.2f);
    // Some 2.2 seconds after the tap the small picture has been removed too, so it is looked up by
    // tag instead of through the old pointer.
    stepSeconds(1.5);
    EXPECT_EQ(screen->getChildByTag(LevelSelect::kThumbnailTag), nullptr);
    tap(centreOf(screen->getLevelButton(2)));
    EXPECT_NE(findByTag(LevelSelect::kPopupTag), nullptr) << "the screen still answers";
}

// Fingers that misbehave: the rows still come to rest inside their limits and taps work again.
TEST_F(LevelSelectTest, RowsRecoverFromFingersThatMisbehave) {
    seed();
    LevelSelect* screen = showReady();
    const engine::Vec2 row1 = centreOf(screen->getLevelButton(2));
    const engine::Vec2 row2 = centreOf(screen->getLevelButton(8));
    touchUp(300, 300, 4);  // a release with no begin
    // Two fingers, one on each row, moving apart; the first leaves the window.
    touchDown(row1.x, row1.y, 1);
    touchDown(row2.x, row2.y, 2);
    // The first finger ends 1200 to the right, beyond the window's edge, and the second 600 to the
    // left.
    for (int i = 1; i <= 20; ++i) {
        touchMove(row1.x + 60.0f * i, row1.y, 1);
        touchMove(row2.x - 30.0f * i, row2.y, 2);
        stepFrames(1);
    }
    touchUp(row1.x + 1200, row1.y, 1);
    touchCancel(row2.x - 600, row2.y, 2);  // the other is cancelled mid-drag
    // Long enough for both rows to glide back, even from far outside their limits.
    stepSeconds(8);
    for (int row = 1; row <= 2; ++row) {
        SlidingLayer* layer = screen->getRow(row);
        EXPECT_FALSE(layer->getIsDragging()) << row;
        // A row at rest leaves no gap: its left end is not to the right of 0 and its right end not
        // to the left of 1024, give or take half a pixel.
        EXPECT_LE(layer->getPositionX(), 0.5f) << row;
        EXPECT_GE(layer->getPositionX() + layer->getContentSize().width, 1024 - 0.5f) << row;
    }
    stepFrames(1);
    EXPECT_EQ(TAG_IS_TOUCH_ENABLED, 1);
    tap(centreOf(screen->getLevelButton(1)));
    EXPECT_NE(findByTag(LevelSelect::kPopupTag), nullptr);
}

TEST_F(LevelSelectTest, ParentsButtonWithAnUnwritableFolderLogsAndGoesOn) {
    seed();
    showReady();
    // A file where the folder should be: nothing can be written under it (also as root).
    const std::string blocker = writableDir() + "blocker";
    // Creates an empty file; the path set below then treats it as a folder, so saving the picture
    // has to fail.
    std::FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    engine::FileUtils::shared().setWritablePath(blocker + "/");
    // Cleared after the path has changed, so the lines found below come from the tap.
    clearLog();
    tap(970, 730);
    EXPECT_FALSE(logLines().empty());
    stepFrames(2);
    // Level select is still showing after the failed save.
    EXPECT_NE(findFirst<LevelSelect>(), nullptr);
}

TEST_F(LevelSelectTest, BackLeadsToTheTitle) {
    seed();
    showReady();
    // The back button, in layout units; the window has its usual size here.
    tap(55, 715);
    stepFrames(1);
    EXPECT_EQ(findFirst<LevelSelect>(), nullptr);
}

// A host that fetches a level's files when first needed (the browser): it keeps each request
// until the test answers it.
class FetchingHost : public HostServices {
  public:
    // Registers itself for as long as it lives. A test declares it as a local, and the destructor
    // takes the pointer away before the object is gone, also when an assertion ends the test
    // early.
    FetchingHost() { HostServices::set(this); }
    ~FetchingHost() override { HostServices::set(nullptr); }
    // Stores the level and its callback at the same index, so answers[n] belongs to asked[n].
    void prepareLevel(int level, std::function<void(bool)> ready) override {
        asked.push_back(level);
        answers.push_back(std::move(ready));
    }
    // at() throws for a request that was not made, so a wrong index fails the test plainly. false
    // stands for files that could not be had.
    void answer(size_t request, bool ready) { answers.at(request)(ready); }

    std::vector<int> asked;
    std::vector<std::function<void(bool)>> answers;
};

TEST_F(LevelSelectTest, ALevelWhoseFilesAreOnTheirWayPulsesThenOpens) {
    seed();
    FetchingHost host;
    LevelSelect* screen = showReady();
    engine::MenuItemSprite* button = screen->getLevelButton(4);
    const float rest = button->getScale();
    tap(centreOf(button));
    // The tap has led to a request and not to a chooser, because the host has not answered.
    ASSERT_EQ(host.asked, std::vector<int>{4});
    EXPECT_EQ(findByTag(LevelSelect::kPopupTag), nullptr);
    EXPECT_EQ(screen->getWaitingLevel(), 4);
    float largest = rest;
    // The pulse goes up and down, so the largest size over sixty frames is kept; a single reading
    // could fall on a moment when the button is small.
    for (int frame = 0; frame < 60; ++frame) {
        stepFrames(1);
        largest = std::max(largest, button->getScale());
    }
    EXPECT_GT(largest, rest * 1.05f) << "no sign of waiting";
    EXPECT_EQ(findByTag(LevelSelect::kPopupTag), nullptr);

    host.answer(0, true);
    // No frame is stepped in between: the chooser has to open within the answer itself.
    ASSERT_NE(dynamic_cast<RingAlert*>(findByTag(LevelSelect::kPopupTag)), nullptr);
    EXPECT_EQ(AlertIndex, 4);
    EXPECT_EQ(screen->getWaitingLevel(), 0);
    // Time for the pulse to end; the button must come back to the size it had before the tap.
    stepFrames(30);
    EXPECT_FLOAT_EQ(button->getScale(), rest);
}

TEST_F(LevelSelectTest, FilesThatCannotBeHadLeaveLevelSelectAndASecondTapTriesAgain) {
    seed();
    FetchingHost host;
    LevelSelect* screen = showReady();
    engine::MenuItemSprite* button = screen->getLevelButton(3);
    const float rest = button->getScale();
    tap(centreOf(button));
    // Lets the waiting go on for a moment, so that the failure arrives in the middle of the pulse.
    stepSeconds(0.2);
    host.answer(0, false);
    stepFrames(30);
    EXPECT_EQ(findByTag(LevelSelect::kPopupTag), nullptr);
    EXPECT_EQ(screen->getWaitingLevel(), 0);
    EXPECT_FLOAT_EQ(button->getScale(), rest);
    for (int level = 1; level <= 12; ++level)
        EXPECT_TRUE(screen->getLevelButton(level)->isEnabled()) << "level " << level;

    tap(centreOf(button));
    // The failed request is not reused. The second tap asks for the same level again, and that
    // request is answered by index 1.
    ASSERT_EQ(host.asked, (std::vector<int>{3, 3}));
    host.answer(1, true);
    ASSERT_NE(findByTag(LevelSelect::kPopupTag), nullptr);
    EXPECT_EQ(AlertIndex, 3);
}

// The latest tap is the one that opens; an answer for an earlier one, or one that comes after
// the child left level select, changes nothing.
TEST_F(LevelSelectTest, OnlyTheLatestWaitingLevelOpensAndNotAfterLevelSelectHasGone) {
    seed();
    FetchingHost host;
    LevelSelect* screen = showReady();
    tap(centreOf(screen->getLevelButton(2)));
    stepFrames(5);
    // The buttons stay tappable while a level is awaited, so this tap replaces level 2 with level
    // 5.
    tap(centreOf(screen->getLevelButton(5)));
    EXPECT_EQ(screen->getWaitingLevel(), 5);
    // The late answer for level 2 says its files are there, yet it must neither open a chooser nor
    // end the wait for level 5.
    host.answer(0, true);
    EXPECT_EQ(findByTag(LevelSelect::kPopupTag), nullptr);
    EXPECT_EQ(screen->getWaitingLevel(), 5);
    host.answer(1, true);
    ASSERT_NE(findByTag(LevelSelect::kPopupTag), nullptr);
    EXPECT_EQ(AlertIndex, 5);

    auto* popup = dynamic_cast<RingAlert*>(findByTag(LevelSelect::kPopupTag));
    ASSERT_NE(popup, nullptr);
    popup->onmnuCancel(nullptr);
    stepFrames(1);
    // The third request, answered below by index 2.
    tap(centreOf(screen->getLevelButton(6)));
    tap(55, 715);  // back to the title while level 6 is on its way
    stepFrames(2);
    ASSERT_EQ(findFirst<LevelSelect>(), nullptr);
    // The screen that made the request no longer exists, so the callback must cope with that and
    // open nothing on the title.
    host.answer(2, true);
    stepFrames(2);
    EXPECT_EQ(findFirst<RingAlert>(), nullptr);
}

// Arabic reads right to left: each row's first level rests at the window's right, the next
// ones to its left; the row flies in from the right. English rows start at the left.
TEST_F(LevelSelectTest, ArabicRowsStartAtTheRight) {
    seed();
    for (const std::string code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(Language::shared().use(code));
        engine::TextureCache::shared().removeAllTextures();  // the language's own pictures
        LevelSelect* screen = show();
        ASSERT_NE(screen, nullptr);
        const bool rtl = code == "ar";
        // Taken one frame after entering, while the row is still flying in, and compared below
        // with the same button at rest.
        const float early = centreOf(screen->getLevelButton(1)).x;
        stepSeconds(3);
        // Levels 1 and 7 are the first of their rows.
        for (int first : {1, 7}) {
            const float x1 = centreOf(screen->getLevelButton(first)).x;
            const float x2 = centreOf(screen->getLevelButton(first + 1)).x;
            const float x3 = centreOf(screen->getLevelButton(first + 2)).x;
            EXPECT_TRUE(rtl ? x1 > x2 && x2 > x3 : x1 < x2 && x2 < x3) << first;
            // At rest, wholly on the window, on its reading side.
            const engine::Rect shown =
                engine::FocusList::worldBounds(screen->getLevelButton(first));
            EXPECT_GE(shown.getMinX(), 0) << first;
            EXPECT_LE(shown.getMaxX(), 1024) << first;
            // 512 is the middle of the window. The first button must lie entirely on the half
            // where reading begins: the right one for Arabic, the left one for English.
            EXPECT_TRUE(rtl ? shown.getMinX() > 512 : shown.getMaxX() < 512) << first;
        }
        // The start of the flight lies further out than the resting place: to the right of it in
        // Arabic, to the left in English.
        EXPECT_TRUE(rtl ? early > centreOf(screen->getLevelButton(1)).x
                        : early < centreOf(screen->getLevelButton(1)).x)
            << "flies in from the reading side";
        if (rtl) {
            const char* dir = std::getenv("QUENNET_SCREENSHOT_DIR");
            EXPECT_TRUE(saveScreenshot((dir && *dir ? std::string(dir) + "/" : writableDir()) +
                                       "level-select-ar.png"));
        }
    }
}

}  // namespace
