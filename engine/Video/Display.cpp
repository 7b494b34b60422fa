#include "engine/Video/Display.h"

#include <GLFW/glfw3.h>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/StringTokenizer.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"

namespace orvek::video {

using orvek::core::Vector;

Display::Resolution::Resolution(float width, float height) : Vector(width, height, 0.0f, 1.0f) {}

Display::Resolution::Resolution(const Vector& vector) : Vector(vector) {}

Display::Resolution::Resolution(const std::string& text) : Vector(0.0f, 0.0f, 0.0f, 1.0f) {
    orvek::core::StringTokenizer tokenizer(text, "x");
    setX(orvek::core::toFloat(tokenizer.nextToken()));
    setY(orvek::core::toFloat(tokenizer.nextToken()));
}

std::string Display::Resolution::toString() const {
    return orvek::core::toString(getX()) + "x" + orvek::core::toString(getY());
}

bool Display::Resolution::operator<(const Resolution& other) const {
    if (getX() != other.getX()) {
        return getX() < other.getX();
    }
    return getY() < other.getY();
}

Display::Display(orvek::input::Input& input, Video& video)
    : fboManager(*video.getFBOManager()),
      input(input),
      mode(FULL_SCREEN),
      renderer(*video.getRenderer()),
      resolution(1280.0f, 720.0f),
      shaderManager(*video.getShaderManager()),
      textureManager(*video.getTextureManager()),
      video(video),
      window(nullptr) {
    if (glfwInit() != GLFW_TRUE) {
        ORVEK_THROW("Could not initialize video system.");
    }
}

Display::~Display() {
    glfwTerminate();
}

void Display::buildResources() {
    orvek::core::logger.logInfo("Building resources ...");
    shaderManager.rebuild();
    textureManager.rebuild();
    fboManager.rebuild();
}

void Display::releaseResources() {
    orvek::core::logger.logInfo("Releasing resources ...");
    fboManager.release();
    textureManager.release();
    shaderManager.release();
}

} // namespace orvek::video
