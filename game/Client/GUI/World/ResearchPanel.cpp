/*
 * Fills the research window with a scrollable tree of technology nodes, an advisor column with a
 * style legend, and era titles that follow the scroll. The tree is built once per set of
 * technologies and then restyled in place by refreshes, which read the controlled player's state.
 * A click on a node merely marks it as the choice; the command to the world goes out when the
 * panel is hidden. The panel receives its own show and hide messages as well as those of the
 * world, the scroll bar and the clickable nodes, and one handler sorts them by sender. Nodes,
 * connectors and legend entries are owned by their parent fields, while the panel keeps plain
 * pointers that have to be dropped together with them.
 */
#include "game/Client/GUI/World/ResearchPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Core/Alignment.h"
#include "engine/Core/Core.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/Core/Profiler.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/ScrollableField.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/TechnologyItem.h"
#include "game/Client/GUI/TechnologyItemConnector.h"
#include "game/Client/GUI/World/AdviceGrade.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/TopBar.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/City.h"
#include "game/World/Commands/StartResearch.h"
#include "game/World/Diplomacy.h"
#include "game/World/Player.h"
#include "game/World/Requirements.h"
#include "game/World/Statistics.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::world {

using orvek::core::Vector;
using tarsune::world::Player;
using tarsune::world::Technology;

namespace {

constexpr float PANEL_WIDTH = 1000.0f;
// Tall enough that the tree's eighth row stands whole above the scroll
// bar with the game's skin margins.
constexpr float PANEL_HEIGHT = 640.0f;
// Every technology is revealed at this number of tiers.
constexpr unsigned int ALL_TIERS = 4;
constexpr float LEGEND_MARGIN = 4.0f;
// Rows are spaced 2 apart, so the last gap is taken off again before the margins above and below
// are added. Four rows of height 20, for instance, would come to 4 * 22 - 2 + 8 = 94.
constexpr float LEGEND_HEIGHT = ResearchPanel::LEGEND_ITEMS * (ResearchPanel::LEGEND_ITEM_HEIGHT + 2.0f) - 2.0f +
                                2.0f * LEGEND_MARGIN;

using TechnologySet = std::unordered_set<const Technology*>;

// The cast only matches the key type of the player's set; the lookup does not change the
// technology.
bool owns(const Player& player, const Technology& technology) {
    return player.getTechnologies().count(const_cast<Technology*>(&technology)) != 0;
}

} // namespace

// Builds the frame only: the nodes come from createTree and their styles from refresh, which runs
// when the panel is shown.
ResearchPanel::ResearchPanel(WorldHUD& hud)
    : AdvisorPanel(hud.getGUI(), Vector(PANEL_WIDTH, PANEL_HEIGHT),
                   hud.getGUI().getCore()->getLanguageManager()->get("GUI/Research")),
      hud(hud) {
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    // The legend takes its rows under the advice.
    createAdvisorColumn("Advisors/Research", orvek::video::Text(language.get("Advisors/Research0")),
                        LEGEND_HEIGHT + 4.0f);
    // The legend field is placed inside the advisor column, so the column has to exist by now.
    createLegendField();
    // The tree takes the room left beside the advisor column, which is why it also has to follow
    // createAdvisorColumn.
    createTreeContainer();
    createButtonBar({}, language.get("GUI/Close"));
    // Hearing its own messages is how the panel learns that it was shown or hidden; onMessage
    // depends on it.
    addReceiver(this);
    hud.getScreen().getWorld().addReceiver(this);
}

ResearchPanel::~ResearchPanel() {
    // The nodes and connectors go with the tree field; the connectors first,
    // since they point at the nodes.
    for (TechnologyItemConnector* connector : connectors) {
        delete connector;
    }
    connectors.clear();
}

void ResearchPanel::createLegendField() {
    orvek::gui::LayoutContainer& column = *getAdvisorContainer();
    auto ownedLegendField =
        getFactory().createField(Vector(0.0f, 0.0f), Vector(column.getDimension().getX(), LEGEND_HEIGHT), nullptr);
    // The plain pointer is taken before ownership moves to the column, since createLegend still
    // has to reach the field later.
    legendField = ownedLegendField.get();
    legendField->setContentMargin(Vector(LEGEND_MARGIN, LEGEND_MARGIN));
    column.addChild(std::move(ownedLegendField));
}

