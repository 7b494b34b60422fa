// The research tree of a game the world library generated, in the real
// client GUI: where its nodes stand, what each shows for the player, the
// choice of a target and the command that carries it to the server.

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Color.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/ScrollableField.h"
#include "engine/GUI/ArrowButton.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/TechnologyItem.h"
#include "game/Client/GUI/TechnologyItemConnector.h"
#include "game/Client/GUI/World/ResearchPanel.h"
#include "game/World/Requirements.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Client/GUI/World/StrategicPanelsTesting.h"

namespace {

using orvek::core::Vector;
using strategicpanelstesting::str;
using tarsune::client::gui::TechnologyItem;
using tarsune::client::gui::world::ResearchPanel;
using tarsune::core::Command;
using tarsune::world::Technology;

// The tests drive the HUD's research panel against a live world and player, by two routes: they
// change world parameters or the player's technologies and then refresh or show the panel, or they
// send GUI messages to its nodes, scroll bar and buttons. Outcomes are read back from node styles,
// captions and positions, from the pixels of a rendered frame, and from received(), which hands
// over the commands sent so far and empties the queue. Hiding the panel is what sends a chosen
// target. The fixture puts back the revealed tiers and the defeat flag; a test that changes
// technologies or the window undoes that itself.
class ResearchPanelTest : public strategicpanelstesting::StrategicPanelsTest {
protected:
    // The base class has to run first, because it provides the HUD and the world that the lines
    // below use.
    void SetUp() override {
        StrategicPanelsTest::SetUp();
        panel = hud->getResearchPanel();
        ASSERT_NE(panel, nullptr);
        // Read before a test can change it, so that TearDown puts back the value the world came
        // with.
        savedTiers = world().getParameters().getRevealedResearchTiers();
    }
    // The order matters: hiding the panel can itself send a command, so the queue is emptied last
    // and the next test starts with nothing received.
    void TearDown() override {
        panel->setVisible(false, true);
        world().getParameters().setRevealedResearchTiers(savedTiers);
        player().setDefeated(false);
        // The result is dropped on purpose; the call is made to empty the queue.
        received();
    }

    // Shown with notification; the fade is not waited for.
    void show() {
        panel->setVisible(true, true);
        panel->setBlendFactor(1.0);
    }

    // The technologies the player sees, by name, worked out from the
    // requirement groups the research tree gave them: each tier one more
    // step of research ahead of what the player owns.
    std::set<std::string> expectedShown(unsigned int tiers) const {
        // The set begins with what the player owns, so owned technologies count as shown whatever
        // their requirements say.
        std::set<std::string> shown;
        for (const Technology* owned : player().getTechnologies()) {
            shown.insert(owned->getName());
        }
        // Tiers 0 gives one step and tiers 3 gives four. From 4 on, the 100 steps act as no limit,
        // as long as no chain of prerequisites is longer than that.
        const unsigned int steps = tiers >= 4 ? 100 : tiers + 1;
        for (unsigned int step = 0; step < steps; ++step) {
            // A step judges by the set as it stood when the step began. If A is owned, B needs A
            // and C needs B, the first step adds B and the second adds C. Testing against the
            // growing set could let C in one tier too early, depending on the order of the
            // technologies.
            const std::set<std::string> before = shown;
            for (const Technology* technology : world().getTechnologyManager().getAll()) {
                // A hidden technology is never added by a step; it can be in the set only because
                // the player owns it.
                if (technology->isHidden()) {
                    continue;
                }
                // A technology without requirement groups keeps this true and is shown from the
                // first step on.
                bool holds = true;
                for (const auto& group : technology->getRequirements().getGroups()) {
                    unsigned int met = 0;
                    for (const Technology* required : group.getPlayer().getTechnologies()) {
                        met += before.count(required->getName()) != 0 ? 1u : 0u;
                    }
                    // The groups must hold together, but a group needs only its minimum: with two
                    // technologies and a minimum of 1 either one is enough, with a minimum of 2
                    // both are needed.
                    holds = holds && met >= group.getMin();
                }
                if (holds) {
                    shown.insert(technology->getName());
                }
            }
        }
        return shown;
    }

    // Reads the visibility of the nodes themselves. The tier test calls this without showing the
    // panel first, so a node's flag must not depend on whether the panel is open.
    std::set<std::string> shownNames() const {
        std::set<std::string> names;
        for (const TechnologyItem* item : panel->getItems()) {
            if (item->isVisible()) {
                names.insert(item->getTechnology().getName());
            }
        }
        return names;
    }

