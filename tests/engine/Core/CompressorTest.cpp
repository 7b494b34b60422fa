/*
 * Exercises gzip compression and decompression of strings and files on real files inside a
 * temporary directory. Tests write a file through Compressor or directly, sometimes cut it short
 * or alter chosen bytes, then read it back and compare the bytes, the exception text or the last
 * logged warning. Write failures are provoked in a forked child with a lowered file size limit,
 * and the parent judges the child's exit status and the files left behind. Directory listings show
 * that no intermediate file survives, whether the operation succeeded or failed.
 */
#include "engine/Core/Compressor.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "tests/support/LoggerState.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using orvek::core::Compressor;
using orvek::core::Exception;
namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so files made by one test are not seen by
// the next.
class CompressorTest : public ::testing::Test {
protected:

    std::string file(const std::string& name) const { return directory + "/" + name; }

    static std::string read(const std::string& path) { return testsupport::readFile(path); }
    // The stream closes when it goes out of scope, so the bytes are in the file before the caller
    // goes on. Binary mode keeps them unchanged.
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    // The fixed seed makes equal calls return equal bytes, so failures repeat. Such bytes hardly
    // compress, which lets tests count on compressed output about as large as the input.
    static std::string noise(std::size_t size) {
        std::mt19937 generator(7);
        std::string bytes(size, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(generator() & 0xFF);
        }
        return bytes;
    }
    // Directory iteration has no defined order, so callers expecting several names sort the result
    // first.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    // Turns the outcome of a call into text: the exception's message, or "no exception" when the
    // call returns. Other exception types pass through and fail the test.
    template <typename Action>
    static std::string failure(Action action) {
        try {
            action();
        } catch (const Exception& e) {
            return e.what();
        }
        return "no exception";
    }

    // Must stay declared before the path below, because members are initialised in declaration
    // order and that path is read from this object.
    testsupport::TemporaryDirectory temporary{"CompressorTest"};
    const std::string directory = temporary.string();
};

TEST_F(CompressorTest, DataRoundTripsAtEveryLevel) {
    // The gzip header's extra-flags byte tells the fastest (4) and the best (2) levels.
    struct Case {
        int level;
        unsigned char extraFlags;
    };
    // In zlib itself level -1 stands for 6, whose flag byte is 0. The 4 expected here means -1
    // gets a fast level instead.
    const Case cases[] = {{-1, 4}, {0, 4}, {1, 4}, {6, 0}, {9, 2}};
    // Covers no data, data far below one buffer, incompressible data ending 17 bytes into a
    // buffer, and a highly repetitive run of exactly five buffers.
    const std::string texts[] = {"", "saved world", noise(Compressor::BUFFER_LENGTH * 3 + 17),
                                 std::string(Compressor::BUFFER_LENGTH * 5, 'a')};
    for (const Case& c : cases) {
        for (const std::string& text : texts) {
            // The same path is used for each combination, so all writes after the first also
            // replace an existing file.
            const std::string path = file("save.gz");
            Compressor().compressData(text, path, c.level);
            const std::string stored = read(path);
            // A gzip header has 10 fixed bytes, present even for empty data. The assertion stops
            // the test before the indexing below could run past the end.
            ASSERT_GE(stored.size(), 10u);
            // The two gzip identification bytes. The cast matters because plain char may be
            // signed, and 0x8B would then compare as a negative number.
            EXPECT_EQ(static_cast<unsigned char>(stored[0]), 0x1F);
            EXPECT_EQ(static_cast<unsigned char>(stored[1]), 0x8B);
            EXPECT_EQ(stored[3], 0) << "no file name or other optional fields";
            EXPECT_EQ(static_cast<unsigned char>(stored[8]), c.extraFlags) << "level " << c.level;
            EXPECT_EQ(Compressor().uncompressFile(path), text) << "level " << c.level << ", size " << text.size();
        }
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"save.gz"}) << "no temporary file left";
}

TEST_F(CompressorTest, PlainFilesReadThrough) {
    // The text does not start with the gzip identification bytes, so the reader must hand it back
    // as it is.
    const std::string bytes = "not compressed\n" + noise(40000);
    write(file("plain"), bytes);
    EXPECT_EQ(Compressor().uncompressFile(file("plain")), bytes);
}

