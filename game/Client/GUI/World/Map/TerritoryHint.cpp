/*
 * Builds the text shown for the map tile under the pointer and hands its label to the GUI's shared
 * tooltip. The ground view's move message carries the tile to setTerritory, which stores it and
 * calls refresh; refresh either composes a new caption or falls back to clear. The stored tile
 * outlives clear, so a later refresh can rebuild the text, whereas hideUnderWindow drops the tile
 * first. The label moves between this pane and the tooltip, so the code reaches it through a link
 * and checks that for null before use.
 */
#include "game/Client/GUI/World/Map/TerritoryHint.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Hint.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"
#include "engine/Video/StringStyle.h"
#include "engine/Video/Text.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/World/LanguageText.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/SafeMarkup.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/GroundView.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/ArmorType.h"
#include "game/World/DeviceType.h"
#include "game/World/Faction.h"
#include "game/World/Feature.h"
#include "game/World/Formatter.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/TurnCount.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponType.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::map {

using orvek::core::Formatter;
using orvek::core::Vector;
using orvek::video::Text;
using tarsune::world::Territory;

namespace {

// A factor above or below 1 as the whole percent it adds, truncated.
std::string factorPiece(double factor, const std::string& icon) {
    // Exactly 0 and exactly 1 add no piece at all. Otherwise 1.25 becomes 25 and 0.75 becomes -25;
    // the cast cuts toward zero, so 0.995 still yields a piece, with the number 0.
    if (factor == 0.0 || factor == 1.0) {
        return "";
    }
    return "  <icon texture='" + icon + "'/> " +
           tarsune::world::Formatter::formatResource(static_cast<int>((factor - 1.0) * 100.0), false, true, false) +
           "%";
}

std::string amountPiece(double value, const std::string& icon, unsigned int decimals) {
    // Just an exact zero is dropped; a tiny value that rounds to zero at the given decimals still
    // gets its icon.
    if (value == 0.0) {
        return "";
    }
    return "  <icon texture='" + icon + "'/> " + Formatter::formatDecimal(value, decimals, true);
}

} // namespace

TerritoryHint::TerritoryHint(MapHUD& hud)
    : orvek::gui::Pane(hud.getGUI(), Vector(0.0f, 0.0f), Vector(0.0f, 0.0f),
                       std::make_unique<orvek::gui::FlowLayout>(0, orvek::gui::Layout::GAP_DEFAULT)),
      anchor(0.0f, 0.0f, 0.0f, 1.0f), hud(hud) {
    // The raw pointer is taken before the move because ownedText is empty once addChild has taken
    // the label.
    auto ownedText = getGUI().getFactory().createLabel(Text(""));
    orvek::gui::Label* text = ownedText.get();
    text->setMaxDimension(Vector(450.0f, 0.0f));
    addChild(std::move(ownedText));
    label = text;
    setStayOnTop(true);
    setRestrictToParent(true);
    setVisible(false, false);
    setBlendFactor(0.0);
    setBlendDuration(125);
    // Without a scene at construction there is no subscription to tile moves, and the text then
    // changes only through direct calls of setTerritory or refresh.
    if (tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene()) {
        scene->getGroundView().addReceiver(this);
    }
    // The map HUD hides for the city screen: the hint goes with it.
    hud.addReceiver(this);
}

TerritoryHint::~TerritoryHint() {
    // Still in the content, the label goes with it; held by the tooltip or
    // dropped by it, it is deleted here.
    if (orvek::gui::Label* text = label.get(); text != nullptr && text->getParent() != &getContent()) {
        // The link is emptied before the delete, so it does not refer to the label while that is
        // being destroyed.
        label = nullptr;
        delete text;
    }
}

void TerritoryHint::setTerritory(const Territory* value) {
    // Just the pointer is kept, without ownership; null means no tile, and refresh then clears the
    // hint.
    territory = value;
    refresh();
}

