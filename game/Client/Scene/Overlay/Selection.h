#pragma once

#include "engine/Core/Color.h"
#include "engine/Scene/SimpleModel.h"

namespace tarsune::client::scene::overlay {

class OverlayView;

// The turning ring under the selected unit, coloured by the relation of the
// unit's player to the controlling player.
class Selection : public orvek::scene::SimpleModel {
public:
    explicit Selection(OverlayView& view);

    void bind(orvek::video::Material* material) override;
    // Own units green, allies cyan, enemies red, anyone else and no controller white.
    orvek::core::Color getRelationColor() const;

private:
    OverlayView& view;
};

} // namespace tarsune::client::scene::overlay
