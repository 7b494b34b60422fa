#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/Core/Matrix.h"
#include "engine/Core/Resource.h"
#include "engine/Core/Vector.h"

namespace orvek::video {

class Video;

// A GLSL program of one vertex and one fragment stage, read from a shader file:
//
//   <shader>
//     <vertex version="120">...source...</vertex>
//     <fragment version="120">...source...</fragment>
//   </shader>
//
// load reads the two sources (no GL call, any thread); build compiles and links
// them on the main thread and keeps the locations of the active attributes and
// uniforms by name. The process-wide definitions are put in front of both
// stages as "#define" lines, after the "#version" line.
class Shader : public orvek::core::Resource {
public:
    using LocationMap = std::unordered_map<std::string, std::int32_t>;

    // From a shader file; loads it.
    Shader(Video& video, const std::string& name, const std::string& path);
    // From the bytes of a shader file, which the shader does not own; loads them.
    Shader(Video& video, const std::string& name, unsigned char* data, unsigned int size);
    // From the two sources, without versions; builds at once (needs the context).
    Shader(Video& video, const std::string& name, const std::string& vertexSource,
           const std::string& fragmentSource);
    ~Shader() override;

    // Compiles and links; never throws: failures show in the logged build output.
    void build() override;
    // Reads the file; errors of the XML reader are thrown as orvek::core::Exception.
    void load() override;
    void release() override;
    void unload() override;

    void bind();
    std::uint32_t getID() const { return program; }
    const LocationMap& getUniforms() const { return uniformLocations; }
    std::int32_t getUniformLocation(const std::string& name) const;
    std::int32_t getAttributeLocation(const std::string& name) const;

    // Send count elements starting at value to the uniform of that name of the
    // program in use; nothing happens when the program has no such uniform.
    void setUniform(const std::string& name, const int& value, std::uint32_t count);
    void setUniform(const std::string& name, const float& value, std::uint32_t count);
    void setUniform(const std::string& name, const orvek::core::Vector& value, std::uint32_t count);
    void setUniform(const std::string& name, const orvek::core::Matrix& value, std::uint32_t count);

    const std::string& getVertexSource() const { return vertexSource; }
    const std::string& getVertexVersion() const { return vertexVersion; }
    const std::string& getFragmentSource() const { return fragmentSource; }
    const std::string& getFragmentVersion() const { return fragmentVersion; }

    // Takes effect at the next build of each shader.
    static void setDefinition(const std::string& name, const std::string& value);
    // One "#define name value" line per definition with a value, in byte order of the names.
    static std::string getDefinitions();
    // The text given to GL for one stage: the version line, the definitions, the source.
    static std::string getStageText(const std::string& version, const std::string& source);

    void buildAttributesAndUniforms();

private:
    LocationMap attributeLocations;
    std::uint32_t fragmentShader;
    std::string fragmentSource;
    std::string fragmentVersion;
    std::uint32_t program;
    std::uint32_t vertexShader;
    std::string vertexSource;
    std::string vertexVersion;
    LocationMap uniformLocations;
    Video& video;

    static std::map<std::string, std::string> mDefinitions;
};

} // namespace orvek::video
