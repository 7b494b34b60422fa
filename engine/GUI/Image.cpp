/*
 * Draws one texture on a rectangle from two small arrays, the corner positions and the texture
 * coordinates. The size, texture, scaling and transformation setters end in refresh, which
 * rebuilds both arrays, and render only hands them to the painter with the tint. Auto size works
 * out a size from the texture and stores it through setDimension, so it reaches refresh as well.
 * Eight texture coordinates mean there is a picture to draw, and an empty array means there is
 * none.
 */
#include "engine/GUI/Image.h"

#include "engine/Core/Math.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/Painter.h"
#include "engine/Video/Elements.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Uniform.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"

namespace orvek::gui {

namespace {

const std::string SHADER_NAME = "DefaultTextured";

// The corner order of the quad: (0, 0), (0, h), (w, h), (w, 0). For each
// transformation, which of u (0 or the repeat factor) and v each corner takes.
struct Corner {
    bool u;
    bool v;
};

// Rows follow the values of Image::Transformation and are indexed by them directly, so the two
// must keep the same order. In the clockwise row the top left corner takes (0, v), the picture's
// bottom left, which is where a quarter turn to the right brings it.
constexpr Corner CORNERS[6][4] = {
    {{false, false}, {false, true}, {true, true}, {true, false}}, // upright
    {{true, false}, {true, true}, {false, true}, {false, false}}, // mirrored left to right
    {{false, true}, {false, false}, {true, false}, {true, true}}, // mirrored top to bottom
    {{false, true}, {true, true}, {true, false}, {false, false}}, // quarter turn clockwise
    {{true, true}, {true, false}, {false, false}, {false, true}}, // half a turn
    {{true, false}, {false, false}, {false, true}, {true, true}}, // quarter turn counter-clockwise
};

constexpr unsigned int TRANSFORMATION_COUNT = 6;

} // namespace

Image::Image(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension,
             const std::string& textureName)
    : Component(gui, position, dimension),
      color(1.0f, 1.0f, 1.0f, 1.0f),
      scaleTextureToDimension(true),
      shader(&gui.getVideo().getShaderManager()->get(SHADER_NAME)),
      texture(nullptr),
      transformation(UPRIGHT) {
    textureCoordinates.reserve(8);
    vertices.reserve(8);
    if (!textureName.empty()) {
        texture = &gui.getVideo().getTextureManager()->get(textureName);
    }
    if (dimension == orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f)) {
        setAutoSize(true);
    }
    refresh();
}

Image::~Image() = default;

const orvek::core::Color& Image::getColor() const { return color; }

orvek::video::Texture* Image::getTexture() const { return texture; }

void Image::setColor(const orvek::core::Color& value) { color = value; }

void Image::setScaleTextureToDimension(bool scale) {
    scaleTextureToDimension = scale;
    refresh();
}

void Image::setTexture(const std::string& name) {
    // The lookup finishes before the assignment, so a name that makes it throw leaves the old
    // texture and its coordinates untouched.
    texture = name.empty() ? nullptr : &getVideo().getTextureManager()->get(name);
    setModified(true);
    refresh();
}

void Image::setTransformation(unsigned int code) {
    transformation = code;
    refresh();
}

void Image::setDimension(const orvek::core::Vector& dimension) {
    Component::setDimension(dimension);
    refresh();
}

void Image::refresh() {
    const orvek::core::Vector& dimension = getStoredDimension();
    const float w = dimension.getX();
    const float h = dimension.getY();
    float u = 1.0f;
    float v = 1.0f;
    if (!scaleTextureToDimension && texture != nullptr) {
        const orvek::core::Vector& size = texture->getDimension();
        // Without scaling the picture keeps its pixel size: a component 64 wide with a texture 32
        // wide gets u = 2, and one 16 wide gets 0.5, half the picture. A texture without extent
        // gives 0 instead of a division by zero.
        u = size.getX() > 0.0f ? w / size.getX() : 0.0f;
        v = size.getY() > 0.0f ? h / size.getY() : 0.0f;
    }
    vertices.assign({0.0f, 0.0f, 0.0f, h, w, h, w, 0.0f});
    textureCoordinates.clear();
    // The check guards the index into CORNERS, since setTransformation stores its code unchecked.
    // The coordinates are already cleared here, which is what makes render skip the image.
    if (transformation >= TRANSFORMATION_COUNT) {
        // An unknown code leaves no picture to draw.
        return;
    }
    for (const Corner& corner : CORNERS[transformation]) {
        textureCoordinates.push_back(corner.u ? u : 0.0f);
        textureCoordinates.push_back(corner.v ? v : 0.0f);
    }
}

void Image::render() {
    if (texture == nullptr || textureCoordinates.size() != 8) {
        return;
    }
    const float blend = static_cast<float>(getBlendFactor());
    // The fade scales the tint's own alpha: alpha 0.5 at a blend factor of 0.5 is drawn with 0.25.
    getGUI().getPainter().drawImage(*texture, *shader, getAbsolutePosition(), vertices, textureCoordinates,
                                    orvek::core::Color(color.getRed(), color.getGreen(), color.getBlue(),
                                                       color.getAlpha() * blend));
}

void Image::applyAutoSize() {
    if (!isAutoSize()) {
        return;
    }
    // Zeroing the stored size first keeps the previous size from being taken for a requested one
    // when it is read back below.
    Component::setDimension(orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f));
    Component::applyAutoSize();
    if (texture == nullptr) {
        refresh();
        return;
    }
    const orvek::core::Vector& size = texture->getDimension();
    const float tw = size.getX();
    const float th = size.getY();
    orvek::core::Vector requested = getStoredDimension();
    float width = requested.getX();
    float height = requested.getY();
    // A side left at zero follows from the other by the texture's proportions: a 64 x 32 texture
    // with a requested width of 100 becomes 100 x 50. When both sides are given they are used as
    // they are, even if that distorts the picture.
    if (width == 0.0f && height == 0.0f) {
        width = tw;
        height = th;
    } else if (height == 0.0f) {
        height = tw > 0.0f ? width * th / tw : 0.0f;
    } else if (width == 0.0f) {
        width = th > 0.0f ? height * tw / th : 0.0f;
    }
    orvek::core::Vector result(width, height, 0.0f, 1.0f);
    result.roundComponents();
    setDimension(result);
}

} // namespace orvek::gui
