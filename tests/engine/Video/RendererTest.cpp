/*
 * Checks the renderer in two ways. The first tests use a Renderer without a GL context and cover
 * matrix building, the matrices derived from model, view and projection, row flipping and the
 * limits of the texture channel table. The later ones open a videotesting::Context, take the
 * renderer it holds and compare the renderer's cached state with what GL itself reports. Several
 * of these change GL directly, so that a skipped call can be told from a repeated one.
 */
#include "engine/Video/Renderer.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Math.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "tests/engine/Core/MathsTesting.h"
#include "tests/engine/Video/VideoTesting.h"

#include <gtest/gtest.h>

namespace {

using orvek::core::Math;
using orvek::core::Matrix;
using orvek::core::Vector;
using orvek::video::Renderer;
using orvek::video::Texture;

// Divides by w after the multiplication, so the results can be compared in normalized device
// coordinates, where the visible range is -1 to 1 on each axis.
Vector project(const Matrix& matrix, const Vector& point) {
    Vector clip = matrix * point;
    return clip.homogenize();
}

TEST(Renderer, MatrixBuilders) {
    const Renderer renderer;
    // The display's 2D projection: y grows downwards from the top left corner.
    const Matrix ortho = renderer.getOrthographicProjection(0.0f, 800.0f, 600.0f, 0.0f, -1.0f, 1.0f);
    // With left 0 and right 800, x maps to 2x/800 - 1, so 400 gives 0. Bottom is 600 and top is 0,
    // which turns y over: 0 gives +1 and 600 gives -1.
    expectNear(project(ortho, Vector(0.0f, 0.0f, 0.0f, 1.0f)), Vector(-1.0f, 1.0f, 0.0f, 1.0f));
    expectNear(project(ortho, Vector(800.0f, 600.0f, 0.0f, 1.0f)), Vector(1.0f, -1.0f, 0.0f, 1.0f));
    expectNear(project(ortho, Vector(400.0f, 300.0f, 0.0f, 1.0f)), Vector(0.0f, 0.0f, 0.0f, 1.0f));

    const Matrix perspective = renderer.getPerspectiveProjection(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 100.0f);
    expectNear(perspective.getRow(0), Vector(1.0f, 0.0f, 0.0f, 0.0f));
    expectNear(perspective.getRow(1), Vector(0.0f, 1.0f, 0.0f, 0.0f));
    // With near 1 and far 100 the depth row holds -(100+1)/(100-1) and -2*100*1/(100-1). At z = -1
    // this gives (101-200)/99 = -1 with w = 1; at z = -100 it gives (10100-200)/99 = 100 with w =
    // 100, so the depth is 1.
    expectNear(perspective.getRow(2), Vector(0.0f, 0.0f, -101.0f / 99.0f, -200.0f / 99.0f));
    expectNear(perspective.getRow(3), Vector(0.0f, 0.0f, -1.0f, 0.0f));
    // The near plane maps to depth -1 and the far plane to +1.
    EXPECT_NEAR(project(perspective, Vector(0.0f, 0.0f, -1.0f, 1.0f)).getZ(), -1.0f, 1e-5f);
    EXPECT_NEAR(project(perspective, Vector(0.0f, 0.0f, -100.0f, 1.0f)).getZ(), 1.0f, 1e-4f);

    // The eye already looks down the negative z axis with y up, so no rotation is left and the
    // view is just the shift by -5.
    const Matrix lookAt = Renderer::getLookAtView(Vector(0.0f, 0.0f, 5.0f), Vector(0.0f, 0.0f, 0.0f),
                                                  Vector(0.0f, 1.0f, 0.0f));
    expectNear(lookAt, Math::getTranslation(Vector(0.0f, 0.0f, -5.0f)));

    // Looking along +x from the origin: the centre lies on the negative z axis of the eye.
    const Matrix side = Renderer::getLookAtView(Vector(0.0f, 0.0f, 0.0f), Vector(3.0f, 0.0f, 0.0f),
                                                Vector(0.0f, 1.0f, 0.0f));
    expectNear(side * Vector(3.0f, 0.0f, 0.0f, 1.0f), Vector(0.0f, 0.0f, -3.0f, 1.0f));
    expectNear(side * Vector(0.0f, 2.0f, 0.0f, 1.0f), Vector(0.0f, 2.0f, 0.0f, 1.0f));

    // An eye on the centre gives rows of zeros, not an error.
    const Matrix degenerate = Renderer::getLookAtView(Vector(1.0f, 1.0f, 1.0f), Vector(1.0f, 1.0f, 1.0f),
                                                      Vector(0.0f, 1.0f, 0.0f));
    expectNear(degenerate.getRow(0), Vector(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST(Renderer, DerivedMatricesFollowTheirInputs) {
    Renderer renderer;
    // These references are taken once and read after each setter below. That works only while the
    // getters return the renderer's own matrices and the setters update them in place.
    const Matrix& modelView = renderer.getModelViewMatrix();
    const Matrix& modelViewProjection = renderer.getModelViewProjectionMatrix();

    // Translation, scale and rotation are mixed because their products depend on the order; a
    // swapped multiplication would show up in the comparisons.
    const Matrix model = Math::getTranslation(Vector(1.0f, 2.0f, 3.0f)) * Math::getScale(Vector(2.0f, 2.0f, 2.0f));
    const Matrix view = Math::getRotation(Vector(0.0f, 0.0f, 1.0f), 30.0f);
    const Matrix projection = renderer.getPerspectiveProjection(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 10.0f);
    const Matrix inverseProjection = projection.getInverse();

    renderer.setModelMatrix(model);
    expectNear(modelView, model);
    renderer.setViewMatrix(view, view.getInverse());
    expectNear(modelView, view * model);
    // The projection is still the identity here, so both products are equal.
    expectNear(modelViewProjection, view * model);
    expectNear(renderer.getInverseViewMatrix(), view.getInverse());

    renderer.setProjectionMatrix(projection, inverseProjection);
    expectNear(modelView, view * model);
    expectNear(modelViewProjection, projection * view * model);
    // Compared exactly, since the inverse is stored as it was passed and not computed from the
    // projection.
    EXPECT_EQ(renderer.getInverseProjectionMatrix(), inverseProjection);

    // A later model matrix goes through both products.
    const Matrix other = Math::getTranslation(Vector(-4.0f, 0.0f, 1.0f));
    renderer.setModelMatrix(other);
    expectNear(modelViewProjection, projection * view * other);

    // Inverses and the normal matrix change only on request.
    EXPECT_EQ(renderer.getInverseModelMatrix(), Matrix());
    // The order of these calls matters: the normal matrix is the transpose of the stored inverse
    // model-view. Asked for before that inverse is computed, it comes out as the identity; after
    // setInverseModelViewMatrix() the same call gives the real one.
    renderer.setNormalMatrix();
    EXPECT_EQ(renderer.getNormalMatrix(), Matrix()) << "transpose of the never computed inverse model-view";
    renderer.setInverseModelMatrix();
    renderer.setInverseModelViewMatrix();
    renderer.setInverseModelViewProjectionMatrix();
    expectNear(renderer.getInverseModelMatrix() * other, Matrix());
    // The tolerance is wider for these two because rounding errors add up through the longer
    // products and their inverses.
    expectNear(renderer.getInverseModelViewMatrix() * modelView, Matrix(), 1e-4f);
    expectNear(renderer.getInverseModelViewProjectionMatrix() * modelViewProjection, Matrix(), 1e-4f);
    renderer.setNormalMatrix();
    expectNear(renderer.getNormalMatrix(), renderer.getInverseModelViewMatrix().getTranspose());

    // The orthographic set-up resets view and model and keeps the inverses passed before.
    renderer.setOrthographicProjection(0.0f, 800.0f, 600.0f, 0.0f, -1.0f, 1.0f);
    EXPECT_EQ(renderer.getViewMatrix(), Matrix());
    EXPECT_EQ(renderer.getModelMatrix(), Matrix());
    EXPECT_EQ(modelView, Matrix());
    // With view and model back at the identity, the full product is the projection alone.
    EXPECT_EQ(modelViewProjection, renderer.getProjectionMatrix());
    EXPECT_EQ(renderer.getInverseProjectionMatrix(), inverseProjection);
    // Uses the same planes as the projection above, and view and model are still the identity, so
    // the product must equal that matrix again.
    renderer.setPerspectiveProjection(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 10.0f);
    expectNear(modelViewProjection, projection);
}

// The second argument of flipRows is the row length in bytes, here 2. Rows swap places while the
// bytes inside a row keep their order, and with an odd height the middle row stays: {3, 4} in the
// case of height 3.
TEST(Renderer, FlipRows) {
    struct Case {
        unsigned int height;
        std::vector<unsigned char> before;
        std::vector<unsigned char> after;
    };
    const Case cases[] = {
        {1, {1, 2}, {1, 2}},
        {2, {1, 2, 3, 4}, {3, 4, 1, 2}},
        {3, {1, 2, 3, 4, 5, 6}, {5, 6, 3, 4, 1, 2}},
        {4, {1, 2, 3, 4, 5, 6, 7, 8}, {7, 8, 5, 6, 3, 4, 1, 2}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> pixels = c.before;
        Renderer::flipRows(pixels, 2, c.height);
        EXPECT_EQ(pixels, c.after) << "height " << c.height;
    }
}

TEST(Renderer, ChannelsOutsideTheTableAreRefused) {
    Renderer renderer;
    // The table has 16 channels, so 15 is the last valid index and 16 the first refused one. The
    // refused setTexture() must also leave the active channel at 0.
    EXPECT_EQ(renderer.getTexture(15), nullptr);
    EXPECT_THROW(renderer.getTexture(16), orvek::core::Exception);
    EXPECT_THROW(renderer.setTexture(nullptr, 16), orvek::core::Exception);
    EXPECT_EQ(renderer.getActiveTextureChannel(), 0u);
}

// Holds room for one value, so it suits state that GL answers with a single integer. GL_VIEWPORT
// writes four and is read into an array instead.
GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

TEST(Renderer, StartingStateAndCachedSwitches) {
    videotesting::Context context;
    Renderer& renderer = *context->getRenderer();

    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_MULTISAMPLE));
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(integer(GL_PACK_ALIGNMENT), 1);
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 1);

    // Cached switches skip the GL call when the flag is unchanged: change GL
    // behind the renderer's back and see that a repeated request leaves it.
    glDisable(GL_BLEND);
    renderer.setBlending(true);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // Switching off and on again changes the cached flag twice, so GL is called and gets back in
    // step with the renderer.
    renderer.setBlending(false);
    renderer.setBlending(true);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    renderer.setDepthTest(true);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    renderer.setDepthTest(false);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

    renderer.setCullFace(Renderer::CULL_FRONT);
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_FRONT);
    renderer.setCullFace(Renderer::CULL_NONE);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    // A value outside the named modes is accepted without an error, and culling stays off. Going
    // back to CULL_BACK must both enable culling again and set the face, since GL still holds
    // GL_FRONT.
    renderer.setCullFace(7);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    renderer.setCullFace(Renderer::CULL_BACK);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);

