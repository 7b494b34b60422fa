#pragma once

namespace tarsune::world {
class Feature;
class Territory;
} // namespace tarsune::world

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::feature {

class Feature;

// Turns a world feature into the view of its render model's type.
class FeatureFactory {
public:
    // A new view owned by the caller, or null when the feature has none: no
    // render model, type 7 or an unknown type, a city or hive view while the
    // territory has no city, a construction without building data.
    static Feature* create(WorldScene& scene, const tarsune::world::Territory& territory,
                           const tarsune::world::Feature& feature);
};

} // namespace tarsune::client::scene::feature
