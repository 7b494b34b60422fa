/*
 * Creates the buttons of the strategic windows from one table and keeps their enabled states and
 * hints in step with the controlled player. The constructor reads the panels from the HUD once, so
 * they have to exist by then if their buttons are to be bound. After that the world's
 * PLAYER_CHANGED messages for the controlled player lead to refresh, which writes the hints anew.
 * Size and place are set separately through setDimension and align.
 */
#include "game/Client/GUI/World/BottomBar.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "engine/Core/Alignment.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/Panel.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/World/CompendiumPanel.h"
#include "game/Client/GUI/World/DiplomacyPanel.h"
#include "game/Client/GUI/World/EconomyPanel.h"
#include "game/Client/GUI/World/EventsPanel.h"
#include "game/Client/GUI/World/MilitaryPanel.h"
#include "game/Client/GUI/World/ResearchPanel.h"
#include "game/Client/GUI/World/WorkshopPanel.h"
#include "game/Client/GUI/World/LanguageText.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/Player.h"
#include "game/World/Statistics.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::world {

using orvek::input::Key;

namespace {

using orvek::core::Vector;


} // namespace

// Leaves size, enabled states and most hints to later calls. The compendium's hint is the
// exception, because refresh does not touch that button.
BottomBar::BottomBar(WorldHUD& hud)
    : orvek::gui::ContentContainer(hud.getGUI(), Vector(), Vector(), orvek::core::Box(Vector(), Vector()), nullptr),
      compendiumButton(nullptr),
      diplomacyButton(nullptr),
      economyButton(nullptr),
      eventsButton(nullptr),
      hud(hud),
      militaryButton(nullptr),
      researchButton(nullptr),
      workshopButton(nullptr) {
    setBackgroundSurface("banner");
    setBlendFactor(1.0);
    setContentMargin(orvek::core::Box(Vector(6.0f, 4.0f), Vector(6.0f, 6.0f)));
    getContent().setLayout(
        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_CENTER, Vector(4.0f, 4.0f)));
    const orvek::core::LanguageManager& language = hud.getScreen().getWorld().getLanguageManager();
    // Holds the address of the button field, not its value, so that the loop can fill the field as
    // it creates the button.
    struct Binding {
        orvek::gui::Button** button;
        const char* caption;
        orvek::gui::Panel* panel;
    };
    // A window not built in this client stays without its button's binding.
    const std::vector<Binding> bindings = {
        {&compendiumButton, "GUI/Compendium", hud.getCompendiumPanel()},
        {&diplomacyButton, "GUI/Diplomacy", hud.getDiplomacyPanel()},
        {&economyButton, "GUI/Economy", hud.getEconomyPanel()},
        {&militaryButton, "GUI/Military", hud.getMilitaryPanel()},
        {&researchButton, "GUI/Research", hud.getResearchPanel()},
        {&workshopButton, "GUI/Workshop", hud.getWorkshopPanel()},
        {&eventsButton, "GUI/Events", hud.getEventsPanel()},
    };
    // The order of the table decides the keys: the first row gets F1 and the seventh F7. Moving or
    // inserting a row shifts the shortcuts of the rows after it.
    int key = Key::F1;
    for (const Binding& binding : bindings) {
        auto ownedButton = getFactory().createButton();
        orvek::gui::Button* button = ownedButton.get();
        *binding.button = button;
        button->setCaption(orvek::video::Text(languageText(language, binding.caption)));
        // The field was assigned just above, so the comparison holds in the compendium's own round
        // only.
        if (button == compendiumButton) {
            button->setHint(orvek::video::Text(languageText(language, "GUI/OpenCompendiumHint")), true);
        }
        // Without a panel the button still gets its caption, its key and its place in the bar.
        if (binding.panel != nullptr) {
            binding.panel->setVisibilityButton(button);
        }
        button->addKey(key++, std::vector<int>());
        addChild(std::move(ownedButton));
    }
    // Registered last, when the buttons that refresh uses without a null check exist.
    hud.getScreen().getWorld().addReceiver(this);
}

// Starts with two line breaks because the result is appended to a hint that already has text.
std::string BottomBar::formatVictory(const orvek::core::LanguageManager& language, const std::string& progressKey,
                                     const std::string& descriptionKey, double progress) {
    std::string line = languageText(language, progressKey);
    try {
        // Rounding down keeps 100 from showing early: 0.999 becomes 99.9 and then 99. The line is
        // replaced only if formatting succeeds, so after an exception the unfilled text is still
        // shown.
        line = (orvek::core::Formatter(line) % static_cast<long long>(std::floor(progress * 100.0))).str();
    } catch (const std::exception& error) {
        ORVEK_WARNING("The text " + progressKey + " cannot be filled: " + error.what());
    }
    return "<br/><br/>" + line + "<br/><br/>" + languageText(language, descriptionKey);
}

