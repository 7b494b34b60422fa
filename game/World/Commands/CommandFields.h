#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvek::core {
class Packet;
}

namespace tarsune::world {

// The fields of a command's payload, in order. A command names its fields
// once (PlayerCommand::describe); the same description writes the payload,
// reads it and checks its layout: widths, text lengths, counts and no bytes
// left over.
class CommandFields {
public:
    // The longest text a field may carry, in bytes.
    static constexpr unsigned int TEXT_MAX = 255;

    enum class Mode { WRITE, READ };

    CommandFields(orvek::core::Packet& packet, Mode mode);

    void u8(unsigned char& value);
    void s8(signed char& value);
    void u16(unsigned short& value);
    void u32(unsigned int& value);
    void text(std::string& value);
    // A 16-bit count, then that many texts; at most max of them. what names
    // them in a refusal ("order names").
    void texts(std::set<std::string>& values, unsigned int max, const std::string& what);

    // A 16-bit count of rows, then that many rows of width texts each;
    // values holds the rows' texts one after the other.
    void textRows(std::vector<std::string>& values, unsigned int width);
    // Items to the end of the payload, at least one, each named by
    // each(item); what names them in a refusal ("records").
    template <typename T, typename Each>
    void untilEnd(std::vector<T>& items, const std::string& what, Each each) {
        if (mode == Mode::WRITE) {
            for (T& item : items) {
                each(item);
            }
            return;
        }
        items.clear();
        require(!atEnd(), "no " + what + ".");
        while (reading() && !atEnd()) {
            each(items.emplace_back());
        }
    }
    // While reading: refuses the payload with the reason unless the fields
    // read so far hold.
    void require(bool holds, const std::string& reason);

    // After reading: why the payload does not hold the fields exactly; empty
    // when it does. Nothing after writing.
    std::optional<std::string> finish() const;

private:
    template <typename T>
    void number(T& value);
    // Whether a read may go on: nothing was refused so far.
    bool reading() const;
    // Whether the payload has no byte left to read.
    bool atEnd() const;
    // Marks the payload as ending early when the packet ran out.
    void checkGood();

    orvek::core::Packet& packet;
    const Mode mode;
    std::optional<std::string> refusal;
};

} // namespace tarsune::world
