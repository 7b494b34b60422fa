#pragma once

#include <new>
#include <string>
#include <type_traits>

#include "engine/Core/Exception.h"

#include <boost/interprocess/exceptions.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/permissions.hpp>
#include <boost/interprocess/shared_memory_object.hpp>

namespace orvek::core {

// One record of type T in a named shared memory object that several processes
// map at once. One process create()s it (a default T), the others open() it by
// name; all read and write the record directly through getObject(), without
// any locking. The named object outlives every instance until it is removed by
// name (boost::interprocess::shared_memory_object::remove). Failures of the
// interprocess library are its exceptions, passed on unchanged (their error
// codes tell a missing object from one that exists); an object too small for
// the record is the engine's exception.
template <typename T>
class SharedMemoryObject {
    static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>,
                  "a shared record is plain data");

public:
    // Only the owner may open an object created here.
    static constexpr unsigned int PERMISSIONS = 0600;

    explicit SharedMemoryObject(const std::string& name) : name(name) {}
    SharedMemoryObject(const SharedMemoryObject&) = delete;
    SharedMemoryObject& operator=(const SharedMemoryObject&) = delete;

    // Opens the existing object. Throws when there is none, and when it is too
    // small to hold a record; a failed open leaves the instance as it was.
    void open() {
        boost::interprocess::shared_memory_object opened(boost::interprocess::open_only, name.c_str(),
                                                         boost::interprocess::read_write);
        boost::interprocess::mapped_region mapped(opened, boost::interprocess::read_write);
        if (mapped.get_size() < sizeof(T)) {
            ORVEK_THROW("Shared memory object is smaller than its record.");
        }
        memory.swap(opened);
        region.swap(mapped);
        object = std::launder(static_cast<T*>(region.get_address()));
    }

    // Creates a new object holding a default record. Throws when the name
    // exists already; when sizing or mapping the new object fails, the new
    // object is removed again so that the name stays free.
    void create() {
        boost::interprocess::permissions permissions;
        permissions.set_permissions(PERMISSIONS);
        boost::interprocess::shared_memory_object created(boost::interprocess::create_only, name.c_str(),
                                                          boost::interprocess::read_write, permissions);
        try {
            created.truncate(static_cast<boost::interprocess::offset_t>(sizeof(T)));
            boost::interprocess::mapped_region mapped(created, boost::interprocess::read_write);
            memory.swap(created);
            region.swap(mapped);
        } catch (...) {
            boost::interprocess::shared_memory_object::remove(name.c_str());
            throw;
        }
        object = new (region.get_address()) T();
    }

    T* getObject() const { return object; }
    const std::string& getName() const { return name; }

private:
    boost::interprocess::mapped_region region;
    std::string name;
    T* object = nullptr;
    boost::interprocess::shared_memory_object memory;
};

} // namespace orvek::core
