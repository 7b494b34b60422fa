/*
 * Runs a table of TCP connections under one mutex. Incoming bytes go from readSome through
 * handleRead and processMessage into inbox, where getMessage takes them. Outgoing messages go from
 * addMessage into outbox, then through sendMessages into a write buffer per connection, and
 * through send and writeSome to the socket. I/O handlers carry a Handle and look their connection
 * up again, because the table may have changed since they were started. disconnected reports a
 * loss and leaves the connection in its slot, while disconnect removes it at once.
 */
#include "engine/Network/TCP/Communicator.h"

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Network/HostGroup.h"
#include "engine/Network/Network.h"
#include "engine/Network/NetworkClock.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Connection.h"
#include "engine/Network/TCP/Facilitator.h"
#include "engine/Network/TCP/TCP.h"
#include "engine/Network/TCP/Utilities.h"
#include "engine/Network/TCP/WriteBuffer.h"

#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/system/system_error.hpp>

#include <algorithm>
#include <chrono>
#include <random>

namespace orvek::network::tcp {

namespace {

using boost::system::error_code;

// Returned both when nothing may be taken and when the frame's time budget is used up; its command
// 0 makes it test false.
const NetworkMessage EMPTY_MESSAGE(ReservedCommand::NONE, core::Packet(), -1, -1);

// How much a read buffer grows by at most in one read.
constexpr std::size_t READCHUNK = 256 * 1024;

std::string errorText(const error_code& error, const char* what) {
    return boost::system::system_error(error, what).what();
}

// Uses the timers' time and not the tick count, so the times given to shares and repeated do not
// wrap after 32 bits of milliseconds.
std::uint64_t steadyMilliseconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(NetworkClock::now().time_since_epoch()).count());
}

// The commands that only the layer itself puts into an inbox.
bool isLocalNotice(unsigned short command) {
    return command == ReservedCommand::CONNECTED || command == ReservedCommand::DISCONNECTED;
}

} // namespace

// Looks the connection up and applies read to it while the mutex is held, so read must not call a
// method that takes the mutex itself. The result is returned by value, so nothing refers into the
// connection once the mutex is free.
template <typename T, typename Read>
T Communicator::readConnection(unsigned int id, T fallback, Read read) {
    Lock lock(mutex);
    if (Slot slot = slotOf(id)) {
        try {
            return read(**slot);
        } catch (const boost::system::system_error& error) {
            // A socket the peer has reset has no endpoint any more: the
            // caller gets the empty value and treats the connection as gone.
            ORVEK_DEBUG(error.what());
            return fallback;
        }
    }
    ORVEK_WARNING("Invalid connection ID.");
    return fallback;
}

// The table starts with two slots. connect grows it when a higher ID is asked for, and listen sets
// it to the number of connections allowed.
Communicator::Communicator(TCP& tcp)
    : ioService(tcp.getIOService()),
      acceptor(tcp.getIOService()),
      pendingWrites(0),
      autoDisconnect(true),
      relaying(false),
      connections(2),
      listenPort(0),
      resolver(tcp.getResolver()),
      tcp(tcp) {}

Communicator::~Communicator() {
    quit();
}

// ---------------------------------------------------------------- slots

Communicator::Handle Communicator::handleOf(Slot slot) const {
    // The index makes the usual lookup quick, and the serial tells this connection from a later
    // one in the same slot. slot must point into the table, since the index is worked out by
    // pointer subtraction.
    return Handle{static_cast<std::size_t>(slot - connections.data()), (*slot)->getSerial()};
}

// Tries the recorded index first and then walks the table, because changeConnectionID can move a
// connection: one recorded at index 3 that now sits at 0 is still found by its serial. A removed
// connection gives nullptr, and the handler asking for it stops. Slots point into a vector and
// become invalid when it grows, so they must not be kept across a release of the mutex; a Handle
// may be.
Communicator::Slot Communicator::findSlot(const Handle& handle) {
    if (handle.index < connections.size() && connections[handle.index] &&
        connections[handle.index]->getSerial() == handle.serial) {
        return &connections[handle.index];
    }
    for (auto& slot : connections) {
        if (slot && slot->getSerial() == handle.serial) {
            return &slot;
        }
    }
    return nullptr;
}

// Tells only that the slot is occupied. A connection that is still connecting, is lost or is
// closing is found as well, so callers check its state themselves.
Communicator::Slot Communicator::slotOf(unsigned int id) {
    if (id < connections.size() && connections[id]) {
        return &connections[id];
    }
    return nullptr;
}

