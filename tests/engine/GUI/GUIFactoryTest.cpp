/*
 * Checks that the factory's short forms pass through its full operations, what defaults they fill
 * in, and how a failed build reports itself. A subclass that counts label calls is installed in
 * the root to show that one override reaches the labels made indirectly as well. The last test
 * takes the skin away and expects the exception to come out of the factory call.
 */
#include "engine/GUI/GUIFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Core/Exception.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/Headline.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/Pane.h"
#include "engine/GUI/Surface.h"
#include "engine/Video/Text.h"
#include "tests/engine/GUI/GUITesting.h"

namespace {

using orvek::core::Vector;
using orvek::gui::GUIFactory;
using orvek::gui::Label;
using orvek::video::Text;
using guitesting::Testbed;

// Overrides only the full label operation and counts its calls.
class CountingFactory : public GUIFactory {
public:
    using GUIFactory::GUIFactory;
    using GUIFactory::createLabel;
    // Overriding one createLabel hides the base's other overloads, so the using declaration above
    // is needed to keep the short forms callable on this class. The counter is mutable because the
    // operation is const.
    std::unique_ptr<Label> createLabel(const Vector& position, const Vector& dimension,
                                       const Text& caption) const override {
        ++labels;
        return GUIFactory::createLabel(position, dimension, caption);
    }
    mutable int labels = 0;
};

TEST(GUIFactory, AFactoryOverridingTheFullLabelOperationMakesEveryLabel) {
    Testbed bed;
    auto* factory = new CountingFactory(*bed.gui);
    bed.gui->setFactory(factory);
    std::unique_ptr<Label> shortForm(bed.gui->getFactory().createLabel(Text("")));
    EXPECT_EQ(factory->labels, 1);
    EXPECT_TRUE(shortForm->isAutoSize());
    std::unique_ptr<orvek::gui::Headline> headline(bed.gui->getFactory().createHeadline(Text("")));
    EXPECT_EQ(factory->labels, 2);
    orvek::gui::Component component(*bed.gui, Vector(0.0f, 0.0f), Vector(1.0f, 1.0f));
    // An empty hint text leaves the count at 2; the two calls before it came from the short form
    // and the headline, one each.
    component.setHint(Text(""), true);
    EXPECT_EQ(factory->labels, 2);
}

TEST(GUIFactory, TheShortFormsBuildAtTheOriginWithoutDimension) {
    Testbed bed;
    GUIFactory& factory = bed.gui->getFactory();
    std::unique_ptr<orvek::gui::Pane> pane(factory.createPane());
    std::unique_ptr<orvek::gui::Field> field(factory.createField());
    EXPECT_EQ(pane->getPosition(), Vector(0.0f, 0.0f));
    EXPECT_EQ(pane->getBackgroundSurface()->getTexture(), "GUI/Pane");
    EXPECT_EQ(field->getBackgroundSurface()->getTexture(), "GUI/Field");
    EXPECT_EQ(field->getContent().getLayout(), nullptr);
    // A null layout is accepted, and the container still reports a stored size of 100 by 100, not
    // zero.
    std::unique_ptr<orvek::gui::LayoutContainer> container(factory.createLayoutContainer(nullptr));
    EXPECT_EQ(container->getStoredDimension(), Vector(100.0f, 100.0f));
}

TEST(GUIFactory, AWidgetThatCannotBeBuiltFailsWithTheSkinsError) {
    Testbed bed;
    bed.skin.reset();
    try {
        // The layout handed over is freed with the widget (the leak checker sees it).
        std::unique_ptr<orvek::gui::Pane> pane(bed.gui->getFactory().createPane(
            Vector(0.0f, 0.0f), Vector(10.0f, 10.0f),
            std::make_unique<orvek::gui::FlowLayout>(0, orvek::gui::Layout::GAP_DEFAULT)));
        // FAIL() returns from the test at once, so it is reached only if no exception left the
        // call above.
        FAIL() << "a pane was built without a skin";
    } catch (const orvek::core::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("No skin bound."), std::string::npos);
    }
}

} // namespace
