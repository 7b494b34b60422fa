#pragma once

// The video module for the fuzz targets that need GL (font atlases are
// textures): made once, with a current context of a hidden window (run under
// xvfb-run -a without a display), and ended at exit while the context and the
// logger still exist.

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/Input/Input.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Video.h"

namespace fuzzsupport {

inline orvek::video::Video& openVideo(const char* title) {
    static std::unique_ptr<orvek::input::Input> input;
    static std::unique_ptr<orvek::video::Video> video;
    if (video) {
        return *video;
    }
    input = std::make_unique<orvek::input::Input>();
    video = std::make_unique<orvek::video::Video>(*input);
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(64, 64, title, nullptr, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "No window: run under xvfb-run -a.\n");
        std::abort();
    }
    glfwMakeContextCurrent(window);
    if (glewInit() != GLEW_OK) {
        std::fprintf(stderr, "GLEW could not be initialised.\n");
        std::abort();
    }
    video->getRenderer()->initialize();
    // The module ends the window system, and the window with it.
    std::atexit([] {
        video.reset();
        input.reset();
    });
    return *video;
}

} // namespace fuzzsupport