int Communicator::freeSlot() const {
    for (std::size_t i = 0; i < connections.size(); ++i) {
        if (!connections[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Growing the table invalidates any Slot obtained before. What the slot held is let go without the
// clean-up that disconnect does, so the slot should be empty by then.
Communicator::Slot Communicator::placeConnection(Lock&, unsigned int id, std::shared_ptr<Connection> connection) {
    if (id >= connections.size()) {
        connections.resize(static_cast<std::size_t>(id) + 1);
    }
    connections[id] = std::move(connection);
    return &connections[id];
}

int Communicator::getFreeConnectionID() const {
    return freeSlot();
}

void Communicator::resizeTable(Lock& lock, std::size_t size) {
    // Connections beyond the new size are removed with their messages first.
    for (std::size_t i = size; i < connections.size(); ++i) {
        disconnect(lock, &connections[i]);
    }
    connections.resize(size);
}

// ---------------------------------------------------------------- outgoing

void Communicator::connect(const std::string& host, unsigned short port, unsigned int id, int relayConnectionID,
                           const std::string& localAddress, unsigned short localPort) {
    Lock lock(mutex);
    connect(lock, host, port, id, relayConnectionID, localAddress, localPort);
}

void Communicator::connect(Lock& lock, const std::string& host, unsigned short port, unsigned int id,
                           int relayConnectionID, const std::string& localAddress, unsigned short localPort) {
    // The old connection has to go before the new one takes its place: disconnect removes messages
    // and write buffers by ID, and this ID is about to be used again.
    disconnect(lock, slotOf(id));
    if (id >= connections.size()) {
        connections.resize(static_cast<std::size_t>(id) + 1);
    }
    auto connection = std::make_shared<Connection>(ioService);
    connection->setID(static_cast<int>(id));
    connection->setRemoteAddress(host);
    connection->setRemotePort(port);
    connection->setRelayConnectionID(relayConnectionID);
    connection->open();
    // An empty local address leaves the choice of the local endpoint to the system.
    if (!localAddress.empty()) {
        connection->bind(localAddress, localPort);
    }
    connections[id] = std::move(connection);
    connect(lock, &connections[id]);
}

// Starts the name lookup and returns at once. The lookup's handler starts the first connection
// attempt, and handleConnect goes on from its result. Meanwhile the connection sits in its slot
// unconnected, which is what isConnecting reports.
void Communicator::connect(Lock&, Slot slot) {
    Connection& connection = **slot;
    ORVEK_DEBUG("CONNECT: " + core::toString(connection.getID()));
    const Handle handle = handleOf(slot);
    // The resolver belongs to the TCP module and is not this communicator's alone, so it has a
    // mutex of its own, taken here while the communicator's is held.
    std::lock_guard<std::mutex> resolverLock(tcp.getResolverMutex());
    resolver.async_resolve(boost::asio::ip::tcp::v4(), connection.getRemoteAddress(),
                           core::toString(static_cast<unsigned int>(connection.getRemotePort())),
                           boost::asio::ip::resolver_base::flags(),
                           [this, handle](const error_code& error, boost::asio::ip::tcp::resolver::results_type results) {
                               Lock lock(mutex);
                               Slot slot = findSlot(handle);
                               // The connection was removed while the lookup ran; there is nothing
                               // left to connect or to report.
                               if (slot == nullptr) {
                                   return;
                               }
                               Connection& connection = **slot;
                               if (error || results.empty()) {
                                   ORVEK_DEBUG("\"" + connection.getRemoteAddress() + "\": " +
                                               (error ? error.message() : std::string("no address")));
                                   disconnected(lock, slot);
                                   return;
                               }
                               // The results travel with the iterator, so next stays valid in the
                               // copies that the handlers carry. It is moved on at once and names
                               // the endpoint to try if this attempt fails.
                               Endpoints endpoints{results, results.begin()};
                               const boost::asio::ip::tcp::endpoint endpoint = *endpoints.next;
                               ++endpoints.next;
                               // keep holds the connection, so that its socket exists until the
                               // handler has run even if the slot is emptied before. The handler
                               // itself goes by the handle, not by keep.
                               connection.getSocket().async_connect(
                                   endpoint, [this, endpoints, handle, keep = *slot](const error_code& error) {
                                       handleConnect(error, endpoints, handle);
                                   });
                               connection.getTimeoutTimer().expires_after(
                                   std::chrono::milliseconds(Utilities::CONNECTTIMEOUT));
                               connection.getTimeoutTimer().async_wait(
                                   [this, handle](const error_code& error) { handleTimeoutDeadline(error, handle); });
                           });
}

// Runs when an attempt has ended, whether by success, by failure or because the time-out closed
// the socket. A failure leads first to the next endpoint, then to the facilitator if a relay ID is
// set, and is reported as a loss only when neither is left.
void Communicator::handleConnect(const error_code& error, Endpoints endpoints, Handle handle) {
    Lock lock(mutex);
    Slot slot = findSlot(handle);
    if (slot == nullptr) {
        return;
    }
    Connection& connection = **slot;
    connection.getTimeoutTimer().cancel();
    if (!error) {
        connected(lock, slot);
        return;
    }
    ORVEK_DEBUG(error.message());
    if (connectToNextEndpoint(connection, endpoints, handle)) {
        return;
    }
    if (connection.getRelayConnectionID() == -1) {
        disconnected(lock, slot);
        return;
    }
    // Both IDs are copied while the mutex is held, because the connection may not be touched once
    // it is released. The facilitator is called without it, as its own mutex comes first. The
    // connection stays in its slot and is not reported lost here.
    const unsigned int relayConnectionID = static_cast<unsigned int>(connection.getRelayConnectionID());
    const int id = connection.getID();
    lock.unlock();
    tcp.getFacilitator().connect(relayConnectionID, id);
}

// Starts an attempt on the endpoint that next names and returns false when there is none left. If
// the lookup found three addresses, the lookup's handler tries the first and this method the
// second and third; the call after that finds next at the end.
bool Communicator::connectToNextEndpoint(Connection& connection, Endpoints endpoints, Handle handle) {
    if (endpoints.next == endpoints.results.end()) {
        return false;
    }
    Slot slot = findSlot(handle);
    if (slot == nullptr) {
        return false;
    }
    // A socket whose attempt failed is not used again. async_connect opens a closed socket by
    // itself, so no open is needed in between.
    connection.close();
    const boost::asio::ip::tcp::endpoint endpoint = *endpoints.next;
    ++endpoints.next;
    connection.getSocket().async_connect(endpoint, [this, endpoints, handle, keep = *slot](const error_code& error) {
        handleConnect(error, endpoints, handle);
    });
    return true;
}

void Communicator::handleTimeoutDeadline(const error_code& error, Handle handle) {
    // The wait was cancelled or the timer was set again; either way this deadline no longer
    // counts.
    if (error) {
        return;
    }
    Lock lock(mutex);
    Slot slot = findSlot(handle);
    if (slot == nullptr) {
        return;
    }
    Connection& connection = **slot;
    // A wait that completed just before the timer was set again is stale.
    if (connection.getTimeoutTimer().expiry() > NetworkClock::now()) {
        return;
    }
    if (connection.isClosing()) {
        // The last writes took too long: the connection goes without them.
        disconnect(lock, slot);
        return;
    }
    ORVEK_DEBUG("TIMEOUT: " + core::toString(connection.getID()));
    if (connection.isConnected()) {
        disconnected(lock, slot);
    } else {
        // Closing ends the attempt under way with an error, and handleConnect then goes on to the
        // next endpoint, the relay or the report of a loss. Nothing is reported here, or it would
        // be told twice.
        connection.close();
    }
}

// An ID of -1 stands for all occupied slots; other negative IDs and empty slots are passed over
// without a word.
void Communicator::reconnect(int id) {
    Lock lock(mutex);
    if (id == -1) {
        for (std::size_t i = 0; i < connections.size(); ++i) {
            if (connections[i]) {
                reconnect(lock, &connections[i]);
            }
        }
    } else if (id >= 0) {
        if (Slot slot = slotOf(static_cast<unsigned int>(id))) {
            reconnect(lock, slot);
        }
    }
}

void Communicator::reconnect(Lock& lock, Slot slot) {
    if (slot == nullptr || !*slot) {
        return;
    }
    Connection& connection = **slot;
    ORVEK_DEBUG("RECONNECT: " + connection.getRemoteAddress() + ":" +
                core::toString(static_cast<unsigned int>(connection.getRemotePort())));
    connection.close();
    connection.open();
    connect(lock, slot);
}

void Communicator::handleReconnectDeadline(const error_code& error, Handle handle) {
    if (error) {
        return;
    }
    Lock lock(mutex);
    // findSlot gives nullptr when the connection was removed during the pause, and reconnect then
    // does nothing.
    reconnect(lock, findSlot(handle));
}

// ---------------------------------------------------------------- incoming

void Communicator::listen(const std::string& address, unsigned short port, unsigned int maxConnections) {
    Lock lock(mutex);
    listen(lock, address, port, maxConnections);
}

// Sizes the table before the port is bound, which removes connections in slots beyond the new
// maximum. With a maximum of 0 the port is bound but no caller is listened for. The acceptor must
// be closed at this point, since opening an open one fails; stopListening closes it.
void Communicator::listen(Lock& lock, const std::string& address, unsigned short port, unsigned int maxConnections) {
    listenAddress = address;
    listenPort = port;
    resizeTable(lock, maxConnections);
    bindAcceptor(lock, maxConnections > 0);
}

// Sets nothing. bindAcceptor calls it between opening and binding, and an error left in the
// argument would stop the bind.
void Communicator::setAcceptorOptions(error_code&) {}

void Communicator::bindAcceptor(Lock& lock, bool listenToo) {
    error_code error;
    // Each step runs only if those before it succeeded, so the single check after the bind reports
    // the first failure. reuse_address has to be set before the bind to have an effect on it.
    acceptor.open(boost::asio::ip::tcp::v4(), error);
    if (!error) {
        acceptor.set_option(boost::asio::socket_base::reuse_address(true), error);
    }
    if (!error) {
        setAcceptorOptions(error);
    }
    if (!error) {
        acceptor.set_option(boost::asio::ip::tcp::no_delay(true), error);
    }
    boost::asio::ip::address address;
    if (!error) {
        address = boost::asio::ip::make_address(listenAddress, error);
    }
    if (!error) {
        acceptor.bind(boost::asio::ip::tcp::endpoint(address, listenPort), error);
    }
    if (error) {
        ORVEK_WARNING(errorText(error, "listen"));
        return;
    }
    if (listenPort == 0) {
        // A port of the system's choice stays the same when the acceptor is
        // bound again.
        listenPort = acceptor.local_endpoint(error).port();
    }
    if (listenToo) {
        startAccepting(lock);
    }
}

void Communicator::startAccepting(Lock&) {
    error_code error;
    acceptor.listen(boost::asio::socket_base::max_listen_connections, error);
    if (error) {
        ORVEK_WARNING(errorText(error, "listen"));
        return;
    }
    // One connection object is prepared ahead for the next caller, whose socket the accept fills
    // in. acceptingConnection is empty whenever no accept is wanted, and other methods read it
    // that way.
    acceptingConnection = std::make_shared<Connection>(ioService);
    acceptNext();
}

void Communicator::acceptNext() {
    // The accept holds the connection: an accept that has completed but whose
    // handler has not run yet still writes into its socket.
    std::shared_ptr<Connection> accepting = acceptingConnection;
    const std::uint64_t serial = accepting->getSerial();
    acceptor.async_accept(accepting->getSocket(),
                          [this, serial, accepting](const error_code& error) { handleAccept(error, serial); });
}

// Handles one caller, or one failed accept, and then sets up the next accept. A caller is closed,
// put into waiting or given a slot, as admit decides; a socket that no longer has a remote
// endpoint counts as refused without admit being asked.
void Communicator::handleAccept(const error_code& error, std::uint64_t serial) {
    Lock lock(mutex);
    // stopListening empties acceptingConnection, and listening again makes another with a
    // different serial. In both cases this accept is out of date and must not touch the current
    // one.
    if (!acceptingConnection || acceptingConnection->getSerial() != serial) {
        return;
    }
    if (error) {
        error_code closeError;
        acceptingConnection->getSocket().close(closeError);
        if (closeError) {
            ORVEK_WARNING(errorText(closeError, "close"));
            return;
        }
        acceptNext();
        return;
    }
    error_code endpointError;
    const boost::asio::ip::tcp::endpoint remote = acceptingConnection->getSocket().remote_endpoint(endpointError);
    Admission admission = Admission::REFUSE;
    if (!endpointError) {
        const std::string address = remote.address().to_string();
        // The host and the time of the call have to be set before admit, which counts and shares
        // out by both.
        acceptingConnection->setCaller(HostGroup::of(address), steadyMilliseconds());
        admission = admit(lock, address, *acceptingConnection);
    }
    if (admission == Admission::REFUSE) {
        // A caller already gone, or one refused: the acceptor goes on at once
        // with the next.
        error_code closeError;
        acceptingConnection->getSocket().close(closeError);
        acceptingConnection.reset();
    } else if (admission == Admission::WAIT) {
        // The share is counted from now on, while the caller waits, so that waiting callers fill
        // up their host's bound like connections in slots.
        holdShare(*acceptingConnection);
        waiting.push_back(std::move(acceptingConnection));
    } else {
        // An ID outside the table is replaced by the first free slot. There is one, because admit
        // answers TAKE only after finding a free slot, and the mutex has been held since.
        int id = acceptingConnection->getID();
        if (id < 0 || static_cast<std::size_t>(id) >= connections.size()) {
            id = freeSlot();
        }
        // Done while acceptingConnection is still set. disconnect starts a new accept when it
        // finds it empty, and the end of this method would then have nothing left to do.
        disconnect(lock, slotOf(static_cast<unsigned int>(id)));
        holdShare(*acceptingConnection);
        connections[id] = std::move(acceptingConnection);
        connections[id]->setID(id);
        // Must be set before connected is called, because resetTimeout inside it reads the flag to
        // choose the deadline for the first frame over the idle time-out.
        connections[id]->setAwaitingRequest(true);
        connected(lock, &connections[id]);
    }
    if (acceptor.is_open() && !acceptingConnection) {
        acceptingConnection = std::make_shared<Connection>(ioService);
        acceptNext();
    }
}

// Counts the connection towards its host in unsettledByHost. The sharing flag and the count change
// together, so a second call does nothing and releaseShare takes off exactly what was added.
void Communicator::holdShare(Connection& connection) {
    if (!connection.isSharing()) {
        connection.setSharing(true);
        ++unsettledByHost[connection.getCallerHost()];
    }
}

void Communicator::releaseShare(Connection& connection) {
    if (!connection.isSharing()) {
        return;
    }
    connection.setSharing(false);
    const auto found = unsettledByHost.find(connection.getCallerHost());
    // An entry is erased when its count reaches 0, so the map holds only hosts with an unsettled
    // connection and does not grow with every host that ever called.
    if (found != unsettledByHost.end() && --found->second == 0) {
        unsettledByHost.erase(found);
    }
}

std::size_t Communicator::countWaitingMessages(unsigned int id) {
    Lock lock(mutex);
    Slot slot = slotOf(id);
    return slot == nullptr ? 0 : (*slot)->getWaitingMessages();
}

unsigned int Communicator::countUnsettled(const std::string& host) {
    Lock lock(mutex);
    const auto found = unsettledByHost.find(host);
    return found == unsettledByHost.end() ? 0 : found->second;
}

// Tells whether a caller has said anything yet: it has asked, its bytes were taken off the socket
// by a read step whose handler has still to run, or they wait in the socket. A failed query of the
// socket counts as no bytes.
bool Communicator::holdsOn(Connection& connection) {
    if (connection.hasAsked() || connection.hasBytesInHand()) {
        return true;
    }
    error_code error;
    const std::size_t available = connection.getSocket().available(error);
    return !error && available > 0;
}

// Only the first request counts. While evicting, shares is told when the host called and when it
// asked. A connection without a caller host is marked but not passed on.
void Communicator::asked(Connection& connection) {
    if (connection.hasAsked()) {
        return;
    }
    connection.setAsked();
    if (evicting && !connection.getCallerHost().empty()) {
        shares.asked(connection.getCallerHost(), connection.getCalledAt(), steadyMilliseconds());
    }
}

// With askingCommand at 0, handleRead takes no frame as a request to be taken in.
void Communicator::setAskingCommand(unsigned short command) {
    Lock lock(mutex);
    askingCommand = command;
}

void Communicator::logRepeated(const std::string& kind, const std::string& host, const std::string& line) {
    repeated.log(kind, host, line, steadyMilliseconds(), [](const std::string& text) { ORVEK_WARNING(text); });
}

// Decides in three steps: the bound per host, a free slot, and room made by eviction. The caller
// itself is not counted yet, since handleAccept calls holdShare only after the answer. With a
// bound of 4, a host that holds 3 unsettled connections is let through and one that holds 4 is
// refused.
Communicator::Admission Communicator::admit(Lock& lock, const std::string& address, Connection& caller) {
    const std::string& host = caller.getCallerHost();
    // The arrival is recorded ahead of the bound, so callers refused for their share are known to
    // shares as well.
    if (evicting) {
        shares.arrive(host, caller.getCalledAt());
    }
    repeated.flush(caller.getCalledAt());
    // An address bound of 0 switches the check off. The address, not the host key, goes to
    // isThisComputer, because the key of an IPv6 address has lost its lower half.
    if (addressBound != 0 && !(exemptThisComputer && HostGroup::isThisComputer(address))) {
        const auto found = unsettledByHost.find(host);
        const unsigned int held = found == unsettledByHost.end() ? 0 : found->second;
        if (held >= addressBound) {
            logRepeated("refused for its share", host,
                        "Caller from " + address + " refused: that address holds " + core::toString(held) +
                            " connections already.");
            return Admission::REFUSE;
        }
    }
    // Callers that wait already come first.
    if (freeSlot() != -1 && waiting.empty()) {
        return Admission::TAKE;
    }
    if (!evicting) {
        logRepeated("refused for want of a slot", host, "No free connection slot: caller from " + address + " refused.");
        return Admission::REFUSE;
    }
    // Even when room is made, the caller only waits: the slot comes free later, once the lost
    // connection in it has been removed, and seatWaiting then fills it.
    return makeRoom(lock, address, caller) ? Admission::WAIT : Admission::REFUSE;
}

// Decides whether one more caller may wait when no slot can be given at once. Slots about to come
// free are set against the callers already waiting; when those use them all up, shares picks a
// connection or a waiting caller to give way. False means that nobody may, and the caller is
// refused.
bool Communicator::makeRoom(Lock& lock, const std::string& address, Connection& caller) {
    // Slots that will come free: their connections are lost or closing.
    std::size_t freeing = 0;
    for (const auto& slot : connections) {
        freeing += !slot || !slot->isConnected() || slot->isClosing() ? 1 : 0;
    }
    // With two connections lost or closing and one caller waiting, 1 < 2 lets this one wait
    // without anybody giving way; with two waiting, somebody has to.
    if (waiting.size() < freeing) {
        return true;
    }
    // Who may give way: the connections that are not settled and the
    // callers waiting already, but for those that hold on: a connection
    // whose caller has asked to be taken in is about to be (or to be sent
    // off by the program), and one that has said nothing never takes its
    // place; nor does a caller whose bytes wait unread.
    std::vector<HostShares::Holder> holders;
    // holders lists the slots first and the waiting callers after them. An index below
    // slots.size() therefore names a slot, and a higher one an entry of places: with 3 slots,
    // index 4 is places[1], which holds the caller's position in waiting. Positions are noted
    // because callers that hold on are left out.
    std::vector<Slot> slots;
    std::vector<std::size_t> places;
    for (auto& slot : connections) {
        if (slot && slot->isConnected() && !slot->isClosing() && !slot->isSettled() && !holdsOn(*slot)) {
            holders.push_back({slot->getCallerHost(), slot->getSerial()});
            slots.push_back(&slot);
        }
    }
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        if (!holdsOn(*waiting[i])) {
            holders.push_back({waiting[i]->getCallerHost(), waiting[i]->getSerial()});
            places.push_back(i);
        }
    }
    const int chosen = shares.choose(holders, steadyMilliseconds());
    if (chosen < 0) {
        logRepeated("refused for want of a slot", caller.getCallerHost(),
                    "No free connection slot: caller from " + address + " refused.");
        return false;
    }
    const std::size_t index = static_cast<std::size_t>(chosen);
    if (index < slots.size()) {
        Slot slot = slots[index];
        logRepeated("gave its slot up", holders[index].host,
                    "Connection " + core::toString((*slot)->getID()) + " of " + holders[index].host +
                        " has not been taken in; it gives its slot up to a caller from " + address + ".");
        // Reported lost as a connection whose time ran out; it is closed
        // once the program has taken that.
        disconnected(lock, slot);
        return true;
    }
    if (waiting.size() < freeing + WAITING_BEYOND_MAX) {
        // A few more wait beyond the slots that will come free: a caller's
        // first bytes may come a moment after its call, and the more
        // callers there are to give way first, the longer that moment may
        // be under a flood.
        return true;
    }
    const auto place = waiting.begin() + static_cast<std::ptrdiff_t>(places[index - slots.size()]);
    logRepeated("gave its place up", (*place)->getCallerHost(),
                "A waiting caller of " + (*place)->getCallerHost() + " gives its place up to a caller from " + address +
                    ".");
    // A waiting caller has no slot, no read under way and no CONNECTED in the inbox, so releasing
    // its share and closing its socket is all there is to do; the program hears nothing of it.
    releaseShare(**place);
    error_code error;
    (*place)->getSocket().close(error);
    waiting.erase(place);
    return true;
}

// Moves callers from waiting into free slots until one of the two runs out. Their share was
// counted when they began to wait, so it is not counted again here.
void Communicator::seatWaiting(Lock& lock) {
    while (!waiting.empty()) {
        const int id = freeSlot();
        if (id == -1) {
            return;
        }
        // A caller that has said something comes before those that have not.
        auto next = std::find_if(waiting.begin(), waiting.end(),
                                 [this](const std::shared_ptr<Connection>& caller) { return holdsOn(*caller); });
        // Nobody has said anything yet, so the caller that has waited longest gets the slot.
        if (next == waiting.end()) {
            next = waiting.begin();
        }
        std::shared_ptr<Connection> connection = std::move(*next);
        waiting.erase(next);
        connections[id] = std::move(connection);
        connections[id]->setID(id);
        // Set before connected, as for a caller taken at once, so the deadline for the first frame
        // starts now and the time spent waiting is not counted against it.
        connections[id]->setAwaitingRequest(true);
        connected(lock, &connections[id]);
    }
}

void Communicator::dropWaiting(Lock&) {
    for (const std::shared_ptr<Connection>& caller : waiting) {
        releaseShare(*caller);
        error_code error;
        caller->getSocket().close(error);
    }
    waiting.clear();
}

void Communicator::setEvicting(bool value) {
    Lock lock(mutex);
    evicting = value;
    // admit gives out a free slot only while waiting is empty, and makes no use of waiting unless
    // it may evict. Callers left there would keep newcomers out of free slots.
    if (!evicting) {
        dropWaiting(lock);
    }
}

// A settled connection no longer counts towards its host's bound and is no longer offered up by
// makeRoom. Taking the mark away counts it again, but only while it is connected, not closing, and
// has a caller host to be counted under.
void Communicator::setSettled(unsigned int id, bool value) {
    Lock lock(mutex);
    if (Slot slot = slotOf(id)) {
        Connection& connection = **slot;
        connection.setSettled(value);
        if (value) {
            releaseShare(connection);
        } else if (connection.isConnected() && !connection.isClosing() && !connection.getCallerHost().empty()) {
            holdShare(connection);
        }
    }
}

// Checks and marks in one step under the mutex. False tells the caller that the connection is
// already lost or closing, for instance because makeRoom gave its slot away; with a separate
// check, that could happen between the two calls.
bool Communicator::settle(unsigned int id) {
    Lock lock(mutex);
    Slot slot = slotOf(id);
    if (slot == nullptr || !(*slot)->isConnected() || (*slot)->isClosing()) {
        return false;
    }
    (*slot)->setSettled(true);
    releaseShare(**slot);
    return true;
}

void Communicator::setAddressBound(unsigned int bound, bool exemptingThisComputer) {
    Lock lock(mutex);
    addressBound = bound;
    exemptThisComputer = exemptingThisComputer;
}

void Communicator::stopListening() {
    Lock lock(mutex);
    stopListening(lock);
}

// Closing the acceptor ends the accept under way with an error. Because acceptingConnection is
// emptied under the same lock, handleAccept ignores that result and does not try again.
void Communicator::stopListening(Lock& lock) {
    dropWaiting(lock);
    if (acceptor.is_open()) {
        error_code error;
        acceptor.close(error);
        if (error) {
            ORVEK_WARNING(errorText(error, "close"));
        }
    }
    acceptingConnection.reset();
}

// ---------------------------------------------------------------- life of connections

void Communicator::connected(Lock& lock, Slot slot) {
    // Used for outgoing, accepted and added connections alike. CONNECTED goes into the inbox
    // before the first read is started, so the program sees it ahead of any frame. handleRead
    // finds no frame in an empty read buffer and goes straight on to the first length field.
    Connection& connection = **slot;
    ORVEK_DEBUG("CONNECTED: " + core::toString(connection.getID()));
    connection.setConnected(true);
    inbox.emplace_back(ReservedCommand::CONNECTED, core::Packet(), -1, connection.getID());
    resetTimeout(slot);
    handleRead(lock, error_code(), handleOf(slot));
}

// Takes the BEGIN_BATCH out of the inbox, gives up the messages held aside and takes all of them
// off the waiting counts. Left in place, a BEGIN_BATCH whose batch stays open could not be taken,
// and the count in pendingMessages would never reach 0. Its size must be read before its inbox
// entry is erased.
void Communicator::dropPartialBatch(Connection& connection) {
    if (connection.hasOpenBatch()) {
        const auto opening = connection.getBatchOpening();
        connection.takeWaiting(opening->getPayload().size());
        inbox.erase(opening);
        for (const NetworkMessage& held : connection.endBatch()) {
            connection.takeWaiting(held.getPayload().size());
        }
    }
    connection.setProcessingInbox(true);
}

void Communicator::forgetMessagesOf(Connection& connection) {
    const int id = connection.getID();
    inbox.remove_if([id](const NetworkMessage& message) { return message.getSenderID() == id; });
    // The inbox entry that an open batch refers to has just been removed, so the batch must end
    // here before anything asks for its opening again.
    connection.endBatch();
    connection.setProcessingInbox(true);
    // Nothing of a batch being handed out is left to come first.
    connection.setUnlimitedRunTime(false);
    // A count left behind would be applied to the next connection under this ID and remove it
    // after a few messages.
    pendingMessages.erase(id);
}

// Reports a loss without removing the connection, so that the program can still take what arrived
// before it. DISCONNECTED is queued behind those messages, and getMessage frees the slot after the
// last of them if autoDisconnect is set.
void Communicator::disconnected(Lock& lock, Slot slot) {
    if (slot == nullptr || !*slot) {
        return;
    }
    Connection& connection = **slot;
    if (connection.isClosing()) {
        // The program has let this connection go already: nothing to report.
        disconnect(lock, slot);
        return;
    }
    const int id = connection.getID();
    ORVEK_DEBUG("DISCONNECTED: " + core::toString(id));
    // Lost in the middle of a batch (its END_BATCH may have arrived as the
    // frame that passed a bound): the part that arrived is dropped and the
    // rest of its messages are released.
    dropPartialBatch(connection);
    unsigned int count = 0;
    for (const NetworkMessage& message : inbox) {
        if (message.getSenderID() == id) {
            ++count;
        }
    }
    inbox.emplace_back(ReservedCommand::DISCONNECTED, core::Packet(), -1, id);
    // The number of takes until the connection may go, with the DISCONNECTED itself included: 3
    // messages waiting give 4. Partial batches were dropped above, so each message counted can be
    // taken.
    pendingMessages[id] = count + 1;
    // From here on addMessage and send pass the connection over, though it still occupies its
    // slot.
    connection.setConnected(false);
    releaseShare(connection);
}

void Communicator::disconnected(unsigned int id) {
    Lock lock(mutex);
    if (id < connections.size()) {
        disconnected(lock, &connections[id]);
    }
}

// Takes over a connection that is already established. An ID of -1 asks for the first free slot;
// with a full table freeSlot gives -1 too, and the check below refuses it. A slot asked for by
// number is cleared first, whoever is in it.
bool Communicator::addConnection(std::shared_ptr<Connection> connection) {
    Lock lock(mutex);
    int id = connection->getID();
    if (id == -1) {
        id = freeSlot();
    }
    if (id < 0 || static_cast<std::size_t>(id) >= connections.size()) {
        ORVEK_WARNING("No free connection slot: connection refused.");
        return false;
    }
    disconnect(lock, &connections[id]);
    connection->setID(id);
    connections[id] = std::move(connection);
    connected(lock, &connections[id]);
    return true;
}

// Moves a connection together with everything filed under its ID: senders in inbox, receivers in
// outbox, the count of a lost connection and the bytes waiting to be written. Anything new that is
// kept by ID has to be moved here too. Reads and writes under way are not disturbed, as their
// handlers find the connection by serial.
void Communicator::changeConnectionID(unsigned int from, unsigned int to) {
    if (from == to) {
        return;
    }
    Lock lock(mutex);
    if (from >= connections.size() || to >= connections.size() || !connections[from]) {
        ORVEK_WARNING("Invalid connection ID.");
        return;
    }
    // The target must be emptied before the IDs are changed, or disconnect would also remove the
    // messages just moved to it.
    disconnect(lock, &connections[to]);
    connections[to] = std::move(connections[from]);
    connections[to]->setID(static_cast<int>(to));
    const int source = static_cast<int>(from);
    const int target = static_cast<int>(to);
    for (NetworkMessage& message : inbox) {
        if (message.getSenderID() == source) {
            message.setSenderID(target);
        }
    }
    for (NetworkMessage& message : outbox) {
        if (message.getReceiverID() == source) {
            message.setReceiverID(target);
        }
    }
    // A lost connection keeps counting its messages under its new ID.
    auto pending = pendingMessages.find(source);
    if (pending != pendingMessages.end()) {
        pendingMessages[target] = pending->second;
        pendingMessages.erase(source);
    }
    auto buffer = writeBuffers.find(from);
    if (buffer != writeBuffers.end()) {
        writeBuffers[to] = std::move(buffer->second);
        writeBuffers.erase(from);
    }
}

void Communicator::disconnect(int id) {
    // Called before the mutex is taken, because the facilitator's own mutex comes first in the
    // order.
    tcp.getFacilitator().cancel(static_cast<unsigned int>(id), this);
    Lock lock(mutex);
    disconnect(lock, id);
}

// An ID of -1 removes all connections; other negative IDs and empty slots do nothing.
void Communicator::disconnect(Lock& lock, int id) {
    if (id == -1) {
        cleanup(lock);
    } else if (id >= 0) {
        disconnect(lock, slotOf(static_cast<unsigned int>(id)));
    }
}

// Removes a connection at once and without a word to the program: its share, its socket, its
// messages in both directions and its write buffer all go. Use disconnected where the program has
// to learn of the loss. The Slot is empty afterwards, and references to the connection must not be
// used.
void Communicator::disconnect(Lock& lock, Slot slot) {
    if (slot == nullptr || !*slot) {
        return;
    }
    // Copied first, since the ID is needed after the connection has been let go.
    const int id = (*slot)->getID();
    ORVEK_DEBUG("DISCONNECT: " + core::toString(id));
    releaseShare(**slot);
    (*slot)->close();
    forgetMessagesOf(**slot);
    outbox.remove_if([id](const NetworkMessage& message) { return message.getReceiverID() == id; });
    // Frames still waiting for it must not go to the next connection that
    // takes its ID.
    writeBuffers.erase(static_cast<unsigned int>(id));
    slot->reset();
    // The acceptor is open but no accept is under way; with a slot now free, accepting starts
    // again.
    if (acceptor.is_open() && !acceptingConnection) {
        startAccepting(lock);
    }
    if (!waiting.empty()) {
        // The caller whose slot this is takes it once the one who asked for
        // this removal is done with the table.
        boost::asio::post(ioService, [this] {
            Lock later(mutex);
            seatWaiting(later);
        });
    }
}

// Empties the table but keeps its size and leaves the acceptor alone, unlike quit. Queues and
// counts are cleared as a whole because no connection remains that they could belong to.
// pendingWrites is left out on purpose of the count: the handlers of writes that the closing ended
// still take it down to 0.
void Communicator::cleanup(Lock& lock) {
    ORVEK_DEBUG("CLEANUP");
    dropWaiting(lock);
    unsettledByHost.clear();
    for (auto& slot : connections) {
        if (slot) {
            // Operations still queued hold the connection; closing ends them.
            slot->close();
            slot->endBatch();
            slot.reset();
        }
    }
    inbox.clear();
    outbox.clear();
    pendingMessages.clear();
    writeBuffers.clear();
}

void Communicator::quit() {
    Lock lock(mutex);
    // Both steps run under one lock, so no caller can be given a slot between the end of listening
    // and the clean-up.
    stopListening(lock);
    disconnect(lock, -1);
}

// ---------------------------------------------------------------- queries

int Communicator::getConnectionID(const std::string& address) {
    Lock lock(mutex);
    for (std::size_t i = 0; i < connections.size(); ++i) {
        if (connections[i]) {
            try {
                if (connections[i]->getRemoteAddress() == address) {
                    return static_cast<int>(i);
                }
            } catch (const boost::system::system_error&) {
                // A socket reset meanwhile has no address to compare.
            }
        }
    }
    return -1;
}

// Takes no lock; addMessage calls it with the mutex held. The port is compared first, and a
// connection whose endpoint query throws is passed over as not matching.
int Communicator::getConnectionID(const std::string& address, unsigned short port) const {
    for (std::size_t i = 0; i < connections.size(); ++i) {
        if (connections[i]) {
            try {
                if (connections[i]->getRemotePort() == port && connections[i]->getRemoteAddress() == address) {
                    return static_cast<int>(i);
                }
            } catch (const boost::system::system_error&) {
            }
        }
    }
    return -1;
}

unsigned int Communicator::countActiveConnections() {
    Lock lock(mutex);
    unsigned int count = 0;
    for (const auto& slot : connections) {
        if (slot && slot->isConnected()) {
            ++count;
        }
    }
    return count;
}

bool Communicator::hasActiveConnections() {
    return countActiveConnections() > 0;
}

std::set<unsigned int> Communicator::getActiveConnectionIDs() {
    Lock lock(mutex);
    std::set<unsigned int> ids;
    for (std::size_t i = 0; i < connections.size(); ++i) {
        if (connections[i] && connections[i]->isConnected()) {
            ids.insert(static_cast<unsigned int>(i));
        }
    }
    return ids;
}

// Asks the acceptor, not a connection. The I/O library throws system_error when the acceptor is
// not open, and that goes on to the caller.
std::string Communicator::getLocalAddress() {
    Lock lock(mutex);
    return acceptor.local_endpoint().address().to_string();
}

unsigned short Communicator::getLocalPort() {
    Lock lock(mutex);
    return acceptor.local_endpoint().port();
}

bool Communicator::getConnectedLocalEndpoint(unsigned int id, std::string& address, unsigned short& port) {
    Lock lock(mutex);
    Slot slot = slotOf(id);
    if (slot == nullptr || !(*slot)->isConnected()) {
        return false;
    }
    try {
        // Both queries can throw, so the address waits in a local variable until the port has been
        // read too. When false is returned, neither output has been changed.
        const std::string localAddress = (*slot)->getLocalAddress();
        port = (*slot)->getLocalPort();
        address = localAddress;
        return true;
    } catch (const boost::system::system_error&) {
        return false;
    }
}

void Communicator::setAutoDisconnect(bool value) {
    Lock lock(mutex);
    autoDisconnect = value;
}

void Communicator::setRelaying(bool value) {
    Lock lock(mutex);
    relaying = value;
}

bool Communicator::isRelaying() {
    Lock lock(mutex);
    return relaying;
}

std::string Communicator::getRemoteAddress(unsigned int id) {
    return readConnection(id, std::string(), [](const Connection& connection) { return connection.getRemoteAddress(); });
}

unsigned short Communicator::getRemotePort(unsigned int id) {
    // The type is given explicitly because a plain 0 would make it int.
    return readConnection<unsigned short>(id, 0, [](const Connection& connection) { return connection.getRemotePort(); });
}

unsigned short Communicator::getLocalPort(unsigned int id) {
    return readConnection<unsigned short>(id, 0, [](const Connection& connection) { return connection.getLocalPort(); });
}

double Communicator::getAveragePingDelay(unsigned int id) {
    return readConnection(id, 0.0, [](const Connection& connection) { return connection.getAveragePingDelay(); });
}

double Communicator::getLastPingDelay(unsigned int id) {
    return readConnection(id, 0.0, [](const Connection& connection) { return connection.getLastPingDelay(); });
}

bool Communicator::isConnected(unsigned int id) {
    Lock lock(mutex);
    Slot slot = slotOf(id);
    return slot != nullptr && (*slot)->isConnected();
}

bool Communicator::isConnecting(unsigned int id) {
    Lock lock(mutex);
    Slot slot = slotOf(id);
    return slot != nullptr && !(*slot)->isConnected();
}

// ---------------------------------------------------------------- receiving

void Communicator::handleRead(const error_code& error, Handle handle) {
    Lock lock(mutex);
    handleRead(lock, error, handle);
}

// Takes in the frame body that the read buffer holds and starts the next read; with an empty
// buffer it only does the latter. A frame passes the check of reserved commands, then
// processMessage, then the bounds on waiting messages and bytes, and ends up in the inbox or in
// the open batch. Returning without readNextFrame stops the reading of this connection for good.
void Communicator::handleRead(Lock& lock, const error_code& error, Handle handle) {
    Slot slot = findSlot(handle);
    if (slot == nullptr) {
        return;
    }
    if (error) {
        ORVEK_DEBUG(error.message());
        disconnected(lock, slot);
        return;
    }
    std::vector<char>& buffer = (*slot)->getReadBuffer();
    if ((*slot)->isClosing()) {
        // Whatever a connection that is being closed still sends is dropped.
        return;
    }
    if (!buffer.empty()) {
        // The caller's first whole frame: from now on the idle time-out holds.
        (*slot)->setAwaitingRequest(false);
        NetworkMessage message(buffer.cbegin(), buffer.cend(), -1, (*slot)->getID());
        if (askingCommand != 0 && message.getCommand() == askingCommand) {
            asked(**slot);
        }
        if (message.getCommand() == ReservedCommand::NONE || isLocalNotice(message.getCommand())) {
            // Command 0 is the empty message, which reads as "inbox empty",
            // and only this layer says that a connection came or went: a
            // peer's frame with such a command would fake it to the program.
            ORVEK_WARNING("Frame with the reserved command " + core::toString(message.getCommand()) +
                          " from connection " + core::toString((*slot)->getID()) + " dropped.");
            // The frame is dropped, but the peer has shown that it is alive, so the idle time-out
            // starts afresh and reading goes on.
            resetTimeout(slot);
            readNextFrame(lock, slot, handle);
            return;
        }
        // Must be read before processMessage changes the flag. For BEGIN_BATCH it gives false, so
        // that message goes into the inbox; for END_BATCH it gives true, so that one joins the
        // messages held aside and closes the batch with them.
        const bool batchWasOpen = !(*slot)->isProcessingInbox();
        processMessage(lock, message, slot);
        // processMessage may have let the mutex go: look again. A connection
        // that it closed (a reader too slow for its answers) takes nothing more.
        slot = findSlot(handle);
        if (slot == nullptr || !(*slot)->isConnected()) {
            return;
        }
        Connection& connection = **slot;
        // Frames that processMessage has acted on, such as PING, are counted and queued like any
        // other. getMessage takes the same number off again, so the payload size must not change
        // in between.
        connection.addWaiting(message.getPayload().size());
        if (connection.getWaitingMessages() > Utilities::MAXINBOXMESSAGES ||
            connection.getWaitingBytes() > Utilities::MAXINBOXBYTES) {
            ORVEK_WARNING("Connection " + core::toString(connection.getID()) + " has more than " +
                          core::toString(Utilities::MAXINBOXMESSAGES) + " messages or " +
                          core::toString(Utilities::MAXINBOXBYTES) + " bytes waiting; closing it.");
            disconnected(lock, slot);
            return;
        }
        // Set again because changeConnectionID may have run while processMessage had let the mutex
        // go.
        message.setSenderID(connection.getID());
        if (batchWasOpen) {
            if (!holdInBatch(lock, slot, std::move(message))) {
                return;
            }
        } else {
            inbox.push_back(std::move(message));
            if (!connection.isProcessingInbox()) {
                // A batch opens: its BEGIN_BATCH keeps its place in the inbox,
                // unable to be taken, and what follows is held aside.
                connection.beginBatch(std::prev(inbox.end()), NetworkClock::getTicks());
            }
        }
    }
    readNextFrame(lock, slot, handle);
}

// Adds a message to the connection's open batch and, when the message was END_BATCH, hands the
// whole batch over to the inbox. False means that a bound was passed and the connection has been
// reported lost, so the caller must not read on.
bool Communicator::holdInBatch(Lock& lock, Slot slot, NetworkMessage message) {
    Connection& connection = **slot;
    connection.holdInBatch(std::move(message));
    // The bounds come before the hand-over, so a batch that passes one with its last message is
    // still refused. The time is checked only when a message arrives, and the unsigned difference
    // of ticks stays right across a wrap.
    std::string problem;
    if (connection.getBatchMessages() > Utilities::MAXBATCHMESSAGES) {
        problem = "holds a batch of more than " + core::toString(Utilities::MAXBATCHMESSAGES) + " messages";
    } else if (connection.getBatchBytes() > Utilities::MAXBATCHBYTES) {
        problem = "holds a batch of more than " + core::toString(Utilities::MAXBATCHBYTES) + " bytes";
    } else if (NetworkClock::getTicks() - connection.getBatchStart() > Utilities::BATCHTIMEOUT) {
        problem = "kept a batch open for more than " + core::toString(Utilities::BATCHTIMEOUT) + " ms";
    }
    if (!problem.empty()) {
        ORVEK_WARNING("Connection " + core::toString(connection.getID()) + " " + problem + "; closing it.");
        disconnected(lock, slot);
        return false;
    }
    if (connection.isProcessingInbox()) {
        // END_BATCH has arrived: the batch joins the inbox right after its
        // BEGIN_BATCH, whole, and may be taken from now on.
        const auto after = std::next(connection.getBatchOpening());
        // The place behind BEGIN_BATCH had to be worked out before this call, since endBatch gives
        // up the batch it belongs to.
        std::list<NetworkMessage> batch = connection.endBatch();
        // changeConnectionID renames only what is in the inbox, so messages held aside may still
        // carry an older ID.
        for (NetworkMessage& held : batch) {
            held.setSenderID(connection.getID());
        }
        // Moves the list nodes without copying the messages. All of it happens under one lock, so
        // getMessage finds either no part of the batch or the whole of it.
        inbox.splice(after, batch);
    }
    return true;
}

void Communicator::readNextFrame(Lock&, Slot slot, Handle handle) {
    std::vector<char>& buffer = (*slot)->getReadBuffer();
    if (buffer.capacity() > 4 * READCHUNK) {
        // A big frame's room is given back once it has been taken in.
        std::vector<char>().swap(buffer);
    }
    // Four bytes are the length field of a frame. With body false, readSome takes them as such and
    // starts reading the body itself.
    buffer.resize(4);
    readSome(slot, handle, 0, 4, false);
}

// Reads until offset reaches length, starting itself again after each part; body tells a frame's
// body from its length field. If each step fills the buffer, a body of 600 KiB is read with the
// buffer at 256, 512 and then 600 KiB.
void Communicator::readSome(Slot slot, Handle handle, std::size_t offset, std::size_t length, bool body) {
    // Each step is started with the mutex held and holds the connection, so
    // that no step runs on a socket that another thread closes or frees at
    // the same time (the I/O library's composed reads start their further
    // steps on their own, unguarded).
    std::vector<char>& buffer = (*slot)->getReadBuffer();
    // The buffer grows with what arrives, not with what a length field
    // announces.
    buffer.resize(std::min(length, offset + READCHUNK));
    Connection& connection = **slot;
    bool inHand = false;
    if (!connection.hasAsked() && !connection.isSettled()) {
        // What the socket holds now may be taken off it by this step at
        // once, its handler to run later: until then it is in hand. (Only a
        // caller that may give way needs to know.)
        error_code error;
        const std::size_t available = connection.getSocket().available(error);
        inHand = !error && available > 0;
    }
    connection.setBytesInHand(inHand);
    connection.getSocket().async_read_some(
        boost::asio::buffer(buffer.data() + offset, buffer.size() - offset),
        [this, handle, offset, length, body, keep = *slot](const error_code& error, std::size_t count) {
            if (!error && count > 0) {
                // Before the mutex: the bytes have left the socket.
                keep->setBytesInHand(true);
            }
            if (!error && offset + count < length) {
                // Room for the next part is made before the mutex is taken:
                // only this connection's read steps, one at a time, touch its
                // read buffer, and growing a big frame's buffer touches fresh
                // memory, which must not hold up the other connections and
                // the program's main thread.
                keep->getReadBuffer().resize(std::min(length, offset + count + READCHUNK));
            }
            Lock lock(mutex);
            Slot slot = findSlot(handle);
            if (slot == nullptr || (*slot)->isClosing()) {
                // A connection being closed reads nothing more: what its peer
                // still sends waits in the socket until the close.
                return;
            }
            std::vector<char>& buffer = (*slot)->getReadBuffer();
            if (!error && offset + count < length) {
                if (body) {
                    // A link that keeps delivering is alive, however long
                    // its frame takes: the idle time-out counts from the
                    // last bytes of a body, not from the last whole frame.
                    resetTimeout(slot);
                }
                readSome(slot, handle, offset + count, length, body);
                return;
            }
            if (body) {
                // handleRead with these arguments takes the mutex itself, so it has to be free
                // here. An error is passed on and reported there.
                lock.unlock();
                handleRead(error, handle);
                return;
            }
            if (error) {
                ORVEK_DEBUG(error.message());
                disconnected(lock, slot);
                return;
            }
            // The length is little-endian: bytes 0, 1, 0, 0 give 256. The top byte becomes an
            // unsigned int before the shift, since 128 << 24 does not fit into an int.
            const unsigned int frameLength = static_cast<unsigned char>(buffer[0]) |
                                        (static_cast<unsigned char>(buffer[1]) << 8) |
                                        (static_cast<unsigned char>(buffer[2]) << 16) |
                                        (static_cast<unsigned int>(static_cast<unsigned char>(buffer[3])) << 24);
            // Checked before any of the body is read, so an announced length over the limit costs
            // no memory.
            if (frameLength > Utilities::MAXFRAMESIZE) {
                ORVEK_WARNING("Frame of " + core::toString(frameLength) + " bytes is over the limit; closing connection " +
                              core::toString((*slot)->getID()) + ".");
                disconnected(lock, slot);
                return;
            }
            if (frameLength == 0) {
                // An empty frame carries not even a command. With the buffer cleared, handleRead
                // finds no message, leaves the time-out as it is and goes on to the next length
                // field.
                buffer.clear();
                lock.unlock();
                handleRead(error_code(), handle);
                return;
            }
            readSome(slot, handle, 0, frameLength, true);
        });
}

// Writes buffer from offset on and starts itself again until all of it is out. The handlers share
// ownership of the buffer, while the connection holds only a plain pointer to it, so the bytes
// last as long as a step may still read them.
void Communicator::writeSome(Slot slot, Handle handle, std::shared_ptr<WriteBuffer> buffer, std::size_t offset) {
    // Step by step under the mutex, as readSome does.
    const std::string& bytes = static_cast<const core::Packet&>(*buffer).getData();
    (*slot)->getSocket().async_write_some(
        boost::asio::buffer(bytes.data() + offset, bytes.size() - offset),
        [this, handle, buffer, offset, keep = *slot](const error_code& error, std::size_t count) {
            Lock lock(mutex);
            Slot slot = findSlot(handle);
            const std::size_t size = static_cast<const core::Packet&>(*buffer).getData().size();
            // A removed connection is not found, and one that has gone on to another buffer does
            // not match; then only the count below is kept up.
            if (slot != nullptr && (*slot)->getWriteBuffer() == buffer.get()) {
                if (!error && offset + count < size) {
                    writeSome(slot, handle, buffer, offset + count);
                    return;
                }
                (*slot)->setWriteBuffer(nullptr);
                // The rest of the last writes cannot be delivered any more, so there is nothing
                // left to wait for.
                if (error && (*slot)->isClosing()) {
                    disconnect(lock, slot);
                } else {
                    writeEnded(lock, slot, error);
                }
            }
            // Counts whole buffers, not steps: send adds one per buffer, and a step that goes on
            // returns above without reaching this line. At 0 a waiting flush is woken.
            if (--pendingWrites == 0) {
                writeCondition.notify_all();
            }
        });
}

void Communicator::writeEnded(Lock& lock, Slot slot, const error_code&) {
    // Messages may have gathered while the last buffer was being written. They go out first;
    // finishClosing does nothing while send has set a new buffer, so a closing connection still
    // delivers them.
    send(static_cast<unsigned int>((*slot)->getID()));
    finishClosing(lock, slot);
}

// Acts on the commands of the TCP layer; other commands only restart the idle time-out. handleRead
// queues the message afterwards in either case. The two punching cases let the mutex go for the
// facilitator's sake, so on return the caller must look its slot up again, and no reference to the
// connection may be used after them.
void Communicator::processMessage(Lock& lock, NetworkMessage& message, Slot slot) {
    resetTimeout(slot);
    Connection& connection = **slot;
    switch (message.getCommand()) {
    case ReservedCommand::BEGIN_BATCH:
        // From the next frame on, messages are held aside until END_BATCH sets the flag again.
        connection.setProcessingInbox(false);
        break;
    case ReservedCommand::END_BATCH:
        connection.setProcessingInbox(true);
        break;
    case ReservedCommand::PING:
        outbox.emplace_back(ReservedCommand::PONG, core::Packet(), connection.getID(), -1);
        // Sends the answer at once and does not wait for the program's next sendMessages.
        // Everything else in the outbox goes out with it, and a connection that reads too slowly
        // may be closed on the way.
        sendMessages(lock);
        break;
    case ReservedCommand::PONG:
        connection.setPongTime();
        break;
    case ReservedCommand::PRIVATE_ENDPOINT:
        if (relaying) {
            ORVEK_DEBUG("PRIVATE_ENDPOINT");
            std::string address;
            unsigned short port = 0;
            message >> address >> port;
            connection.setRemotePrivateAddress(address);
            connection.setRemotePrivatePort(port);
        }
        break;
    case ReservedCommand::PUNCH_HOLE:
        if (relaying) {
            ORVEK_DEBUG("PUNCH_HOLE");
            unsigned short index = 65535;
            message >> index;
            // An index of 65535 is treated as no connection and is answered like an empty slot,
            // with PUNCH_HOLE_INVALID_HOST.
            Slot target = index != 65535 ? slotOf(index) : nullptr;
            bool sent = false;
            // Only a peer that the program listed (a registered game) may be
            // introduced: the private endpoint of any other stays untold.
            if (target != nullptr && (*target)->isConnected() && (*target)->isRelayTarget()) {
                try {
                    // The byte both peers must show; drawn so that no one can guess it.
                    std::random_device device;
                    const unsigned char token = static_cast<unsigned char>(device() & 0xFF);
                    Connection& other = **target;
                    // Each peer is told the other's public endpoint, then its private one, and the
                    // token they have in common; the final flag is false for the peer that asked
                    // and true for its target. Both packets are complete before either message is
                    // queued, so an exception from an endpoint query leaves neither peer with half
                    // an introduction.
                    core::Packet toRequester;
                    toRequester << other.getRemoteAddress() << other.getRemotePort()
                                << other.getRemotePrivateAddress() << other.getRemotePrivatePort() << token << false;
                    core::Packet toTarget;
                    toTarget << connection.getRemoteAddress() << connection.getRemotePort()
                             << connection.getRemotePrivateAddress() << connection.getRemotePrivatePort() << token
                             << true;
                    outbox.emplace_back(ReservedCommand::PUNCH_HOLE_ENDPOINTS, toRequester, connection.getID(), -1);
                    outbox.emplace_back(ReservedCommand::PUNCH_HOLE_ENDPOINTS, toTarget, other.getID(), -1);
                    sent = true;
                } catch (const std::exception& error) {
                    // A peer whose socket was reset meanwhile has no endpoint to tell.
                    ORVEK_DEBUG(error.what());
                }
            }
            if (!sent) {
                ORVEK_WARNING("PUNCH_HOLE_INVALID_HOST");
                outbox.emplace_back(ReservedCommand::PUNCH_HOLE_INVALID_HOST, core::Packet(), connection.getID(), -1);
            }
        }
        break;
    case ReservedCommand::PUNCH_HOLE_ENDPOINTS: {
        ORVEK_DEBUG("PUNCH_HOLE_ENDPOINTS");
        const int id = connection.getID();
        lock.unlock();
        tcp.getFacilitator().punchHole(message, *this, id);
        lock.lock();
        break;
    }
    case ReservedCommand::PUNCH_HOLE_INVALID_HOST: {
        const int id = connection.getID();
        lock.unlock();
        tcp.getFacilitator().invalidHost(*this, id);
        lock.lock();
        break;
    }
    default:
        break;
    }
}

// Starts the idle time-out afresh. Setting the timer cancels the wait under way, whose handler
// then gets an error and returns, so one deadline is in force at a time.
void Communicator::resetTimeout(Slot slot) {
    Connection& connection = **slot;
    if (connection.isClosing()) {
        // The timer now bounds the last writes.
        return;
    }
    if (connection.isAwaitingRequest()) {
        // The caller's deadline for its first frame runs from its accept:
        // bytes of a frame that is never finished do not move it.
        if (connection.getTimeoutTimer().expiry() <= NetworkClock::now()) {
            const Handle handle = handleOf(slot);
            connection.getTimeoutTimer().expires_after(std::chrono::milliseconds(Utilities::REQUESTTIMEOUT));
            connection.getTimeoutTimer().async_wait(
                [this, handle](const error_code& error) { handleTimeoutDeadline(error, handle); });
        }
        return;
    }
    const Handle handle = handleOf(slot);
    connection.getTimeoutTimer().expires_after(std::chrono::milliseconds(Utilities::PINGTIMEOUT));
    connection.getTimeoutTimer().async_wait(
        [this, handle](const error_code& error) { handleTimeoutDeadline(error, handle); });
}

// ---------------------------------------------------------------- inbox

int Communicator::getUnlimitedRunTimeConnectionID(Lock&) const {
    for (std::size_t i = 0; i < connections.size(); ++i) {
        if (connections[i] && connections[i]->hasUnlimitedRunTime()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Communicator::isEligible(std::list<NetworkMessage>::const_iterator position) {
    // Only the BEGIN_BATCH of a batch still arriving waits in the inbox; the
    // rest of that batch is held aside, so no walk passes over it.
    const int sender = position->getSenderID();
    Slot slot = sender >= 0 ? slotOf(static_cast<unsigned int>(sender)) : nullptr;
    return slot == nullptr || !(*slot)->isBatchOpening(position);
}

// Takes the next message of connection id, or of any connection for -1, in order of arrival. A
// connection in the middle of a batch comes before all others; after that the time budget and the
// ID decide. The caller cannot tell an empty inbox from a spent budget, since both give the empty
// message.
NetworkMessage Communicator::getMessage(int id) {
    Network& network = tcp.getNetwork();
    // Measured at each call, so that hasRunTimeLeft judges the time up to now and not up to an
    // earlier take.
    network.setRunTime();
    Lock lock(mutex);
    // A batch that is being handed out comes first and whole, past the
    // budget and whatever connection was asked for.
    if (getUnlimitedRunTimeConnectionID(lock) != -1) {
        for (auto it = inbox.begin(); it != inbox.end(); ++it) {
            const int sender = it->getSenderID();
            Slot slot = sender >= 0 ? slotOf(static_cast<unsigned int>(sender)) : nullptr;
            if (slot != nullptr && (*slot)->hasUnlimitedRunTime() && !(*slot)->isBatchOpening(it)) {
                return getMessage(lock, it);
            }
        }
        // Nothing of it may be taken now (its next batch is still arriving):
        // the other connections' messages go on as usual.
    }
    if (!network.hasRunTimeLeft()) {
        return EMPTY_MESSAGE;
    }
    for (auto it = inbox.begin(); it != inbox.end(); ++it) {
        if (id != -1 && id != it->getSenderID()) {
            continue;
        }
        if (isEligible(it)) {
            return getMessage(lock, it);
        }
    }
    return EMPTY_MESSAGE;
}

// Takes the message at position out of the inbox and brings the sender's books up to date: the
// countdown of a lost connection, the waiting counts and the batch state. position is invalid
// afterwards, and so is any Slot of the sender found before.
NetworkMessage Communicator::getMessage(Lock& lock, std::list<NetworkMessage>::iterator position) {
    NetworkMessage message = std::move(*position);
    inbox.erase(position);
    const int sender = message.getSenderID();
    auto pending = pendingMessages.find(sender);
    if (pending != pendingMessages.end() && pending->second > 0) {
        --pending->second;
        // The last message of a lost connection has been taken, which frees its slot. The lookup
        // below runs after this and finds nothing, so a removed connection is not touched.
        if (pending->second == 0 && autoDisconnect) {
            disconnect(lock, slotOf(static_cast<unsigned int>(sender)));
        }
    }
    if (sender >= 0) {
        if (Slot slot = slotOf(static_cast<unsigned int>(sender))) {
            // CONNECTED and DISCONNECTED are put into the inbox without addWaiting, so they must
            // not be taken off the counts.
            if (!isLocalNotice(message.getCommand())) {
                (*slot)->takeWaiting(message.getPayload().size());
            }
            // From BEGIN_BATCH until END_BATCH is taken, getMessage gives this connection's
            // messages out first and past the budget.
            if (message == ReservedCommand::BEGIN_BATCH) {
                (*slot)->setUnlimitedRunTime(true);
            } else if (message == ReservedCommand::END_BATCH) {
                (*slot)->setUnlimitedRunTime(false);
            }
        }
    }
    return message;
}

// ---------------------------------------------------------------- outbox

void Communicator::addMessage(const NetworkMessage& message) {
    Lock lock(mutex);
    addMessage(lock, message);
}

void Communicator::addMessage(unsigned short command, const core::Packet& packet, int receiverID) {
    addMessage(NetworkMessage(command, packet, receiverID, -1));
}

// Only queues the message; nothing is written before sendMessages runs. The receiver is looked up
// then, so a message for a connection that has gone by that time is dropped silently.
void Communicator::addMessage(Lock&, const NetworkMessage& message) {
    outbox.push_back(message);
}

void Communicator::addMessage(unsigned short command, const core::Packet& packet, const std::string& host,
                              unsigned short port) {
    Lock lock(mutex);
    // The lookup and the queuing share one lock, so the ID cannot pass to another connection in
    // between.
    const int id = getConnectionID(host, port);
    if (id == -1) {
        ORVEK_WARNING("Not connected to \"" + host + ":" + core::toString(static_cast<unsigned int>(port)) + "\".");
        return;
    }
    outbox.emplace_back(command, packet, id, -1);
}

void Communicator::sendMessages() {
    Lock lock(mutex);
    sendMessages(lock);
}

// Copies each queued message into the write buffers of its receivers, then starts a write wherever
// none is under way. Connections with too much waiting are closed between the two steps, so this
// may empty slots, and callers have to look theirs up again.
void Communicator::sendMessages(Lock& lock) {
    for (const NetworkMessage& message : outbox) {
        // The receiver closes a connection that announces a longer frame:
        // such a message is not written, and the log says why.
        if (message.getPayload().size() > Utilities::MAXPAYLOADSIZE) {
            ORVEK_WARNING("Message " + message.getCommandString() + " of " +
                          core::toString(static_cast<std::size_t>(message.getPayload().size())) +
                          " bytes is over the frame limit of " + core::toString(Utilities::MAXFRAMESIZE) +
                          " bytes; it is not sent.");
            continue;
        }
        addMessage(message, message.getReceiverID());
    }
    outbox.clear();
    closeOverfullWriters(lock);
    for (auto& entry : writeBuffers) {
        // send may empty an entry but does not erase it from the map, so the loop stays valid.
        send(entry.first);
    }
}

void Communicator::closeOverfullWriters(Lock& lock) {
    // The IDs are collected first because disconnected can lead to disconnect, which erases from
    // writeBuffers and would break a loop over it.
    std::vector<unsigned int> overfull;
    for (const auto& [id, buffer] : writeBuffers) {
        if (buffer && buffer->getData().size() > Utilities::MAXWRITEBUFFER) {
            overfull.push_back(id);
        }
    }
    for (const unsigned int id : overfull) {
        writeBuffers[id].reset();
        Slot slot = slotOf(id);
        if (slot == nullptr) {
            continue;
        }
        ORVEK_WARNING("Connection " + core::toString(id) + " reads too slowly: more than " +
                      core::toString(Utilities::MAXWRITEBUFFER) + " bytes wait for it; closing it.");
        disconnected(lock, slot);
    }
}

// An ID of -1 appends the message to the buffer of each connected connection, through one call per
// connection. A receiver that is absent or not connected gets nothing, and nothing is logged.
void Communicator::addMessage(const NetworkMessage& message, int id) {
    if (id == -1) {
        for (std::size_t i = 0; i < connections.size(); ++i) {
            if (connections[i] && connections[i]->isConnected()) {
                addMessage(message, static_cast<int>(i));
            }
        }
        return;
    }
    Slot slot = id >= 0 ? slotOf(static_cast<unsigned int>(id)) : nullptr;
    if (slot == nullptr || !(*slot)->isConnected()) {
        return;
    }
    std::unique_ptr<WriteBuffer>& buffer = writeBuffers[static_cast<unsigned int>(id)];
    if (!buffer) {
        buffer = std::make_unique<WriteBuffer>();
    }
    *buffer << message;
    // The ping's time is noted when it joins the write buffer, not when its bytes leave.
    if (message == ReservedCommand::PING) {
        (*slot)->setPingTime();
    }
}

// Starts writing what has gathered for a connection. Only one write runs per connection, so that
// frames are not mixed: while one is under way the messages stay in writeBuffers, and writeEnded
// calls this again when it is done.
void Communicator::send(unsigned int id) {
    auto entry = writeBuffers.find(id);
    if (entry == writeBuffers.end() || !entry->second) {
        return;
    }
    Slot slot = slotOf(id);
    if (slot == nullptr || !(*slot)->isConnected()) {
        entry->second.reset();
        return;
    }
    Connection& connection = **slot;
    if (connection.getWriteBuffer() != nullptr) {
        return;
    }
    // release leaves the entry empty, so the next message starts a new buffer and the one being
    // written is not changed any more.
    std::shared_ptr<WriteBuffer> buffer(entry->second.release());
    connection.setWriteBuffer(buffer.get());
    ++pendingWrites;
    const Handle handle = handleOf(slot);
    writeSome(slot, handle, std::move(buffer), 0);
}

void Communicator::finishClosing(Lock& lock, Slot slot) {
    if (slot == nullptr || !*slot || !(*slot)->isClosing() || (*slot)->getWriteBuffer() != nullptr) {
        return;
    }
    disconnect(lock, slot);
}

// Lets a connection go once the messages queued for it are written. The program gets none of its
// waiting messages any more, not even a DISCONNECTED. The connection keeps its slot until
// writeSome reports the end or the close time-out passes.
void Communicator::closeAfterSending(unsigned int id) {
    Lock lock(mutex);
    Slot slot = slotOf(id);
    if (slot == nullptr || (*slot)->isClosing()) {
        return;
    }
    sendMessages(lock);
    // Sending may have closed it (a reader too slow): look again.
    slot = slotOf(id);
    if (slot == nullptr) {
        return;
    }
    Connection& connection = **slot;
    ORVEK_DEBUG("CLOSE: " + core::toString(id));
    // From now on reading stops, resetTimeout leaves the timer alone, and a loss removes the
    // connection without a report.
    connection.setClosing(true);
    releaseShare(connection);
    forgetMessagesOf(connection);
    // No write is under way after sendMessages, so nothing is left to wait for.
    if (!connection.isConnected() || connection.getWriteBuffer() == nullptr) {
        disconnect(lock, slot);
        return;
    }
    const Handle handle = handleOf(slot);
    // Replaces the idle time-out with a limit on the last writes; handleTimeoutDeadline then
    // removes the connection whether or not they are done.
    connection.getTimeoutTimer().expires_after(std::chrono::milliseconds(Utilities::CLOSETIMEOUT));
    connection.getTimeoutTimer().async_wait(
        [this, handle](const error_code& error) { handleTimeoutDeadline(error, handle); });
}

void Communicator::setRelayTarget(unsigned int id, bool value) {
    Lock lock(mutex);
    if (Slot slot = slotOf(id)) {
        (*slot)->setRelayTarget(value);
    }
}

void Communicator::flush() {
    Lock lock(mutex);
    flush(lock);
}

// The wait lets the mutex go, so the write handlers can run and count down. pendingWrites covers
// all connections, so one slow peer can use up the whole time-out; on return, writes may still be
// pending.
void Communicator::flush(Lock& lock) {
    sendMessages(lock);
    // A peer that stops reading must not hold the caller for ever.
    writeCondition.wait_for(lock, std::chrono::milliseconds(Utilities::FLUSHTIMEOUT),
                            [this] { return pendingWrites == 0; });
}

void Communicator::handlePingDeadline() {
    {
        // This lock ends with its block, because addMessage and sendMessages below take the mutex
        // themselves.
        Lock lock(mutex);
        // What a flood left out of the log is told, even once it is over.
        repeated.flush(steadyMilliseconds());
    }
    // Receiver -1 sends the ping to every connected connection. sendMessages then also carries out
    // whatever else the program has queued.
    addMessage(NetworkMessage(ReservedCommand::PING, core::Packet(), -1, -1));
    sendMessages();
}

} // namespace orvek::network::tcp
