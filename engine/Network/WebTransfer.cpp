#include "engine/Network/WebTransfer.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Network/HTTPRequest.h"
#include "engine/Network/NetworkClock.h"
#include "engine/Network/WebRequest.h"

#include <curl/curl.h>

#include <atomic>

namespace orvek::network {

namespace {

std::atomic<long> connectTimeLimit{10};
std::atomic<long> stallTimeLimit{30};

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
    curl_easy_setopt(easy(handle), CURLOPT_FAILONERROR, 1L);
    // Fewer than one byte a second for the stall time ends the transfer.
    curl_easy_setopt(easy(handle), CURLOPT_LOW_SPEED_LIMIT, 1L);
}

WebTransfer::~WebTransfer() {
    curl_easy_cleanup(easy(handle));
}

void WebTransfer::setTimeLimits(long connectSeconds, long stallSeconds) {
    connectTimeLimit.store(connectSeconds);
    stallTimeLimit.store(stallSeconds);
}

bool WebTransfer::perform(const WebRequest& request, std::string& body) {
    body.clear();
    curl_easy_setopt(easy(handle), CURLOPT_WRITEFUNCTION, &WebTransfer::writeString);
    return performTransfer(request, &body);
}

bool WebTransfer::perform(const std::string& url, std::string& body) {
    return perform(WebRequest(url), body);
}

bool WebTransfer::perform(const WebRequest& request, std::ofstream& stream) {
    curl_easy_setopt(easy(handle), CURLOPT_WRITEFUNCTION, &WebTransfer::writeFile);
    return performTransfer(request, &stream);
}

bool WebTransfer::perform(const std::string& url, std::ofstream& stream) {
    return perform(WebRequest(url), stream);
}

bool WebTransfer::perform(const HTTPRequest& request, std::string& body) {
    body.clear();
    curl_easy_setopt(easy(handle), CURLOPT_WRITEFUNCTION, &WebTransfer::writeString);
    switch (request.getMethod()) {
    case HTTPRequest::GET:
        curl_easy_setopt(easy(handle), CURLOPT_HTTPGET, 1L);
        break;
    case HTTPRequest::POST:
        curl_easy_setopt(easy(handle), CURLOPT_POST, 1L);
        curl_easy_setopt(easy(handle), CURLOPT_POSTFIELDSIZE, static_cast<long>(request.getData().size()));
        curl_easy_setopt(easy(handle), CURLOPT_POSTFIELDS, request.getData().c_str());
        break;
    case HTTPRequest::HEAD:
        curl_easy_setopt(easy(handle), CURLOPT_NOBODY, 1L);
        break;
    default:
        break;
    }
    const bool result = performTransfer(request, &body);
    // The next transfer starts from a plain GET again.
    curl_easy_setopt(easy(handle), CURLOPT_NOBODY, 0L);
    curl_easy_setopt(easy(handle), CURLOPT_HTTPGET, 1L);
    return result;
}

bool WebTransfer::performTransfer(const WebRequest& request, void* sink) {
    curl_easy_setopt(easy(handle), CURLOPT_URL, request.getURL().c_str());
    // The limits in force when the transfer starts, also on a handle made
    // before they were set.
    curl_easy_setopt(easy(handle), CURLOPT_CONNECTTIMEOUT, connectTimeLimit.load());
    curl_easy_setopt(easy(handle), CURLOPT_LOW_SPEED_TIME, stallTimeLimit.load());
    curl_easy_setopt(easy(handle), CURLOPT_WRITEDATA, sink);
    resetProgress();
    curl_easy_setopt(easy(handle), CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy(handle), CURLOPT_XFERINFOFUNCTION, &reportProgress);
    curl_easy_setopt(easy(handle), CURLOPT_NOPROGRESS, 0L);
    const CURLcode result = curl_easy_perform(easy(handle));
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
    static_cast<std::string*>(sink)->append(data, size * count);
    return size * count;
}

std::size_t WebTransfer::writeFile(char* data, std::size_t size, std::size_t count, void* sink) {
    static_cast<std::ofstream*>(sink)->write(data, static_cast<std::streamsize>(size * count));
    return size * count;
}

int WebTransfer::setProgress(WebTransfer* transfer, double downloadTotal, double downloaded, double uploadTotal,
                             double uploaded) {
    const unsigned int now = NetworkClock::getTicks();
    std::lock_guard<std::mutex> lock(transfer->mutex);
    Progress& progress = transfer->progress;
    const unsigned int elapsed = now - progress.updateTime;
    if (elapsed == 0) {
        return 0;
    }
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
