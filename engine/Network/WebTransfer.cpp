/*
 * Runs blocking HTTP transfers over one reused libcurl easy handle. Options stay on the handle
 * between transfers, so the perform overloads choose the write callback and performTransfer sets
 * the URL, limits, sink and progress hook each time before it blocks. While it blocks, libcurl
 * calls back to deliver body bytes and progress. Another thread may meanwhile cancel or read the
 * progress, which rest on an atomic flag and a mutex; the handle and tooLarge have no such guard,
 * so transfers on one object must not overlap.
 */
#include "engine/Network/WebTransfer.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Network/HTTPRequest.h"
#include "engine/Network/NetworkClock.h"
#include "engine/Network/WebRequest.h"

#include <curl/curl.h>

#include <atomic>
#include <string>

namespace orvek::network {

namespace {

std::atomic<long> connectTimeLimit{10};
std::atomic<long> stallTimeLimit{30};
std::atomic<long> textTotalTimeLimit{60};

int reportProgress(void* transfer, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                   curl_off_t uploaded) {
    return WebTransfer::setProgress(static_cast<WebTransfer*>(transfer), static_cast<double>(downloadTotal),
                                    static_cast<double>(downloaded), static_cast<double>(uploadTotal),
                                    static_cast<double>(uploaded));
}

CURL* easy(void* handle) {
    return static_cast<CURL*>(handle);
}

} // namespace

WebTransfer::WebTransfer() : handle(curl_easy_init()) {
    if (handle == nullptr) {
        ORVEK_THROW("Could not create curl handle.");
    }
    curl_easy_setopt(easy(handle), CURLOPT_NOSIGNAL, 1L);
    // Without this an error page would count as a successful transfer and end up in the body or
    // file.
    curl_easy_setopt(easy(handle), CURLOPT_FAILONERROR, 1L);
    // Fewer than one byte a second for the stall time ends the transfer.
    curl_easy_setopt(easy(handle), CURLOPT_LOW_SPEED_LIMIT, 1L);
}

WebTransfer::~WebTransfer() {
    curl_easy_cleanup(easy(handle));
}

void WebTransfer::setTimeLimits(long connectSeconds, long stallSeconds, long textTotalSeconds) {
    connectTimeLimit.store(connectSeconds);
    stallTimeLimit.store(stallSeconds);
    textTotalTimeLimit.store(textTotalSeconds);
}

bool WebTransfer::perform(const WebRequest& request, std::string& body) {
    return performText(request, body);
}

// Tells two kinds of excess apart: a declared length past the bound makes performTransfer set
// tooLarge, while a body that only turns out too long sets sink.overflowed in writeString. An
// overflow empties the body again; after another failure it may hold the part that arrived first.
bool WebTransfer::performText(const WebRequest& request, std::string& body) {
    body.clear();
    tooLarge = false;
    TextSink sink{&body};
    curl_easy_setopt(easy(handle), CURLOPT_WRITEFUNCTION, &WebTransfer::writeString);
    const bool result = performTransfer(request, &sink, true);
    if (sink.overflowed) {
        tooLarge = true;
        ORVEK_WARNING("The answer of \"" + WebRequest::redactQuery(request.getURL()) + "\" is longer than " +
                      std::to_string(TEXT_BODY_MAX) + " bytes; it is dropped.");
        body.clear();
        return false;
    }
    return result;
}

bool WebTransfer::perform(const std::string& url, std::string& body) {
    return perform(WebRequest(url), body);
}

bool WebTransfer::perform(const WebRequest& request, std::ofstream& stream) {
    curl_easy_setopt(easy(handle), CURLOPT_WRITEFUNCTION, &WebTransfer::writeFile);
    return performTransfer(request, &stream, false);
}

bool WebTransfer::perform(const std::string& url, std::ofstream& stream) {
    return perform(WebRequest(url), stream);
}

bool WebTransfer::perform(const HTTPRequest& request, std::string& body) {
    switch (request.getMethod()) {
    case HTTPRequest::GET:
        curl_easy_setopt(easy(handle), CURLOPT_HTTPGET, 1L);
        break;
    case HTTPRequest::POST:
        curl_easy_setopt(easy(handle), CURLOPT_POST, 1L);
        // The explicit size lets data containing zero bytes go out whole. libcurl keeps only the
        // pointer to the data, which must stay valid until performText returns.
        curl_easy_setopt(easy(handle), CURLOPT_POSTFIELDSIZE, static_cast<long>(request.getData().size()));
        curl_easy_setopt(easy(handle), CURLOPT_POSTFIELDS, request.getData().c_str());
        break;
    case HTTPRequest::HEAD:
        curl_easy_setopt(easy(handle), CURLOPT_NOBODY, 1L);
        break;
    default:
        break;
    }
    const bool result = performText(request, body);
    // The next transfer starts from a plain GET again.
    curl_easy_setopt(easy(handle), CURLOPT_NOBODY, 0L);
    // The method sticks to the handle, and the overloads without an HTTPRequest set none, so they
    // would repeat a POST or HEAD left here.
    curl_easy_setopt(easy(handle), CURLOPT_HTTPGET, 1L);
    return result;
}

bool WebTransfer::performTransfer(const WebRequest& request, void* sink, bool intoText) {
    // Cancelling is final: the flag is never cleared, so no later transfer reaches libcurl. One
    // cancelled midway is ended by setProgress.
    if (isCancelled()) {
        ORVEK_WARNING("Could not download \"" + WebRequest::redactQuery(request.getURL()) + "\": cancelled.");
        return false;
    }
    curl_easy_setopt(easy(handle), CURLOPT_URL, request.getURL().c_str());
    // The limits in force when the transfer starts, also on a handle made
    // before they were set.
    curl_easy_setopt(easy(handle), CURLOPT_CONNECTTIMEOUT, connectTimeLimit.load());
    curl_easy_setopt(easy(handle), CURLOPT_LOW_SPEED_TIME, stallTimeLimit.load());
    // Set for both kinds, as the handle may last have served the other one. 0 means no limit, so a
    // long download into a file may run on while data keeps coming.
    curl_easy_setopt(easy(handle), CURLOPT_TIMEOUT, intoText ? textTotalTimeLimit.load() : 0L);
    // A declared length past the bound is refused before any of the body comes.
    curl_easy_setopt(easy(handle), CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(intoText ? TEXT_BODY_MAX : 0));
    curl_easy_setopt(easy(handle), CURLOPT_WRITEDATA, sink);
    // With updateTime back at 0 the first report stores only counts; otherwise its speed would be
    // worked out against the previous transfer's bytes.
    resetProgress();
    curl_easy_setopt(easy(handle), CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy(handle), CURLOPT_XFERINFOFUNCTION, &reportProgress);
    // libcurl calls the progress function only with this at 0; cancelling a running transfer
    // depends on it.
    curl_easy_setopt(easy(handle), CURLOPT_NOPROGRESS, 0L);
    const CURLcode result = curl_easy_perform(easy(handle));
    // A declared length past the bound: the service answered, too much.
    tooLarge = tooLarge || (intoText && result == CURLE_FILESIZE_EXCEEDED);
    if (result != CURLE_OK) {
        ORVEK_WARNING("Could not download \"" + WebRequest::redactQuery(request.getURL()) +
                      "\": " + curl_easy_strerror(result));
        return false;
    }
    return true;
}

WebTransfer::Progress WebTransfer::getProgress() const {
    std::lock_guard<std::mutex> lock(mutex);
    return progress;
}

void WebTransfer::resetProgress() {
    std::lock_guard<std::mutex> lock(mutex);
    progress = Progress();
}

std::size_t WebTransfer::writeString(char* data, std::size_t size, std::size_t count, void* sink) {
    auto& text = *static_cast<TextSink*>(sink);
    const std::size_t bytes = size * count;
    // The body never exceeds TEXT_BODY_MAX, so the subtraction cannot wrap around. With 1048000
    // bytes held, 576 are left: a block of 576 still fits, one of 577 is refused whole.
    if (bytes > TEXT_BODY_MAX - text.body->size()) {
        // Fewer bytes taken than given end the transfer.
        text.overflowed = true;
        return 0;
    }
    text.body->append(data, bytes);
    return bytes;
}

std::size_t WebTransfer::writeFile(char* data, std::size_t size, std::size_t count, void* sink) {
    static_cast<std::ofstream*>(sink)->write(data, static_cast<std::streamsize>(size * count));
    return size * count;
}

int WebTransfer::setProgress(WebTransfer* transfer, double downloadTotal, double downloaded, double uploadTotal,
                             double uploaded) {
    // Anything but 0 ends the transfer.
    if (transfer->isCancelled()) {
        return 1;
    }
    const unsigned int now = NetworkClock::getTicks();
    std::lock_guard<std::mutex> lock(transfer->mutex);
    Progress& progress = transfer->progress;
    const unsigned int elapsed = now - progress.updateTime;
    // A second report within one tick would divide by zero. Its counts are not stored, so the next
    // report's speed still covers those bytes.
    if (elapsed == 0) {
        return 0;
    }
    // 0 marks the first report, which has nothing to compare with. Later, 20000 bytes at 1500 ms
    // and 50000 at 2000 ms give 30000 / 500 = 60 bytes per millisecond.
    if (progress.updateTime != 0) {
        progress.downloadSpeed = (downloaded - progress.downloaded) / elapsed;
        progress.uploadSpeed = (uploaded - progress.uploaded) / elapsed;
    }
    progress.downloaded = downloaded;
    progress.downloadTotal = downloadTotal;
    progress.uploaded = uploaded;
    progress.uploadTotal = uploadTotal;
    progress.updateTime = now;
    return 0;
}

} // namespace orvek::network
