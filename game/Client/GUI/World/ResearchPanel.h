#pragma once

#include <limits>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/Client/GUI/World/AdvisorPanel.h"

namespace orvek::core {
class LanguageManager;
} // namespace orvek::core

namespace orvek::gui {
class Field;
class Label;
class ScrollableField;
} // namespace orvek::gui

namespace tarsune::world {
class Player;
class Technology;
} // namespace tarsune::world

namespace tarsune::client::gui {
class TechnologyItem;
class TechnologyItemConnector;
} // namespace tarsune::client::gui

namespace tarsune::client::gui::world {

class WorldHUD;

// The research tree: every technology the player has researched, can
// research now or may see ahead, placed by its cell in the world's research
// tree and joined to what it requires, beside the research advisor. A press
// on a researchable node makes it the target; the choice is applied to the
// player and sent to the game server when the panel is hidden.
class ResearchPanel : public AdvisorPanel {
public:
    // Node size and the grid of the tree's cells. A column is at least
    // COLUMN_WIDTH wide; the columns widen so that the tree's view holds a
    // whole number of them, and the tree scrolls by a column.
    static constexpr float ITEM_WIDTH = 260.0f;
    static constexpr float ITEM_HEIGHT = 48.0f;
    static constexpr float COLUMN_WIDTH = 350.0f;
    static constexpr float ROW_HEIGHT = 60.0f;
    // Between a column's left edge and its nodes.
    static constexpr float COLUMN_MARGIN = 6.0f;
    // One legend row per node style, under the advice; room for a caption
    // of two lines.
    static constexpr float LEGEND_ITEM_HEIGHT = 40.0f;
    static constexpr unsigned int LEGEND_ITEMS = 4;

    explicit ResearchPanel(WorldHUD& hud);
    ~ResearchPanel() override;

    // Replaces the tree's nodes and connectors by those of the world's
    // technologies.
    void createTree();
    void refresh();
    // Styles, captions and visibility of the nodes, the tree's width and
    // the eras from the controlled player.
    void refreshTree();
    void refreshAdvice();

    void onMessage(const orvek::core::Message& message) override;

    // The technologies of the tree that the player may see ahead beside
    // those it owns or can research: R passes of "researchable once the
    // set so far is owned" (every technology for R = 4 or a spectator). The
    // player is left unchanged.
    std::unordered_set<const tarsune::world::Technology*> getRevealedTechnologies(
        const tarsune::world::Player& player) const;

    WorldHUD& getHUD() const { return hud; }
    TechnologyItem* getItem(const tarsune::world::Technology& technology) const;
    TechnologyItem* getResearchingItem() const { return researchingItem; }
    const std::vector<TechnologyItem*>& getItems() const { return items; }
    const std::vector<TechnologyItemConnector*>& getConnectors() const { return connectors; }
    orvek::gui::ScrollableField* getTreeField() const { return treeField; }
    orvek::gui::Field* getEraField(unsigned int era) const { return eraFields[era]; }
    orvek::gui::Label* getEraLabel(unsigned int era) const { return eraLabels[era]; }
    // Puts each era's title in the middle of the part of its field that the
    // tree's view shows, inside the field; done on every refresh and scroll.
    void placeEraTitles();
    float getTier1LeftEdge() const { return tier1LeftEdge; }
    // The width of a column of the tree as laid out in its view.
    float getColumnWidth() const { return columnWidth; }
    // The legend's rows, styles 0 to 3 from the top; empty until a tree
    // with at least one technology is made.
    const std::vector<TechnologyItem*>& getLegendItems() const { return legendItems; }
    orvek::gui::Field* getLegendField() const { return legendField; }
    // The language text key of the legend's caption of a node style.
    static std::string getLegendKey(unsigned int style);
    // The language text key of the research advisor's line for a grade (0
    // to 5) in an era (0 to 2): the grade's line of that era where the
    // table has one, else the grade's own line. While a research pact
    // stands, the grade's line for that ("Pact" after the grade) where the
    // table has one: the advisor does not advise a pact the faction has.
    static std::string getAdviceKey(const orvek::core::LanguageManager& language, unsigned int grade,
                                    unsigned int era, bool researchPact = false);
    // The advisor's line while no rival has been met: the player's own
    // research a turn (its one slot), compared with nobody's.
    static constexpr const char* UNMET_ADVICE_KEY = "Advisors/ResearchUnmet";

private:
    // The top bar tells the research chosen here.
    void refreshTopBar() const;
    void createLegendField();
    void createTreeContainer();
    void createLegend(const tarsune::world::Technology& technology);
    void deleteTree();
    void sortTree();

    WorldHUD& hud;
    orvek::gui::Field* legendField = nullptr;
    std::vector<TechnologyItem*> legendItems;
    orvek::gui::ScrollableField* treeField = nullptr;
    orvek::gui::Field* eraFields[3] = {nullptr, nullptr, nullptr};
    orvek::gui::Label* eraLabels[3] = {nullptr, nullptr, nullptr};
    TechnologyItem* researchingItem = nullptr;
    std::map<const tarsune::world::Technology*, TechnologyItem*> itemMap;
    std::vector<TechnologyItem*> items;
    std::vector<TechnologyItemConnector*> connectors;
    float tier1LeftEdge = std::numeric_limits<float>::max();
    float columnWidth = COLUMN_WIDTH;
};

} // namespace tarsune::client::gui::world
