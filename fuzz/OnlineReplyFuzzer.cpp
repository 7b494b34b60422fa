// Reads the account service's reply code from the input as a reply body, of
// a finished and of a failed transfer, and checks what the code may be.

#include <cstdlib>
#include <string>

#include "engine/Network/WebResponse.h"
#include "fuzz/FuzzSupport.h"
#include "game/Network/Online.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    using tarsune::network::Online;
    const Online::Response failed(orvek::network::WebResponse(2, false, "http://127.0.0.1/", body));
    FUZZ_CHECK(failed.getValue() == -1);
    const Online::Response finished(orvek::network::WebResponse(1, true, "http://127.0.0.1/", body));
    const std::string code = body.substr(0, body.find(' '));
    if (code.empty()) {
        FUZZ_CHECK(finished.getValue() == -1);
    } else if (finished.getValue() != -1) {
        // A code is the whole first word, in decimal.
        char* end = nullptr;
        const long value = std::strtol(code.c_str(), &end, 10);
        FUZZ_CHECK(code.find('\0') == std::string::npos && end == code.c_str() + code.size() &&
                   value == finished.getValue());
    }
    return 0;
}
