// The client's rows made from the game's own world content.

#include <string>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/Video/TextureManager.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Core/Data.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/World.h"
#include "tests/engine/GUI/GUITesting.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/support/WorldLoader.h"

namespace {

using clientguitesting::Shell;
using tarsune::client::gui::ProductionListItem;

TEST(ClientGUIFactory, RowsOfContentWithoutACity) {
    Shell shell;
    shell.create();
    testsupport::WorldLoader loader(*shell.world);
    loader.load(tarsune::core::Data::DIRECTORY);
    tarsune::client::gui::GUIFactory& factory = shell.gui->getFactory();
    const tarsune::world::BuildingType& headquarters = shell.world->getBuildingTypeManager().get("Headquarters");

    // Without a city: no turns line, no purchase button; the icon in the
    // tier colour and the hint set.
    std::unique_ptr<ProductionListItem> row = factory.createListItem(headquarters, nullptr, -1);
    EXPECT_EQ(row->getName(), "Headquarters");
    EXPECT_EQ(row->getCenterLabel()->getCaption().toString(), headquarters.getDisplayName());
    EXPECT_EQ(row->getPurchaseButton(), nullptr);
    EXPECT_EQ(row->getIcon1()->getColor(), headquarters.getColor());
    EXPECT_NE(row->getHint(), nullptr);
    // A building without a city is the same row.
    row = factory.createBuildingListItem(headquarters, nullptr);
    EXPECT_EQ(row->getCenterLabel()->getCaption().toString(), headquarters.getDisplayName());
    EXPECT_EQ(row->getPurchaseButton(), nullptr);
    // A tiered entity row carries a second, empty line.
    row = factory.createListItem(static_cast<const tarsune::world::TieredEntity&>(headquarters));
    EXPECT_EQ(row->getCenterLabel()->getCaption().toString(), headquarters.getDisplayName() + "<br/>");
    row.reset();

    // The turns text takes the one number.
    std::string expected = shell.text("GUI/TURNS");
    expected.replace(expected.find("%1%"), 3, "3");
    EXPECT_EQ(factory.formatTurns("3"), expected);
}

// The panels take the client's factory from their GUI root: a root holding
// the toolkit's own factory is an error that says what is missing.
TEST(ClientGUIFactory, ThePanelsFactoryIsTheRootsAndARootWithoutOneIsAClearError) {
    orvek::core::LanguageManager language("language");
    tarsune::world::World world(language, false);
    guitesting::Testbed bed;
    try {
        tarsune::client::gui::GUIFactory::of(*bed.gui);
        ADD_FAILURE() << "a root with the toolkit's factory gave a client factory";
    } catch (const orvek::core::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("need the client's widget factory on their GUI root"),
                  std::string::npos)
            << error.what();
    }
    auto* factory = new tarsune::client::gui::GUIFactory(*bed.gui, world);
    bed.gui->setFactory(factory);
    EXPECT_EQ(&tarsune::client::gui::GUIFactory::of(*bed.gui), factory);
}

} // namespace
