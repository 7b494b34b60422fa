#include "engine/GUI/Blink.h"

#include <memory>

#include "engine/GUI/GUIFactory.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::gui::Blink;
using orvek::gui::Component;
using widgettesting::v;

class BlinkTest : public widgettesting::WidgetTest {};

TEST_F(BlinkTest, VisibleMembersPulseBetweenHalfAndFull) {
    Component* shown = root().addChild(root().getFactory().createComponent(v(0.0f, 0.0f), v(10.0f, 10.0f)));
    Component* hidden = root().addChild(root().getFactory().createComponent(v(20.0f, 0.0f), v(10.0f, 10.0f)));
    hidden->setVisible(false, false);
    shown->setVisible(false, false);
    auto blink = std::make_unique<Blink>(root());
    EXPECT_FALSE(blink->isVisible());
    EXPECT_FALSE(blink->isInteractive());
    EXPECT_TRUE(blink->isProgressive());
    blink->add(*shown);
    blink->add(*hidden);

    // Updated directly: the root would also fade the members on their own.
    blink->update(250);
    EXPECT_FALSE(blink->isBlinking()) << "no member is visible";
    shown->setVisible(true, false);
    blink->update(250);
    EXPECT_TRUE(blink->isBlinking()) << "a visible member at full opacity starts it";
    EXPECT_EQ(blink->getBlendFactor(), 1.0) << "nothing else happens in that update";

    std::vector<double> pulse;
    for (int i = 0; i < 10; ++i) {
        blink->update(250);
        pulse.push_back(shown->getBlendFactor());
        EXPECT_EQ(shown->getBlendFactor(), blink->getBlendFactor());
    }
    // Down to half while the blink is hidden, up to full once shown, and down again.
    const std::vector<double> expected = {0.875, 0.75, 0.625, 0.5, 0.625, 0.75, 0.875, 1.0, 0.875, 0.75};
    EXPECT_EQ(pulse, expected);
    EXPECT_EQ(hidden->getBlendFactor(), 0.0) << "hidden members are left alone";

    // Without a visible member the pulse stops and starts over at full.
    shown->setVisible(false, false);
    blink->update(250);
    EXPECT_FALSE(blink->isBlinking());
    EXPECT_EQ(blink->getBlendFactor(), 1.0);
}

TEST_F(BlinkTest, EitherAMemberOrTheBlinkMayGoFirst) {
    Component* kept = root().addChild(root().getFactory().createComponent(v(0.0f, 0.0f), v(10.0f, 10.0f)));
    Component* gone = root().addChild(root().getFactory().createComponent(v(20.0f, 0.0f), v(10.0f, 10.0f)));
    auto blink = std::make_unique<Blink>(root());
    blink->add(*kept);
    blink->add(*gone);
    blink->add(*gone);
    // Deleted with its container, as a HUD drops a widget.
    delete gone;
    EXPECT_EQ(blink->getMembers(), std::vector<Component*>{kept});
    blink->update(250);
    EXPECT_TRUE(blink->isBlinking());
    blink->update(250);
    EXPECT_EQ(kept->getBlendFactor(), 0.875);

    // The blink deleted first: its member lives on and is deleted cleanly.
    blink.reset();
    EXPECT_EQ(kept->getWatcherCount(), 0u);
    delete kept;
}

} // namespace
