/*
 * Keeps a table of process IDs in named shared memory, so that one user's programs can see which
 * clients and which server are running. Operations on the table build a Lock, which takes the
 * in-process lock, then the file lock, and remaps the record if its object was removed; only then
 * do they use record(). removeClient takes the locks by hand instead, with a deadline. The private
 * helpers expect the locks to be held already. The in-process lock is not recursive, so an
 * operation that holds a Lock must not call another one that builds its own.
 */
#include "game/Core/ProcessControl.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include <boost/interprocess/exceptions.hpp>
#include <boost/interprocess/shared_memory_object.hpp>

#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Process.h"
#include "game/Core/Binaries.h"

namespace tarsune::core {

// The offsets follow from the sizes: six 4-byte IDs fill bytes 0 to 23, the server ID 24 to 27,
// the port 28 and 29, the notices 30 and 31. A change that moves a field stops the build here
// instead of misreading another program's record.
static_assert(std::endian::native == std::endian::little, "The shared record is little-endian.");
static_assert(sizeof(ProcessControl::Object) == 32, "The shared record has 32 bytes.");
static_assert(offsetof(ProcessControl::Object, clientIDs) == 0);
static_assert(offsetof(ProcessControl::Object, serverID) == 24);
static_assert(offsetof(ProcessControl::Object, serverPort) == 28);
static_assert(offsetof(ProcessControl::Object, serverNotices) == 30);
static_assert(sizeof(int) == 4 && sizeof(unsigned short) == 2);

namespace {

constexpr unsigned int CLIENTS = 6;
constexpr mode_t OWNER_ONLY = S_IRUSR | S_IWUSR;

std::string systemName(const std::string& name) { return "/" + name; }

// Refuses an object of another user and takes group and other rights away
// from one of our own.
void checkOwnership(int handle, const std::string& name) {
    struct stat status;
    if (fstat(handle, &status) != 0) {
        ORVEK_THROW("Could not inspect \"" + name + "\": " + orvek::core::ErrorInterpreter::getLastSystemError());
    }
    if (status.st_uid != geteuid()) {
        ORVEK_THROW("\"" + name + "\" belongs to another user.");
    }
    if ((status.st_mode & 0777) != OWNER_ONLY && fchmod(handle, OWNER_ONLY) != 0) {
        ORVEK_THROW("Could not restrict \"" + name + "\" to its owner: " +
                    orvek::core::ErrorInterpreter::getLastSystemError());
    }
}

bool isUnlinked(int handle) {
    struct stat status;
    return fstat(handle, &status) != 0 || status.st_nlink == 0;
}

bool isValidSuffix(const std::string& suffix) {
    if (suffix.empty()) {
        return false;
    }
    for (char c : suffix) {
        bool valid = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!valid) {
            return false;
        }
    }
    return true;
}

} // namespace

const std::string ProcessControl::SHARED_MEMORY_OBJECT = "TarsuneProcessControl";
const std::string ProcessControl::NAME_SUFFIX_VARIABLE = "TARSUNE_PROCESS_CONTROL_SUFFIX";

ProcessControl::Object::Object() : clientIDs{0, 0, 0, 0, 0, 0}, serverID(0), serverPort(0), serverNotices(0) {}

