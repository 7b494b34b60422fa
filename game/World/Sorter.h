#pragma once

#include <vector>

namespace tarsune::world {

class Advancement;
class ArmorType;
class BuildingType;
class DeviceType;
class Faction;
class InfiniteProducable;
class OperationType;
class Technology;
class UnitDesign;
class UnitSpec;
class UnitType;
class WeaponType;
class World;

// Every content list in display order, built once after the data is loaded,
// for the option, production and research lists, which must not walk the
// managers in their hash order.
class Sorter {
public:
    // By the element type's own less-than operator.
    template <typename T>
    struct Less {
        bool operator()(const T* a, const T* b) const { return *a < *b; }
    };

    // By name, byte-wise.
    template <typename T>
    struct LessByName {
        bool operator()(const T* a, const T* b) const { return a->getName() < b->getName(); }
    };

    explicit Sorter(World& world);
    ~Sorter();
    Sorter(const Sorter&) = delete;
    Sorter& operator=(const Sorter&) = delete;

    // Rebuilds every content list from the world's managers.
    void sortAll();
    // Rebuilds the list of the controlling player's unit designs; without a
    // controlling player the list stays as it is.
    void sortUnitDesigns();
    // Empties the design list, for when the designs it points to go away.
    void clearUnitDesigns() { unitDesigns.clear(); }

    const std::vector<Advancement*>& getAdvancements() const { return advancements; }
    const std::vector<ArmorType*>& getArmorTypes() const { return armorTypes; }
    const std::vector<BuildingType*>& getBuildingTypes() const { return buildingTypes; }
    const std::vector<DeviceType*>& getDeviceTypes() const { return deviceTypes; }
    const std::vector<Faction*>& getFactions() const { return factions; }
    const std::vector<InfiniteProducable*>& getInfiniteProducables() const { return infiniteProducables; }
    const std::vector<OperationType*>& getOperationTypes() const { return operationTypes; }
    const std::vector<Technology*>& getTechnologies() const { return technologies; }
    const std::vector<UnitDesign*>& getUnitDesigns() const { return unitDesigns; }
    const std::vector<UnitSpec*>& getUnitSpecs() const { return unitSpecs; }
    const std::vector<UnitType*>& getUnitTypes() const { return unitTypes; }
    const std::vector<WeaponType*>& getWeaponTypes() const { return weaponTypes; }

    World& getWorld() const { return world; }

private:
    std::vector<Advancement*> advancements;
    std::vector<ArmorType*> armorTypes;
    std::vector<BuildingType*> buildingTypes;
    std::vector<DeviceType*> deviceTypes;
    std::vector<Faction*> factions;
    std::vector<InfiniteProducable*> infiniteProducables;
    std::vector<OperationType*> operationTypes;
    std::vector<Technology*> technologies;
    std::vector<UnitDesign*> unitDesigns;
    std::vector<UnitSpec*> unitSpecs;
    std::vector<UnitType*> unitTypes;
    std::vector<WeaponType*> weaponTypes;
    World& world;
};

} // namespace tarsune::world
