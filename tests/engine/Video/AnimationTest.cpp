/*
 * Writes small animation files into a temporary folder, loads them and checks the sampled bone
 * matrices, the file left on disk and the errors raised. Version 1.0 files hold 16 numbers per
 * frame; files without a version describe frames by scale, rotation and position and are rewritten
 * as 1.0 while loading. Sampling maps the times from 0 to the duration onto the first to the last
 * frame and blends neighbouring frames. The texts run through the matrix by columns while the
 * Matrix constructor takes rows, so expected matrices look transposed beside the file text.
 */
#include "engine/Video/Animation.h"

#include "engine/Core/Exception.h"
#include "tests/engine/Video/VideoTesting.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using orvek::core::Matrix;
using orvek::video::Animation;

// A version 1.0 file of one bone whose frame k is the identity with the
// translation (k, 10 k, 100 k) and the entry 0 equal to 1 + k.
std::string currentFile(unsigned int frames, unsigned int frameRate) {
    std::string text = "<animation version=\"1.0\" bones=\"1\" frames=\"" + std::to_string(frames) +
                       "\" frameRate=\"" + std::to_string(frameRate) + "\"><bone name=\"Root\">";
    for (unsigned int k = 0; k < frames; ++k) {
        // Column order puts the translation at entries 12 to 14 and the bottom row at 3, 7, 11 and
        // 15. Values that grow with k let a test read from a sample which frames it came from.
        text += std::to_string(1 + k) + " 0 0 0 0 1 0 0 0 0 1 0 " + std::to_string(k) + " " + std::to_string(10 * k) +
                " " + std::to_string(100 * k) + " 1\n";
    }
    return text + "</bone></animation>";
}

class AnimationTest : public ::testing::Test {
protected:
    std::string write(const std::string& text) {
        testsupport::writeFile(path, text);
        return path;
    }
    // The folder must be declared before the path, which is built from it.
    testsupport::TemporaryDirectory folder{"AnimationTest"};
    std::string path = folder.string() + "/Walk.xml";
};

TEST_F(AnimationTest, DurationsAndSamples) {
    struct Case {
        unsigned int frames;
        unsigned int frameRate;
        unsigned int duration;
    };
    // The duration is frames * 1000 / frameRate in whole milliseconds, rounded down: 10 frames at
    // 3 per second give 3333, and one frame at 30 gives 33.
    for (const Case& c : {Case{30, 24, 1250}, Case{10, 3, 3333}, Case{3, 3, 1000}, Case{1, 30, 33}}) {
        Animation animation("Walk", write(currentFile(c.frames, c.frameRate)));
        EXPECT_EQ(animation.getDuration(), c.duration) << c.frames << " / " << c.frameRate;
        EXPECT_EQ(animation.getFrames(), c.frames);
        // Time 0 and the duration give the first and the last frame exactly; one more starts again.
        EXPECT_EQ(animation.getBones(0)[0][12], 0.0f);
        EXPECT_EQ(animation.getBones(c.duration)[0][12], float(c.frames - 1));
        // The duration itself is still a valid time, so the cycle is one millisecond longer than
        // it. Wrapping at the duration instead would give time 1 here, which for 30 frames in 1250
        // ms is 29 / 1250, about 0.023, and not 0.
        EXPECT_EQ(animation.getBones(c.duration + 1)[0][12], 0.0f);
    }
    Animation three("Walk", write(currentFile(3, 3)));
    // Three frames have two intervals in 1000 ms, so 250 ms lies at 0.25 * 2 = 0.5, midway between
    // frames 0 and 1. Entry 0 is then (1 + 2) / 2 and entry 13 is (0 + 10) / 2.
    const Matrix halfway = three.getBones(250)[0];
    EXPECT_FLOAT_EQ(halfway[0], 1.5f);
    EXPECT_FLOAT_EQ(halfway[12], 0.5f);
    EXPECT_FLOAT_EQ(halfway[13], 5.0f);
    EXPECT_FLOAT_EQ(halfway[15], 1.0f) << "the bottom row is frame 0's";
    EXPECT_EQ(three.getBoneNames(), std::vector<std::string>{"Root"});
}

