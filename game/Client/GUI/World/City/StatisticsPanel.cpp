/*
 * Shows the city's key figures as rows of icons and explains each in a hint. The constructor
 * creates a label and an icon row per figure once; refresh then reads the city and renews the
 * icons, captions and hints of the icon rows, leaving the labels alone. A row is known by its
 * number throughout, so the key table, the two member arrays and the table built in refresh must
 * keep the same order. Nothing here changes the city.
 */
#include "game/Client/GUI/World/City/StatisticsPanel.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Core/Alignment.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Math.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/IconsContainer.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/World/City.h"
#include "game/World/Formatter.h"
#include "game/World/Player.h"
#include "game/World/ProductionItem.h"
#include "game/World/ProductionQueue.h"
#include "game/World/Producable.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::city {

using orvek::core::Vector;
using tarsune::world::City;

namespace {

// The fixed part of a row: two language keys, looked up when the text is needed, and the icon's
// texture.
struct RowKeys {
    const char* caption;
    const char* hint;
    const char* texture;
};

// The position is the row number. Whoever moves an entry has to move its counterpart in refresh
// too, where growth is also picked out by its index 1. Raising ROWS without adding an entry would
// still compile and leave null pointers in the last one.
constexpr RowKeys ROW_KEYS[StatisticsPanel::ROWS] = {
    {"GUI/Habitat", "GUI/HabitatHint", "Resources/Habitat"},
    {"GUI/Growth", "GUI/GrowthHint", "Resources/PositiveGrowth"},
    {"GUI/Food", "GUI/FoodHint", "Resources/Food"},
    {"GUI/Minerals", "GUI/MineralsHint", "Resources/Minerals"},
    {"GUI/Production", "GUI/ProductionHint", "Resources/Production"},
    {"GUI/Research", "GUI/ResearchHint", "Resources/Research"},
    {"GUI/Credits", "GUI/CreditsHint", "Resources/Credits"},
    {"GUI/Morale", "GUI/MoraleHint", "Resources/Morale"},
    {"GUI/Pollution", "GUI/PollutionHint", "Resources/Pollution"},
};

// One source line of a hint: the language key and its value.
using Line = std::pair<const char*, double>;

std::string oneDecimal(double value) { return orvek::core::Formatter::formatDecimal(value, 1, false); }

} // namespace

StatisticsPanel::StatisticsPanel(CityHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f),
                        Vector(static_cast<float>(CityHUD::SIDE_PANEL_WIDTH), 250.0f),
                        hud.getWorld().getLanguageManager().get("GUI/Statistics"),
                        std::make_unique<orvek::gui::FlowLayout>(0, orvek::gui::Layout::GAP_DEFAULT)),
      hud(hud) {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    orvek::core::LanguageManager& language = hud.getWorld().getLanguageManager();
    // Label and icons share one line: 120 for the label and the width less 124 for the icons leave
    // 4 free. At a content width of 300 the icons get 176, and the next label, 120 wide, no longer
    // fits beside them and starts a new line.
    const float width = getContent().getDimension().getX();
    for (unsigned int i = 0; i < ROWS; ++i) {
        auto ownedLabel = factory.createLabel(orvek::video::Text(""));
        orvek::gui::Label* label = ownedLabel.get();
        // The label keeps its fixed size whatever the length of the translated caption, so the
        // icon rows all begin at the same place; a caption that is too long is cut.
        label->setAutoSize(false);
        label->setWordCut(true);
        label->setDimension(Vector(120.0f, 20.0f));
        label->setAlignment(orvek::core::Alignment::CENTER_LEFT);
        addChild(std::move(ownedLabel));
        auto ownedRow = std::make_unique<tarsune::client::gui::IconsContainer>(getGUI());
        auto* row = ownedRow.get();
        row->setDimension(Vector(width - 120.0f - 4.0f, 20.0f));
        addChild(std::move(ownedRow));
        label->setCaption(orvek::video::Text(language.get(ROW_KEYS[i].caption)), true);
        label->setHint(orvek::video::Text(language.get(ROW_KEYS[i].hint)), true);
        // The panel owns both as children since the moves above. These pointers only refer to
        // them, at the row's number, so that refresh can find them again.
        labels[i] = label;
        iconRows[i] = row;
    }
}

StatisticsPanel::~StatisticsPanel() = default;

