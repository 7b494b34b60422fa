#include "engine/Core/Compressor.h"

#include "engine/Core/Exception.h"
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

class CompressorTest : public ::testing::Test {
protected:

    std::string file(const std::string& name) const { return directory + "/" + name; }

    static std::string read(const std::string& path) { return testsupport::readFile(path); }
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    static std::string noise(std::size_t size) {
        std::mt19937 generator(7);
        std::string bytes(size, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(generator() & 0xFF);
        }
        return bytes;
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    template <typename Action>
    static std::string failure(Action action) {
        try {
            action();
        } catch (const Exception& e) {
            return e.what();
        }
        return "no exception";
    }

    testsupport::TemporaryDirectory temporary{"CompressorTest"};
    const std::string directory = temporary.string();
};

TEST_F(CompressorTest, DataRoundTripsAtEveryLevel) {
    // The gzip header's extra-flags byte tells the fastest (4) and the best (2) levels.
    struct Case {
        int level;
        unsigned char extraFlags;
    };
    const Case cases[] = {{-1, 4}, {0, 4}, {1, 4}, {6, 0}, {9, 2}};
    const std::string texts[] = {"", "saved world", noise(Compressor::BUFFER_LENGTH * 3 + 17),
                                 std::string(Compressor::BUFFER_LENGTH * 5, 'a')};
    for (const Case& c : cases) {
        for (const std::string& text : texts) {
            const std::string path = file("save.gz");
            Compressor().compressData(text, path, c.level);
            const std::string stored = read(path);
            ASSERT_GE(stored.size(), 10u);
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
    const std::string bytes = "not compressed\n" + noise(40000);
    write(file("plain"), bytes);
    EXPECT_EQ(Compressor().uncompressFile(file("plain")), bytes);
}

TEST_F(CompressorTest, FilesRoundTrip) {
    const std::string bytes = noise(Compressor::BUFFER_LENGTH * 2 + 5) + std::string(70000, 'x');
    write(file("source"), bytes);
    Compressor().compressFile(file("source"), file("packed"), 6);
    EXPECT_NE(read(file("packed")), bytes);
    EXPECT_EQ(Compressor().uncompressFile(file("packed")), bytes);
    Compressor().uncompressFile(file("packed"), file("unpacked"));
    EXPECT_EQ(read(file("unpacked")), bytes);

    write(file("empty"), "");
    Compressor().compressFile(file("empty"), file("empty.gz"), 9);
    Compressor().uncompressFile(file("empty.gz"), file("empty.out"));
    EXPECT_TRUE(fs::exists(file("empty.out")));
    EXPECT_EQ(read(file("empty.out")), "");
}

TEST_F(CompressorTest, DamagedFileYieldsWhatCameBeforeTheDamage) {
    const std::string bytes = noise(100000);
    Compressor().compressData(bytes, file("save.gz"), 6);
    fs::resize_file(file("save.gz"), 50000);
    const std::string back = Compressor().uncompressFile(file("save.gz"));
    EXPECT_LT(back.size(), bytes.size());
    EXPECT_EQ(back, bytes.substr(0, back.size()));
}

TEST_F(CompressorTest, OpenFailuresThrowTheSystemText) {
    const std::string missing = ": Error: No such file or directory";
    std::string text = failure([&] { Compressor().uncompressFile(file("missing")); });
    EXPECT_TRUE(text.ends_with(missing)) << text;
    text = failure([&] { Compressor().uncompressFile(file("missing"), file("out")); });
    EXPECT_TRUE(text.ends_with(missing)) << text;
    text = failure([&] { Compressor().compressFile(file("missing"), file("out"), 6); });
    EXPECT_TRUE(text.ends_with(": Error: ")) << text;

    write(file("source"), "abc");
    Compressor().compressData("abc", file("packed"), 6);
    text = failure([&] { Compressor().compressData("abc", file("nowhere/save.gz"), 6); });
    EXPECT_TRUE(text.ends_with(missing)) << text;
    text = failure([&] { Compressor().compressFile(file("source"), file("nowhere/save.gz"), 6); });
    EXPECT_TRUE(text.ends_with(missing)) << text;
    text = failure([&] { Compressor().uncompressFile(file("packed"), file("nowhere/out")); });
    EXPECT_TRUE(text.ends_with(missing)) << text;
    EXPECT_FALSE(fs::exists(file("nowhere")));
}

// A write that runs out of room fails loudly and leaves the previous file as it was.
TEST_F(CompressorTest, FailedWriteKeepsTheOldFile) {
    Compressor().compressData("the good save", file("save.gz"), 6);
    write(file("source"), noise(1 << 20));
    Compressor().compressData("small", file("small.gz"), 6);

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Files of this process may not grow beyond 64 KiB.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {65536, 65536};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(10);
        }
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

TEST_F(CompressorTest, FailedWriteBeforeReplacementLeavesTheOldBytes) {
    Compressor().compressData("the good save", file("save.gz"), 6);
    const std::string oldBytes = read(file("save.gz"));
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {65536, 65536};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string text = failure([&] { Compressor().compressData(noise(1 << 20), file("save.gz"), 9); });
        _exit(text.find("Could not write gzip file") == std::string::npos ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read(file("save.gz")), oldBytes);
    EXPECT_EQ(Compressor().uncompressFile(file("save.gz")), "the good save");
    EXPECT_EQ(entries(), std::vector<std::string>{"save.gz"});
}

} // namespace
