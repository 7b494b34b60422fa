#include "engine/Core/Pipe.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/Exception.h"

namespace orvek::core {

namespace {

// Writes all bytes, or fails. SIGPIPE is blocked on this thread for the
// duration, and one raised by this write is consumed, so a reader that went
// away fails the write with EPIPE instead of ending the program.
bool writeAll(int handle, const char* data, std::size_t size) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
    sigset_t previousMask;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);

    bool written = true;
    bool broken = false;
    while (size > 0) {
        const ssize_t count = ::write(handle, data, size);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            broken = errno == EPIPE;
            written = false;
            break;
        }
        data += count;
        size -= static_cast<std::size_t>(count);
    }

    if (broken && !wasPending) {
        const timespec noWait = {0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    return written;
}

} // namespace

Pipe::StreamBuffer::StreamBuffer(const int& handle) : handle(handle) {
    setg(readBuffer, readBuffer, readBuffer);
    setp(writeBuffer, writeBuffer + BUFFER_SIZE);
}

Pipe::StreamBuffer::~StreamBuffer() { flushBuffer(); }

Pipe::StreamBuffer::int_type Pipe::StreamBuffer::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (handle < 0) {
        return traits_type::eof();
    }
    ssize_t count;
    do {
        count = ::read(handle, readBuffer, BUFFER_SIZE);
    } while (count < 0 && errno == EINTR);
    if (count <= 0) {
        return traits_type::eof();
    }
    setg(readBuffer, readBuffer, readBuffer + count);
    return traits_type::to_int_type(*gptr());
}

Pipe::StreamBuffer::int_type Pipe::StreamBuffer::overflow(int_type character) {
    if (!flushBuffer()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(character, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(character);
        pbump(1);
    }
    return traits_type::not_eof(character);
}

int Pipe::StreamBuffer::sync() { return flushBuffer() ? 0 : -1; }

bool Pipe::StreamBuffer::flushBuffer() {
    const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
    if (size == 0) {
        return true;
    }
    setp(writeBuffer, writeBuffer + BUFFER_SIZE);
    return handle >= 0 && writeAll(handle, writeBuffer, size);
}

Pipe::Pipe() {
    int handles[2];
    if (::pipe2(handles, O_CLOEXEC) != 0) {
        ORVEK_THROW(ErrorInterpreter::getLastSystemError());
    }
    inputHandle = handles[0];
    outputHandle = handles[1];
}

Pipe::~Pipe() {
    if (inputStream != nullptr) {
        inputBuffer.reset();
        delete inputStream;
    }
    closeInput();
    if (outputStream != nullptr) {
        outputBuffer.reset();
        delete outputStream;
    }
    closeOutput();
}

void Pipe::closeInput() {
    if (inputHandle >= 0) {
        ::close(inputHandle);
        inputHandle = -1;
    }
}

void Pipe::closeOutput() {
    if (outputHandle >= 0) {
        // Pending bytes go out before the end closes.
        if (outputBuffer) {
            outputBuffer->pubsync();
        }
        ::close(outputHandle);
        outputHandle = -1;
    }
}

std::istream& Pipe::getInputStream() {
    if (inputStream == nullptr) {
        inputBuffer = std::make_unique<StreamBuffer>(inputHandle);
        inputStream = new std::istream(inputBuffer.get());
    }
    return *inputStream;
}

std::ostream& Pipe::getOutputStream() {
    if (outputStream == nullptr) {
        outputBuffer = std::make_unique<StreamBuffer>(outputHandle);
        outputStream = new std::ostream(outputBuffer.get());
    }
    return *outputStream;
}

void Pipe::setInheritInputHandle(bool inherit) { setInherit(inputHandle, inherit); }

void Pipe::setInheritOutputHandle(bool inherit) { setInherit(outputHandle, inherit); }

void Pipe::setInherit(int handle, bool inherit) {
    const int flags = ::fcntl(handle, F_GETFD);
    if (flags < 0) {
        ORVEK_THROW(ErrorInterpreter::getLastSystemError());
    }
    const int wanted = inherit ? (flags & ~FD_CLOEXEC) : (flags | FD_CLOEXEC);
    if (::fcntl(handle, F_SETFD, wanted) != 0) {
        ORVEK_THROW(ErrorInterpreter::getLastSystemError());
    }
}

} // namespace orvek::core
