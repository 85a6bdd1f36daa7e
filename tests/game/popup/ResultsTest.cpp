// SPDX-License-Identifier: GPL-3.0-or-later
// The round results: grade table, stars only raised (also when the read fails), the failing
// write, the interstitial, balloons, the 8.0 s close and the panel's layout.
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameApp.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/store/ProgressDatabase.h"
#include "tests/game/popup/PopupFixture.h"
#include "tests/support/EarlierStarts.h"

using engine::Vec2;

namespace qtest {
namespace {

// Fault injection on every connection the game opens: the star query fails, writes work.
enum class ReadFault { AtPrepare, AtStep };

// Read by injectReadFault() when a connection opens. It is a global because SQLite calls that
// function with nothing but its own arguments, which leaves no way to hand it a test object.
// AtPrepare makes SELECT statements fail to compile; AtStep lets the star query compile and stops
// it while it runs. Both leave plain updates working, so a test can tell a failed read from a
// failed write.
ReadFault gFault = ReadFault::AtPrepare;
// Links the two callbacks of AtStep: traceStatement() sets it and interruptStarQuery() reads it.
bool gInStarQuery = false;

// The authorizer is asked while a statement is compiled. Denying SQLITE_SELECT makes preparing a
// query fail, whereas an UPDATE without a subquery never asks for that action and passes.
int denySelect(void*, int action, const char*, const char*, const char*, const char*) {
    return action == SQLITE_SELECT ? SQLITE_DENY : SQLITE_OK;
}

// Set while a star query runs; cleared when any statement ends or the connection closes, so
// the next connection's schema load is not interrupted.
int traceStatement(unsigned event, void*, void*, void* sql) {
    // The event is tested first because the last argument is SQL text only for SQLITE_TRACE_STMT;
    // for a profile event it points to a number. The comparison covers the 11 characters of
    // "select Star" and is case-sensitive, so it depends on how the star query is spelled.
    gInStarQuery = event == SQLITE_TRACE_STMT &&
                   std::strncmp(static_cast<const char*>(sql), "select Star", 11) == 0;
    return 0;
}

int interruptStarQuery(void*) {
    // Any value other than zero makes SQLite abandon the running statement with SQLITE_INTERRUPT.
    return gInStarQuery ? 1 : 0;
}

// SQLite runs this for each connection opened after it was registered, which is how the fault
// reaches connections the game opens itself. Returning SQLITE_OK lets the open succeed; an error
// here would fail the open and test something else.
int injectReadFault(sqlite3* db, const char**, const void*) {
    if (gFault == ReadFault::AtPrepare) {
        sqlite3_set_authorizer(db, denySelect, nullptr);
    } else {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE | SQLITE_TRACE_CLOSE,
                         traceStatement, nullptr);
        // Called about every single virtual machine instruction. With a larger interval a short
        // query could finish before the handler is ever asked.
        sqlite3_progress_handler(db, 1, interruptStarQuery, nullptr);
    }
    return SQLITE_OK;
}

class ResultsTest : public PopupFixture {
  protected:
    // The list of automatic extensions belongs to the whole process. A failed ASSERT can leave a
    // test before its own reset, and the fault would then strike every later test that opens a
    // database.
    void TearDown() override {
        sqlite3_reset_auto_extension();
        PopupFixture::TearDown();
    }
    // Affects only connections opened from now on. The flag is cleared first, since a leftover
    // true would interrupt the new connection's first statements. SQLite stores the entry point as
    // a function without parameters and calls it with three, hence the cast; registering it again
    // in the next case changes nothing.
    void injectFault(ReadFault fault) {
        gFault = fault;
        gInStarQuery = false;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(injectReadFault));
    }
    static std::string text(engine::LabelTTF* label) {
        return label ? label->getString() : "<none>";
    }
    // A node turns and scales about its anchor, so this point stays comparable whatever its
    // rotation or scale.
    static Vec2 worldAnchor(const engine::Node* node) {
        return node->convertToWorldSpace(node->getAnchorPointInPoints());
    }
};

// One row of the expected grading: the letter on the board, the score out of ten, the voice file
// that is played and the number of lit stars.
struct Grade {
    const char* text;
    const char* score;
    const char* voice;
    int stars;
};