// A style outside the legend falls back to the text of style 0, so the result is one of the
// LEGEND_ITEMS keys.
std::string ResearchPanel::getLegendKey(unsigned int style) {
    return "GUI/ResearchLegend" + std::to_string(style < LEGEND_ITEMS ? style : 0);
}

void ResearchPanel::createLegend(const Technology& technology) {
    // Four nodes of no technology of their own: the item needs one, and any
    // technology of the world serves; they show a caption and their style.
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    const float width = legendField->getContent().getDimension().getX();
    for (unsigned int style = 0; style < LEGEND_ITEMS; ++style) {
        auto ownedItem =
            std::make_unique<TechnologyItem>(getGUI(), technology, language.get(getLegendKey(style)), "", "");
        auto* item = ownedItem.get();
        item->setAutoSize(false);
        item->setDimension(Vector(width, LEGEND_ITEM_HEIGHT));
        item->setPosition(Vector(0.0f, static_cast<float>(style) * (LEGEND_ITEM_HEIGHT + 2.0f)));
        item->setStyle(style);
        // These nodes explain styles and borrow a technology that has nothing to do with their
        // caption, so they must not react like tree nodes.
        item->setInteractive(false);
        legendField->addChild(std::move(ownedItem));
        legendItems.push_back(item);
    }
}

// Sets up the scroll view and the three era fields without any nodes. The column width found here
// is used again by createTree for positions and by refreshTree for the scrollable width, so the
// three must stay in step.
void ResearchPanel::createTreeContainer() {
    orvek::gui::GUIFactory& factory = getFactory();
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    auto ownedTreeField = factory.createScrollableField();
    treeField = ownedTreeField.get();
    treeField->getField()->setContentMargin(Vector(2.0f, 2.0f));
    treeField->setDimension(getRoomBesideAdvisor());
    treeField->setScrollableContentDimension(
        Vector(0.0f, treeField->getField()->getContent().getDimension().getY()));
    // As many whole columns as the view holds, widened to fill it; the tree
    // scrolls a column at a time, so that no column stands cut at an edge.
    const float view = treeField->getField()->getContent().getDimension().getX();
    // At least one column is assumed even in a view narrower than COLUMN_WIDTH, which also keeps
    // the next division away from zero. A view of 700 with a COLUMN_WIDTH of 150 would hold 4
    // columns, widened to 700 / 4 = 175.
    const float columns = std::max(1.0f, std::floor(view / COLUMN_WIDTH));
    columnWidth = std::max(COLUMN_WIDTH, std::floor(view / columns));
    treeField->setScrollStep(static_cast<unsigned int>(columnWidth));
    addChild(std::move(ownedTreeField));
    // A scroll moves the eras' titles to the parts of their fields in view.
    treeField->getScrollBar()->addReceiver(this);
    for (unsigned int era = 0; era < 3; ++era) {
        const std::string text = language.get("GUI/Era" + std::to_string(era));
        auto ownedField = factory.createField(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), nullptr);
        orvek::gui::Field* field = ownedField.get();
        field->setContentMargin(Vector(4.0f, 4.0f));
        // Only the first era has a fixed place; refreshTree chains the other two to its right edge
        // once the widths are known.
        if (era == 0) {
            field->setPosition(Vector(COLUMN_MARGIN, 6.0f));
        }
        auto ownedLabel = factory.createLabel(orvek::video::Text(text));
        orvek::gui::Label* label = ownedLabel.get();
        label->setStringStyle("<style name='Large'/>");
        label->setInteractive(false);
        field->setHint(orvek::video::Text(text), true);
        field->addChild(std::move(ownedLabel));
        treeField->addChild(std::move(ownedField));
        eraFields[era] = field;
        eraLabels[era] = label;
    }
}

// Gives null for a technology without a node, such as a hidden one or one that costs nothing, so
// callers have to check.
TechnologyItem* ResearchPanel::getItem(const Technology& technology) const {
    const auto found = itemMap.find(&technology);
    return found == itemMap.end() ? nullptr : found->second;
}

