// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged files: the progress database, the settings file and the assets each damaged in the
// ways a phone's storage damages them (cut short, emptied, overwritten, replaced by a folder,
// deleted). In every case the game must start, log the damage, and still be playable the way a
// child plays it: title -> level select -> a level to its end -> results -> another level ->
// back -> title, and start again afterwards.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/play/LevelContent.h"
#include "game/play/PlayScreen.h"
#include "game/popup/RingAlert.h"
#include "game/store/ProgressDatabase.h"
#include "tests/robustness/GameProbe.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestPng.h"

namespace {

namespace fs = std::filesystem;
using qtest::ScreenKind;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kRowsPerStart = 36;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string randomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = char(rng() & 0xff);
    return bytes;
}

// What the database must look like after the damaged start.
enum class Database {
    Fresh,     // a working table of 36 rows; nothing set aside
    Mended,    // the damaged file kept as "Data.db.damaged-<time>", a fresh table in its place
    Unusable,  // not a file SQLite can open: the game plays without saving
};

struct Case {
    const char* name;
    // Damages the writable directory or the asset copy before the start.
    std::function<void(const std::string& writableDir, const std::string& assetsDir)> damage;
    // A log line must contain this; empty where nothing is wrong in the file's own terms.
    std::string expectedLog;
    Database database = Database::Fresh;
    bool settingsSetAside = false;
    bool realAudio = false;  // sounds decode only on the SDL_mixer backend
    // (level, way) -> stars the start must have carried over from the damaged file.
    std::map<std::pair<int, int>, int> kept = {};
};

// A database as a few rounds leave it: the 36 seeds and some stars.
void makeDatabase() {
    ProgressDatabase db;
    ASSERT_EQ(db.open(ProgressDatabase::OpenFailure::Logged), 0);
    db.createAndSeed();
    ASSERT_EQ(db.updateStar(3, 5, 2), 0);
    ASSERT_EQ(db.updateStar(1, 9, 3), 0);
    db.close();
}

void makeSettings() {
    engine::UserDefault& settings = engine::UserDefault::shared();
    settings.setBoolForKey(SettingsKey::SoundOn, true);
    settings.setStringForKey(SettingsKey::LevelNAme, "Vegetables");
    settings.setIntegerForKey(SettingsKey::LevelNumberOfGame, 11);
    settings.setIntegerForKey(SettingsKey::LevelTypeOfimage, 2);
}

std::string levelOneObject(int index) {
    return std::string(LevelContent::row(1)->objects[index].name) + ".png";
}

std::string pictureLog(const std::string& file) {
    return "cannot load picture \"" + file + "\"";
}

// Overwrites the page of the table's row-key counter (what was seen damaged in the field).
void damageCounterPage(const std::string& path) {
    sqlite3* db = nullptr;
    int root = 0, pageSize = 4096;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db,
                               "select rootpage from sqlite_master where name='sqlite_sequence'",
                               -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            root = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    ASSERT_GT(root, 1);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff(root - 1) * pageSize);
    const std::string junk(size_t(pageSize), char(0x5a));
    file.write(junk.data(), std::streamsize(junk.size()));
}

