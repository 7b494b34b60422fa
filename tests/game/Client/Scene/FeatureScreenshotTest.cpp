#include <gtest/gtest.h>
#include <iostream>

#include "game/Client/Scene/Feature/City.h"
#include "tests/game/Client/Scene/FeatureTesting.h"

namespace {

using featuretesting::FeatureTest;

TEST_F(FeatureTest, ScreenshotsOfTheMapFeatures) {
    makeScene();
    for (const char* name : {"Forest", "Hills", "Mountains", "Plains", "Fungus", "Coast"}) {
        if (tarsune::world::Territory* t = withFeature(name)) {
            shoot(*t, std::string("Feature") + name);
        }
    }
    tarsune::world::Territory* land = dryLand();
    ASSERT_NE(land, nullptr);
    found(*land, 1);
    shoot(*land, "FeatureCity1", 6);
}


TEST_F(FeatureTest, Debug) {
    makeScene();
    tarsune::world::Territory* t = withFeature("Forest");
    ASSERT_NE(t, nullptr);
    auto* g = group(*t);
    ASSERT_NE(g, nullptr);
    for (auto& [f, v] : g->getViews()) {
        std::cout << f->getName() << " children " << v->getChildren().size() << std::endl;
    }
    auto& m = mesh("Dynamic/Vegetation" + t->getCoordinatesStringAlt());
    std::cout << "veg verts " << m.getVertexCount() << " pos " << t->getPosition().getX() << "," << t->getPosition().getY() << std::endl;
    const orvek::core::Vector c = tarsune::client::scene::Topography::getHeightfieldCoordinatesByPosition2D(t->getPosition());
    std::cout << "height " << scene->getTopography().getHeightByHeightfieldCoordinates(c) << " slope " << scene->getTopography().getSlopeByHeightfieldCoordinates(c) << std::endl;
    for (const auto* f : t->getFeatures()) std::cout << f->getName() << " ";
    std::cout << std::endl;
}
} // namespace
