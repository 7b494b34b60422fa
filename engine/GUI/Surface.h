#pragma once

#include <string>
#include <vector>

#include "engine/Core/Box.h"
#include "engine/Core/Color.h"
#include "engine/GUI/Component.h"

namespace orvek::gui {

// A skinned nine-slice background: one texture drawn as nine quads over the
// box, corners at their texel size, edges stretched along one axis, the
// middle along both. The margins say how far the frame reaches outside the
// box (shadows, glows), the deltas how far the border reaches into it. The
// quads are cached and rebuilt only after a change of the geometry.
class Surface : public Component {
public:
    static constexpr float DELTA_BOTTOM = 12.0f;
    static constexpr float DELTA_LEFT = 12.0f;
    static constexpr float DELTA_RIGHT = 12.0f;
    static constexpr float DELTA_TOP = 12.0f;
    static constexpr float PADDING_BOTTOM = 4.0f;
    static constexpr float PADDING_LEFT = 4.0f;
    static constexpr float PADDING_RIGHT = 4.0f;
    static constexpr float PADDING_TOP = 4.0f;

    // Reads the surface type from the bound skin; throws without one.
    Surface(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension,
            const std::string& type);
    Surface(const Surface& other);
    ~Surface() override;

    void render() override;
    Component* clone() const override;
    // Nothing at all when the dimension is unchanged.
    void setDimension(const orvek::core::Vector& dimension) override;

    // Texture, margins and deltas of a surface type of the bound skin.
    void setType(const std::string& type);
    // The name only; the texture coordinates are kept.
    void setTexture(const std::string& texture);
    const std::string& getTexture() const { return texture; }
    void setMargin(float left, float right, float bottom, float top);
    void setDeltas(float left, float right, float bottom, float top);
    orvek::core::Box getMargin() const;
    void setColor(const orvek::core::Color& color) { this->color = color; }
    const orvek::core::Color& getColor() const { return color; }
    // Rebuilds the quads from the texture's size, the dimension, the margins and the deltas.
    void refresh();

    bool isGeometryModified() const { return geometryModified; }
    // 36 (x, y) pairs relative to the absolute position, and their (u, v) pairs.
    const std::vector<float>& getVertices() const { return vertices; }
    const std::vector<float>& getTextureCoordinates() const { return textureCoordinates; }

private:
    float bottomDelta;
    float bottomMargin;
    orvek::core::Color color;
    float leftDelta;
    float leftMargin;
    bool geometryModified;
    float rightDelta;
    float rightMargin;
    std::string texture;
    std::vector<float> textureCoordinates;
    float topDelta;
    float topMargin;
    std::vector<float> vertices;
};

} // namespace orvek::gui
