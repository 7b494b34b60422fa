/*
 * Tests an overlay that is attached to a container, covers it, follows its size and pulses between
 * transparent and full. The fixture places a pane and a plain container in the root and creates
 * the highlight unattached; the tests attach it, advance time with frame and read the blend
 * factor. Ownership changes with attachment: an attached highlight is deleted together with its
 * container, an unattached one by the fixture.
 */
#include "engine/GUI/Highlight.h"

#include "engine/GUI/Container.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Pane.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::gui::Highlight;
using widgettesting::v;

class HighlightTest : public widgettesting::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto ownedPane = root().getFactory().createPane(v(50.0f, 50.0f), v(100.0f, 40.0f), nullptr);
        // The raw pointers are taken before the moves below, which leave both unique_ptrs empty.
        pane = ownedPane.get();
        auto ownedBox = root().getFactory().createContainer(v(300.0f, 50.0f), v(60.0f, 60.0f));
        box = ownedBox.get();
        root().addChild(std::move(ownedPane));
        root().addChild(std::move(ownedBox));
        highlight = new Highlight(root());
        // Delivers what the construction queued, so that a test can look at the root's updater set
        // straight away.
        root().sendQueuedMessages();
    }
    void TearDown() override {
        // An attached highlight belongs to its container, and deleting it here as well would
        // delete it twice.
        if (!highlight->isAttached()) {
            delete highlight;
        }
        WidgetTest::TearDown();
    }
    orvek::gui::Pane* pane = nullptr;
    orvek::gui::Container* box = nullptr;
    Highlight* highlight = nullptr;
};

TEST_F(HighlightTest, CoversTheWholeContainerAndFollowsItsSize) {
    EXPECT_FALSE(highlight->isInteractive());
    EXPECT_EQ(highlight->getBlendDuration(), 1000u);
    EXPECT_EQ(highlight->getColor().getAlpha(), 1.5f);
    EXPECT_TRUE(root().isUpdater(highlight)) << "it asked for updates by setting its blend factor";
    EXPECT_FALSE(highlight->isAttached());

    highlight->attachTo(*pane);
    EXPECT_TRUE(highlight->isAttached());
    EXPECT_EQ(highlight->getParent(), pane) << "the pane itself, not its content area";
    EXPECT_EQ(pane->getChildren().back(), highlight) << "drawn over the pane's parts";
    EXPECT_EQ(highlight->getPosition(), v(0.0f, 0.0f));
    EXPECT_EQ(highlight->getStoredDimension(), v(100.0f, 40.0f));
    pane->setDimension(v(120.0f, 70.0f));
    EXPECT_EQ(highlight->getStoredDimension(), v(120.0f, 70.0f));
    EXPECT_EQ(highlight->getPosition(), v(0.0f, 0.0f));

    // Attached again to the same container it is left alone.
    for (int i = 0; i < 3; ++i) {
        // Three steps of 125 ms bring the factor to 0.375, a value in mid-rise that a restart
        // would visibly reset.
        frame(125);
    }
    const double rising = highlight->getBlendFactor();
    ASSERT_GT(rising, 0.0);
    highlight->attachTo(*pane);
    EXPECT_EQ(highlight->getBlendFactor(), rising);

    // Attached to another it moves there and starts over from transparent.
    highlight->attachTo(*box);
    EXPECT_EQ(highlight->getParent(), box);
    EXPECT_EQ(pane->getChildrenCount(), 2u) << "only the background and content are left";
    EXPECT_EQ(highlight->getBlendFactor(), 0.0);
    EXPECT_EQ(highlight->getStoredDimension(), v(60.0f, 60.0f));
    // Resizing the former container shows whether the highlight dropped its link to it; the size
    // must stay that of the box.
    pane->setDimension(v(10.0f, 10.0f));
    EXPECT_EQ(highlight->getStoredDimension(), v(60.0f, 60.0f)) << "no longer listening to the pane";

    highlight->detach();
    EXPECT_FALSE(highlight->isAttached());
    EXPECT_EQ(box->getChildrenCount(), 0u);
    box->setDimension(v(5.0f, 5.0f));
    EXPECT_EQ(highlight->getStoredDimension(), v(60.0f, 60.0f));
}

TEST_F(HighlightTest, PulsesWithoutEnd) {
    highlight->attachTo(*box);
    // 125 ms steps are exact in binary, so the factor meets 0 and 1 exactly.
    std::vector<double> factors;
    // Twenty steps make 2500 ms: one whole pulse of 2000 ms and the first half of the next rise,
    // which shows that the pulse repeats.
    for (int i = 0; i < 20; ++i) {
        frame(125);
        factors.push_back(highlight->getBlendFactor());
    }
    // 1000 ms up, hidden at full, 1000 ms down, shown again at nothing.
    const std::vector<double> expected = {0.125, 0.25,  0.375, 0.5,   0.625, 0.75,  0.875,
                                          1.0,   0.875, 0.75,  0.625, 0.5,   0.375, 0.25,
                                          0.125, 0.0,   0.125, 0.25,  0.375, 0.5};
    EXPECT_EQ(factors, expected);
}

TEST_F(HighlightTest, GoesWithItsContainer) {
    highlight->attachTo(*box);
    // The box is taken out of the root before it is deleted, so the root keeps no pointer to a
    // dead child.
    root().removeChild(box);
    delete box; // deletes the highlight as its child
    EXPECT_FALSE(root().isUpdater(highlight));
    // The old pointer dangles once the box is gone. A new, unattached highlight gives TearDown a
    // valid object to query and delete.
    highlight = new Highlight(root());
}

} // namespace
