/*
 * Appends typed values to one byte string and reads them back from a moving position. Number
 * writers end in appendLittleEndian, and number readers go through readLittleEndian to decodeData,
 * which checks bounds, copies and advances. Strings and nested packets move the position
 * themselves. The readers share the good flag: a failed read clears it, and no method here sets it
 * again, so a caller can do a run of reads and check once at the end.
 */
#include "engine/Core/Packet.h"

#include "engine/Core/Logger.h"

#include <boost/unordered_map.hpp>
#include <boost/uuid/uuid.hpp>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace orvek::core {

namespace {

// Copies the bit pattern rather than converting the number, and the size check keeps every bit.
// memcpy is used because reading a float through an integer pointer would break the aliasing
// rules.
template <typename To, typename From>
To bitsOf(From value) {
    static_assert(sizeof(To) == sizeof(From));
    To result;
    std::memcpy(&result, &value, sizeof(result));
    return result;
}

} // namespace

Packet::Packet() : decodePosition(0), good(true) {}

Packet::Packet(const std::string& bytes) : data(bytes), decodePosition(0), good(true) {}

Packet::Packet(std::vector<char>::const_iterator begin, std::vector<char>::const_iterator end)
    : data(begin, end), decodePosition(0), good(true) {}

Packet::Packet(std::ifstream& stream) : decodePosition(0), good(true) {
    stream.seekg(0, std::ios::end);
    // The size only serves to reserve memory; tellg gives -1 on failure, and the reservation is
    // then skipped. The seek back to the start is what makes the read below cover the whole
    // stream.
    const std::streamoff size = stream.tellg();
    if (size > 0) {
        data.reserve(static_cast<std::size_t>(size));
    }
    stream.seekg(0, std::ios::beg);
    data.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// The pointer serves as a truth value only. It turns null after the last byte has been read even
// if every read worked, so use isGood to learn whether a read failed.
Packet::operator void*() const {
    if (good && decodePosition < data.size()) {
        return const_cast<Packet*>(this);
    }
    return nullptr;
}

// After 4 bytes have been read, the first 4 bytes written after a clear lie behind the position;
// call resetDecodePosition to read the new content from its start.
void Packet::clear() { data.clear(); }

std::size_t Packet::remaining() const {
    // The position can lie past the end, after clear, setDecodePosition or a cut-off nested
    // packet. A plain unsigned subtraction would then wrap to a huge count.
    return decodePosition < data.size() ? data.size() - decodePosition : 0;
}

// Shifts make the result independent of the host's byte order: 0x0102 with count 2 appends 02,
// then 01. The count must not exceed 8, as a shift by 64 bits is undefined.
void Packet::appendLittleEndian(std::uint64_t value, unsigned int count) {
    for (unsigned int i = 0; i < count; ++i) {
        data.push_back(static_cast<char>(static_cast<unsigned char>(value >> (8 * i))));
    }
}

bool Packet::readLittleEndian(std::uint64_t& result, unsigned int count) {
    if (!good) {
        return false;
    }
    unsigned char bytes[8] = {};
    decodeData(bytes, count);
    // decodeData returns nothing, so the flag is the only sign of failure; result is then left
    // unset.
    if (!good) {
        return false;
    }
    result = 0;
    for (unsigned int i = 0; i < count; ++i) {
        // Widen before shifting, or the upper bytes would be shifted out of an int. Bytes 02 01
        // give 2 + 1 * 256 = 258.
        result |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    return true;
}

void Packet::encodeData(const char* bytes, std::size_t count) { data.append(bytes, count); }

// A read is all or nothing: with 3 bytes left, a request for 4 copies nothing and leaves the
// position where it was. Later calls return at the first check, which keeps the warning from
// repeating.
void Packet::decodeData(void* destination, std::size_t count) {
    if (!good) {
        return;
    }
    if (remaining() < count) {
        ORVEK_WARNING("Packet read error.");
        good = false;
        return;
    }
    // A read of zero bytes succeeds without touching destination, which may then be null.
    if (count > 0) {
        std::memcpy(destination, data.data() + decodePosition, count);
        decodePosition += static_cast<std::uint32_t>(count);
    }
}

// Writers.

Packet& Packet::operator<<(bool value) {
    appendLittleEndian(value ? 1 : 0, 1);
    return *this;
}

Packet& Packet::operator<<(char value) {
    appendLittleEndian(static_cast<unsigned char>(value), 1);
    return *this;
}

Packet& Packet::operator<<(signed char value) {
    appendLittleEndian(static_cast<unsigned char>(value), 1);
    return *this;
}

Packet& Packet::operator<<(unsigned char value) {
    appendLittleEndian(value, 1);
    return *this;
}

Packet& Packet::operator<<(short value) {
    appendLittleEndian(static_cast<unsigned short>(value), 2);
    return *this;
}

Packet& Packet::operator<<(unsigned short value) {
    appendLittleEndian(value, 2);
    return *this;
}

Packet& Packet::operator<<(int value) {
    // The unsigned cast keeps the two's complement bits, so -2 is written as FE FF FF FF.
    appendLittleEndian(static_cast<unsigned int>(value), 4);
    return *this;
}

Packet& Packet::operator<<(unsigned int value) {
    appendLittleEndian(value, 4);
    return *this;
}

Packet& Packet::operator<<(long long value) {
    appendLittleEndian(static_cast<unsigned long long>(value), 8);
    return *this;
}

Packet& Packet::operator<<(unsigned long long value) {
    appendLittleEndian(value, 8);
    return *this;
}

Packet& Packet::operator<<(float value) {
    // The stored format is the IEEE 754 bit pattern, so a platform with another float layout must
    // not compile. 1.0f has the pattern 0x3F800000 and is written as 00 00 80 3F.
    static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4);
    appendLittleEndian(bitsOf<std::uint32_t>(value), 4);
    return *this;
}

Packet& Packet::operator<<(double value) {
    static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8);
    appendLittleEndian(bitsOf<std::uint64_t>(value), 8);
    return *this;
}