    // Nodes are searched in the panel's order, which is ascending cost, so the cheapest visible
    // match is returned, or null if there is none. Passing a node as other leaves it out, which
    // gives a test a second, different node.
    TechnologyItem* firstWithStyle(unsigned int style, const TechnologyItem* other = nullptr) const {
        for (TechnologyItem* item : panel->getItems()) {
            if (item->isVisible() && item->getStyle() == style && item != other) {
                return item;
            }
        }
        return nullptr;
    }

    // Borrowed from the HUD in SetUp; the fixture does not delete it.
    ResearchPanel* panel = nullptr;
    unsigned int savedTiers = 2;
};

TEST_F(ResearchPanelTest, EveryShownTechnologyStandsInItsCellJoinedToItsPrerequisites) {
    const tarsune::world::WorldParameters* parameters = &world().getParameters();
    std::set<const Technology*> expected;
    for (const Technology* technology : world().getTechnologyManager().getAll()) {
        // A technology that costs nothing gets no node, just like a hidden one. The cost depends
        // on the world's parameters and on the player, so both are passed.
        if (!technology->isHidden() && technology->getCost(parameters, &player()) != 0.0) {
            expected.insert(technology);
        }
    }
    // Equal counts alone would not rule out a technology with two nodes. The loop adds that each
    // node's technology is expected and that getItem() leads back to that same node, which two
    // nodes of one technology could not both satisfy.
    ASSERT_EQ(panel->getItems().size(), expected.size());
    // Keeps the test from passing on a world that generated next to no tree.
    EXPECT_GE(expected.size(), 30u);
    // Starts far to the right of the tree, so the first tier-1 node replaces it.
    float tier1 = 1e9f;
    double lastCost = 0.0;
    std::size_t links = 0;
    for (const TechnologyItem* item : panel->getItems()) {
        const Technology& technology = item->getTechnology();
        EXPECT_EQ(expected.count(&technology), 1u) << technology.getName();
        EXPECT_EQ(panel->getItem(technology), item);
        // In ascending cost.
        EXPECT_GE(technology.getCost(parameters, &player()), lastCost) << technology.getName();
        lastCost = technology.getCost(parameters, &player());
        // The cell's X is the row and its Y the column, the reverse of screen coordinates. A node
        // in row 1 and column 2 stands at x = 2 * column width + 6 and y = 60 + 46 = 106.
        const Vector& cell = technology.getIndex();
        EXPECT_EQ(item->getPosition().getX(), panel->getColumnWidth() * cell.getY() + 6.0f) << technology.getName();
        EXPECT_EQ(item->getPosition().getY(), 60.0f * cell.getX() + 46.0f) << technology.getName();
        EXPECT_EQ(item->getStoredDimension().getX(), 260.0f);
        // Rows are 60 pixels apart and nodes 48 high, which leaves 12 pixels between them: the
        // first row spans 46 to 94 and the next begins at 106.
        EXPECT_EQ(item->getStoredDimension().getY(), 48.0f);
        EXPECT_FALSE(item->isAutoSize());
        if (technology.getTier() == 1) {
            tier1 = std::min(tier1, item->getPosition().getX());
        }
        // One line from each prerequisite's node, registered with this node.
        std::size_t required = 0;
        // Counted per group, so a prerequisite named in two groups counts twice and needs two
        // connectors.
        for (const auto& group : technology.getRequirements().getGroups()) {
            required += group.getPlayer().getTechnologies().size();
        }
        EXPECT_EQ(item->getConnectors().size(), required) << technology.getName();
        // A connector runs from the prerequisite to the node that needs it, and it is kept by the
        // node at its end. The start must therefore be among this node's requirements.
        for (const auto* connector : item->getConnectors()) {
            EXPECT_EQ(&connector->getToItem(), item);
            EXPECT_TRUE(const_cast<Technology&>(technology).getRequirements().hasTechnology(
                connector->getFromItem().getTechnology()));
        }
        links += item->getConnectors().size();
    }
    // The panel's own list must hold as many lines as the nodes hold together, so a line
    // registered in just one of the two places shows up here.
    EXPECT_EQ(panel->getConnectors().size(), links);
    EXPECT_GT(links, 20u);
    EXPECT_EQ(panel->getTier1LeftEdge(), tier1);
    // A second tree replaces the first.
    panel->createTree();
    // Nodes or lines left over from the first tree would raise these counts.
    EXPECT_EQ(panel->getItems().size(), expected.size());
    EXPECT_EQ(panel->getConnectors().size(), links);
}

TEST_F(ResearchPanelTest, TheRevealedTiersDecideWhatIsShownAheadAndThePlayerIsLeftUnchanged) {
    // Taken before the first refresh, as the state that each case must leave behind.
    std::set<std::string> owned;
    for (const Technology* technology : player().getTechnologies()) {
        owned.insert(technology->getName());
    }
    // May be null. No node matches it then, and the loop expects the plain researchable style for
    // what could be researched.
    const Technology* target = player().getResearchingTechnology();
    const struct {
        unsigned int tiers;
        // The last case reveals no tiers but marks the player as defeated; such a spectator is
        // expected to see as much as with 4 tiers.
        bool spectator;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {0, true}};
    std::size_t previous = 0;
    for (const auto& c : cases) {
        world().getParameters().setRevealedResearchTiers(c.tiers);
        player().setDefeated(c.spectator);
        // Changing the parameter or the flag does not redraw the tree by itself here, so the panel
        // is told to work out its nodes again.
        panel->refresh();
        const std::set<std::string> shown = shownNames();
        EXPECT_EQ(shown, expectedShown(c.spectator ? 4 : c.tiers)) << c.tiers << " " << c.spectator;
        // The spectator case is left out, so that previous ends as the count for 4 tiers, which
        // the last check of the test needs.
        if (!c.spectator) {
            EXPECT_GE(shown.size(), previous) << c.tiers;
            previous = shown.size();
        }
        // Researched, researchable or by name only.
        for (const TechnologyItem* item : panel->getItems()) {
            const Technology& technology = item->getTechnology();
            const std::string caption = item->getCaptionLabel()->getCaption().toString();
            // A node that is not shown must also carry the not researchable style, so that no
            // earlier case leaves a stale one behind.
            if (!item->isVisible()) {
                EXPECT_EQ(item->getStyle(), TechnologyItem::STYLE_NOT_RESEARCHABLE);
            } else if (owned.count(technology.getName()) != 0) {
                EXPECT_EQ(item->getStyle(), TechnologyItem::STYLE_RESEARCHED) << technology.getName();
                EXPECT_EQ(caption, technology.getDisplayName());
            } else if (technology.getRequirements().isSatisfied(player())) {
                EXPECT_EQ(item->getStyle(), &technology == target ? TechnologyItem::STYLE_RESEARCHING
                                                                  : TechnologyItem::STYLE_RESEARCHABLE);
                // A researchable node's caption goes on after the name with a line break, while
                // the other two kinds show the bare name.
                EXPECT_NE(caption.find(technology.getDisplayName() + "<br/>"), std::string::npos) << caption;
            } else {
                EXPECT_EQ(item->getStyle(), TechnologyItem::STYLE_NOT_RESEARCHABLE) << technology.getName();
                EXPECT_EQ(caption, technology.getDisplayName());
            }
        }
        // Nothing of the player changed.
        std::set<std::string> after;
        for (const Technology* technology : player().getTechnologies()) {
            after.insert(technology->getName());
        }
        EXPECT_EQ(after, owned);
        EXPECT_EQ(player().getResearchingTechnology(), target);
    }
    // With 4 tiers every node of the tree is visible.
    EXPECT_EQ(previous, panel->getItems().size());
}

TEST_F(ResearchPanelTest, EachCostStepWidensTheTreeByOneColumnAndTheErasMeetAtTheFirstTierOneColumn) {
    world().getParameters().setRevealedResearchTiers(4);
    panel->refresh();
    // Technologies of equal cost share a column, so the distinct costs give the number of columns:
    // costs 10, 20, 20 and 30 make three.
    std::set<double> costs;
    for (const TechnologyItem* item : panel->getItems()) {
        costs.insert(item->getTechnology().getCost(&world().getParameters(), &player()));
    }
    const float width = panel->getColumnWidth() * static_cast<float>(costs.size());
    EXPECT_EQ(panel->getTreeField()->getScrollableContent()->getDimension().getX(), width);
    const float m = panel->getTier1LeftEdge();
    ASSERT_LT(m, width);
    const orvek::gui::Field& era0 = *panel->getEraField(0);
    const orvek::gui::Field& era1 = *panel->getEraField(1);
    EXPECT_EQ(era0.getPosition().getX(), 6.0f);
    // With the first tier-1 column at 306, era 0 is 296 wide and runs from 6 to 302.
    EXPECT_EQ(era0.getStoredDimension().getX(), m - 10.0f);
    // Era 0 ends 4 pixels before the first tier-1 column; era 1 starts there.
    EXPECT_EQ(era0.getPosition().getX() + era0.getStoredDimension().getX(), m - 4.0f);
    EXPECT_EQ(era1.getPosition().getX(), m);
    EXPECT_EQ(era1.getPosition().getY(), era0.getPosition().getY());
    EXPECT_TRUE(era1.isVisible());
    // The last row of the tree stands whole above the scroll bar.
    const float visible = panel->getTreeField()->getField()->getContent().getDimension().getY();
    for (const TechnologyItem* item : panel->getItems()) {
        EXPECT_LE(item->getPosition().getY() + 48.0f, visible) << item->getTechnology().getName();
    }

    // Fewer tiers, fewer columns.
    world().getParameters().setRevealedResearchTiers(0);
    panel->refresh();
    // Hiding the costly nodes must remove their columns from the scrollable width, not just leave
    // them blank.
    EXPECT_LT(panel->getTreeField()->getScrollableContent()->getDimension().getX(), width);
}

// However few or many columns the player sees and wherever the tree is
// scrolled, every era field that the view shows holds its era's whole title
// inside the field and inside the view: no title is cut at the view's edge
// and no field stands in view without its title.
TEST_F(ResearchPanelTest, EveryErasTitleStandsWholeInTheShownPartOfItsField) {
    const orvek::core::LanguageManager& language = *shell->core->getLanguageManager();
    show();
    // Positions are read below, so the screens are given time to come to rest and two frames to be
    // laid out first.
    panel->bringToFront();
    settleScreens();
    shell->frames(2);
    orvek::gui::ScrollableField& tree = *panel->getTreeField();
    orvek::gui::ScrollBar& bar = *tree.getScrollBar();
    // The view's edges are read once, since scrolling moves the tree inside the view and not the
    // view itself.
    const float viewLeft = tree.getField()->getContent().getAbsolutePosition().getX();
    const float viewRight = viewLeft + tree.getField()->getContent().getDimension().getX();
    // Checks the three era fields at the current scroll position. It runs right after each scroll
    // call with no frame between, so the titles must already have been moved by the scroll itself.
    const auto look = [&](const std::string& how) {
        unsigned int titled = 0;
        for (unsigned int era = 0; era < 3; ++era) {
            orvek::gui::Field& field = *panel->getEraField(era);
            if (!field.isVisible()) {
                continue;
            }
            const float fieldLeft = field.getContent().getAbsolutePosition().getX();
            const float fieldRight = fieldLeft + field.getContent().getDimension().getX();
            // A field that merely touches the view's edge shows nothing and needs no title.
            if (fieldRight <= viewLeft || fieldLeft >= viewRight) {
                continue;
            }
            orvek::gui::Label& label = *panel->getEraLabel(era);
            EXPECT_EQ(label.getCaption().toString(), language.get("GUI/Era" + std::to_string(era))) << how;
            const float left = label.getAbsolutePosition().getX();
            const float right = left + label.getDimension().getX();
            // The title must lie in the overlap of field and view. For a field from 100 to 900 in
            // a view from 300 to 1200 that is 300 to 900, so a title fixed at the field's left end
            // would fail once scrolled.
            EXPECT_GE(left, std::max(fieldLeft, viewLeft)) << "era " << era << " at " << how;
            EXPECT_LE(right, std::min(fieldRight, viewRight)) << "era " << era << " at " << how;
            ++titled;
        }
        // Without this the check would pass with no era field in view, as nothing would have been
        // compared.
        EXPECT_GT(titled, 0u) << "no era is named at " << how;
    };
    for (unsigned int tiers : {0u, 1u, 2u, 4u}) {
        SCOPED_TRACE("revealed tiers " + std::to_string(tiers));
        world().getParameters().setRevealedResearchTiers(tiers);
        panel->refresh();
        // The refresh can change the width of the tree, so each round begins from a known scroll
        // position.
        bar.scrollToBeginning();
        look("the start");
        if (tiers == 2) {
            shell->frames(1);
            shell->screenshot("ResearchTreeEras");
        }
        // The limit of 50 ends the loop if the arrow stops moving the bar. A tree that fits whole
        // has nothing to scroll and skips it.
        for (unsigned int guard = 0; guard < 50 && bar.getScrolledLength() < bar.getMaxScrolledLength(); ++guard) {
            bar.getScrollForwardButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
            look("arrow step " + std::to_string(guard + 1));
        }
        // Takes positions 0, 61, 122 and so on, to reach places between the stops of the arrow.
        for (unsigned int scrolled = 0; scrolled <= bar.getMaxScrolledLength(); scrolled += 61) {
            bar.setScrolledLength(scrolled);
            look("a drag to " + std::to_string(scrolled));
        }
        if (tiers == 4) {
            // The last era's field in view, for a picture.
            bar.setScrolledLength(bar.getMaxScrolledLength());
            shell->frames(1);
            shell->screenshot("ResearchTreeLastEra");
        }
        bar.scrollToBeginning();
    }
}

// Wherever the tree is scrolled (by its arrows, its wheel or a drag of its
// bar), every node stands wholly inside the tree's view or wholly outside
// it, in the game's smallest window and in a wide one: no column is cut at
// an edge, and every column can be brought into view whole.
TEST_F(ResearchPanelTest, TheTreesViewShowsOnlyWholeColumnsWhereverItIsScrolled) {
    world().getParameters().setRevealedResearchTiers(4);
    // The GUI is shared through the shell, so its size is noted here and put back at the end.
    const Vector saved = shell->gui->getStoredDimension();
    for (const Vector& window : {Vector(1024.0f, 720.0f), Vector(1280.0f, 720.0f)}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.getX())) + " x " +
                     std::to_string(static_cast<int>(window.getY())));
        shell->video->getDisplay()->setMode(orvek::video::Display::WINDOWED,
                                            orvek::video::Display::Resolution(window.getX(), window.getY()));
        // The display and the GUI each hold a size of their own, so both are set; otherwise the
        // layout would not match the window.
        shell->gui->setDimension(window);
        show();
        panel->bringToFront();
        settleScreens();
        // Waits up to 20 seconds until the panel lies within the window's width, because edges
        // measured earlier would not be its final ones.
        ASSERT_TRUE(shell->runUntil([&] { return panel->getAbsolutePosition().getX() >= 0.0f &&
                                                 panel->getAbsolutePosition().getX() + panel->getDimension().getX() <=
                                                     window.getX(); },
                                    std::chrono::seconds(20)))
            << "the research window does not fit the window";
        orvek::gui::ScrollableField& tree = *panel->getTreeField();
        orvek::gui::ScrollBar& bar = *tree.getScrollBar();
        // With no scroll bar the loops below would have nothing to try, and the test would prove
        // little.
        ASSERT_TRUE(bar.isVisible()) << "the whole tree fits: nothing to scroll";
        const auto viewLeft = [&] { return tree.getField()->getContent().getAbsolutePosition().getX(); };
        const float viewWidth = tree.getField()->getContent().getDimension().getX();
        // Gathered over the scroll positions of one window size, and begun anew for the next.
        std::set<std::string> seenWhole;
        // The nodes the view shows whole, and those it cuts.
        const auto look = [&](const std::string& how) {
            std::size_t whole = 0;
            for (const TechnologyItem* item : panel->getItems()) {
                if (!item->isVisible()) {
                    continue;
                }
                const float left = const_cast<TechnologyItem*>(item)->getAbsolutePosition().getX();
                const float right = left + item->getStoredDimension().getX();
                // Touching an edge counts as whole on either side. In a view from 100 to 900, a
                // node from 640 to 900 is inside and one from 900 to 1160 is outside, but one from
                // 641 to 901 is cut.
                const bool inside = left >= viewLeft() && right <= viewLeft() + viewWidth;
                const bool outside = right <= viewLeft() || left >= viewLeft() + viewWidth;
                EXPECT_TRUE(inside || outside) << item->getTechnology().getName() << " is cut at " << how
                                               << ": " << left << " to " << right << " in a view from " << viewLeft()
                                               << " to " << viewLeft() + viewWidth;
                if (inside) {
                    seenWhole.insert(item->getTechnology().getName());
                    ++whole;
                }
            }
            // A view that pushed all nodes outside would pass the check above, so at least one
            // must be whole.
            EXPECT_GT(whole, 0u) << "no node shows whole at " << how;
        };
        bar.scrollToBeginning();
        shell->frames(1);
        look("the start");
        if (window.getX() == 1024.0f) {
            shell->screenshot("ResearchTreeAt1024");
        } else {
            shell->screenshot("ResearchTreeAt1280");
        }
        // Arrow by arrow to the end.
        for (unsigned int guard = 0; guard < 50 && bar.getScrolledLength() < bar.getMaxScrolledLength(); ++guard) {
            bar.getScrollForwardButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
            look("arrow step " + std::to_string(guard + 1));
        }
        // The loop can also end at its limit of 50 presses; this tells that the arrow really
        // reached the end.
        EXPECT_EQ(bar.getScrolledLength(), bar.getMaxScrolledLength());
        look("the end");
        // The wheel back, one notch.
        Vector notch(0.0f, 1.0f, 0.0f, 1.0f);
        bar.sendMessage(orvek::gui::MessageType::WHEEL_SCROLLED, &notch);
        look("a wheel notch back from the end");
        // A drag leaves the bar anywhere.
        for (unsigned int scrolled = 0; scrolled <= bar.getMaxScrolledLength(); scrolled += 37) {
            bar.setScrolledLength(scrolled);
            look("a drag to " + std::to_string(scrolled));
        }
        // Each shown node is seen whole somewhere.
        for (const TechnologyItem* item : panel->getItems()) {
            if (item->isVisible()) {
                EXPECT_EQ(seenWhole.count(item->getTechnology().getName()), 1u)
                    << item->getTechnology().getName() << " is never seen whole";
            }
        }
        bar.scrollToBeginning();
        // Hidden before the window changes size, so that the next round shows the panel anew.
        panel->setVisible(false, true);
    }
    shell->video->getDisplay()->setMode(orvek::video::Display::WINDOWED,
                                        orvek::video::Display::Resolution(saved.getX(), saved.getY()));
    shell->gui->setDimension(saved);
    shell->frames(1);
}

