// SPDX-License-Identifier: GPL-3.0-or-later
// Menus: hit order, selection following the finger, activation on release, enabled flags,
// layout and creation.
#include "engine/scene/Menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

using engine::Menu;
using engine::MenuItem;
using engine::MenuItemSprite;
using engine::Node;
using engine::Ref;
using engine::Size;
using engine::Vec2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The screen that owns the menu: a layer whose member function the items call.
class Screen : public engine::Layer {
  public:
    static Screen* create() {
        auto* s = new Screen();
        s->init();
        // The pool now holds the only reference, so the caller has to add the screen to a parent
        // or retain it before the pool drains.
        s->autorelease();
        return s;
    }
    void hit(Ref* sender) {
        // The cast is unchecked and relies on hit being used only as a menu item's callback, where
        // the sender is the item.
        hits.push_back(static_cast<MenuItem*>(sender));
        // The hit is stored before this runs, so it counts even when the callback takes the screen
        // out of its scene.
        if (onHit)
            onHit();
        hitsAfterCall = hits.size();  // ASan: the screen must outlive its own callback
    }
    // Catches what the menu lets through, behind it at priority 0.
    bool touchBegan(engine::Touch*, engine::Event*) override {
        // Returning true claims the touch, so a rise in this counter means the menu in front did
        // not take it.
        ++caught;
        return true;
    }
    std::vector<MenuItem*> hits;
    size_t hitsAfterCall = 0;
    std::function<void()> onHit;
    int caught = 0;
};

class MenuTest : public qtest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = engine::Scene::create();
        screen = Screen::create();
        scene->addChild(screen);
        // At priority 0 the screen stands behind the menu, so it sees only what the menu leaves.
        engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
            screen, 0, engine::TouchSwallowing::Swallow);
        engine::Director::getInstance()->runWithScene(scene);
        stepFrames(1);
    }
    // An item drawn by a plain node of the given size, centred on (x, y) in the menu.
    MenuItemSprite* item(float x, float y, float w = 80, float h = 40) {
        Node* normal = Node::create();
        // Hits are decided by the item's rect, so a bare sized node is enough. The default 80 by
        // 40 at (100, 100) covers x 60 to 140 and y 80 to 120.
        normal->setContentSize(Size(w, h));
        MenuItemSprite* it =
            MenuItemSprite::create(normal, nullptr, screen, engine::menuHandler(&Screen::hit));
        it->setPosition(x, y);
        return it;
    }
    // A menu at (0, 0), so item positions are window positions.
    Menu* addMenu(const std::vector<MenuItem*>& items) {
        Menu* menu = Menu::createWithList(items);
        // A new menu stands at the window's centre, which would shift the items away from the
        // points the tests tap.
        menu->setPosition(0, 0);
        screen->addChild(menu);
        return menu;
    }
    engine::Scene* scene = nullptr;
    Screen* screen = nullptr;
};

TEST_F(MenuTest, TapInsideActivatesOnceWithTheItemAsSender) {
    MenuItemSprite* a = item(100, 100);
    addMenu({a});
    tap(100, 100);
    EXPECT_THAT(screen->hits, ElementsAre(a));
    EXPECT_EQ(screen->caught, 0);  // swallowed by the menu
    EXPECT_FALSE(a->isSelected());

    // Both points lie inside x 60 to 140 and y 80 to 120, so the finger never leaves the item.
    touchDown(70, 90);
    touchUp(130, 110);  // lifted elsewhere on the same item
    EXPECT_THAT(screen->hits, ElementsAre(a, a));
}

TEST_F(MenuTest, SelectionFollowsTheFingerAndReleaseOutsideActivatesNothing) {
    MenuItemSprite* a = item(100, 100);
    MenuItemSprite* b = item(300, 100);
    Menu* menu = addMenu({a, b});

    touchDown(100, 100);
    EXPECT_TRUE(a->isSelected());
    // Item a ends at x 140 and b starts at 260, so 200 touches neither.
    touchMove(200, 100);  // between the two
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    touchMove(300, 100);
    EXPECT_TRUE(b->isSelected());
    touchMove(500, 500);
    touchUp(500, 500);
    EXPECT_FALSE(b->isSelected());
    EXPECT_THAT(screen->hits, IsEmpty());

    drag(Vec2(100, 100), Vec2(600, 100));
    EXPECT_THAT(screen->hits, IsEmpty());

    // Out and back in: the item under the finger at the end is the one.
    touchDown(100, 100);
    // Leaving the items must not end the press: the menu goes on following the finger, which makes
    // the return below count.
    touchMove(600, 600);
    touchMove(110, 100);
    touchUp(110, 100);
    EXPECT_THAT(screen->hits, ElementsAre(a));
}