// Written out here separately from the game's own grading: 0 to 2 wrong objects are A+, 3 and 4
// are A, 5 and more are B+.
Grade expectedGrade(int wrongObjects) {
    if (wrongObjects <= 2)
        return {"A+", "10", "excellent1.mp3", 3};
    if (wrongObjects <= 4)
        return {"A", "9", "fantastic1.mp3", 2};
    return {"B+", "8", "nice1.mp3", 1};
}

// Grading ----------------------------------------------------------------------

TEST_F(ResultsTest, GradesEveryCountAndOnlyEverRaisesTheStoredStars) {
    // Two copies of the rows, so an update that reached only one of them would show up in
    // allCopies().
    createDatabase(2);
    const int level = 7, way = 2;
    for (int m = 0; m <= 7; ++m) {
        // Every grade meets every stored value: 8 counts times 4 values, 32 rounds on the same
        // database.
        for (int stored = 0; stored <= 3; ++stored) {
            SCOPED_TRACE("m " + std::to_string(m) + " stored " + std::to_string(stored));
            setStar(level, way, stored);
            // The exact counts of sounds and log lines below hold for one round only, so both
            // records start empty.
            audio().clear();
            clearLog();
            RingAlert* popup = showResults(m, level, way);
            ASSERT_NE(popup, nullptr);
            const Grade g = expectedGrade(m);
            EXPECT_EQ(text(popup->getGradeLabel()), g.text);
            EXPECT_EQ(text(popup->getScoreLabel()), g.score);
            EXPECT_EQ(text(popup->getOutOfLabel()), "10");
            EXPECT_EQ(audio().count("playEffect", g.voice), 1);
            EXPECT_EQ(audio().count("playEffect"), 1) << "one voice, nothing else";
            for (int k = 1; k <= 3; ++k) {
                EXPECT_EQ(popup->getStar(1, k)->getFileName(),
                          k <= g.stars ? "Result star.png" : "Result star empty.png")
                    << "star " << k;
            }
            // With 3 wrong objects the grade is worth 2 stars: a stored 1 becomes 2, a stored 3
            // stays 3.
            const int expected = std::max(stored, g.stars);
            // The parentheses matter: this is two elements of the expected value, while braces
            // would make a list of 2 and that value.
            EXPECT_EQ(allCopies(level, way), std::vector<int>(2, expected)) << "every copy";
            EXPECT_EQ(storedStar(level, way == 1 ? 2 : 1), 0) << "other ways untouched";
            EXPECT_TRUE(logContains("7")) << "the level is logged";
            EXPECT_EQ(logCount("7"), 1);
            EXPECT_FALSE(logContains("failed"));
        }
    }
}

TEST_F(ResultsTest, AfterTenThousandStartsALaterGradeNeverOverwritesABetterOne) {
    createDatabase();
    execSql(appendEarlierStartsSql(9999));
    GameApp::createEditableCopyOfDatabaseIfNeeded();  // this start: the index and 36 more rows
    // The first copy, 9999 appended ones and the one added by this start.
    const int copies = 10001;
    const struct {
        // In the first five cases but {1, 3, 2} the grade is no better than what is stored, so the
        // value must stay; {1, 3, 2} and the last two raise it, up to A+ over a stored 2.
        int stored, wrongObjects, after;
    } cases[] = {{3, 6, 3}, {3, 4, 3}, {2, 6, 2}, {2, 3, 2}, {1, 3, 2}, {0, 7, 1}, {2, 0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + " m " + std::to_string(c.wrongObjects));
        setStar(9, 1, c.stored);
        ASSERT_NE(showResults(c.wrongObjects, 9, 1), nullptr);
        EXPECT_EQ(allCopies(9, 1), std::vector<int>(copies, c.after));
        EXPECT_EQ(storedStar(9, 2), 0) << "other ways untouched";
    }
    // The log is not cleared between the cases, so this covers all of them.
    EXPECT_FALSE(logContains("failed,  number")) << "no update failed";
}

struct FaultCase {
    ReadFault fault;
    int wrongObjects;
    int stored;
    int after;
};

