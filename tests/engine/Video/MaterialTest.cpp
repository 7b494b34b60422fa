/*
 * Loads material XML files and checks the bind and unbind command lists they produce, then runs
 * those lists against a real renderer. The first tests look only at parsing: order, texture
 * channels, refused input and reloading. The fixture tests follow the life of a material, where
 * build resolves the shader's standard uniforms, bind and unbind run the two lists, and release
 * drops what build resolved. Results are read back from GL programs, renderer state or pixels. The
 * last test does the same loading and building for the materials of the data set.
 */
#include "engine/Video/Material.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Matrix.h"
#include "engine/Video/Display.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "tests/engine/Video/VideoTesting.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvek::core::Matrix;
using orvek::core::Vector;
using orvek::video::Material;
using orvek::video::Renderer;
using orvek::video::Shader;
using orvek::video::Texture;

// Material files in a folder of their own.
class MaterialFiles {
public:
    // The counter gives each text a file of its own (M0.xml, M1.xml and so on), so one test can
    // hold several materials. The path is returned because the reload test rewrites the file
    // behind it.
    std::string write(const std::string& text) {
        const std::string path = directory.string() + "/M" + std::to_string(count++) + ".xml";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a Material reads it.
        std::ofstream(path) << text;
        return path;
    }
    std::unique_ptr<Material> load(orvek::video::Video& video, const std::string& text) {
        return std::make_unique<Material>(video, "Test", write(text));
    }

private:
    testsupport::TemporaryDirectory directory{"tarsune-material"};
    int count = 0;
};

// Puts the commands into a complete document. The XML comment inside the material element means
// that each wrapped case also checks that the loader skips comments.
std::string wrap(const std::string& bind, const std::string& unbind = "") {
    return "<?xml version=\"1.0\"?>\n<material>\n  <!-- made by a test -->\n  <bind>" + bind + "</bind>\n  <unbind>" +
           unbind + "</unbind>\n</material>\n";
}

template <typename T>
const T& commandAt(const Material::CommandList& list, std::size_t index) {
    // Records the failure without stopping; the element access and the cast come afterwards. A
    // command of another type throws, which ends the test, so callers can chain getters without a
    // null check. The returned reference points into the material's list and must not be used once
    // load() has replaced the commands.
    EXPECT_LT(index, list.size());
    const T* command = dynamic_cast<const T*>(list.at(index).get());
    if (command == nullptr) {
        throw std::runtime_error("command " + std::to_string(index) + " is of another kind");
    }
    return *command;
}

// Collects the channels in list order and passes over commands of other types, so a case can mix
// in a depth test without changing the expected vector.
std::vector<int> channelsOf(const Material::CommandList& list) {
    std::vector<int> channels;
    for (const auto& command : list) {
        if (const auto* texture = dynamic_cast<const Material::TextureBind*>(command.get())) {
            channels.push_back(texture->getChannel());
        }
    }
    return channels;
}

