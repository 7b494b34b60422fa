#pragma once

#include <array>

#include "engine/Scene/SimpleModel.h"

namespace tarsune::client::scene::overlay {

class OverlayView;

// The hexagonal territory grid: one quad over the visible part of the water
// plane; its material draws the outlines from the map position.
class Grid : public orvek::scene::SimpleModel {
public:
    explicit Grid(OverlayView& view);

    void render() override;
    // The quad follows the view: not the mesh's drawing.
    bool drawsItsMeshOnly() const override { return false; }
    void update(unsigned int elapsed) override;
    const std::array<float, 12>& getCorners() const { return corners; }

private:
    std::array<float, 12> corners{};
    OverlayView& view;
};

} // namespace tarsune::client::scene::overlay
