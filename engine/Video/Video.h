#pragma once

#include <memory>

namespace orvek::input {
class Input;
}

namespace orvek::core {
template <typename T>
class GenericResourceFactory;
}

namespace orvek::video {

class Animation;
class AnimationManager;
class Display;
class FBOManager;
class Font;
class FontEngine;
class FontManager;
class Material;
class MaterialManager;
class Mesh;
class MeshManager;
class Renderer;
class Shader;
class ShaderManager;
class StringStyle;
class StringStyleManager;
class Texture;
class TextureManager;
template <typename T>
class VideoResourceFactory;

// The video module: the renderer, the display with the window and the GL
// context, and one resource manager per kind of GPU resource. Resources may be
// loaded as soon as it exists; they are built once a context is current.
// Destruction releases every GPU resource while the context still exists, then
// ends the display, then deletes the managers.
class Video {
public:
    // Throws when the window system cannot be initialised.
    explicit Video(orvek::input::Input& input);
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    ~Video();

    AnimationManager* getAnimationManager() const { return animationManager.get(); }
    Display* getDisplay() const { return display.get(); }
    FBOManager* getFBOManager() const { return fboManager.get(); }
    FontEngine* getFontEngine() const { return fontEngine.get(); }
    FontManager* getFontManager() const { return fontManager.get(); }
    MaterialManager* getMaterialManager() const { return materialManager.get(); }
    MeshManager* getMeshManager() const { return meshManager.get(); }
    Renderer* getRenderer() const { return renderer.get(); }
    ShaderManager* getShaderManager() const { return shaderManager.get(); }
    StringStyleManager* getStringStyleManager() const { return stringStyleManager.get(); }
    TextureManager* getTextureManager() const { return textureManager.get(); }

private:
    // The factories outlive the managers they serve.
    std::unique_ptr<orvek::core::GenericResourceFactory<Animation>> animationFactory;
    std::unique_ptr<VideoResourceFactory<Mesh>> meshFactory;
    std::unique_ptr<VideoResourceFactory<Shader>> shaderFactory;
    std::unique_ptr<VideoResourceFactory<Texture>> textureFactory;
    std::unique_ptr<VideoResourceFactory<Font>> fontFactory;
    std::unique_ptr<VideoResourceFactory<Material>> materialFactory;
    std::unique_ptr<orvek::core::GenericResourceFactory<StringStyle>> stringStyleFactory;

    std::unique_ptr<AnimationManager> animationManager;
    std::unique_ptr<Display> display;
    std::unique_ptr<FBOManager> fboManager;
    std::unique_ptr<MaterialManager> materialManager;
    std::unique_ptr<MeshManager> meshManager;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<ShaderManager> shaderManager;
    std::unique_ptr<TextureManager> textureManager;
    // Fonts close their faces before the library that holds them.
    std::unique_ptr<FontEngine> fontEngine;
    std::unique_ptr<FontManager> fontManager;
    std::unique_ptr<StringStyleManager> stringStyleManager;
};

} // namespace orvek::video
