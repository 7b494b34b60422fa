/*
 * Shows how a city's colonists are divided among four pools and turns drags between the pool rows
 * into transfer commands. The pool index ties everything together: it selects the row, lock
 * button, texture and resource name, and it is the number the commands carry. A drag takes two
 * messages: VALUE_CHANGED from a row stores the source in dragSource, then ACTIVATED from the
 * target row moves the colonists from that source. The refresh methods keep no counts of their own
 * but read the city anew, subtracting icons that are still in the player's hand.
 */
#include "game/Client/GUI/World/City/PopulationPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Factory.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Audio/SoundSource.h"
#include "engine/Core/Alignment.h"
#include "engine/Core/Color.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/AssignmentContainer.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/World/City.h"
#include "game/World/Commands/SetCityGrowthPolicy.h"
#include "game/World/Commands/ToggleColonistLock.h"
#include "game/World/Commands/TransferColonists.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::city {

using orvek::core::Vector;
using tarsune::client::gui::AssignmentContainer;

namespace {

// The index order is food, minerals, production, research. It has to agree with
// City::RESOURCE_NAMES, which supplies the labels, and with the order of farmers, miners, workers
// and scientists in refreshFields().
constexpr unsigned int POOLS = 4;
const char* const COLONIST_TEXTURES[POOLS] = {"Resources/FoodColonist", "Resources/MineralsColonist",
                                              "Resources/ProductionColonist", "Resources/ResearchColonist"};

} // namespace

PopulationPanel::PopulationPanel(CityHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f),
                        Vector(static_cast<float>(CityHUD::SIDE_PANEL_WIDTH), 154.0f),
                        hud.getWorld().getLanguageManager().get("GUI/Population"),
                        std::make_unique<orvek::gui::FlowLayout>(8, orvek::gui::Layout::GAP_DEFAULT)),
      hud(hud) {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    orvek::core::LanguageManager& language = hud.getWorld().getLanguageManager();
    const float width = getContent().getDimension().getX();
    // One pass fills labels, rows and lockButtons together, so the same index means the same pool
    // in all three. The children are added as label, row, lock, which is the order the flow layout
    // places them in.
    for (unsigned int i = 0; i < POOLS; ++i) {
        const std::string& pool = tarsune::world::City::RESOURCE_NAMES[i];
        auto ownedLabel = factory.createLabel(orvek::video::Text(""));
        orvek::gui::Label* label = ownedLabel.get();
        label->setAutoSize(false);
        label->setWordCut(true);
        label->setDimension(Vector(120.0f, 20.0f));
        label->setAlignment(orvek::core::Alignment::CENTER_LEFT);
        label->setCaption(orvek::video::Text(language.get("GUI/" + pool + "Colonists")), true);
        label->setHint(orvek::video::Text(language.get("GUI/" + pool + "ColonistsHint")), true);
        addChild(std::move(ownedLabel));

        auto ownedRow = std::make_unique<AssignmentContainer>(getGUI());
        auto* row = ownedRow.get();
        // The row takes what the label and lock leave: 120 + (width - 148) + 20 = width - 8, and
        // those 8 are for the gaps between the three. A wider row could push the lock onto the
        // next line and upset the height computed below.
        row->setDimension(Vector(width - 120.0f - 28.0f, 20.0f));
        addChild(std::move(ownedRow));

        auto ownedLock = factory.createImageButton();
        orvek::gui::ImageButton* lock = ownedLock.get();
        lock->setDimension(Vector(20.0f, 20.0f));
        addChild(std::move(ownedLock));

        // Rows report both the start and the end of a drag to onMessage(), which tells them apart
        // by message type and finds the pool by comparing the sender with these stored pointers.
        row->addReceiver(this);
        lock->addReceiver(this);
        labels.push_back(label);
        rows.push_back(row);
        lockButtons.push_back(lock);
    }
    // Why a colonist mines, under the rows: two lines of room, so that the
    // rows and the raze button stand still whether it says something or not.
    auto ownedReason = factory.createLabel(orvek::video::Text(""));
    miningReasonLabel = ownedReason.get();
    miningReasonLabel->setAutoSize(false);
    miningReasonLabel->setWordWrap(true);
    miningReasonLabel->setDimension(Vector(width, MINING_REASON_HEIGHT));
    miningReasonLabel->setAlignment(orvek::core::Alignment::CENTER_LEFT);
    addChild(std::move(ownedReason));
    razeButton = addChild(factory.createButton());
    razeButton->addReceiver(this);
    // Four lines of rows, the reason and the raze button below them, each
    // with the flow's gap: the panel grows when its title bar leaves less
    // room.
    const float needed = static_cast<float>(POOLS) * (20.0f + orvek::gui::Layout::GAP_DEFAULT.getY()) +
                         MINING_REASON_HEIGHT + orvek::gui::Layout::GAP_DEFAULT.getY() +
                         razeButton->getDimension().getY() + orvek::gui::Layout::GAP_DEFAULT.getY();
    const float room = getContent().getDimension().getY();
    // The panel grows but does not shrink here. The shortfall is rounded up, so lacking 2.5 adds 3
    // to the height. This comes last because the sum reads the height of the finished raze button.
    if (needed > room) {
        setDimension(getDimension() + Vector(0.0f, std::ceil(needed - room), 0.0f, 0.0f));
    }
}