// A failed read yields 0, the same number as a level without stars. With 4 wrong objects and 3
// stars stored, taking that 0 for real would write 2 over the 3. The popup therefore has to tell
// the two apart, and only A+, which is already the highest value, may write without a read.
TEST_F(ResultsTest, FailedReadNeverLowersTheStars) {
    const FaultCase cases[] = {
        {ReadFault::AtPrepare, 4, 3, 3}, {ReadFault::AtStep, 4, 3, 3},
        {ReadFault::AtPrepare, 6, 3, 3}, {ReadFault::AtStep, 6, 2, 2},
        {ReadFault::AtStep, 3, 0, 0},  // no write at all after a failed read
        {ReadFault::AtStep, 1, 2, 3},  // A+ cannot lower anything and still writes
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE("fault " + std::to_string(int(c.fault)) + " m " +
                     std::to_string(c.wrongObjects));
        // Each case starts from a new file, and the star is set before the fault is injected, so
        // the preparation runs on a healthy connection.
        std::filesystem::remove(ProgressDatabase::path());
        createDatabase(2);
        setStar(4, 3, c.stored);
        injectFault(c.fault);
        {
            // The injection does what it claims: the read fails, a write succeeds.
            ProgressDatabase probe;
            ASSERT_EQ(probe.open(ProgressDatabase::OpenFailure::Silent), SQLITE_OK);
            // Starts as true so that readStar() has to clear it; a flag left untouched would fail
            // the check.
            bool gotRow = true;
            EXPECT_EQ(probe.readStar(4, 3, &gotRow), 0);
            EXPECT_FALSE(gotRow);
            EXPECT_EQ(probe.close(), SQLITE_OK);
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(ProgressDatabase::path().c_str(), &db), SQLITE_OK);
            // Assigning Star to itself runs a real update without changing a value, so the stars
            // set for this case survive the probe.
            EXPECT_EQ(sqlite3_exec(db, "UPDATE DataFTO SET Star=Star where LevelNo=4", nullptr,
                                   nullptr, nullptr),
                      SQLITE_OK);
            EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
        }
        // Drops whatever the probe logged, so the check for "failed" sees only the popup's own
        // lines.
        clearLog();
        RingAlert* popup = showResults(c.wrongObjects, 4, 3);
        ASSERT_NE(popup, nullptr);
        // allCopies() reads the stars back and would meet the same fault, so new connections must
        // be normal again before it runs.
        sqlite3_reset_auto_extension();
        EXPECT_EQ(allCopies(4, 3), std::vector<int>(2, c.after));
        EXPECT_FALSE(logContains("failed"));
        EXPECT_EQ(text(popup->getGradeLabel()), expectedGrade(c.wrongObjects).text);
    }
}