    // GL takes whole pixels and the fractions are cut off, not rounded: 1.9 becomes 1 and 30.7
    // becomes 30.
    renderer.setViewport(Vector(1.9f, 2.0f), Vector(30.7f, 40.0f));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 1);
    EXPECT_EQ(viewport[2], 30);
}

TEST(Renderer, TextureChannelsSwitchUnitAndBindingSeparately) {
    videotesting::Context context;
    Renderer& renderer = *context->getRenderer();
    const Vector size(4.0f, 4.0f);
    // Declared after the context, so the textures are destroyed while it still exists.
    Texture first(*context, "First", size, Texture::RGBA8, Texture::LINEAR);
    Texture second(*context, "Second", size, Texture::RGBA8, Texture::LINEAR);

    renderer.setTexture(&first, 3);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(first.getID()));

    // Unbind unit 3 behind the renderer's back, go to unit 0 (which holds
    // what the uploads left), then ask for the same texture on 3 again: only
    // the unit switches, no bind is issued.
    glBindTexture(GL_TEXTURE_2D, 0);
    renderer.setTexture(&second, 0);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    renderer.setTexture(&first, 3);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
    // Binds by hand what the renderer believes is on unit 3, so that GL and the cached table agree
    // again for the rest of the test.
    glBindTexture(GL_TEXTURE_2D, first.getID());
    EXPECT_EQ(renderer.getTexture(0), &second);

    // A null texture still selects the unit and binds 0 there.
    renderer.setTexture(nullptr, 2);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);

    // Releasing a texture empties every channel that held it.
    first.release();
    EXPECT_EQ(renderer.getTexture(3), nullptr);
    EXPECT_EQ(first.getID(), 0u);
    // A second release is harmless: the ID is already 0, and the other texture keeps its channel.
    first.release();
    EXPECT_EQ(renderer.getTexture(0), &second);
}

