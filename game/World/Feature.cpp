/*
 * Loads map features from XML and combines the visual records of several features into one. A
 * feature owns up to six optional records through raw pointers, filled by load and freed by
 * releaseData. The modify methods work from the layer towards the result: the record they are
 * called on is laid over the combined one passed in, so the order in which features are applied
 * matters. Each field has its own merging rule, such as replacing, adding, multiplying or widening
 * a range. The remaining methods answer questions about occurrence by latitude and about building
 * tiers and variations.
 */
#include "game/World/Feature.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <boost/optional.hpp>
#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "game/World/City.h"
#include "game/World/DataReader.h"

namespace tarsune::world {

const std::string Feature::DIRECTORY = "Features/";
const std::string Feature::DEFAULT_IMAGE = "Reports/ResearchComplete/Feature";
const std::string Feature::CITY = "City";
const std::string Feature::COAST = "Coast";
const std::string Feature::FUNGUS = "Fungus";
const std::string Feature::HILLS = "Hills";
const std::string Feature::HIVE = "Hive";
const std::string Feature::MOUNTAINS = "Mountains";
const std::string Feature::OBSERVATORY = "ResearchBonus0";
const std::string Feature::PLAINS = "Plains";
const std::string Feature::SUNKEN_RUIN = "SunkenRuin";
const std::string Feature::POLLUTION = "Pollution";
const std::string Feature::RUIN = "Ruin";

// The keys are the exact spellings allowed in a file's type attribute. "City" maps to CITY_TYPE
// because CITY is already the name of a feature.
const boost::unordered_map<std::string, unsigned int> Feature::TYPEMAP = {
    {"None", NONE},           {"Ecoregion", ECOREGION}, {"Terrain", TERRAIN},
    {"Vegetation", VEGETATION}, {"ResourceBonus", RESOURCE_BONUS}, {"Modification", MODIFICATION},
    {"Road", ROAD},           {"City", CITY_TYPE},      {"Effect", EFFECT},
    {"WaterModification", WATER_MODIFICATION},
};

const boost::unordered_map<std::string, unsigned int> Feature::Model::TYPE_MAP = {
    {"Blackout", BLACKOUT},     {"City", CITY},     {"Construction", CONSTRUCTION}, {"FarmMine", FARM_MINE},
    {"Fish", FISH},             {"Hive", HIVE},     {"HotSprings", HOT_SPRINGS},    {"Pollution", POLLUTION},
    {"Roads", ROADS},           {"Rocks", ROCKS},   {"Vegetation", VEGETATION},
};

namespace {

using Tree = boost::property_tree::ptree;

float getFloat(const Tree& element, const std::string& path, float defaultValue) {
    // The default makes a round trip through double, which holds every float exactly, so it comes
    // back unchanged.
    return static_cast<float>(DataReader::getDouble(element, path, static_cast<double>(defaultValue)));
}

float getRequiredFloat(const Tree& element, const std::string& path) {
    return static_cast<float>(DataReader::getRequiredDouble(element, path));
}

// A vector of numbers from a text; absent gives the default.
orvek::core::Vector getVector(const Tree& element, const std::string& path, const std::string& defaultValue) {
    return orvek::core::Vector(DataReader::getString(element, path, defaultValue));
}

// A mesh or material name that is formatted with one number must format; a
// bad one is an error of the file, never of drawing.
void checkFormat(const std::string& attribute, const std::string& format) {
    // An absent name is allowed, and there is nothing to format in it.
    if (format.empty()) {
        return;
    }
    // Formats once with 0 and drops the result; only the exception matters. It is turned into a
    // message that names the attribute at fault.
    try {
        (void)(orvek::core::Formatter(format) % 0u).str();
    } catch (const std::exception&) {
        ORVEK_THROW("Invalid format in \"" + attribute + "\": \"" + format + "\".");
    }
}

std::string format(const std::string& text, unsigned int number) {
    return (orvek::core::Formatter(text) % number).str();
}

} // namespace

// Feature.

Feature::Feature(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : TieredEntity(languageManager, name, path),
      buildings(nullptr),
      ground(nullptr),
      latitudePeak(0.5),
      latitudeRange(1.0),
      model(nullptr),
      native(false),
      obstructsSight(false),
      occurrenceModifier(1.0),
      rocks(nullptr),
      roads(nullptr),
      type(NONE),
      updateRadius(0),
      vegetation(nullptr) {
    // As the destructor does not run after a throwing constructor, the records read before the
    // error are freed here. All pointers are null before load begins, so a failure at any point
    // leaves only null or owned ones.
    try {
        load();
    } catch (...) {
        releaseData();
        throw;
    }
}

Feature::~Feature() {
    releaseData();
}

// Shared by the destructor and the failed constructor. Each pointer is set to null after its
// delete, so a repeated call deletes nothing twice.
void Feature::releaseData() {
    delete buildings;
    buildings = nullptr;
    delete ground;
    ground = nullptr;
    delete model;
    model = nullptr;
    delete roads;
    roads = nullptr;
    delete rocks;
    rocks = nullptr;
    delete vegetation;
    vegetation = nullptr;
    attributes.clear(true);
    rewards.clear();
}

namespace {

template <typename T>
void replace(T*& record, const Tree& element) {
    // Construction comes first because it may throw on a bad element; the old record is then still
    // in place and owned. A repeated element thus replaces the earlier one.
    T* next = new T(element);
    delete record;
    record = next;
}

} // namespace

void Feature::load() {
    try {
        // There is no way round the file here: a feature with an empty path still tries to read
        // it, unlike a faction.
        const Tree root = readRootElement("feature");
        ambientSound = DataReader::getString(root, "<xmlattr>.ambientSound", "Ambient/Default");
        obstructsSight = DataReader::getBool(root, "<xmlattr>.obstructsSight", false);
        setImage(DataReader::getString(root, "<xmlattr>.image", DEFAULT_IMAGE));
        latitudePeak = DataReader::getDouble(root, "<xmlattr>.latitudePeak", 0.5);
        latitudeRange = DataReader::getDouble(root, "<xmlattr>.latitudeRange", 1.0);
        native = DataReader::getBool(root, "<xmlattr>.native", false);
        occurrenceModifier = DataReader::getDouble(root, "<xmlattr>.occurrenceModifier", 1.0);
        // The one attribute here without a default. A missing type and an unknown one both end in
        // the catch below.
        type = getTypeFromTypeName(root.get<std::string>("<xmlattr>.type"));
        updateRadius = DataReader::getUnsignedInt(root, "<xmlattr>.updateRadius", 0);
        for (const auto& child : root) {
            const std::string& tag = child.first;
            if (tag == "attributes") {
                attributes.load(child.second);
            } else if (tag == "buildings") {
                replace(buildings, child.second);
            } else if (tag == "ground") {
                replace(ground, child.second);
            } else if (tag == "model") {
                replace(model, child.second);
            } else if (tag == "roads") {
                replace(roads, child.second);
            } else if (tag == "rocks") {
                replace(rocks, child.second);
            } else if (tag == "vegetation") {
                replace(vegetation, child.second);
            } else if (tag == "rewards") {
                rewards.load(child.second);
            } else {
                // Receives the root's attributes as well, since a property tree lists them as a
                // child beside the elements.
                TieredEntity::load(child);
            }
        }
    } catch (const std::exception& error) {
        // Whatever went wrong inside, from a missing attribute to a bad record, leaves as one
        // exception with the load error's description.
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& Feature::getDirectory() const {
    return DIRECTORY;
}

std::string Feature::getStats(const WorldParameters* /*parameters*/, const Player* /*player*/) const {
    // contains yields a pointer to the text, or null if there is none. Stats are optional, so both
    // a missing and an empty entry give an empty string and no error.
    const std::string* text = getLanguageManager().contains(getDirectory() + getName() + "Stats");
    if (text == nullptr || text->empty()) {
        return std::string();
    }
    return *text;
}

// The match is exact, including case: "City" is found, "city" throws.
unsigned int Feature::getTypeFromTypeName(const std::string& name) {
    const auto found = TYPEMAP.find(name);
    if (found == TYPEMAP.end()) {
        ORVEK_THROW("Invalid feature type: \"" + name + "\".");
    }
    return found->second;
}

double Feature::getOccurrenceModifier(double latitude) const {
    const double distance = std::fabs(latitude - latitudePeak);
    double factor;
    // Kept apart because dividing by 0 would give no number at the peak itself. A range of 0 means
    // that the feature occurs at exactly that latitude and nowhere else.
    if (latitudeRange == 0.0) {
        factor = distance == 0.0 ? 1.0 : 0.0;
    } else {
        // A negative range makes the distance term negative: the factor is
        // then clamped to 1 at every latitude.
        factor = 1.0 - distance / latitudeRange;
    }
    // The modifier is applied after clamping, so the result itself may exceed 1.
    factor = std::min(1.0, std::max(0.0, factor));
    return factor * occurrenceModifier;
}

// Buildings.

Feature::Buildings::Buildings()
    : activeTier(0), tiers(1), variations(1.0f, 0.0f, 0.0f, 1.0f) {}

namespace {

// Ends in a throw every time, so the callers need no code for continuing. The function name is
// spelled out so that the message names the constructor and not this helper.
void invalidBuildingsTag(const std::string& tag) {
    throw orvek::core::Exception(orvek::core::Exception::compose(
        __FILE__, __LINE__, "tarsune::world::Feature::Buildings::Buildings(const boost::property_tree::ptree&)",
        "Invalid tag: \"" + tag + "\"."));
}

} // namespace

// Stricter than the other records: a tag it does not know is an error and is not skipped.
// Attributes appear as one child, so an element without any skips that branch and keeps the
// defaults above.
Feature::Buildings::Buildings(const boost::property_tree::ptree& element)
    : activeTier(0),
      depthMaterial("SimpleModelDepth"),
      tiers(3),
      variations(1.0f, 1.0f, 0.0f, 1.0f) {
    for (const auto& child : element) {
        if (child.first == "<xmlattr>") {
            depthMaterial = DataReader::getString(element, "<xmlattr>.depthMaterial", "SimpleModelDepth");
            mesh = DataReader::getString(element, "<xmlattr>.mesh", "");
            material = element.get<std::string>("<xmlattr>.material");
            groundMaterial = DataReader::getString(element, "<xmlattr>.groundMaterial", "");
            variations = getVector(element, "<xmlattr>.variations", "1 1");
            tiers = DataReader::getUnsignedInt(element, "<xmlattr>.tiers", 3);
            // These two names are tried out while loading, so that a bad placeholder stops the
            // load and does not surface later.
            checkFormat("mesh", mesh);
            checkFormat("groundMaterial", groundMaterial);
        } else if (child.first == "blocks") {
            // Fills a list of eras, each a list of tiers, each a list of meshes. The position in
            // the file is the index.
            for (const auto& era : child.second) {
                if (era.first != "era") {
                    invalidBuildingsTag(era.first);
                }
                blocks.emplace_back();
                for (const auto& tier : era.second) {
                    if (tier.first != "tier") {
                        invalidBuildingsTag(tier.first);
                    }
                    // Added before its blocks are read, so a tier without blocks still takes up
                    // its index and the tiers after it stay in place. An attribute on an era or a
                    // tier counts as an unknown tag and throws.
                    blocks.back().emplace_back();
                    for (const auto& block : tier.second) {
                        if (block.first != "block") {
                            invalidBuildingsTag(block.first);
                        }
                        blocks.back().back().push_back(block.second.get<std::string>("<xmlattr>.mesh"));
                    }
                }
            }
        } else {
            invalidBuildingsTag(child.first);
        }
    }
}

// Apart from the blocks, which an empty list leaves alone, every setting is overwritten, even by
// an empty name or a default. The active tier is not passed on.
void Feature::Buildings::modify(Buildings& combined) const {
    if (!blocks.empty()) {
        combined.blocks = blocks;
    }
    combined.depthMaterial = depthMaterial;
    combined.mesh = mesh;
    combined.material = material;
    combined.groundMaterial = groundMaterial;
    combined.variations = variations;
    combined.tiers = tiers;
}

void Feature::Buildings::setActiveTier(unsigned int tier) {
    // Tiers count from 0, so with 3 tiers the highest is 2 and a request for 5 gives 2.
    activeTier = std::min(tier, tiers - 1u);
}

// Takes the tier from the city and not from activeTier, under the same upper limit.
unsigned int Feature::Buildings::getTier(const City& city) const {
    return std::min(city.getTier(), tiers - 1u);
}

namespace {

// A count of variations as a whole number of at least 1.
unsigned int countOf(float value) {
    // The negated comparison also catches NaN, which fails every comparison and so becomes 1. Zero
    // and negative counts become 1 too, which matters because remainder divides by the result. A
    // count of 2.9 is cut to 2.
    if (!(value >= 1.0f) || value > 65536.0f) {
        return value > 65536.0f ? 65536u : 1u;
    }
    return static_cast<unsigned int>(value);
}

// A coordinate as a whole number, never negative for the remainder.
long long coordinateOf(float value) {
    // Converting NaN or an infinity to an integer is undefined, so they count as coordinate 0.
    if (!std::isfinite(value)) {
        return 0;
    }
    // Cuts towards zero: -3.7 becomes -3. A negative result is passed on, and remainder deals with
    // it.
    return static_cast<long long>(value);
}

unsigned int remainder(long long value, unsigned int count) {
    // In C++ the remainder takes the sign of the dividend: -1 % 4 is -1. Adding the count turns it
    // into 3, so the pattern continues without a break across coordinate 0.
    long long result = value % static_cast<long long>(count);
    if (result < 0) {
        result += count;
    }
    return static_cast<unsigned int>(result);
}

} // namespace

// Repeats a grid of variations over the map and numbers it row by row. With 4 columns and 2 rows,
// the coordinates (5, 3) fall on column 1 and row 1, which gives 1 * 4 + 1 = 5.
unsigned int Feature::Buildings::getVariation(const orvek::core::Vector& coordinates) const {
    const unsigned int columns = countOf(variations.getX());
    const unsigned int rows = countOf(variations.getY());
    return remainder(coordinateOf(coordinates.getY()), rows) * columns +
           remainder(coordinateOf(coordinates.getX()), columns);
}

std::string Feature::Buildings::getVariationFormatted(const std::string& text,
                                                      const orvek::core::Vector& coordinates) const {
    // The text needs a placeholder that takes one number; checkFormat tests the mesh and ground
    // material names for that during loading.
    return format(text, getVariation(coordinates));
}

std::string Feature::Buildings::getTierFormatted(const std::string& text, const City& city) const {
    return format(text, getTier(city));
}

// Heightfield.

Feature::Heightfield::Heightfield(const boost::property_tree::ptree& element)
    : maskMax(getFloat(element, "<xmlattr>.maskMax", 1.0f)),
      maskMin(getFloat(element, "<xmlattr>.maskMin", 0.0f)),
      maskName(DataReader::getString(element, "<xmlattr>.maskName", "Masks")),
      maskSize(getFloat(element, "<xmlattr>.maskSize", 16.0f)),
      max(0.0f),
      min(0.0f),
      name(element.get<std::string>("<xmlattr>.name")) {
    // The height bounds have no default, unlike the mask settings, so they are read here through
    // the required form and replace the zeros set above.
    min = getRequiredFloat(element, "<xmlattr>.min");
    max = getRequiredFloat(element, "<xmlattr>.max");
}

// Ground.

Feature::Ground::Ground() : renderPriority(0) {}

Feature::Ground::Ground(const boost::property_tree::ptree& element)
    : primaryMaterial(DataReader::getString(element, "<xmlattr>.primaryMaterial", "")),
      renderPriority(DataReader::getInt(element, "<xmlattr>.renderPriority", 0)),
      secondaryMaterial(DataReader::getString(element, "<xmlattr>.secondaryMaterial", "")) {
    // Looks up a single heightfields element, which may be missing; the list is then empty.
    // Children of it with another tag are skipped.
    const auto stamps = element.find("heightfields");
    if (stamps != element.not_found()) {
        for (const auto& child : stamps->second) {
            if (child.first == "heightfield") {
                heightfields.emplace_back(child.second);
            }
        }
    }
}

// Heightfields are appended, so those of features applied earlier stay in front. Priorities add
// up: 2 followed by 3 gives 5. An empty material name means that this layer leaves the combined
// one as it is.
void Feature::Ground::modify(Ground& combined) const {
    combined.heightfields.insert(combined.heightfields.end(), heightfields.begin(), heightfields.end());
    if (!primaryMaterial.empty()) {
        combined.primaryMaterial = primaryMaterial;
    }
    if (!secondaryMaterial.empty()) {
        combined.secondaryMaterial = secondaryMaterial;
    }
    combined.renderPriority += renderPriority;
}

// The name is made of two halves so that a layer can exchange just one. If the combined halves are
// "A" and "B" and a layer sets only the secondary one to "C", the result is "AC".
std::string Feature::Ground::getMaterial() const {
    return primaryMaterial + secondaryMaterial;
}

// Model.

Feature::Model::Model(const boost::property_tree::ptree& element) : type(BLACKOUT) {
    const std::string typeName = element.get<std::string>("<xmlattr>.type");
    const auto found = TYPE_MAP.find(typeName);
    // The type set in the initialiser is only a placeholder: the constructor either throws here or
    // stores the type found.
    if (found == TYPE_MAP.end()) {
        ORVEK_THROW("Invalid model type \"" + typeName + "\".");
    }
    type = found->second;
    groundMaterial = DataReader::getString(element, "<xmlattr>.groundMaterial", "");
    material = DataReader::getString(element, "<xmlattr>.material", "");
    scale = getVector(element, "<xmlattr>.scale", "1.0 1.0 1.0");
}

// Roads.

Feature::Roads::Roads() = default;

// A roads element must name its material, whereas a default-constructed record starts empty, ready
// to be the target of modify.
Feature::Roads::Roads(const boost::property_tree::ptree& element)
    : material(element.get<std::string>("<xmlattr>.material")) {}

void Feature::Roads::modify(Roads& combined) const {
    if (!material.empty()) {
        combined.material = material;
    }
}

// Rocks.

Feature::Rocks::Rocks() : countMax(200), countMin(200), scaleMax(1.0), scaleMin(1.0) {}

Feature::Rocks::Rocks(const boost::property_tree::ptree& element)
    : countMax(DataReader::getUnsignedInt(element, "<xmlattr>.countMax", 200)),
      countMin(DataReader::getUnsignedInt(element, "<xmlattr>.countMin", 200)),
      material(element.get<std::string>("<xmlattr>.material")),
      scaleMax(DataReader::getDouble(element, "<xmlattr>.scaleMax", 1.0)),
      scaleMin(DataReader::getDouble(element, "<xmlattr>.scaleMin", 1.0)) {
    // Meshes are collected in file order, and each must have a name. Other children are ignored.
    for (const auto& child : element) {
        if (child.first == "mesh") {
            meshes.push_back(child.second.get<std::string>("<xmlattr>.name"));
        }
    }
}

// The counts widen the range: 100 to 300 combined with 50 to 150 gives 50 to 300. Counts missing
// in the file take part as 200, so a layer without them turns 300 to 400 into 200 to 400.
void Feature::Rocks::modify(Rocks& combined) const {
    combined.countMax = std::max(combined.countMax, countMax);
    combined.countMin = std::min(combined.countMin, countMin);
    if (!material.empty()) {
        combined.material = material;
    }
    // Here 1.0 stands for "not set". A layer can therefore not bring a scale of 2.0 back to 1.0;
    // the 2.0 stays.
    if (scaleMax != 1.0) {
        combined.scaleMax = scaleMax;
    }
    if (scaleMin != 1.0) {
        combined.scaleMin = scaleMin;
    }
    // The list is replaced as a whole and not merged with the earlier meshes.
    if (!meshes.empty()) {
        combined.meshes = meshes;
    }
}

// Vegetation.

Feature::Vegetation::Vegetation()
    : clear(false),
      coverageMax(1.0),
      coverageMin(1.0),
      densityModifier(1.0),
      occurrenceModifier(1.0),
      plantsMax(0),
      plantsMin(0),
      scaleMax(1.0),
      scaleMin(1.0) {}

Feature::Vegetation::Vegetation(const boost::property_tree::ptree& element)
    : clear(false),
      coverageMax(static_cast<double>(getFloat(element, "<xmlattr>.coverageMax", 1.0f))),
      coverageMin(static_cast<double>(getFloat(element, "<xmlattr>.coverageMin", 1.0f))),
      densityModifier(static_cast<double>(getFloat(element, "<xmlattr>.densityModifier", 1.0f))),
      material(DataReader::getString(element, "<xmlattr>.material", "")),
      occurrenceModifier(static_cast<double>(getFloat(element, "<xmlattr>.occurrenceModifier", 1.0f))),
      plantsMax(0),
      plantsMin(0),
      scaleMax(1.0),
      scaleMin(1.0) {
    for (const auto& child : element) {
        if (child.first != "plants") {
            continue;
        }
        // Belongs to the plants element, not to the vegetation itself. With several such elements
        // the last one decides about clearing, while their plants all go into one list.
        clear = DataReader::getBool(child.second, "<xmlattr>.clear", false);
        for (const auto& plant : child.second) {
            if (plant.first == "plant") {
                plants.push_back(plant.second.get<std::string>("<xmlattr>.mesh"));
            }
        }
    }
    plantsMax = DataReader::getUnsignedInt(element, "<xmlattr>.plantsMax", 0);
    plantsMin = DataReader::getUnsignedInt(element, "<xmlattr>.plantsMin", 0);
    scaleMax = DataReader::getDouble(element, "<xmlattr>.scaleMax", 1.0);
    scaleMin = DataReader::getDouble(element, "<xmlattr>.scaleMin", 1.0);
}

// Factors multiply, so two layers with a coverage of 0.5 give 0.25 and a factor of 1.0 changes
// nothing. Material names are joined in the order of application, so swapping two layers gives
// another name.
void Feature::Vegetation::modify(Vegetation& combined) const {
    combined.coverageMax *= coverageMax;
    combined.coverageMin *= coverageMin;
    combined.densityModifier *= densityModifier;
    combined.occurrenceModifier *= occurrenceModifier;
    combined.material += material;
    // Has to precede the replacement below, or it would wipe the new list. It makes a difference
    // for a layer that names no plants: with it the combined list ends up empty, without it the
    // earlier plants stay.
    if (clear) {
        combined.plants.clear();
    }
    if (!plants.empty()) {
        combined.plants = plants;
    }
    // Both bounds take the larger value, unlike the rock counts, where the minimum takes the
    // smaller one. A combined range of 2 to 5 and a layer of 3 to 4 give 3 to 5, so a layer can
    // raise the minimum but not lower it.
    combined.plantsMax = std::max(combined.plantsMax, plantsMax);
    combined.plantsMin = std::max(combined.plantsMin, plantsMin);
    // As with rocks, a scale of 1.0 counts as not set and leaves the combined value alone.
    if (scaleMax != 1.0) {
        combined.scaleMax = scaleMax;
    }
    if (scaleMin != 1.0) {
        combined.scaleMin = scaleMin;
    }
}

} // namespace tarsune::world
