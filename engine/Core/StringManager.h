#pragma once

#include <cstddef>
#include <string>

#include "engine/Core/DataManager.h"

namespace orvek::core {

class Validator;

// A locked table from a name to a text value with typed accessors, read from
// and written to XML files of the form
//   <root><entry name="..." value="..."/>...</root>
// Reading never overwrites: the first value read for a name wins. Values are
// stored exactly as read, never trimmed.
class StringManager : public DataManager<std::string> {
public:
    explicit StringManager(const std::string& rootName);
    ~StringManager() override;

    const std::string& getRootName() const { return rootName; }

    // Typed reads of the stored text; a missing name throws as get does, a text
    // that does not parse throws as the lexical casts do. Numbers are parsed
    // under the C locale.
    unsigned int getUnsignedInt(const std::string& name) const;
    int getInt(const std::string& name) const;
    float getFloat(const std::string& name) const;
    bool getBool(const std::string& name) const;

    using DataManager<std::string>::set;
    // Stores a copy of the text, replacing any earlier value.
    void set(const std::string& name, const std::string& value);
    void set(const std::string& name, const char* value);
    // Numbers are stored as their text under the C locale: decimal integers,
    // floats rounded to six decimals without trailing zeros ("0.5", "2").
    void set(const std::string& name, unsigned int value);
    void set(const std::string& name, int value);
    void set(const std::string& name, float value);
    // "1" or "0".
    void set(const std::string& name, bool value);

    // Adds the entries of one file; nothing happens when no file exists at the
    // path. With a validator, entries it rejects are skipped with a warning.
    // With the prefix flag, every name gets the file's stem and "/" in front.
    void setFromFile(const std::string& path, const Validator* validator, bool prefix);
    // Adds the entries of a document held in memory, without a validator.
    void setFromMemory(const char* data, std::size_t size);
    // Adds the entries of every ".xml" file of the folder's whole tree, each
    // name prefixed with its own file's stem and "/".
    void setFromDirectory(const std::string& directory);
    // As setFromDirectory, for the user's own copy of a folder, which comes
    // before the game's: a file that cannot be read is left out whole with a
    // warning naming it, so that the game's own file of that name gives its
    // entries; a copy that cannot be listed is left out the same way. Never
    // throws for the user's files.
    void setFromUserDirectory(const std::string& directory);
    // Writes the entries whose names the validator holds, sorted by name. The
    // file is replaced as a whole: it is written next to the old one under a
    // temporary name and then renamed over it. A missing name or a value that
    // holds a NUL character (which no XML document can hold) fails before the
    // file is touched.
    void setToFile(const std::string& path, const Validator& validator) const;

private:
    std::string rootName;
};

} // namespace orvek::core
