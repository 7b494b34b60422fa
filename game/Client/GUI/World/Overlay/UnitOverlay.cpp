/*
 * Builds and fills the banner over a unit or a stack. The constructor creates the icon row, power
 * label, health bar and stripe and calls refresh, which picks its numbers either from the one
 * moving unit or from the whole territory. It then lays the parts out from left to right, each
 * placed by the size of the one before, so the order of those steps matters. refreshPosition moves
 * the banner on its own, without reading power or health again.
 */
#include "game/Client/GUI/World/Overlay/UnitOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/Core/Alignment.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Formatter.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/ProgressBar.h"
#include "engine/GUI/Surface.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/IconsContainer.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world {

namespace {

using orvek::core::Vector;

// The faction's icon in its colour, once.
IconsContainer::IconSpec factionIcon(const tarsune::world::Player* player) {
    // Without a player or a faction the icon stays white with an empty texture name, but it still
    // counts as one icon in the row.
    IconsContainer::IconSpec spec{orvek::core::Color::WHITE, 1, std::string()};
    if (player != nullptr && player->getFaction() != nullptr) {
        spec.color = player->getFaction()->getColor();
        spec.texture = player->getFaction()->getIcon();
    }
    return spec;
}

} // namespace

Overlay::UnitOverlay::UnitOverlay(WorldHUD& hud, tarsune::world::Unit& unit)
    : Overlay::OverlayEntity(hud, unit.getID()),
      stripe(nullptr),
      powerLabel(nullptr),
      icons(nullptr),
      healthBar(nullptr),
      unit(unit) {
    setBackgroundSurface("banner2");
    setContentMargin(Vector(4.0f, 0.0f));
    setBlendFactor(1.0);
    setForwardBringToFront(false);

    orvek::gui::GUIFactory& factory = getFactory();
    icons = addChild(std::make_unique<IconsContainer>(getGUI()));
    if (orvek::gui::Surface* background = icons->getBackgroundSurface()) {
        background->setVisible(false, false);
    }
    icons->setContentMargin(Vector(0.0f, 2.0f));
    icons->setCaptionAlignment(orvek::core::Alignment::CENTER);
    icons->setInteractive(false);

    powerLabel = addChild(factory.createLabel(orvek::video::Text("")));
    powerLabel->setMinDimension(Vector(0.0f, 20.0f));
    powerLabel->setAlignment(orvek::core::Alignment::CENTER);

    healthBar = addChild(factory.createProgressBar());
    if (orvek::gui::Surface* background = healthBar->getBackground()) {
        background->setVisible(false, false);
    }
    healthBar->setDimension(Vector(8.0f, 20.0f));
    healthBar->setDirection(0);
    healthBar->setStartColor(orvek::core::Color::RED);
    healthBar->setEndColor(orvek::core::Color::GREEN);
    healthBar->setPercentage(1.0);
    healthBar->setDuration(1.5);

    stripe = addChild(factory.createImage(Vector(), Vector(), ""));
    stripe->setAutoSize(false);
    stripe->setTexture("Stripe");
    stripe->setScaleTextureToDimension(false);

    // refresh uses all four parts, so it runs after the last of them exists.
    refresh();
}