PopulationPanel::~PopulationPanel() = default;

void PopulationPanel::refresh() {
    // Calls without a city are counted too, since the increment precedes the check.
    ++refreshCount;
    // The title, lock and raze button methods use the city without checking it, so this test has
    // to stay ahead of them.
    if (hud.getCity() == nullptr) {
        return;
    }
    refreshTitle();
    refreshFields();
    refreshLockButtons();
    refreshMiningReason();
    refreshRazeButton();
}

void PopulationPanel::refreshTitle() {
    orvek::core::Formatter title(hud.getWorld().getLanguageManager().get("GUI/PopulationX"));
    title % hud.getCity()->getPopulation();
    getTitle()->setCaption(orvek::video::Text(title.str()), true);
}

// Also called from onMessage() to redraw the rows when a drag starts or ends without a transfer.
void PopulationPanel::refreshFields() {
    tarsune::world::City* city = hud.getCity();
    if (city == nullptr) {
        return;
    }
    // The limit is capped while still unsigned. A very large maximum such as 4294967295 would
    // otherwise turn into -1 when converted to int. Only the farmer and miner rows are given a
    // limit here.
    rows[0]->setIconsMax(static_cast<int>(std::min(city->getFarmersMax(), 1000000u)));
    refreshField(*rows[0], static_cast<int>(city->getFarmers()), COLONIST_TEXTURES[0]);
    rows[1]->setIconsMax(static_cast<int>(std::min(city->getMinersMax(), 1000000u)));
    refreshField(*rows[1], static_cast<int>(city->getMiners()), COLONIST_TEXTURES[1]);
    refreshField(*rows[2], static_cast<int>(city->getWorkers()), COLONIST_TEXTURES[2]);
    refreshField(*rows[3], static_cast<int>(city->getScientists()), COLONIST_TEXTURES[3]);
}

void PopulationPanel::refreshField(AssignmentContainer& row, int count, const std::string& texture) {
    // The icons in the player's hand are not shown in the row they left.
    if (auto* hand = dynamic_cast<tarsune::client::gui::IconsContainer*>(getGUI().getDragComponent());
        hand != nullptr && hand->getFrom() == &row) {
        count -= static_cast<int>(hand->getIcons().size());
    }
    // The city can lose colonists during a drag: 1 left with 2 in hand gives -1, which is shown as
    // an empty row.
    row.refresh(static_cast<double>(std::max(count, 0)), texture, "");
}

void PopulationPanel::refreshLockButtons() {
    orvek::core::LanguageManager& language = hud.getWorld().getLanguageManager();
    const std::vector<bool>& locks = hud.getCity()->getColonistLocks();
    // Bounded by both sizes, so a list of locks shorter or longer than the four buttons causes no
    // access out of range.
    for (std::size_t i = 0; i < locks.size() && i < lockButtons.size(); ++i) {
        orvek::gui::Image* image = lockButtons[i]->getImage();
        image->setTexture(locks[i] ? "GUI/Locked1" : "GUI/Locked0");
        image->setColor(locks[i] ? orvek::core::Color::RED : orvek::core::Color::WHITE);
        lockButtons[i]->setHint(
            orvek::video::Text(language.get(locks[i] ? "GUI/AllocationLocked" : "GUI/AllocationUnlocked")), true);
    }
}

void PopulationPanel::refreshMiningReason() {
    tarsune::world::City* city = hud.getCity();
    // Only the player's own cities: another faction's stock is not known.
    const unsigned int turn = city != nullptr && hud.isEditable() ? city->getMineralShortageTurnWithoutMiner() : 0;
    std::string reason;
    if (turn == 1) {
        reason = hud.getWorld().getLanguageManager().get("GUI/MinerReasonNextTurn");
    } else if (turn > 1) {
        orvek::core::Formatter text(hud.getWorld().getLanguageManager().get("GUI/MinerReason"));
        text % turn;
        reason = text.str();
    }
    miningReasonLabel->setCaption(orvek::video::Text(reason), true);
}

void PopulationPanel::refreshRazeButton() {
    orvek::core::LanguageManager& language = hud.getWorld().getLanguageManager();
    // Any policy other than Grow counts as razing, and the caption offers the opposite of the
    // current state. onMessage() picks the new policy by the same comparison, so the two must
    // change together or the button would do something other than it says.
    const bool razing = hud.getCity()->getGrowthPolicy() != tarsune::world::CityGrowthPolicy::Grow;
    razeButton->setCaption(orvek::video::Text(language.get(razing ? "GUI/StopRazing" : "GUI/Raze")));
    razeButton->setHint(orvek::video::Text(language.get(razing ? "GUI/StopRazingHint" : "GUI/RazeHint")), true);
}