// Connectors go before the nodes they point at. Afterwards every plain pointer to a deleted object
// is dropped, researchingItem included, because onMessage would otherwise read a dead node when
// the panel is hidden.
void ResearchPanel::deleteTree() {
    for (TechnologyItemConnector* connector : connectors) {
        delete connector;
    }
    for (TechnologyItem* item : items) {
        delete item;
    }
    for (TechnologyItem* item : legendItems) {
        delete item;
    }
    legendItems.clear();
    connectors.clear();
    items.clear();
    itemMap.clear();
    researchingItem = nullptr;
    // Back to the largest value, since createTree lowers it by taking minimums; left there, it
    // means that no first-tier node exists.
    tier1LeftEdge = std::numeric_limits<float>::max();
}

// Replaces the whole tree. Nodes get their place and size here but neither style nor visibility,
// so a refresh has to follow before they reflect the player.
void ResearchPanel::createTree() {
    deleteTree();
    tarsune::world::World& world = hud.getScreen().getWorld();
    // Without a controlled player the costs are asked for with a null player.
    const Player* player = world.hasController() ? &world.getController() : nullptr;
    const tarsune::world::WorldParameters* parameters = &world.getParameters();
    std::vector<Technology*> shown;
    for (Technology* technology : world.getTechnologyManager().getAll()) {
        if (!technology->isHidden() && technology->getCost(parameters, player) != 0.0) {
            shown.push_back(technology);
        }
    }
    // refreshTree relies on this order: it counts columns by comparing a node's cost with the one
    // before, so equal costs have to be neighbours.
    std::sort(shown.begin(), shown.end(), tarsune::world::TieredEntity::LessByCost{player, parameters});
    // The legend borrows a technology from the list, so an empty list leaves it empty too.
    if (!shown.empty()) {
        createLegend(*shown.front());
    }
    const tarsune::client::gui::GUIFactory& factory = hud.getCityHUD()->getClientFactory();
    for (Technology* technology : shown) {
        auto ownedItem = factory.createTechnologyItem(*technology);
        TechnologyItem* item = ownedItem.get();
        const Vector& index = technology->getIndex();
        // The index holds the row in X and the column in Y. Index (2, 3) lands at 3 column widths
        // plus the margin across and 2 row heights plus 46 down. The 46 clears the era titles,
        // which start at 6 and are 32 high, ending at 38.
        item->setPosition(Vector(columnWidth * index.getY() + COLUMN_MARGIN, ROW_HEIGHT * index.getX() + 46.0f));
        item->setAutoSize(false);
        item->setDimension(Vector(ITEM_WIDTH, ITEM_HEIGHT));
        itemMap[technology] = item;
        items.push_back(item);
        treeField->addChild(std::move(ownedItem));
        if (technology->getTier() == 1) {
            // The leftmost first-tier node marks where the second era begins; refreshTree takes
            // this distance as the width of one era.
            tier1LeftEdge = std::min(tier1LeftEdge, item->getPosition().getX());
        }
    }
    // A second pass, because a connector needs both of its nodes and a prerequisite may come later
    // in the list.
    for (TechnologyItem* item : items) {
        auto& technology = const_cast<Technology&>(item->getTechnology());
        const auto* required = technology.getRequirements().getTechnologies();
        if (required == nullptr) {
            continue;
        }
        for (Technology* prerequisite : *required) {
            TechnologyItem* from = getItem(*prerequisite);
            // A prerequisite that has no node is left without a line.
            if (from == nullptr) {
                continue;
            }
            auto ownedConnector = std::make_unique<TechnologyItemConnector>(getGUI(), *from, *item);
            auto* connector = ownedConnector.get();
            // The node keeps a plain pointer to the connector, whose owner is the tree field.
            item->addConnector(connector);
            connectors.push_back(connector);
            treeField->addChild(std::move(ownedConnector));
        }
    }
}