TEST_F(AnimationTest, ShortBoneTextsKeepIdentityEntries) {
    std::string numbers;
    for (int i = 1; i <= 20; ++i) {
        numbers += std::to_string(i) + " ";
    }
    // Two frames need 32 numbers and the text has 20: frame 0 takes 1 to 16, frame 1 takes 17 to
    // 20 as its first column and keeps the identity elsewhere. The bones attribute is left out and
    // is not required.
    Animation animation("Walk", write("<animation version=\"1.0\" frames=\"2\" frameRate=\"1\"><bone name=\"A\">" +
                                      numbers + "</bone></animation>"));
    const std::vector<Matrix> last = animation.getBones(animation.getDuration());
    EXPECT_EQ(last[0], Matrix(17, 0, 0, 0, 18, 1, 0, 0, 19, 0, 1, 0, 20, 0, 0, 1));
    EXPECT_EQ(animation.getBones(0)[0][15], 16.0f);
}

TEST_F(AnimationTest, OldFilesAreRewrittenInTheCurrentVersion) {
    // The frames leave out elements and attributes on purpose, so that the defaults are tested
    // too: an empty frame is the identity, and a scale with only x leaves y and z at 1.
    const std::string old = "<animation frames=\"2\" frameRate=\"4\">"
                            "<bone name=\"Arm &quot;left&quot;\"><frame/>"
                            "<frame><scale x=\"2\"/><position x=\"1\" y=\"2\" z=\"3\"/></frame></bone>"
                            "<bone name=\"Leg\"><frame><rotation z=\"1\" w=\"0\"/></frame><frame/></bone>"
                            "</animation>";
    Animation animation("Walk", write(old));
    ASSERT_EQ(animation.getBoneNames().size(), 2u);
    EXPECT_EQ(animation.getBoneNames()[0], "Arm \"left\"");
    EXPECT_EQ(animation.getBones(0)[0], Matrix());
    // The position stays (1, 2, 3) although x is scaled by 2, so the scale does not act on the
    // translation.
    EXPECT_EQ(animation.getBones(animation.getDuration())[0], Matrix(2, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1));
    const Matrix halfTurn = animation.getBones(0)[1];
    // The quaternion with z 1 and w 0 is a half turn about z, which takes x to -x: 1 - 2 * 1 * 1 =
    // -1.
    EXPECT_NEAR(halfTurn.getEntry(0, 0), -1.0f, 1e-6f);

    const std::string written = testsupport::readFile(path);
    const std::vector<std::string> expectedStart = {
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
        "<animation version=\"1.0\" bones=\"2\" frames=\"2\" frameRate=\"4\">",
        "\t<bone name=\"Arm &quot;left&quot;\">",
        "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1",
    };
    std::vector<std::string> lines;
    std::string line;
    std::istringstream stream(written);
    while (std::getline(stream, line)) {
        lines.push_back(line);
    }
    // Two heading lines, then for each bone an opening line, two frames and a closing line, then
    // the end tag: 11 in all. The check has to stop the test on failure because the comparisons
    // below read lines by position.
    ASSERT_EQ(lines.size(), 2u + 2u * (1u + 2u + 1u) + 1u);
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), lines.begin()));
    EXPECT_EQ(lines.back(), "</animation>");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.string()), {}), 1)
        << "nothing is left beside the file";

    // The new file reads back as the same animation and writes the same text.
    Animation again("Walk", path);
    EXPECT_EQ(again.getBoneNames(), animation.getBoneNames());
    EXPECT_EQ(again.toText(), written);
}

