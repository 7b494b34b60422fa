#pragma once

#include "engine/Core/Color.h"
#include "engine/GUI/Component.h"

namespace orvek::video {
class Mesh;
class Shader;
class Texture;
} // namespace orvek::video

namespace tarsune::client::gui {

class TechnologyItem;

// The curved line of the research tree from the node of a required
// technology (where it starts, at the node's right edge) to the node of a
// technology that requires it (where it ends, at the node's left edge): a
// band 4 units wide along a Catmull-Rom curve, drawn as a textured triangle
// strip in the frame of the container that holds both nodes. Gray unless the
// prerequisite is researched; then the dependent's style colour.
class TechnologyItemConnector : public orvek::gui::Component {
public:
    // Samples along the curve; the mesh holds two vertices per sample.
    static constexpr unsigned int SAMPLES = 21;
    // The length of a line whose dependent is hidden; it fades out.
    static constexpr float LOOSE_LENGTH = 64.0f;

    // Throws when the shader "DefaultColoredTextured" or the texture "Line"
    // is missing. Both nodes must outlive the connector.
    TechnologyItemConnector(orvek::gui::GUI& gui, TechnologyItem& fromItem, TechnologyItem& toItem);
    ~TechnologyItemConnector() override;
    TechnologyItemConnector(const TechnologyItemConnector&) = delete;
    TechnologyItemConnector& operator=(const TechnologyItemConnector&) = delete;

    // Colour, drawing priority and visibility from the nodes, then build.
    void refresh();
    // The band from the nodes' current places.
    void build();
    void render() override;

    TechnologyItem& getFromItem() const { return fromItem; }
    TechnologyItem& getToItem() const { return toItem; }
    const orvek::core::Color& getColor() const { return color; }
    const orvek::video::Mesh& getMesh() const { return *mesh; }

private:
    orvek::core::Color color;
    TechnologyItem& fromItem;
    orvek::video::Mesh* mesh = nullptr;
    orvek::video::Shader* shader = nullptr;
    orvek::video::Texture* texture = nullptr;
    TechnologyItem& toItem;
};

} // namespace tarsune::client::gui
