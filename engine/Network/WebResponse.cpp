/*
 * Holds one web result whose truth value rests on the URL alone: a failed request that carries a
 * URL still converts to true.
 */
#include "engine/Network/WebResponse.h"

namespace orvek::network {

WebResponse::WebResponse() : id(4294967295u), success(false) {}

WebResponse::WebResponse(unsigned int id, bool success, const std::string& url, const std::string& body,
                         bool tooLarge)
    : body(body), id(id), success(success), url(url), tooLarge(tooLarge) {}

WebResponse::operator void*() const {
    return url.empty() ? nullptr : const_cast<WebResponse*>(this);
}

} // namespace orvek::network