TEST_F(AnimationTest, RefusedFiles) {
    struct Case {
        const char* label;
        std::string text;
        std::string message;
    };
    // Messages are matched as parts of the whole text. The 92 and 94 bytes in them are the lengths
    // of those cases' own file texts, so changing such a text means changing its number.
    const Case cases[] = {
        {"no frame rate", "<animation version=\"1.0\" frames=\"2\"/>", "No such node"},
        {"frame rate 0", "<animation version=\"1.0\" frames=\"2\" frameRate=\"0\"/>", "frame rate above 0"},
        {"no frames", "<animation version=\"1.0\" frames=\"0\" frameRate=\"24\"/>", "at least one frame"},
        {"a bone of fewer frames",
         "<animation frames=\"3\" frameRate=\"24\"><bone name=\"A\"><frame/><frame/></bone></animation>",
         "has 2 frames, not 3"},
        {"a bone without a name", "<animation version=\"1.0\" frames=\"1\" frameRate=\"1\"><bone>1</bone></animation>",
         "No such node"},
        {"not an animation", "<mesh/>", "No such node"},
        {"negative frames", "<animation version=\"1.0\" frames=\"-5\" frameRate=\"24\"/>",
         "\"-5\" is not an unsigned integer."},
        {"a frame rate that is no number", "<animation version=\"1.0\" frames=\"2\" frameRate=\"24fps\"/>",
         "\"24fps\" is not an unsigned integer."},
        // Frame counts far beyond what the file holds are refused before
        // their memory is taken, naming the file.
        {"three million frames in a few bytes",
         "<animation version=\"1.0\" frames=\"3000000\" frameRate=\"24\"><bone name=\"A\">1</bone></animation>",
         "Walk.xml\" gives 1 bones 3000000 frames each, more than its 92 bytes can describe."},
        {"a second bone beyond the file's size",
         "<animation version=\"1.0\" frames=\"2\" frameRate=\"1\"><bone name=\"A\"/><bone name=\"B\"/></animation>",
         "gives 2 bones 2 frames each, more than its 94 bytes can describe."},
        {"an old file of three million frames",
         "<animation frames=\"3000000\" frameRate=\"24\"><bone name=\"A\"><frame/></bone></animation>",
         "Bone \"A\" of animation file \"" },
        // A name with a control character would be written back raw and the
        // file would no longer read: refused, and an old file is not converted.
        {"an old file naming a bone with a zero character",
         "<animation frames=\"1\" frameRate=\"1\"><bone name=\"A&#0;\"><frame/></bone></animation>",
         "Walk.xml\" names a bone with a control character."},
        {"an old file naming a bone with a line break",
         "<animation frames=\"1\" frameRate=\"1\"><bone name=\"A&#10;B\"><frame/></bone></animation>",
         "names a bone with a control character."},
        {"a current file naming a bone with an escape character",
         "<animation version=\"1.0\" frames=\"1\" frameRate=\"1\"><bone name=\"&#27;[31m\">"
         "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bone></animation>",
         "names a bone with a control character."},
    };
    for (const Case& c : cases) {
        write(c.text);
        try {
            Animation animation("Walk", path);
            ADD_FAILURE() << c.label;
        } catch (const orvek::core::Exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.label << ": " << error.what();
        }
        // This matters most for the cases without a version: they must be refused before the
        // rewriting starts, or the user's file would be lost.
        EXPECT_EQ(testsupport::readFile(path), c.text) << c.label << ": the file stays";
    }
    const std::string future = "<animation version=\"2.0\" frames=\"2\" frameRate=\"1\"><bone name=\"A\"/></animation>";
    // An unknown version is no error: the animation loads without bones and the file is neither
    // converted nor touched.
    Animation later("Walk", write(future));
    EXPECT_TRUE(later.getBones(0).empty());
    EXPECT_EQ(testsupport::readFile(path), future);
}

TEST_F(AnimationTest, UnloadKeepsTheCounts) {
    Animation animation("Walk", write(currentFile(30, 24)));
    animation.unload();
    EXPECT_TRUE(animation.getBoneNames().empty());
    EXPECT_TRUE(animation.getBones(0).empty());
    EXPECT_EQ(animation.getFrames(), 30u);
    EXPECT_EQ(animation.getFrameRate(), 24u);
    EXPECT_EQ(animation.getDuration(), 1250u);
    // A file of another version read later keeps them too.
    write("<animation version=\"2.0\" frames=\"2\" frameRate=\"1\"/>");
    animation.load();
    // Had the counts been taken from the new file, they would be 2 frames and 2000 ms.
    EXPECT_EQ(animation.getFrames(), 30u);
    EXPECT_EQ(animation.getDuration(), 1250u);
}

TEST_F(AnimationTest, TheBlendLeavesTheBottomRowToTheLowerFrame) {
    // Frame 1's bottom row differs from frame 0's: only the upper three rows blend.
    Animation animation("Walk", write("<animation version=\"1.0\" frames=\"3\" frameRate=\"3\"><bone name=\"A\">"
                                      "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n"
                                      "3 4 5 40 7 8 9 80 11 12 13 120 15 16 17 160\n"
                                      "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n</bone></animation>"));
    // Again midway between frames 0 and 1: the first column is (1 + 3) / 2, (2 + 4) / 2 and (3 +
    // 5) / 2, then frame 0's 4. Blending the bottom row as well would give (4 + 40) / 2 = 22
    // there.
    const Matrix halfway = animation.getBones(250)[0];
    EXPECT_EQ(halfway, Matrix(2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16, 4, 8, 12, 16));
    const Animation::Bone doubling = {Matrix(), Matrix(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2)};
    // A quarter of the way from 1 to 2 is 1.25 on the diagonal, while the last entry stays 1
    // although the second matrix has a 2 there.
    EXPECT_EQ(Animation::getTransformation(0.25f, doubling),
              Matrix(1.25f, 0, 0, 0, 0, 1.25f, 0, 0, 0, 0, 1.25f, 0, 0, 0, 0, 1))
        << "the bottom-right entry is frame 0's";
}

} // namespace
