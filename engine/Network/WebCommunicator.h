#pragma once

namespace orvek::network {

// Runs HTTP requests one at a time on a worker thread and hands their
// responses to the main thread within the frame budget.
class WebCommunicator {
public:
    virtual ~WebCommunicator() = default;
};

} // namespace orvek::network