// Besides the order, the input covers lenient reading: an unknown attribute is ignored, spaces
// around a number or a boolean are trimmed, and booleans may be written as true, false, 1 or 0.
TEST(Material, ReadsEveryCommandInFileOrder) {
    videotesting::Context context;
    MaterialFiles files;
    const auto material = files.load(
        *context, wrap("<shader name=\"Units\"/>"
                       "<texture name=\"Tank\" uniform=\"texture\" unknown=\"ignored\"/>"
                       "<uniform type=\"int\" name=\"mode\" value=\" -7 \"/>"
                       "<uniform type=\"float\" name=\"shininess\" value=\"2.5e1\"/>"
                       "<cullFace type=\"Front\"/>"
                       "<depthTest enabled=\"true\"/>"
                       "<depthWrite enabled=\" 0 \"/>"
                       "<lineSmooth enabled=\"1\"/>"
                       "<colorWrite red=\"true\" green=\"false\" blue=\"1\" alpha=\"0\"/>",
                       "<cullFace type=\"None\"/><colorWrite red=\"1\" green=\"1\" blue=\"1\" alpha=\"1\"/>"));
    const Material::CommandList& bind = material->getBindCommands();
    ASSERT_EQ(bind.size(), 9u);
    EXPECT_EQ(commandAt<Material::ShaderBind>(bind, 0).getShaderName(), "Units");
    EXPECT_EQ(commandAt<Material::TextureBind>(bind, 1).getTextureName(), "Tank");
    EXPECT_EQ(commandAt<Material::TextureBind>(bind, 1).getUniformName(), "texture");
    EXPECT_EQ(commandAt<Material::TextureBind>(bind, 1).getChannel(), 0);
    EXPECT_EQ(commandAt<Material::UniformValueBind<int>>(bind, 2).getUniformName(), "mode");
    EXPECT_EQ(commandAt<Material::UniformValueBind<int>>(bind, 2).getValue(), -7);
    // 2.5e1 is 25, which a float holds exactly, so plain equality is enough.
    EXPECT_EQ(commandAt<Material::UniformValueBind<float>>(bind, 3).getValue(), 25.0f);
    EXPECT_EQ(commandAt<Material::CullFace>(bind, 4).getMode(), Renderer::CULL_FRONT);
    EXPECT_TRUE(commandAt<Material::DepthTest>(bind, 5).isEnabled());
    EXPECT_FALSE(commandAt<Material::DepthWrite>(bind, 6).isEnabled());
    EXPECT_TRUE(commandAt<Material::LineSmooth>(bind, 7).isEnabled());
    const auto& colorWrite = commandAt<Material::ColorWrite>(bind, 8);
    // Neighbouring channels have opposite values, so reading them shifted by one place would show.
    EXPECT_EQ((std::vector<bool>{colorWrite.getRed(), colorWrite.getGreen(), colorWrite.getBlue(), colorWrite.getAlpha()}),
              (std::vector<bool>{true, false, true, false}));

    const Material::CommandList& unbind = material->getUnbindCommands();
    ASSERT_EQ(unbind.size(), 2u);
    EXPECT_EQ(commandAt<Material::CullFace>(unbind, 0).getMode(), Renderer::CULL_NONE);
    EXPECT_TRUE(commandAt<Material::ColorWrite>(unbind, 1).getAlpha());
}

// Without a usable channel attribute, a texture gets its position among the texture elements of
// its own list, starting again at 0 for the unbind list. In the last case d asks for 5, while e
// and f fall back to their positions 4 and 5. Channel 5 therefore occurs twice: explicit channels
// are not reserved.
TEST(Material, TextureChannelsCountTheTextureElementsOfEachList) {
    videotesting::Context context;
    MaterialFiles files;
    struct Case {
        const char* bind;
        const char* unbind;
        std::vector<int> bindChannels;
        std::vector<int> unbindChannels;
    };
    const Case cases[] = {
        {"<texture name=\"a\" uniform=\"\"/><texture name=\"b\" uniform=\"\"/><texture name=\"c\" uniform=\"\"/>",
         "<texture name=\"d\" uniform=\"\"/>", {0, 1, 2}, {0}},
        // An explicit channel counts as a texture element too.
        {"<texture name=\"a\" channel=\"3\" uniform=\"\"/><texture name=\"b\" uniform=\"\"/>", "", {3, 1}, {}},
        // Other commands between textures do not count.
        {"<texture name=\"a\" uniform=\"\"/><depthTest enabled=\"1\"/><texture name=\"b\" uniform=\"\"/>", "", {0, 1}, {}},
        // A channel that is not an integer, or is negative (no texture unit), counts as absent.
        {"<texture name=\"a\" uniform=\"\"/><texture name=\"b\" channel=\"two\" uniform=\"\"/>"
         "<texture name=\"c\" channel=\"1.5\" uniform=\"\"/><texture name=\"d\" channel=\" +5 \" uniform=\"\"/>"
         "<texture name=\"e\" channel=\"-1\" uniform=\"\"/><texture name=\"f\" channel=\"4294967295\" uniform=\"\"/>",
         "", {0, 1, 2, 5, 4, 5}, {}},
    };
    for (const Case& each : cases) {
        const auto material = files.load(*context, wrap(each.bind, each.unbind));
        EXPECT_EQ(channelsOf(material->getBindCommands()), each.bindChannels) << each.bind;
        EXPECT_EQ(channelsOf(material->getUnbindCommands()), each.unbindChannels) << each.bind;
    }
}

