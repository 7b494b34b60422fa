/*
 * Exercises a typed record in shared memory through create, open and getObject, within one process
 * and between two. The fixture gives each test an object name of its own, and a helper program
 * started by runHelper acts as the second process. Field values written on one side and read on
 * the other show that both use the same memory. The tests also settle that the object lives until
 * its name is removed, and that a failed open leaves an earlier mapping in place.
 */
#include "engine/Core/SharedMemoryObject.h"

#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/interprocess/exceptions.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Process.h"
#include "tests/engine/Core/HelperPrograms.h"
#include "tests/engine/Core/programs/SharedRecord.h"
#include "tests/support/Exceptions.h"

namespace {

using orvek::core::Process;
using Memory = orvek::core::SharedMemoryObject<SharedRecord>;

using coretesting::SHARED_MEMORY_HELPER;

// Every test uses a name of its own process and test, and removes it afterwards.
class SharedMemoryObjectTest : public ::testing::Test {
protected:
    SharedMemoryObjectTest() {
        static int counter = 0;
        // The process id keeps parallel runs apart and the static counter keeps fixtures of one
        // run apart, so process 50 gets names ending in 50-1, 50-2 and so on. A clash would make
        // create fail.
        name = "TarsuneSharedMemoryTest" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    }
    // The library's remove returns false for a missing name instead of throwing, so this also
    // suits tests that removed the object themselves.
    ~SharedMemoryObjectTest() override { boost::interprocess::shared_memory_object::remove(name.c_str()); }

    // Runs the helper with its standard output captured; returns its output's first line.
    std::string runHelper(const std::string& command, int value, int& exitStatus) {
        Process::Context context;
        context.stdOut = Process::Context::STREAM_PIPE;
        Process child({SHARED_MEMORY_HELPER, command, name, std::to_string(value)}, context);
        std::string line;
        // Read before waiting, since a child that fills the pipe blocks until somebody reads. If
        // the child prints nothing, the line stays empty.
        std::getline(child.getStdOut(), line);
        child.wait();
        exitStatus = child.getExitStatus();
        return line;
    }

    std::string name;
};

namespace {

// The error code of the interprocess exception the action throws; -1 when it
// throws none.
template <typename Action>
int interprocessErrorOf(Action&& action) {
    // Exceptions of other types pass through and fail the test, so -1 means the action finished
    // normally.
    try {
        action();
    } catch (const boost::interprocess::interprocess_exception& e) {
        return static_cast<int>(e.get_error_code());
    }
    return -1;
}

} // namespace

TEST_F(SharedMemoryObjectTest, TheFirstUserCreatesADefaultRecordThatOnlyItsOwnerMayOpen) {
    Memory memory(name);
    EXPECT_EQ(memory.getName(), name);
    EXPECT_EQ(interprocessErrorOf([&] { memory.open(); }), boost::interprocess::not_found_error);
    memory.create();
    ASSERT_NE(memory.getObject(), nullptr);
    EXPECT_EQ(memory.getObject()->fromParent, 0);
    // Fresh shared memory is filled with zero bytes, so the 7 shows that the record was really
    // constructed in it.
    EXPECT_EQ(memory.getObject()->marker, 7);

    struct stat status;
    // Linux shows shared memory objects as files under /dev/shm, which lets stat report their mode
    // and size.
    ASSERT_EQ(::stat(("/dev/shm/" + name).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_size, static_cast<off_t>(sizeof(SharedRecord)));

    // A second creator finds the name taken and opens instead.
    Memory late(name);
    EXPECT_EQ(interprocessErrorOf([&] { late.create(); }), boost::interprocess::already_exists_error);
    late.open();
    memory.getObject()->fromParent = 12;
    EXPECT_EQ(late.getObject()->fromParent, 12);
}

TEST_F(SharedMemoryObjectTest, TwoProcessesShareOneRecord) {
    Memory memory(name);
    memory.create();
    memory.getObject()->fromParent = 41;
    int exitStatus = -1;
    // The helper prints the fromParent it finds, 41, and stores its argument 99 in fromChild, so
    // one call proves both directions.
    EXPECT_EQ(runHelper("open", 99, exitStatus), "41");
    EXPECT_EQ(exitStatus, 0);
    EXPECT_EQ(memory.getObject()->fromChild, 99);
}

TEST_F(SharedMemoryObjectTest, TheRecordOutlivesItsUsersUntilRemovedByName) {
    int exitStatus = -1;
    runHelper("create", 5, exitStatus);
    ASSERT_EQ(exitStatus, 0);
    {
        // The inner scopes end one mapping before the next begins, so the 6 has to survive a
        // moment when nobody has the object mapped.
        Memory memory(name);
        memory.open();
        EXPECT_EQ(memory.getObject()->fromChild, 5);
        memory.getObject()->fromParent = 6;
    }
    {
        Memory memory(name);
        memory.open();
        EXPECT_EQ(memory.getObject()->fromParent, 6);
    }

    ASSERT_TRUE(boost::interprocess::shared_memory_object::remove(name.c_str()));
    Memory memory(name);
    EXPECT_EQ(interprocessErrorOf([&] { memory.open(); }), boost::interprocess::not_found_error);
    runHelper("open", 1, exitStatus);
    EXPECT_EQ(exitStatus, 1);
    memory.create();
    EXPECT_EQ(memory.getObject()->fromChild, 0);
    EXPECT_EQ(memory.getObject()->fromParent, 0);
    EXPECT_EQ(memory.getObject()->marker, 7);
}

TEST_F(SharedMemoryObjectTest, AFailedOpenKeepsTheEarlierMapping) {
    Memory memory(name);
    memory.create();
    SharedRecord* record = memory.getObject();
    record->fromParent = 3;
    // Removing takes away the name alone. The memory stays valid for those who have it mapped, so
    // record can still be compared and read below.
    boost::interprocess::shared_memory_object::remove(name.c_str());
    EXPECT_EQ(interprocessErrorOf([&] { memory.open(); }), boost::interprocess::not_found_error);
    EXPECT_EQ(memory.getObject(), record);
    EXPECT_EQ(memory.getObject()->fromParent, 3);
}

TEST_F(SharedMemoryObjectTest, AnObjectTooSmallForTheRecordIsRefused) {
    const int handle = ::shm_open(("/" + name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(handle, 0);
    // Four bytes are too few for the record, so open must refuse by size and getObject must stay
    // null.
    ASSERT_EQ(::ftruncate(handle, 4), 0);
    ::close(handle);
    Memory memory(name);
    EXPECT_THAT(testsupport::thrownText<orvek::core::Exception>([&] { memory.open(); }),
                ::testing::EndsWith(": Error: Shared memory object is smaller than its record."));
    EXPECT_EQ(memory.getObject(), nullptr);
}

} // namespace
