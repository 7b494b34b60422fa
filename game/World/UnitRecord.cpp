/*
 * Writes a unit into a packet and restores it from one, in parts chosen by the pass: values, a
 * heal flag, references and state. Reading takes two steps: read() parses and checks the packet
 * into a Record without touching the unit, then apply() copies the Record into the unit.
 * deserialize() runs them in that order, so an exception from read() leaves the unit as it was.
 * The packet holds no marks between the parts, so serialize() and read() must handle the same
 * fields in the same order and widths for the same pass.
 */
#include "game/World/Unit.h"

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/PlayerManager.h"
#include "game/World/RecordContext.h"
#include "game/World/RecordReader.h"
#include "game/World/RecordWriter.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"

namespace tarsune::world {

// Record.

void Unit::serialize(orvek::core::Packet& packet, unsigned int pass) {
    const bool values = Serializer::Pass::hasValues(pass);
    const bool references = Serializer::Pass::hasReferences(pass);
    const bool state = Serializer::Pass::hasLinks(pass);
    if (values) {
        // The four types and the order travel by name. read() looks the types up in the world's
        // managers, and apply() finds the order through the unit type.
        packet << name << spec.getUnitType()->getName() << spec.getWeaponType()->getName()
               << spec.getDeviceType()->getName() << spec.getArmorType()->getName() << getOrderName() << orderDuration
               << health << movement << automatized << experience << static_cast<unsigned short>(conversionTurn)
               << opponentWeaponExplosion << overlayFloatingChanges;
    }
    // Tested with equality, not hasValues(): a pass that combines values with other parts carries
    // no heal byte. read() makes the same test, and changing just one of them would shift the
    // fields after it.
    if (pass == Serializer::Pass::VALUES) {
        packet << static_cast<unsigned char>(canHealFlag ? 1 : 0);
    }
    if (references) {
        // One byte, with 0xFF for no owner, so a player whose ID is 255 could not be told from
        // none.
        packet << static_cast<unsigned char>(player == nullptr ? 0xFF : player->getID());
        RecordWriter::write16(packet, RecordWriter::idOf(territory));
        RecordWriter::write16(packet, RecordWriter::idOf(previousTerritory));
        RecordWriter::write16(packet, RecordWriter::idOf(target));
        RecordWriter::write16(packet, getOpponentID());
        RecordWriter::write16(packet, getOpponentTerritoryID());
        RecordWriter::write16(packet, getTransportID());
        RecordWriter::write16(packet, getFreightID());
        RecordWriter::write16(packet, RecordWriter::idOf(home));
        // The count goes first because read() has no other way to know where the path ends. The
        // steps are dereferenced without a test, so lastPath must not hold null; apply() keeps to
        // that by dropping IDs it can't find.
        packet << static_cast<unsigned short>(lastPath.size());
        for (const Territory* step : lastPath) {
            RecordWriter::write16(packet, step->getID());
        }
    }
    if (state) {
        packet << static_cast<unsigned char>(getState());
    }
}

Unit::Record Unit::read(orvek::core::Packet& packet, unsigned int pass, const RecordContext& context) {
    const World& world = context.getWorld();
    RecordReader in(packet, "Unit");
    Record record;
    record.values = Serializer::Pass::hasValues(pass);
    record.references = Serializer::Pass::hasReferences(pass);
    record.hasState = Serializer::Pass::hasLinks(pass);
    if (record.values) {
        std::string unitType;
        std::string weaponType;
        std::string deviceType;
        std::string armorType;
        packet >> record.name >> unitType >> weaponType >> deviceType >> armorType >> record.orderName >>
            record.orderDuration;
        in.check();
        // get() returns references, and the record keeps their addresses, so the types must
        // outlive the record and later the unit's spec.
        record.unitType = &world.getUnitTypeManager().get(unitType);
        record.weaponType = &world.getWeaponTypeManager().get(weaponType);
        record.deviceType = &world.getDeviceTypeManager().get(deviceType);
        record.armorType = &world.getArmorTypeManager().get(armorType);
        record.health = in.readFinite("health");
        // Both ends are allowed: 0.0 and 1.0 pass, 1.01 throws. NaN would pass both comparisons,
        // so this test alone doesn't keep it out.
        if (record.health < 0.0 || record.health > 1.0) {
            ORVEK_THROW("Unit health " + orvek::core::toString(record.health) + " is out of range.");
        }
        record.movement = in.readFinite("movement");
        packet >> record.automatized;
        in.check();
        record.experience = in.readFinite("experience");
        // Extracted through an unsigned short because serialize() casts conversionTurn to that
        // width; another type here would take a different number of bytes.
        unsigned short conversion = 0;
        packet >> conversion >> record.opponentWeaponExplosion >> record.overlayFloatingChanges;
        in.check();
        record.conversionTurn = conversion;
    }
    if (pass == Serializer::Pass::VALUES) {
        // Tells apply() that a flag was in the packet, so that other passes leave the unit's
        // current flag alone.
        record.hasCanHeal = true;
        record.canHealFlag = in.readBool();
    }
    if (record.references) {
        record.player = in.readID(1, context, RecordContext::PLAYER, "owner", false);
        record.territory = in.readID(2, context, RecordContext::TERRITORY, "territory", true);
        record.previousTerritory = in.readID(2, context, RecordContext::TERRITORY, "previous territory", true);
        record.target = in.readID(2, context, RecordContext::TERRITORY, "target", true);
        record.opponent = in.read16();
        record.opponentTerritory = in.read16();
        record.transport = in.read16();
        record.freight = in.read16();
        record.home = in.read16();
        // These three were read as plain numbers, so they are reported to the context here, except
        // for 0xFFFF. The opponent and its territory are not reported; apply() just looks them up.
        const struct {
            unsigned int id;
            RecordContext::Kind kind;
            const char* what;
        } named[] = {{record.transport, RecordContext::UNIT, "transport unit"},
                     {record.freight, RecordContext::UNIT, "freight unit"},
                     {record.home, RecordContext::TERRITORY, "home tile"}};
        for (const auto& each : named) {
            if (each.id != 0xFFFF) {
                context.noteReference(each.kind, each.id, each.what);
            }
        }
        const unsigned int count = in.read16();
        for (unsigned int i = 0; i < count; ++i) {
            record.lastPath.push_back(in.readID(2, context, RecordContext::TERRITORY, "path territory", true));
        }
    }
    if (record.hasState) {
        const unsigned int state = in.read8();
        if (state < IDLE || state > STATE_MAX) {
            ORVEK_THROW("Unit state " + orvek::core::toString(state) + " is out of range.");
        }
        record.state = state;
    }
    return record;
}

void Unit::apply(const Record& record) {
    if (record.values) {
        // The spec's setters do nothing for a part it already has, so a record with unchanged
        // types causes no rebuilding of its modifiers. The armour goes through the unit's own
        // setter instead.
        name = record.name;
        spec.setUnitType(*record.unitType);
        spec.setWeaponType(*record.weaponType);
        spec.setDeviceType(*record.deviceType);
        setArmorType(*record.armorType);
        // The order is looked up on the record's unit type, and an empty name means no order.
        order = record.orderName.empty() ? nullptr : record.unitType->getOrderByName(record.orderName);
        orderDuration = record.orderDuration;
        // The same order again: only the transport and freight known now
        // take it over.
        setOrderByName(record.orderName, true);
        setHealth(record.health);
        movement = record.movement;
        // Must come before experience is overwritten: going from 3 to 5 leaves 3 in oldExperience.
        // Applying the same record again makes both 5.
        oldExperience = experience;
        automatized = record.automatized;
        experience = record.experience;
        conversionTurn = record.conversionTurn;
        opponentWeaponExplosion = record.opponentWeaponExplosion;
        overlayFloatingChanges = record.overlayFloatingChanges;
    }
    if (record.hasCanHeal) {
        canHealFlag = record.canHealFlag;
    }
    if (record.references) {
        TerritoryManager& territories = world.getTerritoryManager();
        UnitManager& units = world.getUnitManager();
        // contains() returns a pointer here, null when there is no such object, so these links can
        // end up null.
        player = world.getPlayerManager().contains(record.player);
        previousTerritory = territories.contains(record.previousTerritory);
        target = territories.contains(record.target);
        opponent = units.contains(record.opponent);
        opponentTerritory = territories.contains(record.opponentTerritory);
        Unit* newTransport = units.contains(record.transport);
        if (newTransport != transport) {
            // The old transport's link is cleared only if it still points here. If that transport
            // has since taken another unit as freight, the newer link must stay. The new
            // transport's freight is not set here, so the other end of the link has to come from
            // that unit's own record. The freight below follows the same rule.
            if (transport != nullptr && transport->freight == this) {
                transport->freight = nullptr;
            }
            transport = newTransport;
        }
        Unit* newFreight = units.contains(record.freight);
        if (newFreight != freight) {
            if (freight != nullptr && freight->transport == this) {
                freight->transport = nullptr;
            }
            freight = newFreight;
        }
        home = territories.contains(record.home);
        lastPath.clear();
        for (unsigned int id : record.lastPath) {
            if (Territory* step = territories.contains(id)) {
                lastPath.push_back(step);
            }
        }
        // Although the territory is the second reference in the packet, the unit is placed last,
        // when its owner, links, home and path are already those of the record.
        placeOn(territories.contains(record.territory));
    }
    if (record.hasState) {
        // A destroyed unit named Idle or Work goes on to Die, also when it
        // is in that state already (a unit first read destroyed is made Idle).
        const bool dies = isDestroyed() && (record.state == IDLE || record.state == WORK);
        setState(dies ? static_cast<unsigned int>(DIE) : record.state, true, false, false);
        setBestArmorType();
        // Runs only for a record with values, references and state together, and only for a unit
        // of the controller. hasController() is asked before getController().
        if (record.values && record.references && player != nullptr && world.hasController() &&
            player == &world.getController()) {
            player->setSightedTerritoriesAsRead();
            player->setContacts();
        }
    }
}

void Unit::deserialize(orvek::core::Packet& packet, unsigned int pass) {
    const RecordContext context(world);
    apply(read(packet, pass, context));
}

} // namespace tarsune::world
