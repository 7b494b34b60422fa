#pragma once

// Fixtures shared by the world library's tests: a game data folder and a
// per-user copy of it under a temporary home, files written into them, a
// language table and a world loaded from the game data.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Rand.h"
#include "game/Core/Data.h"
#include "game/World/DataReader.h"
#include "game/World/World.h"
#include "tests/game/Core/DataFolderTesting.h"
#include "tests/support/GeneratorSettings.h"
#include "tests/support/WorldLoader.h"

namespace tarsune::testing {

// How many of a manager's slots hold an item.
template <typename T>
std::size_t live(const std::vector<T*>& items) {
    return static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [](const T* item) { return item != nullptr; }));
}

using testsupport::WorldLoader;

// The root element of an XML text, as the content readers see it.
inline boost::property_tree::ptree parseElement(const std::string& text) {
    boost::property_tree::ptree document;
    tarsune::world::DataReader::readText(text, document);
    return document.begin()->second;
}

inline std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Each test starts with empty game and user data, a log of its own, a fresh
// language table and a client world.
class WorldFolderTest : public DataFolderTest {
protected:
    void SetUp() override {
        // The calling thread's generator, as the program's main thread has one.
        savedGenerator = std::move(orvek::core::rng);
        orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
        clearData();
        orvek::core::logger.setLogFile((root / "test.log").string(), std::ios_base::out);
        language = std::make_unique<orvek::core::LanguageManager>("language");
        makeWorld(false);
    }

    void TearDown() override {
        world.reset();
        language.reset();
        orvek::core::rng = std::move(savedGenerator);
    }

    void makeWorld(bool server) {
        world.reset();
        world = std::make_unique<tarsune::world::World>(*language, server);
    }

    static void write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // A file below the game's "World/" folder.
    static void writeGame(const std::string& relative, const std::string& text) {
        write(gameData() / "World" / relative, text);
    }
    static void writeUser(const std::string& relative, const std::string& text) {
        write(userData() / "World" / relative, text);
    }

    static void writeParameters(const std::filesystem::path& path, const std::string& huge = "16 14") {
        write(path, "<worldParameters><size><tiny dimension=\"8 6\"/><small dimension=\"10 8\"/>"
                    "<medium dimension=\"12 10\"/><large dimension=\"14 12\"/><huge dimension=\"" +
                        huge + "\"/></size></worldParameters>\n");
    }

    // The two settings files a world's content needs, where a test wrote
    // none of its own.
    static void writeSettings() {
        if (!std::filesystem::exists(gameData() / "World" / "WorldParameters.xml")) {
            writeParameters(gameData() / "World" / "WorldParameters.xml");
        }
        if (!std::filesystem::exists(gameData() / "World" / "WorldGenerator.xml")) {
            write(gameData() / "World" / "WorldGenerator.xml", testsupport::GENERATOR_SETTINGS);
        }
    }

    // A unit type file of the category with the given further attributes,
    // which replace the defaults of the required ones.
    static std::string unitText(const std::string& category, const std::string& more) {
        std::string text = "<unit category=\"" + category + "\" " + more;
        for (const char* required : {"field=\"Land\"", "movement=\"1\"", "power=\"1\"", "sight=\"1\"",
                                     "upkeep=\"1\""}) {
            const std::string attribute(required);
            if (more.find(attribute.substr(0, attribute.find('=') + 1)) == std::string::npos) {
                text += " " + attribute;
            }
        }
        return text + "/>";
    }

    // The definitions every unit spec falls back to.
    static void writeDefaultParts() {
        writeGame("Armors/None.xml", "<armor/>");
        writeGame("Devices/None.xml", "<device/>");
        writeGame("Weapons/None.xml", "<weapon category=\"None\"><branches><branch unitCategory=\"Trooper\" "
                                      "icon=\"Weapons/None\"/></branches></weapon>");
        writeGame("Units/Trooper0.xml", unitText("Trooper", ""));
    }

    void load() {
        writeSettings();
        WorldLoader loader(*world, loadThreads);
        loader.load(tarsune::core::Data::DIRECTORY);
    }

    static std::vector<std::string> logLines() { return readLogLines(root / "test.log"); }

    std::unique_ptr<orvek::core::LanguageManager> language;
    std::unique_ptr<tarsune::world::World> world;
    std::unique_ptr<orvek::core::Rand> savedGenerator;
    // The workers load() reads each folder on: the calling thread alone,
    // unless a suite of the loader asks for the pool (0: one per processor).
    unsigned int loadThreads = 1;
};

} // namespace tarsune::testing
