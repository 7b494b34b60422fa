/*
 * Checks the views that show a territory's features: when they come and go, which meshes they
 * build and under which names. A test makes the scene, picks a territory, then takes one of two
 * paths. The fixture's `setFeatures` sends a message, and the scene's own FeatureView builds or
 * drops views; `Territory::setFeatures` alone sends none, and the test builds a view itself as a
 * local object. Dynamic meshes are registered in the window's mesh manager under names made from
 * the territory's coordinates, so the lifetime of one view affects the name the next one gets.
 * Random layouts are compared by reseeding or by building twice.
 */
#include "game/Client/Scene/Feature/FeatureView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <string>

#include "engine/Core/Logger.h"
#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "engine/Core/Rand.h"
#include "engine/Scene/AnimatedParticleSystem.h"
#include "engine/Scene/SimpleModel.h"
#include "engine/Scene/SimpleParticleSystem.h"
#include "engine/Scene/SphereEmitter.h"
#include "engine/Video/VertexAttribute.h"
#include "game/Client/Scene/Feature/Buildings.h"
#include "game/Client/Scene/Feature/City.h"
#include "game/Client/Scene/Feature/Construction.h"
#include "game/Client/Scene/Feature/FarmMine.h"
#include "game/Client/Scene/Feature/FeatureFactory.h"
#include "game/Client/Scene/Feature/Fish.h"
#include "game/Client/Scene/Feature/GroundDecal.h"
#include "game/Client/Scene/Feature/Hive.h"
#include "game/Client/Scene/Feature/MergedMesh.h"
#include "game/Client/Scene/Feature/Pollution.h"
#include "game/Client/Scene/Feature/Roads.h"
#include "game/Client/Scene/Feature/Rocks.h"
#include "game/Client/Scene/Feature/Streets.h"
#include "game/Client/Scene/Feature/Vegetation.h"
#include "game/World/Player.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "tests/game/Client/Scene/FeatureTesting.h"

namespace {

using featuretesting::FeatureTest;
using orvek::core::Vector;
using tarsune::client::scene::Topography;
using tarsune::world::Territory;
using tarsune::world::WorldMessage;
namespace feature = tarsune::client::scene::feature;

// Every vertex of the mesh lies 1 above a vertex of the territory's ground mesh, at its x and y.
void expectDraped(const orvek::video::Mesh& draped, const orvek::video::Mesh& ground) {
    // The size counts floats, not bytes, as it steps through the vertex vector. The two meshes may
    // have different layouts, so each has its own step.
    const std::uint32_t size = draped.getVertexLayout().getSize();
    const std::uint32_t groundSize = ground.getVertexLayout().getSize();
    for (std::size_t v = 0; v + size <= draped.getVertices().size(); v += size) {
        const float* p = &draped.getVertices()[v];
        bool found = false;
        for (std::size_t g = 0; g + groundSize <= ground.getVertices().size() && !found; g += groundSize) {
            const float* q = &ground.getVertices()[g];
            // The exact comparison holds only while draping copies the ground's own vertices and
            // adds 1 to z; a point interpolated between two ground vertices would fail.
            found = p[0] == q[0] && p[1] == q[1] && p[2] == q[2] + 1.0f;
        }
        // The assertion leaves this helper only, and the calling test goes on. An empty draped
        // mesh passes, so callers check the vertex count as well.
        ASSERT_TRUE(found) << p[0] << ", " << p[1] << ", " << p[2];
    }
}

TEST_F(FeatureTest, GroupsFollowTheTerritoryMessages) {
    makeScene();
    Territory* land = dryLand();
    ASSERT_NE(land, nullptr);
    setFeatures(*land, {"Plains", "Hills"});
    feature::FeatureGroup* first = group(*land);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getViews().size(), 2u);
    // The group hangs under the territory's node and takes its place on the map from there.
    EXPECT_EQ(first->getParent(), scene->getTerritoryNode(land->getID()));

    // Created again: the same group, refreshed, with the same views.
    const feature::FeatureGroup::Views views = first->getViews();
    world->sendMessage(WorldMessage::TERRITORY_CREATED, land);
    EXPECT_EQ(group(*land), first);
    // The map holds pointers, so equality means the very same view objects, not merely views of
    // the same features.
    EXPECT_EQ(first->getViews(), views);

    // Messages from another sender and removals of territories without a group change nothing.
    orvek::core::Messenger stranger;
    // Built by hand and handed straight to the view, with the type and territory of the real
    // removal below, so that the sender is the only difference.
    view().onMessage(orvek::core::Message(WorldMessage::TERRITORY_REMOVED, land, &stranger, &view()));
    EXPECT_EQ(group(*land), first);
    world->sendMessage(WorldMessage::TERRITORY_REMOVED, land);
    EXPECT_EQ(group(*land), nullptr);
    world->sendMessage(WorldMessage::TERRITORY_REMOVED, land);
    EXPECT_EQ(group(*land), nullptr);

    // Changed without a group: a new group under the territory's node.
    world->sendMessage(WorldMessage::TERRITORY_CHANGED, land);
    ASSERT_NE(group(*land), nullptr);
    // Removal dropped the group but left the territory's own feature list alone, so both views can
    // be made from it again.
    EXPECT_EQ(group(*land)->getViews().size(), 2u);
    EXPECT_EQ(group(*land)->getParent(), scene->getTerritoryNode(land->getID()));
}

