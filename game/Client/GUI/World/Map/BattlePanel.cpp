/*
 * Previews the outcome of an attack on the territory that the ground view reports in its MOVE
 * messages. refresh(territory) decides whether there is anything to show and picks the selected
 * operation or unit as the attacker; refreshBattle() or one of the refreshDamage() methods then
 * gets the outcome from Combat and passes it to the long refresh(), which fills the labels. Only
 * after that does layOut() measure the labels, size the pane and place it on its anchor. The last
 * territory is kept in previewed, so a change of selection can repeat the preview without a new
 * MOVE message.
 */
#include "game/Client/GUI/World/Map/BattlePanel.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Alignment.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "game/Client/GUI/World/LanguageText.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/SafeMarkup.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/GroundView.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Attribute.h"
#include "game/World/Combat.h"
#include "game/World/Faction.h"
#include "game/World/Operation.h"
#include "game/World/OperationType.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::map {

using orvek::core::Vector;
using orvek::video::Text;
using tarsune::world::Combat;
using tarsune::world::Territory;
using tarsune::world::Unit;

namespace {

// A fraction in whole percent, halves away from zero.
std::string percent(double fraction) {
    // For example, 0.125 becomes 12.5 and is written as 13.
    return orvek::core::toString(std::lround(fraction * 100.0));
}

// Between the two columns, and between a casualty figure and the versus
// label beside it.
constexpr float COLUMN_GAP = 4.0f;
constexpr float VERSUS_GAP = 4.0f;

// A power with exactly one decimal.
std::string power(double value) {
    return orvek::core::Formatter::formatDecimal(value, 1, false);
}

} // namespace

BattlePanel::BattlePanel(MapHUD& hud)
    : orvek::gui::Pane(hud.getGUI(), Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), nullptr), anchor(0.0f, 0.0f), hud(hud) {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    const orvek::core::LanguageManager& language = hud.getWorld().getLanguageManager();
    // Added before the layout exists, the versus label stays out of the flow;
    // it is placed between the two casualty figures.
    auto ownedVersusLabel = factory.createLabel(Text(languageText(language, "GUI/VS")));
    versusLabel = ownedVersusLabel.get();
    versusLabel->setStayOnTop(true);
    addChild(std::move(ownedVersusLabel));
    getContent().setLayout(factory.createFlowLayout(0, orvek::gui::Layout::GAP_DEFAULT));
    setInteractive(false);
    setAutoSize(true);
    setVisible(false, true);
    // The order of the following additions is the order in which the flow layout places them: the
    // header, the two casualty figures side by side, then the two columns below.
    auto ownedHeaderLabel = factory.createLabel(Text(" "));
    headerLabel = ownedHeaderLabel.get();
    headerLabel->setStringStyle("<style name='Large'/>");
    headerLabel->setAlignment(orvek::core::Alignment::CENTER);
    addChild(std::move(ownedHeaderLabel));
    for (orvek::gui::Label** label : {&attackerCasualtiesLabel, &defenderCasualtiesLabel}) {
        *label = addChild(factory.createLabel(Text(" ")));
        (*label)->setAlignment(orvek::core::Alignment::CENTER);
    }
    attackerColumn = createColumn(attackerNameLabel, attackerPropertiesLabel);
    defenderColumn = createColumn(defenderNameLabel, defenderPropertiesLabel);
    // The pane registers for MOVE messages only if the scene exists when the pane is built.
    if (tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene()) {
        scene->getGroundView().addReceiver(this);
    }
    hud.addReceiver(this);
}

BattlePanel::~BattlePanel() = default;

