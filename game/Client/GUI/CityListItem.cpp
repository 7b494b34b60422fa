/*
 * Builds and runs one city's row: refresh reads the city and fills the summary, the job fields,
 * the locks and the production list, while the child widgets report back through onMessage, which
 * tells them apart by sender. Player actions become world commands, some performed on the local
 * city at once and some only sent. A drag takes two messages, with dragSource carrying the job it
 * began in from the first to the second. The production list keeps side tables of buttons and rows
 * that must be rebuilt together with its items.
 */
#include "game/Client/GUI/CityListItem.h"

#include <cmath>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Factory.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Audio/SoundSource.h"
#include "engine/Core/Alignment.h"
#include "engine/Core/Color.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/Core.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/StringStyle.h"
#include "engine/Video/Text.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/AssignmentContainer.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/World/BuildingType.h"
#include "game/World/City.h"
#include "game/World/Commands/PurchaseProduction.h"
#include "game/World/Commands/SetProduction.h"
#include "game/World/Commands/ToggleColonistLock.h"
#include "game/World/Commands/TransferColonists.h"
#include "game/World/Formatter.h"
#include "game/World/InfiniteProducable.h"
#include "game/World/OperationType.h"
#include "game/World/Player.h"
#include "game/World/ProductionItem.h"
#include "game/World/ProductionQueue.h"
#include "game/World/TurnCount.h"
#include "game/World/UnitDesign.h"
#include "game/World/World.h"

namespace tarsune::client::gui {

using orvek::core::Vector;

namespace {

// The job index is shared by the fields, the lock buttons, the textures and the commands: 0
// farmers, 1 miners, 2 workers, 3 scientists. Changing the order in one place would move or lock
// the wrong colonists.
constexpr unsigned int JOBS = 4;
constexpr float FIELD_WIDTH = 164.0f;
constexpr float LINE_HEIGHT = 20.0f;
// A field and its lock take 164 + 20 = 184 of this width, so the next field no longer fits beside
// them and flows to the second line.
constexpr float COLUMN_WIDTH = 188.0f;
// Two lines of 20 with 4 between them.
constexpr float COLUMN_HEIGHT = 44.0f;
// The summary's two lines: the name line in the large style and the figures.
constexpr float SUMMARY_HEIGHT = 44.0f;

const char* const COLONIST_TEXTURES[JOBS] = {"Resources/FoodColonist", "Resources/MineralsColonist",
                                             "Resources/ProductionColonist", "Resources/ResearchColonist"};

// A figure rounded half away from zero, signed and coloured: green from 0 up,
// red below.
std::string formatted(double value) {
    // Infinity and NaN become 0, because converting them to int is undefined.
    const double rounded = std::isfinite(value) ? orvek::core::Math::round(value) : 0.0;
    // The bounds lie inside the range of a 32-bit int, so the cast below cannot overflow: 3.0e9 is
    // shown as 2000000000.
    const double clamped = std::max(-2.0e9, std::min(2.0e9, rounded));
    return tarsune::world::Formatter::formatResource(static_cast<int>(clamped), true, true, false);
}

} // namespace

CityListItem::CityListItem(orvek::gui::GUI& gui, tarsune::world::City& city)
    : orvek::gui::AbstractListItem(gui, orvek::core::toString(city.getID())), city(city) {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();

    auto ownedImageColumn = factory.createContainer(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f));
    imageColumn = ownedImageColumn.get();
    // The height is 44 + 4 + 44 = 92: summary, gap and controls. applyAutoSize takes the row's
    // height from this column, so a change to either part has to reach this sum.
    imageColumn->setDimension(Vector(32.0f, SUMMARY_HEIGHT + 4.0f + COLUMN_HEIGHT));
    auto ownedImage = factory.createImage(Vector(0.0f, 0.0f), Vector(32.0f, 32.0f), "Orders/BuildCity");
    orvek::gui::Image* image = ownedImage.get();
    image->setInteractive(false);
    imageColumn->addChild(std::move(ownedImage));
    image->align(orvek::core::Alignment::CENTER);
    const float left = imageColumn->getDimension().getX() + 4.0f;

    auto ownedSummaryLabel = factory.createLabel(orvek::video::Text(""));
    summaryLabel = ownedSummaryLabel.get();
    summaryLabel->setPosition(Vector(left, 0.0f));
    summaryLabel->setMinDimension(Vector(0.0f, SUMMARY_HEIGHT));
    summaryLabel->setWordCut(true);
    summaryLabel->setInteractive(false);