std::string StatisticsPanel::formatFigure(double value) {
    // Zero and values that are not finite go on to the whole-number branch below, as does
    // everything from 1 or -1 outwards.
    if (std::isfinite(value) && value != 0.0 && std::abs(value) < 1.0) {
        // A rate under one is what the city adds each turn, and the turns a
        // production takes follow it: a whole "0" or "1" would belie them.
        const unsigned int decimals = std::abs(value) < 0.05 ? 2 : 1;
        // 0.3 is written with one decimal as 0.3. 0.04 would come out as 0.0 that way, so it falls
        // under the 0.05 limit and gets two decimals, 0.04.
        const std::string digits = orvek::core::Formatter::formatDecimal(value, decimals, false);
        return tarsune::world::Formatter::formatNumber(value, digits, false, true, false);
    }
    // A value that is not finite counts as 0. The test has to come before the clamp, which would
    // turn a NaN into 2000000000, since std::min keeps its first argument when the comparison
    // fails.
    const double rounded = std::isfinite(value) ? orvek::core::Math::round(value) : 0.0;
    // Keeps the cast below within a 32-bit int, which ends at 2147483647; casting a double beyond
    // that is undefined. A figure of 3000000000 is therefore written as 2000000000.
    const double clamped = std::max(-2.0e9, std::min(2.0e9, rounded));
    return tarsune::world::Formatter::formatResource(static_cast<int>(clamped), false, true, false);
}

std::string StatisticsPanel::growthTexture(double growth) {
    return growth > 0.0 ? "Resources/PositiveGrowth" : "Resources/NegativeGrowth";
}

