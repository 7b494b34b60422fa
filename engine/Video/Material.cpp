/*
 * Reads a material file into two command lists and plays them back around a draw call. Loading
 * turns the child elements into command objects, build lets ShaderBind pair the shader's uniforms
 * with values kept by the renderer, and bind and unbind run the lists in file order. Commands that
 * set uniforms act on whichever shader the renderer holds at that moment, so a shader element has
 * to precede the textures and uniforms meant for it. A failed load leaves both lists empty.
 */
#include "engine/Video/Material.h"

#include <limits>
#include <optional>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/XMLReader.h"
#include "engine/Video/AttributeValue.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"

namespace orvek::video {

namespace {

using boost::property_tree::ptree;

// Boost's XML parser stores the attributes of an element as children under this key.
const char* const ATTRIBUTES = "<xmlattr>";

std::optional<std::string> optionalAttribute(const ptree& element, const std::string& name) {
    const auto attributes = element.get_child_optional(ATTRIBUTES);
    if (!attributes) {
        return std::nullopt;
    }
    // The '\0' separator keeps a name with dots in one piece; the default separator would split it
    // into nested keys.
    const auto value = attributes->get_child_optional(ptree::path_type(name, '\0'));
    if (!value) {
        return std::nullopt;
    }
    return value->data();
}

std::string attribute(const ptree& element, const std::string& elementName, const std::string& name) {
    std::optional<std::string> value = optionalAttribute(element, name);
    if (!value) {
        ORVEK_THROW("Element \"" + elementName + "\" lacks the attribute \"" + name + "\".");
    }
    return *value;
}

// The result can be null, so the commands test it and skip their uniform when there is no current
// shader.
Shader* currentShader(Video& video) {
    return video.getRenderer()->getShader();
}

} // namespace

// Building and releasing do nothing by default; ShaderBind is the one command that overrides them.
void Material::Command::build(Video&) {}

void Material::Command::release() {}

void Material::ShaderBind::build(Video& video) {
    // Clearing first keeps a second build from feeding the same uniforms twice.
    release();
    if (shaderName.empty()) {
        return;
    }
    const Shader& shader = video.getShaderManager()->get(shaderName);
    const Renderer& renderer = *video.getRenderer();
    for (const auto& uniform : shader.getUniforms()) {
        const std::string& name = uniform.first;
        if (name == "color") {
            uniformBinds.push_back(std::make_unique<UniformReferenceBind<orvek::core::Color>>(name, renderer.getColor()));
            continue;
        }
        // Stays null for a name that is no standard matrix. No bind is made then, and the uniform
        // is left to the uniform commands of the file.
        const orvek::core::Matrix* matrix = nullptr;
        if (name == "inverseModelViewMatrix") {
            matrix = &renderer.getInverseModelViewMatrix();
        } else if (name == "inverseModelViewProjectionMatrix") {
            matrix = &renderer.getInverseModelViewProjectionMatrix();
        } else if (name == "inverseViewMatrix") {
            matrix = &renderer.getInverseViewMatrix();
        } else if (name == "modelMatrix") {
            matrix = &renderer.getModelMatrix();
        } else if (name == "modelViewMatrix") {
            matrix = &renderer.getModelViewMatrix();
        } else if (name == "modelViewProjectionMatrix") {
            matrix = &renderer.getModelViewProjectionMatrix();
        } else if (name == "normalMatrix") {
            matrix = &renderer.getNormalMatrix();
        } else if (name == "textureMatrix") {
            matrix = &renderer.getTextureMatrix();
        }
        if (matrix != nullptr) {
            // The bind keeps the matrix by reference, not as a copy, so the renderer has to
            // outlive it.
            uniformBinds.push_back(std::make_unique<UniformReferenceBind<orvek::core::Matrix>>(name, *matrix));
        }
    }
}

void Material::ShaderBind::execute(Video& video) const {
    // The shader has to be bound before the loop, as the uniform binds ask the renderer for the
    // current shader.
    video.getShaderManager()->get(shaderName).bind();
    for (const auto& uniform : uniformBinds) {
        uniform->execute(video);
    }
}

void Material::ShaderBind::release() {
    uniformBinds.clear();
}

void Material::TextureBind::execute(Video& video) const {
    video.getTextureManager()->get(textureName).bind(static_cast<unsigned int>(channel));
    // The uniform receives the unit number, not the texture: channel 2 binds the texture to unit 2
    // and sets the uniform to 2.
    Shader* shader = currentShader(video);
    if (!uniformName.empty() && shader != nullptr) {
        shader->setUniform(uniformName, channel, 1);
    }
}

void Material::CullFace::execute(Video& video) const {
    video.getRenderer()->setCullFace(mode);
}

void Material::DepthTest::execute(Video& video) const {
    video.getRenderer()->setDepthTest(enabled);
}

void Material::DepthWrite::execute(Video& video) const {
    video.getRenderer()->setDepthWrite(enabled);
}

void Material::LineSmooth::execute(Video& video) const {
    video.getRenderer()->setLineSmooth(enabled);
}

void Material::ColorWrite::execute(Video& video) const {
    video.getRenderer()->setColorWrite(red, green, blue, alpha);
}

template <typename T>
void Material::UniformValueBind<T>::execute(Video& video) const {
    Shader* shader = currentShader(video);
    if (shader != nullptr) {
        shader->setUniform(uniformName, value, 1);
    }
}

template <typename T>
void Material::UniformReferenceBind<T>::execute(Video& video) const {
    Shader* shader = currentShader(video);
    if (shader != nullptr) {
        // A colour goes as one four-float vector, a matrix as 16 floats.
        shader->setUniform(uniformName, reference, 1);
    }
}

// The template bodies live in this file, so other files can link only against the types
// instantiated here. A new uniform type needs its own line.
template class Material::UniformValueBind<int>;
template class Material::UniformValueBind<float>;
template class Material::UniformReferenceBind<orvek::core::Color>;
template class Material::UniformReferenceBind<orvek::core::Matrix>;

Material::Material(Video& video, const std::string& name, const std::string& path)
    : orvek::core::Resource(name, path), video(video) {
    // Inside the constructor this call reaches Material's own load, even when a subclass overrides
    // it.
    if (!path.empty()) {
        load();
    }
}

Material::~Material() {
    unload();
}

void Material::build() {
    release();
    for (const auto& command : bindCommands) {
        command->build(video);
    }
    // The unbind list is built too, since it may contain a shader command with uniforms of its
    // own.
    for (const auto& command : unbindCommands) {
        command->build(video);
    }
}

void Material::load() {
    // Loading again replaces the lists instead of appending to them.
    unload();
    try {
        ptree tree;
        // Comments have to be dropped while parsing: the parser would otherwise hand them over as
        // child elements, and loadCommands throws on a name it does not know.
        orvek::core::XMLReader::readFile(getPath(), tree, boost::property_tree::xml_parser::no_comments);
        // A file without this root element throws, while a missing bind or unbind element just
        // leaves its list empty.
        const ptree& root = tree.get_child("material");
        if (const auto bindElement = root.get_child_optional("bind")) {
            loadCommands(*bindElement, bindCommands);
        }
        if (const auto unbindElement = root.get_child_optional("unbind")) {
            loadCommands(*unbindElement, unbindCommands);
        }
    } catch (const std::exception& error) {
        // An error halfway through may have left some commands in the lists, so both are emptied
        // before the error goes on as an engine exception.
        unload();
        ORVEK_THROW(error.what());
    }
}

void Material::loadCommands(const ptree& element, CommandList& commands) {
    // Counts the texture elements of this list, including those that give their own channel.
    int textures = 0;
    for (const auto& child : element) {
        const std::string& name = child.first;
        const ptree& command = child.second;
        if (name == "shader") {
            commands.push_back(std::make_unique<ShaderBind>(attribute(command, name, "name")));
        } else if (name == "texture") {
            const std::string textureName = attribute(command, name, "name");
            const std::string uniformName = attribute(command, name, "uniform");
            const std::optional<std::string> channelText = optionalAttribute(command, "channel");
            // A texture unit is never negative: "-1" counts as no channel.
            const std::optional<unsigned int> channel =
                channelText ? AttributeValue::readUnsigned(*channelText) : std::nullopt;
            // The running count is used when the channel is absent, unreadable or too large for an
            // int. Three textures without a channel get units 0, 1 and 2; after a single texture
            // with channel 5, the next one without a channel gets 1.
            const int unit = channel && *channel <= unsigned(std::numeric_limits<int>::max()) ? int(*channel) : textures;
            commands.push_back(std::make_unique<TextureBind>(unit, textureName, uniformName));
            ++textures;
        } else if (name == "uniform") {
            const std::string type = attribute(command, name, "type");
            const std::string uniformName = attribute(command, name, "name");
            const std::string value = attribute(command, name, "value");
            if (type == "int") {
                commands.push_back(std::make_unique<UniformValueBind<int>>(uniformName, AttributeValue::requireInt(value)));
            } else if (type == "float") {
                commands.push_back(std::make_unique<UniformValueBind<float>>(uniformName, AttributeValue::requireFloat(value)));
            } else {
                ORVEK_THROW("Unknown uniform type \"" + type + "\".");
            }
        } else if (name == "cullFace") {
            const std::string type = attribute(command, name, "type");
            // Types are matched exactly, case included: "back" throws.
            if (type == "Back") {
                commands.push_back(std::make_unique<CullFace>(Renderer::CULL_BACK));
            } else if (type == "Front") {
                commands.push_back(std::make_unique<CullFace>(Renderer::CULL_FRONT));
            } else if (type == "None") {
                commands.push_back(std::make_unique<CullFace>(Renderer::CULL_NONE));
            } else {
                ORVEK_THROW("Unknown cull face type \"" + type + "\".");
            }
        } else if (name == "depthTest") {
            commands.push_back(std::make_unique<DepthTest>(AttributeValue::requireBool(attribute(command, name, "enabled"))));
        } else if (name == "depthWrite") {
            commands.push_back(std::make_unique<DepthWrite>(AttributeValue::requireBool(attribute(command, name, "enabled"))));
        } else if (name == "lineSmooth") {
            commands.push_back(std::make_unique<LineSmooth>(AttributeValue::requireBool(attribute(command, name, "enabled"))));
        } else if (name == "colorWrite") {
            const bool red = AttributeValue::requireBool(attribute(command, name, "red"));
            const bool green = AttributeValue::requireBool(attribute(command, name, "green"));
            const bool blue = AttributeValue::requireBool(attribute(command, name, "blue"));
            const bool alpha = AttributeValue::requireBool(attribute(command, name, "alpha"));
            commands.push_back(std::make_unique<ColorWrite>(red, green, blue, alpha));
        } else {
            // An attribute on the list element itself also ends here, since the parser presents
            // attributes as a child.
            ORVEK_THROW("Unknown command \"" + name + "\".");
        }
    }
}

void Material::release() {
    for (const auto& command : bindCommands) {
        command->release();
    }
    for (const auto& command : unbindCommands) {
        command->release();
    }
}

void Material::unload() {
    // Destroying the commands also frees the binds a ShaderBind owns, so no release has to come
    // first.
    bindCommands.clear();
    unbindCommands.clear();
}

void Material::bind() {
    // Later commands see the state that earlier ones have set.
    for (const auto& command : bindCommands) {
        command->execute(video);
    }
}

void Material::unbind() {
    for (const auto& command : unbindCommands) {
        command->execute(video);
    }
}

} // namespace orvek::video
