/*
 * Exercises Mesh on small hand-made geometry: tangents, vertex counts and merging, reading and
 * converting XML, refusing bad files, the text form of indices, and drawing in batches. A Context
 * is made before the first mesh in each test, and since locals are destroyed in reverse order it
 * also outlives them. The file tests write text into a temporary directory, build a Mesh from its
 * path, then compare both the mesh and the bytes left on disk, because loading an old file also
 * rewrites it. Two helpers supply the vertex layout and the triangle that the geometry tests
 * share.
 */
#include "engine/Video/Mesh.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Math.h"
#include "engine/Video/Elements.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/VertexAttribute.h"
#include "tests/engine/Video/VideoTesting.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using orvek::core::Math;
using orvek::core::Matrix;
using orvek::core::Vector;
using orvek::video::Elements;
using orvek::video::Mesh;
using orvek::video::VertexAttribute;

// Lays a vertex out as 12 floats: position at 0, texture coordinate at 3, normal at 5 and tangent
// at 8. The tests index vertices with these numbers, so another order or size here changes what
// they read.
void modelLayout(Mesh& mesh) {
    mesh.getVertexLayout().add(VertexAttribute::POSITION, 3);
    mesh.getVertexLayout().add(VertexAttribute::TEXTURE_COORDINATE[0], 2);
    mesh.getVertexLayout().add(VertexAttribute::NORMAL, 3);
    mesh.getVertexLayout().add(VertexAttribute::TANGENT, 4);
}

// One triangle in the xy plane, facing +z, texture coordinates along x and y.
void triangle(Mesh& mesh, const float (&coordinates)[6]) {
    modelLayout(mesh);
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (int corner = 0; corner < 3; ++corner) {
        // The normal is (0, 0, 1). The four tangent floats start as 9, which no unit tangent
        // contains, so a tangent that was not written shows up in a comparison.
        const float vertex[12] = {positions[corner * 3], positions[corner * 3 + 1], positions[corner * 3 + 2],
                                  coordinates[corner * 2], coordinates[corner * 2 + 1], 0, 0, 1, 9, 9, 9, 9};
        mesh.getVertices().insert(mesh.getVertices().end(), vertex, vertex + 12);
    }
}

// A mesh without a version attribute, which is read as the old format. Definitions are numbered by
// their order within their kind, so the vertex (9, 9, 9) between the two faces gets id 4 without
// disturbing ids 0 to 3, and no face uses it. The bone weights cover one, two and six entries for
// a vertex, and the second bone's name needs XML entities.
const char* const OLD_MESH = R"(<?xml version="1.0"?>
<mesh>
  <vertex x="0" y="0" z="0"/>
  <vertex x="1" y="0" z="0"/>
  <vertex x="1" y="1" z="0"/>
  <vertex x="0" y="1" z="0"/>
  <textureCoordinate x="0" y="1"/>
  <textureCoordinate x="1" y="1"/>
  <textureCoordinate x="1" y="0"/>
  <textureCoordinate x="0.25" y="0.25"/>
  <normal x="0" y="0" z="1"/>
  <normal x="0" y="0" z="1"/>
  <normal x="0" y="0" z="1"/>
  <normal x="0" y="0" z="1"/>
  <boneWeights><bone id="1" weight="0.5"/><bone id="0" weight="0.5"/></boneWeights>
  <boneWeights><bone id="1" weight="1"/></boneWeights>
  <boneWeights><bone id="0" weight="1"/><bone id="1" weight="0"/><bone id="0" weight="0"/><bone id="1" weight="0"/><bone id="0" weight="0"/><bone id="1" weight="0"/></boneWeights>
  <boneWeights><bone id="0" weight="1"/></boneWeights>
  <bone id="0" name="Root"/>
  <bone id="1" name="Gun&amp;Mount&lt;1&gt;"><position x="1" y="2" z="3"/></bone>
  <face><vertex id="0"/><vertex id="1"/><vertex id="2"/><textureCoordinate id="0"/><textureCoordinate id="1"/><textureCoordinate id="2"/><normal id="0"/><normal id="1"/><normal id="2"/></face>
  <vertex x="9" y="9" z="9"/>
  <face><vertex id="0"/><vertex id="2"/><vertex id="3"/><textureCoordinate id="0"/><textureCoordinate id="2"/><textureCoordinate id="3"/><normal id="0"/><normal id="2"/><normal id="3"/></face>
