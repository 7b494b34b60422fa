#pragma once

#include <string>
#include <vector>

#include "engine/Core/Vector.h"
#include "engine/GUI/Pane.h"
#include "engine/Video/Text.h"
#include "game/World/Territory.h"

namespace orvek::gui {
class Field;
class Label;
} // namespace orvek::gui

namespace tarsune::world {
class Operation;
class Player;
class Territory;
class Unit;
} // namespace tarsune::world

namespace tarsune::client::gui::world::map {

class MapHUD;

// The preview of an attack on the territory under the mouse: the selected
// operation, else the selected unit, against what defends the territory.
// Every figure is the world's combat estimate; the pane only chooses,
// rounds, colours and lays them out: the victory chance and efficiency on
// top, both sides' estimated casualties below with a versus label between
// them, then each side's title, power and what modifies it. It grows up and
// right from its anchor. Shown and hidden with notification, so that the
// selection panel can fold its additional orders away while it shows.
class BattlePanel : public orvek::gui::Pane {
public:
    explicit BattlePanel(MapHUD& hud);
    ~BattlePanel() override;

    // The bottom left corner the preview grows from.
    void setAnchorPosition(const orvek::core::Vector& position);
    // Places the pane so that its bottom left corner is on the anchor.
    void setPosition();
    using orvek::gui::Pane::setPosition;
    // The two name labels get half the width each, less the gaps.
    void setMaxDimension(const orvek::core::Vector& dimension) override;
    // Green above the reference, red below it, yellow when equal.
    static std::string getColor(double value, double reference);
    // The territory's defenders list, a line each, the names as written.
    orvek::video::Text getDefendersText(const std::vector<tarsune::world::Territory::DefenderLine>& lines) const;

    // The preview for the territory under the mouse, or none. A change of the
    // map HUD's selection previews the same territory again for the new
    // selection, so that a shown preview never speaks of a unit no longer
    // selected.
    void refresh(const tarsune::world::Territory* territory);
    // Fills the captions. A victory chance below 0 leaves its line out; an
    // empty defender title leaves the defender's name line empty. The
    // defenders text is a strike's list of defenders (getDefendersText).
    void refresh(double victoryChance, double efficiency, double attackerCasualties, double defenderCasualties,
                 const orvek::video::Text& attackerTitle, double attackerPower, double attackerBasePower,
                 const std::string& attackerProperties, const orvek::video::Text& defenderTitle, double defenderPower,
                 double defenderBasePower, const orvek::video::Text& defenderProperties);
    void refreshBattle(const tarsune::world::Unit& unit, const tarsune::world::Territory& territory);
    void refreshDamage(const tarsune::world::Unit& unit, const tarsune::world::Territory& territory);
    void refreshDamage(const tarsune::world::Operation& operation, const tarsune::world::Territory& territory);
    void onMessage(const orvek::core::Message& message) override;

    const orvek::core::Vector& getAnchorPosition() const { return anchor; }
    MapHUD& getMapHUD() const { return hud; }
    orvek::gui::Label* getHeaderLabel() const { return headerLabel; }
    orvek::gui::Label* getAttackerCasualtiesLabel() const { return attackerCasualtiesLabel; }
    orvek::gui::Label* getDefenderCasualtiesLabel() const { return defenderCasualtiesLabel; }
    orvek::gui::Label* getAttackerNameLabel() const { return attackerNameLabel; }
    orvek::gui::Label* getAttackerPropertiesLabel() const { return attackerPropertiesLabel; }
    orvek::gui::Label* getDefenderNameLabel() const { return defenderNameLabel; }
    orvek::gui::Label* getDefenderPropertiesLabel() const { return defenderPropertiesLabel; }
    orvek::gui::Label* getVersusLabel() const { return versusLabel; }
    orvek::gui::Field* getAttackerColumn() const { return attackerColumn; }
    orvek::gui::Field* getDefenderColumn() const { return defenderColumn; }

private:
    orvek::gui::Field* createColumn(orvek::gui::Label*& name, orvek::gui::Label*& properties);
    // The icons of an entity and its owner's faction on a row, then the name
    // as plain text on the next.
    orvek::video::Text getTitle(const std::string& iconTag, const tarsune::world::Player* owner,
                                const std::string& name) const;
    // The title on a row of its own, then the power beside the base power on
    // the next, so that a figure never wraps away from the other.
    orvek::video::Text getNameCaption(const orvek::video::Text& title, double power, double basePower) const;
    std::string safe(const std::string& markup) const;
    void layOut();

    orvek::core::Vector anchor;
    orvek::gui::Label* attackerCasualtiesLabel = nullptr;
    orvek::gui::Field* attackerColumn = nullptr;
    orvek::gui::Label* attackerNameLabel = nullptr;
    orvek::gui::Label* attackerPropertiesLabel = nullptr;
    orvek::gui::Label* defenderCasualtiesLabel = nullptr;
    orvek::gui::Field* defenderColumn = nullptr;
    orvek::gui::Label* defenderNameLabel = nullptr;
    orvek::gui::Label* defenderPropertiesLabel = nullptr;
    MapHUD& hud;
    orvek::gui::Label* headerLabel = nullptr;
    // The territory of the last preview.
    const tarsune::world::Territory* previewed = nullptr;
    orvek::gui::Label* versusLabel = nullptr;
};

} // namespace tarsune::client::gui::world::map