// Without a controller, or while the unit stands on no territory, the banner keeps what it last
// showed. Banner colour and caption style are taken from the territory in both cases, even when
// the numbers further down belong to a single moving unit.
void Overlay::UnitOverlay::refresh() {
    tarsune::world::World& world = unit.getWorld();
    tarsune::world::Territory* territory = unit.getTerritory();
    if (!world.hasController() || territory == nullptr) {
        return;
    }
    const tarsune::world::Player& controller = world.getController();

    orvek::core::Color color(1.0f, 1.0f, 1.0f, 1.0f);
    // The order decides for mixed stacks: one enemy unit turns the banner red even if allies or
    // own units stand there too, and allies go before own units.
    if (territory->hasEnemyUnits(controller)) {
        color = orvek::core::Color(1.0f, 0.0f, 0.0f, 1.0f);
    } else if (territory->hasAllyUnits(controller)) {
        color = orvek::core::Color(0.0f, 1.0f, 1.0f, 1.0f);
    } else if (territory->hasPlayerUnits(controller)) {
        color = orvek::core::Color(0.0f, 1.0f, 0.0f, 1.0f);
    }
    // The caption turns grey when no unit on the territory can move any more.
    powerLabel->setStringStyle(territory->getMovableUnits().empty() ? "<style name='Shadowed' color='Gray'/>"
                                                                     : "<style name='Shadowed' color='Default'/>");
    color.setAlpha(0.75f);
    getBackgroundSurface()->setColor(color);

    double power = 0.0;
    double health = 1.0;
    std::vector<IconsContainer::IconSpec> specs;
    unsigned int count = 0;
    if (unit.hasState(tarsune::world::Unit::MOVE)) {
        power = unit.getPower();
        health = unit.getHealth();
        specs.push_back(factionIcon(unit.getPlayer()));
        count = 1;
    } else {
        power = territory->getPower(false);
        health = territory->getHealth();
        // Collects the players already given an icon, so that a player with several units gets
        // one. The icons stand in the order in which the players first appear, while the count
        // further down includes every standing unit: three units of two players give two icons and
        // a count of 3.
        std::vector<const tarsune::world::Player*> met;
        const std::vector<tarsune::world::Unit*> standing = territory->getNonMovingUnits();
        for (const tarsune::world::Unit* other : standing) {
            if (std::find(met.begin(), met.end(), other->getPlayer()) == met.end()) {
                met.push_back(other->getPlayer());
                specs.push_back(factionIcon(other->getPlayer()));
            }
        }
        count = static_cast<unsigned int>(standing.size());
    }

    const unsigned int n = static_cast<unsigned int>(specs.size());
    // Each further icon adds 8 units, half its own width, and the row stops growing at 32. One
    // player gives 16, two give 24, and three or more give 32.
    const unsigned int width = 8 * n + 8 <= 31 ? 8 * n + 8 : 32;
    icons->setIconSize(Vector(16.0f, 16.0f));
    icons->setDimension(Vector(static_cast<float>(width), 20.0f));
    icons->align(orvek::core::Alignment::CENTER_LEFT);
    icons->refresh(static_cast<double>(n), specs, "");
    icons->getLabel()->setVisible(false, true);

    powerLabel->setPosition(Vector(icons->getPosition().getX() + icons->getDimension().getX() + 1.0f, 0.0f));
    powerLabel->setCaption(orvek::video::Text(orvek::core::Formatter::formatDecimal(power, 1, false)), true);
    // The label is widened by 20 units after the caption is set, so the extra space is added to
    // the width for the new number. The bar is placed from this wider size.
    powerLabel->setDimension(powerLabel->getDimension() + Vector(20.0f, 0.0f, 0.0f, 0.0f));

    healthBar->setPosition(
        Vector(powerLabel->getPosition().getX() + powerLabel->getDimension().getX() + 1.0f, 0.0f));
    // The value is given as a target, separate from the percentage of 1.0 set in the constructor.
    healthBar->setTargetPercentage(health);
    // Bars are shown unless the setting says otherwise. A missing core, config manager or key
    // leaves this at true, and so does a value that cannot be read as a boolean, so a bad setting
    // does not stop the refresh.
    bool always = true;
    orvek::core::Core* core = getCore();
    if (core != nullptr && core->getConfigManager() != nullptr &&
        core->getConfigManager()->contains("AlwaysShowHealthBars") != nullptr) {
        try {
            always = core->getConfigManager()->getBool("AlwaysShowHealthBars");
        } catch (const orvek::core::Exception&) {
            always = true;
        }
    }
    // With the setting off, a unit or stack in full health shows no bar. Just the bar part is
    // hidden, so its place in the row remains.
    healthBar->getBar()->setVisible(always || health < 1.0, true);

    // Two units of height are added per unit, up to 16: a stack of 5 gives 10, and from 8 units on
    // the height no longer changes. A single unit has no stripe at all.
    const float stripeHeight = static_cast<float>(std::min(2u * count, 16u));
    stripe->setDimension(Vector(4.0f, stripeHeight));
    // Subtracting the height makes the stripe grow upwards from a fixed lower edge, 2 units above
    // the bottom of the label.
    stripe->setPosition(Vector(healthBar->getPosition().getX() + healthBar->getDimension().getX(),
                               powerLabel->getDimension().getY() - stripeHeight - 2.0f));
    stripe->setVisible(count > 1, true);

    // The icon row is counted twice, which leaves room for the bar and the
    // stripe at its right.
    setContentDimension(Vector(icons->getDimension().getX() + 2.0f + powerLabel->getDimension().getX() +
                                   icons->getDimension().getX(),
                               powerLabel->getDimension().getY()));
}

void Overlay::UnitOverlay::refreshPosition() {
    Vector point;
    if (!unitPoint(unit, point)) {
        return;
    }
    const float half = static_cast<float>(tarsune::world::Territory::HEIGHT) * 0.5f;
    // The offset is split evenly between two axes, and dividing by the root of 2 keeps its full
    // length at half a tile's height. For a half of 50 each part is about 35.4, and the two
    // together measure 50 again.
    const float diagonal = half / std::sqrt(2.0f);
    centreOn(point + Vector(0.0f, diagonal, diagonal, 0.0f));
}

} // namespace tarsune::client::gui::world