    auto ownedControls = factory.createLayoutContainer(factory.createFlowLayout(0, orvek::gui::Layout::GAP_DEFAULT));
    controls = ownedControls.get();
    controls->setPosition(Vector(left, summaryLabel->getDimension().getY() + 4.0f));

    auto ownedProductionDropList = factory.createDropList(Vector(0.0f, 0.0f), Vector(120.0f, LINE_HEIGHT));
    productionDropList = ownedProductionDropList.get();

    std::unique_ptr<orvek::gui::LayoutContainer> ownedColumns[2];
    for (std::size_t c = 0; c < 2; ++c) {
        ownedColumns[c] = factory.createLayoutContainer(factory.createFlowLayout(0, orvek::gui::Layout::GAP_DEFAULT));
        ownedColumns[c]->setDimension(Vector(COLUMN_WIDTH, COLUMN_HEIGHT));
        columns[c] = ownedColumns[c].get();
    }
    for (unsigned int i = 0; i < JOBS; ++i) {
        auto ownedField = std::make_unique<AssignmentContainer>(getGUI());
        AssignmentContainer* field = ownedField.get();
        field->setDimension(Vector(FIELD_WIDTH, LINE_HEIGHT));
        auto ownedLock = factory.createImageButton();
        orvek::gui::ImageButton* lock = ownedLock.get();
        lock->setDimension(Vector(LINE_HEIGHT, LINE_HEIGHT));
        // Jobs 0 and 1 go to the left column, 2 and 3 to the right. Each field is added before its
        // lock, which puts the lock to its right.
        orvek::gui::LayoutContainer* column = columns[i < 2 ? 0 : 1];
        column->addChild(std::move(ownedField));
        column->addChild(std::move(ownedLock));
        field->addReceiver(this);
        lock->addReceiver(this);
        // The vectors hold plain pointers in job order; the columns own the widgets. onMessage
        // relies on both vectors having an entry for each job.
        populationFields.push_back(field);
        lockButtons.push_back(lock);
    }

    controls->addChild(std::move(ownedColumns[0]));
    controls->addChild(std::move(ownedColumns[1]));
    controls->addChild(std::move(ownedProductionDropList));
    addChild(std::move(ownedImageColumn));
    addChild(std::move(ownedSummaryLabel));
    addChild(std::move(ownedControls));
    setContentMargin(orvek::core::Box(Vector(2.0f, 0.0f), Vector(2.0f, 0.0f)));
    setHandleSelf(true);
    productionDropList->addReceiver(this);
}

CityListItem::CityListItem(const CityListItem& other) : orvek::gui::AbstractListItem(other), city(other.city) {
    ORVEK_THROW("Not implemented.");
}

CityListItem::~CityListItem() = default;

// Goes through the copy constructor, which throws, so no copy is ever returned.
CityListItem* CityListItem::clone() const { return new CityListItem(*this); }

// Climbs from the field through its parents to the nearest city row, then checks that the field is
// one of that row's four job fields. A null field, or one with no city row above it, gives null.
CityListItem* CityListItem::rowOf(const orvek::gui::Component* field) {
    for (const orvek::gui::Component* at = field; at != nullptr; at = at->getParent()) {
        if (auto* row = dynamic_cast<CityListItem*>(const_cast<orvek::gui::Component*>(at))) {
            for (AssignmentContainer* own : row->populationFields) {
                if (own == field) {
                    return row;
                }
            }
            // Another widget inside the row, such as the drop list, ends here: the search does not
            // go on to rows further out.
            return nullptr;
        }
    }
    return nullptr;
}

void CityListItem::setDimension(const Vector& dimension) {
    ContentContainer::setDimension(dimension);
    // The base constructor sizes the row before the children exist.
    if (controls == nullptr) {
        return;
    }
    // Read after the base call, so it is the new width inside the margins. With 800 here, extent
    // is 800 - 32 - 4 = 764.
    const float width = getContent().getDimension().getX();
    const float extent = width - imageColumn->getDimension().getX() - 4.0f;
    // Both lines of the summary stay whole: the controls stand below them.
    summaryLabel->setMinDimension(Vector(extent, SUMMARY_HEIGHT));
    summaryLabel->setMaxDimension(Vector(extent, SUMMARY_HEIGHT));
    controls->setDimension(Vector(extent, COLUMN_HEIGHT));
    // Fields 0 and 2 stand for their columns, whose two lines are equally wide: 164 + 20 + 164 +
    // 20 = 368.
    const float fields = populationFields[0]->getDimension().getX() + lockButtons[0]->getDimension().getX() +
                         populationFields[2]->getDimension().getX() + lockButtons[2]->getDimension().getX();
    // The drop list takes what the columns leave: 764 - 16 - 368 = 380. With an extent under 384
    // the difference is negative and the width becomes 0.
    productionDropList->setDimension(Vector(std::max(0.0f, extent - 16.0f - fields), COLUMN_HEIGHT));
}

