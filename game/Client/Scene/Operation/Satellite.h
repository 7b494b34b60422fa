#pragma once

#include "engine/Scene/SimpleModel.h"
#include "game/Client/Scene/Operation/Operation.h"

namespace tarsune::client::scene::operation {

// A satellite scan: a territory-wide disc on the grid plane that turns once
// a second while the operation disappears, fading in over its first quarter
// and out over its last.
class Satellite : public Operation {
public:
    // The scan disc; binds its fading alpha as "color".
    class Scan : public orvek::scene::SimpleModel {
    public:
        explicit Scan(Satellite& satellite);
        void bind(orvek::video::Material* material) override;
        // The alpha for the view's progress.
        float getAlpha() const;

    private:
        Satellite& satellite;
    };

    Satellite(const tarsune::world::Operation& operation, WorldScene& scene);
    ~Satellite() override;

    Scan& getScan() const { return *scan; }

protected:
    void onStateEnter() override;
    void onStateExit() override;
    void onStateUpdate(unsigned int elapsed) override;

private:
    Scan* scan;
};

} // namespace tarsune::client::scene::operation
