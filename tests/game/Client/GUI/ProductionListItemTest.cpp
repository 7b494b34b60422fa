// Production rows over the real client GUI root: where the caption and the
// purchase button stand, what the row passes on to its list, and copies.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Message.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/TextureManager.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "tests/engine/GUI/GUITesting.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"

namespace {

using clientguitesting::Shell;
using orvek::core::Vector;
using orvek::gui::MessageType;
using tarsune::client::gui::ProductionListItem;

// The tests build production rows against one client shell, which SetUpTestSuite creates before
// any row and TearDownTestSuite deletes. The first lays out rows with different sets of icons and
// deletes each one. The second follows one row through its purchase button, its receivers, a copy
// and finally a list on the menu screen. Widths are measured after setDimension, and messages are
// sent straight to the button and read back from a log attached to the row.
class ProductionListItemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shell = new Shell();
        shell->create();
        // The cut-down loader decodes the pictures on its thread; they are
        // made into GL textures here, on the main thread.
        shell->video->getTextureManager()->rebuild();
    }
    static void TearDownTestSuite() {
        delete shell;
        shell = nullptr;
    }
    // Returns a raw pointer: the caller deletes the row or adds it to a list. An empty icon name
    // makes no icon, and its getter then returns null. The shell must already be created, since
    // the GUI root is taken from it.
    static ProductionListItem* row(const std::string& icon2, const std::string& icon3, const std::string& icon4) {
        return new ProductionListItem(*shell->gui, "Factory", "Factory<br/>4 turns", "Resources/ProductionColonist",
                                      icon2, icon3, icon4);
    }
    static Shell* shell;
};

Shell* ProductionListItemTest::shell = nullptr;

TEST_F(ProductionListItemTest, CaptionStandsRightOfTheIcons) {
    const std::string t = "Resources/Credits";
    // The first icon is 32 wide and the caption starts at 36. Icon 2 or icon 3 moves it by 16 to
    // 52, and both together move it no further; icon 4 alone leaves it at 36.
    const struct {
        std::string icon2, icon3, icon4;
        float x;
    } cases[] = {{"", "", "", 36.0f}, {t, "", "", 52.0f}, {"", t, "", 52.0f}, {t, t, t, 52.0f}, {"", "", t, 36.0f}};
    for (const auto& c : cases) {
        ProductionListItem* item = row(c.icon2, c.icon3, c.icon4);
        EXPECT_EQ(item->getCenterLabel()->getPosition().getX(), c.x) << c.icon2 << "|" << c.icon3 << "|" << c.icon4;
        EXPECT_EQ(item->getIcon2() != nullptr, !c.icon2.empty());
        EXPECT_EQ(item->getIcon3() != nullptr, !c.icon3.empty());
        EXPECT_EQ(item->getIcon4() != nullptr, !c.icon4.empty());
        EXPECT_EQ(item->getIcon1()->getDimension().getX(), 32.0f);
        if (item->getIcon3() != nullptr) {
            EXPECT_EQ(item->getIcon3()->getPosition().getY(), 16.0f);
        }
        // Without a button or a right label the caption may use the rest.
        item->setDimension(Vector(300.0f, 32.0f));
        // With the first icon alone this is 300 - 36 = 264, with icon 2 it is 300 - 52 = 248.
        EXPECT_EQ(item->getCenterLabel()->getMaxDimension().getX(), 300.0f - c.x);
        delete item;
    }
}

