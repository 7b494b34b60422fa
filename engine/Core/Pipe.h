#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>

namespace orvek::core {

// An anonymous pipe: a read end and a write end, each with a stream that is
// created on first use. Both ends are created close-on-exec, so no child
// started meanwhile by another thread picks them up; a child gets its end
// only through an explicit redirection of one of its standard streams.
class Pipe {
public:
    Pipe();
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    // Close the read or the write end; an end is closed once, later calls do nothing.
    void closeInput();
    void closeOutput();

    // The read and the write end, -1 once closed.
    int getInputHandle() const { return inputHandle; }
    int getOutputHandle() const { return outputHandle; }

    // Streams over the read and the write end, created on the first call and
    // kept until the pipe is destroyed. Reading past the end of the data gives
    // end-of-file; writing to a pipe whose reader is gone fails the stream
    // (it never raises SIGPIPE).
    std::istream& getInputStream();
    std::ostream& getOutputStream();

    // Whether a child started with exec keeps the end (clears or sets close-on-exec).
    void setInheritInputHandle(bool inherit);
    void setInheritOutputHandle(bool inherit);

private:
    // Moves bytes between a stream and one end of the pipe. It refers to the
    // pipe's handle field, so an end closed by the pipe reads as end-of-file
    // and refuses writes.
    class StreamBuffer : public std::streambuf {
    public:
        explicit StreamBuffer(const int& handle);
        ~StreamBuffer() override;

    protected:
        int_type underflow() override;
        int_type overflow(int_type character) override;
        int sync() override;

    private:
        bool flushBuffer();

        static constexpr std::size_t BUFFER_SIZE = 4096;
        const int& handle;
        char readBuffer[BUFFER_SIZE];
        char writeBuffer[BUFFER_SIZE];
    };

    static void setInherit(int handle, bool inherit);

    int inputHandle = -1;
    int outputHandle = -1;
    std::istream* inputStream = nullptr;
    std::ostream* outputStream = nullptr;
    std::unique_ptr<StreamBuffer> inputBuffer;
    std::unique_ptr<StreamBuffer> outputBuffer;
};

} // namespace orvek::core
