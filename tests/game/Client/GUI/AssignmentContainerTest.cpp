// Rows of icons picked up and dropped with scripted mouse input over a
// headless GUI root: which icons a press takes, what a drop keeps in hand,
// and what the receivers hear.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Message.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/MessageType.h"
#include "game/Client/GUI/AssignmentContainer.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

namespace {

using orvek::core::Vector;
using tarsune::client::gui::AssignmentContainer;
using tarsune::client::gui::IconsContainer;

class AssignmentContainerTest : public worldmodestesting::WorldModesTest {
protected:
    AssignmentContainer& makeRow(float y, int count, int maximum) {
        auto* row = new AssignmentContainer(*gui);
        gui->addChild(row);
        row->bringToFront();
        row->setPosition(Vector(100.0f, y));
        row->setDimension(Vector(164.0f, 20.0f));
        row->setIconsMax(maximum);
        row->refresh(static_cast<double>(count), "Resources/FoodColonist", "");
        row->addReceiver(&log);
        return *row;
    }
    void moveTo(float x, float y) {
        for (int k = 0; k < 2; ++k) {
            script.frame().move(static_cast<int>(x), static_cast<int>(y) + k);
            frames(1);
        }
    }
    void press() {
        script.frame().press(0);
        frames(1);
        script.frame().release(0);
        frames(1);
    }
    IconsContainer* hand() const { return dynamic_cast<IconsContainer*>(gui->getDragComponent()); }

    // (type, count) of each notification.
    std::vector<std::pair<unsigned int, int>> heard;
    guitesting::MessageLog log;

    void SetUp() override {
        WorldModesTest::SetUp();
        // The world screen's own layers stay out of the way of the rows.
        screen->setVisible(false, false);
        log.onReceive = [this](const orvek::core::Message& message) {
            if (message.getType() == orvek::gui::MessageType::VALUE_CHANGED ||
                message.getType() == orvek::gui::MessageType::ACTIVATED) {
                heard.emplace_back(message.getType(), *static_cast<const int*>(message.getData()));
            }
        };
    }
};

TEST_F(AssignmentContainerTest, ThePressPicksTheIconUnderTheCursorAndEveryIconRightOfIt) {
    AssignmentContainer& row = makeRow(100.0f, 5, -1);
    ASSERT_EQ(row.getIcons().size(), 5u);
    const auto centre = [&row](unsigned int i) {
        orvek::gui::Image& icon = *row.getIcons()[i];
        return icon.getAbsolutePosition().getX() + icon.getDimension().getX() * 0.5f;
    };
    const struct {
        const char* where;
        float x;
        int picked;
    } cases[] = {{"third icon", centre(2), 3},
                 {"last icon", centre(4), 1},
                 {"first icon", centre(0), 5},
                 {"left of the first", row.getAbsolutePosition().getX() + 1.0f, 5},
                 {"far right of the last", row.getAbsolutePosition().getX() + 160.0f, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.where);
        moveTo(k.x, 110.0f);
        EXPECT_EQ(row.getPickCount(), k.picked);
    }

    moveTo(centre(2), 110.0f);
    press();
    ASSERT_NE(hand(), nullptr);
    EXPECT_EQ(hand()->getIcons().size(), 3u);
    EXPECT_EQ(hand()->getFrom(), &row);
    EXPECT_EQ(row.getIcons().size(), 2u);
    EXPECT_EQ(heard, (std::vector<std::pair<unsigned int, int>>{{orvek::gui::MessageType::VALUE_CHANGED, 3}}));
}

TEST_F(AssignmentContainerTest, ADropKeepsWhatDoesNotFitInHandAndStillTellsTheWholeCount) {
    AssignmentContainer& source = makeRow(100.0f, 5, -1);
    AssignmentContainer& capped = makeRow(140.0f, 3, 4);
    AssignmentContainer& open = makeRow(180.0f, 0, -1);
    moveTo(source.getIcons()[2]->getAbsolutePosition().getX() + 8.0f, 110.0f);
    press();
    ASSERT_NE(hand(), nullptr);
    heard.clear();

    // One place left at the capped row: one fits, two stay in hand.
    moveTo(capped.getAbsolutePosition().getX() + 150.0f, 150.0f);
    press();
    ASSERT_NE(hand(), nullptr);
    EXPECT_EQ(hand()->getIcons().size(), 2u);
    // The row itself does not add them: its listener refreshes it from the model.
    EXPECT_EQ(capped.getIcons().size(), 3u);
    // Full now as far as the row knows after its owner's refresh: nothing fits.
    capped.refresh(4.0, "Resources/FoodColonist", "");
    press();
    ASSERT_NE(hand(), nullptr);
    EXPECT_EQ(hand()->getIcons().size(), 2u);

    // A row without a maximum takes all and the drag ends.
    moveTo(open.getAbsolutePosition().getX() + 80.0f, 190.0f);
    press();
    EXPECT_EQ(gui->getDragComponent(), nullptr);
    EXPECT_EQ(heard, (std::vector<std::pair<unsigned int, int>>{{orvek::gui::MessageType::ACTIVATED, 3},
                                                                 {orvek::gui::MessageType::ACTIVATED, 2},
                                                                 {orvek::gui::MessageType::ACTIVATED, 2}}));
}

TEST_F(AssignmentContainerTest, APressOnAnEmptyRowPicksNothing) {
    AssignmentContainer& row = makeRow(100.0f, 0, -1);
    moveTo(row.getAbsolutePosition().getX() + 20.0f, 110.0f);
    EXPECT_EQ(row.getPickCount(), 0);
    press();
    EXPECT_EQ(gui->getDragComponent(), nullptr);
    EXPECT_TRUE(heard.empty());
    // assign without a drag does nothing either.
    row.assign();
    EXPECT_TRUE(heard.empty());
}

TEST_F(AssignmentContainerTest, APickAndADropEachInsideOneSlowFrameStillTakeAndLeaveTheIcons) {
    // At one or two frames a second the pointer's way onto a row, the press
    // and the release all come in one frame.
    AssignmentContainer& source = makeRow(100.0f, 5, -1);
    AssignmentContainer& target = makeRow(180.0f, 0, -1);
    const int third = static_cast<int>(source.getIcons()[2]->getAbsolutePosition().getX() + 8.0f);
    script.frame().move(third, 110).press(0).release(0);
    frames(1);
    ASSERT_NE(hand(), nullptr) << "the pick did nothing";
    EXPECT_EQ(hand()->getIcons().size(), 3u);
    script.frame().move(static_cast<int>(target.getAbsolutePosition().getX()) + 80, 190).press(0).release(0);
    frames(1);
    EXPECT_EQ(gui->getDragComponent(), nullptr) << "the drop did nothing";
    EXPECT_EQ(heard, (std::vector<std::pair<unsigned int, int>>{{orvek::gui::MessageType::VALUE_CHANGED, 3},
                                                                 {orvek::gui::MessageType::ACTIVATED, 3}}));
}

} // namespace