// The pointer must not be null, as the length is found by scanning for the NUL.
Packet& Packet::operator<<(const char* value) {
    data.append(value);
    data.push_back('\0');
    return *this;
}

// The text must hold no NUL of its own, since the reader ends the string at the first one it
// meets.
Packet& Packet::operator<<(const std::string& value) {
    data.append(value);
    data.push_back('\0');
    return *this;
}

Packet& Packet::operator<<(const boost::uuids::uuid& value) {
    data.append(reinterpret_cast<const char*>(value.data), value.size());
    return *this;
}

Packet& Packet::operator<<(const Packet& packet) {
    // Copy first: the packet may be this one.
    const std::string bytes = packet.data;
    data.append(bytes);
    return *this;
}

// Readers.

Packet& Packet::operator>>(bool& value) {
    // raw gets a value only when the read succeeds, so it may be used only inside the if; the
    // readers below follow the same pattern.
    std::uint64_t raw;
    if (readLittleEndian(raw, 1)) {
        value = raw != 0;
    }
    return *this;
}

Packet& Packet::operator>>(char& value) {
    std::uint64_t raw;
    if (readLittleEndian(raw, 1)) {
        value = static_cast<char>(static_cast<unsigned char>(raw));
    }
    return *this;
}

Packet& Packet::operator>>(signed char& value) {
    std::uint64_t raw;
    if (readLittleEndian(raw, 1)) {
        value = static_cast<signed char>(static_cast<unsigned char>(raw));
    }
    return *this;
}

Packet& Packet::operator>>(unsigned char& value) {
    std::uint64_t raw;
    if (readLittleEndian(raw, 1)) {
        value = static_cast<unsigned char>(raw);
    }
    return *this;
}

Packet& Packet::operator>>(short& value) {
    std::uint64_t raw;
    if (readLittleEndian(raw, 2)) {
        // Going back through the unsigned type restores the sign: bytes FE FF give 0xFFFE, which
        // becomes -2.
        value = static_cast<short>(static_cast<unsigned short>(raw));
    }
    return *this;
}

Packet& Packet::operator>>(unsigned short& value) {
    std::uint64_t raw;
    if (readLittleEndian(raw, 2)) {
        value = static_cast<unsigned short>(raw);
    }
    return *this;
}

Packet& Packet::operator>>(int& value) {
    std::uint64_t raw;
    if (readLittleEndian(raw, 4)) {
        value = static_cast<int>(static_cast<unsigned int>(raw));
    }
    return *this;
}

