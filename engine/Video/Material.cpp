#include "engine/Video/Material.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/XMLReader.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"

namespace orvek::video {

namespace {

using boost::property_tree::ptree;

const char* const ATTRIBUTES = "<xmlattr>";

std::string trimmed(const std::string& text) {
    const char* const blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::string();
    }
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::optional<std::string> optionalAttribute(const ptree& element, const std::string& name) {
    const auto attributes = element.get_child_optional(ATTRIBUTES);
    if (!attributes) {
        return std::nullopt;
    }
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

bool parseBool(const std::string& text) {
    const std::string value = trimmed(text);
    if (value == "true" || value == "1") {
        return true;
    }
    if (value == "false" || value == "0") {
        return false;
    }
    ORVEK_THROW("\"" + text + "\" is not a boolean.");
}

// Decimal digits with an optional sign; nothing when the text is anything else
// or leaves the 32-bit range.
std::optional<int> parseInt(const std::string& text) {
    const std::string value = trimmed(text);
    std::size_t digits = (!value.empty() && (value[0] == '+' || value[0] == '-')) ? 1 : 0;
    if (digits == value.size()) {
        return std::nullopt;
    }
    for (std::size_t i = digits; i < value.size(); ++i) {
        if (value[i] < '0' || value[i] > '9') {
            return std::nullopt;
        }
    }
    errno = 0;
    const long long number = std::strtoll(value.c_str(), nullptr, 10);
    if (errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

int requireInt(const std::string& text) {
    const std::optional<int> value = parseInt(text);
    if (!value) {
        ORVEK_THROW("\"" + text + "\" is not an integer.");
    }
    return *value;
}

// A decimal number: sign, digits with an optional fraction, optional exponent.
float requireFloat(const std::string& text) {
    const std::string value = trimmed(text);
    std::size_t i = 0;
    const auto digitsAt = [&value](std::size_t& at) {
        const std::size_t start = at;
        while (at < value.size() && value[at] >= '0' && value[at] <= '9') {
            ++at;
        }
        return at - start;
    };
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        ++i;
    }
    std::size_t mantissa = digitsAt(i);
    if (i < value.size() && value[i] == '.') {
        ++i;
        mantissa += digitsAt(i);
    }
    bool valid = mantissa > 0;
    if (valid && i < value.size() && (value[i] == 'e' || value[i] == 'E')) {
        ++i;
        if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
            ++i;
        }
        valid = digitsAt(i) > 0;
    }
    if (!valid || i != value.size()) {
        ORVEK_THROW("\"" + text + "\" is not a decimal number.");
    }
    return std::strtof(value.c_str(), nullptr);
}

Shader* currentShader(Video& video) {
    return video.getRenderer()->getShader();
}

} // namespace

void Material::Command::build(Video&) {}

void Material::Command::release() {}

void Material::ShaderBind::build(Video& video) {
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
            uniformBinds.push_back(std::make_unique<UniformReferenceBind<orvek::core::Matrix>>(name, *matrix));
        }
    }
}

void Material::ShaderBind::execute(Video& video) const {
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

template class Material::UniformValueBind<int>;
template class Material::UniformValueBind<float>;
template class Material::UniformReferenceBind<orvek::core::Color>;
template class Material::UniformReferenceBind<orvek::core::Matrix>;

Material::Material(Video& video, const std::string& name, const std::string& path)
    : orvek::core::Resource(name, path), video(video) {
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
    for (const auto& command : unbindCommands) {
        command->build(video);
    }
}

void Material::load() {
    unload();
    try {
        ptree tree;
        orvek::core::XMLReader::readFile(getPath(), tree, boost::property_tree::xml_parser::no_comments);
        const ptree& root = tree.get_child("material");
        if (const auto bindElement = root.get_child_optional("bind")) {
            loadCommands(*bindElement, bindCommands);
        }
        if (const auto unbindElement = root.get_child_optional("unbind")) {
            loadCommands(*unbindElement, unbindCommands);
        }
    } catch (const std::exception& error) {
        unload();
        ORVEK_THROW(error.what());
    }
}

void Material::loadCommands(const ptree& element, CommandList& commands) {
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
            std::optional<int> channel = channelText ? parseInt(*channelText) : std::nullopt;
            commands.push_back(std::make_unique<TextureBind>(channel.value_or(textures), textureName, uniformName));
            ++textures;
        } else if (name == "uniform") {
            const std::string type = attribute(command, name, "type");
            const std::string uniformName = attribute(command, name, "name");
            const std::string value = attribute(command, name, "value");
            if (type == "int") {
                commands.push_back(std::make_unique<UniformValueBind<int>>(uniformName, requireInt(value)));
            } else if (type == "float") {
                commands.push_back(std::make_unique<UniformValueBind<float>>(uniformName, requireFloat(value)));
            } else {
                ORVEK_THROW("Unknown uniform type \"" + type + "\".");
            }
        } else if (name == "cullFace") {
            const std::string type = attribute(command, name, "type");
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
            commands.push_back(std::make_unique<DepthTest>(parseBool(attribute(command, name, "enabled"))));
        } else if (name == "depthWrite") {
            commands.push_back(std::make_unique<DepthWrite>(parseBool(attribute(command, name, "enabled"))));
        } else if (name == "lineSmooth") {
            commands.push_back(std::make_unique<LineSmooth>(parseBool(attribute(command, name, "enabled"))));
        } else if (name == "colorWrite") {
            const bool red = parseBool(attribute(command, name, "red"));
            const bool green = parseBool(attribute(command, name, "green"));
            const bool blue = parseBool(attribute(command, name, "blue"));
            const bool alpha = parseBool(attribute(command, name, "alpha"));
            commands.push_back(std::make_unique<ColorWrite>(red, green, blue, alpha));
        } else {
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
    bindCommands.clear();
    unbindCommands.clear();
}

void Material::bind() {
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
