#pragma once

#include <string>
#include <utility>

#include <boost/property_tree/ptree_fwd.hpp>

namespace tarsune::world {

// One named presentation state of a data-defined type (a unit type, a weapon
// branch, an operation type): how long it lasts, which animation plays and
// how fast, which sound goes with it and how it fades.
class EntityState {
public:
    // Reads the attributes of one child of a "states" element; "name" is
    // required, every other attribute takes its default when absent or when
    // it does not convert.
    explicit EntityState(const std::pair<const std::string, boost::property_tree::ptree>& element);

    const std::string& getAnimation() const { return animation; }
    double getAnimationSpeed() const { return animationSpeed; }
    unsigned int getAnimationVariations() const { return animationVariations; }
    double getDuration() const { return duration; }
    double getFadeInTime() const { return fadeInTime; }
    double getFadeOutTime() const { return fadeOutTime; }
    const std::string& getName() const { return name; }
    const std::string& getSound() const { return sound; }
    // The animation to play this time: the plain name without variations,
    // else the name followed by a number drawn from 0 to variations - 1 with
    // the calling thread's generator.
    std::string getRandomAnimation() const;

private:
    double duration;
    double fadeInTime;
    double fadeOutTime;
    std::string animation;
    double animationSpeed;
    unsigned int animationVariations;
    std::string name;
    std::string sound;
};

} // namespace tarsune::world