TEST_F(MenuTest, EarlierItemTakesTheTapWhereItemsOverlap) {
    MenuItemSprite* a = item(100, 100);  // x 60..140
    MenuItemSprite* b = item(130, 100);  // x 90..170, drawn on top of a
    Menu* menu = addMenu({a, b});
    // Confirms that b is the last child and so drawn last. The first tap still goes to a, so list
    // order decides and not drawing order.
    ASSERT_EQ(menu->getChildren().back(), b);

    // x 120 lies in both items and goes to a, while 160 lies in b alone. Once a is hidden, 120
    // falls to b.
    tap(120, 100);
    tap(160, 100);
    a->setVisible(false);
    tap(120, 100);
    EXPECT_THAT(screen->hits, ElementsAre(a, b, b));
}

struct BlockCase {
    const char* name;
    // Receives the menu and the item that will be tapped, and switches off one thing that must
    // keep the touch from the menu.
    std::function<void(Menu*, MenuItem*)> block;
};

class BlockedMenuTest : public MenuTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockedMenuTest, TouchPassesThroughToTheLayerBehind) {
    MenuItemSprite* a = item(100, 100);
    MenuItemSprite* b = item(300, 100);
    Menu* menu = addMenu({a, b});
    GetParam().block(menu, a);

    tap(100, 100);
    EXPECT_THAT(screen->hits, IsEmpty());
    EXPECT_FALSE(a->isSelected());
    // For "ancestorHidden" the hidden parent is the screen itself. It still counts the touch,
    // because it is registered with the dispatcher directly.
    EXPECT_EQ(screen->caught, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockedMenuTest,
    ::testing::Values(BlockCase{"menuDisabled", [](Menu* m, MenuItem*) { m->setEnabled(false); }},
                      BlockCase{"itemDisabled", [](Menu*, MenuItem* i) { i->setEnabled(false); }},
                      BlockCase{"menuHidden", [](Menu* m, MenuItem*) { m->setVisible(false); }},
                      BlockCase{"itemHidden", [](Menu*, MenuItem* i) { i->setVisible(false); }},
                      BlockCase{"ancestorHidden",
                                [](Menu* m, MenuItem*) { m->getParent()->setVisible(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, EnabledFlagsTakeEffectForTheNextTap) {
    MenuItemSprite* a = item(100, 100);
    MenuItemSprite* b = item(300, 100);
    Menu* menu = addMenu({a, b});

    a->setEnabled(false);
    tap(100, 100);
    tap(300, 100);  // the other item still works
    a->setEnabled(true);
    menu->setEnabled(false);
    tap(300, 100);
    menu->setEnabled(true);
    tap(100, 100);
    // Of the four taps, the first and third meet a disabled item and a disabled menu and fall
    // through, which makes the two caught touches. The second hits b and the fourth hits a.
    EXPECT_THAT(screen->hits, ElementsAre(b, a));
    EXPECT_EQ(screen->caught, 2);

    // Switched off while pressed: the release does nothing.
    touchDown(100, 100);
    // The press was accepted while the item was enabled, so the flag has to be looked at again on
    // release.
    a->setEnabled(false);
    touchUp(100, 100);
    EXPECT_THAT(screen->hits, ElementsAre(b, a));
}

TEST_F(MenuTest, TouchesSwitchedOffWhilePressedLeaveNoStalePress) {
    MenuItemSprite* a = item(100, 100);
    Menu* menu = addMenu({a});
    touchDown(100, 100);
    menu->setTouchEnabled(false);  // the release never reaches the menu
    touchUp(100, 100);
    menu->setTouchEnabled(true);
    // A menu follows one touch at a time. If it still held the lost press, it would refuse this
    // new finger and no hit would come.
    tap(100, 100);
    EXPECT_THAT(screen->hits, ElementsAre(a));
}

TEST_F(MenuTest, TouchesOffTheItemsReachTheLayerBehind) {
    addMenu({item(100, 100)});
    // The menu's own size spans the window, but only its items may claim a touch.
    tap(500, 500);
    EXPECT_EQ(screen->caught, 1);
    EXPECT_THAT(screen->hits, IsEmpty());
}

TEST_F(MenuTest, TracksOneTouchAtATime) {
    MenuItemSprite* a = item(100, 100);
    MenuItemSprite* b = item(300, 100);
    addMenu({a, b});
    touchDown(100, 100, 1);
    // Item b is enabled and free, so the finger already held on a is the only reason to refuse
    // this one.
    touchDown(300, 100, 2);  // not the menu's: goes on to the layer behind
    EXPECT_FALSE(b->isSelected());
    touchUp(300, 100, 2);
    // The second finger's release must not have ended the first one's press, so a still activates.
    touchUp(100, 100, 1);
    EXPECT_THAT(screen->hits, ElementsAre(a));
    EXPECT_EQ(screen->caught, 1);
}

TEST_F(MenuTest, LeavingTheStageClearsTheSelection) {
    MenuItemSprite* a = item(100, 100);
    Menu* menu = addMenu({a});
    // Removal drops the parent's reference, and both the menu and its item are read afterwards.
    menu->retain();
    touchDown(100, 100);
    ASSERT_TRUE(a->isSelected());
    menu->removeFromParent();
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    // The finger is still down when the menu leaves, so its release arrives with no menu to take
    // it and must activate nothing.
    touchUp(100, 100);
    EXPECT_THAT(screen->hits, IsEmpty());
    menu->release();
}

struct ActivationCase {
    const char* name;
    // Runs inside the item's callback and takes away one owner of the objects that are in use at
    // that moment.
    std::function<void(Screen*, Menu*, MenuItem*)> act;
};

class ActivationRemovalTest : public MenuTest,
                              public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationRemovalTest, CallbackMayTearDownItsOwnMenu) {
    // Taken after SetUp, so the scene and the screen are already included. The final reset frees
    // them too, which is why the last check allows fewer objects as well as the same number.
    const int64_t before = Ref::getLiveCount();
    MenuItemSprite* a = item(100, 100);
    Menu* menu = addMenu({a});
    screen->retain();  // kept only to read the result afterwards
    // The menu is still handling the release when this runs, so the item, menu or screen may lose
    // its owner in the middle of the call.
    screen->onHit = [this, menu, a] { GetParam().act(screen, menu, a); };
    // Until the pool drains, its references would keep the objects alive and hide a use after
    // release.
    stepFrames(1);  // the pool lets go: the tree and the dispatcher own everything

    tap(100, 100);
    // This is set after onHit returns, so 1 shows that the callback ran to its end.
    EXPECT_EQ(screen->hitsAfterCall, 1u);
    stepFrames(2);
    tap(100, 100);  // nothing is left to take it
    EXPECT_EQ(screen->hits.size(), 1u);

    // The test's own reference has to go before the count, or the screen and whatever it still
    // holds would look like a leak.
    screen->release();
    engine::Director::getInstance()->reset();
    EXPECT_LE(Ref::getLiveCount(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActivationRemovalTest,
    ::testing::Values(
        ActivationCase{"removeItem", [](Screen*, Menu*, MenuItem* i) { i->removeFromParent(); }},
        ActivationCase{"removeMenu", [](Screen*, Menu* m, MenuItem*) { m->removeFromParent(); }},
        ActivationCase{"removeScreen", [](Screen* s, Menu*, MenuItem*) { s->removeFromParent(); }},
        ActivationCase{"replaceScene",
                       [](Screen* s, Menu*, MenuItem*) {
                           // Takes the screen out before the scene is replaced, so the screen
                           // loses its parent and the scene is swapped within one callback.
                           s->removeFromParent();
                           engine::Director::getInstance()->replaceScene(engine::Scene::create());
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// Layout and creation ----------------------------------------------------

TEST_F(MenuTest, AlignsHorizontallyByScaledWidthAroundTheOrigin) {
    // The starting place (7, 7) is off both axes, so the layout has to set x and y alike for the
    // checks to hold.
    MenuItemSprite* a = item(7, 7, 100, 10);
    MenuItemSprite* b = item(7, 7, 50, 10);
    MenuItemSprite* c = item(7, 7, 60, 10);
    // Scale counts towards the width: 50 * 2 = 100 for b and, below, 60 * 0.5 = 30 for c.
    b->setScaleX(2);
    c->setScale(0.5f);
    Menu* menu = Menu::createWithList({a, b, c});
    // Widths 100, 100 and 30 with two gaps of 10: 250 wide, from -125 to 125.
    menu->alignItemsHorizontallyWithPadding(10);
    // Item a spans -125 to -25, with its centre at -75. After a gap of 10, b spans -15 to 85 with
    // its centre at 35, and after another gap c spans 95 to 125 with its centre at 110.
    EXPECT_EQ(a->getPosition(), Vec2(-75, 0));
    EXPECT_EQ(b->getPosition(), Vec2(35, 0));
    EXPECT_EQ(c->getPosition(), Vec2(110, 0));
    EXPECT_FLOAT_EQ(a->rect().getMinX(), -125);
    EXPECT_FLOAT_EQ(c->rect().getMaxX(), 125);
}

TEST_F(MenuTest, AlignsVerticallyTopToBottom) {
    MenuItemSprite* a = item(7, 7, 10, 40);
    MenuItemSprite* b = item(7, 7, 10, 20);
    // Only the height is scaled, 20 * 3 = 60, because a vertical layout measures heights.
    b->setScaleY(3);
    Menu* menu = Menu::createWithList({a, b});
    // Heights 40 and 60 with a gap of 20: 120 tall, from 60 down to -60.
    menu->alignItemsVerticallyWithPadding(20);
    // Item a spans 60 down to 20, so its centre is 40. The gap of 20 ends at 0, and b runs from
    // there to -60 with its centre at -30.
    EXPECT_EQ(a->getPosition(), Vec2(0, 40));
    EXPECT_EQ(b->getPosition(), Vec2(0, -30));
}

TEST_F(MenuTest, CreationKeepsTheOrderAndSkipsNulls) {
    MenuItemSprite* a = item(0, 0);
    MenuItemSprite* b = item(0, 0);
    MenuItemSprite* c = item(0, 0);
    // A null inside a list is passed over, and the items after it are still added.
    Menu* listed = Menu::createWithList({a, nullptr, b});
    EXPECT_THAT(listed->getChildren(), ElementsAre(a, b));

    MenuItemSprite* d = item(0, 0);
    MenuItemSprite* e = item(0, 0);
    Menu* variadic = Menu::create(c, d, nullptr, e);
    // In the variadic form a null ends the arguments instead, so e, which follows it, is not
    // added.
    EXPECT_THAT(variadic->getChildren(), ElementsAre(c, d));
    EXPECT_EQ(Menu::create()->getChildrenCount(), 0u);
    // An item cannot do without its normal image, since its size comes from there.
    EXPECT_EQ(MenuItemSprite::create(nullptr, nullptr, screen, engine::menuHandler(&Screen::hit)),
              nullptr);
}

TEST_F(MenuTest, StandsWindowSizedAtTheWindowCentreByDefault) {
    // Set before the menu is created, because the size and position are read from it without
    // adding the menu to a scene.
    useWindowSize(800, 600);
    MenuItemSprite* a = item(0, 0);
    Menu* menu = Menu::createWithList({a});
    EXPECT_EQ(menu->getContentSize(), Size(800, 600));
    EXPECT_EQ(menu->getPosition(), Vec2(400, 300));
    // The box starts at the position itself, not half a size to its left and below, so the menu's
    // anchor does not shift it.
    EXPECT_EQ(menu->getBoundingBox(), engine::Rect(400, 300, 800, 600));
    screen->addChild(menu);

    // The menu's position is added to the item's: (400, 300) + (0, 0).
    tap(400, 300);  // the item at the menu's origin sits in the middle of the window
    EXPECT_THAT(screen->hits, ElementsAre(a));
}

TEST_F(MenuTest, RegistersAheadOfOrdinaryHandlersAndSwallows) {
    Menu* menu = addMenu({item(100, 100)});
    engine::TouchDispatcher* d = engine::Director::getInstance()->getTouchDispatcher();
    // Swallowing works per touch through the targeted list, so the menu must be registered there
    // and not as a standard handler.
    EXPECT_TRUE(d->isTargetedDelegate(menu));
    EXPECT_FALSE(d->isStandardDelegate(menu));
    EXPECT_EQ(menu->getTouchPriority(), Menu::kMenuTouchPriority);
    EXPECT_TRUE(menu->isSwallowingTouches());
}

}  // namespace