// Finds the technologies shown ahead of time, working outwards from what the player owns, one step
// per pass. Owned and hidden ones are not part of the result.
std::unordered_set<const Technology*> ResearchPanel::getRevealedTechnologies(const Player& player) const {
    tarsune::world::World& world = hud.getScreen().getWorld();
    const unsigned int tiers = player.isSpectator() ? ALL_TIERS : world.getParameters().getRevealedResearchTiers();
    const std::vector<Technology*> all = world.getTechnologyManager().getAll();
    TechnologySet revealed;
    // The first pass finds what can be researched now and each further one looks a step beyond,
    // hence one more than the tiers. With 1 tier and A owned in a chain A, B, C, D, the first pass
    // adds B, the second adds C, and D stays out. At ALL_TIERS requirements are not asked, so a
    // single pass is enough.
    const unsigned int passes = tiers >= ALL_TIERS ? 1 : tiers + 1;
    for (unsigned int pass = 0; pass < passes; ++pass) {
        // Requirements are tested against a copy from before the pass. Testing against the growing
        // set would let a chain unfold within one pass, depending on the order of the list.
        const TechnologySet before = revealed;
        for (Technology* technology : all) {
            if (technology->isHidden() || owns(player, *technology) || revealed.count(technology) != 0) {
                continue;
            }
            if (tiers >= ALL_TIERS || technology->getRequirements().isSatisfied(player, before)) {
                revealed.insert(technology);
            }
        }
    }
    return revealed;
}

void ResearchPanel::refresh() {
    refreshTree();
    refreshAdvice();
}

// Restyles the existing nodes for the controlled player, then derives the scrollable width from
// the visible ones, then the era fields from that width. The order matters, as each step uses the
// result of the one before.
void ResearchPanel::refreshTree() {
    const orvek::core::Profiler profiler("ResearchPanel::refreshTree", true);
    // The choice is read anew from the player's current research below, so it stays null when no
    // node matches.
    researchingItem = nullptr;
    tarsune::world::World& world = hud.getScreen().getWorld();
    if (!world.hasController()) {
        return;
    }
    Player& player = world.getController();
    const tarsune::world::WorldParameters* parameters = &world.getParameters();
    const TechnologySet revealed = getRevealedTechnologies(player);
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    float width = 0.0f;
    // Nodes were created only for costs other than zero, so starting from zero lets the first
    // visible one open a column.
    double lastCost = 0.0;
    for (TechnologyItem* item : items) {
        const Technology& technology = item->getTechnology();
        // Each node starts out hidden and not researchable, and the branches below raise it from
        // there. One that matches no branch stays out of sight.
        item->setStyle(TechnologyItem::STYLE_NOT_RESEARCHABLE);
        item->setVisible(false, true);
        if (technology.isHidden()) {
            continue;
        }
        if (owns(player, technology)) {
            item->setCenterCaption(technology.getDisplayName());
            item->setStyle(TechnologyItem::STYLE_RESEARCHED);
            item->setVisible(true, true);
            // An owned technology can't be chosen, so its clicks no longer reach the panel.
            item->removeReceiver(this);
        } else if (technology.getRequirements().isSatisfied(player)) {
            // Listening is what makes a node clickable: the handler takes a press from any node
            // without checking the requirements again.
            item->addReceiver(this);
            if (player.getResearchingTechnology() == &technology) {
                item->setStyle(TechnologyItem::STYLE_RESEARCHING);
                researchingItem = item;
            } else {
                item->setStyle(TechnologyItem::STYLE_RESEARCHABLE);
            }
            std::string turns;
            // A language text that does not fit the formatter costs only the turns line; the node
            // still appears with its name.
            try {
                turns = (orvek::core::Formatter(language.get("GUI/TURNS")) %
                         player.getResearchTurnsRequired(technology))
                            .str();
            } catch (const std::exception& error) {
                ORVEK_WARNING(std::string("The research turns cannot be shown: ") + error.what());
            }
            item->setCenterCaption(technology.getDisplayName() + "<br/>" + turns);
            item->setVisible(true, true);
        } else if (revealed.count(&technology) != 0) {
            item->setCenterCaption(technology.getDisplayName());
            item->setVisible(true, true);
            item->removeReceiver(this);
        }
        if (item->isVisible()) {
            const double cost = technology.getCost(parameters, &player);
            // One column for each cost step.
            if (cost != lastCost) {
                width += columnWidth;
                lastCost = cost;
            }
        }
    }
    treeField->setScrollableContentDimension(
        Vector(width, treeField->getScrollableContent()->getDimension().getY()));

    // Each era is at most this wide, and a later one gets what is left of the tree. With m = 800
    // and a width of 1000 the fields are 790, 188 and -674 wide, so the third is hidden. Without a
    // first-tier node m is the largest float: the first era takes the full width and the other two
    // turn negative and vanish.
    const float m = tier1LeftEdge;
    orvek::gui::Field* era0 = eraFields[0];
    era0->setDimension(Vector(std::min(m, width) - 10.0f, 32.0f));
    eraLabels[0]->align(orvek::core::Alignment::CENTER);
    orvek::gui::Field* era1 = eraFields[1];
    era1->setDimension(Vector(std::min(m, width - m) - 12.0f, era0->getDimension().getY()));
    era1->setPosition(Vector(era0->getPosition().getX() + era0->getDimension().getX() + 4.0f, era0->getPosition().getY()));
    // Set on every refresh in both directions, so an era comes back once the revealed tree reaches
    // it.
    era1->setVisible(era1->getDimension().getX() > 1.0f, true);
    eraLabels[1]->align(orvek::core::Alignment::CENTER);
    orvek::gui::Field* era2 = eraFields[2];
    era2->setDimension(Vector(std::min(m, width - 2.0f * m) - 74.0f, era1->getDimension().getY()));
    era2->setPosition(Vector(era1->getPosition().getX() + era1->getDimension().getX() + 4.0f, era1->getPosition().getY()));
    era2->setVisible(era2->getDimension().getX() > 1.0f, true);
    eraLabels[2]->align(orvek::core::Alignment::CENTER);
    // Comes last because it reads the final positions and widths of the fields.
    placeEraTitles();

    sortTree();
    // Connectors follow once their nodes have their new style and visibility.
    for (TechnologyItemConnector* connector : connectors) {
        connector->refresh();
    }
}