Packet& Packet::operator>>(unsigned int& value) {
    std::uint64_t raw;
    if (readLittleEndian(raw, 4)) {
        value = static_cast<unsigned int>(raw);
    }
    return *this;
}

Packet& Packet::operator>>(long long& value) {
    std::uint64_t raw;
    if (readLittleEndian(raw, 8)) {
        value = static_cast<long long>(raw);
    }
    return *this;
}

Packet& Packet::operator>>(unsigned long long& value) {
    std::uint64_t raw;
    if (readLittleEndian(raw, 8)) {
        value = raw;
    }
    return *this;
}

Packet& Packet::operator>>(float& value) {
    std::uint64_t raw;
    if (readLittleEndian(raw, 4)) {
        // Narrow to 32 bits first, because bitsOf accepts only types of equal size.
        value = bitsOf<float>(static_cast<std::uint32_t>(raw));
    }
    return *this;
}

Packet& Packet::operator>>(double& value) {
    std::uint64_t raw;
    if (readLittleEndian(raw, 8)) {
        value = bitsOf<double>(raw);
    }
    return *this;
}

Packet& Packet::operator>>(std::string& value) {
    // Even an empty string needs its NUL, so a read with no byte left fails.
    if (!good || decodePosition >= data.size()) {
        good = false;
        return *this;
    }
    const std::size_t start = decodePosition;
    const std::size_t end = data.find('\0', start);
    if (end == std::string::npos) {
        // Without a NUL the rest cannot be a string; the position moves to the end and value keeps
        // its old content.
        decodePosition = static_cast<std::uint32_t>(data.size());
        ORVEK_WARNING("Packet read error.");
        good = false;
        return *this;
    }
    value.assign(data, start, end - start);
    // Step over the NUL as well: for "ab" stored at 0, end is 2 and the next read starts at 3.
    decodePosition = static_cast<std::uint32_t>(end + 1);
    return *this;
}

Packet& Packet::operator>>(boost::uuids::uuid& value) {
    if (!good) {
        return *this;
    }
    unsigned char bytes[16];
    static_assert(sizeof(bytes) == sizeof(value.data));
    decodeData(bytes, sizeof(bytes));
    if (good) {
        std::memcpy(value.data, bytes, sizeof(bytes));
    }
    return *this;
}

// Sized encoders and decoders.

void Packet::encode(bool value, unsigned int size) {
    if (size != 0) {
        *this << value;
    }
}

void Packet::encode(char value, unsigned int size) {
    if (size != 0) {
        *this << value;
    }
}

void Packet::encode(signed char value, unsigned int size) {
    if (size != 0) {
        *this << value;
    }
}

void Packet::encode(unsigned char value, unsigned int size) {
    if (size != 0) {
        *this << value;
    }
}

void Packet::encode(short value, unsigned int size) {
    appendLittleEndian(static_cast<unsigned short>(value), std::min(size, 2u));
}

void Packet::encode(unsigned short value, unsigned int size) { appendLittleEndian(value, std::min(size, 2u)); }

// Only the low bytes are kept: 300 (0x12C) with size 1 writes 2C and is read back as 44. A
// negative value needs the full width, as -1 with size 2 comes back as 65535.
void Packet::encode(int value, unsigned int size) {
    appendLittleEndian(static_cast<unsigned int>(value), std::min(size, 4u));
}

void Packet::encode(unsigned int value, unsigned int size) { appendLittleEndian(value, std::min(size, 4u)); }

void Packet::encode(long long value, unsigned int size) {
    appendLittleEndian(static_cast<unsigned long long>(value), std::min(size, 8u));
}

void Packet::encode(unsigned long long value, unsigned int size) { appendLittleEndian(value, std::min(size, 8u)); }

void Packet::decode(bool& value, unsigned int size) {
    // Give the same size as the writer did: size 0 has no byte in the data, any other size has
    // exactly one.
    if (size != 0) {
        *this >> value;
    }
}

void Packet::decode(char& value, unsigned int size) {
    if (size != 0) {
        *this >> value;
    }
}

void Packet::decode(signed char& value, unsigned int size) {
    if (size != 0) {
        *this >> value;
    }
}