TEST_F(ProductionListItemTest, PurchaseButtonAtTheRightEdgeAndWhatTheRowPassesOn) {
    ProductionListItem* item = row("Resources/Credits", "", "");
    item->addPurchaseButton(12, false);
    orvek::gui::ImageButton* button = item->getPurchaseButton();
    ASSERT_NE(button, nullptr);
    // Both arguments differ from the first call, so a replaced or updated button would show: the
    // pointer must stay the same and the button must stay disabled.
    item->addPurchaseButton(99, true);
    EXPECT_EQ(item->getPurchaseButton(), button);
    EXPECT_FALSE(button->isEnabled());
    ASSERT_NE(button->getHint(), nullptr);
    item->setDimension(Vector(300.0f, 32.0f));
    EXPECT_EQ(button->getDimension().getX(), 20.0f);
    // The button ends 2 short of the right edge: 300 - 20 - 2 = 278.
    EXPECT_EQ(button->getPosition().getX(), 300.0f - 20.0f - 2.0f);
    EXPECT_EQ(button->getPosition().getY(), 2.0f);
    // Icon 2 puts the caption at 52, and the button takes its 20 and a margin of 4, which leaves
    // 224.
    EXPECT_EQ(item->getCenterLabel()->getMaxDimension().getX(), 300.0f - 52.0f - 20.0f - 4.0f);

    // The button's hover and the wheel go on to the list; its press does not.
    guitesting::MessageLog log;
    item->addReceiver(&log);
    int wheel = 3;
    button->sendMessage(MessageType::HOVERED, nullptr);
    button->sendMessage(MessageType::ACTIVATED, nullptr);
    button->sendMessage(MessageType::WHEEL_SCROLLED, &wheel);
    button->sendMessage(MessageType::UNHOVERED, nullptr);
    EXPECT_EQ(log.typesAmong({MessageType::HOVERED, MessageType::UNHOVERED, MessageType::ACTIVATED,
                              MessageType::WHEEL_SCROLLED}),
              (std::vector<unsigned int>{MessageType::HOVERED, MessageType::WHEEL_SCROLLED, MessageType::UNHOVERED}));

    // A copy has its own widgets and passes on only its own button's hover.
    ProductionListItem* copy = item->clone();
    ASSERT_NE(copy->getPurchaseButton(), nullptr);
    EXPECT_NE(copy->getPurchaseButton(), button);
    EXPECT_NE(copy->getCenterLabel(), item->getCenterLabel());
    EXPECT_NE(copy->getIcon2(), item->getIcon2());
    guitesting::MessageLog copyLog;
    copy->addReceiver(&copyLog);
    button->sendMessage(MessageType::HOVERED, nullptr);
    EXPECT_TRUE(copyLog.typesAmong({MessageType::HOVERED}).empty());
    copy->getPurchaseButton()->sendMessage(MessageType::HOVERED, nullptr);
    // Exactly one, so a copy attached twice to its own button would fail here.
    EXPECT_EQ(copyLog.typesAmong({MessageType::HOVERED}).size(), 1u);
    // The logs are local objects while the row goes on into the list below, so each is detached
    // before it goes out of scope.
    item->removeReceiver(&log);
    copy->removeReceiver(&copyLog);
    delete copy;

    // A right label is one-shot too.
    ProductionListItem* refit = row("", "", "");
    refit->addRightLabel("<icon texture='Resources/Credits'/> 40");
    orvek::gui::Label* right = refit->getRightLabel();
    refit->addRightLabel("other");
    EXPECT_EQ(refit->getRightLabel(), right);

    // What a player sees: rows in a list.
    auto ownedList = shell->gui->getFactory().createList();
    // The raw pointer is taken now because ownedList is empty once it has been moved into the menu
    // screen.
    orvek::gui::List* list = ownedList.get();
    list->setDimension(Vector(360.0f, 200.0f));
    list->setPosition(Vector(40.0f, 40.0f));
    list->setMinItemHeight(32);
    shell->gui->getMenuScreen()->addChild(std::move(ownedList));
    list->addItem(item, true);
    list->addItem(refit, true);
    ProductionListItem* bought = row("Resources/Credits", "Resources/Credits", "Resources/Credits");
    bought->addPurchaseButton(80, true);
    list->addItem(bought, true);
    shell->frames(3, 16);
    // 22 is the button's width of 20 plus its gap of 2, so the check holds at whatever width the
    // list gives the row.
    EXPECT_EQ(button->getAbsolutePosition().getX() + 22.0f,
              item->getAbsolutePosition().getX() + item->getDimension().getX());
    shell->screenshot("ProductionRows");
}

} // namespace
