#pragma once

#include "engine/Core/Vector.h"
#include "engine/Scene/SimpleModel.h"

namespace tarsune::client::scene::overlay {

class OverlayView;

// The short growing and fading marker where an order was given.
class Confirmation : public orvek::scene::SimpleModel {
public:
    explicit Confirmation(OverlayView& view);

    void bind(orvek::video::Material* material) override;
    const orvek::core::Vector& getMarkerColor() const { return color; }
    void setMarkerColor(const orvek::core::Vector& value) { color = value; }

private:
    orvek::core::Vector color{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace tarsune::client::scene::overlay