TEST_F(FeatureTest, AChangeThatSwapsFeaturesDeletesTheOldViewFirstAndATwiceListedFeatureHasOneView) {
    makeScene();
    Territory* land = dryLand();
    ASSERT_NE(land, nullptr);
    const std::string rocks = "Dynamic/Rocks" + land->getCoordinatesStringAlt();
    setFeatures(*land, {"Plains", "Hills"});
    ASSERT_NE(maptesting::Window::get().getVideo().getMeshManager()->contains(rocks), nullptr);
    // Counted now, because the next change replaces the mesh behind this name.
    const std::size_t hills = vertexCount(mesh(rocks));
    // The old rock view leaves before the new one registers: the new one gets the plain name.
    setFeatures(*land, {"Plains", "Mountains"});
    EXPECT_EQ(group(*land)->getViews().size(), 2u);
    EXPECT_EQ(group(*land)->getViews().count(&feature("Hills")), 0u);
    // A view registered while the plain name is still occupied gets the name with /2, so finding
    // that name would mean the old view was deleted too late.
    EXPECT_EQ(maptesting::Window::get().getVideo().getMeshManager()->contains(rocks + "/2"), nullptr);
    // A different count shows that the plain name now leads to the new view's mesh and not to the
    // old one left in place.
    EXPECT_NE(vertexCount(mesh(rocks)), hills);

    std::vector<tarsune::world::Feature*> twice{&feature("Plains"), &feature("Hills"), &feature("Hills")};
    land->setFeatures(twice);
    world->sendMessage(WorldMessage::TERRITORY_CHANGED, land);
    EXPECT_EQ(group(*land)->getViews().size(), 2u);
    // The map has one entry per feature even if a second view was made for the repeated one; the
    // child count would reveal such an extra node.
    EXPECT_EQ(group(*land)->getChildren().size(), 2u);
}

TEST_F(FeatureTest, TheFactoryMakesAViewPerRenderModelAndEachViewHasAMeshOfItsOwn) {
    makeScene();
    Territory* land = dryLand();
    ASSERT_NE(land, nullptr);
    struct Case {
        const char* feature;
        bool view;
    };
    // No model, a construction without building data, a city or hive without a city: no view.
    for (const Case& c : {Case{"TestBare", false}, Case{"TestBareConstruction", false}, Case{"City", false},
                          Case{"Hive", false}, Case{"Hills", true}, Case{"Road", true}, Case{"Farm", true},
                          Case{"TestBlackout", true}, Case{"Pollution", true}, Case{"HotSprings", true},
                          Case{"SunkenRuin", true}, Case{"CreditsBonus0", true}}) {
        // The factory hands over ownership. The view dies at the end of each round, which frees
        // its mesh name for the next case.
        std::unique_ptr<feature::Feature> made(feature::FeatureFactory::create(*scene, *land, feature(c.feature)));
        EXPECT_EQ(made != nullptr, c.view) << c.feature;
        if (std::string(c.feature) == "Road") {
            // The road's view reports no world feature, unlike what its creation from the Road
            // feature suggests.
            EXPECT_EQ(made->getWorldFeature(), nullptr);
        }
    }
    // A model type without a view (7).
    tarsune::world::Feature& bare = feature("Hills");
    // The model belongs to the shared world data, so its type is saved here and put back below;
    // Hills is needed as a rock feature again further down.
    auto* model = const_cast<tarsune::world::Feature::Model*>(bare.getModel());
    const unsigned int type = model->type;
    model->type = 7;
    EXPECT_EQ(feature::FeatureFactory::create(*scene, *land, bare), nullptr);
    model->type = type;

    // Two rock views on one territory: two meshes, and either may go first.
    setFeatures(*land, {"Plains"});
    // Coming from Plains alone, both rock views are created by one message, and neither is left
    // over from an earlier step.
    setFeatures(*land, {"Plains", "Hills", "TestRocks"});
    ASSERT_EQ(group(*land)->getViews().size(), 3u);
    auto* a = dynamic_cast<feature::Rocks*>(group(*land)->getViews().at(&feature("Hills")));
    auto* b = dynamic_cast<feature::Rocks*>(group(*land)->getViews().at(&feature("TestRocks")));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both views want the same name at the same time, so this is where sharing one mesh by mistake
    // would show.
    EXPECT_NE(&a->getMergedMesh(), &b->getMergedMesh());
    // The same territory, description and ground: the same instances in the same order.
    const std::vector<float>& av = a->getMergedMesh().getVertices();
    const std::vector<float>& bv = b->getMergedMesh().getVertices();
    ASSERT_EQ(av.size(), bv.size());
    for (std::size_t i = 0; i < av.size(); ++i) {
        // Checked first because NaN equals nothing, itself included, and the comparison below
        // would fail without showing the cause.
        ASSERT_FALSE(std::isnan(av[i])) << i;
        ASSERT_EQ(av[i], bv[i]) << i;
    }
    // Two empty meshes would pass the comparison above, so at least one rock must have been
    // placed.
    EXPECT_GT(vertexCount(a->getMergedMesh()), 0u);
    setFeatures(*land, {"Plains", "TestRocks"});
    // `b` stays valid because TestRocks is still listed and its view is kept. Deleting the Hills
    // view must not take away the mesh this one draws.
    EXPECT_EQ(b->getModel().getMesh(), &b->getMergedMesh());
    EXPECT_GT(vertexCount(b->getMergedMesh()), 0u);
    setFeatures(*land, {"Plains"});
    EXPECT_EQ(maptesting::Window::get().getVideo().getMeshManager()->contains("Dynamic/Rocks" +
                                                                              land->getCoordinatesStringAlt()),
              nullptr);
}