// Built when the tests are registered, after the content tables exist.
std::vector<Case> cases() {
    return {
        {"DatabaseCounterPageDamaged",
         [](const std::string& dir, const std::string&) {
             makeDatabase();
             damageCounterPage(dir + "Data.db");
         },
         "2 stars salvaged",
         Database::Mended,
         false,
         false,
         {{{5, 2}, 3}, {{9, 3}, 1}}},
        // Another database outside the data folder: it is never written through the link.
        {"DatabaseIsASymlink",
         [](const std::string& dir, const std::string&) {
             makeDatabase();
             fs::create_directories(dir + "elsewhere");
             fs::rename(dir + "Data.db", dir + "elsewhere/other.db");
             fs::create_symlink(dir + "elsewhere/other.db", dir + "Data.db");
         },
         "Data.db is not a regular file; set aside as", Database::Mended},
        {"SettingsFifo",
         [](const std::string& dir, const std::string&) {
             ASSERT_EQ(mkfifo((dir + engine::UserDefault::kFileName).c_str(), 0644), 0);
         },
         "is not a regular file; set aside", Database::Fresh, true},
        {"WantedObjectOversized",
         [](const std::string&, const std::string& assets) {
             writeFile(assets + "/" + levelOneObject(2), qtest::blackPng(6000, 6000));
         },
         "\"" + levelOneObject(2) + "\" is 6000 x 6000"},
        {"DatabaseTruncated",
         [](const std::string& dir, const std::string&) {
             makeDatabase();
             const std::string path = dir + "Data.db";
             fs::resize_file(path, fs::file_size(path) / 2);
         },
         "", Database::Mended},
        // SQLite takes an empty file for an empty database: there is nothing to mend or report.
        {"DatabaseZeroBytes",
         [](const std::string& dir, const std::string&) { writeFile(dir + "Data.db", ""); }, "",
         Database::Fresh},
        {"DatabaseRandomBytes",
         [](const std::string& dir, const std::string&) {
             writeFile(dir + "Data.db", randomBytes(8192, 7));
         },
         "", Database::Mended},
        {"DatabaseIsADirectory",
         [](const std::string& dir, const std::string&) {
             fs::create_directory(dir + "Data.db");
             writeFile(dir + "Data.db/inside", "a folder where the database should be");
         },
         "failed", Database::Unusable},
        {"SettingsTruncated",
         [](const std::string& dir, const std::string&) {
             makeSettings();
             const std::string path = dir + engine::UserDefault::kFileName;
             fs::resize_file(path, fs::file_size(path) / 2);
         },
         "is damaged; set aside", Database::Fresh, true},
        {"SettingsGarbage",
         [](const std::string& dir, const std::string&) {
             writeFile(dir + engine::UserDefault::kFileName, randomBytes(600, 11));
         },
         "is damaged; set aside", Database::Fresh, true},
        {"TitleBackgroundGarbage",
         [](const std::string&, const std::string& assets) {
             writeFile(assets + "/Splash_BG.jpg", randomBytes(5000, 13));
         },
         pictureLog("Splash_BG.jpg")},
        {"LevelSelectBackgroundRemoved",
         [](const std::string&, const std::string& assets) { fs::remove(assets + "/BG.jpg"); },
         pictureLog("BG.jpg")},
        {"WantedObjectGarbage",
         [](const std::string&, const std::string& assets) {
             writeFile(assets + "/" + levelOneObject(0), "not a picture");
         },
         pictureLog(levelOneObject(0))},
        {"WantedObjectRemoved",
         [](const std::string&, const std::string& assets) {
             fs::remove(assets + "/" + levelOneObject(1));
         },
         pictureLog(levelOneObject(1))},
        {"FontGarbage",
         [](const std::string&, const std::string& assets) {
             writeFile(assets + "/AmericanTypewriter-Bold.ttf", randomBytes(3000, 17));
         },
         "cannot open font \"AmericanTypewriter-Bold\""},
        {"FontRemoved",
         [](const std::string&, const std::string& assets) {
             fs::remove(assets + "/SWEETASCANDY.TTF");
         },
         "cannot open font \"SWEETASCANDY.TTF\""},
        {"ClickSoundGarbage",
         [](const std::string&, const std::string& assets) {
             writeFile(assets + "/main_button (mp3cut).mp3", randomBytes(4000, 19));
         },
         "main_button (mp3cut).mp3", Database::Fresh, false, true},
        {"LevelUpSoundRemoved",
         [](const std::string&, const std::string& assets) {
             fs::remove(assets + "/Level UP.mp3");
         },
         "Level UP.mp3", Database::Fresh, false, true},
    };
}