// Compares addresses only, so it also takes a component of another panel, for which it answers
// false.
bool PopulationPanel::isOwnRow(const orvek::gui::Component* component) const {
    return std::find(rows.begin(), rows.end(), component) != rows.end();
}

// Catches a press made with icons in hand before the base panel sees it. Icons go back to their
// origin when the press lands in this panel beside the rows, or on a row while they come from a
// different panel. Icons of this panel pressed onto one of its rows pass through, so that the row
// can accept them, and so does a press outside the panel.
bool PopulationPanel::handle() {
    orvek::gui::GUI& gui = getGUI();
    if (getInput().getMouse()->isButtonPress(0) && gui.getDragComponent() != nullptr) {
        auto* hand = dynamic_cast<tarsune::client::gui::IconsContainer*>(gui.getDragComponent());
        // Stays null when nothing that can be returned is held, such as a dragged component that
        // is not a set of icons or one that did not come from an assignment row; the press then
        // takes the normal way.
        auto* origin = hand != nullptr ? dynamic_cast<AssignmentContainer*>(hand->getFrom()) : nullptr;
        bool overRow = false;
        for (AssignmentContainer* row : rows) {
            overRow = overRow || row->isUnderCursor();
        }
        // Icons from another panel's rows only go back where they came from.
        if (origin != nullptr && !(overRow && isOwnRow(origin)) && isUnderCursor()) {
            origin->assign();
            return true;
        }
    }
    return orvek::gui::Panel::handle();
}

void PopulationPanel::playSound() {
    orvek::audio::Audio* audio = getAudio();
    // Runs silently without audio or when the sound is not loaded, so callers need no check of
    // their own.
    if (audio == nullptr || audio->getSoundManager()->contains("Interface/ButtonPressed0") == nullptr) {
        return;
    }
    audio->getFactory()->createManagedSoundSource("Interface", "Interface/ButtonPressed0")->play();
}

void PopulationPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    tarsune::world::City* city = hud.getCity();
    if (city == nullptr) {
        return;
    }
    const orvek::core::Messenger* sender = message.getSender();
    // This branch ends before any command is built, so a foreign city's raze and lock buttons have
    // no effect. Redrawing from the city's unchanged counts is what puts the dropped icons back.
    if (!hud.isEditable()) {
        // Another player's city: colonists dropped go back home.
        for (unsigned int i = 0; i < POOLS; ++i) {
            if (sender == rows[i] && message.getType() == orvek::gui::MessageType::ACTIVATED) {
                refreshFields();
            }
        }
        return;
    }
    const unsigned int type = message.getType();
    tarsune::world::World& world = hud.getWorld();
    if (sender == razeButton) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            const unsigned int policy = city->getGrowthPolicy() == tarsune::world::CityGrowthPolicy::Grow
                                            ? tarsune::world::CityGrowthPolicy::Raze
                                            : tarsune::world::CityGrowthPolicy::Grow;
            ServerCommand::perform(getGUI(), tarsune::world::SetCityGrowthPolicy(*city, policy), world);
        }
        return;
    }
    for (unsigned int i = 0; i < POOLS; ++i) {
        if (sender == rows[i]) {
            if (type == orvek::gui::MessageType::ACTIVATED) {
                // Colonists dropped on the row they came from need no command; redrawing restores
                // the full count.
                if (i == dragSource) {
                    refreshFields();
                    return;
                }
                // The message data points to the number of icons dropped, and missing data counts
                // as 0. Negative values are raised to 0 before the conversion, since -1 as
                // unsigned would be huge and end up as COUNT_MAX.
                const int held = message.getData() != nullptr ? *static_cast<const int*>(message.getData()) : 0;
                // The command's count is one byte: the mirror moves no more than the server will.
                const unsigned int count =
                    std::min(static_cast<unsigned int>(std::max(held, 0)), tarsune::world::TransferColonists::COUNT_MAX);
                // The mirror moves them at once, as the server will.
                ServerCommand::perform(getGUI(), tarsune::world::TransferColonists(*city, dragSource, i, count), world);
                playSound();
            } else if (type == orvek::gui::MessageType::VALUE_CHANGED) {
                // The source must be stored before the drop arrives, because the ACTIVATED message
                // identifies just the target row. The redraw then takes the held icons out of this
                // row's count.
                dragSource = i;
                refreshFields();
                playSound();
            }
            return;
        }
        if (sender == lockButtons[i]) {
            if (type == orvek::gui::MessageType::ACTIVATED) {
                // Unlike a transfer, the toggle is sent without being given the world to act on.
                // The button's picture is not touched here; refreshLockButtons() takes it from the
                // city's locks at the next refresh.
                ServerCommand::send(getGUI(), tarsune::world::ToggleColonistLock(*city, i));
            }
            return;
        }
    }
}

} // namespace tarsune::client::gui::world::city