// Keeps the width and fixes the height to the image column's. The qualified call passes by this
// class's own setDimension, so the summary and controls are not sized again here.
void CityListItem::applyAutoSize() {
    if (!isAutoSize()) {
        return;
    }
    Component::applyAutoSize();
    ContentContainer::setDimension(Vector(getDimension().getX(), imageColumn->getDimension().getY()));
}

void CityListItem::refresh() {
    refreshLabel();
    refreshProductionDropList();
    refreshPopulationFields();
    refreshPopulationLockButtons();
}

// Joins three texts into one caption: a parsed head, the city's name as plain text, and a parsed
// tail with the figures. Only the head and tail may hold markup.
void CityListItem::refreshLabel() {
    orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    orvek::video::Video& video = getGUI().getVideo();
    auto hinted = [&language](const std::string& key, const std::string& icon) {
        // Every figure's icon at the caption's small size, whatever its picture's.
        return "<hint>" + language.get(key) + "</hint><icon texture='" + icon + "' width='16' height='16'/> ";
    };

    std::string head = "<style name='Large'/>";
    const tarsune::world::Player* player = city.getPlayer();
    if (player != nullptr && player->getHeadquarters() == &city) {
        head += "<icon texture='Buildings/HeadquartersIconSmall'/> ";
    }
    // Parsed before the name is appended, so the name never passes through the parser.
    orvek::video::Text caption(head);
    caption.parse(video);

    // The name is the player's: shown as written, in the style in force.
    std::string name = city.getName();
    // A line break in the name would push the figures off the summary's two lines, so each one
    // becomes a space.
    for (char& letter : name) {
        if (letter == '\n' || letter == '\r') {
            letter = ' ';
        }
    }
    orvek::video::Text plainName = orvek::video::Text::fromPlainLine(name);
    plainName.setStringStyle(orvek::video::StringStyle(*video.getStringStyleManager(), "<style name='Large'/>"));
    caption << plainName;

    // The caption both selects the language key for the wording and fills the placeholder in it.
    const std::string turnsLeft = city.getGrowthTurnsLeftCaption();
    orvek::core::Formatter turns(language.get(tarsune::world::TurnCount::keyOf(language, "GUI/(TURNS)", turnsLeft)));
    turns % turnsLeft;
    const double growth = city.getGrowthPerTurn();
    // The tail is parsed as a text of its own, so it names the large style again rather than
    // relying on the head's.
    std::string tail = "<style name='Large'/> " + hinted("GUI/PopulationHint", "Resources/Population") +
                       orvek::core::toString(city.getPopulation()) + " <style name='Default'/>" + turns.str();
    tail += "<br/>" + hinted("GUI/HabitatHint", "Resources/Habitat") + formatted(city.getHabitat());
    tail += "  " +
            hinted("GUI/GrowthHint", growth >= 0.0 ? "Resources/PositiveGrowth" : "Resources/NegativeGrowth") +
            formatted(growth);
    // Each name yields both a language key and an icon: "Food" gives GUI/FoodHint and
    // Resources/Food. A new figure needs both under its name.
    const std::pair<const char*, double> figures[] = {
        {"Food", city.getGrossFoodPerTurn()},       {"Minerals", city.getGrossMineralsPerTurn()},
        {"Production", city.getProductionPerTurn()}, {"Research", city.getResearchPerTurn()},
        {"Credits", city.getCreditsPerTurn()},      {"Morale", city.getMorale()},
        {"Pollution", city.getPollutionPerTurn()}};
    for (const auto& [figure, value] : figures) {
        tail += "  " + hinted(std::string("GUI/") + figure + "Hint", std::string("Resources/") + figure) +
                formatted(value);
    }
    orvek::video::Text rest(tail);
    rest.parse(video);
    caption << rest;
    summaryLabel->setCaption(caption, false);
}