TEST(Renderer, GetPixelsGivesTheTopRowFirst) {
    videotesting::Context context;
    Renderer& renderer = *context->getRenderer();
    // The texture's first row is GL's row 0, the bottom row: red at the
    // bottom, then green, blue at the top.
    std::vector<unsigned char> image;
    const unsigned char rows[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (const auto& row : rows) {
        for (int column = 0; column < 4; ++column) {
            image.insert(image.end(), row, row + 3);
        }
    }
    Texture target(*context, "Target", Vector(4.0f, 3.0f), Texture::RGB8, image);
    // Attaching the texture to a framebuffer makes its known pixels the source that getPixels()
    // reads, so the result does not depend on anything drawn in a window.
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, target.getID(), 0);
    ASSERT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_EXT));

    const std::vector<unsigned char> pixels = renderer.getPixels(Vector(4.0f, 3.0f));
    // Three bytes per pixel without alpha, 36 in all. This stops the test on a wrong size, because
    // the loops below index up to the last byte.
    ASSERT_EQ(pixels.size(), 4u * 3u * 3u);
    const unsigned char expected[3][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            for (int channel = 0; channel < 3; ++channel) {
                // Pixels lie row by row: row 1, column 2 starts at (1 * 4 + 2) * 3 = 18.
                EXPECT_EQ(pixels[(row * 4 + column) * 3 + channel], expected[row][channel])
                    << "row " << row << " column " << column;
            }
        }
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glDeleteFramebuffersEXT(1, &framebuffer);
}

} // namespace
