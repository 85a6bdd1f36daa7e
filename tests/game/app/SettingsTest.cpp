// SPDX-License-Identifier: GPL-3.0-or-later
// The seven stored keys: the store's defaults, and values that survive a restart.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/storage/UserDefault.h"
#include "game/app/SettingsKeys.h"
#include "tests/support/GameFixture.h"

namespace {

// Checks the settings store through whole restarts of the game, using the shared UserDefault and
// the fixture's restartGame(). One test fixes the key strings, one writes values and restarts
// without flushing, and one flushes and also looks into the file itself. The reference to the
// store is taken before the restart and used after it, so the tests rely on shared() staying the
// same object.
class SettingsTest : public qtest::GameFixture {};

// Compares against literals because these strings are the names in the saved file: changing one
// would leave the value already stored under the old name unread.
TEST_F(SettingsTest, KeysAreSpelledAsStored) {
    EXPECT_STREQ(SettingsKey::SoundOn, "SoundOn");
    EXPECT_STREQ(SettingsKey::LevelNumberOfGame, "LevelNumberOfGame");
    EXPECT_STREQ(SettingsKey::LevelTypeOfimage, "LevelTypeOfimage");
    EXPECT_STREQ(SettingsKey::LevelNAme, "LevelNAme");
    EXPECT_STREQ(SettingsKey::WrongObject, "WrongObject");
    EXPECT_STREQ(SettingsKey::LabelCheck, "LabelCheck");
    EXPECT_STREQ(SettingsKey::SpellingCheck, "SpellingCheck");
}

// Every value differs from what an unwritten key returns (false, 0 or an empty string), so a lost
// write cannot pass as a kept one. The -2 also covers the sign.
TEST_F(SettingsTest, EveryKeySurvivesARestartWithoutAFlush) {
    ASSERT_TRUE(startGame());
    engine::UserDefault& store = engine::UserDefault::shared();
    store.setBoolForKey(SettingsKey::LabelCheck, true);
    store.setBoolForKey(SettingsKey::SpellingCheck, true);
    store.setIntegerForKey(SettingsKey::LevelNumberOfGame, 11);
    store.setIntegerForKey(SettingsKey::LevelTypeOfimage, 3);
    store.setIntegerForKey(SettingsKey::WrongObject, -2);
    store.setStringForKey(SettingsKey::LevelNAme, "School Time");

    ASSERT_TRUE(restartGame());
    EXPECT_TRUE(store.getBoolForKey(SettingsKey::LabelCheck));
    EXPECT_TRUE(store.getBoolForKey(SettingsKey::SpellingCheck));
    EXPECT_EQ(store.getIntegerForKey(SettingsKey::LevelNumberOfGame), 11);
    EXPECT_EQ(store.getIntegerForKey(SettingsKey::LevelTypeOfimage), 3);
    EXPECT_EQ(store.getIntegerForKey(SettingsKey::WrongObject), -2);
    EXPECT_EQ(store.getStringForKey(SettingsKey::LevelNAme), "School Time");
}

TEST_F(SettingsTest, SoundOnIsOnDiskAfterItsFlush) {
    ASSERT_TRUE(startGame());
    engine::UserDefault& store = engine::UserDefault::shared();
    // Goes on, off and on again, so each flush after the first must overwrite an older value in
    // both directions.
    for (bool value : {true, false, true}) {
        store.setBoolForKey(SettingsKey::SoundOn, value);
        store.flush();
        // A second reader of the file, as the next run would be.
        std::ifstream file(store.getFilePath());
        std::stringstream content;
        content << file.rdbuf();
        // Only the key's name is looked for here; the value is checked after the restart. This
        // matters for false, which a missing key would return as well.
        EXPECT_NE(content.str().find("SoundOn"), std::string::npos);
        ASSERT_TRUE(restartGame());
        EXPECT_EQ(store.getBoolForKey(SettingsKey::SoundOn), value);
    }
}

}  // namespace