void CityListItem::refreshPopulationFields() {
    // The limit is capped while still unsigned, so that the cast to int cannot turn a huge value
    // negative. Farmers and miners are the jobs given a limit here; workers and scientists get
    // none.
    populationFields[0]->setIconsMax(static_cast<int>(std::min(city.getFarmersMax(), 1000000u)));
    refreshField(*populationFields[0], static_cast<int>(city.getFarmers()), COLONIST_TEXTURES[0]);
    populationFields[1]->setIconsMax(static_cast<int>(std::min(city.getMinersMax(), 1000000u)));
    refreshField(*populationFields[1], static_cast<int>(city.getMiners()), COLONIST_TEXTURES[1]);
    refreshField(*populationFields[2], static_cast<int>(city.getWorkers()), COLONIST_TEXTURES[2]);
    refreshField(*populationFields[3], static_cast<int>(city.getScientists()), COLONIST_TEXTURES[3]);
}

void CityListItem::refreshField(AssignmentContainer& field, int count, const std::string& texture) {
    // The icons in the player's hand are not shown in the field they left.
    if (auto* hand = dynamic_cast<IconsContainer*>(getGUI().getDragComponent());
        hand != nullptr && hand->getFrom() == &field) {
        // With 5 farmers and 2 of them in the hand, the field shows 3. Icons taken from another
        // field leave this count alone.
        count -= static_cast<int>(hand->getIcons().size());
    }
    // The city's count can fall below the number in the hand during a drag, so the difference is
    // held at 0.
    field.refresh(static_cast<double>(std::max(count, 0)), texture, "");
}

void CityListItem::refreshPopulationLockButtons() {
    orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    const std::vector<bool>& locks = city.getColonistLocks();
    // Bounded by both sizes, so a lock list of another length than the buttons reads past neither.
    for (std::size_t i = 0; i < locks.size() && i < lockButtons.size(); ++i) {
        orvek::gui::Image* image = lockButtons[i]->getImage();
        image->setTexture(locks[i] ? "GUI/Locked1" : "GUI/Locked0");
        image->setColor(locks[i] ? orvek::core::Color::RED : orvek::core::Color::WHITE);
        lockButtons[i]->setHint(
            orvek::video::Text(language.get(locks[i] ? "GUI/AllocationLocked" : "GUI/AllocationUnlocked")), true);
    }
}

// Rebuilds the list with the head of the queue first and then the other things the city can
// produce, grouped as designs, operations, buildings and infinite items.
void CityListItem::refreshProductionDropList() {
    productionDropList->clearItems();
    // These pointers refer to the rows just cleared, so they are dropped with them; a stale entry
    // could match a later button.
    purchaseButtons.clear();
    currentItem = nullptr;
    const tarsune::world::ProductionQueue& queue = city.getProductionQueue();
    std::string current;
    // A factory given through setRowFactory comes first, then the GUI's own if it is a client
    // factory. With neither, the list stays empty and a warning is logged.
    const GUIFactory* factory = rowFactory != nullptr ? rowFactory : dynamic_cast<const GUIFactory*>(&getFactory());
    if (factory == nullptr) {
        ORVEK_WARNING("No client widget factory: the production of city " + city.getName() + " is not listed.");
        return;
    }
    auto append = [this](std::unique_ptr<ProductionListItem> item) {
        // The button and row pointers are taken before the item is moved into the list. An item
        // without a purchase button is listed but gets no entry.
        if (orvek::gui::ImageButton* button = item->getPurchaseButton()) {
            button->addReceiver(this);
            purchaseButtons.emplace_back(button, item.get());
        }
        return productionDropList->addItem(std::move(item));
    };
    if (!queue.empty()) {
        const tarsune::world::Producable& head = queue.at(0).getProducable();
        // Kept so that the groups below leave out the item already listed as the head.
        current = head.getName();
        currentItem = append(factory->createListItem(head, &city, 0));
    }
    auto group = [&](const auto& producables) {
        for (const auto* producable : producables) {
            if (producable->getName() != current) {
                append(factory->createListItem(*producable, &city, -1));
            }
        }
    };
    group(city.getProducableUnitDesigns());
    group(city.getProducableOperations());
    group(city.getProducableBuildings());
    group(city.getProducableInfiniteProducables());
    productionDropList->refresh();
    if (!queue.empty()) {
        // The head was added first, so it is item 0. With an empty queue nothing is selected here.
        productionDropList->setSelectedItemID(0, false);
    }
}