// The second bind element would switch the depth test off and add a depth write. One command that
// is still enabled shows that it was neither merged nor allowed to override the first.
TEST(Material, OnlyTheFirstListOfEachNameIsRead) {
    videotesting::Context context;
    MaterialFiles files;
    const auto material =
        files.load(*context, "<material><bind><depthTest enabled=\"1\"/></bind><other/>"
                             "<bind><depthTest enabled=\"0\"/><depthWrite enabled=\"0\"/></bind>"
                             "<unbind><depthTest enabled=\"0\"/></unbind><unbind/></material>");
    ASSERT_EQ(material->getBindCommands().size(), 1u);
    EXPECT_TRUE(commandAt<Material::DepthTest>(material->getBindCommands(), 0).isEnabled());
    EXPECT_EQ(material->getUnbindCommands().size(), 1u);
}

// Each file must fail in the constructor, with a message that names the offending text. Type names
// and booleans are case-sensitive ("Float", "True" and "back" are refused), and a number must be
// valid as a whole: 1.5 is no int, 99999999999 does not fit, and "1e" lacks its exponent.
TEST(Material, BadFilesAreRefusedWithTheReason) {
    videotesting::Context context;
    MaterialFiles files;
    struct Case {
        std::string text;
        std::string expected; // part of the error's text
    };
    const Case cases[] = {
        {wrap("<blend mode=\"add\"/>"), "Unknown command \"blend\"."},
        {wrap("", "<blend/>"), "Unknown command \"blend\"."},
        {wrap("<uniform type=\"double\" name=\"x\" value=\"1\"/>"), "Unknown uniform type \"double\"."},
        {wrap("<uniform type=\"Float\" name=\"x\" value=\"1\"/>"), "Unknown uniform type \"Float\"."},
        {wrap("<depthTest enabled=\"yes\"/>"), "\"yes\" is not a boolean."},
        {wrap("<depthTest enabled=\"True\"/>"), "\"True\" is not a boolean."},
        {wrap("<colorWrite red=\"1\" green=\"1\" blue=\"1\"/>"), "\"alpha\""},
        {wrap("<uniform type=\"int\" name=\"x\" value=\"1.5\"/>"), "\"1.5\" is not an integer."},
        {wrap("<uniform type=\"int\" name=\"x\" value=\"99999999999\"/>"), "is not an integer."},
        {wrap("<uniform type=\"float\" name=\"x\" value=\"nan\"/>"), "\"nan\" is not a decimal number."},
        {wrap("<uniform type=\"float\" name=\"x\" value=\"1e\"/>"), "\"1e\" is not a decimal number."},
        {wrap("<uniform type=\"float\" name=\"x\"/>"), "\"value\""},
        {wrap("<shader/>"), "\"name\""},
        {wrap("<texture name=\"a\"/>"), "\"uniform\""},
        {wrap("<cullFace type=\"back\"/>"), "Unknown cull face type \"back\"."},
        // The list elements take no attributes.
        {"<material><bind mode=\"x\"/></material>", "Unknown command \"<xmlattr>\"."},
        {"<shader/>", "material"},
        {"<material><bind>", ""},
    };
    for (const Case& each : cases) {
        const std::string path = files.write(each.text);
        try {
            // Construction alone loads the file, so reaching the next line means that the bad text
            // was accepted. An exception of a type outside orvek::core::Exception is not caught
            // here and fails the test too.
            Material material(*context, "Bad", path);
            ADD_FAILURE() << "loaded: " << each.text;
        } catch (const orvek::core::Exception& error) {
            EXPECT_NE(std::string(error.what()).find(each.expected), std::string::npos)
                << each.text << " gave " << error.what();
        }
    }
}

TEST(Material, ReloadReplacesTheCommands) {
    videotesting::Context context;
    MaterialFiles files;
    const std::string path = files.write(wrap("<depthTest enabled=\"1\"/>"));
    Material material(*context, "Reloaded", path);
    ASSERT_EQ(material.getBindCommands().size(), 1u);
    // Rewrites the same path with an unbind list only. After load() the earlier bind command must
    // be gone, which shows that the lists are replaced and not appended to.
    std::ofstream(path) << "<material><unbind><depthWrite enabled=\"1\"/><lineSmooth enabled=\"0\"/></unbind></material>";
    material.load();
    EXPECT_TRUE(material.getBindCommands().empty());
    EXPECT_EQ(material.getUnbindCommands().size(), 2u);
    // A file that no longer reads leaves no half-read commands behind.
    std::ofstream(path) << wrap("<depthTest enabled=\"1\"/><blend/>");
    // The valid depthTest comes before the unknown command, so reading has already begun when the
    // error occurs. Both lists must end up empty, including the two unbind commands kept from the
    // previous successful load.
    EXPECT_THROW(material.load(), orvek::core::Exception);
    EXPECT_TRUE(material.getBindCommands().empty());
    EXPECT_TRUE(material.getUnbindCommands().empty());
}

