#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

#include "game/World/Advancement.h"
#include "game/World/ArmorType.h"
#include "game/World/BuildingType.h"
#include "game/World/DeviceType.h"
#include "game/World/Faction.h"
#include "game/World/Feature.h"
#include "game/World/OperationType.h"
#include "game/World/Technology.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponType.h"

// The files that the definitions of the data set name: every sound, picture,
// mesh and material is shipped where the client's managers look it up.

namespace {

namespace fs = std::filesystem;

const fs::path DATA = fs::path(TARSUNE_SOURCE_DIR) / "Data";

bool namesASound(const std::string& attribute) {
    std::string lower = attribute;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.size() >= 5 && lower.compare(lower.size() - 5, 5, "sound") == 0;
}

// Every value of an attribute whose name ends in "sound" ("sound",
// "ambientSound", ...), at any depth of the element.
void collect(const boost::property_tree::ptree& element, std::set<std::string>& sounds, bool& ambient) {
    for (const auto& [name, child] : element) {
        if (name == "<xmlattr>") {
            for (const auto& [attribute, value] : child) {
                if (namesASound(attribute) && !value.data().empty()) {
                    sounds.insert(value.data());
                    ambient = ambient || attribute == "ambientSound";
                }
            }
        } else {
            collect(child, sounds, ambient);
        }
    }
}

// The sounds the game's definitions name, and the ambient sound of a
// feature that names none.
std::set<std::string> namedSounds() {
    std::set<std::string> sounds;
    for (const auto& entry : fs::recursive_directory_iterator(DATA / "World")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") {
            continue;
        }
        boost::property_tree::ptree document;
        boost::property_tree::read_xml(entry.path().string(), document);
        bool ambient = false;
        collect(document, sounds, ambient);
        if (!ambient && entry.path().parent_path().filename() == "Features") {
            sounds.insert("Ambient/Default");
        }
    }
    return sounds;
}

// An Ogg stream whose first packet is a Vorbis identification header.
bool isOggVorbis(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return bytes.size() > 64 && bytes.compare(0, 4, "OggS") == 0 &&
           bytes.find(std::string("\x01vorbis", 7)) != std::string::npos;
}

// Every sound a definition of the data set names is shipped as an Ogg Vorbis
// file of the sound folder, where the client's sound manager looks it up.
TEST(DataSetSounds, EverySoundADefinitionNamesIsShipped) {
    const std::set<std::string> sounds = namedSounds();
    // The walk finds the weapons', the units', the operations' and the
    // landscape's sounds.
    for (const char* known : {"Weapons/Fire", "Units/Fight", "Units/Die", "Explosions/Nuke", "Ambient/Ocean",
                              "Operations/MissileDeploy", "Ambient/Default"}) {
        EXPECT_EQ(sounds.count(known), 1u) << known;
    }
    EXPECT_GE(sounds.size(), 27u);
    for (const std::string& sound : sounds) {
        const fs::path file = DATA / "Audio" / "Sounds" / (sound + ".ogg");
        EXPECT_TRUE(fs::is_regular_file(file)) << sound << " is named and not shipped";
        if (fs::is_regular_file(file)) {
            EXPECT_TRUE(isOggVorbis(file)) << file << " is not an Ogg Vorbis file";
        }
    }
}

// How a named resource is found: the folder below "Video/" and the file's
// extension.
struct Kind {
    const char* folder;
    const char* extension;
};

const Kind TEXTURE{"Textures", ".png"};
const Kind MESH{"Meshes", ".xml"};
const Kind MATERIAL{"Materials", ".xml"};

// The kind of resource that an attribute of an element names, or none. The
// feature views lay their meshes and materials out in a layout of their own,
// which the client's feature data test walks; a feature's picture is a
// texture like any other.
const Kind* kindOf(const std::string& element, const std::string& attribute, bool feature) {
    if (attribute == "icon" || attribute == "image" || (element == "report" && attribute == "texture")) {
        return &TEXTURE;
    }
    if (feature) {
        return nullptr;
    }
    if (attribute == "mesh") {
        return &MESH;
    }
    if (attribute == "material" || attribute == "depthMaterial") {
        return &MATERIAL;
    }
    return nullptr;
}

struct Named {
    const Kind* kind;
    std::string name;
    std::string definition;

    bool operator<(const Named& other) const {
        return std::tie(kind, name, definition) < std::tie(other.kind, other.name, other.definition);
    }
};

void collectResources(const std::string& tag, const boost::property_tree::ptree& element, bool feature,
                      const std::string& definition, std::set<Named>& named) {
    for (const auto& [name, child] : element) {
        if (name == "<xmlattr>") {
            for (const auto& [attribute, value] : child) {
                const Kind* kind = kindOf(tag, attribute, feature);
                if (kind != nullptr && !value.data().empty()) {
                    named.insert({kind, value.data(), definition});
                }
            }
        } else {
            collectResources(name, child, feature, definition, named);
        }
    }
}

