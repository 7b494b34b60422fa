#pragma once

#include "engine/Core/RepeatedLines.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/TCP/HostShares.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/system/error_code.hpp>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvek::network::tcp {

class Connection;
class TCP;
class WriteBuffer;

// The TCP messaging endpoint: a table of owned connections whose index is the
// connection ID, an optional listening socket, an inbox and an outbox of
// network messages, per-connection write buffers and one mutex over all of it.
//
// Frames are a 32-bit little-endian length, then the command (16 bits, little
// endian) and the payload. The commands 0 to 12 are the layer's own (see
// ReservedCommand): PING is answered at once with PONG, BEGIN_BATCH and
// END_BATCH hold a connection's messages until the batch is complete, and
// CONNECTED and DISCONNECTED report the life of a connection in the inbox.
//
// The main thread calls the public operations; the TCP module's two network
// threads run every completion handler. Most operations come in two forms:
// the public one takes the mutex, the one whose first parameter is a lock on
// it runs with the mutex held by the caller. The facilitator's mutex comes
// before a communicator's: the mutex is released wherever this class calls
// into the facilitator.
//
// One write is in flight per connection; frames queued meanwhile are
// collected and leave in one write as soon as it completes.
//
// Handlers never keep the address of a slot: they keep the connection's
// serial number and find the slot again under the mutex, so a table that
// grows, shrinks or renumbers never leaves a handler pointing at stale memory.
// Every asynchronous operation on a connection's socket also holds a shared
// reference to the connection, so its socket and buffers outlive whatever
// step of the operation is still queued when the connection is removed.
//
// Peers are not trusted: frames naming command 0 or the layer's own notices
// are dropped, an open batch is bounded in messages, bytes and age, and the
// bytes waiting for a slow reader are bounded; a connection past a bound is
// closed with a warning.
class Communicator {
public:
    using Lock = std::unique_lock<std::mutex>;
    // An element of the connection table; valid only while the mutex is held
    // and the table keeps its size.
    using Slot = std::shared_ptr<Connection>*;
    // The resolved endpoints and the next one to try.
    struct Endpoints {
        boost::asio::ip::tcp::resolver::results_type results;
        boost::asio::ip::tcp::resolver::results_type::const_iterator next;
    };
    // What a completion handler holds of its connection: the slot where it was
    // (a hint) and its serial number.
    struct Handle {
        std::size_t index;
        std::uint64_t serial;
    };

    explicit Communicator(TCP& tcp);
    virtual ~Communicator();
    Communicator(const Communicator&) = delete;
    Communicator& operator=(const Communicator&) = delete;

    // Outgoing connections. Whatever occupies slot `id` is removed first; the
    // table grows to hold `id`. A local address binds the socket before
    // connecting, on the local port given (0: one the system picks); empty
    // text binds nothing. When every resolved
    // endpoint fails and a relay connection ID is given (not -1), the
    // facilitator tries to reach the peer through the relay.
    void connect(const std::string& host, unsigned short port, unsigned int id, int relayConnectionID,
                 const std::string& localAddress, unsigned short localPort);
    void connect(Lock& lock, const std::string& host, unsigned short port, unsigned int id, int relayConnectionID,
                 const std::string& localAddress, unsigned short localPort);
    // -1: every occupied slot.
    void reconnect(int id);