</mesh>
)";

TEST(Mesh, TangentsWithHandedness) {
    videotesting::Context context;
    Mesh mesh(*context, "Triangle", "");
    triangle(mesh, {0, 0, 1, 0, 0, 1});
    mesh.calculateTangents();
    for (std::uint32_t i = 0; i < 3; ++i) {
        // The tangent follows 3 position, 2 texture coordinate and 3 normal floats, so it starts
        // at 8.
        const float* tangent = mesh.getVertex(i) + 8;
        EXPECT_FLOAT_EQ(tangent[0], 1.0f) << i;
        EXPECT_FLOAT_EQ(tangent[1], 0.0f) << i;
        EXPECT_FLOAT_EQ(tangent[2], 0.0f) << i;
        // The fourth component is the handedness. Here the normal crossed with the tangent, (0, 0,
        // 1) x (1, 0, 0), gives (0, 1, 0), the direction in which the second texture coordinate
        // grows, and the sign stored for that case is -1.
        EXPECT_FLOAT_EQ(tangent[3], -1.0f) << i;
    }

    // Texture coordinates that span no area give finite tangents, never NaN.
    Mesh flat(*context, "Flat", "");
    // With the same coordinate at the three corners, both texture edges are (0, 0) and their
    // determinant is 0. Dividing by it would yield infinity or NaN, which would then spread into
    // shading.
    triangle(flat, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    flat.calculateTangents();
    for (float value : flat.getVertices()) {
        EXPECT_TRUE(std::isfinite(value));
    }

    // Indexed meshes, other modes and missing attributes are left alone.
    Mesh indexed(*context, "Indexed", "");
    triangle(indexed, {0, 0, 1, 0, 0, 1});
    // Index entries 0, 1, 2 describe the very triangle that got tangents above, so the presence of
    // indices is the one difference that keeps this mesh unchanged.
    indexed.setIndices({0, 1, 2});
    Mesh lines(*context, "Lines", "");
    triangle(lines, {0, 0, 1, 0, 0, 1});
    lines.setElements(Elements::LINES);
    for (Mesh* unchanged : {&indexed, &lines}) {
        // A full copy is compared afterwards, so the placeholder 9s in the tangents must survive
        // along with the other attributes.
        const std::vector<float> before = unchanged->getVertices();
        unchanged->calculateTangents();
        EXPECT_EQ(unchanged->getVertices(), before) << unchanged->getName();
    }
}

TEST(Mesh, VerticesAndMerging) {
    videotesting::Context context;
    Mesh mesh(*context, "Merged", "");
    EXPECT_EQ(mesh.getElements(), Elements::TRIANGLES);
    // The count is the number of floats divided by the layout's size, rounded down. With an empty
    // layout it is 0 rather than a division by zero; with 12 floats a vertex, 26 floats make 2
    // vertices and 2 floats are left over.
    mesh.getVertices().assign(26, 1.0f);
    EXPECT_EQ(mesh.getVertexCount(), 0u) << "no layout, no vertices";
    modelLayout(mesh);
    EXPECT_EQ(mesh.getVertexCount(), 2u);
    EXPECT_NE(mesh.getVertex(1), nullptr);
    // Index 2 equals the vertex count, the first one out of range, and gives null instead of a
    // pointer to the leftover floats.
    EXPECT_EQ(mesh.getVertex(2), nullptr);
    EXPECT_EQ(mesh.getBoneID("Nothing"), Mesh::NO_BONE);
    // Drops the 26 filler floats but keeps the layout, so that the merged triangle below starts at
    // vertex 0.
    mesh.setVertexCount(0);

    Mesh one(*context, "One", "");
    triangle(one, {0, 0, 1, 0, 0, 1});
    // The matrix moves positions by 1 along x: corner (1, 0, 0) becomes (2, 0, 0) and corner (0,
    // 1, 0) becomes (1, 1, 0). A normal must ignore the translation, or (0, 0, 1) would turn into
    // (1, 0, 1).
    mesh.add(one, Math::getTranslation(Vector(1.0f, 0.0f, 0.0f)));
    ASSERT_EQ(mesh.getVertexCount(), 3u);
    EXPECT_FLOAT_EQ(mesh.getVertex(1)[0], 2.0f);
    EXPECT_FLOAT_EQ(mesh.getVertex(2)[1], 1.0f);
    EXPECT_FLOAT_EQ(mesh.getVertex(2)[7], 1.0f) << "normals are only rotated";

    Mesh lines(*context, "Lines", "");
    lines.setElements(Elements::LINES);
    triangle(lines, {0, 0, 1, 0, 0, 1});
    videotesting::QuietWarnings warnings;
    // Appending line corners to a triangle list would make them draw as triangles, so the merge is
    // refused as a whole and the count stays at 3.
    mesh.add(lines, Matrix());
    EXPECT_EQ(mesh.getVertexCount(), 3u);
    EXPECT_NE(warnings.last().find("Meshes \"Merged\" and \"Lines\" use different elements. Doing nothing."),
              std::string::npos);

    mesh.calculateBoundingVolumes();
    EXPECT_EQ(mesh.getBoundingBox().getMinCorner(), Vector(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(mesh.getBoundingBox().getMaxCorner(), Vector(2.0f, 1.0f, 0.0f, 1.0f));
    // The box runs from (1, 0, 0) to (2, 1, 0), so its centre is (1.5, 0.5, 0). A corner lies 0.5
    // away along both x and y, which gives the square root of 0.25 + 0.25.
    EXPECT_FLOAT_EQ(mesh.getBoundingSphere().getRadius(), std::sqrt(0.5f));

    // Only a mesh with vertices gets a buffer.
    Mesh empty(*context, "Empty", "");
    // Building without vertices is allowed and leaves the id at 0, the name OpenGL reserves for no
    // buffer.
    empty.build();
    EXPECT_EQ(empty.getID(), 0u);
    mesh.build();
    EXPECT_TRUE(glIsBuffer(mesh.getID()));
    GLint bytes = 0;
    glBindBuffer(GL_ARRAY_BUFFER, mesh.getID());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // 3 vertices of 12 floats of 4 bytes make 144 bytes: the buffer holds the vertices and nothing
    // more.
    EXPECT_EQ(bytes, 3 * 12 * 4);
}

TEST(Mesh, OldFilesAreConvertedAndTheWriterRoundTrips) {
    videotesting::Context context;
    testsupport::TemporaryDirectory folder("MeshTest");
    const std::string path = folder.string() + "/Unit.xml";
    testsupport::writeFile(path, OLD_MESH);

    // The constructor does two things here: it reads the old format into the mesh and replaces the
    // file with its version 1.0 form. The checks below look at the mesh first and the file second.
    Mesh mesh(*context, "Unit", path);
    const orvek::video::VertexLayout& layout = mesh.getVertexLayout();
    ASSERT_EQ(layout.getAttributes().size(), 6u);
    // Position 3, bone weights 4, bone indices 4, texture coordinate 2, normal 3 and tangent 4 add
    // up to 20. That puts the weights at 3, the indices at 7, the texture coordinate at 11 and the
    // tangent at 16.
    EXPECT_EQ(layout.getSize(), 20u);
    EXPECT_EQ(layout.getOffset(VertexAttribute::BONE_WEIGHTS), 3u);
    EXPECT_EQ(layout.getOffset(VertexAttribute::TANGENT), 16u);
    // Two faces of three corners are written out as six separate vertices, which is why no indices
    // are needed. Asserting the count here keeps the vertex pointers used below from being null.
    ASSERT_EQ(mesh.getVertexCount(), 6u);
    EXPECT_TRUE(mesh.getIndices().empty());
    // The texture coordinate (0.25, 0.25) is stored as (0.25, 0.75): corner 2 of the second face.
    EXPECT_FLOAT_EQ(mesh.getVertex(5)[11], 0.25f);
    EXPECT_FLOAT_EQ(mesh.getVertex(5)[12], 0.75f);
    // Bone weights: (0.5, 0.5, 0, 0) with indices (1, 0, 0, 0); six bones keep four.
    EXPECT_FLOAT_EQ(mesh.getVertex(0)[3], 0.5f);
    // Float 7 is the first bone index. It is 1 because the file lists bone 1 before bone 0 for
    // this vertex, and the order of the file is kept.
    EXPECT_FLOAT_EQ(mesh.getVertex(0)[7], 1.0f);
    EXPECT_FLOAT_EQ(mesh.getVertex(1)[3], 1.0f);
    EXPECT_FLOAT_EQ(mesh.getVertex(1)[4], 0.0f);
    EXPECT_EQ(mesh.getBoneNames(), (std::vector<std::string>{"Root", "Gun&Mount<1>"}));
    EXPECT_EQ(mesh.getBones()[0], Matrix());
    // The bone's position (1, 2, 3) becomes a translation in elements 12 to 14 of the matrix, so
    // element 13 holds y. The root has no position and stays the identity.
    EXPECT_FLOAT_EQ(mesh.getBones()[1][13], 2.0f);
    EXPECT_EQ(mesh.getBoneID("Gun&Mount<1>"), 1u);
    EXPECT_FLOAT_EQ(mesh.getVertex(0)[16], 1.0f) << "tangents are computed";

    // The file now holds version 1.0, written beside it and renamed over it.
    const std::string converted = testsupport::readFile(path);
    EXPECT_NE(converted.find("<mesh version=\"1.0\">"), std::string::npos);
    EXPECT_NE(converted.find("\nGun&amp;Mount&lt;1&gt; 1 0 0 0"), std::string::npos)
        << "names are written with XML's entities";
    EXPECT_EQ(converted.find("<indices"), std::string::npos);
    // Unit.xml itself is the one entry, so a temporary file left from the conversion would make
    // this 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.string()), {}), 1)
        << "nothing is left beside the file";

    // Reading the new file gives the same mesh, and writing it again the same bytes.
    Mesh again(*context, "Unit", path);
    // The sizes must match before the loop, which indexes both vectors by the same i.
    ASSERT_EQ(again.getVertices().size(), mesh.getVertices().size());
    for (std::size_t i = 0; i < mesh.getVertices().size(); ++i) {
        EXPECT_NEAR(again.getVertices()[i], mesh.getVertices()[i], 1e-5f) << "six significant digits: " << i;
    }
    EXPECT_EQ(again.getBoneNames(), mesh.getBoneNames());
    // Exact equality is fine for these matrices: they hold just 0, 1, 2 and 3, which come back
    // from text without rounding.
    EXPECT_EQ(again.getBones(), mesh.getBones());
    EXPECT_EQ(again.getVertexLayout().getAttributes(), layout.getAttributes());
    // These values have already been through the text form once, so rounding them to six digits
    // again yields the same digits and therefore the same bytes.
    again.save();
    EXPECT_EQ(testsupport::readFile(path), converted);
    // Overwriting is asked for because copy_file otherwise reports an error when a copy from an
    // earlier run is still there.
    std::filesystem::copy_file(path, videotesting::artefactDirectory() / "ConvertedMesh.xml",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST(Mesh, RefusedFilesAndNames) {
    videotesting::Context context;
    testsupport::TemporaryDirectory folder("MeshTest");
    videotesting::QuietWarnings warnings;

    // Bones 0 and 2 leave a bone without a name, which version 1.0 cannot
    // hold: the old file stays whole.
    const std::string gap = folder.string() + "/Gap.xml";
    const std::string gapText = "<mesh version=\"0.9\"><vertex x=\"0\" y=\"0\" z=\"0\"/><bone id=\"0\" name=\"A\"/>"
                                "<bone id=\"2\" name=\"C\"/></mesh>";
    testsupport::writeFile(gap, gapText);
    Mesh gapped(*context, "Gap", gap);
    // Bone ids are positions in the list, so id 2 makes the list three long and bone 1 exists
    // without a name. The mesh is still usable in memory; what is refused is the conversion.
    EXPECT_EQ(gapped.getBones().size(), 3u);
    EXPECT_EQ(testsupport::readFile(gap), gapText);
    EXPECT_NE(warnings.last().find("stays in version 0.9"), std::string::npos) << warnings.last();
    // So does a name with a blank: a version 1.0 name is one word.
    const std::string spaced = folder.string() + "/Spaced.xml";
    const std::string spacedText = "<mesh><bone id=\"0\" name=\"Gun Mount\"/></mesh>";
    testsupport::writeFile(spaced, spacedText);
    Mesh gun(*context, "Spaced", spaced);
    // The name is kept whole in memory. In the version 1.0 text a blank ends the name, so "Mount"
    // would be taken for the first number of the matrix.
    EXPECT_EQ(gun.getBoneNames(), std::vector<std::string>{"Gun Mount"});
    EXPECT_EQ(testsupport::readFile(spaced), spacedText);
    // Gap.xml and Spaced.xml are the two entries. The count has to be taken before the cases below
    // add Bad.xml to the same folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.string()), {}), 2)
        << "nothing is left beside the files";

    struct Case {
        const char* label;
        std::string text;
        std::string message;
    };
    // Some limits in numbers: bone ids must stay below the file's size divided by 16, so 49 bytes
    // allow ids 0 to 2 and refuse 3. Three vertices allow indices 0 to 2. A component count of -1
    // read as an unsigned 32-bit number is 4294967295, which is how the message shows it. The
    // layout "vertexPosition ;" has no number after the name, so no attribute comes of it and
    // three floats cannot fill a vertex.
    const Case cases[] = {
        {"a missing attribute", "<mesh><vertex x=\"0\" y=\"0\"/></mesh>", "No such node"},
        {"not a number", "<mesh><vertex x=\"0\" y=\"zero\" z=\"0\"/></mesh>", ""},
        {"no mesh element", "<model/>", "No such node"},
        {"malformed", "<mesh", ""},
        {"a face beyond the definitions",
         "<mesh><vertex x=\"0\" y=\"0\" z=\"0\"/><face><vertex id=\"0\"/><vertex id=\"0\"/><vertex id=\"5\"/></face></mesh>",
         "not defined"},
        {"an index past the vertices",
         "<mesh version=\"1.0\"><vertexLayout>vertexPosition 3</vertexLayout><vertices>0 0 0 1 0 0 1 1 0</vertices>"
         "<indices>0 1 3</indices></mesh>",
         "Index 3 is past the last of 3 vertices."},
        {"vertices without a layout",
         "<mesh version=\"1.0\"><vertexLayout>vertexPosition ;</vertexLayout><vertices>0 0 0</vertices></mesh>",
         "do not fill whole vertices"},
        // Ids and counts that would wrap around or claim more memory than
        // the file could fill are refused, naming the file.
        {"a bone id of -1", "<mesh><bone id=\"-1\" name=\"A\"/></mesh>",
         "Bad.xml\" gives a bone the id \"-1\", which is not an unsigned integer."},
        {"a bone id of 50,000,000", "<mesh><bone id=\"50000000\" name=\"A\"/></mesh>",
         "Bad.xml\" gives a bone the id 50000000, more bones than its"},
        {"a bone id just past the file's size / 16", "<mesh><bone id=\"3\" name=\"A\"/>             </mesh>",
         "gives a bone the id 3, more bones than its 49 bytes can hold."},
        {"a bone id that is no number", "<mesh><bone id=\"one\" name=\"A\"/></mesh>", "is not an unsigned integer"},
        {"an attribute of five components",
         "<mesh version=\"1.0\"><vertexLayout>vertexPosition 5</vertexLayout></mesh>",
         "Bad.xml\" gives the vertex attribute \"vertexPosition\" 5 components; an attribute has 1 to 4."},
        {"an attribute of -1 components",
         "<mesh version=\"1.0\"><vertexLayout>a -1 vertexPosition 3</vertexLayout><vertices>0 0 0</vertices></mesh>",
         "gives the vertex attribute \"a\" 4294967295 components"},
        {"an attribute of no components", "<mesh version=\"1.0\"><vertexLayout>a 0</vertexLayout></mesh>",
         "\"a\" 0 components"},
        // Whatever reads an attribute reads its own number of components.
        {"a position of two components",
         "<mesh version=\"1.0\"><vertexLayout>vertexPosition 2</vertexLayout><vertices>0 0 1 0 1 1</vertices>"
         "<indices>0 1 2</indices></mesh>",
         "Bad.xml\" gives the vertex attribute \"vertexPosition\" 2 components; it has 3."},
        {"a texture coordinate of three components",
         "<mesh version=\"1.0\"><vertexLayout>vertexPosition 3 vertexTextureCoordinate0 3</vertexLayout></mesh>",
         "\"vertexTextureCoordinate0\" 3 components; it has 2."},
        {"an unknown attribute",
         "<mesh version=\"1.0\"><vertexLayout>vertex%50osition 3</vertexLayout><vertices>0 0 0</vertices></mesh>",
         "Bad.xml\" names the unknown vertex attribute \"vertex%50osition\"."},
        {"a vertex cut short",
         "<mesh version=\"1.0\"><vertexLayout>vertexPosition 3</vertexLayout><vertices>0 0 0 1</vertices></mesh>",
         "(4 numbers) do not fill whole vertices of the vertex layout (3 numbers)."},
    };
    for (const Case& c : cases) {
        const std::string path = folder.string() + "/Bad.xml";
        testsupport::writeFile(path, c.text);
        try {
            Mesh bad(*context, "Bad", path);
            // Reached when the constructor returns normally, which means that a bad file was
            // accepted.
            ADD_FAILURE() << c.label;
        } catch (const orvek::core::Exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.label << ": " << error.what();
        }
        // A refused file must keep its bytes: the error has to come before anything is written
        // over it.
        EXPECT_EQ(testsupport::readFile(path), c.text) << c.label;
    }

    // Version 1.0: a stray word ends an element; another version reads nothing.
    const std::string path = folder.string() + "/Current.xml";
    testsupport::writeFile(path, "<mesh version=\"1.0\"><vertexLayout>vertexPosition 3</vertexLayout>"
                                 "<vertices>1 2 3 4 5 6 oops 7 8 9</vertices></mesh>");
    Mesh current(*context, "Current", path);
    // Reading stops at "oops", so 7, 8 and 9 are dropped and two whole vertices remain.
    EXPECT_EQ(current.getVertices(), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    // The largest id the file's size allows, and names read as written: "%41" is no escape.
    testsupport::writeFile(path, "<mesh><bone id=\"2\" name=\"A\"/>              </mesh>");
    // Id 2 needs three bones, and 3 x 16 = 48 bytes is within this file's size.
    EXPECT_EQ(Mesh(*context, "Largest", path).getBones().size(), 3u);
    testsupport::writeFile(path, "<mesh version=\"1.0\"><bones>%41&amp;b 1 0 0 0</bones>"
                                 "<vertexLayout>vertexPosition 3</vertexLayout></mesh>");
    // Reads the same path into the existing mesh, so the bone names must come from the new text.
    // The XML entity is decoded while the percent sequence is left as it is.
    current.load();
    EXPECT_EQ(current.getBoneNames(), std::vector<std::string>{"%41&b"});
    EXPECT_EQ(current.getVertexLayout().getAttributes().front().first, "vertexPosition");
    testsupport::writeFile(path, "<mesh version=\"2.0\"><vertices>1 2 3</vertices></mesh>");
    current.load();
    // The three numbers in the file were not taken over, and an unknown version raises no
    // exception.
    EXPECT_TRUE(current.getVertices().empty());
}

// Checks how indices are laid out as text: 20 to a line, here two full lines and a rest of five.
TEST(Mesh, IndexLines) {
    videotesting::Context context;
    Mesh mesh(*context, "Indexed", "");
    mesh.getVertexLayout().add(VertexAttribute::POSITION, 3);
    std::vector<std::uint32_t> indices(45);
    for (std::uint32_t i = 0; i < 45; ++i) {
        indices[i] = i;
    }
    mesh.setIndices(indices);
    std::string text;
    ASSERT_TRUE(mesh.toText(text));
    // The opening tag with its newline is 21 characters long, so the block starts at the first
    // index.
    const std::size_t start = text.find("<indices count=\"45\">\n") + 21;
    const std::string block = text.substr(start, text.find("</indices>") - start);
    // An index is followed by a blank, or by a newline when it is the twentieth of its line. The
    // last one, 44, keeps its blank, and the tab after it belongs to the closing tag.
    EXPECT_EQ(block,
              "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19\n"
              "20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39\n"
              "40 41 42 43 44 \t");
    // Empty lists are left out altogether instead of being written as empty elements.
    EXPECT_EQ(text.find("<vertices"), std::string::npos);
    EXPECT_EQ(text.find("<bones"), std::string::npos);
    // Names are stored as element text, where XML needs entities for the angle brackets and the
    // ampersand but not for a quote. The percent sign has no special meaning either.
    EXPECT_EQ(Mesh::escapeName("a%20b<&>\"d"), "a%20b&lt;&amp;&gt;\"d");
}

// A list of 2 x (MAX_BATCH / k) + 1 primitives of k corners (3: triangles, 4:
// quads), all collapsed to a point except four, each filling a quarter of the
// window (a triangle its lower left half): the first one, the last of the first batch, the first of the second
// and the last one, alone in the third batch. Drawn as a list or through an
// index of every vertex in order, each quarter must come out white.
TEST(Mesh, LongListsAreDrawnWholeInBatches) {
    // A batch has to end between two primitives. If its size were no multiple of the corners, one
    // triangle would be torn across two draw calls.
    EXPECT_EQ(Mesh::getBatchSize(Elements::TRIANGLES) % 3, 0u);
    EXPECT_EQ(Mesh::getBatchSize(Elements::QUADS) % 4, 0u);
    EXPECT_EQ(Mesh::getBatchSize(Elements::LINES) % 2, 0u);
    // In a strip a primitive reuses corners of the one before it, so it cannot be cut at a
    // multiple of corners like a list; its batch size is 0.
    EXPECT_EQ(Mesh::getBatchSize(Elements::TRIANGLE_STRIP), 0u);
    EXPECT_EQ(Mesh::getBatchSize(Elements::LINE_STRIP), 0u);
    videotesting::Context context(64, 64);
    // The vertex shader passes positions on without a matrix, so the numbers stored below are clip
    // space coordinates from -1 to 1.
    orvek::video::Shader shader(*context, "White",
                                "attribute vec3 vertexPosition;\n"
                                "void main() { gl_Position = vec4(vertexPosition, 1.0); }\n",
                                "void main() { gl_FragColor = vec4(1.0); }\n");
    shader.build();
    shader.bind();
    orvek::video::Renderer& renderer = *context->getRenderer();
    renderer.setViewport(Vector(0.0f, 0.0f), Vector(64.0f, 64.0f));
    // Without culling and depth test, neither winding nor z can hide a primitive; a black quarter
    // then means that it was not drawn.
    renderer.setCullFace(orvek::video::Renderer::CULL_NONE);
    renderer.setDepthTest(false);
    const struct {
        std::uint32_t elements;
        std::uint32_t corners;
        bool indexed;
    } cases[] = {{Elements::TRIANGLES, 3, false}, {Elements::TRIANGLES, 3, true}, {Elements::QUADS, 4, false}};
    // The quarters' lower left corners in clip space, in the order of the four primitives.
    const float quarters[4][2] = {{-1.0f, -1.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        const std::uint32_t perBatch = Mesh::getBatchSize(c.elements) / c.corners;
        const std::uint32_t count = 2 * perBatch + 1;
        // With a batch of 12 corners, for example, triangles would come 4 to a batch, 9 in total,
        // and the shown ones would be 0, 3, 4 and 8: both sides of the first seam and the lone one
        // at the end.
        const std::uint32_t shown[4] = {0, perBatch - 1, perBatch, count - 1};
        Mesh mesh(*context, "Batches", "");
        mesh.setElements(c.elements);
        mesh.getVertexLayout().add(VertexAttribute::POSITION, 3);
        // Corners that share the point (0.5, 0.5, 0.5) enclose no area and cover no pixel. The
        // cast widens the product before it is multiplied out, so it cannot overflow 32 bits.
        mesh.getVertices().assign(static_cast<std::size_t>(count) * c.corners * 3, 0.5f);
        // The quarter's lower left half as a triangle, or the whole quarter as a quad.
        const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        const float triangle[3][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
        for (int q = 0; q < 4; ++q) {
            // Primitive number times corners times 3 floats gives the first float of that
            // primitive.
            float* vertex = mesh.getVertices().data() + static_cast<std::size_t>(shown[q]) * c.corners * 3;
            for (std::uint32_t corner = 0; corner < c.corners; ++corner) {
                const float* offset = c.corners == 3 ? triangle[corner] : corners[corner];
                vertex[corner * 3] = quarters[q][0] + offset[0];
                vertex[corner * 3 + 1] = quarters[q][1] + offset[1];
                vertex[corner * 3 + 2] = 0.0f;
            }
        }
        if (c.indexed) {
            std::vector<std::uint32_t> indices(static_cast<std::size_t>(count) * c.corners);
            for (std::uint32_t i = 0; i < indices.size(); ++i) {
                indices[i] = i;
            }
            mesh.setIndices(indices);
        }
        // The buffers are filled from the vertices and indices set above, so building comes after
        // both are final.
        mesh.build();
        renderer.setClearColor(orvek::core::Color(0.0f, 0.0f, 0.0f, 1.0f));
        renderer.clearColorBuffer();
        mesh.bind();
        mesh.render();
        mesh.unbind();
        const std::vector<unsigned char> pixels = renderer.getPixels(Vector(64.0f, 64.0f));
        for (int q = 0; q < 4; ++q) {
            // A point a quarter into the quarter, the top row first.
            const int x = static_cast<int>((quarters[q][0] + 1.25f) * 32.0f);
            // The sample sits at 8 or 40 pixels from the left and from the bottom: (-1 + 1.25) x
            // 32 = 8 and (0 + 1.25) x 32 = 40. The rows run from the top, hence the 63 minus. An
            // offset of (0.25, 0.25) also lies inside the lower left half that a triangle covers.
            const int y = 63 - static_cast<int>((quarters[q][1] + 1.25f) * 32.0f);
            EXPECT_EQ(pixels[(static_cast<std::size_t>(y) * 64 + x) * 3], 255)
                << "elements " << c.elements << (c.indexed ? " indexed" : "") << ", primitive " << shown[q];
        }
    }
}

} // namespace
