/*
 * Offers new designs for the selected units and sends the refit commands. Being shown, a message
 * from the map HUD or the closing of the workshop leads to refresh(), which filters the designs
 * against getUnits(), refills the list and then updates the bottom line and the OK button.
 * Choosing a row repeats only those last two steps. Neither the units nor the chosen design are
 * stored: each step asks the HUD and the list again, so a changed selection counts at once. The
 * bottom line can change its height, so setting it ends in fitList().
 */
#include "game/Client/GUI/World/Map/RefitPanel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>
#include <string>

#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/Highlight.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/LanguageText.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/WorkshopPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/World/Commands/RefitUnit.h"
#include "game/World/Player.h"
#include "game/World/Requirements.h"
#include "game/World/Sorter.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::map {

using orvek::core::Vector;
using orvek::video::Text;
using tarsune::world::Unit;
using tarsune::world::UnitDesign;

// The rows are added from top to bottom: heading, list, bottom line, button bar. createList()
// measures the heading label, so that label has to exist first, and fitList() needs the three rows
// around it before it can divide the height.
RefitPanel::RefitPanel(MapHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(386.0f, 390.0f),
                        languageText(hud.getWorld().getLanguageManager(), "GUI/Refit"),
                        std::make_unique<orvek::gui::FlowLayout>(0, orvek::gui::Layout::GAP_DEFAULT)),
      hud(hud) {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    const orvek::core::LanguageManager& language = hud.getWorld().getLanguageManager();
    const float width = getContent().getDimension().getX();
    auto ownedHeadingLabel = factory.createLabel(Text(languageText(language, "GUI/CompatibleDesigns")));
    headingLabel = ownedHeadingLabel.get();
    headingLabel->setMinDimension(Vector(width, 16.0f));
    headingLabel->setAlignment(4);
    addChild(std::move(ownedHeadingLabel));
    createList();
    auto ownedBottomLabel = factory.createLabel(Text(""));
    bottomLabel = ownedBottomLabel.get();
    bottomLabel->setMinDimension(Vector(width, 16.0f));
    // The line takes the whole row, so the buttons start a row of their own.
    bottomLabel->setMaxDimension(Vector(width, 0.0f));
    bottomLabel->setAlignment(3);
    refreshBottomLabel();
    addChild(std::move(ownedBottomLabel));
    createButtonBar();
    fitList();
    highlight = std::make_unique<tarsune::client::gui::Highlight>(getGUI());
    // Nothing is chosen yet: OK (and with it Escape and Space) waits.
    refreshOKButton();
}

RefitPanel::~RefitPanel() {
    // The marker may still be attached to the OK or Workshop button. Resetting it here ends that
    // before the base class destructor runs.
    highlight.reset();
}

void RefitPanel::createList() {
    list = addChild(getGUI().getFactory().createList());
    list->setMinItemHeight(32);
    // This height is a first estimate that fitList() replaces; the width stays, since fitList()
    // reads it back from the list.
    list->setDimension(getContent().getDimension() -
                       Vector(0.0f, orvek::gui::Button::getDefaultDimension().getY() + 16.0f +
                                        2.0f * headingLabel->getDimension().getY(),
                              0.0f, 0.0f));
    list->addReceiver(this);
}

void RefitPanel::createButtonBar() {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    const orvek::core::LanguageManager& language = hud.getWorld().getLanguageManager();
    buttonBar = addChild(factory.createLayoutContainer(factory.createFlowLayout(8, orvek::gui::Layout::GAP_DEFAULT)));
    buttonBar->setDimension(
        Vector(getContent().getDimension().getX(), orvek::gui::Button::getDefaultDimension().getY() + 4.0f));
    std::unique_ptr<orvek::gui::Button> buttons[] = {factory.createButton(Text(languageText(language, "GUI/OK"))),
                                                     factory.createButton(Text(languageText(language, "GUI/Workshop"))),
                                                     factory.createButton(Text(languageText(language, "GUI/Cancel")))};
    okButton = buttons[0].get();
    workshopButton = buttons[1].get();
    cancelButton = buttons[2].get();
    // The three share the bar's width, so they stand in one row.
    const float buttonWidth = std::floor((getContent().getDimension().getX() -
                                          2.0f * orvek::gui::Layout::GAP_DEFAULT.getX()) / 3.0f) - 1.0f;
    // A button keeps its own width if that is smaller than its share. With a content width of 370
    // and a gap of 4, the share is (370 - 8) / 3 = 120.67, rounded down to 120, less 1 = 119.
    for (std::unique_ptr<orvek::gui::Button>& button : buttons) {
        button->setDimension(Vector(std::min(buttonWidth, button->getDimension().getX()),
                                    orvek::gui::Button::getDefaultDimension().getY()));
        buttonBar->addChild(std::move(button));
    }
    okButton->addKey(orvek::input::Key::ESCAPE, std::vector<int>{});
    okButton->addKey(' ', std::vector<int>{});
    okButton->addReceiver(this);
    workshopButton->addReceiver(this);
    cancelButton->addReceiver(this);
    // The panel listens to itself: the SHOWN and HIDDEN branches of onMessage(), which fill the
    // list and manage the other subscriptions, depend on this.
    addReceiver(this);
}