TEST_F(CompressorTest, FilesRoundTrip) {
    const std::string bytes = noise(Compressor::BUFFER_LENGTH * 2 + 5) + std::string(70000, 'x');
    write(file("source"), bytes);
    Compressor().compressFile(file("source"), file("packed"), 6);
    // Needed because plain files read through unchanged: if compressFile merely copied its input,
    // the round trip below would still succeed.
    EXPECT_NE(read(file("packed")), bytes);
    EXPECT_EQ(Compressor().uncompressFile(file("packed")), bytes);
    Compressor().uncompressFile(file("packed"), file("unpacked"));
    EXPECT_EQ(read(file("unpacked")), bytes);

    // With no data there is nothing to write, yet the output file must still be created.
    write(file("empty"), "");
    Compressor().compressFile(file("empty"), file("empty.gz"), 9);
    Compressor().uncompressFile(file("empty.gz"), file("empty.out"));
    EXPECT_TRUE(fs::exists(file("empty.out")));
    EXPECT_EQ(read(file("empty.out")), "");
}

TEST_F(CompressorTest, DamagedFileYieldsWhatCameBeforeTheDamage) {
    const std::string bytes = noise(100000);
    Compressor().compressData(bytes, file("save.gz"), 6);
    // Noise of 100000 bytes stays about that large when compressed, so cutting at 50000 removes
    // the end of the data along with the trailer.
    fs::resize_file(file("save.gz"), 50000);
    testsupport::LoggerState state;
    state.quiet();
    const std::string back = Compressor().uncompressFile(file("save.gz"));
    // How much is recovered is left open; it must be shorter than the original and an exact prefix
    // of it. The warning has to report that same length.
    EXPECT_LT(back.size(), bytes.size());
    EXPECT_EQ(back, bytes.substr(0, back.size()));
    EXPECT_TRUE(orvek::core::logger.getLastMessage().ends_with(
        "\"" + file("save.gz") + "\" is damaged (unexpected end of file); only the " + std::to_string(back.size()) +
        " bytes before the damage were read."))
        << orvek::core::logger.getLastMessage();
}

// A file whose data is whole but whose check fails still yields all of it.
TEST_F(CompressorTest, BadChecksumKeepsTheWholeData) {
    testsupport::LoggerState state;
    state.quiet();
    const std::string text = "a small saved world";
    Compressor().compressData(text, file("save.gz"), 6);
    std::string bytes = read(file("save.gz"));
    struct Case {
        const char* label;
        std::size_t offsetFromEnd;  // the trailer: CRC-32, then the length
        const char* reason;
    };
    // The gzip trailer is eight bytes, so offset 8 from the end is the first CRC byte and offset 2
    // the third of four length bytes. The stored length 19 thus becomes 19 + 0x55 * 65536. The CRC
    // is compared first, so it must be intact for the length error to appear.
    const Case cases[] = {{"checksum", 8, "incorrect data check"}, {"length", 2, "incorrect length check"}};
    for (const Case& c : cases) {
        std::string damaged = bytes;
        // XOR with a nonzero value is sure to change the byte. Working on a fresh copy keeps the
        // two kinds of damage apart.
        damaged[damaged.size() - c.offsetFromEnd] ^= 0x55;
        write(file("damaged.gz"), damaged);
        EXPECT_EQ(Compressor().uncompressFile(file("damaged.gz")), text) << c.label;
        EXPECT_TRUE(orvek::core::logger.getLastMessage().ends_with(
            "Warning: \"" + file("damaged.gz") + "\" is damaged (" + c.reason + "); only the " +
            std::to_string(text.size()) + " bytes before the damage were read."))
            << orvek::core::logger.getLastMessage();
        // Writing to a file must keep the data just as returning it does.
        Compressor().uncompressFile(file("damaged.gz"), file("out"));
        EXPECT_EQ(read(file("out")), text) << c.label;
    }
}

