/*
 * Parses address text with the non-throwing form of make_address, so that bad text shows up as an
 * error code and not as an exception. Both methods then tell plain IPv4, IPv4 mapped into IPv6 and
 * other IPv6 apart; one returns a text key for the host, the other compares with the loopback
 * address.
 */
#include "engine/Network/HostGroup.h"

#include <boost/asio/ip/address.hpp>
#include <boost/system/error_code.hpp>

namespace orvek::network {

std::string HostGroup::of(const std::string& address) {
    boost::system::error_code error;
    const boost::asio::ip::address parsed = boost::asio::ip::make_address(address, error);
    if (error) {
        return address;
    }
    if (parsed.is_v4()) {
        return parsed.to_v4().to_string();
    }
    const boost::asio::ip::address_v6 v6 = parsed.to_v6();
    // This test must come before the cut to 64 bits: all mapped addresses share the same first 64
    // bits, which are zero, and would otherwise fall into one group.
    if (v6.is_v4_mapped()) {
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
    }
    boost::asio::ip::address_v6::bytes_type bytes = v6.to_bytes();
    // Bytes 8 to 15 are the second half of the 16-byte address. With them cleared, two addresses
    // that differ only there give the same text.
    for (std::size_t i = 8; i < bytes.size(); ++i) {
        bytes[i] = 0;
    }
    return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

bool HostGroup::isThisComputer(const std::string& address) {
    boost::system::error_code error;
    const boost::asio::ip::address parsed = boost::asio::ip::make_address(address, error);
    if (error) {
        return false;
    }
    if (parsed.is_v4()) {
        return parsed.to_v4() == boost::asio::ip::address_v4::loopback();
    }
    const boost::asio::ip::address_v6 v6 = parsed.to_v6();
    if (v6.is_v4_mapped()) {
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6) ==
               boost::asio::ip::address_v4::loopback();
    }
    return v6.is_loopback();
}

} // namespace orvek::network
