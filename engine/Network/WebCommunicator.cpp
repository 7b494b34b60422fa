#include "engine/Network/WebCommunicator.h"

#include "engine/Core/Logger.h"
#include "engine/Core/ThreadPool.h"
#include "engine/Network/Network.h"
#include "engine/Network/WebRequest.h"
#include "engine/Network/WebTransfer.h"

#include <boost/asio/post.hpp>

#include <exception>

namespace orvek::network {

WebCommunicator::WebCommunicator(Network& network) : network(network) {}

WebCommunicator::~WebCommunicator() {
    // The running transfer ends at its next progress report and the waiting
    // ones fail at once; then the worker is joined.
    if (webTransfer) {
        webTransfer->cancel();
    }
    threadPool.reset();
    webTransfer.reset();
}

void WebCommunicator::perform(const WebRequest& request, unsigned int id) {
    if (!threadPool) {
        // Made here, before the worker's first request, so that the
        // destructor reaches it without a race.
        try {
            webTransfer = std::make_unique<WebTransfer>();
        } catch (const std::exception& error) {
            // No handle: every request fails like any other transfer.
            ORVEK_WARNING(error.what());
        }
        threadPool = std::make_unique<core::ThreadPool>(1);
    }
    boost::asio::post(threadPool->service, [this, request, id] { handleRequest(request, id); });
}

void WebCommunicator::perform(const std::string& url, unsigned int id) {
    perform(WebRequest(url), id);
}

void WebCommunicator::handleRequest(const WebRequest& request, unsigned int id) {
    std::string body;
    const bool success = webTransfer && webTransfer->perform(request, body);
    const bool tooLarge = !success && webTransfer && webTransfer->wasTooLarge();
    std::lock_guard<std::mutex> lock(mutex);
    responses.emplace_back(id, success, request.getURL(), body, tooLarge);
}

WebResponse WebCommunicator::getResponse() {
    network.setRunTime();
    if (!network.hasRunTimeLeft()) {
        return WebResponse();
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (responses.empty()) {
        return WebResponse();
    }
    WebResponse response = std::move(responses.front());
    responses.pop_front();
    return response;
}

void WebCommunicator::clearResponses() {
    std::lock_guard<std::mutex> lock(mutex);
    responses.clear();
}

} // namespace orvek::network
