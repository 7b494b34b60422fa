/*
 * Replaces a player's unit designs with those in the command's records. The designs stay plain
 * texts here: the constructor serializes a player's designs and reads them back into records,
 * while check and apply each rebuild a packet from the texts and let UnitDesignManager read it.
 * check throws its result away and serves only to find errors, so that apply can read the same
 * texts again and put them to use.
 */
#include "game/World/Commands/SetUnitDesigns.h"

#include <exception>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/UnitDesignManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

namespace {

// The body of a record (its count and designs), as the record reader takes it.
orvek::core::Packet bodyOf(const std::vector<std::string>& texts) {
    orvek::core::Packet body;
    // Five texts make a design, so 10 texts give a count of 2. The count has 16 bits: 65,537
    // designs would be written as 1, so the number must be bounded before this is called for
    // received texts.
    body << static_cast<unsigned short>(texts.size() / SetUnitDesigns::DESIGN_TEXTS);
    for (const std::string& text : texts) {
        body << text;
    }
    return body;
}

} // namespace

// Goes through the serializer and then through the command's own read, so the records are filled
// by the same path as received ones, and a refusal there becomes an exception.
SetUnitDesigns::SetUnitDesigns(UnitDesignManager& designs) {
    orvek::core::Packet record;
    designs.getPlayer()->getWorld().getSerializer().serializeUnitDesignManager(designs, record,
                                                                               Serializer::Pass::FULL);
    if (std::optional<std::string> refusal = read(record)) {
        ORVEK_THROW("the record does not read back: " + *refusal);
    }
}

std::optional<std::string> SetUnitDesigns::check(const World& world, unsigned int sender) const {
    for (const Record& record : records) {
        if (world.getPlayerManager().contains(record.player) == nullptr) {
            return "Player with ID " + orvek::core::toString(static_cast<unsigned int>(record.player)) +
                   " does not exist.";
        }
        // Each record names its own player, and apply fetches the player by that byte rather than
        // by the sender, so this test is what keeps a command to the sender's designs.
        if (record.player != sender) {
            return "the designs belong to player " + orvek::core::toString(static_cast<unsigned int>(record.player)) +
                   ".";
        }
        // Counted before the body is made: its count field would wrap.
        const std::size_t designs = record.texts.size() / DESIGN_TEXTS;
        if (designs > UnitDesignManager::DESIGNS_MAX) {
            return "the record holds " + orvek::core::toString(designs) + " unit designs; a player has at most " +
                   orvek::core::toString(UnitDesignManager::DESIGNS_MAX) + ".";
        }
        orvek::core::Packet body = bodyOf(record.texts);
        // The reader reports bad designs by throwing; the exception is turned into a refusal here
        // so that it does not leave check.
        try {
            // The designs read the world's parts only.
            UnitDesignManager::read(const_cast<World&>(world), body, Serializer::Pass::FULL);
        } catch (const std::exception& error) {
            return std::string("the unit designs do not read: ") + error.what();
        }
    }
    return std::nullopt;
}

void SetUnitDesigns::apply(World& world, unsigned int) const {
    for (const Record& record : records) {
        orvek::core::Packet body = bodyOf(record.texts);
        UnitDesignManager& manager = world.getPlayerManager().get(record.player).getUnitDesignManager();
        manager.apply(UnitDesignManager::read(world, body, Serializer::Pass::FULL));
        world.sendMessage(WorldMessage::UNIT_DESIGNS_CHANGED, &manager);
    }
}

void SetUnitDesigns::describe(CommandFields& fields) {
    fields.untilEnd(records, "records", [&fields](Record& record) {
        fields.u8(record.objectID);
        // Tested before the rest of the record is described; check and apply do not look at the
        // object ID again.
        fields.require(record.objectID == Serializer::ObjectID::UNIT_DESIGN_MANAGER,
                       "a client sends only its own unit designs during a game.");
        fields.u8(record.player);
        fields.textRows(record.texts, DESIGN_TEXTS);
    });
}

} // namespace tarsune::world
