/*
 * Builds, parses, stores and transmits a unit spec of four parts that also carries a display name.
 * The parts arrive as names, from a design name, an XML file or a packet, and setParts turns them
 * into types through the world's managers. The name kept by Producable is separate state from the
 * parts kept by UnitSpec, so code that changes one has to bring the other in line, as deserialize
 * does at its end.
 */
#include "game/World/UnitDesign.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "engine/Core/StringTokenizer.h"
#include "game/World/ArmorType.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/DataReader.h"
#include "game/World/DeviceType.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponType.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"

namespace tarsune::world {

const std::string UnitDesign::DIRECTORY = "UnitDesigns/";

// The name stays empty until deserialize sets it together with the parts.
UnitDesign::UnitDesign(World& world)
    : UnitSpec(world), Producable(world.getLanguageManager(), "", "") {}

// A name with too few parts is not stopped here: the gaps reach setParts as empty strings and are
// looked up like any other name. Producable keeps the full text, including a "#" number.
UnitDesign::UnitDesign(World& world, const std::string& name)
    : UnitSpec(world), Producable(world.getLanguageManager(), name, "") {
    std::string parts[4];
    std::string display;
    parseParts(name, parts, display);
    setParts(parts[0], parts[1], parts[2], parts[3]);
    displayName = display;
}

// The qualified call takes the spec's own name even when the object is a UnitDesign, whose
// override would return its stored name. The display name starts empty.
UnitDesign::UnitDesign(const UnitSpec& spec)
    : UnitSpec(spec), Producable(spec.getWorld()->getLanguageManager(), spec.UnitSpec::getName(), "") {}

// The copy keeps the parts, the display name and the full name, but gets an empty path, so it is
// not tied to the original's file.
UnitDesign::UnitDesign(const UnitDesign& other)
    : UnitSpec(other),
      Producable(other.UnitSpec::getWorld()->getLanguageManager(), other.getName(), ""),
      orvek::core::Serializable(),
      displayName(other.displayName) {}

UnitDesign::UnitDesign(World& world, const std::string& name, const std::string& path)
    : UnitSpec(world), Producable(world.getLanguageManager(), name, path) {
    // Inside a constructor this runs UnitDesign's own load, even for a derived class. An error
    // thrown there means that no object comes into being.
    load();
}

UnitDesign::~UnitDesign() = default;

// The last "-" counts, so a display name may contain dashes. For "My-Fox-A+B+C+D#2" the dash is at
// 6 and the hash at 14: the display name is "My-Fox" and the seven characters from 7, "A+B+C+D",
// hold the parts. Without a dash the parts start at 0 and the display name is empty.
bool UnitDesign::parseParts(const std::string& name, std::string parts[4], std::string& display) {
    const std::string::size_type dash = name.rfind('-');
    std::string::size_type hash = name.rfind('#');
    const std::string::size_type begin = dash == std::string::npos ? 0 : dash + 1;
    // A "#" before the dash belongs to the display name, as in "No#1-A+B+C+D", so the parts then
    // run to the end. This also keeps hash from falling below begin, which would make the length
    // below wrap around.
    if (hash == std::string::npos || (dash != std::string::npos && hash < dash)) {
        hash = name.size();
    }
    display = dash == std::string::npos ? std::string() : name.substr(0, dash);
    orvek::core::StringTokenizer tokens(name.substr(begin, hash - begin), "+");
    bool complete = true;
    for (int i = 0; i < 4; ++i) {
        parts[i] = tokens.hasMoreTokens() ? tokens.nextToken() : std::string();
        complete = complete && !parts[i].empty();
    }
    return complete;
}

// A lookup that throws leaves the old parts in place, and deserialize relies on that to keep a
// design whole when a record names an unknown part.
void UnitDesign::setParts(const std::string& unitType, const std::string& weaponType, const std::string& deviceType,
                          const std::string& armorType) {
    World& world = *UnitSpec::getWorld();
    // Every name is resolved before anything changes.
    const UnitType& unit = world.getUnitTypeManager().get(unitType);
    const WeaponType& weapon = world.getWeaponTypeManager().get(weaponType);
    const DeviceType& device = world.getDeviceTypeManager().get(deviceType);
    const ArmorType& armor = world.getArmorTypeManager().get(armorType == ArmorType::BEST ? "None" : armorType);
    setUnitType(unit);
    setWeaponType(weapon);
    setDeviceType(device);
    setArmorType(armor);
}

// Both save and serialize dereference the four parts without a test, so they need a design for
// which this holds.
bool UnitDesign::isValid() const {
    return getUnitType() != nullptr && getWeaponType() != nullptr && getDeviceType() != nullptr &&
           getArmorType() != nullptr;
}

std::string UnitDesign::getDisplayName() const {
    return displayName.empty() ? UnitSpec::getDisplayName() : displayName;
}

// Put together from the current parts on each call, whereas getName returns stored text; the two
// can differ, for instance by a "#" number.
std::string UnitDesign::toString() const {
    return displayName + UnitSpec::getName();
}

std::string UnitDesign::getName() const {
    return Producable::getName();
}

unsigned int UnitDesign::getTier() const {
    return getUnitType() != nullptr ? getUnitType()->getTier() : 0;
}

const std::string& UnitDesign::getDirectory() const {
    return DIRECTORY;
}

// The qualified call is needed here and in the similar getters below: a plain call would enter
// this override again without end.
double UnitDesign::getCost(const WorldParameters* parameters, const Player* player) const {
    return UnitSpec::getCost(parameters, player);
}

std::string UnitDesign::getHint(const WorldParameters* parameters, const Player* player) const {
    return UnitSpec::getHint(parameters, player);
}

std::string UnitDesign::getStats(const WorldParameters* parameters, const Player* player) const {
    return UnitSpec::getStats(parameters, player);
}

std::string UnitDesign::getIcon() const {
    return UnitSpec::getIcon();
}

const Requirements& UnitDesign::getRequirements() const {
    return UnitSpec::getRequirements();
}

bool UnitDesign::isProducable() const {
    return UnitSpec::isProducable();
}

std::string UnitDesign::getTranslatedName(const Player* player) const {
    return UnitSpec::getTranslatedName(player);
}

const orvek::core::Color& UnitDesign::getColor() const {
    return TieredEntity::getColor();
}

std::string UnitDesign::getColorTag() const {
    return TieredEntity::getColorTag();
}

// The file holds the four parts but no display name, so getDisplayName falls back to the spec's. A
// missing attribute throws before setParts is reached, and lookup errors leave through the same
// handler.
void UnitDesign::load() {
    if (getMedium() != MEDIUM_DISK) {
        return;
    }
    try {
        boost::property_tree::ptree document;
        DataReader::readFile(getPath(), document);
        const boost::property_tree::ptree& root = document.get_child("unitDesign");
        const std::string unitType = root.get<std::string>("<xmlattr>.unitType");
        const std::string weaponType = root.get<std::string>("<xmlattr>.weaponType");
        const std::string deviceType = root.get<std::string>("<xmlattr>.deviceType");
        const std::string armorType = root.get<std::string>("<xmlattr>.armorType");
        setParts(unitType, weaponType, deviceType, armorType);
    } catch (const std::exception& error) {
        ORVEK_THROW(error.what());
    }
}

void UnitDesign::save() {
    try {
        boost::property_tree::ptree document;
        boost::property_tree::ptree& root = document.add("unitDesign", "");
        root.put("<xmlattr>.unitType", getUnitType()->getName());
        root.put("<xmlattr>.weaponType", getWeaponType()->getName());
        root.put("<xmlattr>.deviceType", getDeviceType()->getName());
        root.put("<xmlattr>.armorType", getArmorType()->getName());
        boost::property_tree::write_xml(getPath(), document, std::locale(),
                                        boost::property_tree::xml_writer_make_settings<std::string>('\t', 1, "utf-8"));
    } catch (const std::exception& error) {
        ORVEK_THROW(error.what());
    }
}

// Passes 1 and 2 write the same five fields. Their order and the pass test must match deserialize,
// or the reader takes its fields from the wrong place in the packet.
void UnitDesign::serialize(orvek::core::Packet& packet, unsigned int pass) {
    if (pass != 1 && pass != 2) {
        return;
    }
    packet << displayName << getUnitType()->getName() << getWeaponType()->getName() << getDeviceType()->getName()
           << getArmorType()->getName();
}

void UnitDesign::deserialize(orvek::core::Packet& packet, unsigned int pass) {
    if (pass != 1 && pass != 2) {
        return;
    }
    // A text no record can carry as a name: it marks a field the packet did
    // not hold, since a failed read leaves its destination as it was.
    const std::string missing("\x01");
    std::string fields[5];
    for (std::string& field : fields) {
        field = missing;
        if (!packet) {
            ORVEK_THROW("Unit design record ends early.");
        }
        packet >> field;
        if (field == missing) {
            ORVEK_THROW("Unit design record ends early.");
        }
    }
    // Checked before anything is assigned; 128 bytes pass and 129 throw.
    if (fields[0].size() > DISPLAY_NAME_BYTES_MAX) {
        ORVEK_THROW("Unit design name of " + orvek::core::toString(fields[0].size()) + " bytes; at most " +
                    orvek::core::toString(DISPLAY_NAME_BYTES_MAX) + " are allowed.");
    }
    // This is the last step that can reject the record, so the display name changes only after it.
    // The full name is not in the record and is rebuilt last, from the new display name and parts.
    setParts(fields[1], fields[2], fields[3], fields[4]);
    displayName = fields[0];
    setName(displayName + UnitSpec::getName());
}

} // namespace tarsune::world
