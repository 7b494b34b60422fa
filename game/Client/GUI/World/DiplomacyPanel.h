#pragma once

#include <string>

#include "engine/Video/Text.h"
#include "game/Client/GUI/World/AdvisorPanel.h"

namespace orvek::gui {
class Component;
class Label;
class LayoutContainer;
class List;
class TextField;
} // namespace orvek::gui

namespace tarsune::world {
class Player;
}

namespace tarsune::client::gui::world {

class WorldHUD;

// The diplomacy contacts: one row for every player the controlled player has
// met, with its relation and a way into a dialogue. Left of them the
// diplomacy advisor, above them the controlled player's own faction and
// grades. It only reads the world and refreshes on its changes while shown.
class DiplomacyPanel : public AdvisorPanel {
public:
    static constexpr float WIDTH = 640.0f;
    static constexpr float HEIGHT = 609.0f;

    explicit DiplomacyPanel(WorldHUD& hud);
    ~DiplomacyPanel() override;

    // Rebuilds the controller field, the contacts and the advice.
    void refresh();
    // The subject as the viewer sees it: faction, standing, optionally the
    // subject's grades, and the treaties between the two; unparsed markup with
    // a faction-less player's own name as plain text.
    orvek::video::Text getContactDetails(const tarsune::world::Player& viewer, const tarsune::world::Player& subject,
                                  bool withStatistics, bool withPactIncome) const;

    void onMessage(const orvek::core::Message& message) override;

    orvek::gui::LayoutContainer* getDiplomacyContainer() const { return diplomacyContainer; }
    orvek::gui::TextField* getControllerField() const { return controllerField; }
    orvek::gui::List* getContactsList() const { return contactsList; }

private:
    void createDiplomacyContainer();
    void createControllerContainer();
    void createContactsList();
    std::string text(const std::string& key) const;

    orvek::gui::Label* contactsLabel;
    orvek::gui::Component* contactsSpacer;
    orvek::gui::TextField* controllerField;
    orvek::gui::LayoutContainer* diplomacyContainer;
    orvek::gui::List* contactsList;
    WorldHUD& worldHUD;
};

} // namespace tarsune::client::gui::world
