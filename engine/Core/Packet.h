#pragma once

#include "engine/Core/Exception.h"

#include <boost/unordered/unordered_map_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace boost::uuids {
struct uuid;
}

namespace orvek::core {

// A byte buffer for network messages and saved games. Values are appended by
// the typed writers and read back in the same order by the matching readers.
// The bytes carry no type tags: numbers are little-endian at their full width
// (bool and char 1 byte, short 2, int 4, long long 8, float 4, double 8),
// strings are their bytes and a NUL, a UUID is its 16 bytes, containers are a
// 16-bit count and the elements, a nested packet (through encode) is a 32-bit
// length and its bytes. Every size and count has a fixed width whatever the
// host, so `long` (whose width differs between platforms) has no operators.
//
// A read past the end logs "Packet read error." once and fails every later
// read of the packet; readers never throw and never touch bytes outside data.
class Packet {
public:
    Packet();
    explicit Packet(const std::string& bytes);
    Packet(std::vector<char>::const_iterator begin, std::vector<char>::const_iterator end);
    // Every byte of the caller's open stream, from its start to its end.
    explicit Packet(std::ifstream& stream);

    // True while no read has failed and unread bytes remain.
    operator void*() const;

    // False once a read has failed; unread bytes do not matter.
    bool isGood() const { return good; }
    // The bytes not yet read.
    std::size_t getRemaining() const { return remaining(); }
    std::uint32_t getDecodePosition() const { return decodePosition; }

    // Empties the bytes; the read position and the good flag stay as they are.
    void clear();
    const std::string& getData() const { return data; }
    std::string& getData() { return data; }
    void resetDecodePosition() { decodePosition = 0; }
    void setDecodePosition(unsigned int position) { decodePosition = position; }

    // Full-width writers.
    Packet& operator<<(bool value);
    Packet& operator<<(char value);
    Packet& operator<<(signed char value);
    Packet& operator<<(unsigned char value);
    Packet& operator<<(short value);
    Packet& operator<<(unsigned short value);
    Packet& operator<<(int value);
    Packet& operator<<(unsigned int value);
    Packet& operator<<(long long value);
    Packet& operator<<(unsigned long long value);
    Packet& operator<<(float value);
    Packet& operator<<(double value);
    Packet& operator<<(const char* value);
    Packet& operator<<(const std::string& value);
    Packet& operator<<(const boost::uuids::uuid& value);
    // Appends the other packet's bytes alone, without a length.
    Packet& operator<<(const Packet& packet);

    // Full-width readers; the destination changes only on a successful read.
    Packet& operator>>(bool& value);
    Packet& operator>>(char& value);
    Packet& operator>>(signed char& value);
    Packet& operator>>(unsigned char& value);
    Packet& operator>>(short& value);
    Packet& operator>>(unsigned short& value);
    Packet& operator>>(int& value);
    Packet& operator>>(unsigned int& value);
    Packet& operator>>(long long& value);
    Packet& operator>>(unsigned long long& value);
    Packet& operator>>(float& value);
    Packet& operator>>(double& value);
    Packet& operator>>(std::string& value);
    Packet& operator>>(boost::uuids::uuid& value);

    // Sized encoders write only the lowest min(size, width) bytes (one byte
    // for bool and char types unless the size is 0); the sized decoders read
    // them back zero-extended into a destination cleared first (bool and char
    // destinations are left as they were until a byte is read).
    void encode(bool value, unsigned int size);
    void encode(char value, unsigned int size);
    void encode(signed char value, unsigned int size);
    void encode(unsigned char value, unsigned int size);
    void encode(short value, unsigned int size);
    void encode(unsigned short value, unsigned int size);
    void encode(int value, unsigned int size);
    void encode(unsigned int value, unsigned int size);
    void encode(long long value, unsigned int size);
    void encode(unsigned long long value, unsigned int size);
    void decode(bool& value, unsigned int size);
    void decode(char& value, unsigned int size);
    void decode(signed char& value, unsigned int size);
    void decode(unsigned char& value, unsigned int size);
    void decode(short& value, unsigned int size);
    void decode(unsigned short& value, unsigned int size);
    void decode(int& value, unsigned int size);
    void decode(unsigned int& value, unsigned int size);
    void decode(long long& value, unsigned int size);
    void decode(unsigned long long& value, unsigned int size);

    void encode(float value);
    void encode(double value);
    void encode(const std::string& value);
    // A nested packet: its byte count (32 bits) and its bytes.
    void encode(const Packet& packet);
    void decode(float& value);
    void decode(double& value);
    void decode(std::string& value);
    // Reads a nested packet written by encode into the given packet's bytes.
    void decode(Packet& packet);
    void decode(std::vector<bool>& values);

    template <typename T>
    void encode(const std::vector<T>& values);
    template <typename T>
    void decode(std::vector<T>& values);