// Builds one side of the comparison, a name label above a properties label, and hands the two
// labels back through the reference parameters. The pane owns the column and the column owns its
// labels, so the stored pointers are only for access.
orvek::gui::Field* BattlePanel::createColumn(orvek::gui::Label*& name, orvek::gui::Label*& properties) {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    auto ownedColumn = factory.createField();
    orvek::gui::Field* column = ownedColumn.get();
    column->setContentMargin(Vector(4.0f, 4.0f));
    column->getContent().setLayout(factory.createFlowLayout(orvek::core::Alignment::TOP_CENTER, Vector(0.0f, 0.0f)));
    addChild(std::move(ownedColumn));
    auto ownedName = factory.createLabel(Text(" "));
    name = ownedName.get();
    name->setAlignment(orvek::core::Alignment::TOP_CENTER);
    // Names are players' plain text: the label's own style makes them large.
    name->setStringStyle("<style name='Large'/>");
    column->addChild(std::move(ownedName));
    auto ownedProperties = factory.createLabel(Text(" "));
    properties = ownedProperties.get();
    properties->setAlignment(orvek::core::Alignment::TOP_CENTER);
    column->addChild(std::move(ownedProperties));
    return column;
}

// The anchor is where the pane's lower left corner belongs. It is kept because the height changes
// with each preview and the position must then be worked out again.
void BattlePanel::setAnchorPosition(const Vector& position) {
    anchor = position;
    setPosition();
}

void BattlePanel::setPosition() {
    const Vector& size = getDimension();
    // With the anchor at y 500 and a pane 120 high, the upper edge goes to 380, so the pane grows
    // upwards from the anchor.
    orvek::gui::Pane::setPosition(Vector(anchor.getX(), anchor.getY() - size.getY()));
}

void BattlePanel::setMaxDimension(const Vector& dimension) {
    // Each name gets a little less than half of the width, so that both columns fit side by side:
    // a width of 400 leaves 400 * 0.5 - 17 = 183 pixels for each.
    const Vector half(std::round(dimension.getX() * 0.5f - 17.0f), std::round(dimension.getY()));
    attackerNameLabel->setMaxDimension(half);
    defenderNameLabel->setMaxDimension(half);
    orvek::gui::Pane::setMaxDimension(dimension);
}

// Returns only an opening style tag, so the colour holds for the text after it until another style
// follows. The comparison is exact: a victory chance of 0.5 against the reference 0.5 is yellow,
// and 0.51 is green.
std::string BattlePanel::getColor(double value, double reference) {
    if (value > reference) {
        return "<style color='Green'/>";
    }
    if (value < reference) {
        return "<style color='Red'/>";
    }
    return "<style color='Yellow'/>";
}

std::string BattlePanel::safe(const std::string& markup) const {
    return SafeMarkup::of(getGUI().getVideo(), markup);
}

Text BattlePanel::getTitle(const std::string& iconTag, const tarsune::world::Player* owner,
                           const std::string& name) const {
    // The owner and its faction may both be missing; the title then shows only the icon tag it was
    // given.
    std::string icons = iconTag + " ";
    if (owner != nullptr && owner->getFaction() != nullptr) {
        icons += owner->getFaction()->getIconTag(16);
    }
    // The unit's picture is large: beside it, a name would wrap under it in
    // one column and stand beside it in the other.
    Text title(safe(icons));
    title << Text::NewLine();
    // The name is added as plain text, so characters in it that look like markup are not read as
    // tags. Only the icons go through safe() as markup.
    title << Text::fromPlainLine(name);
    return title;
}

Text BattlePanel::getDefendersText(const std::vector<Territory::DefenderLine>& lines) const {
    Text text("");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text << Text::NewLine();
        }
        // Each line has three pieces: markup before the name, the name as plain text, and markup
        // after it. Joining them into one string first would let a name be read as markup.
        text << Text(safe(lines[i].before));
        text << Text::fromPlainLine(lines[i].name);
        text << Text(safe(lines[i].after));
    }
    return text;
}

Text BattlePanel::getNameCaption(const Text& title, double value, double basePower) const {
    Text caption("<style name='Large'/>");
    caption << title;
    caption << Text::NewLine();
    // Shows the effective power, coloured by how it compares with the base power, and then the
    // base power in brackets. An effective 12.5 on a base of 10 gives a green 12.5 followed by
    // (10.0).
    caption << Text(safe("<icon texture='Attributes/Power'/>" + getColor(value, basePower) + power(value) +
                         "<style color='Default'/> (" + power(basePower) + ")"));
    return caption;
}