    // Incoming connections into a table of maxConnections slots. The
    // acceptor keeps accepting while the table is full: a caller whose host
    // already holds as many connections as the address bound allows is
    // closed at once; one that finds no free slot is closed at once too,
    // unless the communicator evicts (setEvicting); every other caller is
    // served as soon as a slot is free. An accepted connection that has not
    // sent a whole frame within REQUESTTIMEOUT is reported lost.
    void listen(const std::string& address, unsigned short port, unsigned int maxConnections);
    void listen(Lock& lock, const std::string& address, unsigned short port, unsigned int maxConnections);
    void stopListening();
    void stopListening(Lock& lock);
    // The most connections that one remote host (HostGroup: an IPv4
    // address, an IPv6 network of 64 bits) may hold in the table at once,
    // or wait with for a slot, settled connections (setSettled) not
    // counted; 0 (the default) bounds nothing but the table itself. With
    // exemptThisComputer, the callers of this computer
    // (HostGroup::isThisComputer) are held to the table alone.
    void setAddressBound(unsigned int bound, bool exemptThisComputer = false);
    // With eviction on, a caller that finds the table full is not closed:
    // it waits for a slot, and for it a connection that is not settled
    // gives its slot up and is reported lost, or a waiting caller gives its
    // place up once more than a few wait beyond the slots coming free
    // (HostShares chooses which). A connection whose caller has
    // asked to be taken in (setAskingCommand) never gives way, nor does one
    // or a waiting caller whose bytes wait unread; a caller is closed only
    // when nothing else can give way.
    // A slot is handed to the first waiting caller whose bytes wait,
    // else to the first one, once the program has taken the loss of the
    // connection that held it (automatic disconnection), or once that
    // connection is gone otherwise. Off by default.
    void setEvicting(bool value);
    // A settled connection is one the program has taken in (a joined
    // player): it never gives its slot up to a caller. Nothing happens for
    // an ID that holds no connection.
    void setSettled(unsigned int id, bool value);
    // The command with which a caller asks to be taken in (a join): once a
    // whole frame of it has come, the connection never gives its slot up,
    // and its call does not count among its host's idle ones. 0 (the
    // default): none.
    void setAskingCommand(unsigned short command);
    // Settles the connection if it still stands (not reported lost, not
    // closing); false, and nothing changes, when it does not: it has given
    // its slot up, or is going, and its loss is on its way to the program.
    bool settle(unsigned int id);
    // The connections of the host that hold a share of its bound: accepted
    // or waiting, not settled, not lost or closing.
    unsigned int countUnsettled(const std::string& host);

    // Reports the connection in slot `id` lost.
    void disconnected(unsigned int id);
    // Takes ownership of a connected connection and reports it connected,
    // under its own ID, or the lowest free one when it has none. When no slot
    // is free the connection is closed and deleted, with a warning, and false
    // is returned.
    bool addConnection(std::shared_ptr<Connection> connection);
    void changeConnectionID(unsigned int from, unsigned int to);
    // Removes a connection with its queued messages, without a DISCONNECTED
    // message; -1 removes every connection.
    void disconnect(int id);
    void disconnect(Lock& lock, int id);
    // Sends what is queued for the connection, then removes it once its
    // writes are done, or CLOSETIMEOUT later at the latest; nothing it sends
    // meanwhile reaches the inbox, and no DISCONNECTED is reported. Never
    // waits.
    void closeAfterSending(unsigned int id);
    void quit();

    int getFreeConnectionID() const;
    int getConnectionID(const std::string& address);
    int getConnectionID(const std::string& address, unsigned short port) const;
    unsigned int countActiveConnections();
    // The messages of the connection that wait in the inbox, untaken by the
    // program (0 for an ID that holds none).
    std::size_t countWaitingMessages(unsigned int id);
    bool hasActiveConnections();
    std::set<unsigned int> getActiveConnectionIDs();
    // The listening socket's local endpoint; throw boost::system::system_error
    // while it is closed.
    std::string getLocalAddress();
    unsigned short getLocalPort();
    // The local endpoint of a connected connection; false, with nothing
    // written, when the slot is empty, not connected or its socket is gone.
    bool getConnectedLocalEndpoint(unsigned int id, std::string& address, unsigned short& port);
    void setAutoDisconnect(bool value);
    bool hasAutoDisconnect() const { return autoDisconnect; }
    // The relay role (PRIVATE_ENDPOINT and PUNCH_HOLE from peers) is off
    // unless the program turns it on.
    void setRelaying(bool value);
    bool isRelaying();
    // Only a connection marked as a target may be named in a PUNCH_HOLE: the
    // relay tells no one the endpoints of any other. The mark goes with the
    // connection.
    void setRelayTarget(unsigned int id, bool value);
    TCP& getTCP() { return tcp; }

    // Per-connection queries; an invalid ID logs "Invalid connection ID." and
    // yields the empty value (isConnected and isConnecting: false, silently).
    std::string getRemoteAddress(unsigned int id);
    unsigned short getRemotePort(unsigned int id);
    unsigned short getLocalPort(unsigned int id);
    double getAveragePingDelay(unsigned int id);
    double getLastPingDelay(unsigned int id);
    bool isConnected(unsigned int id);
    bool isConnecting(unsigned int id);

