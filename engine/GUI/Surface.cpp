/*
 * Builds and draws a skinned frame as nine textured quads. The skin supplies texture, margins and
 * deltas through setType; changes to margins, deltas or dimension only raise a flag, and the next
 * render rebuilds the cached quads once, however many changes came before. Position, colour and
 * blend factor are handed to the painter at each draw, so changing them needs no rebuild.
 */
#include "engine/GUI/Surface.h"

#include "engine/GUI/GUI.h"
#include "engine/GUI/Painter.h"
#include "engine/GUI/Skin.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"

namespace orvek::gui {

using orvek::core::Vector;

namespace {

// Nine quads of four corners with two floats each: 9 * 4 * 2 = 72, the size of each of the two
// arrays.
constexpr std::size_t FLOATS = 72;

} // namespace

// The default margins and deltas only give the members a value until setType, at the end, replaces
// them from the bound skin.
Surface::Surface(GUI& gui, const Vector& position, const Vector& dimension, const std::string& type)
    : Component(gui, position, dimension),
      bottomDelta(DELTA_BOTTOM),
      bottomMargin(PADDING_BOTTOM),
      color(1.0f, 1.0f, 1.0f, 1.0f),
      leftDelta(DELTA_LEFT),
      leftMargin(PADDING_LEFT),
      geometryModified(true),
      rightDelta(DELTA_RIGHT),
      rightMargin(PADDING_RIGHT),
      topDelta(DELTA_TOP),
      topMargin(PADDING_TOP) {
    textureCoordinates.reserve(FLOATS);
    vertices.reserve(FLOATS);
    setType(type);
}

// The copy takes over the cached quads together with the flag, so a clone of an up-to-date surface
// draws without a rebuild.
Surface::Surface(const Surface& other) = default;

Surface::~Surface() = default;

Component* Surface::clone() const {
    return new Surface(*this);
}

void Surface::setType(const std::string& type) {
    const Skin& skin = Skin::getActive();
    const std::string attribute = type + ".<xmlattr>.";
    // The texture has no default, so a type without one throws here, before anything has changed.
    // The setters below mark the geometry as modified, which also fits the coordinates to the new
    // texture's size.
    setTexture(skin.getValue<std::string>(attribute + "texture"));
    const float top = skin.getValue<float>(attribute + "topMargin", PADDING_TOP);
    const float bottom = skin.getValue<float>(attribute + "bottomMargin", PADDING_BOTTOM);
    const float right = skin.getValue<float>(attribute + "rightMargin", PADDING_RIGHT);
    const float left = skin.getValue<float>(attribute + "leftMargin", PADDING_LEFT);
    setMargin(left, right, bottom, top);
    const float deltaTop = skin.getValue<float>(attribute + "topDelta", DELTA_TOP);
    const float deltaBottom = skin.getValue<float>(attribute + "bottomDelta", DELTA_BOTTOM);
    const float deltaRight = skin.getValue<float>(attribute + "rightDelta", DELTA_RIGHT);
    const float deltaLeft = skin.getValue<float>(attribute + "leftDelta", DELTA_LEFT);
    setDeltas(deltaLeft, deltaRight, deltaBottom, deltaTop);
}

void Surface::setTexture(const std::string& value) {
    texture = value;
}

void Surface::setMargin(float left, float right, float bottom, float top) {
    leftMargin = left;
    rightMargin = right;
    bottomMargin = bottom;
    topMargin = top;
    geometryModified = true;
}

void Surface::setDeltas(float left, float right, float bottom, float top) {
    leftDelta = left;
    rightDelta = right;
    bottomDelta = bottom;
    topDelta = top;
    geometryModified = true;
}

orvek::core::Box Surface::getMargin() const {
    return orvek::core::Box(Vector(leftMargin, topMargin, 0.0f, 1.0f), Vector(rightMargin, bottomMargin, 0.0f, 1.0f));
}

void Surface::setDimension(const Vector& value) {
    // Returning early keeps the cached quads when a layout pass sets the same size again.
    if (value == dimension) {
        return;
    }
    Component::setDimension(value);
    geometryModified = true;
}

// Needs the texture's size from the video's texture manager. It leaves the modified flag alone;
// render clears it.
void Surface::refresh() {
    vertices.clear();
    textureCoordinates.clear();
    const Vector& textureSize = getVideo().getTextureManager()->get(texture).getDimension();
    const float tw = textureSize.getX();
    const float th = textureSize.getY();
    const float w = dimension.getX();
    const float h = dimension.getY();
    // The border in the texture is margin plus delta wide: with margin 4, delta 12 and a texture
    // 64 wide, uL is 16 / 64 = 0.25 and uR is 0.75.
    const float uL = (leftDelta + leftMargin) / tw;
    const float uR = 1.0f - (rightDelta + rightMargin) / tw;
    const float vT = (topDelta + topMargin) / th;
    const float vB = 1.0f - (bottomDelta + bottomMargin) / th;
    // Each entry holds start and end in pixels, then start and end in the texture. At width 100
    // with the same numbers the columns run from -4 to 12, 12 to 88 and 88 to 104, so the outer
    // ones stay 16 pixels wide for 16 texels.
    const float columns[3][4] = {
        {-leftMargin, leftDelta, 0.0f, uL},
        {leftDelta, w - rightDelta, uL, uR},
        {w - rightDelta, w + rightMargin, uR, 1.0f},
    };
    const float rows[3][4] = {
        {-topMargin, topDelta, 0.0f, vT},
        {topDelta, h - bottomDelta, vT, vB},
        {h - bottomDelta, h + bottomMargin, vB, 1.0f},
    };
    for (const auto& row : rows) {
        for (const auto& column : columns) {
            // Corners go top left, bottom left, bottom right, top right. The texture coordinates
            // below must keep this order, since the two arrays are matched by index.
            vertices.insert(vertices.end(),
                            {column[0], row[0], column[0], row[1], column[1], row[1], column[1], row[0]});
            textureCoordinates.insert(textureCoordinates.end(),
                                      {column[2], row[2], column[2], row[3], column[3], row[3], column[3], row[2]});
        }
    }
}

void Surface::render() {
    if (geometryModified) {
        refresh();
        geometryModified = false;
    }
    // The blend factor scales the alpha for this draw only, leaving the stored colour as it is:
    // 0.8 at a factor of 0.5 draws with 0.4.
    const float alpha = color.getAlpha() * static_cast<float>(getBlendFactor());
    gui.getPainter().drawQuads(texture, absolutePosition, vertices, textureCoordinates,
                               orvek::core::Color(color.getRed(), color.getGreen(), color.getBlue(), alpha));
}

} // namespace orvek::gui