// Damage past the first chunk keeps every byte before it, not only whole chunks.
TEST_F(CompressorTest, DamageKeepsEveryByteBeforeIt) {
    testsupport::LoggerState state;
    state.quiet();
    std::string text;
    // Grows the text past one buffer by at least 5000 bytes, so the damage comes after a full
    // chunk plus a partial one.
    for (int i = 0; text.size() < Compressor::BUFFER_LENGTH + 5000; ++i) {
        text += "turn " + std::to_string(i) + " of the world; ";
    }
    Compressor().compressData(text, file("first.gz"), 6);
    Compressor().compressData("second member", file("second.gz"), 6);
    const std::string first = read(file("first.gz"));
    std::string second = read(file("second.gz"));
    // Two members read as one text; data after the last member that is not gzip is ignored.
    write(file("whole.gz"), first + second + "trailing bytes");
    // Without time stamps the last message can be compared as a whole. The message logged next is
    // a marker: if it is still the last one after reading, no warning was issued.
    orvek::core::logger.setPrintTimeStamps(false);
    orvek::core::logger.logInfo("before");
    EXPECT_EQ(Compressor().uncompressFile(file("whole.gz")), text + "second member");
    EXPECT_EQ(orvek::core::logger.getLastMessage(), "before") << "no warning for a whole file";

    // Both offsets lie in the second member's header: byte 2 must be 8 for deflate, and the top
    // three bits of byte 3 are reserved. The identification bytes stay intact, so the member still
    // counts as gzip and is reported as damaged instead of being ignored like trailing bytes.
    const struct {
        const char* label;
        std::size_t offset;
        char value;
    } damages[] = {{"compression method", 2, 9}, {"reserved flags", 3, static_cast<char>(0xE0)}};
    for (const auto& damage : damages) {
        std::string broken = second;
        broken[damage.offset] = damage.value;
        write(file("broken.gz"), first + broken);
        // The first member is kept in full and the second contributes nothing.
        EXPECT_EQ(Compressor().uncompressFile(file("broken.gz")), text) << damage.label;
        EXPECT_NE(orvek::core::logger.getLastMessage().find("is damaged"), std::string::npos) << damage.label;
    }
}

// A few kilobytes that inflate to far more than the reader allows are refused
// before they fill memory or disk.
TEST_F(CompressorTest, InflatedSizeIsCapped) {
    // 16 MiB of zeros shrinks roughly a thousandfold, to around 16 KiB; the assertion below
    // confirms that the input really is tiny.
    Compressor().compressData(std::string(16 << 20, '\0'), file("bomb.gz"), 9);
    ASSERT_LT(fs::file_size(file("bomb.gz")), 32u * 1024u);
    // Existing contents let the test see whether a refused read touches its target.
    write(file("out"), "old contents");

    Compressor reader;
    EXPECT_EQ(reader.getMaximumSize(), Compressor::DEFAULT_MAXIMUM_SIZE);
    // 1 << 20 is the 1048576 quoted in the expected message.
    reader.setMaximumSize(1 << 20);
    const std::string expected =
        "\"" + file("bomb.gz") + "\" uncompresses to more than 1048576 bytes, the most a file may hold.";
    std::string text = failure([&] { reader.uncompressFile(file("bomb.gz")); });
    EXPECT_TRUE(text.ends_with(": Error: " + expected)) << text;
    text = failure([&] { reader.uncompressFile(file("bomb.gz"), file("out")); });
    EXPECT_TRUE(text.ends_with(": Error: " + expected)) << text;
    EXPECT_EQ(read(file("out")), "old contents");
    std::vector<std::string> names = entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"bomb.gz", "out"})) << "no temporary file left";

    // Exactly the cap is allowed, one byte more is not; plain files count the same.
    const std::string data = noise(3 * Compressor::BUFFER_LENGTH + 1);
    Compressor().compressData(data, file("data.gz"), 6);
    write(file("plain"), data);
    for (const char* name : {"data.gz", "plain"}) {
        // The limit is inclusive: exactly this many bytes pass, and lowering it by one makes the
        // same file fail. The reader has already thrown by now, so this also shows it stays usable
        // after a refusal.
        reader.setMaximumSize(data.size());
        EXPECT_EQ(reader.uncompressFile(file(name)), data) << name;
        reader.setMaximumSize(data.size() - 1);
        text = failure([&] { reader.uncompressFile(file(name)); });
        EXPECT_TRUE(text.ends_with("uncompresses to more than " + std::to_string(data.size() - 1) +
                                   " bytes, the most a file may hold."))
            << name << ": " << text;
    }
}

