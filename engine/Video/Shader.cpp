/*
 * Turns two GLSL sources into a linked GL program and feeds its uniforms by name. load and unload
 * handle the source and version strings, while build and release handle the GL objects and the
 * location maps, so either half can be redone without the other. A shader read from a file or from
 * memory has to go through build before it can draw. bind makes the program current through the
 * renderer, and setUniform relies on that, since GL writes to the program in use.
 */
#include <GL/glew.h>

#include "engine/Video/Shader.h"

#include <exception>
#include <filesystem>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Core/XMLReader.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Video.h"

namespace orvek::video {

namespace {

constexpr GLsizei INFO_LOG_SIZE = 1024;
constexpr GLsizei NAME_SIZE = 128;

} // namespace

std::map<std::string, std::string> Shader::mDefinitions;

// A file that cannot be found fails in the resource part already; it is
// reported like every other reading error.
Shader::Shader(Video& video, const std::string& name, const std::string& path) try
    : orvek::core::Resource(name, path), fragmentShader(0), program(0), vertexShader(0), video(video) {
    load();
} catch (const std::filesystem::filesystem_error& error) {
    // The function try block also covers the base class initializer, which a try inside the body
    // could not; the constructor still ends by throwing.
    ORVEK_THROW(error.what());
}

Shader::Shader(Video& video, const std::string& name, unsigned char* data, unsigned int size)
    : orvek::core::Resource(name, data, size), fragmentShader(0), program(0), vertexShader(0), video(video) {
    load();
}

Shader::Shader(Video& video, const std::string& name, const std::string& vertexSource,
               const std::string& fragmentSource)
    : orvek::core::Resource(name, ""),
      fragmentShader(0),
      fragmentSource(fragmentSource),
      program(0),
      vertexShader(0),
      vertexSource(vertexSource),
      video(video) {
    // Both versions stay empty here, so no version line is written and GLSL falls back to version
    // 1.10.
    build();
}

Shader::~Shader() {
    release();
}

void Shader::load() {
    // Old sources go first; otherwise a file without a fragment element would pass the check at
    // the end with the previous fragment source.
    unload();
    boost::property_tree::ptree tree;
    try {
        if (getMedium() == orvek::core::File::MEDIUM_MEMORY) {
            const std::string_view text(reinterpret_cast<const char*>(getMemoryAddress()), getMemorySize());
            orvek::core::XMLReader::readText(text, tree, boost::property_tree::xml_parser::no_comments,
                                             "shader " + getName());
        } else {
            orvek::core::XMLReader::readFile(getPath(), tree, boost::property_tree::xml_parser::no_comments);
        }
        const boost::property_tree::ptree& root = tree.get_child("shader");
        for (const auto& child : root) {
            if (child.first == "vertex") {
                vertexSource = child.second.data();
                vertexVersion = child.second.get("<xmlattr>.version", std::string());
            } else if (child.first == "fragment") {
                fragmentSource = child.second.data();
                fragmentVersion = child.second.get("<xmlattr>.version", std::string());
            }
        }
    } catch (const std::exception& error) {
        unload();
        ORVEK_THROW(error.what());
    }
    // A file with only one of the stages does not throw: it logs a warning and leaves all four
    // strings empty, as after unload.
    if (vertexSource.empty() || fragmentSource.empty()) {
        ORVEK_WARNING("Invalid shader file \"" + getPath() + "\".");
        unload();
    }
}

void Shader::unload() {
    vertexSource.clear();
    vertexVersion.clear();
    fragmentSource.clear();
    fragmentVersion.clear();
}

std::string Shader::getDefinitions() {
    std::string text;
    for (const auto& [name, value] : mDefinitions) {
        // An empty value switches a definition off while its entry stays in the map.
        if (!value.empty()) {
            text += "#define " + name + " " + value + "\n";
        }
    }
    return text;
}

void Shader::setDefinition(const std::string& name, const std::string& value) {
    mDefinitions[name] = value;
}

std::string Shader::getStageText(const std::string& version, const std::string& source) {
    std::string text;
    // GLSL wants the version directive before anything but comments and white space, so the
    // definitions follow it. Version 120 with a definition FOO of 1 gives #version 120, then
    // #define FOO 1, then the source.
    if (!version.empty()) {
        text = "#version " + version + "\n";
    }
    return text + getDefinitions() + source;
}

void Shader::build() {
    // Frees the objects of an earlier build, so that building again after setDefinition leaks
    // nothing and leaves no stale locations.
    release();
    program = glCreateProgram();
    vertexShader = glCreateShader(GL_VERTEX_SHADER);
    fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);