void BattlePanel::refresh(const Territory* territory) {
    // The territory is stored before the checks, so previewed follows the latest call even when
    // that call hides the pane.
    previewed = territory;
    tarsune::world::World& world = hud.getWorld();
    // The controlling player must have the territory in sight; otherwise the preview would give
    // away units that the player cannot see.
    if (territory == nullptr || !world.hasController() || !world.getController().hasSightedTerritory(*territory)) {
        setVisible(false, true);
        return;
    }
    // The pane is shown before the attacker is examined, because the methods below hide it again
    // when there is nothing to compare. The visibility test at the end therefore tells whether the
    // labels were filled.
    setVisible(true, true);
    // A selected operation comes before a selected unit. A unit with a splash attack is compared
    // with all defenders of the territory, any other unit with a single defender.
    if (const tarsune::world::Operation* operation = hud.getSelectedOperation()) {
        refreshDamage(*operation, *territory);
    } else if (const Unit* unit = hud.getSelectedUnit()) {
        if (unit->hasAttribute(tarsune::world::Attribute::SPLASH_ATTACK)) {
            refreshDamage(*unit, *territory);
        } else {
            refreshBattle(*unit, *territory);
        }
    } else {
        setVisible(false, true);
    }
    if (isVisible()) {
        layOut();
    }
}

void BattlePanel::layOut() {
    // The header and the casualty figures are measured on one line each,
    // free of the widths the last preview gave them.
    for (orvek::gui::Label* label : {headerLabel, attackerCasualtiesLabel, defenderCasualtiesLabel}) {
        label->setMinDimension(Vector(0.0f, 0.0f));
        label->setMaxDimension(Vector(0.0f, 0.0f));
    }
    // Both columns get the same size, the larger of the two in each direction, so that they line
    // up whichever side has the longer text.
    Vector column(std::max(attackerNameLabel->getDimension().getX(), attackerPropertiesLabel->getDimension().getX()),
                  attackerNameLabel->getDimension().getY() + attackerPropertiesLabel->getDimension().getY());
    column.maxComponents(
        Vector(std::max(defenderNameLabel->getDimension().getX(), defenderPropertiesLabel->getDimension().getX()),
               defenderNameLabel->getDimension().getY() + defenderPropertiesLabel->getDimension().getY()));
    // A casualty figure takes the half of the pane above its column, with
    // room beside it for the versus label; the two halves hold the header.
    // Short names would otherwise make the figures wrap under each other.
    // The pane still keeps to the room it is given.
    const orvek::core::Box& columnMargin = attackerColumn->getContentMargin();
    const float columnMargins = columnMargin.getMinCorner().getX() + columnMargin.getMaxCorner().getX();
    // The versus label's full width is added to the wider figure because the text is centred in
    // its half, which leaves room on both sides. Figures of 150 and 140 with a label of 20 need
    // 150 + 20 + 8 = 178 pixels.
    const float figure = std::max(attackerCasualtiesLabel->getDimension().getX(),
                                  defenderCasualtiesLabel->getDimension().getX()) +
                         versusLabel->getDimension().getX() + 2.0f * VERSUS_GAP;
    // Two halves and the gap between them must hold the header: a header of 300 needs (300 - 4) /
    // 2 = 148 for each half, so the 178 of the figures decides.
    const float header = (headerLabel->getDimension().getX() - COLUMN_GAP) * 0.5f;
    float columnWidth = std::ceil(std::max(figure, header));
    // A maximum width of 0 means that there is no limit. With a room of 340 and no pane margins,
    // each half may have at most (340 - 4) / 2 = 168 pixels, which cuts the 178 down.
    if (const float room = getMaxDimension().getX(); room > 0.0f) {
        const orvek::core::Box& paneMargin = getContentMargin();
        const float paneMargins = paneMargin.getMinCorner().getX() + paneMargin.getMaxCorner().getX();
        columnWidth = std::min(columnWidth, std::floor((room - paneMargins - COLUMN_GAP) * 0.5f));
    }
    // The width so far includes the column's margins, while column holds the bare content, so the
    // margins are taken off here and added again when the fields are sized. With margins of 8 in
    // total, 168 leaves 160, unless the names or properties are wider.
    column.setX(std::max(column.getX(), columnWidth - columnMargins));
    for (orvek::gui::Field* field : {attackerColumn, defenderColumn}) {
        const orvek::core::Box& margin = field->getContentMargin();
        field->setDimension(Vector(column.getX(), column.getY()) + margin.getMinCorner() + margin.getMaxCorner());
        field->getContent().reposition();
    }
    const orvek::core::Box& margin = getContentMargin();
    setDimension(Vector(attackerColumn->getDimension().getX() + COLUMN_GAP + defenderColumn->getDimension().getX(),
                        headerLabel->getDimension().getY() + defenderCasualtiesLabel->getDimension().getY() + 8.0f +
                            attackerColumn->getDimension().getY()) +
                 margin.getMinCorner() + margin.getMaxCorner());
    // The content width is read after the pane has its new size, because the header and the
    // figures are spread over exactly this width. An equal minimum and maximum fixes a label's
    // width, so its centred text sits in the middle of the pane or of its half.
    const float width = getContent().getDimension().getX();
    headerLabel->setMinDimension(Vector(width, 0.0f));
    headerLabel->setMaxDimension(Vector(width, 0.0f));
    const Vector half(std::round((width - COLUMN_GAP) * 0.5f), 0.0f);
    attackerCasualtiesLabel->setMinDimension(half);
    attackerCasualtiesLabel->setMaxDimension(half);
    defenderCasualtiesLabel->setMinDimension(attackerCasualtiesLabel->getMinDimension());
    defenderCasualtiesLabel->setMaxDimension(attackerCasualtiesLabel->getMinDimension());
    // The flow has to be laid out before the versus label is placed, since the label takes its y
    // from the attacker's figure. align() centres it, and setPosition() then keeps that x and
    // replaces only y.
    getContent().reposition();
    versusLabel->align(orvek::core::Alignment::CENTER);
    versusLabel->setPosition(Vector(versusLabel->getPosition().getX(), attackerCasualtiesLabel->getPosition().getY()));
    // This comes last because the anchor formula needs the final height.
    setPosition();
}

