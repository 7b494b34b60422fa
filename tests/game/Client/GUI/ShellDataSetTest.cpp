#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

const fs::path DATA = fs::path(TARSUNE_SOURCE_DIR) / "Data";

// Every picture the client's skin names is in the data set.
TEST(ShellDataSet, EveryTextureOfTheSkinExists) {
    const std::string skin = read(DATA / "GUI" / "Skins" / "Tarsune.xml");
    ASSERT_FALSE(skin.empty());
    const std::regex texture("[tT]exture=\"([^\"]+)\"");
    int count = 0;
    for (auto it = std::sregex_iterator(skin.begin(), skin.end(), texture); it != std::sregex_iterator(); ++it) {
        EXPECT_TRUE(fs::is_regular_file(DATA / "Video" / "Textures" / ((*it)[1].str() + ".png"))) << (*it)[1];
        ++count;
    }
    EXPECT_GT(count, 10);
    for (const char* entry : {"<pane>", "<panel>", "<button", "<field>", "<highlight", "<textBox", "<dropList",
                              "<hint>"}) {
        EXPECT_NE(skin.find(entry), std::string::npos) << entry;
    }
    for (const char* picture : {"SplashBackground", "BrellinGamesLogo", "OrvekStudiosLogo", "VelmorinLogo",
                                "MenuBackground", "TitleLogo"}) {
        EXPECT_TRUE(fs::is_regular_file(DATA / "Video" / "Textures" / (std::string(picture) + ".png"))) << picture;
    }
    for (const char* shader : {"MinimalTextured", "DefaultTextured", "Font", "GUI"}) {
        EXPECT_TRUE(fs::is_regular_file(DATA / "Video" / "Shaders" / (std::string(shader) + ".xml"))) << shader;
    }
    EXPECT_TRUE(fs::is_regular_file(DATA / "Audio" / "Sounds" / "Interface" / "Chat.ogg"));
    for (const char* style : {"Default", "Shadowed"}) {
        EXPECT_TRUE(fs::is_regular_file(DATA / "Video" / "Fonts" / (std::string(style) + ".xml"))) << style;
    }
}

// Every text the shell looks up is written in English and in German.
TEST(ShellDataSet, EveryKeyOfTheShellIsWrittenInBothLanguages) {
    const struct {
        const char* file;
        const char* name;
    } keys[] = {
        {"Messages", "InitializingGame"}, {"Messages", "ConnectingToServer"}, {"Messages", "InitializingWorld"},
        {"Messages", "Error"},            {"Messages", "GameInitializationFailed"},
        {"Messages", "NetworkError"},     {"Messages", "ServerUnreachable"},  {"GUI", "OK"},
        {"GUI", "Cancel"},                {"GUI", "All"},
    };
    for (const char* language : {"English", "German"}) {
        for (const auto& key : keys) {
            const std::string table = read(DATA / "Core" / "Languages" / language / (std::string(key.file) + ".xml"));
            EXPECT_NE(table.find("name=\"" + std::string(key.name) + "\" value=\""), std::string::npos)
                << language << " " << key.file << "/" << key.name;
        }
    }
}

} // namespace
