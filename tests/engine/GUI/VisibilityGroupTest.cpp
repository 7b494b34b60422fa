/*
 * Checks that showing one member of a group with notification hides the other members, while
 * hiding a member or showing it without notification leaves them alone. Recorders on the pages
 * confirm which messages that sends.
 */
#include "engine/GUI/VisibilityGroup.h"

#include <memory>

#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/MessageType.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::gui::Component;
using orvek::gui::MessageType;
using orvek::gui::VisibilityGroup;
using widgettesting::v;

class VisibilityGroupTest : public widgettesting::WidgetTest {};

TEST_F(VisibilityGroupTest, ShowingOneHidesTheOthers) {
    std::vector<Component*> pages;
    // Held by pointer so that the addresses given to the pages stay valid while the vector grows.
    std::vector<std::unique_ptr<widgettesting::Recorder>> recorders;
    auto group = std::make_unique<VisibilityGroup>();
    for (int i = 0; i < 3; ++i) {
        Component* page = root().addChild(root().getFactory().createComponent(v(0.0f, 0.0f), v(10.0f, 10.0f)));
        recorders.push_back(std::make_unique<widgettesting::Recorder>());
        page->addReceiver(recorders.back().get());
        group->add(page);
        group->add(page); // once only
        pages.push_back(page);
    }
    pages[1]->setVisible(false, true);
    EXPECT_TRUE(pages[0]->isVisible()) << "hiding a member changes nothing else";
    EXPECT_TRUE(pages[2]->isVisible());
    // Drops what was sent so far, so that the lists compared below hold only the effects of the
    // next call.
    for (auto& recorder : recorders) {
        recorder->clear();
    }

    pages[1]->setVisible(true, true);
    EXPECT_FALSE(pages[0]->isVisible());
    EXPECT_TRUE(pages[1]->isVisible());
    EXPECT_FALSE(pages[2]->isVisible());
    // Exactly one message, although each page was added to the group twice.
    EXPECT_EQ(recorders[0]->types(), std::vector<unsigned int>{MessageType::HIDDEN});
    EXPECT_EQ(recorders[2]->types(), std::vector<unsigned int>{MessageType::HIDDEN});

    // Shown without notification, a member hides nobody.
    pages[0]->setVisible(true, false);
    EXPECT_TRUE(pages[1]->isVisible());

    // A destroyed group is unlinked from its members.
    group.reset();
    // Pages 0 and 1 are both visible by now; with the group gone, showing page 2 hides neither.
    pages[2]->setVisible(true, true);
    EXPECT_TRUE(pages[0]->isVisible());
    EXPECT_TRUE(pages[1]->isVisible());
}

} // namespace