bool TerritoryHint::isPointerUnderWindow() const {
    const WorldHUD* worldHUD = hud.getScreen().getHUD();
    return worldHUD != nullptr && worldHUD->getOpenWindowAt(getInput().getMouse()->getPosition()) != nullptr;
}

// Leaves the stored territory alone, so a refresh after the map HUD is visible again can bring the
// same tile's hint back.
void TerritoryHint::clear() {
    setVisible(false, true);
    orvek::gui::Label* text = label.get();
    // Only the tooltip's own content of this hint is taken away: another
    // component's hint stays.
    const orvek::gui::Hint* tooltip = getGUI().getHintObject();
    if (tooltip == nullptr || text == nullptr || tooltip->getHint() == text || tooltip->getHint() == nullptr) {
        getGUI().showHint(nullptr);
    }
}

void TerritoryHint::hideUnderWindow() {
    // Once the tile is forgotten, further calls return here and leave the tooltip alone, even
    // while the window stays under the pointer. The hint comes back with the next non-null
    // setTerritory.
    if (territory == nullptr || !isPointerUnderWindow()) {
        return;
    }
    territory = nullptr;
    clear();
}

void TerritoryHint::refresh() {
    tarsune::world::World& world = hud.getWorld();
    orvek::gui::Label* text = label.get();
    // The order of the tests matters: the tile is dereferenced only if it is set, and the
    // controller is asked for only if the world has one. Past the early return below, both can be
    // used without another check.
    const bool explored = territory != nullptr && world.hasController() &&
                          world.getController().hasExploredTerritory(*territory);
    // Hidden, the map HUD gives way to the city screen; the camera's jump to
    // the city brings the pointer over new tiles that give no hint there.
    if (!explored || text == nullptr || !hud.isVisible() || isPointerUnderWindow()) {
        clear();
        return;
    }
    const tarsune::world::Player& player = world.getController();
    const orvek::core::LanguageManager& language = world.getLanguageManager();
    orvek::video::Video& video = getGUI().getVideo();
    // The caption is composed in a local and given to the label only after the try block, so an
    // exception halfway leaves no partly built text in the label.
    Text caption("");
    try {
        std::string markup;
        const std::vector<tarsune::world::Feature*>& features = territory->getFeatures();
        // Walks the features from last to first, so the one added last to the list leads the text.
        for (auto it = features.rbegin(); it != features.rend(); ++it) {
            const tarsune::world::Feature* feature = *it;
            if (feature == nullptr || feature->isHidden()) {
                continue;
            }
            markup += languageText(language, "Features/" + feature->getName());
            // A duration of 0 means no turn count is shown. For others the number goes in twice:
            // to pick the key of the language table and to fill the text found there.
            if (const unsigned int duration = territory->getFeatureDuration(*feature); duration != 0) {
                const std::string turns = orvek::core::toString(duration);
                const std::string key = tarsune::world::TurnCount::keyOf(language, "GUI/(TURNS)", turns);
                markup += " " + (Formatter(languageText(language, key)) % turns).str();
            }
            markup += ", ";
        }
        // Each visible feature appended a separator, so "A, B, " becomes "A, B" here. With no
        // visible feature the string is empty, and the size test keeps the unsigned size() - 2
        // from wrapping around.
        if (markup.size() >= 2 && markup.compare(markup.size() - 2, 2, ", ") == 0) {
            markup.erase(markup.size() - 2);
        }
        markup += " " + territory->getCoordinatesString();
        if (const double growth = territory->getGrowth(); growth != 0.0) {
            markup += amountPiece(growth, "Resources/PositiveGrowth", 1);
        }
        markup += amountPiece(territory->getFood(&player), "Resources/Food", 2);
        markup += amountPiece(territory->getMinerals(&player), "Resources/Minerals", 2);
        markup += factorPiece(territory->getProduction(), "Resources/Production");
        markup += factorPiece(territory->getResearch(), "Resources/Research");
        markup += factorPiece(territory->getCredits(), "Resources/Credits");
        markup += amountPiece(territory->getMorale(), "Resources/Morale", 1);
        markup += amountPiece(territory->getPollution(), "Resources/Pollution", 1);
        markup += "<style name='Small'/>";
        caption << Text(SafeMarkup::of(video, markup));
        // Having explored the tile is enough for the features and yields above; the units need it
        // to be in sight now.
        if (player.hasSightedTerritory(*territory)) {
            for (const tarsune::world::Unit* unit : territory->getNonMovingUnitsSorted()) {
                if (unit == nullptr) {
                    continue;
                }
                // A unit that can't move is written in gray. The colour is repeated in the three
                // pieces of its line, since each is built as a separate Text.
                const std::string color = unit->canMove() ? "Default" : "Gray";
                std::string line = "<br/><icon texture='GUI/Bullet'/><style name='Small' color='" + color + "'/>";
                const tarsune::world::Player* owner = unit->getPlayer();
                if (owner != nullptr && owner->getFaction() != nullptr) {
                    // None for a faction without an emblem, as the natives'.
                    line += owner->getFaction()->getIconTag(16);
                }
                line += " ";
                // The weapon's icon depends on the category name of the unit's type, so a unit
                // without a type shows no weapon either. Armor and device are looked up
                // independently.
                if (const tarsune::world::UnitType* type = unit->getType()) {
                    line += type->getIconTag(16);
                    if (const tarsune::world::WeaponType* weapon = unit->getWeaponType()) {
                        line += weapon->getIconTag(type->getCategoryName(), 16);
                    }
                }
                if (const tarsune::world::ArmorType* armor = unit->getArmorType()) {
                    line += armor->getIconTag(16);
                }
                if (const tarsune::world::DeviceType* device = unit->getDeviceType()) {
                    line += device->getIconTag(16);
                }
                line += " ";
                caption << Text(SafeMarkup::of(video, line));
                // The name is a player's: plain text in the line's style.
                Text name = Text::fromPlainLine(unit->getName());
                name.setStringStyle(orvek::video::StringStyle(*video.getStringStyleManager(),
                                                              "<style name='Small' color='" + color + "'/>"));
                caption << name;
                caption << Text(SafeMarkup::of(video, "<style name='Small' color='" + color + "'/>  " +
                                                          unit->getRankString() + "  " + unit->getPowerString() +
                                                          "  " + unit->getMovementString() + "  " +
                                                          unit->getHealthString()));
            }
        }
    } catch (const std::exception& error) {
        // A failure costs just the tooltip: it is logged, the hint is taken away and the exception
        // goes no further.
        ORVEK_WARNING(std::string("The hint of a territory could not be built: ") + error.what());
        clear();
        return;
    }
    // The caption comes first because the pane's size is taken from the label, and the position in
    // turn from the pane's height. With the anchor at (10, 600) and a pane 100 high, the pane is
    // placed at (10, 500), so its far edge in y meets the anchor.
    text->setCaption(caption, true);
    setDimension(text->getDimension() + Vector(16.0f, 12.0f));
    setPosition(Vector(anchor.getX(), anchor.getY() - getDimension().getY()));
    getGUI().showHint(text);
}

void TerritoryHint::onMessage(const orvek::core::Message& message) {
    orvek::gui::Pane::onMessage(message);
    tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene();
    // Sender and type are both tested before the data is cast, since static_cast on the message's
    // untyped pointer checks nothing itself. Null data passes through as no tile.
    if (scene != nullptr && message.getSender() == &scene->getGroundView() &&
        message.getType() == tarsune::client::scene::GroundView::Notification::MOVE) {
        setTerritory(static_cast<const Territory*>(message.getData()));
    } else if (message.getSender() == &hud && message == orvek::gui::MessageType::HIDDEN) {
        clear();
    }
}

} // namespace tarsune::client::gui::world::map