TEST_F(ResearchPanelTest, APressedNodeBecomesTheOneTargetAndHidingSendsIt) {
    show();
    TechnologyItem* first = firstWithStyle(TechnologyItem::STYLE_RESEARCHABLE);
    ASSERT_NE(first, nullptr);
    // Pressing only marks the node in the panel; the queue is checked further down to be still
    // empty.
    first->sendMessage(orvek::gui::MessageType::PRESSED, nullptr);
    EXPECT_EQ(first->getStyle(), TechnologyItem::STYLE_RESEARCHING);
    EXPECT_EQ(panel->getResearchingItem(), first);
    TechnologyItem* second = firstWithStyle(TechnologyItem::STYLE_RESEARCHABLE, first);
    ASSERT_NE(second, nullptr);
    second->sendMessage(orvek::gui::MessageType::PRESSED, nullptr);
    // Choosing a second node must release the first, which goes back to researchable.
    EXPECT_EQ(first->getStyle(), TechnologyItem::STYLE_RESEARCHABLE);
    EXPECT_EQ(second->getStyle(), TechnologyItem::STYLE_RESEARCHING);
    // Style 2 is the researching style. The count runs over hidden nodes too, so a second target
    // cannot go unnoticed there.
    EXPECT_EQ(std::count_if(panel->getItems().begin(), panel->getItems().end(),
                            [](const TechnologyItem* item) { return item->getStyle() == 2; }),
              1);
    // A researched node is not listened to.
    if (TechnologyItem* researched = firstWithStyle(TechnologyItem::STYLE_RESEARCHED)) {
        researched->sendMessage(orvek::gui::MessageType::PRESSED, nullptr);
        EXPECT_EQ(researched->getStyle(), TechnologyItem::STYLE_RESEARCHED);
        EXPECT_EQ(panel->getResearchingItem(), second);
    }
    EXPECT_TRUE(received().empty());

    // The close button hides the panel; the choice goes out and is applied.
    panel->getCloseButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_FALSE(panel->isVisible());
    const Technology& chosen = second->getTechnology();
    // The player's target is set as soon as the close message returns, so the client's own world
    // applies the choice without waiting for an answer.
    EXPECT_EQ(player().getResearchingTechnology(), &chosen);
    std::vector<strategicpanelstesting::Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::START_RESEARCH);
    // The payload is the technology's name alone.
    EXPECT_EQ(sent[0].payload, str(chosen.getName()));

    // Shown again, the target is the node at style 2; hiding without a
    // change sends it again.
    show();
    EXPECT_EQ(panel->getResearchingItem(), second);
    EXPECT_EQ(second->getStyle(), TechnologyItem::STYLE_RESEARCHING);
    panel->setVisible(false, true);
    sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, str(chosen.getName()));
}

