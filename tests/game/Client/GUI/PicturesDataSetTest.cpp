// The pictures the shipped data set names for its unit types, map features,
// advancements and factions: every unit type with a model and every map
// feature has a compendium picture of its own, every advancement a discovery picture of its own, every playable
// faction a portrait, each a PNG of the size its screen shows, and no two
// discovery reports that should differ show the same picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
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

// The compendium's page of a map feature shows the feature's own image, or
// the shared obelisk when it names none: each names one, a picture of the
// compendium's size that no other feature shows.
TEST(PicturesDataSet, EveryFeatureHasACompendiumPictureOfItsOwn) {
    // Picture content to the first feature that showed it.
    std::map<std::string, std::string> shown;
    unsigned int features = 0;
    for (const auto& entry : fs::directory_iterator(DATA / "World" / "Features")) {
        ++features;
        const std::string name = entry.path().stem().string();
        const std::string image = rootAttribute(entry.path(), "feature", "image");
        EXPECT_FALSE(image.empty()) << name << " shows the shared default picture";
        if (image.empty()) {
            continue;
        }
        const fs::path file = DATA / "Video" / "Textures" / (image + ".png");
        EXPECT_EQ(pictureSize(file), std::make_pair(180u, 300u)) << name << ": " << image;
        const auto [first, fresh] = shown.emplace(testsupport::readFile(file), name);
        EXPECT_TRUE(fresh) << name << " shows the picture of " << first->second;
    }
    EXPECT_EQ(features, 28u);
}

// The picture a discovery report of the file's entry shows: the entry's own
// image, or its kind's picture when it names none.
std::string discoveryPicture(const fs::path& file, const std::string& tag, const std::string& kind) {
    const std::string image = rootAttribute(file, tag, "image");
    return image.empty() ? "Reports/ResearchComplete/" + kind : image;
}

// Each technology brings an advancement, so a player meets one advancement
// report after another from the first technologies on: each shows a picture
// of its own, drawn for it, not the kind's picture they would all share.
TEST(PicturesDataSet, EveryAdvancementsDiscoveryReportShowsAPictureOfItsOwn) {
    // Picture content to the first entry that showed it.
    std::map<std::string, std::string> shown;
    const std::string kindPicture =
        testsupport::readFile(DATA / "Video" / "Textures" / "Reports" / "ResearchComplete" / "Advancement.png");
    ASSERT_FALSE(kindPicture.empty());
    unsigned int advancements = 0;
    for (const auto& entry : fs::directory_iterator(DATA / "World" / "Advancements")) {
        ++advancements;
        const std::string name = entry.path().stem().string();
        const std::string picture = discoveryPicture(entry.path(), "advancement", "Advancement");
        const fs::path file = DATA / "Video" / "Textures" / (picture + ".png");
        EXPECT_EQ(pictureSize(file), std::make_pair(180u, 300u)) << name << ": " << picture;
        const std::string content = testsupport::readFile(file);
        EXPECT_NE(content, kindPicture) << name << " shows its kind's picture";
        const auto [first, fresh] = shown.emplace(content, name);
        EXPECT_TRUE(fresh) << name << " shows the picture of " << first->second;
    }
    EXPECT_EQ(advancements, 30u);
}

// The pictures the reports of the seven kinds of discovery fall back on are
// each drawn once.
TEST(PicturesDataSet, NoTwoKindsOfDiscoveryShareAPicture) {
    std::map<std::string, std::string> shown;
    for (const char* kind : {"Advancement", "Armor", "Building", "Device", "Operation", "Unit", "Weapon"}) {
        const std::string picture = std::string("Reports/ResearchComplete/") + kind;
        const std::string content = testsupport::readFile(DATA / "Video" / "Textures" / (picture + ".png"));
        ASSERT_FALSE(content.empty()) << picture;
        const auto [first, fresh] = shown.emplace(content, kind);
        EXPECT_TRUE(fresh) << kind << " shows the picture of " << first->second;
    }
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