// Sorts messages by sender: the wheel first, then the drop list, the job fields and locks, and
// last the purchase buttons, which are not known by a fixed member.
void CityListItem::onMessage(const orvek::core::Message& message) {
    const orvek::core::Messenger* sender = message.getSender();
    const unsigned int type = message.getType();
    // Handled before the sender is looked at, so a wheel turn over any child that reports here
    // goes on to the row's own receivers.
    if (type == orvek::gui::MessageType::WHEEL_SCROLLED) {
        sendMessage(orvek::gui::MessageType::WHEEL_SCROLLED, message.getData());
        return;
    }
    tarsune::world::World& world = city.getWorld();
    if (sender == productionDropList) {
        if (type == orvek::gui::MessageType::VALUE_CHANGED) {
            orvek::gui::AbstractListItem* item = productionDropList->getSelectedItem();
            if (item == nullptr) {
                return;
            }
            ServerCommand::perform(getGUI(), tarsune::world::SetProduction(city, item->getName()), world);
        }
        return;
    }
    for (unsigned int i = 0; i < JOBS; ++i) {
        if (sender == populationFields[i]) {
            if (type == orvek::gui::MessageType::ACTIVATED) {
                // Icons put back where they came from change nothing in the city: the field is
                // drawn again and no command is sent.
                if (i == dragSource) {
                    refreshPopulationFields();
                    return;
                }
                // No data or a negative number counts as 0. Dragging 2 farmers to the workers
                // first sets dragSource to 0; the drop then arrives from field 2 with 2 held and
                // transfers 2 from job 0 to job 2.
                const int held = message.getData() != nullptr ? *static_cast<const int*>(message.getData()) : 0;
                // The command's count is one byte: the client moves no more than it sends.
                const unsigned int count =
                    std::min(static_cast<unsigned int>(std::max(held, 0)), tarsune::world::TransferColonists::COUNT_MAX);
                // The mirror moves them at once, as the server will.
                ServerCommand::perform(getGUI(), tarsune::world::TransferColonists(city, dragSource, i, count), world);
                playSound();
            } else if (type == orvek::gui::MessageType::VALUE_CHANGED) {
                // Comes before the drop and must be recorded then, since the drop message's sender
                // is the target field. The refresh takes the icons in the hand out of the field.
                dragSource = i;
                refreshPopulationFields();
                playSound();
            }
            return;
        }
        if (sender == lockButtons[i]) {
            if (type == orvek::gui::MessageType::ACTIVATED) {
                // The lock's picture is not touched here; it follows the city's locks at the next
                // refreshPopulationLockButtons.
                ServerCommand::send(getGUI(), tarsune::world::ToggleColonistLock(city, i));
            }
            return;
        }
    }
    // Any other activated sender is tried as a purchase button; purchase ignores those it cannot
    // match to a row.
    if (type == orvek::gui::MessageType::ACTIVATED && sender != nullptr) {
        purchase(sender);
    }
}

void CityListItem::purchase(const orvek::core::Messenger* button) {
    orvek::gui::AbstractListItem* item = nullptr;
    for (const auto& [own, row] : purchaseButtons) {
        if (own == button) {
            item = row;
        }
    }
    if (item == nullptr) {
        // The closed box shows a copy of the selected row, with a button of its own.
        auto* shown = dynamic_cast<ProductionListItem*>(productionDropList->getShownItem());
        if (shown == nullptr || shown->getPurchaseButton() != button) {
            return;
        }
        // The real row is used instead of the copy because the test below compares pointers: the
        // copy would never equal currentItem, and the head would be bought with index -1.
        item = productionDropList->getSelectedItem();
        if (item == nullptr) {
            return;
        }
    }
    // Index 0 means the head of the queue; -1 goes with a row that was listed from the producable
    // groups.
    const int index = item == currentItem ? 0 : -1;
    ServerCommand::send(getGUI(), tarsune::world::PurchaseProduction(city, item->getName(), index));
}

void CityListItem::playSound() {
    orvek::audio::Audio* audio = getAudio();
    // Without an audio system, or when the sound is not known to the manager, the row stays
    // silent.
    if (audio == nullptr || audio->getSoundManager()->contains("Interface/ButtonPressed0") == nullptr) {
        return;
    }
    audio->getFactory()->createManagedSoundSource("Interface", "Interface/ButtonPressed0")->play();
}

} // namespace tarsune::client::gui
