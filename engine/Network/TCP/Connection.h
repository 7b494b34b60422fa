#pragma once

#include "engine/Network/NetworkMessage.h"
#include "engine/Network/TCP/Timer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace orvek::network::tcp {

class WriteBuffer;

// One TCP connection of a communicator: the socket with its timers, receive
// buffer, ping measurement, batch flags and relay data. It takes no lock: its
// communicator's mutex guards every access.
class Connection {
public:
    explicit Connection(boost::asio::io_context& ioService);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an IPv4 socket (failures, an open socket included, are silent)
    // and applies the options.
    void open();
    // Address reuse (and port reuse), then no-delay; a failure is a warning.
    void setOptions();
    // Binds to a local address and port; a failure is a warning.
    void bind(const std::string& address, unsigned short port);
    // Shuts the socket down and closes it; pending operations end aborted.
    void close();

    bool isConnected() const { return connected; }
    // False also closes the socket.
    void setConnected(bool value);

    void setPingTime();
    void setPongTime();
    double getAveragePingDelay() const { return averagePingDelay; }
    double getLastPingDelay() const { return lastPingDelay; }

    // The host and port asked for; for an accepted connection the peer's
    // endpoint while connected. Reading the socket may throw
    // boost::system::system_error.
    std::string getRemoteAddress() const;
    unsigned short getRemotePort() const;
    // The socket's local endpoint; throws boost::system::system_error when it
    // cannot be read.
    std::string getLocalAddress() const;
    unsigned short getLocalPort() const;

    // An accepted connection waits for its first whole frame (its request)
    // under a deadline of its own; a connection made from this side never.
    bool isAwaitingRequest() const { return awaitingRequest; }
    void setAwaitingRequest(bool value) { awaitingRequest = value; }

    // The program has taken this connection in (a joined player): it never
    // gives its slot up to a caller of a full server.
    bool isSettled() const { return settled; }
    void setSettled(bool value) { settled = value; }

    // An accepted connection's caller: its host (HostGroup), as it was when
    // the connection came, and the time of its call (milliseconds of the
    // network clock).
    const std::string& getCallerHost() const { return callerHost; }
    std::uint64_t getCalledAt() const { return calledAt; }
    void setCaller(const std::string& host, std::uint64_t at) {
        callerHost = host;
        calledAt = at;
    }
    // Whether the caller has asked to be taken in (a whole frame of the
    // communicator's asking command has come).
    bool hasAsked() const { return asked; }
    void setAsked() { asked = true; }
    // Whether bytes of the caller are on their way through a read: taken
    // off the socket, or about to be, and not yet handled. The read's
    // handler sets it before it waits for the communicator's mutex, so
    // that its connection is not taken as silent meanwhile; the next read
    // step sets it anew.
    bool hasBytesInHand() const { return bytesInHand.load(std::memory_order_acquire); }
    void setBytesInHand(bool value) { bytesInHand.store(value, std::memory_order_release); }
    // Whether the connection is counted in its host's share of the callers
    // that have not been taken in (the communicator's book).
    bool isSharing() const { return sharing; }
    void setSharing(bool value) { sharing = value; }

    int getID() const { return id; }
    void setID(int value) { id = value; }
    // A number that no other connection of the process has; handlers find
    // their connection by it.
    std::uint64_t getSerial() const { return serial; }