TEST_F(ResearchPanelTest, HidingWithoutATargetSendsNothing) {
    // Showing the panel takes its target from the player, so with none set there is nothing to
    // send on hiding.
    player().setResearchingTechnology(nullptr);
    show();
    EXPECT_EQ(panel->getResearchingItem(), nullptr);
    panel->setVisible(false, true);
    EXPECT_TRUE(received().empty());
}

TEST_F(ResearchPanelTest, WorldChangesReachTheTreeOnlyWhileItIsShown) {
    // The panel is not shown, so its styles are brought up to date by hand before a node is picked
    // by style.
    panel->refresh();
    TechnologyItem* item = firstWithStyle(TechnologyItem::STYLE_RESEARCHABLE);
    ASSERT_NE(item, nullptr);
    auto& technology = const_cast<Technology&>(item->getTechnology());
    player().addTechnology(technology);
    world().sendMessage(tarsune::world::WorldMessage::PROCESSING_FINISHED, nullptr);
    // The hidden tree has ignored the message: the node keeps its old style although the player
    // now owns the technology.
    EXPECT_EQ(item->getStyle(), TechnologyItem::STYLE_RESEARCHABLE);
    show();
    // Showing the panel catches up with what was missed while it was hidden.
    EXPECT_EQ(item->getStyle(), TechnologyItem::STYLE_RESEARCHED);
    // Gives the shown tree a change to react to, and also returns the player to what it owned
    // before.
    player().removeTechnology(technology);
    world().sendMessage(tarsune::world::WorldMessage::PROCESSING_FINISHED, nullptr);
    EXPECT_EQ(item->getStyle(), TechnologyItem::STYLE_RESEARCHABLE);
}