// Collects the figures and their sources in one table and then passes each row to its icons. It
// has to run again whenever the city changes, as the rows keep no link to it.
void StatisticsPanel::refresh() {
    // Counted before the test for a city, so the count also covers calls that change nothing.
    // Without a city the rows keep what they last showed.
    ++refreshCount;
    const City* city = hud.getCity();
    if (city == nullptr) {
        return;
    }
    orvek::core::LanguageManager& language = hud.getWorld().getLanguageManager();
    // May be null. The growth threshold and the morale from taxes are read from the player, and
    // both count as 0 without one.
    const tarsune::world::Player* player = city->getPlayer();
    // Read once and used for the row's figure, the first line of its hint and its icon, so the
    // three cannot disagree.
    const double growth = city->getGrowthPerTurn();

    // Joins the lines of one hint. The first entry is marked as such for the formatter, so each
    // list must begin with the row's total and name the sources after it. The inverted flag goes
    // along with every line; only pollution sets it, being the one figure here where more is
    // worse.
    auto lines = [&language](const std::vector<Line>& values, bool inverted) {
        std::string text;
        bool first = true;
        for (const auto& [key, value] : values) {
            text += tarsune::world::Formatter::formatResourceCaption(value, language.get(key), first, true, true,
                                                                     inverted);
            first = false;
        }
        return text;
    };
    // The text starts with a break but ends without one, because turnsLeft follows it and brings
    // its own. As the hint puts a break after its description too, an empty line separates the
    // description from the stored amount.
    auto accumulatedOutOf = [&language](double have, double need) {
        orvek::core::Formatter text(language.get("GUI/ResourceAccumulatedOutOf"));
        // The values fill the places in the translated text in this order, what is stored first
        // and what is needed second.
        text % oneDecimal(have) % oneDecimal(need);
        return "<br/>" + text.str();
    };
    // Takes text and not a number because the city gives the turns of a production as text; the
    // turns of growth are converted by the caller. The break at the end puts the source lines that
    // follow on a line of their own.
    auto turnsLeft = [&language](const std::string& turns) {
        orvek::core::Formatter text(language.get("GUI/ResourceTurnsLeft"));
        text % turns;
        return "<br/>" + text.str() + "<br/>";
    };

    // The growth and production rows tell what is stored before the sources.
    const std::string growthExtra =
        accumulatedOutOf(city->getGrowth(), player != nullptr ? player->getGrowthThreshold() : 0.0) +
        turnsLeft(std::to_string(city->getGrowthTurnsLeft()));
    std::string productionExtra;
    const tarsune::world::ProductionQueue& queue = city->getProductionQueue();
    // Only the entry at the head of the queue is measured against the stored production. With an
    // empty queue there is no cost to compare with and no turns to count, so the stored amount
    // stands alone.
    if (!queue.empty()) {
        const tarsune::world::Producable& head = queue.at(0).getProducable();
        // The cost is asked for at each refresh, as it depends on the world's parameters and the
        // player and not on the item alone.
        productionExtra = accumulatedOutOf(city->getProduction(),
                                           head.getCost(&hud.getWorld().getParameters(), player)) +
                          turnsLeft(city->getProductionTurnsLeft());
    } else {
        productionExtra =
            tarsune::world::Formatter::formatDecimal(city->getProduction(), language.get("GUI/ResourceAccumulated")) +
            "<br/>";
    }

    // What refresh gathers for one row: the figure for icons and caption, the text put before the
    // sources, the source lines, and whether they are formatted as inverted.
    struct Row {
        double figure;
        std::string extra;
        std::vector<Line> lines;
        bool inverted;
    };
    // Same order as ROW_KEYS. The first line of each list repeats the row's figure, under the
    // total key for habitat and morale, which are levels, and under the per-turn key for the
    // others. Fewer entries than ROWS would still compile and show the rest as 0 with no sources.
    const Row rows[ROWS] = {
        {city->getHabitat(),
         "",
         {{"GUI/ResourceTotal", city->getHabitat()},
          {"GUI/ResourcePerTurnFromCity", city->getHabitatFromCity()},
          {"GUI/ResourcePerTurnFromFaction", city->getHabitatFromFaction()},
          {"GUI/ResourcePerTurnFromAdvancements", city->getHabitatFromAdvancements()},
          {"GUI/ResourcePerTurnFromBuildings", city->getHabitatFromBuildings()},
          {"GUI/ResourcePerTurnFromPopulation", city->getHabitatFromPopulation()}},
         false},
        {growth,
         growthExtra,
         {{"GUI/ResourcePerTurn", growth},
          {"GUI/ResourcePerTurnFromNaturalGrowth", city->getGrowthPerTurnFromNaturalGrowth()},
          {"GUI/ResourcePerTurnFromMigration", city->getGrowthPerTurnFromMigration()},
          {"GUI/ResourcePerTurnFromFaction", city->getGrowthPerTurnFromFaction()},
          {"GUI/ResourcePerTurnFromAdvancements", city->getGrowthPerTurnFromAdvancements()},
          {"GUI/ResourcePerTurnFromTerritories", city->getGrowthPerTurnFromTerritories()},
          {"GUI/ResourcePerTurnFromBuildings", city->getGrowthPerTurnFromBuildings()},
          {"GUI/ResourcePerTurnFromProduction", city->getGrowthPerTurnFromProduction()},
          {"GUI/ResourcePerTurnFromStarvation", city->getGrowthPerTurnFromStarvation()},
          {"GUI/ResourcePerTurnFromRazing", city->getGrowthPerTurnFromRazing()}},
         false},
        {city->getGrossFoodPerTurn(),
         "",
         {{"GUI/ResourcePerTurn", city->getGrossFoodPerTurn()},
          {"GUI/ResourcePerTurnFromFarmers", city->getFoodPerTurnFromFarmers()},
          {"GUI/ResourcePerTurnFromMorale", city->getFoodPerTurnFromMorale()},
          {"GUI/ResourcePerTurnFromBuildings", city->getFoodPerTurnFromBuildings()}},
         false},
        {city->getGrossMineralsPerTurn(),
         "",
         {{"GUI/ResourcePerTurn", city->getGrossMineralsPerTurn()},
          {"GUI/ResourcePerTurnFromMiners", city->getMineralsPerTurnFromMiners()},
          {"GUI/ResourcePerTurnFromMorale", city->getMineralsPerTurnFromMorale()},
          {"GUI/ResourcePerTurnFromBuildings", city->getMineralsPerTurnFromBuildings()}},
         false},
        {city->getProductionPerTurn(),
         productionExtra,
         {{"GUI/ResourcePerTurn", city->getProductionPerTurn()},
          {"GUI/ResourcePerTurnFromWorkers", city->getProductionPerTurnFromWorkers()},
          {"GUI/ResourcePerTurnFromMorale", city->getProductionPerTurnFromMorale()},
          {"GUI/ResourcePerTurnFromFaction", city->getProductionPerTurnFromFaction()},
          {"GUI/ResourcePerTurnFromAdvancements", city->getProductionPerTurnFromAdvancements()},
          {"GUI/ResourcePerTurnFromTerritories", city->getProductionPerTurnFromTerritories()},
          {"GUI/ResourcePerTurnFromBuildings", city->getProductionPerTurnFromBuildings()},
          {"GUI/ResourcePerTurnFromMineralShortage", city->getProductionPerTurnFromMineralShortage()}},
         false},
        {city->getResearchPerTurn(),
         "",
         {{"GUI/ResourcePerTurn", city->getResearchPerTurn()},
          {"GUI/ResourcePerTurnFromResearchers", city->getResearchPerTurnFromScientists()},
          {"GUI/ResourcePerTurnFromMorale", city->getResearchPerTurnFromMorale()},
          {"GUI/ResourcePerTurnFromFaction", city->getResearchPerTurnFromFaction()},
          {"GUI/ResourcePerTurnFromAdvancements", city->getResearchPerTurnFromAdvancements()},
          {"GUI/ResourcePerTurnFromTerritories", city->getResearchPerTurnFromTerritories()},
          {"GUI/ResourcePerTurnFromBuildings", city->getResearchPerTurnFromBuildings()}},
         false},
        {city->getCreditsPerTurn(),
         "",
         {{"GUI/ResourcePerTurn", city->getCreditsPerTurn()},
          {"GUI/ResourcePerTurnFromTaxes", city->getCreditsPerTurnFromTaxes()},
          {"GUI/ResourcePerTurnFromMorale", city->getCreditsPerTurnFromMorale()},
          {"GUI/ResourcePerTurnFromFaction", city->getCreditsPerTurnFromFaction()},
          {"GUI/ResourcePerTurnFromAdvancements", city->getCreditsPerTurnFromAdvancements()},
          {"GUI/ResourcePerTurnFromTerritories", city->getCreditsPerTurnFromTerritories()},
          {"GUI/ResourcePerTurnFromBuildings", city->getCreditsPerTurnFromBuildings()},
          {"GUI/ResourcePerTurnFromProduction", city->getCreditsPerTurnFromProduction()},
          {"GUI/ResourcePerTurnFromBuildingUpkeep", city->getCreditsPerTurnFromBuildingUpkeep()}},
         false},
        {city->getMorale(),
         "",
         {{"GUI/ResourceTotal", city->getMorale()},
          {"GUI/ResourcePerTurnFromTaxes", player != nullptr ? player->getMoraleFromTaxes() : 0.0},
          {"GUI/ResourcePerTurnFromFaction", city->getMoraleFromFaction()},
          {"GUI/ResourcePerTurnFromAdvancements", city->getMoraleFromAdvancements()},
          {"GUI/ResourcePerTurnFromTerritories", city->getMoraleFromTerritories()},
          {"GUI/ResourcePerTurnFromBuildings", city->getMoraleFromBuildings()},
          {"GUI/ResourcePerTurnFromPollution", city->getMoraleFromPollution()},
          {"GUI/ResourcePerTurnFromHabitat", city->getMoraleFromHabitat()},
          {"GUI/ResourcePerTurnFromTakeover", city->getMoraleFromTakeover()},
          {"GUI/ResourcePerTurnFromRazing", city->getMoraleFromRazing()}},
         false},
        {city->getPollutionPerTurn(),
         "",
         {{"GUI/ResourcePerTurn", city->getPollutionPerTurn()},
          {"GUI/ResourcePerTurnFromFarmers", city->getPollutionPerTurnFromFood()},
          {"GUI/ResourcePerTurnFromMiners", city->getPollutionPerTurnFromMinerals()},
          {"GUI/ResourcePerTurnFromWorkers", city->getPollutionPerTurnFromProduction()},
          {"GUI/ResourcePerTurnFromResearchers", city->getPollutionPerTurnFromResearch()},
          {"GUI/ResourcePerTurnFromFaction", city->getPollutionPerTurnFromFaction()},
          {"GUI/ResourcePerTurnFromAdvancements", city->getPollutionPerTurnFromAdvancements()},
          {"GUI/ResourcePerTurnFromTerritories", city->getPollutionPerTurnFromTerritories()},
          {"GUI/ResourcePerTurnFromBuildings", city->getPollutionPerTurnFromBuildings()}},
         true},
    };
    for (unsigned int i = 0; i < ROWS; ++i) {
        const Row& row = rows[i];
        // Row 1 is growth, whose icon depends on the sign; the texture in its table entry is not
        // used here. A growth of -0.3 gets the falling icon, and so does 0.
        const std::string texture = i == 1 ? growthTexture(growth) : std::string(ROW_KEYS[i].texture);
        // The icons get the exact figure and the caption its rounded text: 2.4 goes in as 2.4
        // beside a caption that reads 2.
        iconRows[i]->refresh(row.figure, texture, formatFigure(row.figure));
        // The hint is put together anew each time from the row's description, the stored amounts,
        // if it has them, and the source lines. The label's hint holds the description alone and
        // stays as the constructor set it.
        iconRows[i]->setHint(
            orvek::video::Text(language.get(ROW_KEYS[i].hint) + "<br/>" + row.extra + lines(row.lines, row.inverted)),
            true);
    }
}

} // namespace tarsune::client::gui::world::city
