#pragma once

// Shared by the video module's tests: a video module with a hidden window whose
// GL context is current, the data set's shaders, pixel checks and artefacts.

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Core/Logger.h"
#include "engine/Input/Input.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"

namespace videotesting {

// The data set, as the programs see it from Binaries/.
inline std::string dataDirectory() {
    return std::string(TARSUNE_SOURCE_DIR) + "/Data/";
}

// Pictures the tests save for a person to look at, under the build folder.
inline std::filesystem::path artefactDirectory() {
    const std::filesystem::path folder = std::filesystem::path(TEST_PROGRAMS_DIR).parent_path() / "artefacts" / "Video";
    std::filesystem::create_directories(folder);
    return folder;
}

// Mesa's driver keeps some allocations of a context in its own static data and
// is unloaded when the window system ends, after which the leak checker would
// count them as lost. Keeping the loaded driver in memory leaves them reachable.
// Of the data set's textures those whose names start with the prefix (a
// folder, "GUI/"), under the names a load of the whole folder gives them: a
// fixture that draws only those need not decode and upload the other few
// hundred for every case.
inline void loadTexturesBelow(orvek::video::TextureManager& textures, const std::string& prefix) {
    for (const auto& [name, path] : textures.getFiles(dataDirectory() + "Video/Textures/")) {
        if (name.compare(0, prefix.size(), prefix) == 0) {
            textures.setFromFile(name, path);
        }
    }
}

inline void keepGraphicsDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr) {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

// A video module and a hidden window that asks for no context version and no
// profile, its context current and in the renderer's starting state. The
// module goes first, releasing every resource while the context still exists,
// and ends the window system with the window.
class Context {
public:
    explicit Context(int width = 64, int height = 64) {
        input = std::make_unique<orvek::input::Input>();
        video = std::make_unique<orvek::video::Video>(*input);
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
        window = glfwCreateWindow(width, height, "Video test", nullptr, nullptr);
        if (window == nullptr) {
            throw std::runtime_error("No window: run the tests under xvfb-run -a or on a desktop.");
        }
        glfwMakeContextCurrent(window);
        keepGraphicsDriverLoaded();
        if (glewInit() != GLEW_OK) {
            throw std::runtime_error("GLEW could not be initialised.");
        }
        video->getRenderer()->initialize();
    }
    ~Context() {
        video.reset();
        input.reset();
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    orvek::video::Video& operator*() const { return *video; }
    orvek::video::Video* operator->() const { return video.get(); }

private:
    std::unique_ptr<orvek::input::Input> input;
    std::unique_ptr<orvek::video::Video> video;
    GLFWwindow* window = nullptr;
};

// Silences warnings on the console while it lives and gives the last logged line.
class QuietWarnings {
public:
    QuietWarnings() : before(orvek::core::logger.isPrintWarnings()) { orvek::core::logger.setPrintWarnings(false); }
    ~QuietWarnings() { orvek::core::logger.setPrintWarnings(before); }
    std::string last() const { return orvek::core::logger.getLastMessage(); }

private:
    bool before;
};

// Texture queries that leave the binding of the active unit as they found it,
// so that the renderer's cache stays true.
class BindingKeeper {
public:
    BindingKeeper() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding); }
    ~BindingKeeper() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(binding)); }

private:
    GLint binding = 0;
};

inline GLint textureParameter(GLuint texture, GLenum parameter) {
    BindingKeeper keeper;
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

inline GLfloat textureParameterFloat(GLuint texture, GLenum parameter) {
    BindingKeeper keeper;
    glBindTexture(GL_TEXTURE_2D, texture);
    GLfloat value = 0.0f;
    glGetTexParameterfv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

inline GLint textureLevelParameter(GLuint texture, GLint level, GLenum parameter) {
    BindingKeeper keeper;
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, parameter, &value);
    return value;
}

} // namespace videotesting
