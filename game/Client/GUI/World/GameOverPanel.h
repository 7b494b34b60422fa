#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GUI/Container.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/Panel.h"
#include "engine/GUI/VisibilityGroup.h"

namespace orvek::gui {
class Button;
class Graph;
class LayoutContainer;
class List;
} // namespace orvek::gui

namespace tarsune::world {
class Player;
class Statistics;
class World;
} // namespace tarsune::world

namespace tarsune::client::gui {
class Highlight;
}

namespace tarsune::client::gui::world {

class WorldHUD;

// The end of a game: who won and how, and the statistics of every player over
// the turns. A list of six categories opens the demographics table (one row
// per faction player with its latest scores) or a graph of one score history
// per faction player. Continue only hides the panel; Exit leaves the game for
// the main menu.
class GameOverPanel : public orvek::gui::Panel {
public:
    static const orvek::core::Vector CATEGORY_LIST_DIMENSION;
    static const orvek::core::Vector CATEGORY_CONTAINER_DIMENSION;

    // A field that draws one score history of every faction player.
    class GraphContainer : public orvek::gui::Field {
    public:
        using History = const std::vector<double>& (tarsune::world::Statistics::*)() const;

        GraphContainer(GameOverPanel& panel, History history);

        // Feeds the graph with the history of every faction player.
        void refresh();
        orvek::gui::Graph* getGraph() const { return graph; }

    private:
        GameOverPanel& panel;
        orvek::gui::Graph* graph;
        tarsune::world::World* world;
        History history;
    };

    class TotalContainer : public GraphContainer {
    public:
        explicit TotalContainer(GameOverPanel& panel);
    };
    class DiplomacyContainer : public GraphContainer {
    public:
        explicit DiplomacyContainer(GameOverPanel& panel);
    };
    class EconomyContainer : public GraphContainer {
    public:
        explicit EconomyContainer(GameOverPanel& panel);
    };
    class MilitaryContainer : public GraphContainer {
    public:
        explicit MilitaryContainer(GameOverPanel& panel);
    };
    class ResearchContainer : public GraphContainer {
    public:
        explicit ResearchContainer(GameOverPanel& panel);
    };

    // The table of every faction player with its latest scores.
    class DemographicsContainer : public orvek::gui::Container {
    public:
        explicit DemographicsContainer(GameOverPanel& panel);

        void refresh();
        orvek::gui::List* getTable() const { return table; }
        // The row caption of one player.
        std::string caption(const tarsune::world::Player& player) const;

    private:
        GameOverPanel& panel;
        orvek::gui::List* table;
    };

    explicit GameOverPanel(WorldHUD& hud);
    ~GameOverPanel() override;

    // Refreshes the six views: demographics, then the five graphs.
    void refresh();
    void onMessage(const orvek::core::Message& message) override;

    // A latest score as the table writes it: rounded, halves away from zero.
    static std::string formatScore(double score);

    WorldHUD& getHUD() const { return hud; }
    orvek::gui::List* getCategoryList() const { return categoryList; }
    orvek::gui::Button* getContinueButton() const { return continueButton; }
    orvek::gui::Button* getExitButton() const { return exitButton; }
    DemographicsContainer* getDemographicsContainer() const { return demographicsContainer; }
    TotalContainer* getTotalContainer() const { return totalContainer; }
    DiplomacyContainer* getDiplomacyContainer() const { return diplomacyContainer; }
    EconomyContainer* getEconomyContainer() const { return economyContainer; }
    MilitaryContainer* getMilitaryContainer() const { return militaryContainer; }
    ResearchContainer* getResearchContainer() const { return researchContainer; }

private:
    tarsune::world::World& getWorld() const;
    orvek::gui::Component* viewOf(const std::string& category) const;

    DemographicsContainer* demographicsContainer = nullptr;
    orvek::gui::LayoutContainer* buttonContainer = nullptr;
    orvek::gui::Container* categoryContainer = nullptr;
    orvek::gui::List* categoryList = nullptr;
    orvek::gui::Button* continueButton = nullptr;
    DiplomacyContainer* diplomacyContainer = nullptr;
    EconomyContainer* economyContainer = nullptr;
    orvek::gui::Button* exitButton = nullptr;
    std::unique_ptr<tarsune::client::gui::Highlight> highlight;
    WorldHUD& hud;
    MilitaryContainer* militaryContainer = nullptr;
    ResearchContainer* researchContainer = nullptr;
    TotalContainer* totalContainer = nullptr;
    orvek::gui::VisibilityGroup visibilityGroup;
};

} // namespace tarsune::client::gui::world
