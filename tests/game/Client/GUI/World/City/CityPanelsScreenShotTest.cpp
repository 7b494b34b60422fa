// The city screen's statistics, population and buildings panels and the
// economy panel drawn for real in a 1024 by 768 window, saved for a person
// to look at; a few pixels show that the icons stand where the rows put them.

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Formatter.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "game/Client/GUI/AssignmentContainer.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/City/PopulationPanel.h"
#include "game/Client/GUI/World/EconomyPanel.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/OperationType.h"
#include "game/World/Territory.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Client/GUI/ShippedTexts.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

namespace {

// Draws the city screen and then the economy panel in a real window and saves each as a PNG
// picture. The fixture writes two buildings and a lode, staffs the cities and runs enough frames
// before each shot. Besides the pictures, the test checks one pixel of a worker icon and the room
// of the line that explains the miner, measured with the shipped English and German texts. The
// world has to be complete and announced before the city is entered, and the city screen is left
// before the economy panel is opened.
class CityPanelsScreenShotTest : public worldmodestesting::WorldModesTest {
protected:
    bool drawsForReal() const override { return true; }

    void writeMoreContent() override {
        WorldModesTest::writeMoreContent();
        // Wraps one or more effects in the nesting that buildings and features share, so each
        // definition below names only what it adds.
        const auto effects = [](const std::string& inner) {
            return "<modifiers><modifier><effects>" + inner + "</effects></modifier></modifiers>";
        };
        writeGame("Buildings/Granary.xml", "<building cost=\"30\" upkeep=\"1\">" +
                                               effects("<habitat add=\"6\"/><productionPerTurn add=\"4\"/>") +
                                               "</building>");
        // A lode for the city's miner.
        writeGame("Features/Lode.xml", "<feature type=\"Effect\">" + effects("<mineralsPerTurn add=\"2\"/>") +
                                           "</feature>");
        // Differs from the granary on purpose of display: it cannot be sold, and it mixes a gain
        // of 3 with a loss of 1.5, a negative figure with a decimal.
        writeGame("Buildings/Monument.xml", "<building cost=\"60\" upkeep=\"2\" sellable=\"false\">" +
                                                effects("<morale add=\"3\"/><growth add=\"-1.5\"/>") + "</building>");
    }

    // Renders once more, then binds the display's buffer before the pixels are read from it. The
    // buffer is released at the end, before the caller draws further frames. A picture that cannot
    // be saved fails the test but does not stop it.
    std::vector<unsigned char> shoot(const std::string& name) {
        gui->render();
        video->getDisplay()->getFBO().bind();
        std::vector<unsigned char> pixels = video->getRenderer()->getPixels(orvek::core::Vector(1024.0f, 768.0f));
        EXPECT_TRUE(video->getDisplay()->capturePNG((clientguitesting::screenshotFolder() / name).string()));
        video->getRenderer()->setFBO(nullptr);
        return pixels;
    }
    // The pixel at (x, y) counted from the top left, as RGB.
    static std::vector<int> at(const std::vector<unsigned char>& frame, int x, int y) {
        // Three bytes a pixel in rows of 1024: (8, 12) starts at (12 * 1024 + 8) * 3 = 36888.
        // There is no range check, so x has to stay below 1024 and y below 768.
        const std::size_t i = (static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x)) * 3;
        return {frame[i], frame[i + 1], frame[i + 2]};
    }

    // The population is the sum of both groups, so nobody is left without work; it is set before
    // the people are assigned.
    tarsune::world::City& makeCity(int x, int y, const std::string& name, unsigned int workers,
                                   unsigned int scientists) {
        tarsune::world::City& city = addCity(x, y, *human);
        city.setName(name);
        city.setPopulation(workers + scientists);
        city.setProductionColonists(workers);
        city.setResearchColonists(scientists);
        return city;
    }
};