    // Queuing: the message leaves with the next sendMessages.
    void addMessage(const NetworkMessage& message);
    void addMessage(unsigned short command, const core::Packet& packet, int receiverID);
    void addMessage(Lock& lock, const NetworkMessage& message);
    // To the connection with that remote host text and port, exactly.
    void addMessage(unsigned short command, const core::Packet& packet, const std::string& host,
                    unsigned short port);

    // The oldest message from connection `id` (-1: any), within the frame
    // budget; the empty message when nothing may be taken. A batch still
    // arriving waits aside; once its BEGIN_BATCH has been taken the rest of it
    // comes first, past the budget, so that it is taken whole within a frame.
    NetworkMessage getMessage(int id);

    void sendMessages();
    void sendMessages(Lock& lock);
    // Sends everything and waits until no write is in progress, for
    // FLUSHTIMEOUT at most.
    void flush();
    void flush(Lock& lock);

    // Queues a PING for every connected connection and sends at once.
    void handlePingDeadline();

protected:
    virtual void connected(Lock& lock, Slot slot);
    virtual void disconnected(Lock& lock, Slot slot);
    virtual void handleAccept(const boost::system::error_code& error, std::uint64_t serial);
    virtual void handleConnect(const boost::system::error_code& error, Endpoints endpoints, Handle handle);
    virtual void handleRead(const boost::system::error_code& error, Handle handle);
    virtual void handleRead(Lock& lock, const boost::system::error_code& error, Handle handle);
    virtual void processMessage(Lock& lock, NetworkMessage& message, Slot slot);
    // Starts reading the slot's next frame: its length, then its body, which
    // ends in handleRead.
    void readNextFrame(Lock& lock, Slot slot, Handle handle);
    // One step of reading the length field (body false) or the body of a
    // frame (length bytes in all) into the read buffer from offset on, and of
    // writing a buffer.
    void readSome(Slot slot, Handle handle, std::size_t offset, std::size_t length, bool body);
    void writeSome(Slot slot, Handle handle, std::shared_ptr<WriteBuffer> buffer, std::size_t offset);
    // A write on the slot's connection has ended (with the error, if any)
    // and none is in flight: frames queued meanwhile leave now, in one
    // write, and a closing connection goes once nothing is left.
    virtual void writeEnded(Lock& lock, Slot slot, const boost::system::error_code& error);

    void connect(Lock& lock, Slot slot);
    void reconnect(Lock& lock, Slot slot);
    void disconnect(Lock& lock, Slot slot);
    void cleanup(Lock& lock);
    void handleReconnectDeadline(const boost::system::error_code& error, Handle handle);
    void handleTimeoutDeadline(const boost::system::error_code& error, Handle handle);
    void resetTimeout(Slot slot);
    // With the mutex held: one message into the write buffers (-1: every
    // connected connection), and the start of a connection's write.
    void addMessage(const NetworkMessage& message, int id);
    void send(unsigned int id);
    NetworkMessage getMessage(Lock& lock, std::list<NetworkMessage>::iterator position);
    int getUnlimitedRunTimeConnectionID(Lock& lock) const;

    // After a failed attempt: closes the socket and tries the next endpoint of
    // the resolved list (the attempt ends in handleConnect); false when none
    // is left.
    bool connectToNextEndpoint(Connection& connection, Endpoints endpoints, Handle handle);
    // A value read off the connection of an ID, or the fallback with a warning
    // for an ID that holds none.
    template <typename T, typename Read>
    T readConnection(unsigned int id, T fallback, Read read);

