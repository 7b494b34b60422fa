#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/Core/Formatter.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Label.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/TurnButton.h"
#include "game/Client/GUI/World/MenuPanel.h"
#include "tests/game/Client/GUI/ShippedTexts.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

// The shipped texts of the boxes that cut what does not fit ("Einheiten
// befehli...") fit them in every language: the turn button's captions and
// the faction's name heading the in-game menu.

namespace {

using shippedtexts::shippedTexts;

// Whether the label shows its caption cut short, with the dots in place of
// the rest.
bool isCut(const orvek::gui::Label& label) {
    const std::string shown = label.getShownText().toString();
    return shown != label.getCaption().toString() && shown.find("...") != std::string::npos;
}

class CaptionsFitTest : public worldmodestesting::WorldModesTest {};

TEST_F(CaptionsFitTest, TheTurnButtonsCaptionsAndTheFactionNamesFitTheirBoxes) {
    tarsune::client::gui::world::map::TurnButton& turn = *hud().getMapHUD()->getTurnButton();
    tarsune::client::gui::world::MenuPanel& menu = *hud().getMenuPanel();
    orvek::gui::Label& heading = *menu.getFactionLabel();
    for (const char* name : {"English", "German"}) {
        SCOPED_TRACE(name);
        const std::map<std::string, std::string> gui = shippedTexts(name, "GUI.xml");
        for (const char* key : {"OrderUnits", "EndTurn", "ChooseProduction", "ChooseResearch", "PleaseWait", "Spectating"}) {
            SCOPED_TRACE(key);
            ASSERT_EQ(gui.count(key), 1u);
            // Two digits of idle units, as many as a large empire has.
            const std::string caption = (orvek::core::Formatter(gui.at(key)) % 88).str();
            turn.setCaption(orvek::video::Text(caption));
            frames(1);
            EXPECT_FALSE(isCut(*turn.getCaptionLabel())) << turn.getCaptionLabel()->getShownText().toString();
        }
        const std::map<std::string, std::string> factions = shippedTexts(name, "Factions.xml");
        for (const char* shipped : {"Concord", "Forge", "Verdant", "Tideborn", "Bastion", "Wayfarers"}) {
            SCOPED_TRACE(shipped);
            ASSERT_EQ(factions.count(shipped), 1u);
            // As the menu names the player's faction, in the heading's style.
            heading.setCaption(orvek::video::Text(factions.at(shipped)), false);
            frames(1);
            EXPECT_FALSE(isCut(heading)) << heading.getShownText().toString();
        }
    }
}

} // namespace
