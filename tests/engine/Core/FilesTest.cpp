// Files, directory listing, the program's own path and system error texts.
#include "engine/Core/DirectoryReader.h"
#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/Executable.h"
#include "engine/Core/File.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

using namespace orvek::core;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    // The relative path may name a subfolder that does not exist yet, as "sub/b.xml" does;
    // writeFile() is relied on to create it.
    void touch(const std::string& relative) { testsupport::writeFile(directory + "/" + relative, "x"); }

    testsupport::TemporaryDirectory temporary{"FilesTest"};
    // Initialized from temporary, so it has to be declared after it.
    const std::string directory = temporary.string();
};

} // namespace

TEST_F(FilesTest, DirectoryReaderListsRegularFilesWithTheirParts) {
    touch("a.xml");
    touch("sub/b.xml");
    touch("archive.tar.gz");
    touch("README");
    touch(".cache");
    fs::create_directories(directory + "/empty/deeper");

    // A set, because the order in which a directory is listed is not specified.
    std::set<std::tuple<std::string, std::string, std::string, std::string>> found;
    DirectoryReader reader(directory + "/");
    while (reader.hasNext()) {
        std::string name, path, stem, extension;
        reader.read(name, path, stem, extension);
        // hasNext() can be true when only empty folders remain; read() then returns an empty name,
        // which has to be skipped.
        if (!name.empty()) {
            found.insert({name, path, stem, extension});
        }
    }
    const std::string d = directory + "/";
    // Names are split at the last dot: "archive.tar.gz" gives "archive.tar" and ".gz". For
    // ".cache" the stem is empty and the whole name is the extension, unlike in std::filesystem,
    // which treats it as a stem.
    EXPECT_EQ(found, (std::set<std::tuple<std::string, std::string, std::string, std::string>>{
                         {"a.xml", d + "a.xml", "a", ".xml"},
                         {"b.xml", d + "sub/b.xml", "b", ".xml"},
                         {"archive.tar.gz", d + "archive.tar.gz", "archive.tar", ".gz"},
                         {"README", d + "README", "README", ""},
                         {".cache", d + ".cache", "", ".cache"},
                     }));

    // Without a trailing separator the path still gets one.
    DirectoryReader plain(directory + "/sub");
    std::string name, path, stem, extension;
    plain.read(name, path, stem, extension);
    EXPECT_EQ(path, directory + "/sub/b.xml");
}

TEST_F(FilesTest, DirectoryReaderOnEmptyTreesAndMissingFolders) {
    fs::create_directories(directory + "/only/empty");
    DirectoryReader reader(directory + "/only/");
    EXPECT_TRUE(reader.hasNext());
    // Filled beforehand to show that read() clears all four strings when it finds no file.
    std::string name = "x", path = "x", stem = "x", extension = "x";
    reader.read(name, path, stem, extension);
    EXPECT_EQ(name + path + stem + extension, "");
    EXPECT_FALSE(reader.hasNext());

    // A missing folder, or a file in place of a folder, counts as an empty listing and does not
    // throw.
    EXPECT_FALSE(DirectoryReader(directory + "/missing/").hasNext());
    touch("file");
    EXPECT_FALSE(DirectoryReader(directory + "/file").hasNext());
}

TEST_F(FilesTest, LowestFreeNumberedFile) {
    // The result is one above the highest number in use, so gaps stay unfilled: Shot004 alone
    // leads to Shot005, not Shot000. "Shot005 copy" does not count, as more than digits follows
    // the prefix. Numbers are padded to three digits but may grow beyond them, so 999 and 1000
    // give Shot1001.
    const struct { std::vector<std::string> files; const char* expected; } cases[] = {
        {{}, "Shot000"},
        {{"Shot000.jpg", "Shot001.png", "readme.txt"}, "Shot002"},
        {{"Shot004.jpg", "Shot005 copy.jpg"}, "Shot005"},
        {{"Shot.jpg"}, "Shot000"},
        {{"Alpha123.jpg", "Shot001.jpg", "Zulu456.jpg"}, "Shot002"},
        {{"Shot004.jpg", "Shot004.png"}, "Shot005"},
        {{"Shot999.jpg", "Shot1000.jpg"}, "Shot1001"},
    };
    for (const auto& c : cases) {
        // Starts each case with an empty folder, as files of the previous case would raise the
        // number.
        fs::remove_all(directory);
        fs::create_directories(directory);
        for (const auto& f : c.files) {
            touch(f);
        }
        EXPECT_EQ(DirectoryReader::findLowestFreeFile(directory, "Shot"), c.expected);
    }
    EXPECT_THROW(DirectoryReader::findLowestFreeFile(directory + "/missing", "Shot"), fs::filesystem_error);
}