    const std::string vertexText = getStageText(vertexVersion, vertexSource);
    const std::string fragmentText = getStageText(fragmentVersion, fragmentSource);
    const GLchar* vertexPointer = vertexText.c_str();
    const GLchar* fragmentPointer = fragmentText.c_str();
    glShaderSource(vertexShader, 1, &vertexPointer, nullptr);
    glShaderSource(fragmentShader, 1, &fragmentPointer, nullptr);
    glCompileShader(vertexShader);
    glCompileShader(fragmentShader);
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);

    GLchar log[INFO_LOG_SIZE] = {};
    GLsizei length = 0;
    glGetProgramInfoLog(program, INFO_LOG_SIZE, &length, log);
    const std::string output(log, static_cast<std::size_t>(length > 0 ? length : 0));
    if (!output.empty() && output != "No errors.") {
        ORVEK_WARNING("Build output for \"" + getName() + "\":\n" + output);
    }
    buildAttributesAndUniforms();
}

void Shader::buildAttributesAndUniforms() {
    GLint count = 0;
    GLchar name[NAME_SIZE];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;

    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i) {
        length = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(i), NAME_SIZE, &length, &size, &type, name);
        const std::string text(name, static_cast<std::size_t>(length));
        attributeLocations[text] = glGetAttribLocation(program, text.c_str());
    }

    count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        length = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), NAME_SIZE, &length, &size, &type, name);
        std::string text(name, static_cast<std::size_t>(length));
        // The location is asked for with the full name, before the cut below. An array reported as
        // lights[0] is stored as lights, so callers pass the plain array name to setUniform.
        const GLint location = glGetUniformLocation(program, text.c_str());
        const std::size_t bracket = text.find('[');
        if (bracket != std::string::npos) {
            text.erase(bracket);
        }
        uniformLocations[text] = location;
    }
}

void Shader::release() {
    Renderer& renderer = *video.getRenderer();
    // The renderer must not keep a pointer to a shader whose program is about to go, all the more
    // as the destructor comes through here too.
    if (renderer.getShader() == this) {
        renderer.setShader(nullptr);
    }
    uniformLocations.clear();
    attributeLocations.clear();
    if (fragmentShader != 0) {
        // Detached while the program still exists, because GL keeps a deleted shader alive for as
        // long as it is attached. The zero makes a second release skip this step.
        glDetachShader(program, fragmentShader);
        glDeleteShader(fragmentShader);
        fragmentShader = 0;
    }
    if (vertexShader != 0) {
        glDetachShader(program, vertexShader);
        glDeleteShader(vertexShader);
        vertexShader = 0;
    }
    if (program != 0) {
        glDeleteProgram(program);
        program = 0;
    }
}

void Shader::bind() {
    video.getRenderer()->setShader(this);
}

std::int32_t Shader::getUniformLocation(const std::string& name) const {
    const auto found = uniformLocations.find(name);
    // -1 is also what GL uses for no location, and glUniform calls ignore it.
    return found == uniformLocations.end() ? -1 : found->second;
}

std::int32_t Shader::getAttributeLocation(const std::string& name) const {
    const auto found = attributeLocations.find(name);
    return found == attributeLocations.end() ? -1 : found->second;
}

// The value is the first of count elements that lie one after another in memory: a count of 3
// reads value and the two ints behind it. bind has to come first, or the numbers go to another
// program.
void Shader::setUniform(const std::string& name, const int& value, std::uint32_t count) {
    const auto found = uniformLocations.find(name);
    if (found != uniformLocations.end()) {
        glUniform1iv(found->second, static_cast<GLsizei>(count), &value);
    }
}

void Shader::setUniform(const std::string& name, const float& value, std::uint32_t count) {
    const auto found = uniformLocations.find(name);
    if (found != uniformLocations.end()) {
        glUniform1fv(found->second, static_cast<GLsizei>(count), &value);
    }
}

void Shader::setUniform(const std::string& name, const orvek::core::Vector& value, std::uint32_t count) {
    const auto found = uniformLocations.find(name);
    if (found != uniformLocations.end()) {
        glUniform4fv(found->second, static_cast<GLsizei>(count), value.getComponents());
    }
}

void Shader::setUniform(const std::string& name, const orvek::core::Matrix& value, std::uint32_t count) {
    const auto found = uniformLocations.find(name);
    if (found != uniformLocations.end()) {
        // GL_FALSE hands the sixteen floats of each matrix over untransposed, and GL takes them
        // column by column.
        glUniformMatrix4fv(found->second, static_cast<GLsizei>(count), GL_FALSE, value.getComponents());
    }
}

} // namespace orvek::video
