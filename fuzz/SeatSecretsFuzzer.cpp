// Reads the input as the file of the seats' secrets: every seat read is one
// the client would keep, the lines passed over are counted, and what it
// reads is written back and read again unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/Client/Core/SeatSecrets.h"

namespace {

using tarsune::client::core::SeatSecrets;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t skipped = 0;
    const std::vector<SeatSecrets::Seat> seats = SeatSecrets::parse(text, skipped);
    FUZZ_CHECK(seats.size() <= SeatSecrets::MAX_SEATS);
    for (const SeatSecrets::Seat& seat : seats) {
        FUZZ_CHECK(SeatSecrets::isValid(seat));
    }
    std::size_t again = 1;
    FUZZ_CHECK(SeatSecrets::parse(SeatSecrets::format(seats), again) == seats);
    FUZZ_CHECK(again == 0);
    return 0;
}
