/*
 * Text travels through a pipe whose two ends are available both as raw handles and as standard
 * streams. Tests that read text back do so on the writing thread, so they close the output first:
 * reading up to the end would otherwise block. The rest covers inheritance by started programs and
 * the behaviour of closed ends.
 */
#include "engine/Core/Pipe.h"
#include "tests/support/Exceptions.h"

#include <string>

#include <fcntl.h>

#include <gtest/gtest.h>

namespace {

using orvek::core::Pipe;

bool isCloseOnExec(int handle) { return (::fcntl(handle, F_GETFD) & FD_CLOEXEC) != 0; }

TEST(Pipe, BytesWrittenToTheOutputStreamArriveAtTheInputStream) {
    Pipe pipe;
    EXPECT_GE(pipe.getInputHandle(), 0);
    EXPECT_GE(pipe.getOutputHandle(), 0);
    // Repeated calls give the same stream, so buffered text and error state are kept between them.
    EXPECT_EQ(&pipe.getOutputStream(), &pipe.getOutputStream());
    pipe.getOutputStream() << "first line\n" << 42 << " and more" << std::flush;
    pipe.closeOutput();
    EXPECT_EQ(pipe.getOutputHandle(), -1);
    // Closing an end twice has no further effect.
    pipe.closeOutput();

    std::string line;
    ASSERT_TRUE(std::getline(pipe.getInputStream(), line));
    EXPECT_EQ(line, "first line");
    ASSERT_TRUE(std::getline(pipe.getInputStream(), line));
    EXPECT_EQ(line, "42 and more");
    // The end of input is seen because no write end is open any more.
    EXPECT_FALSE(std::getline(pipe.getInputStream(), line));
}

TEST(Pipe, ClosingAnEndFlushesWhatIsPending) {
    Pipe pipe;
    pipe.getOutputStream() << "unflushed";
    pipe.closeOutput();
    std::string text;
    pipe.getInputStream() >> text;
    EXPECT_EQ(text, "unflushed");
}

TEST(Pipe, EndsAreCloseOnExecUntilMadeInheritable) {
    Pipe pipe;
    EXPECT_TRUE(isCloseOnExec(pipe.getInputHandle()));
    EXPECT_TRUE(isCloseOnExec(pipe.getOutputHandle()));
    pipe.setInheritInputHandle(true);
    EXPECT_FALSE(isCloseOnExec(pipe.getInputHandle()));
    // Each end has its own setting; changing one must not touch the other.
    EXPECT_TRUE(isCloseOnExec(pipe.getOutputHandle()));
    pipe.setInheritInputHandle(false);
    pipe.setInheritOutputHandle(true);
    EXPECT_TRUE(isCloseOnExec(pipe.getInputHandle()));
    EXPECT_FALSE(isCloseOnExec(pipe.getOutputHandle()));
}

TEST(Pipe, ClosedEndsFailTheirStreamsQuietly) {
    Pipe pipe;
    std::ostream& output = pipe.getOutputStream();
    pipe.closeInput();
    // The reader is gone: the write fails instead of ending the program.
    output << std::string(10000, 'x') << std::flush;
    // A failed flush sets badbit, which is how the missing reader shows up.
    EXPECT_TRUE(output.bad());
    EXPECT_EQ(testsupport::thrownMessage([&] { pipe.setInheritInputHandle(true); }), "Bad file descriptor");

    Pipe other;
    // The stream is taken before the close and stays usable as an object; reads from it just fail.
    std::istream& input = other.getInputStream();
    other.closeInput();
    std::string text;
    EXPECT_FALSE(input >> text);
}

} // namespace
