// The popup as a player sees it, over the real screens beneath it. The pictures go to
// $QUENNET_SCREENSHOT_DIR when set (docs/screenshots is made from them), else to the test's
// own folder.
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/director/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/play/PlayScreen.h"
#include "tests/game/popup/PopupFixture.h"

namespace qtest {
namespace {

class PopupScreenshotTest : public PopupFixture {
  protected:
    std::string outputPath(const std::string& name) const {
        const char* dir = std::getenv("QUENNET_SCREENSHOT_DIR");
        return (dir && *dir ? std::string(dir) + "/" : writableDir()) + name;
    }
    // The frame differs from plain black where the popup's picture is.
    void expectDrawnAt(const engine::Vec2& p) {
        uint8_t rgba[4] = {};
        ASSERT_TRUE(pixelAt(int(p.x), int(p.y), rgba));
        EXPECT_GT(int(rgba[0]) + rgba[1] + rgba[2], 60) << p.x << "," << p.y;
    }
};

TEST_F(PopupScreenshotTest, ChooserOverLevelSelect) {
    createDatabase();
    setStar(1, 1, 3);
    setStar(1, 2, 2);
    TAG_IS_TOUCH_ENABLED = 1;
    SceneManager::goLevelSelect();
    stepFrames(1);
    auto* select = dynamic_cast<LevelSelect*>(runningScene()->getChildren()[0]);
    ASSERT_NE(select, nullptr);
    stepSeconds(1.6);
    tap(centreOf(select->getLevelButton(1)));
    auto* popup = dynamic_cast<RingAlert*>(select->getChildByTag(kPopupTag));
    ASSERT_NE(popup, nullptr);
    stepSeconds(1.2);  // faded in, the shadows half way through their step
    const std::string path = outputPath("popup-chooser.png");
    ASSERT_TRUE(saveScreenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    expectDrawnAt(centreOf(popup->getBackdrop()));
    expectDrawnAt(centreOf(popup->getStar(1, 1)));
}

TEST_F(PopupScreenshotTest, ResultsWithBalloonsOverThePlayScreen) {
    createDatabase();
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelTypeOfimage, 1);
    SceneManager::goLevel3();
    stepFrames(1);
    auto* play = dynamic_cast<PlayScreen*>(runningScene()->getChildren()[0]);
    ASSERT_NE(play, nullptr);
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::WrongObject, 3);
    AlertIndex = 15;
    RingAlert* popup = RingAlert::create();
    ASSERT_NE(popup, nullptr);
    play->addChild(popup, INT_MAX, kPopupTag);
    stepSeconds(3.2);  // the panel is down, six balloons on their way
    const std::string path = outputPath("popup-results.png");
    ASSERT_TRUE(saveScreenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    expectDrawnAt(centreOf(popup->getBackdrop()));
    expectDrawnAt(centreOf(popup->getBalloon(6)));
}

}  // namespace
}  // namespace qtest