TEST_F(ResultsTest, FailingWriteIsLoggedAndThePopupRunsAsUsual) {
    createDatabase();
    setStar(2, 1, 1);
    // The trigger aborts every update of the table while reads go on working, the reverse of the
    // injected read faults.
    execSql(
        "CREATE TRIGGER nowrite BEFORE UPDATE ON DataFTO BEGIN SELECT RAISE(ABORT, 'read only'); "
        "END");
    RingAlert* popup = showResults(0, 2, 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(logCount("failed,  number19"), 1);
    EXPECT_EQ(storedStar(2, 1), 1);
    EXPECT_EQ(text(popup->getGradeLabel()), "A+");
    stepSeconds(3);
    EXPECT_GT(popup->getBalloon(1)->getPositionY(), 0) << "balloons rise";
    stepSeconds(5);
    auto* select = dynamic_cast<LevelSelect*>(runningScene()->getChildren()[0]);
    ASSERT_NE(select, nullptr);
    // The table still refuses it, so the earned star stays pending and is what is shown.
    EXPECT_EQ(storedStar(2, 1), 1);
    // The table still says 1, yet level select shows the 3 just earned.
    EXPECT_EQ(select->getStar(2, WayOfPlaying::Pictures), 3);
}

TEST_F(ResultsTest, UnopenableDatabaseReadsZeroAndOnlyAPlusTriesToWrite) {
    // A folder in the place of the database file: the path exists, but SQLite cannot open it.
    std::filesystem::create_directory(writableDir() + "Data.db");
    ASSERT_NE(showResults(1, 3, 3), nullptr);
    EXPECT_FALSE(logContains("open database failed")) << "the results do not log the open";
    int failures = 0;
    // rfind() with position 0 matches only at the start of the line, so this counts lines that
    // begin with the text.
    for (const std::string& line : logLines()) failures += line.rfind("failed,  number", 0) == 0;
    EXPECT_EQ(failures, 1) << "A+ writes and fails";
    clearLog();
    // 6 wrong objects are worth one star. Without a successful read nobody knows whether that
    // would lower the stored value, so no write is tried.
    ASSERT_NE(showResults(6, 3, 3), nullptr);
    EXPECT_FALSE(logContains("failed")) << "B+ writes nothing without a read";
}

TEST_F(ResultsTest, TheStarIsWrittenAtTheEndOfTheFrameThatShowsTheResults) {
    createDatabase();
    setStar(4, 2, 1);
    // openResults() returns before a frame has run, which lets the test look at the table between
    // building the popup and the end of that frame.
    ASSERT_NE(openResults(0, 4, 2), nullptr);
    EXPECT_EQ(storedStar(4, 2), 1) << "not while the popup is being built";
    stepFrames(1);
    EXPECT_EQ(storedStar(4, 2), 3);
    EXPECT_EQ(openDatabaseFiles(), 0);
}

TEST_F(ResultsTest, AsksForOneInterstitial) {
    createDatabase();
    ASSERT_NE(openResults(2, 1, 1), nullptr);
    EXPECT_EQ(interstitialRequests(), 1);
    // Runs past the close at 8.0 s, so a second request made on leaving would be counted as well.
    stepSeconds(8.5);
    EXPECT_EQ(interstitialRequests(), 1);
}

// Balloons ---------------------------------------------------------------------

TEST_F(ResultsTest, BalloonsRiseInAStraightLineAfterTheirDelay) {
    createDatabase();
    RingAlert* popup = openResults(0, 1, 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getBalloon(9)->getPosition(), Vec2(940, -250));
    EXPECT_FLOAT_EQ(popup->getBalloon(9)->getScale(), 0.5f);
    stepSeconds(2.1);  // balloon 1 waited 0.1 s and is half way
    EXPECT_NEAR(popup->getBalloon(1)->getPositionX(), 60, 0.01);
    // The rise goes from -250 to 1025, a distance of 1275. After 2.0 s of moving the balloon is
    // half way, at 387.5.
    EXPECT_NEAR(popup->getBalloon(1)->getPositionY(), -250 + 1275 * 0.5f, 0.5);
    EXPECT_EQ(popup->getBalloon(10)->getPosition(), Vec2(870, -250)) << "still waiting";
    // 2.1 s and 4.9 s make 7.0 s, one second before the results close.
    stepSeconds(4.9);  // 7.0 s: the last one is out
    for (int k = 1; k <= 10; ++k) EXPECT_NEAR(popup->getBalloon(k)->getPositionY(), 1025, 0.01);
    // Drawn above the panel: the balloons come after the sheet among the popup's children.
    const auto& children = popup->getChildren();
    const auto sheet = std::find(children.begin(), children.end(), popup->getPanelHolder());
    const auto first = std::find(children.begin(), children.end(), popup->getBalloon(1));
    // Children are drawn in list order, so an earlier place in the list means further back.
    EXPECT_LT(sheet, first);
}

TEST_F(ResultsTest, ATouchPopsOnlyTheLowerNumberedOfOverlappingBalloons) {
    createDatabase();
    RingAlert* popup = openResults(0, 1, 1);
    ASSERT_NE(popup, nullptr);
    stepFrames(1);
    for (int k : {3, 7}) {
        // Without stopping the rise, the balloons would drift off the point where the test puts
        // them.
        popup->getBalloon(k)->stopAllActions();
        popup->getBalloon(k)->setPosition(500, 300);
    }
    audio().clear();
    tap(500, 300);
    EXPECT_FALSE(popup->getBalloon(3)->isVisible());
    EXPECT_TRUE(popup->getBalloon(7)->isVisible());
    EXPECT_EQ(audio().count("playEffect", "Balloon Blast.mp3"), 1);
    // The same point again: balloon 3 is hidden now and no longer takes the touch, so it reaches
    // balloon 7.
    tap(500, 300);
    EXPECT_FALSE(popup->getBalloon(7)->isVisible());
    EXPECT_EQ(audio().count("playEffect", "Balloon Blast.mp3"), 2);
    tap(500, 300);  // only popped balloons there now
    EXPECT_EQ(audio().count("playEffect", "Balloon Blast.mp3"), 2);
    EXPECT_EQ(probe()->getBegan(), 0) << "every touch is swallowed";
    stepSeconds(3);
    EXPECT_FALSE(popup->getBalloon(3)->isVisible()) << "popped stays hidden";
}

TEST_F(ResultsTest, TappingARisingBalloonPopsIt) {
    createDatabase();
    RingAlert* popup = openResults(5, 1, 1);
    ASSERT_NE(popup, nullptr);
    // Balloon 1 is half way up by now, so its centre lies on the window and can be tapped.
    stepSeconds(2.1);
    audio().clear();
    tap(centreOf(popup->getBalloon(1)));
    EXPECT_FALSE(popup->getBalloon(1)->isVisible());
    // Visible here is the node's own flag, so it also holds for balloons still waiting below the
    // window.
    for (int k = 2; k <= 10; ++k) EXPECT_TRUE(popup->getBalloon(k)->isVisible()) << k;
    EXPECT_EQ(audio().count("playEffect", "Balloon Blast.mp3"), 1);
    tap(5, 760);  // nothing there
    EXPECT_EQ(audio().count("playEffect", "Balloon Blast.mp3"), 1);
    EXPECT_EQ(probe()->getBegan(), 0);
}

// Closing ----------------------------------------------------------------------

enum class Music { None, Playing, Paused };

// One state of sound and music at the moment of closing; switches tells whether the level select
// music must start. Only sound switched on with music really playing does that.
struct CloseCase {
    bool soundOn;
    Music music;
    bool switches;
};

TEST_F(ResultsTest, AfterExactlyEightSecondsLevelSelectShowsTheNewStar) {
    const CloseCase cases[] = {
        {true, Music::Playing, true},   {true, Music::Paused, false},  {true, Music::None, false},
        {false, Music::Playing, false}, {false, Music::Paused, false},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.soundOn) + " " + std::to_string(int(c.music)));
        // Stars only ever rise, so without a new file the 2 stars of the first case would already
        // be there in the others.
        std::filesystem::remove(ProgressDatabase::path());
        createDatabase();
        showHost();
        engine::AudioEngine& audioEngine = engine::AudioEngine::shared();
        // The audio engine is shared by all cases; the None case needs silence, not the music of
        // the case before.
        audioEngine.stopBackgroundMusic();
        if (c.music != Music::None)
            audioEngine.playBackgroundMusic("music1.mp3", engine::AudioEngine::Loop::Forever);
        if (c.music == Music::Paused)
            audioEngine.pauseBackgroundMusic();
        engine::UserDefault::shared().setBoolForKey(SettingsKey::SoundOn, c.soundOn);
        RingAlert* popup = openResults(3, 10, 2);
        ASSERT_NE(popup, nullptr);
        // Cleared after the popup is open, so the music1.mp3 started above does not count as a
        // switch.
        audio().clear();
        // At 60 frames a second the close falls on frame 480. Stopping one frame short proves that
        // it does not come early.
        stepFrames(479);
        EXPECT_EQ(popupOnHost(), popup);
        EXPECT_EQ(engine::Director::getInstance()->getNextScene(), nullptr);
        EXPECT_EQ(audio().count("playMusic"), 0);
        stepFrames(1);  // 8.0 s
        EXPECT_EQ(popupOnHost(), nullptr);
        engine::Scene* next = engine::Director::getInstance()->getNextScene();
        ASSERT_NE(next, nullptr) << "level select is built at 8.0 s";
        // Read from the next scene, because level select has been built but takes over only with
        // the following frame.
        auto* select = dynamic_cast<LevelSelect*>(next->getChildren()[0]);
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->getStar(10, WayOfPlaying::Shadows), 2) << "the new star is shown";
        EXPECT_EQ(audio().count("playMusic", "Play Area BK Sound 2.mp3"), c.switches ? 1 : 0);
        EXPECT_EQ(audio().count("playMusic"), c.switches ? 1 : 0);
        stepFrames(1);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), next);
    }
}

