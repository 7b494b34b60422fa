/*
 * Turns a design file into a UnitDesign, or into null plus a logged warning, so that one bad file
 * does not stop its caller with an exception. A file whose loading throws is left on disk; one
 * that loads but fails isValid is deleted if it lies in the user's folder.
 */
#include "game/World/UnitDesignFactory.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/Core/Logger.h"
#include "game/Core/Data.h"
#include "game/World/UnitDesign.h"

namespace tarsune::world {

namespace {

// Whether the path lies below the user's own copy of the design folder.
bool isUserDesignFile(const std::string& path) {
    const std::string folder =
        tarsune::core::Data::getUserDirectory(tarsune::core::Data::DIRECTORY + "World/" + UnitDesign::DIRECTORY);
    std::error_code error;
    // Resolving links and ".." first keeps a path that only looks as if it were inside the folder
    // from matching. A path that cannot be resolved counts as outside, so its file is kept.
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, error);
    if (error) {
        return false;
    }
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
    if (error) {
        return false;
    }
    // Compares whole path components: below /u/d lies /u/d/a.xml, but not /u/d2/a.xml, nor /u/d
    // itself.
    const auto mismatch = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    return mismatch.first == base.end() && mismatch.second != file.end();
}

} // namespace

UnitDesignFactory::UnitDesignFactory(World& world) : world(world) {}

UnitDesignFactory::~UnitDesignFactory() = default;

UnitDesign* UnitDesignFactory::createFromFile(const std::string& name, const std::string& path) {
    std::unique_ptr<UnitDesign> design;
    try {
        design = std::make_unique<UnitDesign>(world, name, path);
    } catch (const std::exception& error) {
        ORVEK_WARNING("Skipping unit design \"" + path + "\": " + error.what());
        return nullptr;
    }
    if (design->isValid()) {
        // Ownership passes to the caller.
        return design.release();
    }
    if (!isUserDesignFile(path)) {
        ORVEK_WARNING("Skipping invalid unit design \"" + path + "\"");
        return nullptr;
    }
    ORVEK_WARNING("Removing invalid unit design \"" + path + "\"");
    design.reset();
    std::error_code error;
    // With the error code a failed removal is only logged, and the result is null either way.
    std::filesystem::remove(path, error);
    if (error) {
        ORVEK_WARNING("Could not remove \"" + path + "\": " + error.message() + ".");
    }
    return nullptr;
}

} // namespace tarsune::world