    Handle handleOf(Slot slot) const;
    // The slot that now holds the handle's connection, or null.
    Slot findSlot(const Handle& handle);
    Slot slotOf(unsigned int id);
    // The lowest empty slot's index, or -1.
    int freeSlot() const;
    // Starts accepting into a new accepting connection (listening first).
    void startAccepting(Lock& lock);
    // Opens and binds the acceptor to the stored address without listening.
    void bindAcceptor(Lock& lock, bool listenToo);
    // Called once a socket has been opened for the acceptor: the options the
    // acceptor gets besides address reuse and no-delay.
    virtual void setAcceptorOptions(boost::system::error_code& error);
    std::size_t getTableSize() const { return connections.size(); }
    void resizeTable(Lock& lock, std::size_t size);
    boost::asio::ip::tcp::acceptor& getAcceptor() { return acceptor; }
    std::shared_ptr<Connection>& getAcceptingConnection() { return acceptingConnection; }
    // Puts a connection into an empty slot of the table and returns the slot.
    Slot placeConnection(Lock& lock, unsigned int id, std::shared_ptr<Connection> connection);
    // Starts an accept into the accepting connection.
    void acceptNext();
    std::mutex& getMutex() { return mutex; }

private:
    enum class Admission { TAKE, WAIT, REFUSE };
    // How many callers may wait beyond the slots that will come free, while
    // a waiting caller could give its place up.
    static constexpr std::size_t WAITING_BEYOND_MAX = 48;
    // Whether an accepted caller from the address (its host and time set on
    // it) takes a free slot, waits for one or is refused; says why it is
    // refused in a warning.
    Admission admit(Lock& lock, const std::string& address, Connection& caller);
    // With eviction on and no free slot: makes sure a slot will come free
    // for one more waiting caller, evicting a connection or dropping a
    // waiting caller that does not hold on (holdsOn) when needed; false
    // when nothing can give way.
    bool makeRoom(Lock& lock, const std::string& address, Connection& caller);
    // Hands free slots to waiting callers, those whose bytes wait first,
    // else the oldest.
    void seatWaiting(Lock& lock);
    // Closes every waiting caller.
    void dropWaiting(Lock& lock);
    // The book of each host's connections that have not been taken in
    // (kept as they come and go, so that no call looks at every slot's
    // socket): a connection enters it once, and leaves it once.
    void holdShare(Connection& connection);
    void releaseShare(Connection& connection);
    // Whether the connection holds on to its slot or place against a
    // caller: its caller has asked to be taken in, or bytes of it wait
    // unread in its socket.
    bool holdsOn(Connection& connection);
    // A whole frame of the asking command has come: the call is no idle one.
    void asked(Connection& connection);
    // A warning of a kind that a flood repeats, about the host.
    void logRepeated(const std::string& kind, const std::string& host, const std::string& line);
    // Drops what arrived of the connection's open batch.
    void dropPartialBatch(Connection& connection);
    // Removes every inbox message of the connection, its open batch with them.
    void forgetMessagesOf(Connection& connection);
    // Holds a received message of an open batch, and hands the batch to the
    // inbox once its END_BATCH is there; false (and the connection reported
    // lost) when the batch passes a bound.
    bool holdInBatch(Lock& lock, Slot slot, NetworkMessage message);
    // Closes the connections whose waiting bytes passed MAXWRITEBUFFER.
    void closeOverfullWriters(Lock& lock);
    // Removes a closing connection once nothing is left to write.
    void finishClosing(Lock& lock, Slot slot);
    bool isEligible(std::list<NetworkMessage>::const_iterator position);

    boost::asio::io_context& ioService;
    boost::asio::ip::tcp::acceptor acceptor;
    std::shared_ptr<Connection> acceptingConnection;
    int pendingWrites;
    bool autoDisconnect;
    bool relaying;
    std::vector<std::shared_ptr<Connection>> connections;
    std::unordered_map<int, unsigned int> pendingMessages;
    std::condition_variable writeCondition;
    std::list<NetworkMessage> inbox;
    std::string listenAddress;
    std::mutex mutex;
    std::list<NetworkMessage> outbox;
    unsigned short listenPort;
    unsigned int addressBound = 0;
    bool exemptThisComputer = false;
    unsigned short askingCommand = 0;
    bool evicting = false;
    // Accepted callers waiting for a slot, oldest first.
    std::deque<std::shared_ptr<Connection>> waiting;
    std::unordered_map<std::string, unsigned int> unsettledByHost;
    HostShares shares;
    core::RepeatedLines repeated;
    boost::asio::ip::tcp::resolver& resolver;
    TCP& tcp;
    std::unordered_map<unsigned int, std::unique_ptr<WriteBuffer>> writeBuffers;
};

} // namespace orvek::network::tcp