TEST(Material, WithoutListsOrPathBindingChangesNothing) {
    videotesting::Context context;
    MaterialFiles files;
    Renderer& renderer = *context->getRenderer();
    // Puts the depth test and the shader into a known state, so that a change made by either
    // material would be visible below.
    renderer.setDepthTest(true);
    renderer.setShader(nullptr);
    Material fromPath(*context, "Empty", "");
    const auto fromFile = files.load(*context, "<material version=\"2\"><comment/></material>");
    for (Material* material : {&fromPath, fromFile.get()}) {
        material->build();
        material->bind();
        material->unbind();
        EXPECT_TRUE(renderer.isDepthTest());
        EXPECT_EQ(renderer.getShader(), nullptr);
    }
}

// Under a GL context: a shader whose program has the uniforms
// "modelViewProjectionMatrix", "texture", "bones", "color" and "shininess".
class MaterialBinding : public ::testing::Test {
protected:
    // Both programs have a "shininess" uniform, which lets a test tell which of them a value
    // reached. The uniforms feed into the shaders' outputs because a GL linker may drop unused
    // ones, and their locations would then be missing. The pointers are kept so that tests can
    // query the programs after handing them to the manager.
    void SetUp() override {
        shader = new Shader(*context, "Skinned",
                            "uniform mat4 modelViewProjectionMatrix;\n"
                            "uniform mat4 bones[2];\n"
                            "attribute vec2 vertexPosition;\n"
                            "void main() { gl_Position = modelViewProjectionMatrix * bones[1] * vec4(vertexPosition, 0.0, 1.0); }\n",
                            "uniform sampler2D texture;\n"
                            "uniform float shininess;\n"
                            "void main() { gl_FragColor = texture2D(texture, vec2(0.5)) * shininess; }\n");
        context->getShaderManager()->set(shader);
        other = new Shader(*context, "Other",
                           "attribute vec2 vertexPosition;\n"
                           "void main() { gl_Position = vec4(vertexPosition, 0.0, 1.0); }\n",
                           "uniform float shininess;\nuniform vec4 color;\n"
                           "void main() { gl_FragColor = color * shininess; }\n");
        context->getShaderManager()->set(other);
        context->getTextureManager()->set(
            new Texture(*context, "Tank", Vector(2.0f, 2.0f), Texture::RGBA8, std::vector<unsigned char>(16, 255)));
    }

    // Reads the value stored in the program itself, which works whether or not the program is
    // current. The start value of -1 stays in place if GL writes nothing, for example when the
    // uniform does not exist.
    float floatUniform(Shader& program, const char* name) const {
        GLfloat value = -1.0f;
        glGetUniformfv(program.getID(), program.getUniformLocation(name), &value);
        return value;
    }
    GLint intUniform(Shader& program, const char* name) const {
        GLint value = -1;
        glGetUniformiv(program.getID(), program.getUniformLocation(name), &value);
        return value;
    }
    std::vector<float> matrixUniform(Shader& program, const char* name) const {
        std::vector<float> value(16, -1.0f);
        glGetUniformfv(program.getID(), program.getUniformLocation(name), value.data());
        return value;
    }
    static std::vector<float> components(const Matrix& matrix) {
        return std::vector<float>(matrix.getComponents(), matrix.getComponents() + 16);
    }

    // Materials are built with a reference to this video object. Those held by a test's local
    // variables are destroyed when the test body ends, before the fixture and its context.
    videotesting::Context context;
    MaterialFiles files;
    Shader* shader = nullptr;
    Shader* other = nullptr;
};

