/*
 * Decides whether an address may go to the system browser, and renders one for a log line. The
 * check tests length first, then scans the bytes, and only then cuts out scheme and host, so those
 * steps work on text known to hold no spaces or control characters.
 */
#include "platform/services/WebAddress.h"

#include <cctype>

namespace cs {

namespace {

bool isControl(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7f) {
        // A C1 character takes two bytes, so the lead byte 0xc2 is judged by its successor: c2 85
        // is a control, c2 a9 is not.
        return true;
    }
    // U+0080..U+009F in UTF-8.
    return c == 0xc2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(s[i + 1]) <= 0x9f;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

bool WebAddress::check(std::string_view address, std::string& reason) {
    if (address.empty()) {
        reason = "the address is empty";
        return false;
    }
    if (address.size() > kMaxLength) {
        reason = "the address is longer than " + std::to_string(kMaxLength) + " bytes";
        return false;
    }
    for (size_t i = 0; i < address.size(); ++i) {
        if (isControl(address, i)) {
            reason = "the address contains control characters";
            return false;
        }
        if (address[i] == ' ') {
            reason = "the address contains spaces";
            return false;
        }
    }
    const size_t colon = address.find(':');
    // Without a colon substr takes the whole text, and the npos test below refuses it.
    const std::string scheme = lower(address.substr(0, colon));
    if (colon == std::string_view::npos || (scheme != "http" && scheme != "https")) {
        reason = "only http and https addresses are opened";
        return false;
    }
    if (address.substr(colon + 1, 2) != "//") {
        reason = "the address has no host";
        return false;
    }
    const std::string_view rest = address.substr(colon + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // From "me@host:80/x" the authority is "me@host:80" and the host "host:80". Without an '@',
    // rfind gives npos and npos + 1 is 0, which keeps the whole authority.
    const std::string_view host = authority.substr(authority.rfind('@') + 1);
    if (host.empty() || host[0] == ':') {
        reason = "the address has no host";
        return false;
    }
    return true;
}

std::string WebAddress::printable(std::string_view address) {
    constexpr size_t kShown = 200;
    std::string out;
    for (size_t i = 0; i < address.size() && out.size() < kShown; ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    // Each input byte adds one to out, so a cut address prints as 203 bytes.
    if (address.size() > kShown) {
        out += "...";
    }
    return out;
}

} // namespace cs
