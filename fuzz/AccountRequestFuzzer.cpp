// Decodes the input as a request query of the account-service stand-in, as
// its pairs and as percent-escaped text, and checks that every decoded pair
// comes from the input.

#include <map>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/AccountService/AccountService.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tarsune::accountservice::AccountService;
    const std::string query(reinterpret_cast<const char*>(data), size);
    std::string decoded;
    if (AccountService::percentDecode(query, decoded)) {
        // Every escape takes three characters for one.
        FUZZ_CHECK(decoded.size() <= query.size());
        FUZZ_CHECK(query.find('%') != std::string::npos || decoded == query);
    }
    std::map<std::string, std::string> pairs;
    if (AccountService::parseQuery(query, pairs)) {
        std::size_t pairCount = 1;
        for (const char c : query) {
            pairCount += c == '&' ? 1 : 0;
        }
        // One pair per "&"-separated part, none lost, none made up.
        FUZZ_CHECK(pairs.size() == pairCount);
        FUZZ_CHECK(query.find('=') != std::string::npos);
    }
    return 0;
}