void ResearchPanel::placeEraTitles() {
    // An era's field may be far wider than the view (the first era's spans
    // every column before the second era's): its title stands in the middle
    // of the part of the field the view shows, never beyond the field.
    const float offset = static_cast<float>(treeField->getScrollOffset());
    const float view = treeField->getField()->getContent().getDimension().getX();
    for (unsigned int era = 0; era < 3; ++era) {
        orvek::gui::Label& label = *eraLabels[era];
        orvek::gui::Container* content = label.getParent();
        if (content == nullptr) {
            continue;
        }
        // The left edge of the field's content in tree coordinates, the same ones the scroll
        // offset is compared with.
        const float left = eraFields[era]->getPosition().getX() + content->getPosition().getX();
        const float width = content->getDimension().getX();
        const float title = label.getDimension().getX();
        const float shownLeft = std::max(left, offset);
        const float shownRight = std::min(left + width, offset + view);
        // For a content from 0 to 2000, an offset of 500, a view of 700 and a title of 200, the
        // visible part is 500 to 1200 and the title starts at (500 + 1200 - 200) / 2 = 750. A
        // field wholly out of view has its title centred on itself.
        float x = shownRight > shownLeft ? (shownLeft + shownRight - title) / 2.0f - left : (width - title) / 2.0f;
        // Near an edge the title stops at the field's end: at an offset of 1900 the same title
        // would start at 1850 and is held at 1800. One wider than its field starts at 0, since the
        // lower bound is applied last.
        x = std::max(0.0f, std::min(x, width - title));
        label.setPosition(Vector(std::floor(x), label.getPosition().getY()));
    }
}

// Called after node styles change, on a refresh and on a click, so the children's order fits their
// current priorities.
void ResearchPanel::sortTree() {
    treeField->getScrollableContent()->sortChildrenByPriority();
}

void ResearchPanel::refreshAdvice() {
    tarsune::world::World& world = hud.getScreen().getWorld();
    if (!world.hasController()) {
        return;
    }
    const Player& player = world.getController();
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    const unsigned int grade = AdviceGrade::research(world, player);
    // Grade 0 keeps its own text even when no rival is known.
    if (grade != 0 && !AdviceGrade::knowsRival(player)) {
        // Until a rival is met there is nothing to measure the research
        // against: the advisor speaks of the player's own.
        orvek::core::Formatter advice(language.get(UNMET_ADVICE_KEY));
        advice % orvek::core::Formatter::formatDecimal(player.getResearchPerTurn(true), 1, true);
        getAdviceLabel()->setCaption(orvek::video::Text(advice.str()), true);
        return;
    }
    const bool pact = !player.getDiplomacy().getResearchPartners().empty();
    getAdviceLabel()->setCaption(
        orvek::video::Text(language.get(getAdviceKey(language, grade, player.getEra(), pact))), true);
}