TEST_F(FilesTest, FileMediaAndModification) {
    // Without a medium, move() and remove() do nothing, and the path stays empty.
    File none("");
    EXPECT_EQ(none.getMedium(), File::MEDIUM_NONE);
    EXPECT_FALSE(none.isModified());
    EXPECT_FALSE(none.remove());
    none.move(directory + "/nowhere");
    EXPECT_EQ(none.getPath(), "");

    unsigned char block[4] = {1, 2, 3, 4};
    File memory(block, 4);
    EXPECT_EQ(memory.getMedium(), File::MEDIUM_MEMORY);
    // The File refers to the caller's block and makes no copy, so the block has to outlive it.
    EXPECT_EQ(memory.getMemoryAddress(), block);
    EXPECT_EQ(memory.getMemorySize(), 4u);

    EXPECT_THROW(File(directory + "/missing"), fs::filesystem_error);

    touch("data.txt");
    File disk(directory + "/data.txt");
    EXPECT_EQ(disk.getMedium(), File::MEDIUM_DISK);
    EXPECT_FALSE(disk.isModified());
    const auto now = fs::last_write_time(directory + "/data.txt");
    // A whole hour makes the change visible however coarse the file system's time stamps are.
    fs::last_write_time(directory + "/data.txt", now - std::chrono::hours(1));
    EXPECT_TRUE(disk.isModified()); // an earlier time counts too
    disk.updateModificationTime();
    EXPECT_FALSE(disk.isModified());

    disk.move(directory + "/moved.txt");
    EXPECT_EQ(disk.getPath(), directory + "/moved.txt");
    EXPECT_TRUE(fs::exists(directory + "/moved.txt"));
    EXPECT_TRUE(disk.remove());
    // The file is already gone, which is reported by the return value and not by an exception.
    EXPECT_FALSE(disk.remove());

    // Unlike the constructor, setPath() accepts a path where no file exists.
    none.setPath(directory + "/later");
    EXPECT_EQ(none.getMedium(), File::MEDIUM_DISK);
}

TEST_F(FilesTest, ExecutableNamesAndWorkingDirectory) {
    // Expects that no path has been set in this process so far, since Executable keeps it in
    // static state.
    EXPECT_EQ(Executable::getFileName(), "");
    Executable::setPath("../Binaries/Tarsune");
    EXPECT_EQ(Executable::getFileName(), "Tarsune");
    // The working directory belongs to the whole process and the fixture deletes its folder, so
    // the old one is put back below.
    const fs::path before = fs::current_path();
    fs::current_path(directory);
    // The answer depends on a file with the executable's name being in the current folder: false
    // before touch(), true after it.
    EXPECT_FALSE(Executable::isInWorkingDirectory());
    touch("Tarsune");
    EXPECT_TRUE(Executable::isInWorkingDirectory());
    fs::current_path(before);
    Executable::setPath("Tarsune");
    EXPECT_EQ(Executable::getFileName(), "Tarsune");

    // Names the running test program, whatever setPath() was given before.
    const std::string own = Executable::getSystemPath();
    EXPECT_EQ(fs::path(own).filename(), "engine_Core_tests");
    EXPECT_TRUE(fs::path(own).is_absolute());
}

TEST(ErrorInterpreter, SystemTexts) {
    EXPECT_EQ(ErrorInterpreter::getSystemError(ENOENT), std::strerror(ENOENT));
    EXPECT_EQ(ErrorInterpreter::getSystemError(999999), "Could not get error message.");
    // Set directly before the call, because library calls in between may change errno.
    errno = EACCES;
    EXPECT_EQ(ErrorInterpreter::getLastSystemError(), std::strerror(EACCES));
}
