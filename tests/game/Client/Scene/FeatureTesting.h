#pragma once

// Shared by the map feature tests: the map fixture, territories found by their features, cities founded on them,
// and a camera over a territory for screenshots.

#include <GL/glew.h>

#include <functional>
#include <string>

#include "engine/Core/Rand.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/Feature/FeatureGroup.h"
#include "game/Client/Scene/Feature/FeatureView.h"
#include "game/Client/Scene/Topography.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Client/Scene/MapTesting.h"

namespace featuretesting {

using orvek::core::Vector;
using tarsune::world::Territory;

class FeatureTest : public maptesting::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // Features the data set places only by events, for the views that show them.
        writeGame("Features/TestBlackout.xml",
                  "<feature type=\"Effect\"><model type=\"Blackout\"/></feature>");
        writeGame("Features/TestChimneys.xml",
                  "<feature type=\"Effect\"><buildings material=\"Cities/City\"><blocks><era><tier>"
                  "<block mesh=\"Test/Chimneys\"/></tier></era></blocks></buildings></feature>");
        writeGame("Features/TestRocks.xml",
                  "<feature type=\"Effect\"><rocks countMin=\"10\" countMax=\"20\" material=\"Rocks/Granite\">"
                  "<mesh name=\"Rock0\"/></rocks><model type=\"Rocks\"/></feature>");
        writeGame("Features/TestBare.xml", "<feature type=\"Effect\"/>");
        writeGame("Features/TestBareConstruction.xml",
                  "<feature type=\"Effect\"><model type=\"Construction\" material=\"Features/Ruin\"/></feature>");
    }

    tarsune::client::scene::feature::FeatureView& view() const { return scene->getFeatureView(); }
    tarsune::client::scene::feature::FeatureGroup* group(const Territory& territory) const {
        return view().getGroup(territory.getID());
    }
    tarsune::world::Feature& feature(const std::string& name) const {
        return world->getFeatureManager().get(name);
    }

    // The first territory, in table order, that passes the test.
    Territory* find(const std::function<bool(const Territory&)>& test) const {
        for (Territory* territory : world->getTerritoryManager().getItems()) {
            if (territory != nullptr && !territory->isBoundary() && test(*territory)) {
                return territory;
            }
        }
        return nullptr;
    }
    Territory* withFeature(const std::string& name) const {
        return find([&name](const Territory& t) { return t.hasFeature(name); });
    }
    // A land territory whose ground at the centre and one cell around is above the water.
    Territory* dryLand(unsigned int skip = 0) const {
        return find([this, &skip](const Territory& t) {
            if (!t.isLand()) {
                return false;
            }
            const Vector c = tarsune::client::scene::Topography::getHeightfieldCoordinatesByPosition2D(t.getPosition());
            for (int dx = -2; dx <= 2; ++dx) {
                for (int dy = -2; dy <= 2; ++dy) {
                    if (scene->getTopography().getHeightByHeightfieldCoordinates(c + Vector(dx, dy, 0, 0)) <= 1.0f) {
                        return false;
                    }
                }
            }
            return skip-- == 0;
        });
    }

    // Gives the territory exactly these features and announces the change.
    void setFeatures(Territory& territory, const std::vector<std::string>& names) {
        std::vector<tarsune::world::Feature*> features;
        for (const std::string& name : names) {
            features.push_back(&feature(name));
        }
        territory.setFeatures(features);
        world->sendMessage(tarsune::world::WorldMessage::TERRITORY_CHANGED, &territory);
    }

    // Founds a city of the first player with the population on the territory.
    tarsune::world::City& found(Territory& territory, unsigned int population, const std::string& kind = "City") {
        tarsune::world::Player& player = *world->getPlayerManager().getItems().front();
        auto* city = new tarsune::world::City(*world, kind, territory, player);
        world->getCityManager().add(city);
        city->setTerritory(&territory);
        city->setPopulation(population);
        setFeatures(territory, {kind});
        return *city;
    }

    // The camera over the territory, two frames drawn, the picture saved.
    void shoot(const Territory& territory, const std::string& name, unsigned int frames = 2) {
        tarsune::client::scene::CameraManager& camera = scene->getCameraManager();
        camera.setFocusTarget(territory.getPosition(), true);
        for (unsigned int i = 0; i < frames; ++i) {
            frame(i == 0 ? 17 : 1500);
        }
        maptesting::Window::get().save(name);
    }

    orvek::video::Mesh& mesh(const std::string& name) const {
        return maptesting::Window::get().getVideo().getMeshManager()->get(name);
    }
    static std::size_t vertexCount(const orvek::video::Mesh& mesh) { return mesh.getVertexCount(); }
};

} // namespace featuretesting