TEST_F(MaterialBinding, OnlyStandardUniformsTheShaderHasAreFedAndReadAtEachBind) {
    const auto material = files.load(*context, wrap("<shader name=\"Skinned\"/>"));
    // The same command object is watched through build and release, so the changing count shows
    // that these calls work on the loaded commands and do not create new ones.
    const auto& command = commandAt<Material::ShaderBind>(material->getBindCommands(), 0);
    // Before building, binding makes the shader current without feeding it.
    EXPECT_EQ(command.getUniformBindCount(), 0u);
    material->bind();
    EXPECT_EQ(context->getRenderer()->getShader(), shader);

    material->build();
    // Of the uniforms in "Skinned" only modelViewProjectionMatrix is counted; "bones", "texture"
    // and "shininess" are not fed by the shader command.
    EXPECT_EQ(command.getUniformBindCount(), 1u);
    Renderer& renderer = *context->getRenderer();
    renderer.setOrthographicProjection(0.0f, 64.0f, 64.0f, 0.0f, -1.0f, 1.0f);
    material->bind();
    EXPECT_EQ(matrixUniform(*shader, "modelViewProjectionMatrix"), components(renderer.getModelViewProjectionMatrix()));
    // The value is the renderer's at the moment of the bind.
    renderer.setOrthographicProjection(0.0f, 8.0f, 8.0f, 0.0f, -1.0f, 1.0f);
    // Changing the projection does not touch the program: it keeps the matrix of the last bind
    // until the material is bound again.
    EXPECT_NE(matrixUniform(*shader, "modelViewProjectionMatrix"), components(renderer.getModelViewProjectionMatrix()));
    material->bind();
    EXPECT_EQ(matrixUniform(*shader, "modelViewProjectionMatrix"), components(renderer.getModelViewProjectionMatrix()));

    material->release();
    EXPECT_EQ(command.getUniformBindCount(), 0u);
    material->build();
    // A second build without a release must start its list of uniforms afresh; adding to the old
    // one would give a count of 2.
    material->build();
    EXPECT_EQ(command.getUniformBindCount(), 1u);
}