// Holds the in-process lock and the interprocess lock for one operation, with
// the record mapped from the object currently linked under the name.
class ProcessControl::Lock {
public:
    explicit Lock(const ProcessControl& control) : control(control) {
        control.lock();
        // A constructor that throws gets no destructor call, so the locks taken above must be
        // given back here.
        try {
            control.reattachIfRemoved();
        } catch (...) {
            control.unlock();
            throw;
        }
    }
    ~Lock() { control.unlock(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    const ProcessControl& control;
};

std::string ProcessControl::getSharedMemoryName() {
    // User 1000 with the suffix t1 gets TarsuneProcessControl-1000-t1; with the suffix a/b a
    // warning is logged and the name stays TarsuneProcessControl-1000.
    std::string result = SHARED_MEMORY_OBJECT + "-" + orvek::core::toString(static_cast<unsigned int>(geteuid()));
    const char* suffix = std::getenv(NAME_SUFFIX_VARIABLE.c_str());
    if (suffix != nullptr) {
        if (isValidSuffix(suffix)) {
            result += '-';
            result += suffix;
        } else {
            ORVEK_WARNING("Invalid " + NAME_SUFFIX_VARIABLE + " \"" + suffix + "\" ignored.");
        }
    }
    return result;
}

ProcessControl::ProcessControl(const std::string& name) : name(name), lockName(name + ".lock") {
    try {
        lock();
    } catch (...) {
        if (lockHandle >= 0) {
            close(lockHandle);
        }
        throw;
    }
    try {
        attach();
    } catch (...) {
        unlock();
        detach();
        close(lockHandle);
        throw;
    }
    unlock();
}

ProcessControl::~ProcessControl() {
    try {
        Lock lock(*this);
        // Counting first clears the slots of dead processes, so entries left by a crash do not
        // keep the table alive. Both names are removed while the lock is held; a process waiting
        // on the old lock object finds it unlinked in lockFile and opens a new one.
        if (countClients() == 0 && countServers() == 0) {
            boost::interprocess::shared_memory_object::remove(name.c_str());
            shm_unlink(systemName(lockName).c_str());
        }
    } catch (const std::exception& exception) {
        ORVEK_WARNING(exception.what());
    } catch (...) {
        ORVEK_WARNING("Unknown error while leaving the process table.");
    }
    detach();
    if (lockHandle >= 0) {
        close(lockHandle);
    }
}

// The in-process lock comes first because flock belongs to the open file description: two threads
// using the same lockHandle would both be granted it. It also guards the mutable members, such as
// lockHandle and memory, that later steps change.
void ProcessControl::lock() const {
    acquire();
    try {
        lockFile(nullptr);
    } catch (...) {
        release();
        throw;
    }
}

void ProcessControl::acquire() const {
    const pid_t self = gettid();
    pid_t holder = 0;
    // On failure the exchange writes the value it found into holder. A nonzero value is the
    // holding thread's ID, so wait until owner changes from it; zero means a spurious failure and
    // an immediate retry.
    while (!owner.compare_exchange_weak(holder, self, std::memory_order_acquire, std::memory_order_relaxed)) {
        if (holder != 0) {
            owner.wait(holder, std::memory_order_relaxed);
        }
        // Must be reset: with the holder's ID left as the expected value, the next exchange would
        // succeed against a lock still held and take it over.
        holder = 0;
    }
}

bool ProcessControl::acquireUntil(std::chrono::steady_clock::time_point deadline) const {
    const pid_t self = gettid();
    pid_t holder = 0;
    while (!owner.compare_exchange_weak(holder, self, std::memory_order_acquire, std::memory_order_relaxed)) {
        if (holder != 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        holder = 0;
    }
    return true;
}

void ProcessControl::release() const {
    owner.store(0, std::memory_order_release);
    owner.notify_all();
}

bool ProcessControl::lockFile(const std::chrono::steady_clock::time_point* deadline) const {
    for (;;) {
        if (lockHandle < 0) {
            // Creates the lock object or opens the existing one. O_CLOEXEC matters because a
            // program executed from here would otherwise inherit the open file description, and
            // with it a lock that could outlast this process.
            lockHandle = shm_open(systemName(lockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, OWNER_ONLY);
            if (lockHandle < 0) {
                ORVEK_THROW("Could not open the lock \"" + lockName +
                            "\": " + orvek::core::ErrorInterpreter::getLastSystemError());
            }
            try {
                checkOwnership(lockHandle, lockName);
            } catch (...) {
                close(lockHandle);
                lockHandle = -1;
                throw;
            }
        }
        const int operation = deadline != nullptr ? LOCK_EX | LOCK_NB : LOCK_EX;
        int result;
        while ((result = flock(lockHandle, operation)) != 0 && errno == EINTR) {
        }
        if (result != 0) {
            if (deadline == nullptr || errno != EWOULDBLOCK) {
                ORVEK_THROW("Could not take the lock \"" + lockName +
                            "\": " + orvek::core::ErrorInterpreter::getLastSystemError());
            }
            if (std::chrono::steady_clock::now() >= *deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // The last user removes the lock with the table; a lock taken on a
        // removed one guards nothing, so take the current one instead.
        if (!isUnlinked(lockHandle)) {
            return true;
        }
        close(lockHandle);
        lockHandle = -1;
    }
}

// The file lock goes first. If the in-process lock were released first, another thread could
// enter, be granted flock on the same descriptor, and then lose it to this thread's LOCK_UN.
void ProcessControl::unlock() const {
    if (lockHandle >= 0) {
        flock(lockHandle, LOCK_UN);
    }
    release();
}

// Runs with the locks held. The members are set only at the end, so a throw on the way leaves them
// as they were and the local mapping is freed.
void ProcessControl::attach() const {
    // A creator that died between creating and sizing the object left it
    // empty; size it so that it can be mapped (it reads as a zeroed record).
    int probe = shm_open(systemName(name).c_str(), O_RDWR | O_CLOEXEC, 0);
    if (probe >= 0) {
        struct stat status;
        if (fstat(probe, &status) == 0 && status.st_uid == geteuid() && status.st_size == 0) {
            if (ftruncate(probe, sizeof(Object)) != 0) {
                ORVEK_WARNING("Could not size \"" + name + "\": " + orvek::core::ErrorInterpreter::getLastSystemError());
            }
        }
        close(probe);
    }

    auto holder = std::make_unique<orvek::core::SharedMemoryObject<Object>>(name);
    try {
        // Opening is tried first so that an existing table is kept. If creating fails too, the
        // object may have appeared in between, so it is opened once more, and an error from that
        // last attempt reaches the caller.
        holder->open();
    } catch (const boost::interprocess::interprocess_exception&) {
        try {
            holder->create();
        } catch (const boost::interprocess::interprocess_exception&) {
            holder->open();
        }
    }
    int handle = shm_open(systemName(name).c_str(), O_RDWR | O_CLOEXEC, 0);
    if (handle < 0) {
        ORVEK_THROW("Could not open \"" + name + "\": " + orvek::core::ErrorInterpreter::getLastSystemError());
    }
    try {
        checkOwnership(handle, name);
    } catch (...) {
        close(handle);
        throw;
    }
    memory = std::move(holder);
    objectHandle = handle;
}

void ProcessControl::detach() const {
    memory.reset();
    if (objectHandle >= 0) {
        close(objectHandle);
        objectHandle = -1;
    }
}

void ProcessControl::reattachIfRemoved() const {
    // The last user of an earlier table removed it while this process was
    // between operations: go on with the table now linked under the name.
    if (memory == nullptr || objectHandle < 0 || isUnlinked(objectHandle)) {
        detach();
        attach();
    }
}

// Needs a mapped object. Take the reference after the Lock is built, since its constructor may
// replace the mapping and leave an older reference dangling.
ProcessControl::Object& ProcessControl::record() const { return *memory->getObject(); }

bool ProcessControl::isRunning(int id, const std::string& executable) {
    try {
        std::filesystem::path actual;
        try {
            actual = orvek::core::Process::getExecutable(id);
        } catch (const std::exception& exception) {
            // An executable that cannot be read is no executable of ours.
            ORVEK_DEBUG(exception.what());
            actual.clear();
        }
        std::error_code error;
        std::filesystem::path expected = std::filesystem::absolute(executable, error);
        if (error) {
            expected = executable;
        }
        bool same = false;
        if (!actual.empty()) {
            // equivalent compares the files themselves, not the spelling of the paths, so a
            // symbolic link to the expected program matches. An error, such as a missing file,
            // counts as no match.
            same = std::filesystem::equivalent(actual, expected, error) && !error;
        }
        if (!same) {
            ORVEK_DEBUG(actual.string());
            ORVEK_DEBUG(expected.string());
        }
        return same;
    } catch (const std::exception& exception) {
        ORVEK_WARNING(exception.what());
        return false;
    }
}

void ProcessControl::verifyClientSlot(unsigned int index) const {
    Object& object = record();
    if (index >= CLIENTS || object.clientIDs[index] == 0) {
        return;
    }
    if (!isRunning(object.clientIDs[index], Binaries::CLIENT)) {
        object.clientIDs[index] = 0;
    }
}

void ProcessControl::verifyServerSlot() const {
    Object& object = record();
    if (object.serverID == 0) {
        return;
    }
    if (!isRunning(object.serverID, Binaries::SERVER)) {
        // The port and notices go with the ID, so that an empty slot carries nothing over to the
        // next server.
        object.serverID = 0;
        object.serverPort = 0;
        object.serverNotices = 0;
    }
}

int ProcessControl::countClients() const {
    int count = 0;
    for (unsigned int i = 0; i < CLIENTS; ++i) {
        verifyClientSlot(i);
        if (record().clientIDs[i] != 0) {
            ++count;
        }
    }
    return count;
}

int ProcessControl::countServers() const {
    verifyServerSlot();
    return record().serverID != 0 ? 1 : 0;
}

bool ProcessControl::addClient(int id) const {
    Lock lock(*this);
    Object& object = record();
    // Dropping earlier entries first keeps an ID from being listed twice. With slots 7, 0, 9 and
    // ID 9, this loop leaves 7, 0, 0 and the next one gives 7, 9, 0.
    for (unsigned int i = 0; i < CLIENTS; ++i) {
        if (object.clientIDs[i] == id) {
            object.clientIDs[i] = 0;
        }
    }
    for (unsigned int i = 0; i < CLIENTS; ++i) {
        if (object.clientIDs[i] == 0) {
            object.clientIDs[i] = id;
            return true;
        }
    }
    return false;
}

void ProcessControl::removeClient(int id) const {
    // Only this thread stores its own ID in owner, so a relaxed load is enough to tell whether it
    // holds the lock.
    if (owner.load(std::memory_order_relaxed) == gettid()) {
        // Called from within an operation of this thread (a crash handler
        // that interrupted it): the in-process lock is ours already, and so is
        // the interprocess lock or nobody else writes our own slot.
        clearClient(id);
        return;
    }
    // One deadline covers both locks, so waiting 1500 ms for the first leaves about 500 ms of the
    // 2000 for the second.
    const auto deadline = std::chrono::steady_clock::now() + REMOVE_WAIT;
    if (!acquireUntil(deadline)) {
        return;
    }
    try {
        // When time runs out the mapping stays as it is and clearClient works on that. unlock runs
        // in either case; LOCK_UN on a descriptor without a lock changes nothing.
        if (lockFile(&deadline)) {
            reattachIfRemoved();
        }
    } catch (...) {
        // Without the interprocess lock or a fresh mapping: clearing our own ID
        // in the record we have is still sound.
    }
    clearClient(id);
    unlock();
}

void ProcessControl::clearClient(int id) const {
    // No record is mapped when reattachIfRemoved detached the old one and then failed to attach.
    if (memory == nullptr) {
        return;
    }
    Object& object = record();
    for (unsigned int i = 0; i < CLIENTS; ++i) {
        if (object.clientIDs[i] == id) {
            object.clientIDs[i] = 0;
        }
    }
}

bool ProcessControl::hasClient(int id) const {
    Lock lock(*this);
    for (unsigned int i = 0; i < CLIENTS; ++i) {
        verifyClientSlot(i);
        if (record().clientIDs[i] == id) {
            return true;
        }
    }
    return false;
}

int ProcessControl::getClientCount() const {
    Lock lock(*this);
    return countClients();
}

bool ProcessControl::addServer(int id, unsigned short port) const {
    Lock lock(*this);
    Object& object = record();
    if (object.serverID != 0 && object.serverID != id) {
        return false;
    }
    // A server registering again under its own ID may change its port and keeps its notices; a new
    // ID starts with none.
    if (object.serverID != id) {
        object.serverNotices = 0;
    }
    object.serverID = id;
    object.serverPort = port;
    return true;
}

void ProcessControl::removeServer(int id) const {
    Lock lock(*this);
    Object& object = record();
    if (object.serverID == id) {
        object.serverID = 0;
        object.serverPort = 0;
        object.serverNotices = 0;
    }
}

bool ProcessControl::addServerNotice(int id, unsigned short notice) const {
    Lock lock(*this);
    Object& object = record();
    // An empty slot holds 0, so ID 0 has to be refused or it would match a table without a server.
    if (id == 0 || object.serverID != id) {
        return false;
    }
    object.serverNotices = static_cast<unsigned short>(object.serverNotices | notice);
    return true;
}

unsigned short ProcessControl::getServerNotices(int id) const {
    Lock lock(*this);
    const Object& object = record();
    return id != 0 && object.serverID == id ? object.serverNotices : 0;
}

bool ProcessControl::hasServer(int id) const {
    Lock lock(*this);
    verifyServerSlot();
    return record().serverID == id;
}

unsigned short ProcessControl::getServerPort(int id) const {
    Lock lock(*this);
    // A dead server's slot is cleared first, so its old port is not returned: its ID no longer
    // matches and the result is 0.
    verifyServerSlot();
    return record().serverID == id ? record().serverPort : 0;
}

int ProcessControl::getServerCount() const {
    Lock lock(*this);
    return countServers();
}

std::vector<int> ProcessControl::getServers() const {
    Lock lock(*this);
    verifyServerSlot();
    std::vector<int> servers;
    if (record().serverID != 0) {
        servers.push_back(record().serverID);
    }
    return servers;
}

void ProcessControl::verifyClient(unsigned int index) const {
    Lock lock(*this);
    verifyClientSlot(index);
}

void ProcessControl::verifyServer(unsigned int index) const {
    Lock lock(*this);
    // The record has a single server slot, so other indexes are ignored.
    if (index == 0) {
        verifyServerSlot();
    }
}

} // namespace tarsune::core