// Keeps the order of the HUD's selection and skips null entries. Of three selected units, one
// without moves left and one outside a city drop out, and the bottom line then speaks of 1 of 3.
// The result is empty when no unit qualifies, and callers have to allow for that.
std::vector<Unit*> RefitPanel::getUnits() const {
    std::vector<Unit*> units;
    for (Unit* unit : hud.getSelectedUnits()) {
        if (unit != nullptr && unit->getPlayer() != nullptr && unit->getPlayer()->isController() && unit->canMove() &&
            unit->getTerritory() != nullptr && unit->getTerritory()->getCity() != nullptr) {
            units.push_back(unit);
        }
    }
    return units;
}

std::unique_ptr<UnitDesign> RefitPanel::getSelectedDesign() const {
    // A negative ID means that no row is selected, so the item is not touched.
    if (list->getSelectedItemID() < 0) {
        return nullptr;
    }
    const orvek::gui::AbstractListItem* row = list->getSelectedItem();
    try {
        // The row carries only the design's name, and the design is built anew from it. A name
        // that the constructor rejects ends in a warning and null, which callers treat like no
        // selection.
        return std::make_unique<UnitDesign>(hud.getWorld(), row->getName());
    } catch (const std::exception& error) {
        ORVEK_WARNING("The design \"" + row->getName() + "\" cannot be refitted to: " + error.what());
        return nullptr;
    }
}

void RefitPanel::refresh() {
    list->clearItems();
    // Detached before the bottom line is refreshed, because refreshBottomLabel() may attach the
    // marker to the Workshop button again.
    highlight->detach();
    const std::vector<Unit*> units = getUnits();
    tarsune::world::World& world = hud.getWorld();
    tarsune::client::gui::world::city::CityHUD* city = hud.getWorldHUD().getCityHUD();
    // When one of these is missing, the list stays empty and the two calls at the end still bring
    // the bottom line and the OK button up to date.
    if (!units.empty() && world.hasController() && city != nullptr) {
        const tarsune::world::Player& player = world.getController();
        const tarsune::client::gui::GUIFactory& factory = city->getClientFactory();
        for (const UnitDesign* listed : world.getSorter().getUnitDesigns()) {
            if (listed == nullptr || listed->getUnitType() == nullptr) {
                continue;
            }
            const UnitDesign design(*listed);
            if (!design.getRequirements().isSatisfied(player)) {
                continue;
            }
            // Only a single unit rules out its own design. In a larger group the design stays on
            // offer even if some of the units already have it, as the others may still change.
            if (units.size() == 1 && units.front()->getSpec() == design) {
                continue;
            }
            double cost = 0.0;
            bool compatible = true;
            // One unit of another category is enough to drop the design for the whole group.
            // Otherwise the prices add up: units at 30 and 45 make a row of 75, which is greyed
            // for a player with 60 credits.
            for (const Unit* unit : units) {
                if (unit->getType() == nullptr ||
                    design.getUnitType()->getCategory() != unit->getType()->getCategory()) {
                    compatible = false;
                    break;
                }
                cost += unit->getSpec().getRefitCost(design, player);
            }
            if (!compatible) {
                continue;
            }
            auto ownedRow = factory.createListItem(design, nullptr, -1);
            tarsune::client::gui::ProductionListItem* row = ownedRow.get();
            // The label drops the fraction, so 75.9 reads 75; the comparison with the credits
            // below uses the full value.
            row->addRightLabel("<icon texture='Resources/Credits'/> " +
                               orvek::core::toString(static_cast<long>(cost)));
            if (player.getCredits() < cost) {
                row->setEnabled(false);
                row->getCenterLabel()->setStringStyle("<style color='Gray'/>");
                if (row->getRightLabel() != nullptr) {
                    row->getRightLabel()->setStringStyle("<style color='Red'/>");
                }
            }
            list->addItem(std::move(ownedRow), true);
        }
    }
    // Both calls come after the loop, since the bottom line depends on whether the list is empty.
    refreshBottomLabel();
    refreshOKButton();
}

