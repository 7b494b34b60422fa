/*
 * Follows a shader from its XML text to a linked GL program. Sources and versions are read from a
 * file or from memory, the version line and the shared definitions are put in front of each stage,
 * and build() compiles the result and fills the maps of attribute and uniform locations. The tests
 * compare each step with what GL reports for the program. Definitions are static state of Shader,
 * so the tests set them through a guard object that removes them again. Build problems arrive as
 * logged warnings, which QuietWarnings lets the tests read.
 */
#include "engine/Video/Shader.h"

#include "engine/Core/Exception.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Uniform.h"
#include "engine/Video/VertexAttribute.h"
#include "tests/engine/Video/VideoTesting.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvek::video::Shader;

// The attribute and matrix names must match the constants in VertexAttribute and Uniform, by which
// the locations are looked up. There is no #version line in the text, since GLSL wants it ahead of
// the code and the definitions are put in front of this source.
const std::string VERTEX = R"(
uniform mat4 modelViewProjectionMatrix;
attribute vec2 vertexPosition;
attribute vec2 vertexTextureCoordinate0;
varying vec2 coordinate;
void main() {
	coordinate = vertexTextureCoordinate0;
	gl_Position = modelViewProjectionMatrix * vec4(vertexPosition, 0.0, 1.0);
}
)";

// Every uniform contributes to the output colour. GL may drop unused ones, and then they would
// have no location and weights[2] could not be read back.
const std::string FRAGMENT = R"(
uniform vec4 color;
uniform vec4 weights[3];
uniform sampler2D texture;
varying vec2 coordinate;
void main() {
	gl_FragColor = color * texture2D(texture, coordinate) + weights[0] + weights[1] + weights[2];
}
)";

// The attribute strings are put right behind the element name, so a non-empty one has to begin
// with a space. CDATA lets the source contain '<' and '&' unescaped. The version on the root
// element is a decoy: a stage without its own version must come out empty, not as 999.
std::string shaderFile(const std::string& vertexAttributes, const std::string& vertex,
                       const std::string& fragmentAttributes, const std::string& fragment) {
    return "<shader version=\"999\"><vertex" + vertexAttributes + "><![CDATA[" + vertex + "]]></vertex><fragment" +
           fragmentAttributes + "><![CDATA[" + fragment + "]]></fragment></shader>";
}

// The sources each shader stage of a built program was given.
std::vector<std::string> attachedSources(GLuint program) {
    // Two slots are enough for one vertex and one fragment shader; count tells how many were
    // filled.
    GLuint shaders[2] = {};
    GLsizei count = 0;
    glGetAttachedShaders(program, 2, &count, shaders);
    std::vector<std::string> sources;
    for (GLsizei i = 0; i < count; ++i) {
        GLint length = 0;
        glGetShaderiv(shaders[i], GL_SHADER_SOURCE_LENGTH, &length);
        std::string text(static_cast<std::size_t>(length), '\0');
        glGetShaderSource(shaders[i], length, nullptr, text.data());
        // The length GL reports includes the closing null character. Cutting at the first null
        // makes the text comparable with an ordinary string; a length of 0 leaves it empty.
        text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
        GLint type = 0;
        glGetShaderiv(shaders[i], GL_SHADER_TYPE, &type);
        sources.push_back((type == GL_VERTEX_SHADER ? "vertex:" : "fragment:") + text);
    }
    return sources;
}

