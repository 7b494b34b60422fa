#pragma once

#include "engine/Core/File.h"

#include <string>

namespace orvek::core {

// Anything a resource manager loads by name from a file or a memory block.
// The life-cycle steps do nothing here; subclasses override those they need
// and the managers call them (the base itself never does).
class Resource : public File {
public:
    // An empty path gives no medium; any other names a file that must exist.
    Resource(const std::string& name, const std::string& path);
    // A memory block that the resource does not own.
    Resource(const std::string& name, unsigned char* address, unsigned int size);
    virtual ~Resource();

    // Makes what needs the graphics context from the loaded data.
    virtual void build();
    virtual std::string getName() const;
    // Reads the data from the file or the memory block.
    virtual void load();
    // Frees what build made.
    virtual void release();
    // Writes the data back to the file.
    virtual void save();
    // Frees what load read.
    virtual void unload();
    // Whether the load gave something to use; a resource whose load only
    // warns of a file it could not read (a font whose face did not open)
    // says no.
    virtual bool isUsable() const { return true; }

    void setName(const std::string& name);

private:
    std::string name;
};

} // namespace orvek::core
