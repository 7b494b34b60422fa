// The map mode and the city screen drawn for real in a 1024 by 768 window,
// saved for a person to look at; a few pixels show that the panels stand
// where the layout puts them.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/List.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/City/CityNamePane.h"
#include "game/Client/GUI/World/City/ProductionOptionsPanel.h"
#include "game/World/City.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

namespace {

class WorldModesScreenShotTest : public worldmodestesting::WorldModesTest {
protected:
    bool drawsForReal() const override { return true; }

    // Draws the GUI, saves it under the name and returns the RGB rows, top first.
    std::vector<unsigned char> shoot(const std::string& name) {
        gui->render();
        video->getDisplay()->getFBO().bind();
        std::vector<unsigned char> pixels = video->getRenderer()->getPixels(orvek::core::Vector(1024.0f, 768.0f));
        EXPECT_TRUE(video->getDisplay()->capturePNG((clientguitesting::screenshotFolder() / name).string()));
        video->getRenderer()->setFBO(nullptr);
        return pixels;
    }
    static bool isDark(const std::vector<unsigned char>& frame, int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x)) * 3;
        return frame[at] + frame[at + 1] + frame[at + 2] < 30;
    }
};

TEST_F(WorldModesScreenShotTest, TheMapPanelsAndTheCityScreen) {
    frames(80);
    dismissReportAndTip();
    shoot("MapHUD.png");

    tarsune::world::City& city = addCity(4, 4, *human);
    city.setName("Avalon");
    hud().enterCity(city);
    frames(80);
    orvek::gui::List& options = *hud().getCityHUD()->getProductionOptionsPanel()->getList();
    for (unsigned int i = 0; i < options.getItemCount(); ++i) {
        if (!options.getItem(i)->getName().empty()) {
            options.setSelectedItemID(static_cast<int>(i), true);
            break;
        }
    }
    frames(40);
    dismissReportAndTip();
    ASSERT_TRUE(hud().getCityHUD()->isVisible());
    const std::vector<unsigned char> frame = shoot("CityScreen.png");
    // The return button is drawn at the bottom centre; the middle of the
    // screen between the columns is the (empty) map.
    const tarsune::client::gui::world::city::CityHUD& cityHUD = *hud().getCityHUD();
    orvek::gui::Button& back = *cityHUD.getReturnButton();
    const int x = static_cast<int>(cityHUD.getPosition().getX() + back.getPosition().getX() + 100.0f);
    const int y = static_cast<int>(cityHUD.getPosition().getY() + back.getPosition().getY() + 16.0f);
    EXPECT_FALSE(isDark(frame, x, y));
    EXPECT_TRUE(isDark(frame, 512, 300));
}

} // namespace