TEST_F(ResearchPanelTest, TheTreeIsDrawnWithItsLinesAndColouredNodes) {
    world().getParameters().setRevealedResearchTiers(2);
    // Two technologies researched already.
    std::vector<Technology*> given;
    // Styles may date from an earlier state, so they are renewed before two researchable nodes are
    // picked by them.
    panel->refresh();
    for (TechnologyItem* item : panel->getItems()) {
        if (item->getStyle() == TechnologyItem::STYLE_RESEARCHABLE && given.size() < 2) {
            given.push_back(const_cast<Technology*>(&item->getTechnology()));
        }
    }
    // Added before the panel is shown, so that showing it colours these nodes as researched.
    for (Technology* technology : given) {
        player().addTechnology(*technology);
    }
    show();
    panel->bringToFront();
    TechnologyItem* researchable = firstWithStyle(TechnologyItem::STYLE_RESEARCHABLE);
    ASSERT_NE(researchable, nullptr);
    // Makes this node the current target, the one expected in green below.
    researchable->sendMessage(orvek::gui::MessageType::PRESSED, nullptr);
    settleScreens();
    shell->frames(3);
    shell->screenshot("ResearchTree");
    // Read the frame back and look at a researched and a researchable node.
    shell->gui->render();
    orvek::video::Video& video = *shell->video;
    // The display's buffer must be bound before the pixels are read, and is released again right
    // after.
    video.getDisplay()->getFBO().bind();
    const Vector size = video.getDisplay()->getResolution();
    const std::vector<unsigned char> pixels = video.getRenderer()->getPixels(size);
    video.getRenderer()->setFBO(nullptr);
    // Reads the colour at an offset from a node's top left corner. A pixel takes 3 bytes and rows
    // follow one another: in a frame 1280 wide, the point (10, 2) begins at (2 * 1280 + 10) * 3 =
    // 7710. The index is not checked, so the point must lie within the frame.
    const auto pixel = [&](const TechnologyItem& item, float dx, float dy) {
        const Vector at = item.getAbsolutePosition() + Vector(dx, dy, 0.0f, 0.0f);
        const auto x = static_cast<std::size_t>(at.getX());
        const auto y = static_cast<std::size_t>(at.getY());
        const std::size_t i = (y * static_cast<std::size_t>(size.getX()) + x) * 3;
        return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    // The nodes' frames near their bottom left corners.
    TechnologyItem* researched = firstWithStyle(TechnologyItem::STYLE_RESEARCHED);
    ASSERT_NE(researched, nullptr);
    // 44 down in a node 48 high is 4 pixels above its lower edge, on the frame and clear of the
    // caption.
    const std::vector<int> blue = pixel(*researched, 3.0f, 44.0f);
    // Channels are compared with a margin of 20 instead of against exact values, so shading in the
    // picture does not matter.
    EXPECT_GT(blue[2], blue[0] + 20) << blue[0] << " " << blue[1] << " " << blue[2];
    const std::vector<int> green = pixel(*researchable, 3.0f, 44.0f);
    EXPECT_GT(green[1], green[0] + 20) << green[0] << " " << green[1] << " " << green[2];
    EXPECT_GT(green[1], green[2] + 20) << green[0] << " " << green[1] << " " << green[2];
    // A researchable node is white: no hue of its own. One that the tree's
    // view shows whole.
    const Vector view = panel->getTreeField()->getAbsolutePosition();
    const Vector viewSize = panel->getTreeField()->getStoredDimension();
    TechnologyItem* white = nullptr;
    for (TechnologyItem* item : panel->getItems()) {
        const Vector at = item->getAbsolutePosition();
        // The node must end before the view's right edge and 24 pixels above its bottom, otherwise
        // the pixel read could belong to something else. The pressed node has another style by now
        // and cannot be picked.
        if (item->isVisible() && item->getStyle() == TechnologyItem::STYLE_RESEARCHABLE &&
            at.getX() + 260.0f < view.getX() + viewSize.getX() && at.getY() + 48.0f < view.getY() + viewSize.getY() - 24.0f) {
            white = item;
            break;
        }
    }
    ASSERT_NE(white, nullptr);
    const std::vector<int> plain = pixel(*white, 3.0f, 44.0f);
    // White is strong in red too, while green is weak in it, so the red channel tells the two
    // apart.
    EXPECT_GT(plain[0], green[0] + 20) << plain[0] << " " << plain[1] << " " << plain[2];
    // A node shown by name only is tinted gray: darker than a researchable one.
    TechnologyItem* gray = firstWithStyle(TechnologyItem::STYLE_NOT_RESEARCHABLE);
    ASSERT_NE(gray, nullptr);
    const std::vector<int> dim = pixel(*gray, 3.0f, 44.0f);
    // The three channels are summed because gray and white differ in brightness, not in hue; 60 is
    // 20 for each channel.
    EXPECT_GT(plain[0] + plain[1] + plain[2], dim[0] + dim[1] + dim[2] + 60)
        << plain[0] << " " << plain[1] << " " << plain[2] << " against " << dim[0] << " " << dim[1] << " " << dim[2];

    // The legend under the advice: one row per style, in the style's colour,
    // with the state's name, inside the advisor column and on screen.
    const std::vector<TechnologyItem*>& legend = panel->getLegendItems();
    // Asserted, because the names and the colour rows below are indexed up to 3.
    ASSERT_EQ(legend.size(), 4u);
    const char* const names[] = {"Not Yet Researchable", "Researchable", "Currently Researching", "Researched"};
    const Vector column = panel->getLegendField()->getAbsolutePosition();
    const Vector columnSize = panel->getLegendField()->getDimension();
    std::vector<std::vector<int>> frames;
    for (unsigned int style = 0; style < legend.size(); ++style) {
        SCOPED_TRACE(names[style]);
        TechnologyItem& row = *legend[style];
        // A row's place in the legend is also its style number.
        EXPECT_EQ(row.getStyle(), style);
        EXPECT_EQ(row.getCaptionLabel()->getCaption().toString(), names[style]);
        EXPECT_TRUE(row.isVisible());
        const Vector at = row.getAbsolutePosition();
        EXPECT_GE(at.getX(), column.getX());
        EXPECT_LE(at.getX() + row.getDimension().getX(), column.getX() + columnSize.getX());
        EXPECT_LE(at.getY() + row.getDimension().getY(), column.getY() + columnSize.getY());
        EXPECT_LE(at.getY() + row.getDimension().getY(), size.getY());
        // Wider than its caption, which wraps to no second line.
        EXPECT_LE(row.getCaptionLabel()->getDimension().getY() + 8.0f, row.getDimension().getY());
        // Measured from the row's own height, so it meets the same part of the frame as in the
        // tree: 4 pixels above the lower edge.
        frames.push_back(pixel(row, 3.0f, row.getDimension().getY() - 4.0f));
    }
    // The names follow the style numbers 0 to 3 and refer to the stored colours without copying
    // them.
    const auto& [grayRow, whiteRow, greenRow, blueRow] = std::tie(frames[0], frames[1], frames[2], frames[3]);
    EXPECT_GT(blueRow[2], blueRow[0] + 20) << blueRow[0] << " " << blueRow[1] << " " << blueRow[2];
    EXPECT_GT(greenRow[1], greenRow[0] + 20) << greenRow[0] << " " << greenRow[1] << " " << greenRow[2];
    EXPECT_GT(greenRow[1], greenRow[2] + 20) << greenRow[0] << " " << greenRow[1] << " " << greenRow[2];
    EXPECT_GT(whiteRow[0], greenRow[0] + 20) << whiteRow[0] << " " << whiteRow[1] << " " << whiteRow[2];
    EXPECT_GT(whiteRow[0] + whiteRow[1] + whiteRow[2], grayRow[0] + grayRow[1] + grayRow[2] + 60)
        << whiteRow[0] << " " << whiteRow[1] << " " << whiteRow[2] << " against " << grayRow[0] << " " << grayRow[1]
        << " " << grayRow[2];
    // A new tree brings a legend of its own, never a second one.
    panel->createTree();
    EXPECT_EQ(panel->getLegendItems().size(), 4u);
    std::size_t rows = 0;
    // Counts the rows really present in the field, since old ones could stay there even when the
    // panel's list has been replaced. The cast passes over children of other kinds.
    for (const orvek::gui::Component* child : panel->getLegendField()->getContent().getChildren()) {
        rows += dynamic_cast<const TechnologyItem*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(rows, 4u);
    // The captions are the language table's: a table in another language
    // gives the legend its words.
    orvek::core::LanguageManager& language = *shell->core->getLanguageManager();
    const char* const german[] = {"Noch nicht erforschbar", "Erforschbar", "Wird erforscht", "Erforscht"};
    for (unsigned int style = 0; style < 4; ++style) {
        language.set(ResearchPanel::getLegendKey(style), german[style]);
    }
    // The captions are taken from the table when the tree is created, so the new words are set
    // first and the tree is built after.
    panel->createTree();
    for (unsigned int style = 0; style < 4; ++style) {
        EXPECT_EQ(panel->getLegendItems()[style]->getCaptionLabel()->getCaption().toString(), german[style]);
        // Puts the English word back, because the language table belongs to the shell and outlives
        // this test.
        language.set(ResearchPanel::getLegendKey(style), names[style]);
    }
    // TearDown does not take technologies away, so the two given above are removed here.
    for (Technology* technology : given) {
        player().removeTechnology(*technology);
    }
}

} // namespace