// Test names and failure messages show the case by its name.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class RobustnessDamagedFiles : public qtest::GameFixture,
                               public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        useWindowSize(kWidth, kHeight);
        setDrawing(false);
        // A copy of the assets, so a case can damage its own.
        assets_ = writableDir() + "assets-copy";
        fs::copy(QUENNET_SOURCE_ASSETS, assets_, fs::copy_options::recursive);
        engine::FileUtils::shared().setSearchPaths({assets_});
    }
    void TearDown() override {
        TAG_IS_TOUCH_ENABLED = 1;
        AlertIndex = 0;
        GameFixture::TearDown();
    }

    // Steps frames until `done`, checking each frame that a screen runs; false at `limit`.
    bool stepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            stepFrames(1);
            const qtest::ScreenInfo info =
                qtest::classifyScene(engine::Director::getInstance()->getRunningScene());
            if (info.kind == ScreenKind::Unknown) {
                ADD_FAILURE() << "the running scene is not a screen: " << info.problem;
                return false;
            }
        }
        return done();
    }
    qtest::ScreenInfo screen() const {
        return qtest::classifyScene(engine::Director::getInstance()->getRunningScene());
    }
    bool on(ScreenKind kind, int level = 0) const {
        const qtest::ScreenInfo info = screen();
        return info.kind == kind && (level == 0 || info.level == level) &&
               !engine::Director::getInstance()->getNextScene();
    }
    RingAlert* popup(RingAlert::Role role) const {
        RingAlert* alert = qtest::popupOf(screen().layer);
        return alert && alert->getRole() == role ? alert : nullptr;
    }

    void tapMenuItem(engine::Node* item, const char* what) {
        engine::Vec2 at;
        ASSERT_TRUE(item && qtest::reachablePoint(item, at)) << "no " << what << " to tap";
        tap(at);
    }
    void tapPicture(const std::string& file, const char* what) {
        const std::vector<engine::Sprite*> found = findByPicture(file);
        ASSERT_FALSE(found.empty()) << "no " << what << " (\"" << file << "\") to tap";
        tap(qtest::windowCentre(found.front()));
    }

    // Level select, ready for taps -> chooser of `level` -> the way's box -> its play screen.
    void openLevel(int level, int way) {
        ASSERT_TRUE(stepUntil([this] { return on(ScreenKind::LevelSelect); }, 60));
        stepSeconds(3);  // the rows slide in with their buttons off
        auto* select = static_cast<LevelSelect*>(screen().layer);
        tapMenuItem(select->getLevelButton(level), "level button");
        ASSERT_TRUE(stepUntil([this] { return popup(RingAlert::Role::Chooser) != nullptr; }, 5))
            << "level " << level << " opened no chooser";
        RingAlert* chooser = popup(RingAlert::Role::Chooser);
        engine::Node* box = way == 1   ? chooser->getPicturesBox(1)
                            : way == 2 ? chooser->getShadowsBox(1)
                                       : chooser->getReadingBox(1);
        tapMenuItem(box, "way box");
        ASSERT_TRUE(stepUntil([this, level] { return on(ScreenKind::Play, level); }, 5))
            << "the chooser did not open level " << level;
    }

    // Taps the wanted objects still to find, `count` of them (all when negative).
    void findWanted(int count) {
        auto* play = static_cast<PlayScreen*>(screen().layer);
        for (int k = 1; k <= PlayScreen::kWantedCount && count != 0; ++k) {
            const engine::Sprite* object = play->getSlot(k).object.get();
            if (!object || play->isAccepted(k))
                continue;
            tap(object->getPosition());
            stepSeconds(0.7);  // the object shrinks away
            --count;
        }
    }

    // The child's walk; `stars` tells whether the finished round must be stored.
    void playThrough(bool starsStored) {
        ASSERT_TRUE(on(ScreenKind::Title)) << "the game did not start on its title";
        engine::Vec2 play;
        ASSERT_TRUE(qtest::playButtonPoint(screen().layer, play)) << "no play button";
        tap(play);
        ASSERT_NO_FATAL_FAILURE(openLevel(1, 1));

        tap(2, 2);  // a wrong tap in a corner
        findWanted(-1);
        ASSERT_TRUE(stepUntil([this] { return popup(RingAlert::Role::Results) != nullptr; }, 600))
            << "the round did not end";
        const qtest::StarTable table = qtest::readStarTable(ProgressDatabase::path());
        if (starsStored) {
            EXPECT_TRUE(table.error.empty()) << table.error;
            EXPECT_GE(table.star(1, 1), 1) << "the finished round stored no star";
        }
        ASSERT_TRUE(stepUntil([this] { return on(ScreenKind::LevelSelect); }, 700))
            << "the results did not lead back to level select";

        ASSERT_NO_FATAL_FAILURE(openLevel(2, 3));
        findWanted(2);
        tapMenuItem(static_cast<PlayScreen*>(screen().layer)->getBackItem(), "back button");
        ASSERT_TRUE(stepUntil([this] { return on(ScreenKind::LevelSelect); }, 5))
            << "back did not leave the level";
        stepSeconds(2);
        tapPicture("Back12.png", "level select back button");
        ASSERT_TRUE(stepUntil([this] { return on(ScreenKind::Title); }, 5))
            << "back did not reach the title";
    }

    std::vector<std::string> setAside(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(writableDir())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0)
                names.push_back(name);
        }
        return names;
    }
    int mendLines() const {
        int n = 0;
        for (const std::string& line : logLines())
            n += line.find("Data.db") != std::string::npos &&
                         line.find("damaged") != std::string::npos
                     ? 1
                     : 0;
        return n;
    }

    std::string assets_;
};

