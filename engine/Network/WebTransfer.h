#pragma once

#include <atomic>
#include <cstddef>
#include <fstream>
#include <mutex>
#include <string>

namespace orvek::network {

class HTTPRequest;
class WebRequest;

// One libcurl easy handle that carries out HTTP transfers one after another,
// each blocking the calling thread, into a text or a file stream. Redirects
// are not followed; a status of 400 or above is a failure. A transfer gives
// up when it cannot connect within the connect time-out, when it receives
// nothing for the stall time-out, when a transfer into a text takes longer
// than the total time limit or its body grows past TEXT_BODY_MAX, or when
// the handle is cancelled (within a second, at libcurl's next progress
// report). libcurl's global state must exist first.
class WebTransfer {
public:
    // The largest body a transfer into a text takes.
    static constexpr std::size_t TEXT_BODY_MAX = 1u << 20;

    // The latest progress report; speeds in bytes per millisecond.
    struct Progress {
        double downloaded = 0;
        double downloadSpeed = 0;
        double downloadTotal = 0;
        unsigned int updateTime = 0;
        double uploaded = 0;
        double uploadSpeed = 0;
        double uploadTotal = 0;
    };

    // Throws orvek::core::Exception ("Could not create curl handle.").
    WebTransfer();
    ~WebTransfer();
    WebTransfer(const WebTransfer&) = delete;
    WebTransfer& operator=(const WebTransfer&) = delete;

    // Each returns true when the transfer completed without error; a failure
    // is a warning naming the URL without its query values.
    bool perform(const WebRequest& request, std::string& body);
    bool perform(const std::string& url, std::string& body);
    bool perform(const WebRequest& request, std::ofstream& stream);
    bool perform(const std::string& url, std::ofstream& stream);
    // With the request's method, into a text.
    bool perform(const HTTPRequest& request, std::string& body);

    // Whether the last transfer into a text failed for a body past
    // TEXT_BODY_MAX.
    bool wasTooLarge() const { return tooLarge; }

    Progress getProgress() const;
    void resetProgress();

    // libcurl callbacks.
    static std::size_t writeString(char* data, std::size_t size, std::size_t count, void* sink);
    static std::size_t writeFile(char* data, std::size_t size, std::size_t count, void* sink);
    static int setProgress(WebTransfer* transfer, double downloadTotal, double downloaded, double uploadTotal,
                           double uploaded);

    // The time limits of transfers started from now on, by every handle, in
    // seconds; the defaults are 10 to connect, 30 without data and 60 for the
    // whole of a transfer into a text.
    static void setTimeLimits(long connectSeconds, long stallSeconds, long textTotalSeconds = 60);

    // Ends the running transfer and fails every later one; from any thread.
    void cancel() { cancelled.store(true); }
    bool isCancelled() const { return cancelled.load(); }

private:
    // The body of a transfer into a text, within its bound.
    struct TextSink {
        std::string* body;
        bool overflowed = false;
    };

    bool performTransfer(const WebRequest& request, void* sink, bool intoText);
    bool performText(const WebRequest& request, std::string& body);

    std::atomic<bool> cancelled{false};
    void* handle;
    Progress progress;
    mutable std::mutex mutex;
    bool tooLarge = false;
};

} // namespace orvek::network
