/*
 * Builds the video module bottom up and takes it down in a chosen order. Factories come first,
 * then the renderer and the managers that receive raw factory pointers, and finally the display.
 * Teardown first frees GPU resources through the display, then destroys the display before what it
 * reads.
 */
#include "engine/Video/Video.h"

#include <GLFW/glfw3.h>

#include "engine/Core/GenericResourceFactory.h"
#include "engine/Video/AnimationManager.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/FontEngine.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/VideoResourceFactory.h"

namespace orvek::video {

// The factories receive this object while it is still under construction, and VideoResourceFactory
// just stores the reference. If a later step throws, the destructor body does not run and the
// members built so far are destroyed in reverse order of declaration.
Video::Video(orvek::input::Input& input)
    : animationFactory(std::make_unique<orvek::core::GenericResourceFactory<Animation>>()),
      meshFactory(std::make_unique<VideoResourceFactory<Mesh>>(*this)),
      shaderFactory(std::make_unique<VideoResourceFactory<Shader>>(*this)),
      textureFactory(std::make_unique<VideoResourceFactory<Texture>>(*this)),
      fontFactory(std::make_unique<VideoResourceFactory<Font>>(*this)),
      materialFactory(std::make_unique<VideoResourceFactory<Material>>(*this)),
      stringStyleFactory(std::make_unique<orvek::core::GenericResourceFactory<StringStyle>>()) {
    renderer = std::make_unique<Renderer>();
    animationManager = std::make_unique<AnimationManager>(animationFactory.get());
    animationManager->addExtension(".xml");
    fboManager = std::make_unique<FBOManager>();
    meshManager = std::make_unique<MeshManager>(meshFactory.get());
    meshManager->addExtension(".xml");
    shaderManager = std::make_unique<ShaderManager>(shaderFactory.get());
    shaderManager->addExtension(".xml");
    // No addExtension call follows, because the TextureManager constructor registers ".png"
    // itself.
    textureManager = std::make_unique<TextureManager>(textureFactory.get());
    fontEngine = std::make_unique<FontEngine>();
    fontManager = std::make_unique<FontManager>(fontFactory.get());
    fontManager->addExtension(".ttf");
    fontManager->addExtension(".otf");
    stringStyleManager = std::make_unique<StringStyleManager>(stringStyleFactory.get());
    stringStyleManager->addExtension(".xml");
    materialManager = std::make_unique<MaterialManager>(materialFactory.get());
    materialManager->addExtension(".xml");
    // Last: the display reads the renderer and the managers.
    display = std::make_unique<Display>(input, *this);
}

Video::~Video() {
    // GL objects are freed while their context exists; afterwards the
    // resources' destructors find nothing left to free.
    if (glfwGetCurrentContext() != nullptr) {
        // GLFW tracks the current context per thread, so this runs only when the destroying thread
        // is the one that has the context current.
        display->releaseResources();
    }
    // The resets are explicit because the implicit order, the reverse of declaration, would
    // destroy the renderer and several managers before the display. The factories go after this
    // body, when no manager is left to use them.
    display.reset();
    materialManager.reset();
    stringStyleManager.reset();
    fontManager.reset();
    fontEngine.reset();
    textureManager.reset();
    shaderManager.reset();
    meshManager.reset();
    fboManager.reset();
    animationManager.reset();
    renderer.reset();
}

} // namespace orvek::video