TEST_F(FeatureTest, AViewWhoseConstructionThrowsLeavesNoMeshBehind) {
    makeScene();
    Territory* land = dryLand();
    ASSERT_NE(land, nullptr);
    orvek::video::MeshManager& meshes = *maptesting::Window::get().getVideo().getMeshManager();
    const std::string name = "Dynamic/Rocks" + land->getCoordinatesStringAlt();
    // A description naming a mesh the data set lacks.
    tarsune::world::Feature& rocks = feature("TestRocks");
    // The description is read when a view is built, so editing it in place is enough to make the
    // next build fail. It is shared world data, and the last line of the test restores it.
    auto& list = const_cast<std::vector<std::string>&>(rocks.getRocks()->meshes);
    list.assign(1, "Missing");
    // The fixture's helper would also send the message; here the send has to stand alone inside
    // the check for exceptions.
    land->setFeatures({&feature("Plains"), &rocks});
    // The view's failure is its own: the world's messenger logs it with the
    // message's type, and the other receivers hear the message.
    EXPECT_NO_THROW(world->sendMessage(WorldMessage::TERRITORY_CHANGED, land));
    const std::deque<std::string> records = orvek::core::logger.getRecords();
    // All the records are searched, as others may have been logged before or after the one wanted.
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const std::string& record) {
        return record.find("A receiver failed on a message of type " +
                           std::to_string(WorldMessage::TERRITORY_CHANGED)) != std::string::npos;
    }));
    // A mesh left here would keep the name occupied after its view had failed, and later rocks on
    // this territory could not have it.
    EXPECT_EQ(meshes.contains(name), nullptr);
    list.assign(1, "Rock0");
}

TEST_F(FeatureTest, RocksAndPlantsScatterReproduciblyInClustersAndPlantsStayAboveTheWater) {
    makeScene();
    // Seven points: a cluster of five, then one of two, each an (angle, distance) draw.
    orvek::core::Rand& random = orvek::core::getThreadRand();
    // `scatter` takes no generator and draws from the thread's own, so seeding that one fixes its
    // points.
    random.seed(77);
    const std::vector<Vector> points = feature::Feature::scatter(Vector(10, 10, 0, 1), 7);
    ASSERT_EQ(points.size(), 7u);
    // The same seed again, so that the loop below replays the very draws `scatter` made.
    random.seed(77);
    std::vector<Vector> expected;
    for (unsigned int size : {5u, 2u}) {
        // The order of the draws is part of what is tested: angle before distance, and each centre
        // before its members. Any other order would spread the points just as well but not
        // reproduce these.
        const float a = orvek::core::Math::toRadians(random._get(0.0f, 360.0f));
        const float d = random._get(0.0f, float(feature::Feature::CLUSTER_RADIUS));
        const Vector centre(10 + d * std::cos(a), 10 + d * std::sin(a), 0, 1);
        for (unsigned int i = 0; i < size; ++i) {
            const float b = orvek::core::Math::toRadians(random._get(0.0f, 360.0f));
            const float e = random._get(0.0f, float(feature::Feature::MEMBER_RADIUS));
            expected.emplace_back(centre.getX() + e * std::cos(b), centre.getY() + e * std::sin(b), 0, 1);
        }
    }
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(points[i].getX(), expected[i].getX()) << i;
        EXPECT_FLOAT_EQ(points[i].getY(), expected[i].getY()) << i;
    }
    // The replay uses these constants itself and would follow a change to them, so their values
    // are checked separately. A point lies at most 5 + 1 = 6 from the position given.
    EXPECT_EQ(feature::Feature::CLUSTER_RADIUS, 5u);
    EXPECT_EQ(feature::Feature::MEMBER_RADIUS, 1u);

    // An empty plant list: an empty mesh and no draw from the generator.
    Territory* land = dryLand();
    ASSERT_NE(land, nullptr);
    land->setFeatures({&feature("Sand")});
    // Seeded directly before the view is built, so that nothing but its constructor can move the
    // generator on.
    random.seed(5);
    feature::Vegetation empty(*scene, *land, feature("Sand"));
    EXPECT_EQ(vertexCount(empty.getMergedMesh()), 0u);
    orvek::core::Rand fresh(5);
    // Both generators started from 5. One draw by the view would make this the second number of
    // one sequence against the first of the other.
    EXPECT_EQ(random._get(0u, 1000000u), fresh._get(0u, 1000000u));

    // A rock feature of 10 to 20 merged with the default 200 to 200 draws from [10, 200].
    tarsune::world::Feature::Rocks combined;
    // Merging widens the range: the smaller minimum, 10 out of 200 and 10, and the larger maximum,
    // 200 out of 200 and 20.
    feature("TestRocks").getRocks()->modify(combined);
    EXPECT_EQ(combined.countMin, 10u);
    EXPECT_EQ(combined.countMax, 200u);
    land->setFeatures({&feature("Plains"), &feature("TestRocks")});
    feature::Rocks rocks(*scene, *land, feature("TestRocks"));
    // Rock0 is the only mesh listed and each instance adds all its vertices. If it had 24, the
    // merged mesh would have between 240 and 4800, and always a multiple of 24.
    const std::size_t rock = vertexCount(mesh("Rocks/Rock0"));
    EXPECT_GE(vertexCount(rocks.getMergedMesh()), 10 * rock);
    EXPECT_LE(vertexCount(rocks.getMergedMesh()), 200 * rock);
    EXPECT_EQ(vertexCount(rocks.getMergedMesh()) % rock, 0u);

    // No plant stands at or below the water anywhere on the map, and every forest grows some.
    std::size_t forests = 0;
    for (Territory* territory : world->getTerritoryManager().getItems()) {
        feature::FeatureGroup* g = group(*territory);
        ASSERT_NE(g, nullptr);
        for (const auto& [worldFeature, each] : g->getViews()) {
            // A group mixes views of several kinds; the cast gives null for those that are not
            // plants.
            auto* plants = dynamic_cast<feature::Vegetation*>(each);
            if (plants == nullptr) {
                continue;
            }
            const orvek::video::Mesh& merged = plants->getMergedMesh();
            const std::uint32_t size = merged.getVertexLayout().getSize();
            float lowest = 1e9f;
            // The height is the third float of a vertex, so the walk starts at 2 and moves on by
            // one vertex. It is compared with the water level as it stands, with no offset added.
            for (std::size_t v = 2; v < merged.getVertices().size(); v += size) {
                lowest = std::min(lowest, merged.getVertices()[v]);
            }
            // An empty mesh leaves `lowest` at its starting value, which says nothing about
            // plants.
            if (merged.getVertexCount() > 0) {
                EXPECT_GT(lowest, Topography::WATER) << territory->getCoordinatesString();
            }
            forests += territory->hasFeature("Forest") && merged.getVertexCount() > 0 ? 1 : 0;
        }
    }
    // Without planted forests the height check above would have little or nothing to look at and
    // pass all the same.
    EXPECT_GT(forests, 0u);
}