void BattlePanel::refreshBattle(const Unit& unit, const Territory& territory) {
    // The defender depends on the attacking unit. Without one there is no battle to preview, and
    // the pane hides.
    const Unit* defender = territory.getDefender(unit);
    if (defender == nullptr) {
        setVisible(false, true);
        return;
    }
    const Combat::Outcome outcome = Combat::getOutcome(unit, *defender);
    auto titleOf = [this](const Unit& side) {
        return getTitle(side.getType() != nullptr ? side.getType()->getIconTag(0) : std::string(), side.getPlayer(),
                        side.getName());
    };
    // A negative chance tells refresh() to leave out the victory line, which is done for an
    // attacker whose enemy does not strike back.
    const double victoryChance =
        unit.hasAttribute(tarsune::world::Attribute::NO_ENEMY_RETALIATION) ? -1.0 : outcome.victoryChance;
    refresh(victoryChance, outcome.efficiency, outcome.attackerCasualties, outcome.defenderCasualties, titleOf(unit),
            outcome.attackingPower, outcome.attackerBasePower, unit.getAttackingProperties(defender),
            titleOf(*defender), outcome.defendingPower, outcome.defenderBasePower,
            defender->getDefendingProperties(&unit));
}

void BattlePanel::refreshDamage(const Unit& unit, const Territory& territory) {
    // Having an owner is a precondition for the enemy test, and without enemy units on the
    // territory there is nothing to damage.
    if (unit.getPlayer() == nullptr || !territory.hasEnemyUnits(*unit.getPlayer())) {
        setVisible(false, true);
        return;
    }
    const Combat::Outcome outcome = Combat::getOutcome(unit, territory);
    const Text title =
        getTitle(unit.getType() != nullptr ? unit.getType()->getIconTag(0) : std::string(), unit.getPlayer(),
                 unit.getName());
    // No single defender stands on the other side, so the title is empty and the right column
    // lists all defenders instead. The -1.0 powers are placeholders that never reach a label,
    // because the empty title skips the name caption that would print them.
    refresh(-1.0, outcome.efficiency, outcome.attackerCasualties, outcome.defenderCasualties, title,
            outcome.attackingPower, outcome.attackerBasePower, unit.getAttackingProperties(nullptr), Text(""), -1.0,
            -1.0, getDefendersText(territory.getDefendersString(&unit, nullptr, false)));
}

