#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

#include "engine/Core/Color.h"
#include "engine/Core/Matrix.h"
#include "engine/Core/Resource.h"

namespace orvek::video {

class Video;

// How something is drawn: a list of commands run just before an object is
// drawn (bind) and a list run just after it (unbind), read from a material
// file:
//
//   <material>
//     <bind>
//       <shader name="DefaultTextured"/>
//       <texture name="Units/Tank" uniform="texture"/>
//       <uniform type="float" name="shininess" value="8"/>
//       <cullFace type="Back"/> <depthTest enabled="true"/> <depthWrite enabled="1"/>
//       <lineSmooth enabled="false"/> <colorWrite red="1" green="1" blue="1" alpha="0"/>
//     </bind>
//     <unbind>...</unbind>
//   </material>
//
// Nothing is restored by itself: the unbind list holds exactly the commands its
// file lists. Loading reads the file only (any thread); build, bind, unbind and
// release run on the main thread. Shaders and textures are looked up by name at
// every bind, so rebuilt ones are picked up; a shader's standard uniforms are
// matched once per build and then fed from the renderer's matrices and colour.
class Material : public orvek::core::Resource {
public:
    class Command {
    public:
        virtual ~Command() = default;
        virtual void build(Video& video);
        virtual void execute(Video& video) const = 0;
        virtual void release();
    };
    using CommandList = std::vector<std::unique_ptr<Command>>;

    // Makes the shader current and feeds it the standard uniforms found at build.
    class ShaderBind : public Command {
    public:
        explicit ShaderBind(const std::string& shaderName) : shaderName(shaderName) {}
        // Throws the shader manager's error for a shader it lacks.
        void build(Video& video) override;
        void execute(Video& video) const override;
        void release() override;

        const std::string& getShaderName() const { return shaderName; }
        std::size_t getUniformBindCount() const { return uniformBinds.size(); }

    private:
        std::string shaderName;
        CommandList uniformBinds;
    };

    // Binds a texture to a unit and, when the uniform name is not empty, sets
    // that integer uniform of the current shader to the unit.
    class TextureBind : public Command {
    public:
        TextureBind(int channel, const std::string& textureName, const std::string& uniformName)
            : channel(channel), textureName(textureName), uniformName(uniformName) {}
        void execute(Video& video) const override;

        int getChannel() const { return channel; }
        const std::string& getTextureName() const { return textureName; }
        const std::string& getUniformName() const { return uniformName; }

    private:
        int channel;
        std::string textureName;
        std::string uniformName;
    };

    class CullFace : public Command {
    public:
        explicit CullFace(unsigned int mode) : mode(mode) {}
        void execute(Video& video) const override;
        unsigned int getMode() const { return mode; }

    private:
        unsigned int mode;
    };

    class DepthTest : public Command {
    public:
        explicit DepthTest(bool enabled) : enabled(enabled) {}
        void execute(Video& video) const override;
        bool isEnabled() const { return enabled; }

    private:
        bool enabled;
    };

    class DepthWrite : public Command {
    public:
        explicit DepthWrite(bool enabled) : enabled(enabled) {}
        void execute(Video& video) const override;
        bool isEnabled() const { return enabled; }

    private:
        bool enabled;
    };

    class LineSmooth : public Command {
    public:
        explicit LineSmooth(bool enabled) : enabled(enabled) {}
        void execute(Video& video) const override;
        bool isEnabled() const { return enabled; }

    private:
        bool enabled;
    };

    class ColorWrite : public Command {
    public:
        ColorWrite(bool red, bool green, bool blue, bool alpha) : alpha(alpha), blue(blue), green(green), red(red) {}
        void execute(Video& video) const override;
        bool getRed() const { return red; }
        bool getGreen() const { return green; }
        bool getBlue() const { return blue; }
        bool getAlpha() const { return alpha; }

    private:
        bool alpha;
        bool blue;
        bool green;
        bool red;
    };

    // Sets a uniform of the current shader to a fixed value (int or float).
    template <typename T>
    class UniformValueBind : public Command {
    public:
        UniformValueBind(const std::string& uniformName, T value) : uniformName(uniformName), value(value) {}
        void execute(Video& video) const override;
        const std::string& getUniformName() const { return uniformName; }
        T getValue() const { return value; }

    private:
        std::string uniformName;
        T value;
    };

    // Sets a uniform of the current shader to a colour or matrix of the
    // renderer as it stands at each execution. Made only by ShaderBind::build.
    template <typename T>
    class UniformReferenceBind : public Command {
    public:
        UniformReferenceBind(const std::string& uniformName, const T& reference)
            : uniformName(uniformName), reference(reference) {}
        void execute(Video& video) const override;
        const std::string& getUniformName() const { return uniformName; }

    private:
        std::string uniformName;
        const T& reference;
    };

    // An empty path gives a material with two empty lists; any other is loaded
    // at once and throws an orvek::core::Exception when it cannot be read.
    Material(Video& video, const std::string& name, const std::string& path);
    ~Material() override;

    void build() override;
    void load() override;
    void release() override;
    void unload() override;

    virtual void bind();
    virtual void unbind();

    const CommandList& getBindCommands() const { return bindCommands; }
    const CommandList& getUnbindCommands() const { return unbindCommands; }

    // Appends one command per child element of the list element.
    void loadCommands(const boost::property_tree::ptree& element, CommandList& commands);

private:
    CommandList bindCommands;
    CommandList unbindCommands;
    Video& video;
};

} // namespace orvek::video
