// The research tree's nodes and the lines between them, over the real client
// GUI and the game's own technologies.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Color.h"
#include "engine/Core/Messenger.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Surface.h"
#include "engine/Video/Mesh.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/TechnologyItem.h"
#include "game/Client/GUI/TechnologyItemConnector.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "tests/game/Client/GUI/World/StrategicPanelsTesting.h"

namespace {

using orvek::core::Color;
using orvek::core::Vector;
using tarsune::client::gui::TechnologyItem;
using tarsune::client::gui::TechnologyItemConnector;

// One vertex of a connector's mesh.
struct Vertex {
    // The eight floats stand in the order in which the mesh stores them, colour first, then
    // position, then texture coordinates. vertices() fills them by position, so a reordered field
    // would silently read the wrong number.
    float r, g, b, a, x, y, u, v;
};

// Cuts the connector's flat list of floats into groups of eight, one for each vertex, so the tests
// can index whole vertices.
std::vector<Vertex> vertices(const TechnologyItemConnector& connector) {
    const std::vector<float>& data = connector.getMesh().getVertices();
    std::vector<Vertex> result;
    // The bound is written as i + 7 < size, not i < size - 7, because the size is unsigned and
    // would wrap around on an empty mesh. With 336 floats the last group starts at 328, which
    // makes 42 vertices; a group that is not complete is left out.
    for (std::size_t i = 0; i + 7 < data.size(); i += 8) {
        result.push_back({data[i], data[i + 1], data[i + 2], data[i + 3], data[i + 4], data[i + 5], data[i + 6],
                          data[i + 7]});
    }
    return result;
}

// Records the messages a messenger sends.
class Listener : public orvek::core::Messenger {
public:
    void onMessage(const orvek::core::Message& message) override {
        got.emplace_back(message.getType(), message.getData());
    }
    // Type and payload in order of arrival. The payload is the sender's own pointer, not a copy,
    // so it may be compared by address but not read once the sender's object is gone.
    std::vector<std::pair<unsigned int, void*>> got;
};

class TechnologyItemTest : public strategicpanelstesting::StrategicPanelsTest {
protected:
    void SetUp() override {
        StrategicPanelsTest::SetUp();
        tree = shell->gui->addChild(
            shell->gui->getFactory().createContainer(Vector(0.0f, 0.0f), Vector(2000.0f, 1000.0f)));
    }
    void TearDown() override {
        // The connectors are deleted while the tree they were added to still stands.
        for (TechnologyItemConnector* connector : made) {
            delete connector;
        }
        delete tree;
    }

    const tarsune::world::Technology& technology(const std::string& name) const {
        return world().getTechnologyManager().get(name);
    }

    // A legend node: no icon, no options.
    TechnologyItem* legend(const std::string& caption, const Vector& position) {
        auto* item = new TechnologyItem(*shell->gui, technology("Agriculture"), caption, "", "");
        tree->addChild(item);
        // Sizing by content is switched off before the size is set, so that the tests can count on
        // 260 by 48: a node at x 6 ends at x 266.
        item->setAutoSize(false);
        item->setPosition(position);
        item->setDimension(Vector(260.0f, 48.0f));
        return item;
    }

    TechnologyItemConnector* connect(TechnologyItem& from, TechnologyItem& to) {
        auto* connector = new TechnologyItemConnector(*shell->gui, from, to);
        tree->addChild(connector);
        // Only the node at the line's end is told of the connector. That is why setStyle on the
        // dependent refreshes the line and setStyle on the prerequisite does not.
        to.addConnector(connector);
        made.push_back(connector);
        return connector;
    }