void Packet::decode(unsigned char& value, unsigned int size) {
    if (size != 0) {
        *this >> value;
    }
}

void Packet::decode(short& value, unsigned int size) {
    // Unlike operator>>, a failed read leaves 0 here instead of the old value. Size 0 also gives
    // 0, without consuming anything.
    value = 0;
    std::uint64_t raw;
    if (readLittleEndian(raw, std::min(size, 2u))) {
        value = static_cast<short>(static_cast<unsigned short>(raw));
    }
}

void Packet::decode(unsigned short& value, unsigned int size) {
    value = 0;
    std::uint64_t raw;
    if (readLittleEndian(raw, std::min(size, 2u))) {
        value = static_cast<unsigned short>(raw);
    }
}

void Packet::decode(int& value, unsigned int size) {
    value = 0;
    std::uint64_t raw;
    if (readLittleEndian(raw, std::min(size, 4u))) {
        value = static_cast<int>(static_cast<unsigned int>(raw));
    }
}

void Packet::decode(unsigned int& value, unsigned int size) {
    value = 0;
    std::uint64_t raw;
    if (readLittleEndian(raw, std::min(size, 4u))) {
        value = static_cast<unsigned int>(raw);
    }
}

void Packet::decode(long long& value, unsigned int size) {
    value = 0;
    std::uint64_t raw;
    if (readLittleEndian(raw, std::min(size, 8u))) {
        value = static_cast<long long>(raw);
    }
}

void Packet::decode(unsigned long long& value, unsigned int size) {
    value = 0;
    std::uint64_t raw;
    if (readLittleEndian(raw, std::min(size, 8u))) {
        value = raw;
    }
}

// Other encode and decode forms.

void Packet::encode(float value) { *this << value; }

void Packet::encode(double value) { *this << value; }

void Packet::encode(const std::string& value) { *this << value; }

void Packet::encode(const Packet& packet) {
    // Copy before writing the length: if packet is this one, the 4 length bytes would otherwise
    // become part of the content. A 3-byte packet adds 7 bytes, 03 00 00 00 and its own 3.
    const std::string bytes = packet.data;
    encode(static_cast<unsigned int>(bytes.size()), 4);
    data.append(bytes);
}

void Packet::decode(float& value) { *this >> value; }

void Packet::decode(double& value) { *this >> value; }

void Packet::decode(std::string& value) { *this >> value; }

// Replaces the target's bytes only; its read position and good flag stay, so pass a fresh packet
// to read the content from its start. If the length cannot be read, count is 0 and the target ends
// up empty.
void Packet::decode(Packet& packet) {
    unsigned int count = 0;
    decode(count, 4);
    // A cut-off packet yields what is there: with a declared length of 10 and 6 bytes left, the
    // target gets 6 and the position lands 4 past the end. The flag is not cleared here; the next
    // read that needs a byte fails.
    const std::size_t available = std::min<std::size_t>(count, remaining());
    // substr throws when the start lies past the end, so it is called only when there are bytes to
    // take.
    std::string bytes = available > 0 ? data.substr(decodePosition, available) : std::string();
    packet.data = std::move(bytes);
    // Move past the declared length, even beyond the end; a length that would
    // wrap the 32-bit position stops at its largest value, which still lies past
    // every byte, so later reads fail as reads at the end.
    const std::uint64_t next = static_cast<std::uint64_t>(decodePosition) + count;
    decodePosition = static_cast<std::uint32_t>(std::min<std::uint64_t>(next, std::numeric_limits<std::uint32_t>::max()));
}

void Packet::decode(std::vector<bool>& values) { *this >> values; }

// Each element takes a whole byte: true, false, true is stored as 03 00 01 00 01. A failed count
// read leaves count at 0 and the vector empty; if the bytes run out later, the vector keeps its
// full size and the remaining elements are false.
Packet& operator>>(Packet& packet, std::vector<bool>& values) {
    values.clear();
    unsigned short count = 0;
    packet >> count;
    values.resize(count);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A vector of bool hands out proxies, not bool references, so each element is read into a
        // local first.
        bool value = false;
        packet >> value;
        values[i] = value;
    }
    return packet;
}

} // namespace orvek::core
