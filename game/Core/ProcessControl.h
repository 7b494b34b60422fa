#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/Core/SharedMemoryObject.h"

namespace tarsune::core {

// The table of the running clients and the local game server, shared by all of
// the user's client and server processes in one named shared memory object.
// A slot counts only while its process runs the expected executable
// (Binaries::CLIENT or Binaries::SERVER, taken against the working directory);
// the verifying operations clear the others.
//
// The object belongs to the current user: its name carries the numeric user
// ID and it is readable and writable by its owner only. Every operation runs
// under an interprocess lock (flock on a per-user lock object beside the
// record), which the system releases when its holder dies, so concurrent
// clients and servers neither take the same slot nor lose an entry.
class ProcessControl {
public:
    // The shared record; its layout is shared with the game server program:
    // six client IDs at offset 0, the server ID at 24, the server port at 28,
    // the server's notices at 30 (bits of SERVER_NOTICE_*), little-endian, 0
    // marking an empty slot. A server that sets no notice leaves them 0.
    struct Object {
        Object();

        int clientIDs[6];
        int serverID;
        unsigned short serverPort;
        unsigned short serverNotices;
    };
    // The server's log file cannot be written.
    static constexpr unsigned short SERVER_NOTICE_LOG_FAILED = 1;

    static const std::string SHARED_MEMORY_OBJECT;
    // The environment variable whose value, when set, is appended to the
    // shared object's name (letters, digits, '_' and '-' only). It lets test
    // runs use a table of their own.
    static const std::string NAME_SUFFIX_VARIABLE;

    // SHARED_MEMORY_OBJECT, "-" and the numeric user ID, then "-" and the value
    // of NAME_SUFFIX_VARIABLE when that is set and valid.
    static std::string getSharedMemoryName();

    static constexpr std::chrono::milliseconds REMOVE_WAIT{2000};

    // Opens the named table, or creates it when none exists. Throws the
    // interprocess library's error when it can be neither opened nor created,
    // and orvek::core::Exception when the object or its lock belongs to
    // another user or the lock cannot be taken.
    explicit ProcessControl(const std::string& name = getSharedMemoryName());
    // Removes the named table when, after verification, no client and no
    // server remain; never throws.
    ~ProcessControl();
    ProcessControl(const ProcessControl&) = delete;
    ProcessControl& operator=(const ProcessControl&) = delete;

    const std::string& getName() const { return name; }

    // Registers a client in the lowest free slot (an ID already listed moves
    // there); false when all six slots hold other IDs. Verifies nothing.
    bool addClient(int id) const;
    // Safe on the crash path: from any thread, also from a signal handler that
    // interrupted an operation of this table on the same thread. It waits for
    // the locks at most REMOVE_WAIT; without the interprocess lock it still
    // clears the ID (no other process writes a slot holding it), and when
    // another thread of this process keeps the table it leaves the entry to
    // the verifying calls. Never throws and logs nothing.
    void removeClient(int id) const;
    // Verifies the slots in order up to the first that holds the ID.
    bool hasClient(int id) const;
    // Verifies all six slots and counts the occupied ones.
    int getClientCount() const;

    // Registers the server and its port; false when another server ID is
    // registered (live or not: nothing is verified).
    bool addServer(int id, unsigned short port) const;
    void removeServer(int id) const;
    bool hasServer(int id) const;
    // The registered server's port when it is the given ID, else 0.
    unsigned short getServerPort(int id) const;
    // Sets notice bits of the registered server when it is the given ID;
    // false when it is not.
    bool addServerNotice(int id, unsigned short notice) const;
    // The notices of the registered server when it is the given ID, else 0.
    // Verifies nothing, so that it is cheap to ask often.
    unsigned short getServerNotices(int id) const;
    int getServerCount() const;
    // The registered server's ID, or nothing.
    std::vector<int> getServers() const;

    // Clear the slot when its process does not run the expected executable.
    void verifyClient(unsigned int index) const;
    void verifyServer(unsigned int index) const;

private:
    class Lock;

    void lock() const;
    // The in-process lock: `owner` becomes the calling thread in one atomic
    // step, so that the holder is known at every instruction.
    void acquire() const;
    // As acquire, giving up when the deadline has passed; polls, so that it
    // is fit for a signal handler.
    bool acquireUntil(std::chrono::steady_clock::time_point deadline) const;
    void release() const;
    // Takes the interprocess lock; the in-process lock is held. Waits until the deadline
    // when one is given and returns false when it has passed.
    bool lockFile(const std::chrono::steady_clock::time_point* deadline) const;
    void unlock() const;
    void attach() const;
    void detach() const;
    void reattachIfRemoved() const;
    Object& record() const;

    void verifyClientSlot(unsigned int index) const;
    void verifyServerSlot() const;
    int countClients() const;
    int countServers() const;
    void clearClient(int id) const;

    // Whether the process runs the executable at the path relative to the
    // working directory; logs the two paths when it does not. Never throws.
    static bool isRunning(int id, const std::string& executable);

    std::string name;
    std::string lockName;
    // The in-process lock is the kernel ID of the thread that holds it, 0 when
    // free: taking the lock and recording its holder are one step, so that
    // removeClient on the crash path never waits for its own thread, wherever
    // it interrupted it.
    mutable std::atomic<pid_t> owner{0};
    mutable std::unique_ptr<orvek::core::SharedMemoryObject<Object>> memory;
    // Our own descriptor of the named object, to check its owner and whether
    // it is still linked under its name.
    mutable int objectHandle = -1;
    mutable int lockHandle = -1;
};

} // namespace tarsune::core
