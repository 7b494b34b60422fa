// Reads a packet with a sequence of readers chosen by the input itself, so
// that one target reaches every reader: numbers, strings, UUIDs, sized
// decoders, containers, pairs and nested packets.
//
// Input: one byte n, then 1 + n % 48 operation bytes, then the packet's bytes.
// Each operation byte picks a reader (low five bits) and a parameter (high
// three bits). A nested packet becomes the packet that later operations read,
// until an operation returns to the one around it.
//
// Checked on every read: a packet that failed stays failed and its readers
// leave their destinations as the rules say; a value read successfully is
// written and read back to itself, using exactly the bytes written.

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/unordered_map.hpp>
#include <boost/uuid/uuid.hpp>

#include "engine/Core/Packet.h"
#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::isGood;
using orvek::core::Packet;

// Equality that treats floats bit for bit, so that NaNs compare too.
template <typename T>
bool same(const T& a, const T& b) {
    return a == b;
}
bool same(float a, float b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// The value written with operator<< reads back to itself and uses every byte.
template <typename T>
void checkRoundTrip(const T& value, const T& blank) {
    Packet packet;
    packet << value;
    T read = blank;
    packet >> read;
    FUZZ_CHECK(isGood(packet));
    FUZZ_CHECK(packet == nullptr);
    FUZZ_CHECK(same(read, value));
}

// A full-width reader: on failure the destination keeps its value.
template <typename T>
void readPlain(Packet& packet, const T& sentinel) {
    const bool before = isGood(packet);
    T value = sentinel;
    packet >> value;
    const bool after = isGood(packet);
    if (!before) {
        FUZZ_CHECK(!after);
    }
    if (!after) {
        FUZZ_CHECK(same(value, sentinel));
        return;
    }
    checkRoundTrip(value, sentinel);
}

// A sized decoder of a 2-, 4- or 8-byte integer: the destination is cleared
// first, and what was read writes back with the same size.
template <typename T>
void readSized(Packet& packet, unsigned int size) {
    const bool before = isGood(packet);
    T value = static_cast<T>(0x5A5A5A5A5A5A5A5AULL);
    packet.decode(value, size);
    const bool after = isGood(packet);
    if (!before) {
        FUZZ_CHECK(!after);
    }
    if (!after || size == 0) {
        FUZZ_CHECK(value == 0);
        return;
    }
    if (size < sizeof(T)) {
        // Zero-extended: nothing above the bytes read.
        FUZZ_CHECK(static_cast<unsigned long long>(static_cast<std::make_unsigned_t<T>>(value)) >> (8 * size) == 0);
    }
    Packet copy;
    copy.encode(value, size);
    FUZZ_CHECK(copy.getData().size() == std::min<std::size_t>(size, sizeof(T)));
    T read = 1;
    copy.decode(read, size);
    FUZZ_CHECK(read == value);
}

// A sized decoder of a 1-byte type: size 0 reads nothing; on failure the
// destination keeps its value.
template <typename T>
void readSizedByte(Packet& packet, unsigned int size) {
    const bool before = isGood(packet);
    const T sentinel = static_cast<T>(0x5A);
    T value = sentinel;
    packet.decode(value, size);
    const bool after = isGood(packet);
    if (!before) {
        FUZZ_CHECK(!after);
    }
    if (!after || size == 0) {
        FUZZ_CHECK(value == sentinel);
        return;
    }
    Packet copy;
    copy.encode(value, size);
    FUZZ_CHECK(copy.getData().size() == 1);
    T read = sentinel;
    copy.decode(read, size);
    FUZZ_CHECK(read == value);
}

// A container reader: never more than the largest count, and whatever a good
// read gave writes back and reads back to itself.
template <typename C>
void readContainer(Packet& packet) {
    const bool before = isGood(packet);
    C values;
    packet >> values;
    const bool after = isGood(packet);
    FUZZ_CHECK(values.size() <= Packet::CONTAINER_ELEMENTS_MAX);
    if (!before) {
        FUZZ_CHECK(!after);
        FUZZ_CHECK(values.empty());
    }
    if (after) {
        checkRoundTrip(values, C());
    }
}

boost::uuids::uuid sentinelUuid() {
    boost::uuids::uuid uuid;
    std::memset(uuid.data, 0xA5, sizeof(uuid.data));
    return uuid;
}

constexpr std::array<unsigned int, 8> SIZES = {0, 1, 2, 3, 4, 5, 8, 9};
constexpr std::size_t DEPTH_MAX = 8;

void run(std::vector<Packet>& stack, std::uint8_t operation) {
    Packet& packet = stack.back();
    const unsigned int kind = operation & 31u;
    const unsigned int parameter = operation >> 5;
    const unsigned int size = SIZES[parameter];
    switch (kind) {
    case 0: readPlain<bool>(packet, true); break;
    case 1: readPlain<char>(packet, 'Z'); break;
    case 2: readPlain<signed char>(packet, -7); break;
    case 3: readPlain<unsigned char>(packet, 0xA5); break;
    case 4: readPlain<short>(packet, -12345); break;
    case 5: readPlain<unsigned short>(packet, 54321); break;
    case 6: readPlain<int>(packet, -123456789); break;
    case 7: readPlain<unsigned int>(packet, 3123456789u); break;
    case 8: readPlain<long long>(packet, -1234567890123LL); break;
    case 9: readPlain<unsigned long long>(packet, 12345678901234567890ULL); break;
    case 10: readPlain<float>(packet, 1.5f); break;
    case 11: readPlain<double>(packet, -2.25); break;
    case 12: readPlain<std::string>(packet, std::string("unchanged")); break;
    case 13: readPlain<boost::uuids::uuid>(packet, sentinelUuid()); break;
    case 14: readSized<short>(packet, size); break;
    case 15: readSized<unsigned short>(packet, size); break;
    case 16: readSized<int>(packet, size); break;
    case 17: readSized<unsigned int>(packet, size); break;
    case 18: readSized<long long>(packet, size); break;
    case 19: readSized<unsigned long long>(packet, size); break;
    case 20:
        switch (parameter & 3u) {
        case 0: readSizedByte<bool>(packet, parameter >> 2); break;
        case 1: readSizedByte<char>(packet, parameter >> 2); break;
        case 2: readSizedByte<signed char>(packet, parameter >> 2); break;
        default: readSizedByte<unsigned char>(packet, parameter >> 2); break;
        }
        break;
    case 21: readContainer<std::vector<int>>(packet); break;
    case 22: readContainer<std::vector<bool>>(packet); break;
    case 23: readContainer<std::vector<std::string>>(packet); break;
    case 24: readContainer<std::set<unsigned int>>(packet); break;
    case 25: readContainer<boost::unordered_map<std::string, short>>(packet); break;
    case 26: readContainer<std::vector<std::pair<unsigned char, std::string>>>(packet); break;
    case 27: readContainer<std::set<std::pair<int, std::string>>>(packet); break;
    case 28: readContainer<std::vector<std::vector<unsigned short>>>(packet); break;
    case 29: {
        // A nested packet: never more bytes than the packet holds.
        const bool before = isGood(packet);
        Packet nested;
        packet.decode(nested);
        FUZZ_CHECK(nested.getData().size() + 4 <= packet.getData().size() || nested.getData().empty());
        if (!before) {
            FUZZ_CHECK(!isGood(packet));
            FUZZ_CHECK(nested.getData().empty());
        }
        Packet copy;
        copy.encode(nested);
        Packet read;
        copy.decode(read);
        FUZZ_CHECK(isGood(copy) && copy == nullptr);
        FUZZ_CHECK(read.getData() == nested.getData());
        if (stack.size() < DEPTH_MAX) {
            stack.push_back(std::move(nested));
        }
        break;
    }
    case 30:
        if (parameter == 0 && stack.size() > 1) {
            stack.pop_back();
        } else {
            const bool before = isGood(packet);
            char bytes[32];
            std::memset(bytes, 0x33, sizeof(bytes));
            const std::size_t count = parameter * 3u;
            packet.decodeData(bytes, count);
            if (!before || !isGood(packet)) {
                FUZZ_CHECK(!isGood(packet));
                for (char c : bytes) {
                    FUZZ_CHECK(c == 0x33);
                }
            }
        }
        break;
    default: {
        // Moving the read position never revives a failed packet.
        const bool before = isGood(packet);
        if (parameter == 0) {
            packet.resetDecodePosition();
        } else {
            packet.setDecodePosition(parameter == 7 ? 0xFFFFFFFFu : parameter * 2u);
        }
        FUZZ_CHECK(isGood(packet) == before);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Input input(data, size);
    const std::size_t count = 1 + input.byte() % 48u;
    const std::string operations = input.bytes(count);
    std::vector<Packet> stack;
    stack.emplace_back(input.rest());
    for (char operation : operations) {
        run(stack, static_cast<std::uint8_t>(operation));
    }
    return 0;
}