    Timer& getTimeoutTimer() { return timeoutTimer; }
    Timer& getReconnectTimer() { return reconnectTimer; }
    std::vector<char>& getReadBuffer() { return readBuffer; }
    boost::asio::ip::tcp::socket& getSocket() { return socket; }
    const boost::asio::ip::tcp::socket& getSocket() const { return socket; }
    WriteBuffer* getWriteBuffer() const { return writeBuffer; }
    void setWriteBuffer(WriteBuffer* buffer) { writeBuffer = buffer; }
    bool isProcessingInbox() const { return processingInbox; }
    void setProcessingInbox(bool value) { processingInbox = value; }
    bool hasUnlimitedRunTime() const { return unlimitedRunTime; }
    void setUnlimitedRunTime(bool value) { unlimitedRunTime = value; }
    // Set once the communicator closes the connection after its last write:
    // nothing more is read into the inbox.
    bool isClosing() const { return closing; }
    void setClosing(bool value) { closing = value; }
    // Whether a relay may tell other peers this connection's endpoints.
    bool isRelayTarget() const { return relayTarget; }
    void setRelayTarget(bool value) { relayTarget = value; }
    // The open batch: its BEGIN_BATCH waits in the communicator's inbox at
    // `opening`, the messages that followed it wait here until END_BATCH
    // arrives and they join the inbox right after it. Started at `ticks`
    // (network ticks).
    void beginBatch(std::list<NetworkMessage>::iterator opening, unsigned int ticks) {
        batchOpening = opening;
        batchOpen = true;
        batchStart = ticks;
        batchBytes = 0;
        batchMessages.clear();
    }
    void holdInBatch(NetworkMessage message) {
        batchBytes += message.getPayload().size();
        batchMessages.push_back(std::move(message));
    }
    // Forgets the open batch; its held messages are handed back.
    std::list<NetworkMessage> endBatch() {
        batchOpen = false;
        batchBytes = 0;
        std::list<NetworkMessage> held;
        held.swap(batchMessages);
        return held;
    }
    bool hasOpenBatch() const { return batchOpen; }
    bool isBatchOpening(std::list<NetworkMessage>::const_iterator position) const {
        return batchOpen && position == std::list<NetworkMessage>::const_iterator(batchOpening);
    }
    std::list<NetworkMessage>::iterator getBatchOpening() const { return batchOpening; }
    // The messages (and their payload bytes) of this connection that wait in
    // the inbox.
    void addWaiting(std::size_t bytes) {
        ++waitingMessages;
        waitingBytes += bytes;
    }
    void takeWaiting(std::size_t bytes) {
        waitingMessages -= waitingMessages > 0 ? 1 : 0;
        waitingBytes -= waitingBytes > bytes ? bytes : waitingBytes;
    }
    std::size_t getWaitingMessages() const { return waitingMessages; }
    std::size_t getWaitingBytes() const { return waitingBytes; }
    unsigned int getBatchStart() const { return batchStart; }
    std::size_t getBatchMessages() const { return batchMessages.size(); }
    std::size_t getBatchBytes() const { return batchBytes; }
    int getRelayConnectionID() const { return relayConnectionID; }
    void setRelayConnectionID(int value) { relayConnectionID = value; }
    void setRemoteAddress(const std::string& value) { remoteAddress = value; }
    void setRemotePort(unsigned short value) { remotePort = value; }
    std::string getRemotePrivateAddress() const { return remotePrivateAddress; }
    void setRemotePrivateAddress(const std::string& value) { remotePrivateAddress = value; }
    unsigned short getRemotePrivatePort() const { return remotePrivatePort; }
    void setRemotePrivatePort(unsigned short value) { remotePrivatePort = value; }

private:
    double averagePingDelay;
    bool connected;
    int id;
    double lastPingDelay;
    unsigned int pingTime;
    Timer timeoutTimer;
    bool processingInbox;
    std::vector<char> readBuffer;
    Timer reconnectTimer;
    int relayConnectionID;
    std::string remoteAddress;
    unsigned short remotePort;
    std::string remotePrivateAddress;
    unsigned short remotePrivatePort;
    boost::asio::ip::tcp::socket socket;
    bool unlimitedRunTime;
    WriteBuffer* writeBuffer;
    std::uint64_t serial;
    bool closing = false;
    bool awaitingRequest = false;
    bool settled = false;
    std::string callerHost;
    std::uint64_t calledAt = 0;
    bool asked = false;
    std::atomic<bool> bytesInHand{false};
    bool sharing = false;
    bool relayTarget = false;
    bool batchOpen = false;
    std::list<NetworkMessage>::iterator batchOpening;
    std::list<NetworkMessage> batchMessages;
    unsigned int batchStart = 0;
    std::size_t batchBytes = 0;
    std::size_t waitingMessages = 0;
    std::size_t waitingBytes = 0;
};

} // namespace orvek::network::tcp