// Adds 4 to the width and 2 to the height to make up for the shift in align. On a screen 1024 wide
// the bar is 1028 wide and reaches from -2 to 1026, so its side edges lie outside the screen.
void BottomBar::setDimension(const Vector& dimension) {
    orvek::gui::ContentContainer::setDimension(dimension + Vector(4.0f, 2.0f, 0.0f, 0.0f));
}

// The shift is relative to the aligned place, so it has to come second. Alignment at the bottom
// depends on the height, so the dimension should be set before this.
void BottomBar::align() {
    orvek::gui::Component::align(orvek::core::Alignment::BOTTOM_LEFT);
    move(Vector(-2.0f, 2.0f));
}

// Does nothing without a controlled player, because the states and progress below are read from
// that player.
void BottomBar::refresh() {
    tarsune::world::World& world = hud.getScreen().getWorld();
    if (!world.hasController()) {
        return;
    }
    const tarsune::world::Player& player = world.getController();
    const tarsune::world::WorldParameters& parameters = world.getParameters();
    const tarsune::world::Statistics& statistics = player.getStatistics();
    const orvek::core::LanguageManager& language = world.getLanguageManager();

    // A greyed window button says what stands in the way.
    const bool diplomacy = player.hasContactWithAnyHumanFaction() || player.isSpectator();
    diplomacyButton->setEnabled(diplomacy);
    diplomacyButton->setHint(orvek::video::Text(languageText(language, "GUI/OpenDiplomacyHint") +
                                                (diplomacy ? std::string()
                                                           : "<br/>" + languageText(language, "GUI/DiplomacyNeedsContact"))),
                             true);

    // The hint is assembled in a field, starting over on each refresh, so that the getter can
    // return what was last written.
    economyHint = languageText(language, "GUI/OpenEconomyHint");
    if (parameters.hasAllowEconomyVictory()) {
        economyHint += formatVictory(language, "GUI/EconomyVictoryProgress", "GUI/EconomyVictoryDescription",
                                    statistics.getEconomyVictoryProgress());
    }
    economyButton->setHint(orvek::video::Text(economyHint), true);

    eventsButton->setHint(orvek::video::Text(languageText(language, "GUI/OpenEventsHint")), true);

    militaryHint = languageText(language, "GUI/OpenMilitaryHint");
    if (parameters.hasAllowMilitaryVictory()) {
        militaryHint += formatVictory(language, "GUI/MilitaryVictoryProgress", "GUI/MilitaryVictoryDescription",
                                     statistics.getMilitaryVictoryProgress());
    }
    militaryButton->setHint(orvek::video::Text(militaryHint), true);

    researchHint = languageText(language, "GUI/OpenResearchHint");
    if (parameters.hasAllowResearchVictory()) {
        researchHint += formatVictory(language, "GUI/ResearchVictoryProgress", "GUI/ResearchVictoryDescription",
                                     statistics.getResearchVictoryProgress());
    }
    // A player without cities gets a disabled button and one more line in the hint that says why.
    // A spectator is exempt here as well.
    const bool research = !player.getCities().empty() || player.isSpectator();
    if (!research) {
        researchHint += "<br/>" + languageText(language, "GUI/ResearchNeedsCity");
    }
    researchButton->setHint(orvek::video::Text(researchHint), true);
    researchButton->setEnabled(research);

    workshopButton->setHint(orvek::video::Text(languageText(language, "GUI/OpenUnitWorkshopHint")), true);
}

void BottomBar::onMessage(const orvek::core::Message& message) {
    orvek::gui::ContentContainer::onMessage(message);
    tarsune::world::World& world = hud.getScreen().getWorld();
    // The sender and type are checked first, because the data may be read as a player only for
    // this message.
    if (message.getSender() != &world || message.getType() != tarsune::world::WorldMessage::PLAYER_CHANGED) {
        return;
    }
    const auto* player = static_cast<const tarsune::world::Player*>(message.getData());
    // Compared by address, so changes of other players do not rewrite the hints.
    if (player != nullptr && world.hasController() && player == &world.getController()) {
        refresh();
    }
}

} // namespace tarsune::client::gui::world