    // Raw bytes: appended as they are, and the reader under every fixed-width read.
    void encodeData(const char* bytes, std::size_t count);
    void decodeData(void* destination, std::size_t count);

    // The largest element count a container may carry.
    static constexpr std::size_t CONTAINER_ELEMENTS_MAX = 65535;

private:
    void appendLittleEndian(std::uint64_t value, unsigned int count);
    // Reads count (at most 8) bytes into the low end of result; false on failure.
    bool readLittleEndian(std::uint64_t& result, unsigned int count);
    std::size_t remaining() const;

    std::string data;
    std::uint32_t decodePosition;
    bool good;
};

// Containers: a 16-bit element count, then each element with its own writer.
// All are declared before any is defined, so that containers of containers
// and sets of pairs find each other.
template <typename A, typename B>
Packet& operator<<(Packet& packet, const std::pair<A, B>& value);
template <typename A, typename B>
Packet& operator>>(Packet& packet, std::pair<A, B>& value);
template <typename T, typename Allocator>
Packet& operator<<(Packet& packet, const std::vector<T, Allocator>& values);
template <typename T, typename Allocator>
Packet& operator>>(Packet& packet, std::vector<T, Allocator>& values);
Packet& operator>>(Packet& packet, std::vector<bool>& values);
template <typename T, typename Compare, typename Allocator>
Packet& operator<<(Packet& packet, const std::set<T, Compare, Allocator>& values);
template <typename T, typename Compare, typename Allocator>
Packet& operator>>(Packet& packet, std::set<T, Compare, Allocator>& values);
template <typename K, typename V, typename Hash, typename Equal, typename Allocator>
Packet& operator<<(Packet& packet, const boost::unordered_map<K, V, Hash, Equal, Allocator>& values);
template <typename K, typename V, typename Hash, typename Equal, typename Allocator>
Packet& operator>>(Packet& packet, boost::unordered_map<K, V, Hash, Equal, Allocator>& values);

template <typename A, typename B>
Packet& operator<<(Packet& packet, const std::pair<A, B>& value) {
    packet << value.first;
    packet << value.second;
    return packet;
}

template <typename A, typename B>
Packet& operator>>(Packet& packet, std::pair<A, B>& value) {
    packet >> value.first;
    packet >> value.second;
    return packet;
}

template <typename T, typename Allocator>
Packet& operator<<(Packet& packet, const std::vector<T, Allocator>& values) {
    if (values.size() > Packet::CONTAINER_ELEMENTS_MAX) {
        ORVEK_THROW("Vector contains too many elements.");
    }
    packet << static_cast<unsigned short>(values.size());
    for (const auto& value : values) {
        packet << static_cast<const T&>(value);
    }
    return packet;
}

template <typename T, typename Allocator>
Packet& operator>>(Packet& packet, std::vector<T, Allocator>& values) {
    values.clear();
    unsigned short count = 0;
    packet >> count;
    values.resize(count);
    for (auto& value : values) {
        packet >> value;
    }
    return packet;
}

template <typename T, typename Compare, typename Allocator>
Packet& operator<<(Packet& packet, const std::set<T, Compare, Allocator>& values) {
    if (values.size() > Packet::CONTAINER_ELEMENTS_MAX) {
        ORVEK_THROW("Set contains too many elements.");
    }
    packet << static_cast<unsigned short>(values.size());
    for (const auto& value : values) {
        packet << value;
    }
    return packet;
}

template <typename T, typename Compare, typename Allocator>
Packet& operator>>(Packet& packet, std::set<T, Compare, Allocator>& values) {
    values.clear();
    unsigned short count = 0;
    packet >> count;
    for (unsigned int i = 0; i < count; ++i) {
        T value{};
        packet >> value;
        values.insert(std::move(value));
    }
    return packet;
}

template <typename K, typename V, typename Hash, typename Equal, typename Allocator>
Packet& operator<<(Packet& packet, const boost::unordered_map<K, V, Hash, Equal, Allocator>& values) {
    if (values.size() > Packet::CONTAINER_ELEMENTS_MAX) {
        ORVEK_THROW("Map contains too many elements.");
    }
    packet << static_cast<unsigned short>(values.size());
    for (const auto& entry : values) {
        packet << entry.first;
        packet << entry.second;
    }
    return packet;
}

template <typename K, typename V, typename Hash, typename Equal, typename Allocator>
Packet& operator>>(Packet& packet, boost::unordered_map<K, V, Hash, Equal, Allocator>& values) {
    values.clear();
    unsigned short count = 0;
    packet >> count;
    for (unsigned int i = 0; i < count; ++i) {
        K key{};
        V value{};
        packet >> key;
        packet >> value;
        // A key read twice keeps the value read first.
        values.emplace(std::move(key), std::move(value));
    }
    return packet;
}

template <typename T>
void Packet::encode(const std::vector<T>& values) {
    *this << values;
}

template <typename T>
void Packet::decode(std::vector<T>& values) {
    *this >> values;
}

} // namespace orvek::core
