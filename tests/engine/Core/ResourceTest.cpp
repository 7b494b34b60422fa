/*
 * Checks the small base types through their public calls: an entity's number, a component whose
 * default steps do nothing, and a resource's name, medium, address and path. The medium follows
 * from the constructor used and, for paths, from whether the path is empty. The disk case works on
 * a real temporary file, because constructing a resource for a missing path throws.
 */
#include "engine/Core/Component.h"
#include "engine/Core/Entity.h"
#include "engine/Core/Resource.h"
#include "tests/support/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using orvek::core::Component;
using orvek::core::Entity;
using orvek::core::File;
using orvek::core::Resource;

TEST(Entity, UnassignedUntilSet) {
    // The cast wraps -1 to the largest unsigned int, 4294967295 with 32 bits, and that number must
    // come back unchanged.
    Entity entity(static_cast<unsigned int>(-1));
    EXPECT_EQ(entity.getID(), 4294967295u);
    entity.setID(12);
    EXPECT_EQ(entity.getID(), 12u);
    EXPECT_EQ(Entity(0).getID(), 0u);
}

TEST(Component, DefaultsDoNothing) {
    Component component;
    EXPECT_FALSE(component.handle());
    component.render();
    component.update(16);
    EXPECT_FALSE(component.handle());
}

// A resource that counts its life-cycle steps; the base calls none of them.
class BuildCountingResource : public Resource {
public:
    using Resource::Resource;
    void build() override { ++builds; }
    void load() override { ++loads; }
    int builds = 0;
    int loads = 0;
};

TEST(Resource, MemoryBlockKeepsNameAndMedium) {
    unsigned char block[4] = {1, 2, 3, 4};
    BuildCountingResource resource("Textures/Rock", block, sizeof(block));
    EXPECT_EQ(resource.getMedium(), File::MEDIUM_MEMORY);
    EXPECT_EQ(resource.getMemoryAddress(), block);
    EXPECT_EQ(resource.getMemorySize(), 4u);
    EXPECT_EQ(resource.getPath(), "");
    // Construction alone runs neither step. The counters never go down, so a sum of 0 means both
    // are 0.
    EXPECT_EQ(resource.builds + resource.loads, 0);

    std::string name = resource.getName();
    EXPECT_EQ(name, "Textures/Rock");
    name = "changed";
    EXPECT_EQ(resource.getName(), "Textures/Rock");
    resource.setName("Textures/Sand");
    EXPECT_EQ(resource.getName(), "Textures/Sand");

    Resource& base = resource;
    // Calls through a base reference show that load and build are virtual. The class overrides
    // none of the other three steps, so both counts must stay at 1.
    base.load();
    base.build();
    base.release();
    base.save();
    base.unload();
    EXPECT_EQ(resource.loads, 1);
    EXPECT_EQ(resource.builds, 1);
}

TEST(Resource, DiskAndEmptyPaths) {
    Resource none("nothing", "");
    EXPECT_EQ(none.getMedium(), File::MEDIUM_NONE);
    EXPECT_EQ(none.getName(), "nothing");

    // mkstemp replaces the six X characters in place, so the path has to be a writable array, and
    // it also creates the file the constructor must find.
    char path[] = "/tmp/ResourceTestXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_NE(fd, -1);
    close(fd);
    Resource onDisk("file", path);
    EXPECT_EQ(onDisk.getMedium(), File::MEDIUM_DISK);
    EXPECT_EQ(onDisk.getPath(), path);
    std::remove(path);

    const std::string missing = std::string(path) + ".missing";
    const std::string text = testsupport::thrownText<std::filesystem::filesystem_error>([&] { Resource("missing", missing); });
    EXPECT_NE(text.find(missing), std::string::npos) << text;
    EXPECT_NE(text.find("No such file or directory"), std::string::npos) << text;
}

} // namespace