TEST_F(FeatureTest, DecalsEffectsAndImprovements) {
    makeScene();
    // An odd row's decal sends its column plus 0.5; another material leaves one ground registration.
    Territory* odd = find([](const Territory& t) { return int(t.getCoordinates().getY()) % 2 == 1; });
    ASSERT_NE(odd, nullptr);
    feature::GroundDecal decal(*scene, *odd, "Terrain/HotSprings", 1);
    // Odd rows lie half a tile to the side: column 4 of row 3 sends 4.5.
    EXPECT_FLOAT_EQ(decal.getModel().getMaskUniform().getX(), odd->getCoordinates().getX() + 0.5f);
    EXPECT_FLOAT_EQ(decal.getModel().getMaskUniform().getZ(), 0.0f);
    decal.setMaterial("Features/FarmFields");
    // A new material has to replace the registration of the old one; a second item would draw the
    // ground twice.
    ASSERT_EQ(decal.getModel().getRenderQueueItems().size(), 1u);
    // The pointers are compared because the decal draws the territory's own ground mesh and not a
    // copy.
    EXPECT_EQ(decal.getModel().getMesh(), &mesh("Ground" + odd->getCoordinatesStringAlt()));

    Territory* land = dryLand();
    ASSERT_NE(land, nullptr);
    // 6 to 8 smoke emitters, each on the ground inside the territory's rectangle.
    for (int i = 0; i < 4; ++i) {
        // The number and places of the emitters can vary from one build to the next, so several
        // builds are tried.
        feature::Pollution smoke(*scene, *land, feature("Pollution"));
        const auto& emitters = smoke.getSystem().getEmitters();
        EXPECT_GE(emitters.size(), 6u);
        EXPECT_LE(emitters.size(), 8u);
        for (const auto* emitter : emitters) {
            // Half the sides of the rectangle, 256 by 222, measured from the territory's centre.
            EXPECT_LE(std::abs(emitter->getPosition().getX()), 128.0f);
            EXPECT_LE(std::abs(emitter->getPosition().getY()), 111.0f);
            // An emitter's x and y are offsets from the centre, so an offset of 30 at a centre of
            // 500 is looked up at 530. Its z is already the height of the ground.
            const Vector at = land->getPosition() + emitter->getPosition();
            EXPECT_NEAR(emitter->getPosition().getZ(), scene->getTopography().getHeightByPosition2D(at), 0.01f);
        }
    }

    // The fish emitter fires one particle, however long the school swims.
    Territory* water = find([](const Territory& t) { return t.isWater(); });
    ASSERT_NE(water, nullptr);
    feature::Fish fish(*scene, *water, feature("Coast"));
    for (int i = 0; i < 5; ++i) {
        // Five updates of 400 make 2000, time in which an emitter that kept firing could add
        // particles.
        fish.getSystem().update(400);
    }
    EXPECT_EQ(fish.getSystem().getParticles().size(), 1u);
    // The lifetime fits an unsigned 32-bit number but not a signed one, whose limit is 2147483647.
    EXPECT_EQ(fish.getSystem().getParticles().front().getLifeTime(), 4000000000u);

    // A construction below the water stands at water level; no ground material, no decal.
    Territory* deep = find([this](const Territory& t) {
        // Five below the water level, so the ground's own height cannot be mistaken for the
        // expected one within the tolerance of a float comparison.
        return scene->getTopography().getHeightByPosition2D(t.getPosition()) < Topography::WATER - 5.0f;
    });
    ASSERT_NE(deep, nullptr);
    feature::Construction ruin(*scene, *deep, feature("Ruin"));
    EXPECT_FLOAT_EQ(ruin.getModel().getPosition().getZ(), Topography::WATER);
    EXPECT_EQ(ruin.getGroundDecal(), nullptr);
    EXPECT_NE(ruin.getModel().getMesh(), nullptr);

    // A farm built twice shows the same buildings.
    land->setFeatures({&feature("Plains"), &feature("Farm")});
    feature::FarmMine farm(*scene, *land, feature("Farm"));
    // Built while the first farm is alive, so the equal vertices below come from a repeated layout
    // and not from one mesh handed to both.
    feature::FarmMine again(*scene, *land, feature("Farm"));
    ASSERT_NE(farm.getGroundDecal(), nullptr);
    EXPECT_EQ(farm.getBuildings().getPopulation(), feature::FarmMine::POPULATION);
    EXPECT_EQ(farm.getBuildings().getMergedMesh().getVertices(), again.getBuildings().getMergedMesh().getVertices());
    EXPECT_NE(&farm.getBuildings().getMergedMesh(), &again.getBuildings().getMergedMesh());
}

