// SPDX-License-Identifier: GPL-3.0-or-later
// Menu items: which image shows in which state, image replacement, and items from files.
#include "engine/scene/MenuItemImage.h"

#include <gtest/gtest.h>

#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "tests/support/EngineFixture.h"

using engine::MenuItemImage;
using engine::MenuItemSprite;
using engine::Node;
using engine::Ref;
using engine::Size;
using engine::Vec2;

namespace {

// Builds menu items from plain nodes and from picture files, then takes them through selected,
// unselected and disabled. The checks read the result from the item's images: which is visible,
// where it sits, how big it is and what colour it has. The items call back into one Target that
// the fixture creates for each test, and its counter tells whether an activation got through. The
// rules checked are that a state without its own image falls back to the normal one, and that a
// press leaves no trace after release.
class Target : public Ref {
  public:
    void hit(Ref*) { ++hits; }
    int hits = 0;
};

class MenuItemTest : public qtest::EngineFixture {
  protected:
    void TearDown() override {
        // The target was made with new and never handed to the pool, so this gives back the
        // fixture's own reference.
        target->release();
        EngineFixture::TearDown();
    }
    static Node* image(float w, float h) {
        Node* n = Node::create();
        n->setContentSize(Size(w, h));
        n->setAnchorPoint(Vec2(0.5f, 0.5f));
        // An odd place and a centred anchor, so a test can tell whether the item moved the image
        // to its own corner.
        n->setPosition(33, 44);
        return n;
    }
    // Which images are visible, as "n", "s", "d".
    static std::string shown(const MenuItemSprite* item) {
        // Letters are added in a fixed order and a missing image adds none, so comparing with "n"
        // also proves that the other two are hidden or absent.
        std::string out;
        if (item->getNormalImage() && item->getNormalImage()->isVisible())
            out += "n";
        if (item->getSelectedImage() && item->getSelectedImage()->isVisible())
            out += "s";
        if (item->getDisabledImage() && item->getDisabledImage()->isVisible())
            out += "d";
        return out;
    }
    Target* target = new Target();
};

TEST_F(MenuItemTest, ShowsTheImageOfItsState) {
    MenuItemSprite* full = MenuItemSprite::create(image(40, 20), image(50, 30), image(10, 10),
                                                  target, engine::menuHandler(&Target::hit));
    // This shorter form takes no disabled image, so plain has its normal picture for all three
    // states.
    MenuItemSprite* plain =
        MenuItemSprite::create(image(40, 20), nullptr, target, engine::menuHandler(&Target::hit));
    ASSERT_NE(full, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(shown(full), "n");
    full->selected();
    plain->selected();
    EXPECT_EQ(shown(full), "s");
    EXPECT_EQ(shown(plain), "n");  // no selected image: stays plain
    // Without this, the later return to "n" could not be told from an item that had kept its press
    // while disabled.
    full->unselected();
    full->setEnabled(false);
    plain->setEnabled(false);
    EXPECT_EQ(shown(full), "d");
    EXPECT_EQ(shown(plain), "n");
    full->setEnabled(true);
    EXPECT_EQ(shown(full), "n");
}

TEST_F(MenuItemTest, ImagesSitInsideTheItemWhichTakesTheNormalSize) {
    Node* normal = image(40, 20);
    MenuItemSprite* item =
        MenuItemSprite::create(normal, image(50, 30), target, engine::menuHandler(&Target::hit));
    // The selected image is larger, 50 by 30, and must not affect the item's size.
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(normal->getParent(), item);
    // image() had set the anchor to (0.5, 0.5) and the position to (33, 44), and the item must
    // override both for the picture to fill its rect.
    EXPECT_EQ(normal->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(normal->getPosition(), Vec2(0, 0));
    item->setPosition(100, 100);
    // The centred anchor puts the corner at 100 - 20 = 80 and 100 - 10 = 90.
    EXPECT_EQ(item->rect(), engine::Rect(80, 90, 40, 20));
}

TEST_F(MenuItemTest, ReplacingAnImageRemovesTheOldOne) {
    Node* oldNormal = image(40, 20);
    Node* oldSelected = image(40, 20);
    MenuItemSprite* item =
        MenuItemSprite::create(oldNormal, oldSelected, target, engine::menuHandler(&Target::hit));
    // The parents of the old images are read after the swap, so the test holds references of its
    // own in case the item's were the last.
    oldNormal->retain();
    oldSelected->retain();
    Node* newNormal = image(60, 25);
    item->setNormalImage(newNormal);
    item->setSelectedImage(nullptr);

    EXPECT_EQ(oldNormal->getParent(), nullptr);
    EXPECT_EQ(oldSelected->getParent(), nullptr);
    // The new normal image is the one child left: both old ones are gone and the null adds
    // nothing.
    EXPECT_EQ(item->getChildrenCount(), 1u);
    EXPECT_EQ(item->getContentSize(), Size(60, 25));
    // The selected slot is now empty, so a press has to fall back to the new normal image.
    item->selected();
    EXPECT_EQ(shown(item), "n");
    oldNormal->release();
    oldSelected->release();
}

TEST_F(MenuItemTest, ActivateCallsTheTargetOnlyWhenEnabled) {
    MenuItemSprite* item =
        MenuItemSprite::create(image(1, 1), nullptr, target, engine::menuHandler(&Target::hit));
    item->activate();
    item->setEnabled(false);
    item->activate();
    EXPECT_EQ(target->hits, 1);
}

TEST_F(MenuItemTest, ImageItemFromFiles) {
    MenuItemImage* item = MenuItemImage::create("Back12.png", "Back12.png", target,
                                                engine::menuHandler(&Target::hit));
    ASSERT_NE(item, nullptr);
    auto* normal = dynamic_cast<engine::Sprite*>(item->getNormalImage());
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->getFileName(), "Back12.png");
    // Without this check the comparison below would also hold for two empty sizes.
    EXPECT_GT(item->getContentSize().width, 0);
    EXPECT_EQ(item->getContentSize(), normal->getContentSize());
    EXPECT_NE(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
}

TEST_F(MenuItemTest, MissingNormalPictureGivesNullAndOneLogLine) {
    // Drops earlier lines, so the count of one below belongs to this creation alone.
    clearLog();
    EXPECT_EQ(MenuItemImage::create("No such picture.png", "Back12.png", target,
                                    engine::menuHandler(&Target::hit)),
              nullptr);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_TRUE(logContains("No such picture.png"));
}

TEST_F(MenuItemTest, MissingSelectedPictureLeavesThatStatePlain) {
    clearLog();
    MenuItemImage* item = MenuItemImage::create("Back12.png", "Missing pressed.png", target,
                                                engine::menuHandler(&Target::hit));
    ASSERT_NE(item, nullptr);
    // Unlike a missing normal picture, this does not stop the item from being created.
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    EXPECT_EQ(logLines().size(), 1u);
    item->selected();
    EXPECT_EQ(shown(item), "n");
}

// Buttons whose pressed picture is their normal one show the press as a darker tint (never a
// scale); a real pressed picture is drawn as it is. Release gives the image its colour back.
TEST_F(MenuItemTest, PressDarkensAPictureThatIsAlsoThePressedOne) {
    struct Case {
        const char* normal;
        const char* selected;  // "" for none
        bool darkens;
    };
    const Case cases[] = {
        {"Back12.png", "Back12.png", true},
        {"bomb.png", "bomb.png", true},
        {"Back12.png", "bomb.png", false},
        {"Back12.png", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.normal) + " / " + c.selected);
        MenuItemImage* item =
            MenuItemImage::create(c.normal, c.selected, target, engine::menuHandler(&Target::hit));
        ASSERT_NE(item, nullptr);
        // Away from 1, so a press that set or reset the scale would be noticed below.
        item->setScale(0.75f);
        // Not white, so a release that reset the colour to white instead of restoring it would
        // fail.
        item->getNormalImage()->setColor(engine::Color3B(255, 128, 40));
        item->selected();
        // An empty name leaves the selected slot without an image, and the normal one then stands
        // in for the press.
        engine::Node* pressed = c.selected[0] ? item->getSelectedImage() : item->getNormalImage();
        const engine::Color3B seen = pressed->getColor();
        if (c.darkens) {
            // Red is 255 before the press on either image, so these two bounds ask for a visible
            // darkening that stays above half.
            EXPECT_LT(seen.r, 255);
            EXPECT_GT(seen.r, 128);  // slightly darker, still the same picture
        } else {
            // The row with two pictures expects the second one untouched, in white. The row
            // without a pressed picture expects the normal one in the colour set above.
            EXPECT_EQ(seen, pressed == item->getNormalImage() ? engine::Color3B(255, 128, 40)
                                                              : engine::Color3B::white());
        }
        EXPECT_EQ(item->getScale(), 0.75f);
        EXPECT_EQ(pressed->getScale(), 1.0f);
        item->unselected();
        EXPECT_EQ(item->getNormalImage()->getColor(), engine::Color3B(255, 128, 40));
        // A separate pressed picture must be white again as well. If one node filled both slots,
        // its colour was already checked above.
        if (item->getSelectedImage() && item->getSelectedImage() != item->getNormalImage()) {
            EXPECT_EQ(item->getSelectedImage()->getColor(), engine::Color3B::white());
        }
    }
}

TEST_F(MenuItemTest, OneImageInBothSlotsDarkensWhilePressedAndComesBack) {
    Node* both = image(40, 20);
    MenuItemSprite* item =
        MenuItemSprite::create(both, both, target, engine::menuHandler(&Target::hit));
    item->selected();
    EXPECT_EQ(both->getColor(), MenuItemSprite::kPressedTint);
    // A picture swapped in while pressed takes nothing of the tint with it.
    Node* fresh = image(40, 20);
    // The node stays on as the normal image, so it must lose its tint at the swap and not wait for
    // the release.
    item->setSelectedImage(fresh);
    EXPECT_EQ(both->getColor(), engine::Color3B::white());
    EXPECT_EQ(fresh->getColor(), engine::Color3B::white());
    // The release comes after the swap and must not bring back a colour saved for the earlier
    // picture.
    item->unselected();
    EXPECT_EQ(both->getColor(), engine::Color3B::white());
}

}  // namespace