TEST_F(CompressorTest, OpenFailuresThrowTheSystemText) {
    // The system's text for a file or directory that does not exist. It also appears below when
    // the target's parent directory is missing.
    const std::string missing = ": Error: No such file or directory";
    std::string text = failure([&] { Compressor().uncompressFile(file("missing")); });
    EXPECT_TRUE(text.ends_with(missing)) << text;
    text = failure([&] { Compressor().uncompressFile(file("missing"), file("out")); });
    EXPECT_TRUE(text.ends_with(missing)) << text;
    text = failure([&] { Compressor().compressFile(file("missing"), file("out"), 6); });
    // For a missing source, compressFile is expected to end right after the marker, with no system
    // text, unlike uncompressFile above.
    EXPECT_TRUE(text.ends_with(": Error: ")) << text;

    write(file("source"), "abc");
    Compressor().compressData("abc", file("packed"), 6);
    text = failure([&] { Compressor().compressData("abc", file("nowhere/save.gz"), 6); });
    EXPECT_TRUE(text.ends_with(missing)) << text;
    text = failure([&] { Compressor().compressFile(file("source"), file("nowhere/save.gz"), 6); });
    EXPECT_TRUE(text.ends_with(missing)) << text;
    text = failure([&] { Compressor().uncompressFile(file("packed"), file("nowhere/out")); });
    EXPECT_TRUE(text.ends_with(missing)) << text;
    // A failed write must not create the missing directory.
    EXPECT_FALSE(fs::exists(file("nowhere")));
}

// A write that runs out of room fails loudly and leaves the previous file as it was.
TEST_F(CompressorTest, FailedWriteKeepsTheOldFile) {
    Compressor().compressData("the good save", file("save.gz"), 6);
    // A mebibyte of noise stays far above the 64 KiB limit even after compression, so writing it
    // has to fail.
    write(file("source"), noise(1 << 20));
    Compressor().compressData("small", file("small.gz"), 6);

    // The limit applies to a whole process, and an ordinary process cannot raise a lowered hard
    // limit again, so a child takes it on.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Files of this process may not grow beyond 64 KiB.
        std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write beyond the limit returns an error, "File too large",
        // instead of killing the child.
        const rlimit limit = {65536, 65536};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            // _exit skips destructors, so the child does not run the fixture's cleanup on the
            // directory it shares with the parent. Code 10 cannot be confused with the flags
            // below, whose sum is at most 7.
            _exit(10);
        }
        // Each failed expectation sets its own bit, as GoogleTest results recorded in the child
        // would not reach the parent. An exit status of 5, for example, means the first and third
        // calls misbehaved.
        int code = 0;
        const std::string text = failure([&] { Compressor().compressData(noise(1 << 20), file("save.gz"), 1); });
        if (text.find(": Error: Could not write gzip file \"" + file("save.gz") + "\": File too large") ==
            std::string::npos) {
            code |= 1;
        }
        const std::string second = failure([&] { Compressor().compressFile(file("source"), file("save.gz"), 1); });
        if (second.find("Could not write gzip file") == std::string::npos) {
            code |= 2;
        }
        // The output is five bytes, well under the limit, so this call must succeed even after two
        // failures in the same process.
        const std::string third = failure([&] { Compressor().uncompressFile(file("small.gz"), file("save.gz")); });
        if (third != "no exception") {
            code |= 4;
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The third call (a small file within the limit) replaced the save; the two failed ones did not.
    EXPECT_EQ(read(file("save.gz")), "small");
    std::vector<std::string> names = entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"save.gz", "small.gz", "source"})) << "no temporary file left";
}

// The test above ends by replacing the save, so it cannot show that the failed writes left it
// alone. This one stops after a single failed write and compares the bytes.
TEST_F(CompressorTest, FailedWriteBeforeReplacementLeavesTheOldBytes) {
    Compressor().compressData("the good save", file("save.gz"), 6);
    const std::string oldBytes = read(file("save.gz"));
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {65536, 65536};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Had the limit not taken effect, this write would succeed and the child would exit with
        // 1.
        const std::string text = failure([&] { Compressor().compressData(noise(1 << 20), file("save.gz"), 9); });
        _exit(text.find("Could not write gzip file") == std::string::npos ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Compares raw bytes first, then checks that they still decode.
    EXPECT_EQ(read(file("save.gz")), oldBytes);
    EXPECT_EQ(Compressor().uncompressFile(file("save.gz")), "the good save");
    EXPECT_EQ(entries(), std::vector<std::string>{"save.gz"});
}

} // namespace