TEST_F(MaterialBinding, TheColourGoesAsFourFloats) {
    const auto material = files.load(*context, wrap("<shader name=\"Other\"/>"));
    material->build();
    // The four components differ, so a swapped order would show, and each is exact in binary, so
    // the floats can be compared for equality.
    context->getRenderer()->setColor(orvek::core::Color(0.25f, 0.5f, 0.75f, 1.0f));
    material->bind();
    GLfloat value[4] = {};
    glGetUniformfv(other->getID(), other->getUniformLocation("color"), value);
    EXPECT_EQ(std::vector<float>(value, value + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(MaterialBinding, TexturesAndValuesGoToTheCurrentShader) {
    // The first uniform comes before the list's shader command: it reaches the
    // shader that was current before.
    const auto material =
        files.load(*context, wrap("<uniform type=\"float\" name=\"shininess\" value=\"3\"/>"
                                  "<shader name=\"Skinned\"/>"
                                  "<uniform type=\"float\" name=\"shininess\" value=\"0.5\"/>"
                                  "<uniform type=\"int\" name=\"absent\" value=\"1\"/>"
                                  "<texture name=\"Tank\" channel=\"4\" uniform=\"texture\"/>",
                                  "<texture name=\"Tank\" uniform=\"\"/>"));
    material->build();
    Renderer& renderer = *context->getRenderer();
    // Makes "Other" current, so the list's first uniform has a known program to land in. Its value
    // 3 must stay there, while the 0.5 that follows the shader command goes to "Skinned". The
    // uniform "absent" exists in neither program and must be passed over without an error.
    other->bind();
    material->bind();
    EXPECT_EQ(floatUniform(*other, "shininess"), 3.0f);
    EXPECT_EQ(floatUniform(*shader, "shininess"), 0.5f);
    // A sampler uniform holds the number of a texture unit, so it must equal the channel given in
    // the file.
    EXPECT_EQ(intUniform(*shader, "texture"), 4);
    EXPECT_EQ(renderer.getTexture(4), &context->getTextureManager()->get("Tank"));
    // The unbind texture names no channel and is the first in its list, so it goes to unit 0. The
    // sampler in "Skinned" keeps its 4.
    material->unbind();
    EXPECT_EQ(renderer.getTexture(0), &context->getTextureManager()->get("Tank"));
    EXPECT_EQ(intUniform(*shader, "texture"), 4);
}

// Shaders are looked up both when building and when binding, so a missing one throws at either
// point. A texture is looked up only at the bind, which is why the build of the second material
// succeeds.
TEST_F(MaterialBinding, MissingResourcesThrowTheManagersError) {
    const auto noShader = files.load(*context, wrap("<shader name=\"Missing\"/>"));
    EXPECT_THROW(noShader->build(), orvek::core::Exception);
    EXPECT_THROW(noShader->bind(), orvek::core::Exception);
    const auto noTexture = files.load(*context, wrap("<texture name=\"Missing\" uniform=\"texture\"/>"));
    noTexture->build();
    EXPECT_THROW(noTexture->bind(), orvek::core::Exception);
    // A negative channel is no texture unit: the texture binds to its default unit.
    const auto negativeChannel = files.load(*context, wrap("<texture name=\"Tank\" channel=\"-1\" uniform=\"\"/>"));
    negativeChannel->build();
    EXPECT_NO_THROW(negativeChannel->bind());
}

// Clearing the colour buffer obeys the colour write mask, so clears can stand in for drawing. The
// frame starts black, a red clear while the material is bound must leave it black, and the same
// clear after unbind must turn it red. Without the unbind list the mask would stay off for
// whatever is drawn next.
TEST_F(MaterialBinding, ColourWritesOffKeepTheFramebufferUntilTheUnbindListSwitchesThemOn) {
    const auto material = files.load(*context, wrap("<colorWrite red=\"false\" green=\"false\" blue=\"false\" alpha=\"false\"/>",
                                                    "<colorWrite red=\"true\" green=\"true\" blue=\"true\" alpha=\"true\"/>"));
    material->build();
    Renderer& renderer = *context->getRenderer();
    renderer.setFBO(nullptr);
    renderer.setViewport(Vector(0.0f, 0.0f), Vector(64.0f, 64.0f));
    renderer.setClearColor(orvek::core::Color(0.0f, 0.0f, 0.0f, 1.0f));
    renderer.clearColorBuffer();
    // Reads a single pixel and keeps its first three values, so the result does not depend on
    // alpha.
    const auto pixel = [&renderer]() {
        const std::vector<unsigned char> pixels = renderer.getPixels(Vector(1.0f, 1.0f));
        return std::vector<int>(pixels.begin(), pixels.begin() + 3);
    };
    material->bind();
    renderer.setClearColor(orvek::core::Color(1.0f, 0.0f, 0.0f, 1.0f));
    renderer.clearColorBuffer();
    EXPECT_EQ(pixel(), (std::vector<int>{0, 0, 0}));
    material->unbind();
    renderer.clearColorBuffer();
    EXPECT_EQ(pixel(), (std::vector<int>{255, 0, 0}));
}

// Goes through the display instead of calling the material directly: a material known only to the
// manager must gain its uniform binding on buildResources and lose it on releaseResources.
TEST_F(MaterialBinding, TheDisplayBuildsAndReleasesMaterials) {
    const std::string path = files.write(wrap("<shader name=\"Skinned\"/>"));
    context->getMaterialManager()->setFromFile("Skinned", path);
    Material& material = context->getMaterialManager()->get("Skinned");
    const auto& command = commandAt<Material::ShaderBind>(material.getBindCommands(), 0);
    context->getDisplay()->buildResources();
    EXPECT_EQ(command.getUniformBindCount(), 1u);
    context->getDisplay()->releaseResources();
    EXPECT_EQ(command.getUniformBindCount(), 0u);
}

} // namespace

namespace {

TEST(Material, TheDataSetMaterialsLoadAndBuild) {
    videotesting::Context context;
    // Shaders are loaded before the materials are built, because building a material looks up its
    // shader by name and throws if it is missing.
    context->getShaderManager()->setFromDirectory(videotesting::dataDirectory() + "Video/Shaders/", 1);
    context->getShaderManager()->rebuild();
    orvek::video::MaterialManager& materials = *context->getMaterialManager();
    materials.setFromDirectory(videotesting::dataDirectory() + "Video/Materials/", 1);
    for (const char* name : {"Depth", "Opaque", "Transparent", "Model", "SkinnedModel", "Particles"}) {
        ASSERT_NE(materials.contains(name), nullptr) << name;
    }
    materials.rebuild();
    // The lit model shader gets its standard uniforms fed, the texture
    // matrix of the shadow map among them.
    const auto& model = dynamic_cast<const Material::ShaderBind&>(*materials.get("Model").getBindCommands().at(0));
    EXPECT_EQ(model.getUniformBindCount(), 5u);
}

} // namespace
