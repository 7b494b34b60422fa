/*
 * Turns objects of the game world into list rows and technology items. createRow() serves entities
 * with one picture and createSpecRow() units and designs with a full set of parts; the public
 * methods choose between them and add captions, hints and the purchase button. Picture names pass
 * through textureOf() and markup through withKnownIcons(), so a missing picture costs a warning
 * and not the row. Hints are worked out for the world's controller, or for the owner in a unit's
 * row, and the player may be null.
 */
#include "game/Client/GUI/GUIFactory.h"

#include <cmath>

#include <boost/format.hpp>
#include <boost/regex.hpp>

#include "engine/Core/Core.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/CityListItem.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Client/GUI/TechnologyItem.h"
#include "game/World/Faction.h"
#include "game/World/Technology.h"
#include "game/World/BuildingType.h"
#include "game/World/City.h"
#include "game/World/InfiniteProducable.h"
#include "game/World/Player.h"
#include "game/World/Producable.h"
#include "game/World/TieredEntity.h"
#include "game/World/ArmorType.h"
#include "game/World/DeviceType.h"
#include "game/World/Unit.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponBranches.h"
#include "game/World/WeaponType.h"
#include "game/World/World.h"

namespace tarsune::client::gui {

GUIFactory::GUIFactory(orvek::gui::GUI& gui, tarsune::world::World& world) : orvek::gui::GUIFactory(gui), world(world) {}

GUIFactory::~GUIFactory() = default;

const GUIFactory& GUIFactory::of(const orvek::gui::GUI& gui) {
    // The pointer form of the cast gives null for a different factory, which is turned into an
    // exception here instead of failing later inside a panel.
    const auto* factory = dynamic_cast<const GUIFactory*>(&gui.getFactory());
    if (factory == nullptr) {
        ORVEK_THROW("The client's panels need the client's widget factory on their GUI root.");
    }
    return *factory;
}

std::unique_ptr<CityListItem> GUIFactory::createListItem(tarsune::world::City& city) const {
    auto row = std::make_unique<CityListItem>(getGUI(), city);
    // The row is handed a plain pointer to this factory, so the factory has to outlive the row's
    // use of it.
    row->setRowFactory(this);
    return row;
}

std::string GUIFactory::formatTurns(const std::string& turns) const {
    boost::format format(getGUI().getCore()->getLanguageManager()->get("GUI/TURNS"));
    // The translated text must expect exactly one argument. "in %1% turns" with "3" gives "in 3
    // turns"; a text that expects none or two throws before anything is filled in.
    if (format.expected_args() != 1) {
        throw boost::io::too_many_args(static_cast<std::size_t>(format.expected_args()), 1);
    }
    format % turns;
    return format.str();
}

std::string GUIFactory::hintOf(const tarsune::world::TieredEntity& entity) const {
    // A world without a controller is allowed: the hint is then asked for with a null player.
    const tarsune::world::Player* player = world.hasController() ? &world.getController() : nullptr;
    return withKnownIcons(entity.getHint(&world.getParameters(), player));
}

std::string GUIFactory::textureOf(const std::string& name) const {
    // An empty name means that no picture is wanted and passes without a warning. An unknown name
    // gives the same empty result, but is logged.
    if (name.empty() || getGUI().getVideo().getTextureManager()->contains(name) != nullptr) {
        return name;
    }
    ORVEK_WARNING("No picture \"" + name + "\" for a row; shown without it.");
    return "";
}

std::string GUIFactory::weaponIconOf(const tarsune::world::WeaponType& weapon,
                                      const tarsune::world::UnitType& unitType) const {
    // The weapon's picture depends on the category of the unit type carrying it. The branch is
    // looked up first, so getIcon() is not asked for a category the weapon lacks.
    if (weapon.getBranches().contains(unitType.getCategoryName()) == nullptr) {
        ORVEK_WARNING("The weapon \"" + weapon.getName() + "\" has no branch for \"" + unitType.getCategoryName() +
                      "\"; its row shows no picture.");
        return "";
    }
    return textureOf(weapon.getIcon(unitType.getCategoryName()));
}

std::unique_ptr<ProductionListItem> GUIFactory::createRow(const std::string& name, const std::string& caption,
                                                          const tarsune::world::TieredEntity& entity) const {
    // The three empty names leave the other picture places of the row unused. The caption is read
    // as markup, which lets callers add lines with "<br/>".
    auto row = std::make_unique<ProductionListItem>(getGUI(), name, caption, textureOf(entity.getIcon()), "", "", "");
    row->getIcon1()->setColor(entity.getColor());
    row->setHint(orvek::video::Text(hintOf(entity)), true);
    return row;
}

std::unique_ptr<ProductionListItem> GUIFactory::createListItem(const tarsune::world::TieredEntity& entity) const {
    // The display name comes from the data set, not from a player.
    return createRow(entity.getName(), entity.getDisplayName() + "<br/>", entity);
}

std::unique_ptr<ProductionListItem> GUIFactory::createListItem(const tarsune::world::WeaponType& weapon,
                                                               const tarsune::world::UnitType& unitType) const {
    // Built without createRow(), because that takes the entity's own icon, while this picture
    // depends on the unit type as well.
    auto row = std::make_unique<ProductionListItem>(getGUI(), weapon.getName(), weapon.getDisplayName() + "<br/>",
                                                    weaponIconOf(weapon, unitType), "", "", "");
    row->getIcon1()->setColor(weapon.getColor());
    row->setHint(orvek::video::Text(hintOf(weapon)), true);
    return row;
}

std::unique_ptr<ProductionListItem> GUIFactory::createListItem(const tarsune::world::ArmorType& armor,
                                                               const tarsune::world::Player& /*player*/,
                                                               const tarsune::world::UnitSpec& /*spec*/) const {
    // The cast selects the overload for a tiered entity, so armour gets the plain row; the player
    // and the spec have no influence on it.
    return createListItem(static_cast<const tarsune::world::TieredEntity&>(armor));
}

std::string GUIFactory::withKnownIcons(const std::string& markup) const {
    // Matches an icon tag with a texture in single quotes and captures the texture name. An icon
    // tag without such an attribute is not matched and stays in the text as it is. The expression
    // is static, so it is compiled once.
    static const boost::regex icon("<icon\\b[^>]*?\\btexture='([^']*)'[^>]*>");
    const orvek::video::TextureManager& textures = *getGUI().getVideo().getTextureManager();
    std::string result;
    auto last = markup.begin();
    for (boost::sregex_iterator it(markup.begin(), markup.end(), icon), end; it != end; ++it) {
        const boost::smatch& match = *it;
        // The text between the previous tag and this one is copied unchanged. From "A <icon
        // texture='X'/> B" with X unknown, the tag drops out and both spaces stay.
        result.append(last, match[0].first);
        if (textures.contains(match[1].str()) != nullptr) {
            result.append(match[0].first, match[0].second);
        } else {
            ORVEK_WARNING("No picture \"" + match[1].str() + "\" for a text; shown without it.");
        }
        last = match[0].second;
    }
    // Copies what follows the last tag; when nothing matched, this is the whole markup.
    result.append(last, markup.end());
    return result;
}

std::unique_ptr<TechnologyItem> GUIFactory::createTechnologyItem(tarsune::world::Technology& technology) const {
    const tarsune::world::WorldParameters* parameters = &world.getParameters();
    tarsune::world::Player* player = world.hasController() ? &world.getController() : nullptr;
    std::vector<tarsune::world::TieredEntity*> options;
    // Without a player the list stays empty: the item shows no option icons, and its hint ends
    // with the heading.
    if (player != nullptr) {
        options = player->getNewOptions(technology);
    }
    // Each option's icon carries its own hint.
    std::string optionsMarkup;
    std::string hint = technology.getHint(parameters, player) + "<br/><br/>" +
                       getGUI().getCore()->getLanguageManager()->get("GUI/Provides");
    for (const tarsune::world::TieredEntity* option : options) {
        // The loop fills two texts: the row of icons shown in the item, and the item's own hint,
        // where an option gets a line with bullet, icon and name.
        optionsMarkup += "<hint>" + option->getHint(parameters, player) + "</hint>" + option->getIconTag(0);
        hint += "<br/><icon texture='GUI/Bullet'/>" + option->getIconTag(16) + " " + option->getDisplayName();
    }
    // The filter runs over the finished texts, so it also reaches icons inside the options' nested
    // hints and the bullets.
    auto item =
        std::make_unique<TechnologyItem>(getGUI(), technology, technology.getDisplayName(),
                                         withKnownIcons(technology.getIconTag(0)), withKnownIcons(optionsMarkup));
    item->setHint(orvek::video::Text(withKnownIcons(hint)), true);
    return item;
}

bool GUIFactory::hasParts(const tarsune::world::UnitSpec& spec) {
    // createSpecRow() dereferences all four parts without a test, so its callers ask this first.
    return spec.getUnitType() != nullptr && spec.getWeaponType() != nullptr && spec.getDeviceType() != nullptr &&
           spec.getArmorType() != nullptr;
}

std::unique_ptr<ProductionListItem> GUIFactory::createSpecRow(const std::string& name,
                                                              const tarsune::world::UnitSpec& spec) const {
    // The unit type, with its weapon and device beside and its armour as a badge.
    const tarsune::world::UnitType& unitType = *spec.getUnitType();
    const tarsune::world::WeaponType& weapon = *spec.getWeaponType();
    const tarsune::world::DeviceType& device = *spec.getDeviceType();
    const tarsune::world::ArmorType& armor = *spec.getArmorType();
    // Armour named "None" leaves the badge out before its picture is looked up, so it causes no
    // warning either.
    const std::string armorIcon = armor.getName() == "None" ? "" : textureOf(armor.getIcon());
    auto row =
        std::make_unique<ProductionListItem>(getGUI(), name, "", textureOf(unitType.getIcon()),
                                             weaponIconOf(weapon, unitType), textureOf(device.getIcon()), armorIcon);
    row->getIcon1()->setColor(unitType.getColor());
    // The second to fourth pictures are optional and are coloured when the row has them; the first
    // is taken to be there.
    if (row->getIcon2() != nullptr) {
        row->getIcon2()->setColor(weapon.getColor());
    }
    if (row->getIcon3() != nullptr) {
        row->getIcon3()->setColor(device.getColor());
    }
    if (row->getIcon4() != nullptr) {
        row->getIcon4()->setColor(armor.getColor());
    }
    return row;
}

std::unique_ptr<ProductionListItem> GUIFactory::createListItem(const tarsune::world::Unit& unit) const {
    // The row goes by the unit's ID, since the visible name is free text from a player and no
    // reliable key.
    const std::string name = orvek::core::toString(unit.getID());
    const std::string stats = "<br/>" + unit.getRankString() + "  " + unit.getPowerString() + "  " +
                              unit.getMovementString() + "  " + unit.getHealthString();
    std::unique_ptr<ProductionListItem> row;
    if (hasParts(unit.getSpec())) {
        row = createSpecRow(name, unit.getSpec());
    } else {
        // A unit with an incomplete spec still gets a row, without pictures; its name, figures and
        // status are added below as for the others.
        row = std::make_unique<ProductionListItem>(getGUI(), name, "", "", "", "", "");
    }
    // A unit that cannot move is grey all through; the owner's faction icon
    // stands before the name, which is a player's: plain text.
    const tarsune::world::Player* owner = unit.getPlayer();
    std::string head = unit.canMove() ? "" : "<style color='Gray'/>";
    if (owner != nullptr && owner->getFaction() != nullptr) {
        head += owner->getFaction()->getIconTag(FACTION_ICON_SIZE);
    }
    // The caption is joined from markup, plain text and markup. A unit called "A<br/>B" is
    // therefore shown as typed, while the grey style set in front still applies to it.
    orvek::video::Text caption(withKnownIcons(head + " "));
    caption << orvek::video::Text::fromPlainLine(unit.getName());
    caption << orvek::video::Text(withKnownIcons(stats));
    row->getCenterLabel()->setCaption(caption, true);
    // The order pictures are drawn large for the order buttons; in a row the
    // status icon takes the row's small size. An order's target stands small
    // above it, leaving the name and the figures their lines.
    static const boost::regex unsized("<icon\\b(?![^>]*\\bwidth=)");
    // The status stands in a label of its own, which the grey style in the caption does not reach,
    // so the colour is chosen again.
    const std::string color = unit.canMove() ? "Default" : "Gray";
    // Icon tags without a width get one: "<icon texture='X'/>" becomes "<icon width='N'
    // texture='X'/>", with N being STATUS_ICON_SIZE. A tag that already has a width is left as it
    // is.
    row->addRightLabel(withKnownIcons(boost::regex_replace(
        "<style name='Small' color='" + color + "'/>" +
            unit.getStatusIcon("<br/><style name='Default' color='" + color + "'/>"),
        unsized, "<icon width='" + std::to_string(STATUS_ICON_SIZE) + "'")));
    if (hasParts(unit.getSpec())) {
        // The row is complete by now, so a hint that throws is logged and the unit is listed
        // without it.
        try {
            row->setHint(orvek::video::Text(withKnownIcons(unit.getSpec().getHint(&world.getParameters(), owner))),
                         true);
        } catch (const std::exception& error) {
            ORVEK_WARNING("The unit " + unit.getName() + " has no hint: " + error.what());
        }
    }
    return row;
}

std::unique_ptr<ProductionListItem> GUIFactory::createListItem(const tarsune::world::Producable& producable,
                                                               const tarsune::world::City* city, int index) const {
    std::string turns;
    unsigned int price = 0;
    bool purchasable = false;
    // Without a city, or for an infinite producable, the turns stay empty, the price stays 0 and
    // nothing can be purchased.
    if (city != nullptr && dynamic_cast<const tarsune::world::InfiniteProducable*>(&producable) == nullptr) {
        price = city->getPurchasePrice(producable);
        purchasable = city->canPurchase(producable);
        // Nothing behind a standing item starts while it stands: its row
        // says what it waits for, not turns it will not have. An option (no
        // index) would join the queue at its end.
        const int before = index >= 0 ? index : static_cast<int>(city->getProductionQueue().size());
        // With three items in the queue, an item at index 1 is checked against what stands before
        // place 1, and an option with index -1 against what stands before place 3.
        if (const tarsune::world::InfiniteProducable* standing = city->getStandingProductionBefore(before)) {
            // contains() gives a null pointer for an unknown key. The fallback then shows the key
            // itself followed by the standing item's name.
            const std::string* text = world.getLanguageManager().contains("GUI/WaitsForStanding");
            orvek::core::Formatter waits(text != nullptr ? *text : std::string("GUI/WaitsForStanding %1%"));
            waits % standing->getDisplayName();
            turns = "<br/>" + waits.str();
        } else {
            // The index is passed on unchanged, so the city sees the negative value of an option
            // and not the queue length used above.
            turns = "<br/>" + formatTurns(city->getProductionTurnsRequired(producable, index));
        }
    }
    std::unique_ptr<ProductionListItem> row;
    // A design with a part missing fails this test and takes the plain row below, because
    // createSpecRow() needs all four.
    if (const auto* design = dynamic_cast<const tarsune::world::UnitDesign*>(&producable);
        design != nullptr && hasParts(*design)) {
        // A design's display name is a player's: plain text.
        row = createSpecRow(producable.getName(), *design);
        orvek::video::Text caption = orvek::video::Text::fromPlainLine(producable.getDisplayName());
        // A weapon that reaches farther than the next tile tells two designs
        // of the same class apart at a glance (a city's row has its turns).
        const tarsune::world::WeaponType* weapon = design->getWeaponType();
        // A range of 1 adds no line; a range of 3 adds one with the 3 filled in.
        if (city == nullptr && weapon != nullptr && weapon->getRangeMax() > 1) {
            orvek::core::Formatter reach(world.getLanguageManager().get("GUI/DesignReach"));
            reach % weapon->getRangeMax();
            caption << orvek::video::Text("<br/>" + reach.str());
        }
        // The turns bring their own leading line break, so an empty text adds no blank line.
        caption << orvek::video::Text(turns);
        row->getCenterLabel()->setCaption(caption, true);
        const tarsune::world::Player* player = world.hasController() ? &world.getController() : nullptr;
        // The heading is put together here and followed by getHintBody(), because the design's
        // name must go in as plain text and not as part of the markup.
        orvek::video::Text hint("<style name='Large'/>");
        hint << orvek::video::Text::fromPlainLine(producable.getDisplayName());
        hint << orvek::video::Text(withKnownIcons(design->getHintBody(&world.getParameters(), player)));
        row->setHint(hint, true);
    } else {
        row = createRow(producable.getName(), producable.getDisplayName() + turns, producable);
    }
    if (city != nullptr) {
        // The price as the city charges it, in whole credits.
        std::string reason;
        if (!purchasable) {
            const orvek::core::LanguageManager& language = world.getLanguageManager();
            const tarsune::world::Player* owner = city->getPlayer();
            // The first case that applies gives the reason, so a purchase already made this turn
            // is named before a lack of credits. If none applies, the reason stays empty.
            if (city->hasPurchasedProductionThisTurn()) {
                reason = language.get("GUI/PurchaseOncePerTurn");
            } else if (price == 0) {
                reason = language.get("GUI/PurchaseNothingLeft");
            } else if (owner != nullptr && owner->getCredits() < static_cast<double>(price)) {
                orvek::core::Formatter credits(language.get("GUI/PurchaseTooFewCredits"));
                // Rounded down so that the figure does not contradict the refusal: 99.9 credits
                // against a price of 100 are shown as 99, where rounding to the nearest would show
                // 100.
                credits % static_cast<long long>(std::floor(owner->getCredits()));
                reason = credits.str();
            }
        }
        row->addPurchaseButton(price, purchasable, reason);
    }
    return row;
}

std::unique_ptr<ProductionListItem> GUIFactory::createBuildingListItem(const tarsune::world::BuildingType& building,
                                                                       const tarsune::world::City* city) const {
    // Without a city there is no cooldown to read, so the general row is used, which then has
    // neither turns nor a purchase button.
    if (city == nullptr) {
        return createListItem(building, nullptr, -1);
    }
    std::string cooldown;
    // The line appears for a building that has a cooldown and is not charged in this city. This
    // row gets no purchase button.
    if (building.getCooldown() != 0 && !building.isCharged(*city)) {
        const int remaining = city->getBuildingCooldown(&building);
        // A negative remainder is shown as 0: -1 gives "0", and 2 gives "2".
        cooldown = "<br/>" + formatTurns(std::to_string(remaining > 0 ? remaining : 0));
    }
    return createRow(building.getName(), building.getDisplayName() + cooldown, building);
}

} // namespace tarsune::client::gui