TEST_F(FeatureTest, BuildingsGrowAndShrinkOverTheirBlocks) {
    makeScene();
    Territory* land = dryLand();
    ASSERT_NE(land, nullptr);
    land->setFeatures({&feature("Plains"), &feature("City")});
    // Buildings receives no feature and finds its descriptions through the territory, so the
    // features must be set beforehand.
    feature::Buildings buildings(*scene, *land, 0.75f);
    // Two views of one territory lay out the same blocks.
    {
        feature::Buildings twin(*scene, *land, 0.75f);
        ASSERT_EQ(twin.getBlocks().size(), buildings.getBlocks().size());
        for (std::size_t i = 0; i < twin.getBlocks().size(); ++i) {
            // Weights and rotations are compared exactly: the twin must repeat the same draws in
            // the same order, not just come close.
            EXPECT_EQ(twin.getBlocks()[i].weight, buildings.getBlocks()[i].weight);
            EXPECT_EQ(twin.getBlocks()[i].rotation, buildings.getBlocks()[i].rotation);
        }
    }
    // Every candidate of the grid that is not under water is a block.
    const Vector c = Topography::getHeightfieldCoordinatesByPosition2D(land->getPosition());
    std::size_t dry = 0;
    for (int dy = -12; dy <= 12; ++dy) {
        for (int dx = -12; dx <= 12; ++dx) {
            // Blocks take every second cell, like one colour of a chessboard. The remainder of a
            // negative odd number is -1 in C++, hence the test against 0 and not for 1. The
            // centre, with sum 0, has no block.
            if ((dx + dy) % 2 != 0 &&
                scene->getTopography().getHeightByHeightfieldCoordinates(c + Vector(dx, dy, 0, 0)) >= 0.0f) {
                ++dry;
            }
        }
    }
    EXPECT_EQ(buildings.getBlocks().size(), dry);
    // The grid has 25 * 25 = 625 cells, 313 with an even sum and 312 with an odd one, so 312 is
    // reached only when no candidate is under water.
    EXPECT_LE(dry, 312u);

    // From 0 to 1 at weight 0.75: one of the four blocks one cell out.
    buildings.refresh(1, 0);
    // Scans the blocks anew on each call, so it can be used again after every refresh. Tier 0
    // marks an empty block.
    const auto occupied = [&buildings] {
        std::vector<const feature::Buildings::Block*> found;
        for (const auto& block : buildings.getBlocks()) {
            if (block.tier > 0) {
                found.push_back(&block);
            }
        }
        return found;
    };
    ASSERT_EQ(occupied().size(), 1u);
    const Vector offset = occupied().front()->coordinates - c;
    // The sum is 1 only for (1, 0), (-1, 0), (0, 1) and (0, -1); the next candidates, such as (2,
    // 1), give 3.
    EXPECT_FLOAT_EQ(std::abs(offset.getX()) + std::abs(offset.getY()), 1.0f);
    EXPECT_EQ(occupied().front()->mesh, "Cities/Hut0");

    // Growth stops when every block holds the era's last tier.
    const unsigned int capacity = static_cast<unsigned int>(buildings.getBlocks().size()) * 3;
    // Each block holds three tiers: 300 blocks take 900, and a request for 910 must end there
    // instead of searching on for a free block.
    buildings.refresh(capacity + 10, 0);
    EXPECT_EQ(buildings.getPopulation(), capacity);
    EXPECT_FALSE(buildings.getChimneys().empty());
    // An era beyond the table shows its last era; the tiers stay.
    buildings.refresh(capacity, 7);
    // The era asked for is stored as given; only the choice of meshes is limited to the table.
    EXPECT_EQ(buildings.getEra(), 7u);
    for (const auto& block : buildings.getBlocks()) {
        // The blocks were filled to capacity before, so all are at the last tier and one mesh name
        // fits them all.
        EXPECT_EQ(block.mesh, "Cities/Tower2");
    }
    // Population 0 empties every block and leaves no chimney emitter.
    buildings.refresh(0, 0);
    EXPECT_TRUE(occupied().empty());
    EXPECT_EQ(vertexCount(buildings.getMergedMesh()), 0u);
    EXPECT_TRUE(buildings.getChimneys().empty());
    // The smoke system itself remains, without emitters, so it can be asked for even when nothing
    // smokes.
    ASSERT_NE(buildings.getChimneySmoke(), nullptr);
    EXPECT_TRUE(buildings.getChimneySmoke()->getEmitters().empty());
}