// Layout -----------------------------------------------------------------------

struct PanelCase {
    int width, height;
};

TEST_F(ResultsTest, PanelSlidesDownAndFollowsScaleMin) {
    createDatabase();
    const PanelCase cases[] = {{1024, 768}, {2048, 1536}, {1136, 640}, {1024, 1024}};
    // The node is fetched through a function so that one table serves all window sizes, each with
    // its own popup. The lambdas capture nothing, so they convert to plain function pointers. dx
    // and dy are offsets from the panel's centre in units of the 1024x768 design.
    struct Part {
        const char* name;
        engine::Node* (*node)(RingAlert*);
        float dx, dy, rotation;
    };
    const Part parts[] = {
        // from the panel's centre: the stars across the middle, the grade and score below
        {"score", [](RingAlert* p) -> engine::Node* { return p->getScoreLabel(); }, 74, -84, -30},
        {"out of", [](RingAlert* p) -> engine::Node* { return p->getOutOfLabel(); }, 96, -128, -30},
        {"grade", [](RingAlert* p) -> engine::Node* { return p->getGradeLabel(); }, -52, -104, -10},
        {"star 1", [](RingAlert* p) -> engine::Node* { return p->getStar(1, 1); }, -178, 44, 0},
        {"star 2", [](RingAlert* p) -> engine::Node* { return p->getStar(1, 2); }, 0, 68, 0},
        {"star 3", [](RingAlert* p) -> engine::Node* { return p->getStar(1, 3); }, 178, 44, 0},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        useWindowSize(c.width, c.height);
        showHost();
        RingAlert* popup = openResults(0, 1, 1);
        ASSERT_NE(popup, nullptr);
        const float w = float(c.width), h = float(c.height);
        // The panel takes the smaller scale so that it keeps its proportions. At 1136x640, sx is
        // about 1.109 and sy about 0.833, so s is 0.833 and the score's anchor belongs at about
        // (629.7, 250).
        const float sx = w / 1024, sy = h / 768, s = std::min(sx, sy);
        // Before the slide the panel's centre is on the top edge.
        const Vec2 gradeAtStart = worldAnchor(popup->getGradeLabel());
        // The grade sits 104 units below the panel's centre, so with the centre on the top edge of
        // the design window it starts at 768 - 104 = 664.
        EXPECT_NEAR(gradeAtStart.y, h - 104 * s, 0.01);
        stepFrames(30);  // 0.5 s
        EXPECT_EQ(popup->getGivenStars(), 0) << "the stars come after the panel";
        // Brings the time to 2.5 s. The lit stars start at scale zero, so the scale check below
        // would fail any earlier than their full size.
        stepSeconds(2.0);  // all three given
        for (const Part& part : parts) {
            engine::Node* node = part.node(popup);
            ASSERT_NE(node, nullptr) << part.name;
            const Vec2 at = worldAnchor(node);
            EXPECT_NEAR(at.x, w / 2 + part.dx * s, 0.01) << part.name;
            EXPECT_NEAR(at.y, h / 2 + part.dy * s, 0.01) << part.name;
            EXPECT_FLOAT_EQ(node->getRotation(), part.rotation) << part.name;
            EXPECT_FLOAT_EQ(node->getScale(), s) << part.name;
        }
        // The stars are the biggest thing on the board.
        const engine::Rect star = popup->getStar(1, 1)->getBoundingBox();
        for (engine::Node* other : {static_cast<engine::Node*>(popup->getGradeLabel()),
                                    static_cast<engine::Node*>(popup->getScoreLabel())}) {
            const engine::Rect box = other->getBoundingBox();
            // Compares areas: the star's box has to be more than 1.3 times as large as each
            // label's.
            EXPECT_GT(star.size.width * star.size.height, 1.3f * box.size.width * box.size.height);
        }
        EXPECT_EQ(worldAnchor(popup->getBackdrop()), Vec2(w / 2, h / 2));
        EXPECT_FLOAT_EQ(popup->getBackdrop()->getScale(), s);
        EXPECT_EQ(popup->getDimmer()->getOpacity(), 255);
        for (int k : {1, 9}) {
            EXPECT_FLOAT_EQ(popup->getBalloon(k)->getScale(), 0.5f * s);
            // Balloons spread with the window's width, so x uses sx while their size uses s. At
            // 1136x640 balloon 1 stands at about 66.6 but is drawn at scale 0.417.
            EXPECT_NEAR(popup->getBalloon(k)->getPositionX(), (k == 1 ? 60 : 940) * sx, 0.01);
        }
        EXPECT_GT(popup->getBalloon(9)->getPositionY(), -250 * sy) << "on its way";
    }
}

TEST_F(ResultsTest, GradeLabelSitsUnderTheStarsOnTheDesignWindow) {
    createDatabase();
    RingAlert* popup = openResults(4, 1, 1);
    ASSERT_NE(popup, nullptr);
    stepFrames(30);
    const Vec2 at = worldAnchor(popup->getGradeLabel());
    // The window's centre is (512, 384) and the grade's offset (-52, -104), which gives (460,
    // 280). Here the text is "A" instead of the "A+" used in the layout test, and the anchor stays
    // the same.
    EXPECT_NEAR(at.x, 460, 0.01);
    EXPECT_NEAR(at.y, 280, 0.01);
}

}  // namespace
}  // namespace qtest