void BattlePanel::refreshDamage(const tarsune::world::Operation& operation, const Territory& territory) {
    // hasType() is tested first because getType() returns a reference. An operation without power
    // does no damage, so it gets no preview.
    if (!operation.hasType() || operation.getPower(nullptr) <= 0.0) {
        setVisible(false, true);
        return;
    }
    const Combat::Outcome outcome = Combat::getOutcome(operation, territory);
    const tarsune::world::OperationType& type = operation.getType();
    const Text title = getTitle(type.getIconTag(0), operation.getPlayer(), type.getDisplayName());
    refresh(-1.0, outcome.efficiency, outcome.attackerCasualties, outcome.defenderCasualties, title,
            outcome.attackingPower, outcome.attackerBasePower, operation.getProperties(territory), Text(""), -1.0,
            -1.0, getDefendersText(territory.getDefendersString(nullptr, &operation, type.hasDamageCities())));
}

// Fills all labels from one outcome and measures nothing; sizes are left to layOut(), which must
// run afterwards. Chances, efficiency and casualties are fractions, so 0.25 is written as 25%.
void BattlePanel::refresh(double victoryChance, double efficiency, double attackerCasualties,
                          double defenderCasualties, const Text& attackerTitle, double attackerPower,
                          double attackerBasePower, const std::string& attackerProperties, const Text& defenderTitle,
                          double defenderPower, double defenderBasePower, const Text& defenderProperties) {
    const orvek::core::LanguageManager& language = hud.getWorld().getLanguageManager();
    std::string header;
    if (victoryChance >= 0.0) {
        header = languageText(language, "GUI/VictoryChance") + ": " + getColor(victoryChance, 0.5) +
                 percent(victoryChance) + "%" + "<br/><style color='Default'/>";
    }
    // An efficiency of 1.0 is the balance point: 1.2 gives a green 120%, 0.8 a red 80%.
    header += languageText(language, "GUI/Efficiency") + ": " + getColor(efficiency, 1.0) + percent(efficiency) + "%";
    headerLabel->setCaption(Text(header), true);
    const std::string casualties = languageText(language, "GUI/EstimatedCasualties") + ": ";
    attackerCasualtiesLabel->setCaption(Text(casualties + percent(attackerCasualties) + "%"), true);
    defenderCasualtiesLabel->setCaption(Text(casualties + percent(defenderCasualties) + "%"), true);
    attackerNameLabel->setCaption(getNameCaption(attackerTitle, attackerPower, attackerBasePower), true);
    attackerPropertiesLabel->setCaption(Text(safe(attackerProperties)), true);
    // An empty title clears the label, which also removes the name and power left by an earlier
    // battle preview.
    if (defenderTitle.empty()) {
        defenderNameLabel->setCaption(Text(""), true);
    } else {
        defenderNameLabel->setCaption(getNameCaption(defenderTitle, defenderPower, defenderBasePower), true);
    }
    defenderPropertiesLabel->setCaption(defenderProperties, true);
}

void BattlePanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Pane::onMessage(message);
    tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene();
    // Sender and type are both checked before the cast, since the data is a territory only for
    // this message. It may be null, in which case refresh() hides the pane.
    if (scene != nullptr && message.getSender() == &scene->getGroundView() &&
        message.getType() == tarsune::client::scene::GroundView::Notification::MOVE) {
        refresh(static_cast<const Territory*>(message.getData()));
    } else if (message.getSender() == &hud && message == orvek::gui::MessageType::ACTIVATED && isVisible()) {
        // The selection changed under a shown preview.
        refresh(previewed);
    }
}

} // namespace tarsune::client::gui::world::map