TEST_F(FeatureTest, BuildingsBreakTiesByTheBlocksOrderAndShrinkingUndoesGrowing) {
    makeScene();
    Territory* land = dryLand();
    ASSERT_NE(land, nullptr);
    land->setFeatures({&feature("Plains"), &feature("City")});
    feature::Buildings buildings(*scene, *land, 0.75f);
    // Every block of equal weight: each choice is a tie.
    auto& blocks = const_cast<std::vector<feature::Buildings::Block>&>(buildings.getBlocks());
    // The steps below look at the first three blocks.
    ASSERT_GE(blocks.size(), 3u);
    for (feature::Buildings::Block& block : blocks) {
        // Changed before the first refresh, since the weights are read when blocks are chosen for
        // growth.
        block.weight = 0.0f;
    }
    const auto tiers = [&buildings](std::size_t count) {
        std::vector<unsigned int> found;
        for (std::size_t i = 0; i < count; ++i) {
            found.push_back(buildings.getBlocks()[i].tier);
        }
        return found;
    };
    struct Step {
        unsigned int population;
        std::vector<unsigned int> tiers;
    };
    // Growth takes the first of the lightest blocks; shrinking the last of the heaviest, the one built last.
    for (const Step& step : {Step{1, {1, 0, 0}}, Step{2, {1, 1, 0}}, Step{3, {1, 1, 1}}, Step{2, {1, 1, 0}},
                             Step{1, {1, 0, 0}}, Step{0, {0, 0, 0}}}) {
        // Each refresh goes on from the tiers the last one left, so the order of the steps
        // matters. A block that has grown is no longer among the lightest, so population 2 goes to
        // the second block; going from 3 back to 2 empties the third.
        buildings.refresh(step.population, 0);
        EXPECT_EQ(tiers(3), step.tiers) << step.population;
    }
}

TEST_F(FeatureTest, ChimneysSmokeFromTheBonesUpToTheFirstGap) {
    makeScene();
    Territory* land = dryLand();
    ASSERT_NE(land, nullptr);
    orvek::video::MeshManager& meshes = *maptesting::Window::get().getVideo().getMeshManager();
    // A temporary mesh, used only to write House0's geometry as text; the one the buildings use is
    // loaded from the edited file.
    auto* chimneys = new orvek::video::Mesh(maptesting::Window::get().getVideo(), "Test/Chimneys", "");
    chimneys->getVertexLayout() = mesh("Cities/House0").getVertexLayout();
    chimneys->getVertices() = mesh("Cities/House0").getVertices();
    const auto path = root / "Chimneys.xml";
    // Bones Chimney0 and Chimney2, no Chimney1.
    std::string text;
    ASSERT_TRUE(chimneys->toText(text));
    // The opening tag is 20 characters long and nothing is replaced, so the bones are inserted
    // right behind it. Each bone is a name and 16 numbers, the last four being its position: 3 4
    // 20 1 for Chimney0.
    text.replace(text.find("<mesh version=\"1.0\">") + 20, 0,
                 "\n<bones>Chimney0 1 0 0 0 0 1 0 0 0 0 1 0 3 4 20 1 Chimney2 1 0 0 0 0 1 0 0 0 0 1 0 -3 -4 20 1"
                 "</bones>");
    write(path, text);
    delete chimneys;
    // Registered under the name the TestChimneys description uses, and so before any buildings are
    // made from it.
    meshes.set(new orvek::video::Mesh(maptesting::Window::get().getVideo(), "Test/Chimneys", path.string()));
    land->setFeatures({&feature("Plains"), &feature("TestChimneys")});
    feature::Buildings buildings(*scene, *land, 0.75f);
    buildings.refresh(1, 0);
    // The search finds Chimney0, misses Chimney1 and ends, so Chimney2 gets no smoke although the
    // mesh has it.
    ASSERT_EQ(buildings.getChimneys().size(), 1u);
    const feature::Buildings::Block* block = nullptr;
    for (const auto& each : buildings.getBlocks()) {
        // Population 1 occupies a single block, so the last one found is the only one.
        block = each.tier > 0 ? &each : block;
    }
    ASSERT_NE(block, nullptr);
    // The bone is given in the mesh's own space, so it goes through the same turn and shift as the
    // block's mesh. The fourth component, 1, lets the shift apply.
    const Vector expected = feature::MergedMesh::getPieceTransformation(block->position, block->rotation) *
                            Vector(3.0f, 4.0f, 20.0f, 1.0f);
    EXPECT_NEAR(buildings.getChimneys().front()->getPosition().getX(), expected.getX(), 1e-3f);
    EXPECT_NEAR(buildings.getChimneys().front()->getPosition().getZ(), expected.getZ(), 1e-3f);
    // The manager belongs to the window and outlives this test's objects, so the extra mesh is
    // taken out by hand.
    meshes.remove("Test/Chimneys", true);
}