// The picture each kind of definition shows when its file names none.
const std::string* defaultImage(const std::string& folder) {
    using namespace tarsune::world;
    static const std::pair<const char*, const std::string*> DEFAULTS[] = {
        {"Advancements", &Advancement::DEFAULT_IMAGE}, {"Armors", &ArmorType::DEFAULT_IMAGE},
        {"Buildings", &BuildingType::DEFAULT_IMAGE},   {"Devices", &DeviceType::DEFAULT_IMAGE},
        {"Factions", &Faction::DEFAULT_IMAGE},         {"Features", &Feature::DEFAULT_IMAGE},
        {"Operations", &OperationType::DEFAULT_IMAGE}, {"Technologies", &Technology::DEFAULT_IMAGE},
        {"Units", &UnitType::DEFAULT_IMAGE},           {"Weapons", &WeaponType::DEFAULT_IMAGE},
    };
    for (const auto& [name, image] : DEFAULTS) {
        if (folder == name) {
            return image;
        }
    }
    return nullptr;
}

std::set<Named> namedResources() {
    std::set<Named> named;
    for (const auto& entry : fs::recursive_directory_iterator(DATA / "World")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") {
            continue;
        }
        const std::string folder = fs::relative(entry.path(), DATA / "World").begin()->string();
        const std::string definition = fs::relative(entry.path(), DATA / "World").generic_string();
        boost::property_tree::ptree document;
        boost::property_tree::read_xml(entry.path().string(), document);
        for (const auto& [tag, root] : document) {
            collectResources(tag, root, folder == "Features", definition, named);
            if (const std::string* image = defaultImage(folder);
                image != nullptr && root.get_optional<std::string>("<xmlattr>.image") == boost::none) {
                named.insert({&TEXTURE, *image, definition});
            }
        }
    }
    return named;
}

bool startsWith(const fs::path& path, const std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    std::string head(bytes.size(), '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    return file && head == bytes;
}

// Every picture, mesh and material a definition names is a file of its
// folder: a PNG picture, a mesh or material document.
TEST(DataSetResources, EveryPictureMeshAndMaterialADefinitionNamesIsShipped) {
    const std::set<Named> named = namedResources();
    std::map<const Kind*, std::set<std::string>> names;
    for (const Named& resource : named) {
        names[resource.kind].insert(resource.name);
    }
    // The walk reaches the icons of every kind, the pictures, the reports'
    // textures, the unit models and the weapon branches.
    for (const char* known : {"Units/Trooper0", "Weapons/Laser1", "Buildings/Workshop", "Armors/Plating",
                              "Devices/Scanner", "Operations/Nuke", "Factions/Concord", "Resources/Credits",
                              "Reports/ResearchComplete/Technology", "Reports/FlavorAlienSighted"}) {
        EXPECT_EQ(names[&TEXTURE].count(known), 1u) << known;
    }
    EXPECT_EQ(names[&MESH].count("Units/Trooper0"), 1u);
    EXPECT_EQ(names[&MATERIAL].count("Weapons/Laser1"), 1u);
    EXPECT_GE(names[&TEXTURE].size(), 100u);
    EXPECT_GE(names[&MESH].size(), 60u);
    EXPECT_GE(names[&MATERIAL].size(), 60u);

    const std::string png("\x89PNG\r\n\x1a\n", 8);
    for (const Named& resource : named) {
        const fs::path file = DATA / "Video" / resource.kind->folder / (resource.name + resource.kind->extension);
        if (!fs::is_regular_file(file)) {
            ADD_FAILURE() << resource.definition << " names " << resource.kind->folder << " \"" << resource.name
                          << "\", which is not shipped";
        } else if (resource.kind == &TEXTURE) {
            EXPECT_TRUE(startsWith(file, png)) << file << " is not a PNG picture";
        } else {
            EXPECT_TRUE(startsWith(file, "<")) << file << " is not an XML document";
        }
    }
}

// A feature of the resource-bonus kind is found on the map for what it gives
// the land it lies on (the territory's hint and the reports speak of it): each
// has a modifier for the land that carries it, with an effect.
TEST(DataSetFeatures, EveryResourceBonusGivesTheLandItLiesOnSomething) {
    unsigned int bonuses = 0;
    for (const auto& entry : fs::directory_iterator(DATA / "World" / "Features")) {
        boost::property_tree::ptree tree;
        boost::property_tree::read_xml(entry.path().string(), tree);
        if (tree.get<std::string>("feature.<xmlattr>.type", "") != "ResourceBonus") {
            continue;
        }
        ++bonuses;
        const std::string name = entry.path().stem().string();
        bool gives = false;
        if (const auto modifiers = tree.get_child_optional("feature.modifiers")) {
            for (const auto& [tag, modifier] : *modifiers) {
                if (tag != "modifier") {
                    continue;
                }
                bool onItsLand = false;
                if (const auto features = modifier.get_child_optional("conditions.territory.features")) {
                    for (const auto& [featureTag, feature] : *features) {
                        onItsLand = onItsLand || (featureTag == "feature" &&
                                                  feature.get<std::string>("<xmlattr>.name", "") == name);
                    }
                }
                const auto effects = modifier.get_child_optional("effects");
                gives = gives || (onItsLand && effects && !effects->empty());
            }
        }
        EXPECT_TRUE(gives) << name << " gives the land it lies on nothing";
    }
    EXPECT_GT(bonuses, 5u);
}

} // namespace
