#pragma once

#include <string>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/GUI/Component.h"

namespace orvek::video {
class Shader;
class Texture;
} // namespace orvek::video

namespace orvek::gui {

// One texture drawn on the component's rectangle: stretched over it or at its
// own pixel size, tinted, faded with the blend factor, and mirrored or turned
// in quarter turns. An image made with the zero dimension sizes itself to its
// texture (or to the size its minimum dimension asks for).
class Image : public Component {
public:
    // How the picture is laid on the rectangle.
    enum Transformation : unsigned int {
        UPRIGHT = 0,
        MIRROR_HORIZONTAL = 1,
        MIRROR_VERTICAL = 2,
        TURN_CLOCKWISE = 3,
        TURN_HALF = 4,
        TURN_COUNTER_CLOCKWISE = 5,
    };

    Image(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension,
          const std::string& texture);
    Image(const Image& other) = default;
    ~Image() override;

    virtual const orvek::core::Color& getColor() const;
    virtual orvek::video::Texture* getTexture() const;
    virtual void setColor(const orvek::core::Color& color);
    virtual void setScaleTextureToDimension(bool scale);
    // An empty name removes the picture; an unknown one throws and keeps the old.
    virtual void setTexture(const std::string& name);
    virtual void setTransformation(unsigned int code);
    virtual void refresh();

    bool isScaleTextureToDimension() const { return scaleTextureToDimension; }
    unsigned int getTransformation() const { return transformation; }
    orvek::video::Shader* getShader() const { return shader; }
    const std::vector<float>& getTextureCoordinates() const { return textureCoordinates; }
    const std::vector<float>& getVertices() const { return vertices; }

    void render() override;
    void applyAutoSize() override;
    void setDimension(const orvek::core::Vector& dimension) override;

private:
    orvek::core::Color color;
    bool scaleTextureToDimension;
    orvek::video::Shader* shader;
    orvek::video::Texture* texture;
    std::vector<float> textureCoordinates;
    unsigned int transformation;
    std::vector<float> vertices;
};

} // namespace orvek::gui