TEST_F(FeatureTest, StreetsLieBetweenOccupiedBlocksOnTheGround) {
    makeScene();
    Territory* land = dryLand();
    ASSERT_NE(land, nullptr);
    land->setFeatures({&feature("Plains"), &feature("City")});
    const std::size_t piece = vertexCount(mesh("Modifications/Streets0"));
    const orvek::video::Mesh& ground = mesh("Ground" + land->getCoordinatesStringAlt());
    struct Case {
        float weight;
        unsigned int population;
        std::size_t pieces;
    };
    // One block one cell from the centre: one piece, at the centre; the farthest block alone: none.
    for (const Case& c : {Case{0.75f, 1, 1}, Case{-1.0f, 1, 0}, Case{0.75f, 0, 0}}) {
        feature::Buildings buildings(*scene, *land, c.weight);
        // The streets read the occupied blocks when they are constructed, so the buildings must be
        // refreshed first.
        buildings.refresh(c.population, 0);
        feature::Streets streets(*scene, *land, buildings);
        EXPECT_EQ(vertexCount(streets.getStreetMesh()), c.pieces * piece) << c.weight;
        // With no pieces expected there are no vertices to compare, and the count above is the
        // whole check.
        expectDraped(streets.getStreetMesh(), ground);
        if (c.pieces == 1) {
            // The centre piece's middle lies over the territory's centre.
            float x = 0.0f;
            float y = 0.0f;
            const std::uint32_t size = streets.getStreetMesh().getVertexLayout().getSize();
            for (std::size_t v = 0; v < streets.getStreetMesh().getVertices().size(); v += size) {
                // Each coordinate is divided before it is added, which makes the sum the mean; one
                // piece has exactly `piece` vertices.
                x += streets.getStreetMesh().getVertices()[v] / float(piece);
                y += streets.getStreetMesh().getVertices()[v + 1] / float(piece);
            }
            EXPECT_NEAR(x, 0.0f, 1.0f);
            EXPECT_NEAR(y, 0.0f, 1.0f);
        }
    }
    // Two blocks two cells apart in one row share the node between them.
    feature::Buildings buildings(*scene, *land, 0.75f);
    feature::Streets streets(*scene, *land, buildings);
    feature::Streets::Nodes nodes;
    streets.buildNodes(nodes);
    // These buildings were never refreshed, so all blocks are empty and the map starts without
    // nodes of its own.
    EXPECT_TRUE(nodes.empty());
    feature::Streets::addNode(Vector(3, 5, 0, 1), nodes);
    feature::Streets::addNode(Vector(3, 5, 0, 1), nodes);
    feature::Streets::addNode(Vector(5, 5, 0, 1), nodes);
    // Adding a node twice raises its count instead of making a second entry; the key is the
    // coordinates' value.
    EXPECT_EQ(nodes.at(Vector(3, 5, 0, 1)), 2u);
    streets.buildMesh(nodes);
    // Two nodes but one piece: the one counted twice gets it, and a node with a count of 1 is left
    // out.
    EXPECT_EQ(vertexCount(streets.getStreetMesh()), piece);
}

TEST_F(FeatureTest, RoadsJoinNeighboursWithRoads) {
    makeScene();
    Territory* land = find([](const Territory& t) {
        return t.isLand() && int(t.getCoordinates().getY()) % 2 == 0 && t.getCoordinates().getY() > 2;
    });
    ASSERT_NE(land, nullptr);
    // The directions of the six neighbours, by row parity.
    const int x = int(land->getCoordinates().getX());
    const int y = int(land->getCoordinates().getY());
    // Odd rows are shifted by half a tile. Seen from column 5 of an even row, column 4 of the next
    // row lies at 4.5, half a tile to the side; from an odd row the columns would differ.
    const Territory& diagonal = world->getTerritoryManager().getByCoordinates(Vector(float(x - 1), float(y + 1)));
    // Directions run from 0 to 5 and opposite ones differ by 3: 0 this way, 3 on the way back.
    EXPECT_EQ(feature::Roads::getDirection(*land, diagonal), 0u);
    EXPECT_EQ(feature::Roads::getDirection(diagonal, world->getTerritoryManager().getByCoordinates(
                                                         Vector(float(x), float(y)))),
              3u);
    // A territory is not its own neighbour, and 6 lies just outside the six directions.
    EXPECT_EQ(feature::Roads::getDirection(*land, *land), 6u);

    std::vector<Territory*> neighbours(land->getNeighbors().begin(), land->getNeighbors().end());
    // Clears roads the map may have placed, so only those set below count. No message is sent, as
    // the Roads objects here read the features on construction.
    for (Territory* n : neighbours) {
        n->setFeatures({});
    }
    land->setFeatures({});
    const orvek::video::Mesh& ground = mesh("Ground" + land->getCoordinatesStringAlt());
    {
        // No road material: an empty mesh even among road neighbours.
        neighbours[0]->setFeatures({&feature("Road")});
        feature::Roads roads(*scene, *land);
        EXPECT_EQ(vertexCount(roads.getRoadMesh()), 0u);
    }
    land->setFeatures({&feature("Road")});
    neighbours[0]->setFeatures({});
    {
        feature::Roads roads(*scene, *land);
        // A road without road neighbours shows the centre piece alone.
        EXPECT_EQ(vertexCount(roads.getRoadMesh()), vertexCount(mesh("Modifications/RoadCenter")));
        expectDraped(roads.getRoadMesh(), ground);
    }
    // Starts at 0 without the centre piece, which is not used once at least one neighbour is
    // joined.
    std::size_t expected = 0;
    for (int i = 0; i < 3; ++i) {
        neighbours[i]->setFeatures({&feature("Road")});
        const unsigned int d = feature::Roads::getDirection(*land, *neighbours[i]);
        // Opposite directions share a mesh, as they lie on one line: 0 and 3, 1 and 4, 2 and 5.
        // Direction 4 gives 4 % 3 = 1, the right diagonal.
        expected += vertexCount(mesh(d % 3 == 0   ? "Modifications/RoadDiagonalLeft"
                                     : d % 3 == 1 ? "Modifications/RoadDiagonalRight"
                                                  : "Modifications/Road0"));
    }
    feature::Roads roads(*scene, *land);
    EXPECT_EQ(vertexCount(roads.getRoadMesh()), expected);
    expectDraped(roads.getRoadMesh(), ground);
}