    orvek::gui::Container* tree = nullptr;
    // The connectors made by connect(), kept so that TearDown can delete them.
    std::vector<TechnologyItemConnector*> made;
};

TEST_F(TechnologyItemTest, EachStyleColoursTheBoxAndTheBarAndLightsTheGlowForResearchAndResearched) {
    TechnologyItem& item = *legend("Researchable", Vector(0.0f, 0.0f));
    // One node goes through all the rows, and the glow alternates on, off, on, off, so both
    // switching it on and switching it off are seen.
    const struct {
        unsigned int style;
        Color color;
        bool glow;
    } cases[] = {
        {TechnologyItem::STYLE_RESEARCHING, Color::GREEN, true},
        {TechnologyItem::STYLE_NOT_RESEARCHABLE, Color::GRAY, false},
        {TechnologyItem::STYLE_RESEARCHED, Color::BLUE, true},
        {TechnologyItem::STYLE_RESEARCHABLE, Color::WHITE, false},
    };
    for (const auto& c : cases) {
        item.setStyle(c.style);
        EXPECT_EQ(item.getStyle(), c.style);
        EXPECT_EQ(TechnologyItem::getColorFromStyle(c.style), c.color) << c.style;
        EXPECT_EQ(item.getBackgroundSurface()->getColor(), c.color) << c.style;
        EXPECT_EQ(item.getBar()->getColor(), c.color) << c.style;
        EXPECT_EQ(item.getGlow()->isVisible(), c.glow) << c.style;
        // The colour of an unlit glow is left open, since nobody sees it.
        if (c.glow) {
            EXPECT_EQ(item.getGlow()->getColor(), c.color) << c.style;
        }
    }
    // A code past the table never reads outside it.
    EXPECT_EQ(TechnologyItem::getColorFromStyle(7), Color::GRAY);
}

TEST_F(TechnologyItemTest, ALegendNodeLaysOutItsCaptionBesideTheIconAndTheBarBeforeTheOptions) {
    auto* item = new TechnologyItem(*shell->gui, technology("Agriculture"), "Not Yet Researchable", "", "");
    tree->addChild(item);
    item->setAutoSize(false);
    item->setDimension(Vector(260.0f, 48.0f));
    const float content = item->getContent().getDimension().getX();
    // The node keeps 8 of its 260 units for its frame; the positions below are counted within the
    // remaining 252.
    EXPECT_EQ(content, 252.0f);
    const float options = item->getOptionsLabel()->getDimension().getX();
    const float iconWidth = item->getIconLabel()->getDimension().getX();
    // Already the first layout keeps the caption's x out of its limit.
    EXPECT_EQ(item->getCaptionLabel()->getMaxDimension().getX(), content - 9.0f - options - (iconWidth + 4.0f));
    EXPECT_EQ(item->getCaptionLabel()->getPosition().getX(), iconWidth + 4.0f);
    // Setting the same size again must give the same limit, so a repeated layout may not build on
    // the results of the one before.
    item->setDimension(Vector(260.0f, 48.0f));
    EXPECT_EQ(item->getCaptionLabel()->getMaxDimension().getX(), content - 9.0f - options - (iconWidth + 4.0f));
    EXPECT_EQ(item->getOptionsLabel()->getPosition().getX() + options, content);
    EXPECT_EQ(item->getBar()->getPosition().getX(), item->getOptionsLabel()->getPosition().getX() - 5.0f);
    EXPECT_EQ(item->getBar()->getDimension(), Vector(1.0f, 40.0f));
    // The glow spans the whole node, frame included, unlike the bar, which is 8 units shorter than
    // the node.
    EXPECT_EQ(item->getGlow()->getDimension().getX(), 260.0f);
    EXPECT_EQ(item->getGlow()->getDimension().getY(), 48.0f);
    // A new caption is laid out again at once.
    item->setCenterCaption("Researched");
    EXPECT_EQ(item->getCaptionLabel()->getCaption().toString(), "Researched");
    EXPECT_EQ(item->getCaptionLabel()->getPosition().getX(), iconWidth + 4.0f);
}

// A technology that opens many things keeps its name clear of their icons:
// the icons get smaller, and the name wraps within the width left of them.
TEST_F(TechnologyItemTest, ManyOptionsNeverCoverTheCaption) {
    const std::string icon = "<icon texture='Units/Trooper0'/>";
    // From a single option up to a row that cannot fit at full size: 14 icons as wide as the 32
    // units they are high would need 448 of the 252 units.
    for (unsigned int count : {1u, 4u, 6u, 9u, 14u}) {
        SCOPED_TRACE(count);
        std::string options;
        for (unsigned int i = 0; i < count; ++i) {
            options += "<hint>Option " + std::to_string(i) + "</hint>" + icon;
        }
        auto* item = new TechnologyItem(*shell->gui, technology("Agriculture"), "Centralized Planetary Hydroponics",
                                        icon, options);
        tree->addChild(item);
        item->setAutoSize(false);
        item->setDimension(Vector(260.0f, 48.0f));
        orvek::gui::Label& caption = *item->getCaptionLabel();
        orvek::gui::Label& unlocks = *item->getOptionsLabel();
        const float captionEnd = caption.getPosition().getX() + caption.getDimension().getX();
        EXPECT_LE(captionEnd, unlocks.getPosition().getX());
        // A limit of zero or less would mean that the icons had taken all the room, even if the
        // caption's end still passed the check above.
        EXPECT_GT(caption.getMaxDimension().getX(), 0.0f);
        EXPECT_GE(caption.getPosition().getX(),
                  item->getIconLabel()->getPosition().getX() + item->getIconLabel()->getDimension().getX());
        EXPECT_LE(unlocks.getPosition().getX() + unlocks.getDimension().getX(),
                  item->getContent().getDimension().getX());
        // A few options keep their full size.
        if (count == 1) {
            EXPECT_EQ(unlocks.getDimension().getY(), 32.0f);
        }
    }
}

TEST_F(TechnologyItemTest, WheelTurnsOverTheOptionsReachTheNodesListenersAndNothingElse) {
    TechnologyItem& item = *legend("Researchable", Vector(0.0f, 0.0f));
    Listener listener;
    item.addReceiver(&listener);
    // The payload lives on the stack of this test, and its address is what the listener must
    // receive.
    Vector distance(0.0f, -3.0f);
    item.getOptionsLabel()->sendMessage(orvek::gui::MessageType::WHEEL_SCROLLED, &distance);
    // A second message of another type shows that the node passes on wheel turns alone; if it
    // forwarded everything, the listener would hold two entries.
    item.getOptionsLabel()->sendMessage(orvek::gui::MessageType::PRESSED, nullptr);
    // Stops the test here on a wrong count, because the next lines index the first entry.
    ASSERT_EQ(listener.got.size(), 1u);
    EXPECT_EQ(listener.got[0].first, orvek::gui::MessageType::WHEEL_SCROLLED);
    EXPECT_EQ(listener.got[0].second, &distance);
    // The node outlives this local listener, as it stays in the tree until TearDown, so it must
    // not keep a pointer to it.
    item.removeReceiver(&listener);
}

TEST_F(TechnologyItemTest, ACopyKeepsStyleAndTextsButNoConnectors) {
    TechnologyItem& from = *legend("A", Vector(0.0f, 0.0f));
    TechnologyItem& to = *legend("B", Vector(350.0f, 0.0f));
    // The original needs a connector before it is cloned, or the empty list of the copy would
    // prove nothing.
    connect(from, to);
    to.setStyle(TechnologyItem::STYLE_RESEARCHED);
    // clone() returns a more general type and leaves the new node to the caller, here to the
    // unique_ptr.
    std::unique_ptr<TechnologyItem> copy(static_cast<TechnologyItem*>(to.clone()));
    EXPECT_EQ(copy->getStyle(), TechnologyItem::STYLE_RESEARCHED);
    // The technology is shared, the same object in both nodes, while the caption label further
    // down must be the copy's own.
    EXPECT_EQ(&copy->getTechnology(), &to.getTechnology());
    EXPECT_EQ(copy->getCaptionLabel()->getCaption().toString(), "B");
    EXPECT_NE(copy->getCaptionLabel(), to.getCaptionLabel());
    EXPECT_TRUE(copy->getConnectors().empty());
    EXPECT_EQ(to.getConnectors().size(), 1u);
}

TEST_F(TechnologyItemTest, NodesSideBySideGiveAStraightBandBetweenTheirFacingEdges) {
    TechnologyItem& from = *legend("A", Vector(6.0f, 46.0f));
    TechnologyItem& to = *legend("B", Vector(356.0f, 46.0f));
    const TechnologyItemConnector& connector = *connect(from, to);
    const std::vector<Vertex> band = vertices(connector);
    // 42 vertices are 21 pairs, one vertex for each side of the band, and so 20 segments.
    ASSERT_EQ(band.size(), 42u);
    // The band begins one unit outside the prerequisite's right edge, at 267, and ends one unit
    // before the dependent's left edge, at 355.
    EXPECT_FLOAT_EQ(band.front().x, 6.0f + 260.0f + 1.0f);
    EXPECT_FLOAT_EQ(band.back().x, 356.0f - 1.0f);
    for (std::size_t i = 0; i < band.size(); ++i) {
        // Two units either side of the line through both centres.
        EXPECT_NEAR(band[i].y, 46.0f + 24.0f + (i % 2 == 0 ? -2.0f : 2.0f), 1e-3f) << i;
        // The division is on integers, so both vertices of a pair share one u. It grows by 0.05 a
        // pair: 0 for vertices 0 and 1, 0.5 for 20 and 21, 1 for the last two.
        EXPECT_FLOAT_EQ(band[i].u, 0.05f * static_cast<float>(i / 2)) << i;
        EXPECT_EQ(band[i].v, i % 2 == 0 ? 0.0f : 1.0f) << i;
        EXPECT_FLOAT_EQ(band[i].a, 1.0f) << i;
        // Vertices of the same side are two apart, and each must lie further right than the one
        // before. Even spacing is not asked for.
        if (i >= 2) {
            EXPECT_GT(band[i].x, band[i - 2].x) << i;
        }
    }
    // A dependent to the left: the band runs back, its sides swap.
    TechnologyItem& back = *legend("C", Vector(6.0f, 286.0f));
    TechnologyItem& ahead = *legend("D", Vector(356.0f, 286.0f));
    const std::vector<Vertex> reversed = vertices(*connect(ahead, back));
    ASSERT_EQ(reversed.size(), 42u);
    // The ends keep their rule even when the nodes are the other way round: the line still leaves
    // at the right edge, 356 + 260 + 1, and arrives at the left edge, 6 - 1, so it crosses back
    // over both nodes.
    EXPECT_FLOAT_EQ(reversed.front().x, 617.0f);
    EXPECT_FLOAT_EQ(reversed.back().x, 5.0f);
    // Even vertices lay 2 above the centre line in the first band; here they lie 2 below it, at
    // 312.
    EXPECT_NEAR(reversed.front().y, 286.0f + 24.0f + 2.0f, 1e-3f);
}

TEST_F(TechnologyItemTest, AHiddenDependentGivesAShortBandThatFadesOut) {
    TechnologyItem& from = *legend("A", Vector(6.0f, 106.0f));
    TechnologyItem& to = *legend("B", Vector(706.0f, 406.0f));
    // The dependent is hidden before the line is made, since this test never asks the connector to
    // refresh.
    to.setVisible(false, true);
    const TechnologyItemConnector& connector = *connect(from, to);
    const std::vector<Vertex> band = vertices(connector);
    ASSERT_EQ(band.size(), 42u);
    EXPECT_FLOAT_EQ(band.front().x, 267.0f);
    // The length is a fixed 64, from 267 to 331, and the band stays level with the prerequisite;
    // the dependent's place at 706, 406 has no say in it.
    EXPECT_FLOAT_EQ(band.back().x, 267.0f + 64.0f);
    EXPECT_NEAR(band.back().y, 106.0f + 24.0f + 2.0f, 1e-3f);
    for (std::size_t i = 0; i < band.size(); ++i) {
        // Opacity falls by 0.05 a pair: 1 at the first pair, 0.5 at the eleventh, 0 at the last.
        EXPECT_NEAR(band[i].a, 1.0f - 0.05f * static_cast<float>(i / 2), 1e-5f) << i;
    }
    EXPECT_FLOAT_EQ(band.back().a, 0.0f);
}

TEST_F(TechnologyItemTest, TheLineTakesTheDependentsColourOnlyOnceThePrerequisiteIsResearched) {
    TechnologyItem& from = *legend("A", Vector(6.0f, 46.0f));
    TechnologyItem& to = *legend("B", Vector(356.0f, 166.0f));
    TechnologyItemConnector& connector = *connect(from, to);
    // The codes are the styles: 0 not researchable, 1 researchable, 2 researching, 3 researched.
    // With a prerequisite at 3 the priority is -10 plus the dependent's code, so 2 gives -8; with
    // any other prerequisite here the line stays gray at -10, even when the dependent is itself
    // researched.
    const struct {
        unsigned int from;
        unsigned int to;
        Color color;
        double priority;
    } cases[] = {
        {3, 2, Color::GREEN, -8.0}, {3, 3, Color::BLUE, -7.0}, {3, 1, Color::WHITE, -9.0},
        {3, 0, Color::GRAY, -10.0}, {0, 2, Color::GRAY, -10.0}, {1, 3, Color::GRAY, -10.0},
        {2, 2, Color::GRAY, -10.0},
    };
    for (const auto& c : cases) {
        // The prerequisite comes first because it does not refresh the line. In the other order
        // the line would be coloured by the prerequisite's style from the row before.
        from.setStyle(c.from);
        // Restyling the dependent refreshes the lines that end at it.
        to.setStyle(c.to);
        EXPECT_EQ(connector.getColor(), c.color) << c.from << " " << c.to;
        EXPECT_EQ(connector.getPriority(), c.priority) << c.from << " " << c.to;
        const std::vector<Vertex> band = vertices(connector);
        ASSERT_EQ(band.size(), 42u);
        // The colour has to reach the mesh as well, not just getColor(). One vertex from inside
        // the band stands for the rest.
        EXPECT_EQ(band[7].r, c.color.getRed());
        EXPECT_EQ(band[7].b, c.color.getBlue());
    }
    // Restyling the prerequisite alone leaves the line as it was.
    from.setStyle(3);
    to.setStyle(2);
    from.setStyle(0);
    EXPECT_EQ(connector.getColor(), Color::GREEN);
    // The line shows exactly while its prerequisite does.
    from.setVisible(false, true);
    // Visibility, too, is taken over only on a refresh, which the test has to ask for itself.
    connector.refresh();
    EXPECT_FALSE(connector.isVisible());
    from.setVisible(true, true);
    connector.refresh();
    EXPECT_TRUE(connector.isVisible());
    // Hiding and showing again must leave a full band, neither an empty mesh nor one with its
    // vertices doubled.
    EXPECT_EQ(vertices(connector).size(), 42u);
}

TEST_F(TechnologyItemTest, TheFactorysNodeListsWhatTheTechnologyOpensInItsHint) {
    // The cast to a reference throws if the GUI runs with another factory, so the test fails at
    // once instead of using a wrong type.
    const tarsune::client::gui::GUIFactory& factory =
        dynamic_cast<const tarsune::client::gui::GUIFactory&>(shell->gui->getFactory());
    const std::string provides = shell->text("GUI/Provides");
    unsigned int withOptions = 0;
    unsigned int withoutOptions = 0;
    for (tarsune::world::Technology* technology : world().getTechnologyManager().getAll()) {
        const std::vector<tarsune::world::TieredEntity*> options = player().getNewOptions(*technology);
        // These nodes are never put into the tree, so the unique_ptr deletes each one at the end
        // of its round.
        std::unique_ptr<TechnologyItem> item(factory.createTechnologyItem(*technology));
        ASSERT_NE(item->getHint(), nullptr);
        EXPECT_EQ(&item->getTechnology(), technology);
        EXPECT_EQ(item->getCaptionLabel()->getCaption().toString(), technology->getDisplayName());
        const std::string hint = static_cast<orvek::gui::Label*>(item->getHint())->getCaption().toString();
        if (options.empty()) {
            // Nothing new: no option icons, the hint ends with the heading.
            EXPECT_TRUE(item->getOptionsLabel()->getCaption().empty()) << technology->getName();
            // Guards the subtraction below: the sizes are unsigned, and a hint shorter than the
            // heading would wrap around and make substr throw.
            ASSERT_GE(hint.size(), provides.size());
            EXPECT_EQ(hint.substr(hint.size() - provides.size()), provides) << technology->getName();
            ++withoutOptions;
        } else {
            for (const tarsune::world::TieredEntity* option : options) {
                EXPECT_NE(hint.find(option->getDisplayName()), std::string::npos)
                    << technology->getName() << " " << option->getName();
            }
            ++withOptions;
        }
    }
    // Both counts guard against a loop that checked too little: at least one technology must open
    // something, and more than 30 must have been visited in all.
    EXPECT_GT(withOptions, 0u);
    EXPECT_GT(withoutOptions + withOptions, 30u);
}

} // namespace