// Sets definitions for one test and takes them out again (an empty value gives no line).
class Definitions {
public:
    explicit Definitions(std::vector<std::pair<std::string, std::string>> entries) : entries(std::move(entries)) {
        // this-> is needed because the parameter of the same name has been moved from by now and
        // hides the member.
        for (const auto& [name, value] : this->entries) {
            Shader::setDefinition(name, value);
        }
    }
    // Runs on an early return from a failed ASSERT too, so a failing test does not leave its
    // definitions to the tests after it.
    ~Definitions() {
        for (const auto& entry : entries) {
            Shader::setDefinition(entry.first, "");
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> entries;
};

TEST(Shader, ReadsSourcesAndVersionsFromTheFile) {
    videotesting::Context context;
    testsupport::TemporaryDirectory folder("ShaderTest");

    struct Case {
        const char* label;
        std::string text;
        std::string vertex;
        std::string vertexVersion;
        std::string fragment;
        std::string fragmentVersion;
    };
    const Case cases[] = {
        {"versions on both", shaderFile(" version=\"120\"", "v", " version=\"130\"", "f"), "v", "120", "f", "130"},
        {"version on the vertex only, none from the root", shaderFile(" version=\"120\"", "v", "", "f"), "v", "120",
         "f", ""},
        {"white space kept", "<shader><vertex>\n  a\n</vertex><fragment> b </fragment></shader>", "\n  a\n", "",
         " b ", ""},
        {"the later element replaces, others and comments are ignored",
         "<shader><vertex>old</vertex><!-- c --><geometry>g</geometry><vertex version=\"3\">new</vertex>"
         "<fragment>f</fragment></shader>",
         "new", "3", "f", ""},
    };
    for (const Case& c : cases) {
        const std::string path = folder.string() + "/shader.xml";
        testsupport::writeFile(path, c.text);
        Shader fromFile(*context, "Test", path);
        // The constructor for memory takes a pointer to non-const bytes, so it gets a copy of its
        // own and the case table stays as it is.
        std::string bytes = c.text;
        Shader fromMemory(*context, "Test", reinterpret_cast<unsigned char*>(bytes.data()),
                          static_cast<unsigned int>(bytes.size()));
        // Both ways of loading must give the same four strings.
        for (const Shader* shader : {&fromFile, &fromMemory}) {
            EXPECT_EQ(shader->getVertexSource(), c.vertex) << c.label;
            EXPECT_EQ(shader->getVertexVersion(), c.vertexVersion) << c.label;
            EXPECT_EQ(shader->getFragmentSource(), c.fragment) << c.label;
            EXPECT_EQ(shader->getFragmentVersion(), c.fragmentVersion) << c.label;
        }
    }
}

TEST(Shader, BadFiles) {
    videotesting::Context context;
    testsupport::TemporaryDirectory folder("ShaderTest");
    videotesting::QuietWarnings warnings;

    const std::string onlyFragment = folder.string() + "/OnlyFragment.xml";
    testsupport::writeFile(onlyFragment, "<shader><fragment>void main() {}</fragment></shader>");
    // Well-formed XML with a shader root but no vertex element is logged and does not throw. The
    // fragment source that was present is not kept either, so the object holds no half-read
    // shader.
    Shader invalid(*context, "OnlyFragment", onlyFragment);
    EXPECT_NE(warnings.last().find("Invalid shader file \"" + onlyFragment + "\"."), std::string::npos)
        << warnings.last();
    EXPECT_EQ(invalid.getFragmentSource(), "");

    // Building it anyway gives a program that does not link, a warning and no locations.
    invalid.build();
    EXPECT_NE(warnings.last().find("Build output for \"OnlyFragment\":\n"), std::string::npos) << warnings.last();
    EXPECT_TRUE(invalid.getUniforms().empty());

    struct Case {
        const char* label;
        std::string text;
    };
    // These fail before any stage can be read, and unlike the missing stage above they throw. A
    // file that does not exist does the same.
    const Case cases[] = {
        {"malformed XML", "<shader><vertex>"},
        {"no shader element", "<program><vertex>v</vertex><fragment>f</fragment></program>"},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        const std::string path = folder.string() + "/Bad.xml";
        testsupport::writeFile(path, c.text);
        EXPECT_THROW(Shader(*context, "Bad", path), orvek::core::Exception) << c.label;
    }
    EXPECT_THROW(Shader(*context, "Missing", folder.string() + "/Missing.xml"), orvek::core::Exception);
}

TEST(Shader, DefinitionsFollowTheVersionInByteOrder) {
    Definitions definitions({{"a", "2"}, {"B", "1"}, {"empty", ""}});
    // Byte order puts 'B' (66) ahead of 'a' (97), whatever order they were set in, and "empty"
    // leaves no line. The comparison is exact, so a definition left over from another test would
    // fail it.
    EXPECT_EQ(Shader::getDefinitions(), "#define B 1\n#define a 2\n");
    EXPECT_EQ(Shader::getStageText("120", "body"), "#version 120\n#define B 1\n#define a 2\nbody");
    // Without a version the text starts directly with the definitions.
    EXPECT_EQ(Shader::getStageText("", "body"), "#define B 1\n#define a 2\nbody");
}

TEST(Shader, BuildGivesGLTheComposedStagesAndFillsTheLocationMaps) {
    videotesting::Context context;
    Definitions definitions({{"WEIGHT", "0.5"}, {"ALPHA", "1"}});
    std::string bytes = shaderFile(" version=\"120\"", VERTEX, "", FRAGMENT);
    Shader shader(*context, "Test", reinterpret_cast<unsigned char*>(bytes.data()),
                  static_cast<unsigned int>(bytes.size()));
    // Loading from memory reads the sources without creating a program; that waits for build().
    EXPECT_EQ(shader.getID(), 0u);
    // Not built: setting uniforms does nothing and locations are unknown.
    shader.setUniform(orvek::video::Uniform::COLOR, orvek::core::Vector(), 1);
    EXPECT_EQ(shader.getAttributeLocation(orvek::video::VertexAttribute::POSITION), -1);

    videotesting::QuietWarnings warnings;
    // Remembers the last warning, so that the check after the build notices a new one whatever was
    // there before.
    const std::string before = warnings.last();
    shader.build();
    ASSERT_NE(shader.getID(), 0u);
    EXPECT_EQ(warnings.last(), before) << "a clean build logs nothing";

    const std::vector<std::string> sources = attachedSources(shader.getID());
    // The definitions were given as WEIGHT, ALPHA and come out sorted. The fragment element has no
    // version, so its stage starts with the first definition and does not borrow 120 from the
    // vertex stage.
    EXPECT_EQ(sources, (std::vector<std::string>{"vertex:#version 120\n#define ALPHA 1\n#define WEIGHT 0.5\n" + VERTEX,
                                                  "fragment:#define ALPHA 1\n#define WEIGHT 0.5\n" + FRAGMENT}));

    for (const std::string& name : {orvek::video::VertexAttribute::POSITION,
                                    orvek::video::VertexAttribute::TEXTURE_COORDINATE[0]}) {
        // Comparing with GL alone would also pass if both said -1, so the next check asks for a
        // real location.
        EXPECT_EQ(shader.getAttributeLocation(name), glGetAttribLocation(shader.getID(), name.c_str())) << name;
        EXPECT_GE(shader.getAttributeLocation(name), 0) << name;
    }
    for (const std::string& name : {orvek::video::Uniform::MODEL_VIEW_PROJECTION_MATRIX,
                                    orvek::video::Uniform::COLOR, orvek::video::Uniform::TEXTURE}) {
        EXPECT_EQ(shader.getUniformLocation(name), glGetUniformLocation(shader.getID(), name.c_str())) << name;
    }
    // An array under its plain name, at its first element.
    ASSERT_EQ(shader.getUniforms().count("weights"), 1u);
    EXPECT_EQ(shader.getUniformLocation("weights"), glGetUniformLocation(shader.getID(), "weights[0]"));
    EXPECT_EQ(shader.getUniformLocation("Color"), -1) << "names match exactly";

    // Uniforms reach the program in use; an array arrives whole from its first element.
    shader.bind();
    const orvek::core::Vector weights[3] = {{0.1f, 0.2f, 0.3f, 0.4f}, {1, 2, 3, 4}, {5, 6, 7, 8}};
    // Passes a reference to the first vector and the count 3, so the three must lie next to each
    // other in memory. Reading weights[2] back gives 5 and 8 at its ends, which shows that the
    // last element arrived too.
    shader.setUniform("weights", weights[0], 3);
    GLfloat value[4] = {};
    glGetUniformfv(shader.getID(), glGetUniformLocation(shader.getID(), "weights[2]"), value);
    EXPECT_FLOAT_EQ(value[0], 5.0f);
    EXPECT_FLOAT_EQ(value[3], 8.0f);
    // Sixteen different values make a transposed upload visible, since only the four on the
    // diagonal would stay in place.
    const orvek::core::Matrix matrix(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    shader.setUniform(orvek::video::Uniform::MODEL_VIEW_PROJECTION_MATRIX, matrix, 1);
    GLfloat entries[16] = {};
    glGetUniformfv(shader.getID(), shader.getUniformLocation(orvek::video::Uniform::MODEL_VIEW_PROJECTION_MATRIX),
                   entries);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(entries[i], matrix[i]) << "column by column, not transposed: " << i;
    }
    // A sampler uniform takes the number of a texture unit, not a texture ID.
    shader.setUniform(orvek::video::Uniform::TEXTURE, 3, 1);
    GLint unit = 0;
    glGetUniformiv(shader.getID(), shader.getUniformLocation(orvek::video::Uniform::TEXTURE), &unit);
    EXPECT_EQ(unit, 3);

    // Building again while current: the old program goes, no shader is current.
    const GLuint old = shader.getID();
    ASSERT_EQ(context->getRenderer()->getShader(), &shader);
    shader.build();
    EXPECT_EQ(context->getRenderer()->getShader(), nullptr);
    // GL may give the freed name to the new program. The check therefore fails only when the old
    // name is still a program and is not the current one.
    EXPECT_FALSE(glIsProgram(old) && old != shader.getID());

    // Release drops the program and its locations together, since locations mean nothing without
    // the program they came from.
    shader.release();
    EXPECT_EQ(shader.getID(), 0u);
    EXPECT_TRUE(shader.getUniforms().empty());
    EXPECT_EQ(shader.getVertexSource(), VERTEX) << "the sources stay for the next build";
}

TEST(Shader, CompileErrorsAreLoggedNotThrown) {
    videotesting::Context context;
    videotesting::QuietWarnings warnings;
    // This constructor takes the two sources directly and builds at once: the warning is there
    // without a call to build(). A failed build leaves an object whose location maps are empty and
    // whose lookups give -1.
    Shader broken(*context, "Broken", "void main() { gl_Position = undefinedThing; }",
                  "void main() { gl_FragColor = vec4(1.0); }");
    const std::string line = warnings.last();
    EXPECT_NE(line.find("Build output for \"Broken\":\n"), std::string::npos) << line;
    EXPECT_NE(line.find("Build output for \"Broken\":\n") + 26, line.size()) << "the log text follows";
    EXPECT_TRUE(broken.getUniforms().empty());
    EXPECT_EQ(broken.getAttributeLocation(orvek::video::VertexAttribute::POSITION), -1);
}

TEST(Shader, TheDataSetShadersBuild) {
    videotesting::Context context;
    orvek::video::ShaderManager& manager = *context->getShaderManager();
    // Loads the shaders first and starts watching the log afterwards, so the comparison below
    // covers what rebuild() reports.
    manager.setFromDirectory(videotesting::dataDirectory() + "Video/Shaders/", 2);
    videotesting::QuietWarnings warnings;
    const std::string before = warnings.last();
    manager.rebuild();
    EXPECT_EQ(warnings.last(), before) << "no build output";

    for (const std::string name : {"MinimalTextured", "DefaultTextured", "Font"}) {
        Shader* shader = manager.contains(name);
        // contains() hands back a pointer, and the test must stop on null because the lines below
        // go through it.
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_NE(shader->getID(), 0u) << name;
        // Starts as GL_FALSE, so a query that writes nothing counts as not linked.
        GLint linked = GL_FALSE;
        glGetProgramiv(shader->getID(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << name;
        EXPECT_GE(shader->getAttributeLocation(orvek::video::VertexAttribute::POSITION), 0) << name;
        EXPECT_GE(shader->getAttributeLocation(orvek::video::VertexAttribute::TEXTURE_COORDINATE[0]), 0) << name;
        EXPECT_GE(shader->getUniformLocation(orvek::video::Uniform::MODEL_VIEW_PROJECTION_MATRIX), 0) << name;
        EXPECT_GE(shader->getUniformLocation(orvek::video::Uniform::TEXTURE), 0) << name;
    }
    // The colour uniform is asked of these two shaders and not of MinimalTextured, which is why it
    // stands outside the loop.
    EXPECT_GE(manager.get("DefaultTextured").getUniformLocation(orvek::video::Uniform::COLOR), 0);
    EXPECT_GE(manager.get("Font").getUniformLocation(orvek::video::Uniform::COLOR), 0);
}

} // namespace