TEST_F(FeatureTest, CitiesFollowPopulationAndEraAndHivesShowTheirTier) {
    makeScene();
    Territory* land = dryLand();
    ASSERT_NE(land, nullptr);
    // Founding sets the City feature last and sends the message, so the scene's group already
    // holds a view that found its city.
    tarsune::world::City& city = found(*land, 1);
    auto* view = dynamic_cast<feature::City*>(group(*land)->getViews().at(&feature("City")));
    ASSERT_NE(view, nullptr);
    // The buildings count a population of their own, derived from the city's: 1 gives 6 here, and
    // 3 gives 12 below.
    EXPECT_EQ(view->getBuildings().getPopulation(), 6u);
    EXPECT_GT(vertexCount(view->getStreets().getStreetMesh()), 0u);

    // Unchanged population and era rebuild only the roads.
    view->getBuildings().getMergedMesh().getVertices().clear();
    // Emptied by hand as a marker: a mesh that has vertices after the refresh was rebuilt, and one
    // still empty was left alone.
    view->getStreets().getStreetMesh().getVertices().clear();
    view->getRoads().getRoadMesh().getVertices().clear();
    view->refresh();
    EXPECT_EQ(vertexCount(view->getBuildings().getMergedMesh()), 0u);
    EXPECT_EQ(vertexCount(view->getStreets().getStreetMesh()), 0u);
    EXPECT_GT(vertexCount(view->getRoads().getRoadMesh()), 0u);
    // A change rebuilds buildings and streets too.
    city.setPopulation(3);
    // The refresh is called directly, so the result does not depend on a message being sent.
    view->refresh();
    EXPECT_EQ(view->getBuildings().getPopulation(), 12u);
    EXPECT_GT(vertexCount(view->getBuildings().getMergedMesh()), 0u);
    EXPECT_GT(vertexCount(view->getStreets().getStreetMesh()), 0u);

    // A captured city keeps the era of the player it was taken from.
    std::vector<tarsune::world::Player*> players;
    for (tarsune::world::Player* player : world->getPlayerManager().getItems()) {
        // The player list can hold empty entries, which are passed over.
        if (player != nullptr) {
            players.push_back(player);
        }
    }
    ASSERT_GE(players.size(), 2u);
    ASSERT_EQ(city.getPlayerTakenFrom(), players[0]);
    for (tarsune::world::Technology* technology : world->getTechnologyManager().getAll()) {
        if (technology->getTier() == 1) {
            // Only the first player advances. With eras 1 and 0 the result tells whose era the
            // view uses.
            players[0]->completeResearch(*technology);
            break;
        }
    }
    ASSERT_EQ(players[0]->getEra(), 1u);
    ASSERT_EQ(players[1]->getEra(), 0u);
    city.setPlayer(players[1]);
    view->refresh();
    EXPECT_EQ(view->getBuildings().getEra(), 1u);
    // The owner is now the second player, in era 0, so 1 can only come from the player the city
    // was taken from.
    EXPECT_EQ(feature::City::getEraOf(city), 1u);

    // A city refresh that finds no city changes nothing.
    land->setCity(nullptr);
    view->getBuildings().getMergedMesh().getVertices().clear();
    // A new population would normally force a rebuild, so the mesh still empty afterwards shows
    // that the refresh stopped for want of a city.
    city.setPopulation(5);
    view->refresh();
    EXPECT_EQ(vertexCount(view->getBuildings().getMergedMesh()), 0u);
    // Gives the territory its city back, so that the two refer to each other again.
    land->setCity(&city);

    // A hive's format ending in %1% at tier 2 names the mesh ending in 2.
    Territory* nest = dryLand(1);
    ASSERT_NE(nest, nullptr);
    tarsune::world::City& hive = found(*nest, 1, "Hive");
    // The scene's own view was made during founding, before this tier was set; the view built
    // below is constructed afterwards and reads tier 2.
    hive.setTier(2);
    nest->setFeatures({&feature("Hive")});
    feature::Hive shown(*scene, *nest, feature("Hive"));
    EXPECT_EQ(shown.getMeshName(), "Features/Hive2");
    EXPECT_EQ(shown.getModel().getMesh(), &mesh("Features/Hive2"));
    ASSERT_NE(shown.getGroundDecal(), nullptr);
}

} // namespace
