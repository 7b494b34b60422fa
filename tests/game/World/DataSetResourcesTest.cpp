#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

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

} // namespace