TEST_P(RobustnessDamagedFiles, GameStartsLogsAndPlays) {
    const Case& c = GetParam();
    clearLog();
    c.damage(writableDir(), assets_);
    engine::UserDefault::shared().reload();
    const std::string damagedDatabase =
        fs::is_regular_file(ProgressDatabase::path()) ? readFile(ProgressDatabase::path()) : "";
    if (c.realAudio) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::AudioEngine::shared().openBackend(&engine::SdlAudioBackend::open);
    }

    ASSERT_TRUE(startGame());

    switch (c.database) {
        case Database::Fresh: {
            const qtest::StarTable table = qtest::readStarTable(ProgressDatabase::path());
            EXPECT_TRUE(table.error.empty()) << table.error;
            EXPECT_EQ(table.rows, kRowsPerStart);
            EXPECT_TRUE(setAside("Data.db.damaged").empty());
            break;
        }
        case Database::Mended: {
            const qtest::StarTable table = qtest::readStarTable(ProgressDatabase::path());
            EXPECT_TRUE(table.error.empty()) << "Data.db after the start: " << table.error;
            EXPECT_EQ(table.rows, kRowsPerStart);
            const std::vector<std::string> kept = setAside("Data.db.damaged-");
            EXPECT_EQ(kept.size(), 1u) << "the damaged file must be kept beside the new one";
            if (kept.size() == 1) {
                EXPECT_EQ(readFile(writableDir() + kept[0]), damagedDatabase)
                    << "the kept file must be the damaged one, unchanged";
            }
            EXPECT_EQ(mendLines(), 1) << "one log line about the damaged Data.db";
            for (const auto& [pair, stars] : c.kept)
                EXPECT_EQ(table.star(pair.first, pair.second), stars)
                    << pair.first << "," << pair.second << " was not carried over";
            break;
        }
        case Database::Unusable:
            break;
    }
    if (c.settingsSetAside) {
        EXPECT_FALSE(setAside(std::string(engine::UserDefault::kFileName) + ".damaged").empty());
    }

    ASSERT_NO_FATAL_FAILURE(playThrough(c.database != Database::Unusable));
    if (!c.expectedLog.empty()) {
        EXPECT_TRUE(logContains(c.expectedLog)) << "no log line with \"" << c.expectedLog << "\"";
    }

    // Started again on the same files: the mended or set-aside state holds, nothing is lost
    // again and the settings written while playing are there.
    const int mendsBefore = mendLines();
    ASSERT_TRUE(restartGame());
    EXPECT_TRUE(on(ScreenKind::Title));
    EXPECT_EQ(engine::UserDefault::shared().getIntegerForKey(SettingsKey::LevelNumberOfGame), 2);
    if (c.database != Database::Unusable) {
        const qtest::StarTable table = qtest::readStarTable(ProgressDatabase::path());
        EXPECT_TRUE(table.error.empty()) << table.error;
        EXPECT_EQ(table.rows, 2 * kRowsPerStart);
        EXPECT_GE(table.star(1, 1), 1) << "the star of the round before the restart";
    }
    if (c.database == Database::Mended) {
        EXPECT_EQ(setAside("Data.db.damaged-").size(), 1u)
            << "one kept copy after the second start (the fresh file is not damaged)";
        EXPECT_EQ(mendLines(), mendsBefore);
    }
}

// Damage that comes back: each damaged file is a record of its own and must be kept. A copy
// kept before may carry the name a new one would get (damaged twice within a second, or the
// phone's clock set back), and must not be written over.
class RobustnessDamagedDatabase : public qtest::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        useWindowSize(kWidth, kHeight);
        setDrawing(false);
    }
};

TEST_F(RobustnessDamagedDatabase, EarlierDamagedCopiesAreKept) {
    const long now = long(std::time(nullptr));
    std::vector<std::string> earlier;
    for (long t = now - 2; t <= now + 60; ++t) {
        earlier.push_back(writableDir() + "Data.db.damaged-" + std::to_string(t));
        writeFile(earlier.back(), "kept at " + std::to_string(t));
    }
    const std::string damaged = randomBytes(4096, 23);
    writeFile(ProgressDatabase::path(), damaged);

    ASSERT_TRUE(startGame());

    const qtest::StarTable table = qtest::readStarTable(ProgressDatabase::path());
    EXPECT_TRUE(table.error.empty()) << table.error;
    EXPECT_EQ(table.rows, kRowsPerStart);
    for (long t = now - 2; t <= now + 60; ++t) {
        EXPECT_EQ(readFile(earlier[size_t(t - (now - 2))]), "kept at " + std::to_string(t))
            << "the copy kept as Data.db.damaged-" << t << " was written over";
    }
    bool keptNew = false;
    for (const auto& entry : fs::directory_iterator(writableDir())) {
        const std::string name = entry.path().filename().string();
        keptNew =
            keptNew || (name.rfind("Data.db.damaged", 0) == 0 && readFile(entry.path()) == damaged);
    }
    EXPECT_TRUE(keptNew) << "the file damaged at this start was not kept";
}

INSTANTIATE_TEST_SUITE_P(Cases, RobustnessDamagedFiles, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