TEST_F(CityPanelsScreenShotTest, TheCityScreensLeftColumnAndTheEconomyPanel) {
    for (const char* name : {"Granary", "Monument"}) {
        // The names go into the fixture's language and into the core's own language manager, two
        // separate objects.
        language->set(std::string("Buildings/") + name, name);
        core->getLanguageManager()->set(std::string("Buildings/") + name, name);
    }
    tarsune::world::City& avalon = makeCity(4, 4, "Avalon", 5, 2);
    avalon.addBuilding(world->getBuildingTypeManager().get("Granary"));
    avalon.addBuilding(world->getBuildingTypeManager().get("Monument"));
    avalon.toggleColonistLock(3);
    // A miner the governor keeps on the city's lode: the line under the rows
    // says why.
    avalon.getTerritory()->addFeature("Lode", 0);
    // Has to follow the new feature, so that the city counts the lode among the places it can
    // mine.
    avalon.refreshHarvestableTerritories();
    // Without room for a miner the line about him would have no cause, and the checks on it
    // further down would mean nothing.
    ASSERT_GT(avalon.getMinersMax(), 0u);
    // One more than the five workers and two scientists, which leaves one person for the mine.
    avalon.setPopulation(8);
    avalon.setMiners(1);
    human->setMinerals(30);
    human->refreshResourceOutput();
    world->sendMessage(tarsune::world::WorldMessage::PLAYER_CHANGED, human);
    human->setHeadquarters(&avalon, false);
    // The list of operations may be empty, and taking the front of an empty list is undefined.
    if (!avalon.getProducableOperations().empty()) {
        avalon.setProduction(avalon.getProducableOperations().front()->getName());
    }
    makeCity(10, 6, "Brisk", 2, 1);
    makeCity(14, 10, "Cinder", 3, 0);

    hud().enterCity(avalon);
    frames(80);
    // Comes before the shot so that no report or tip covers the panels in the picture.
    dismissReportAndTip();
    ASSERT_TRUE(hud().getCityHUD()->isVisible());
    const std::vector<unsigned char> city = shoot("CityPanels.png");
    // The first worker icon is drawn where the row put it (the icon's own orange body, not the panel).
    const tarsune::client::gui::AssignmentContainer& workers =
        *hud().getCityHUD()->getPopulationPanel()->getRows()[2];
    // One icon for each of Avalon's five workers; the test stops here otherwise, because the first
    // icon is indexed next.
    ASSERT_EQ(workers.getIcons().size(), 5u);
    const orvek::core::Vector icon = workers.getIcons()[0]->getAbsolutePosition();
    const std::vector<int> body = at(city, static_cast<int>(icon.getX()) + 8, static_cast<int>(icon.getY()) + 12);
    // Orange has far more red than blue, while a grey would have about as much of both. The margin
    // of 40 leaves room for shading.
    EXPECT_GT(body[0], body[2] + 40) << body[0] << " " << body[1] << " " << body[2];
    // The reason stands whole inside the population panel, below the rows
    // and above the raze button.
    tarsune::client::gui::world::city::PopulationPanel& population = *hud().getCityHUD()->getPopulationPanel();
    orvek::gui::Label& reason = *population.getMiningReasonLabel();
    EXPECT_FALSE(reason.getCaption().toString().empty());
    const float top = reason.getAbsolutePosition().getY();
    const float bottom = top + reason.getDimension().getY();
    // The lower edge of the row at index 3 is its position plus its height; the line may touch it
    // but not overlap it.
    EXPECT_GE(top, population.getRows()[3]->getAbsolutePosition().getY() + population.getRows()[3]->getDimension().getY());
    EXPECT_LE(bottom, population.getRazeButton()->getAbsolutePosition().getY());
    // Measures the text as it is shown, after wrapping, against the label's own box, first in
    // height and then in width.
    EXPECT_LE(static_cast<float>(reason.getShownText().getHeight(*video)), reason.getDimension().getY());
    EXPECT_LE(static_cast<float>(reason.getShownText().getMaxLineWidth(*video)), reason.getDimension().getX());
    // Every shipped wording of it fits the line's room whole, at the
    // longest turn count it gives.
    // The text without its line breaks and spaces, wrapped or not.
    const auto squeezed = [](std::string text) {
        for (std::size_t at = text.find("<br/>"); at != std::string::npos; at = text.find("<br/>")) {
            text.erase(at, 5);
        }
        // The parameter is an unsigned char because isspace is undefined for negative values,
        // which the bytes of German umlauts can be in a plain char.
        text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
                   text.end());
        return text;
    };
    for (const char* name : {"English", "German"}) {
        const std::map<std::string, std::string> gui = shippedtexts::shippedTexts(name, "GUI.xml");
        for (const char* key : {"MinerReason", "MinerReasonNextTurn"}) {
            SCOPED_TRACE(std::string(name) + " " + key);
            ASSERT_EQ(gui.count(key), 1u);
            const std::string caption = (orvek::core::Formatter(gui.at(key)) % 10u).str();
            reason.setCaption(orvek::video::Text(caption), true);
            // No frame runs inside this loop, so the new caption is applied by hand before the
            // shown text is measured.
            reason.applyModifications();
            // Any word cut off or replaced by dots would make the two texts differ, while mere
            // wrapping does not.
            EXPECT_EQ(squeezed(reason.getShownText().toString()), squeezed(caption));
            EXPECT_LE(static_cast<float>(reason.getShownText().getHeight(*video)), reason.getDimension().getY());
            EXPECT_LE(static_cast<float>(reason.getShownText().getMaxLineWidth(*video)), reason.getDimension().getX());
        }
    }

    // Detaches the city from its screen before the map returns.
    hud().getCityHUD()->setCity(nullptr);
    hud().returnToMap();
    hud().getEconomyPanel()->setVisible(true, true);
    hud().getEconomyPanel()->bringToFront();
    frames(80);
    dismissReportAndTip();
    ASSERT_TRUE(hud().getEconomyPanel()->isVisible());
    // Only the saving is checked here; the returned pixels are not used.
    shoot("EconomyPanel.png");
}

} // namespace
