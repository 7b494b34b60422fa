#pragma once

#include <cstddef>
#include <string>

#include "engine/Core/Serializable.h"
#include "game/World/Producable.h"
#include "game/World/UnitSpec.h"

namespace orvek::core {
class Packet;
}

namespace tarsune::world {

class World;

// A player's named unit spec: producable like any other item and carried in
// world-state records. Its name is the display name, "-", the four part
// names joined with "+" and optionally "#" and a number that keeps names
// unique.
class UnitDesign : public UnitSpec, public Producable, public orvek::core::Serializable {
public:
    static const std::string DIRECTORY;
    // The longest display name a record carries, in bytes: twice what the
    // workshop lets a player type (64 bytes).
    static constexpr std::size_t DISPLAY_NAME_BYTES_MAX = 128;

    // The default spec, for deserialize.
    explicit UnitDesign(World& world);
    // Parsed from a design name; a part name that does not exist throws the
    // manager's lookup error.
    UnitDesign(World& world, const std::string& name);
    explicit UnitDesign(const UnitSpec& spec);
    UnitDesign(const UnitDesign& other);
    // Reads the design file at the path.
    UnitDesign(World& world, const std::string& name, const std::string& path);
    ~UnitDesign() override;
    UnitDesign& operator=(const UnitDesign&) = delete;

    // The four part names of a design name: the text after the last "-" up
    // to a later "#". False when there are not four non-empty names.
    static bool parseParts(const std::string& name, std::string parts[4], std::string& displayName);

    bool isValid() const;
    void setDisplayName(const std::string& name) { displayName = name; }
    // The given display name, else the unit type's.
    std::string getDisplayName() const override;
    // The design name without its suffix.
    std::string toString() const;

    std::string getName() const override;
    unsigned int getTier() const override;
    const std::string& getDirectory() const override;
    double getCost(const WorldParameters* parameters, const Player* player) const override;
    std::string getHint(const WorldParameters* parameters, const Player* player) const override;
    std::string getStats(const WorldParameters* parameters, const Player* player) const override;
    std::string getIcon() const override;
    const Requirements& getRequirements() const override;
    bool isProducable() const override;
    std::string getTranslatedName(const Player* player) const override;
    const orvek::core::Color& getColor() const override;
    std::string getColorTag() const override;

    void load() override;
    // Writes the design file at the design's path.
    void save() override;

    // The record (passes 1 and 2): display name and the four part names. A
    // record that is short, names a part that does not exist or carries a
    // display name longer than DISPLAY_NAME_BYTES_MAX throws and leaves the
    // design as it was.
    void serialize(orvek::core::Packet& packet, unsigned int pass) override;
    void deserialize(orvek::core::Packet& packet, unsigned int pass) override;

private:
    // Sets the four parts by name ("Best" armour as "None").
    void setParts(const std::string& unitType, const std::string& weaponType, const std::string& deviceType,
                  const std::string& armorType);

    std::string displayName;
};

} // namespace tarsune::world