// The cases go from the strongest obstacle to the weakest: no unit that qualifies, no design for
// the units, a chosen design with its price, and finally the request to choose one. A selected row
// whose design cannot be built also ends in that request.
void RefitPanel::refreshBottomLabel() {
    const orvek::core::LanguageManager& language = hud.getWorld().getLanguageManager();
    const std::vector<Unit*> units = getUnits();
    std::string caption;
    if (units.empty()) {
        caption = languageText(language, "GUI/NoValidUnitsSelected");
    } else if (list->isEmpty()) {
        caption = languageText(language, "GUI/NoCompatibleDesigns");
        highlight->attachTo(*workshopButton);
    } else if (std::unique_ptr<UnitDesign> design = getSelectedDesign()) {
        std::ostringstream cost;
        cost << Unit::getRefitCost(units, *design);
        try {
            // The text takes three values in this order: units that take part, units selected,
            // total price, for example 2, 3 and 75. A translation that fails to format is shown
            // with its placeholders rather than losing the line.
            caption = (orvek::core::Formatter(languageText(language, "GUI/RefitUnits")) % units.size() %
                       hud.getSelectedUnits().size() % cost.str())
                          .str();
        } catch (const std::exception& error) {
            ORVEK_WARNING(std::string("The refit line does not read: ") + error.what());
            caption = languageText(language, "GUI/RefitUnits");
        }
    } else {
        caption = languageText(language, "GUI/SelectCompatibleDesign");
    }
    bottomLabel->setCaption(Text(caption), true);
    fitList();
}

void RefitPanel::fitList() {
    // refreshBottomLabel() already runs in the constructor before the button bar exists; the
    // constructor calls this method again once all rows are there.
    if (list == nullptr || bottomLabel == nullptr || buttonBar == nullptr) {
        return;
    }
    // The list takes the room the other rows leave, so that a bottom line
    // of two lines keeps the buttons inside the panel.
    const float gaps = 3.0f * orvek::gui::Layout::GAP_DEFAULT.getY();
    // Four rows have three gaps between them. With a content height of 360, a heading of 16, a
    // bottom line of 16, a bar of 30 and gaps of 4, the list gets 360 - 16 - 16 - 30 - 12 = 286; a
    // bottom line of 32 reduces it to 270.
    const float room = getContent().getDimension().getY() - headingLabel->getDimension().getY() -
                       bottomLabel->getDimension().getY() - buttonBar->getDimension().getY() - gaps;
    list->setDimension(Vector(list->getDimension().getX(), std::max(room, 0.0f)));
    getContent().reposition();
}

// OK needs a selected row, a controlling player, a design that can be built and credits for the
// total; a price equal to the credits is still allowed.
void RefitPanel::refreshOKButton() {
    if (list->getSelectedItemID() != -1 && hud.getWorld().hasController()) {
        if (std::unique_ptr<UnitDesign> design = getSelectedDesign();
            design != nullptr && Unit::getRefitCost(getUnits(), *design) <= hud.getWorld().getController().getCredits()) {
            okButton->setEnabled(true);
            highlight->attachTo(*okButton);
            return;
        }
    }
    // The marker is left where it is, because refreshBottomLabel() may just have put it on the
    // Workshop button.
    okButton->setEnabled(false);
}

// The units are determined again at this moment, so one that has meanwhile lost its moves gets no
// command. The panel closes even when there is no design to send.
void RefitPanel::refit() {
    std::unique_ptr<UnitDesign> design = getSelectedDesign();
    if (design != nullptr) {
        for (const Unit* unit : getUnits()) {
            ServerCommand::send(getGUI(), tarsune::world::RefitUnit(*unit, *design));
        }
    }
    setVisible(false, true);
}

void RefitPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    const unsigned int type = message.getType();
    WorkshopPanel* workshop = hud.getWorldHUD().getWorkshopPanel();
    if (sender == this) {
        if (type == orvek::gui::MessageType::SHOWN) {
            refresh();
            // These subscriptions last only while the panel is shown, and HIDDEN takes them back,
            // so a hidden panel does not rebuild its list with each change on the map.
            hud.addReceiver(this);
            if (workshop != nullptr) {
                workshop->addReceiver(this);
            }
        } else if (type == orvek::gui::MessageType::HIDDEN) {
            hud.removeReceiver(this);
            if (workshop != nullptr) {
                workshop->removeReceiver(this);
            }
        }
    } else if (sender == &hud) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            refresh();
        }
    } else if (workshop != nullptr && sender == workshop) {
        // The player may have changed designs in the workshop, so the list is built again when it
        // closes.
        if (type == orvek::gui::MessageType::HIDDEN) {
            refresh();
        }
    } else if (sender == cancelButton) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            setVisible(false, true);
        }
    } else if (sender == list) {
        if (type == orvek::gui::MessageType::SELECTED) {
            // The marker is released first; refreshOKButton() attaches it to OK only if the new
            // choice can be paid for.
            highlight->detach();
            refreshBottomLabel();
            refreshOKButton();
        }
    } else if (sender == okButton) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            refit();
        }
    } else if (sender == workshopButton) {
        if (type == orvek::gui::MessageType::ACTIVATED && workshop != nullptr) {
            workshop->setVisible(true, true);
            workshop->bringToFront();
        }
    }
}

} // namespace tarsune::client::gui::world::map
