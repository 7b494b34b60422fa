#pragma once

#include "engine/Network/WebResponse.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace orvek::core {
class ThreadPool;
}

namespace orvek::network {

class Network;
class WebRequest;
class WebTransfer;

// Runs HTTP GET requests one at a time on a worker thread (started by the
// first request) and hands their responses to the main thread, oldest first,
// within the network module's frame budget. Each request yields exactly one
// response under the caller's request ID. Destruction cancels the running
// transfer and fails the waiting ones, so that it ends within about a
// second however slowly a service answers.
class WebCommunicator {
public:
    explicit WebCommunicator(Network& network);
    ~WebCommunicator();
    WebCommunicator(const WebCommunicator&) = delete;
    WebCommunicator& operator=(const WebCommunicator&) = delete;

    // Returns at once.
    void perform(const WebRequest& request, unsigned int id);
    void perform(const std::string& url, unsigned int id);

    // The oldest response, or the empty one when none is queued or the
    // frame's budget is spent.
    WebResponse getResponse();
    void clearResponses();

private:
    void handleRequest(const WebRequest& request, unsigned int id);

    std::deque<WebResponse> responses;
    std::mutex mutex;
    Network& network;
    std::unique_ptr<core::ThreadPool> threadPool;
    std::unique_ptr<WebTransfer> webTransfer;
};

} // namespace orvek::network