// Tries the most specific text first and falls back to the plain one. Grade 3 in era 1 with a pact
// looks for "Advisors/Research3Pact", then "Advisors/Research3Era1", and ends at
// "Advisors/Research3", which is returned without a check.
std::string ResearchPanel::getAdviceKey(const orvek::core::LanguageManager& language, unsigned int grade,
                                        unsigned int era, bool researchPact) {
    // A line that names what lies ahead in the tree has one form per era;
    // the others speak of the comparison alone.
    const std::string key = "Advisors/Research" + std::to_string(grade);
    if (const std::string withPact = key + "Pact"; researchPact && language.contains(withPact) != nullptr) {
        return withPact;
    }
    const std::string ofEra = key + "Era" + std::to_string(era);
    return language.contains(ofEra) != nullptr ? ofEra : key;
}

void ResearchPanel::refreshTopBar() const {
    // The top bar may be absent, in which case there is nothing to update.
    if (TopBar* top = hud.getTopBar()) {
        top->refreshResearchLabel();
    }
}

void ResearchPanel::onMessage(const orvek::core::Message& message) {
    AdvisorPanel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    const unsigned int type = message.getType();
    tarsune::world::World& world = hud.getScreen().getWorld();
    if (sender == this) {
        if (type == orvek::gui::MessageType::SHOWN) {
            ORVEK_DEBUG("Research window opened");
            // World messages are ignored while the panel is hidden, so opening has to catch up on
            // everything at once.
            refresh();
        } else if (type == orvek::gui::MessageType::HIDDEN && researchingItem != nullptr && world.hasController()) {
            // The node holds a const technology while the command needs a mutable one, so it is
            // looked up by name in the world; null means the world no longer has it.
            Technology* technology = world.getTechnologyManager().contains(researchingItem->getTechnology().getName());
            if (technology == nullptr) {
                ORVEK_WARNING("The research target \"" + researchingItem->getTechnology().getName() +
                              "\" is no longer known.");
                return;
            }
            // Sent once on closing, so trying out several nodes gives a single command for the
            // last one chosen.
            ServerCommand::perform(getGUI(), tarsune::world::StartResearch(*technology), world);
        }
        if (type == orvek::gui::MessageType::HIDDEN) {
            refreshTopBar();
        }
        return;
    }
    if (sender == &world) {
        if (!isVisible()) {
            return;
        }
        if (type == tarsune::world::WorldMessage::CITY_CHANGED) {
            const auto* city = static_cast<const tarsune::world::City*>(message.getData());
            // Only the controlled player's own cities matter here; a message without a city, or a
            // city without an owner, is passed over.
            if (city != nullptr && city->getPlayer() != nullptr && city->getPlayer()->isController()) {
                refresh();
            }
        } else if (type == tarsune::world::WorldMessage::PROCESSING_FINISHED) {
            refresh();
        }
        return;
    }
    if (sender == treeField->getScrollBar()) {
        // Scrolling moves nothing but the titles, so no full refresh is needed.
        if (type == orvek::gui::MessageType::ACTIVATED) {
            placeEraTitles();
        }
        return;
    }
    if (type != orvek::gui::MessageType::PRESSED) {
        return;
    }
    for (TechnologyItem* item : items) {
        if (sender == item) {
            // The former choice is reset before the new one is marked; in this order a second
            // click on the same node still leaves it marked as researching.
            if (researchingItem != nullptr) {
                researchingItem->setStyle(TechnologyItem::STYLE_RESEARCHABLE);
            }
            researchingItem = item;
            item->setStyle(TechnologyItem::STYLE_RESEARCHING);
            sortTree();
            refreshTopBar();
            return;
        }
    }
}

} // namespace tarsune::client::gui::world
