#pragma once

#include "engine/GUI/LayoutContainer.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"

namespace orvek::gui {
class Label;
}

namespace tarsune::client::gui::menu {

// The lobby's right column: the game's name, the map's size and shape, the
// temperature, the natives' aggression, the pace, the revealed research
// tiers and the three allowed victories. It shows the world's parameters
// whenever the world announces a change, and sends the whole parameter
// record after every change the admin makes.
class GameLobbyPanel::WorldParametersContainer : public orvek::gui::LayoutContainer {
public:
    explicit WorldParametersContainer(GameLobbyPanel& lobby);
    ~WorldParametersContainer() override;

    void refresh();
    // Places the rows, the gaps between them narrowed as far as it takes
    // for every row to stand in the column (a loaded game's notice may take
    // several lines).
    void reposition() override;
    void onMessage(const orvek::core::Message& message) override;
    void sendToServer();
    // The six lists and three boxes; the game name stays editable.
    void setEnabled(bool enabled);

    orvek::gui::Label* getInfoLabel() const { return infoLabel; }
    GameLobbyPanel::TextBox* getNameRow() const { return nameRow; }
    GameLobbyPanel::DropList* getSizeRow() const { return sizeRow; }
    GameLobbyPanel::DropList* getShapeRow() const { return shapeRow; }
    GameLobbyPanel::DropList* getTemperatureRow() const { return temperatureRow; }
    GameLobbyPanel::DropList* getAlienAggressionRow() const { return alienAggressionRow; }
    GameLobbyPanel::DropList* getPaceRow() const { return paceRow; }
    GameLobbyPanel::DropList* getRevealedResearchTiersRow() const { return revealedResearchTiersRow; }
    GameLobbyPanel::CheckBox* getEconomyVictoryRow() const { return economyVictoryRow; }
    GameLobbyPanel::CheckBox* getMilitaryVictoryRow() const { return militaryVictoryRow; }
    GameLobbyPanel::CheckBox* getResearchVictoryRow() const { return researchVictoryRow; }

private:
    GameLobbyPanel::DropList* addDropList(const std::string& key, unsigned int random);
    // The aggressions' hints tell what the pace gives.
    void refreshAlienAggressionHints(unsigned int pace);
    GameLobbyPanel::CheckBox* addCheckBox(const std::string& key, const std::string& hintKey);

    GameLobbyPanel::DropList* alienAggressionRow;
    GameLobbyPanel::CheckBox* economyVictoryRow;
    GameLobbyPanel& lobby;
    orvek::gui::Label* infoLabel;
    GameLobbyPanel::CheckBox* militaryVictoryRow;
    GameLobbyPanel::DropList* paceRow;
    GameLobbyPanel::CheckBox* researchVictoryRow;
    GameLobbyPanel::DropList* revealedResearchTiersRow;
    GameLobbyPanel::TextBox* nameRow;
    GameLobbyPanel::DropList* shapeRow;
    GameLobbyPanel::DropList* sizeRow;
    GameLobbyPanel::DropList* temperatureRow;
};

} // namespace tarsune::client::gui::menu
