// The pictures the shipped data set names for its unit types and factions:
// every unit type with a model has a compendium picture of its own, and every
// playable faction a portrait, each a PNG of the size its screen shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>

#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using testsupport::DATA;

// The width and height a PNG file's header gives; zeros for a file that is missing or no PNG.
std::pair<unsigned int, unsigned int> pictureSize(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof(header)) || header[1] != 'P' || header[2] != 'N' ||
        header[3] != 'G') {
        return {0, 0};
    }
    const auto number = [&header](int at) {
        return (unsigned(header[at]) << 24) | (unsigned(header[at + 1]) << 16) | (unsigned(header[at + 2]) << 8) |
               unsigned(header[at + 3]);
    };
    return {number(16), number(20)};
}

// The value of an attribute of the file's root element named by its tag; empty when it has none.
std::string rootAttribute(const fs::path& file, const std::string& tag, const std::string& attribute) {
    const std::string text = testsupport::readFile(file);
    std::smatch head;
    if (!std::regex_search(text, head, std::regex("<" + tag + "\\s[^>]*>"))) {
        return "";
    }
    std::smatch value;
    const std::string element = head.str();
    if (!std::regex_search(element, value, std::regex("\\s" + attribute + "=\"([^\"]*)\""))) {
        return "";
    }
    return value[1].str();
}

TEST(PicturesDataSet, EveryUnitTypeHasACompendiumPictureOfItsOwn) {
    unsigned int units = 0;
    for (const auto& entry : fs::directory_iterator(DATA / "World" / "Units")) {
        if (testsupport::readFile(entry.path()).find("<model ") == std::string::npos) {
            continue;
        }
        ++units;
        const std::string image = rootAttribute(entry.path(), "unit", "image");
        EXPECT_EQ(image, "Compendium/Units/" + entry.path().stem().string()) << entry.path().filename();
        const auto size = pictureSize(DATA / "Video" / "Textures" / (image + ".png"));
        EXPECT_EQ(size, std::make_pair(180u, 300u)) << image;
    }
    EXPECT_GT(units, 30u);
}

TEST(PicturesDataSet, EveryPlayableFactionHasAPortrait) {
    unsigned int factions = 0;
    for (const auto& entry : fs::directory_iterator(DATA / "World" / "Factions")) {
        const std::string icon = rootAttribute(entry.path(), "faction", "icon");
        if (icon.empty()) {
            continue;
        }
        ++factions;
        EXPECT_EQ(pictureSize(DATA / "Video" / "Textures" / (icon + ".png")), std::make_pair(128u, 128u)) << icon;
    }
    EXPECT_EQ(factions, 6u);
}

} // namespace
