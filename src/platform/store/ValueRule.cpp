/*
 * Turns what a store file holds under a key into a value a read can use, and gives a reason
 * whenever the two differ. A ValueRule is built by integer or text and then applied by settle,
 * which checks a StoredValue and returns its own value, a clamped one or the fallback. The two
 * describe methods and quoted make printable forms for messages and change nothing they are given.
 */
#include "platform/store/ValueRule.h"

#include <algorithm>
#include <cstdio>

namespace cs {

namespace {

constexpr size_t kShownChars = 40;

// maxChars limits the bytes taken from s, not the length of the result, since an escape uses two
// or four characters for one byte. Bytes outside printable ASCII are escaped one at a time, so a
// two-byte UTF-8 letter shows as two hex escapes.
std::string quoted(std::string_view s, size_t maxChars = kShownChars) {
    std::string out = "\"";
    const size_t n = std::min(s.size(), maxChars);
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    if (s.size() > n) {
        out += "... (" + std::to_string(s.size()) + " bytes)";
    }
    return out;
}

const char* typeName(StoredValue::Type t) {
    switch (t) {
    case StoredValue::Type::Integer:
        return "an integer";
    case StoredValue::Type::Real:
        return "a real number";
    case StoredValue::Type::Text:
        return "text";
    case StoredValue::Type::Blob:
        return "a blob";
    }
    return "?";
}

} // namespace

std::string StoredValue::describe(size_t maxChars) const {
    switch (type) {
    case Type::Integer:
        return std::to_string(integer);
    case Type::Real: {
        char buf[40];
        // 17 significant digits are enough to tell any two doubles apart; 0.1 prints as
        // 0.10000000000000001.
        std::snprintf(buf, sizeof buf, "%.17g", real);
        return buf;
    }
    case Type::Text:
        return quoted(bytes, maxChars);
    case Type::Blob:
        return "a blob of " + std::to_string(bytes.size()) + " bytes";
    }
    return "?";
}

ValueRule ValueRule::integer(int32_t min, int32_t max, int32_t fallback) {
    ValueRule r;
    r.kind = Kind::Integer;
    r.min = min;
    r.max = max;
    r.fallbackInteger = fallback;
    return r;
}

ValueRule ValueRule::text(std::vector<std::string> allowed, std::string fallback) {
    ValueRule r;
    r.kind = Kind::Text;
    r.texts = std::move(allowed);
    r.fallbackText = std::move(fallback);
    return r;
}

std::string ValueRule::describe(const StoreValue& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) {
        return std::to_string(*i);
    }
    return quoted(std::get<std::string>(v));
}

StoreValue ValueRule::settle(const StoredValue& stored, std::string& why) const {
    why.clear();
    if (kind == Kind::Integer) {
        if (stored.type != StoredValue::Type::Integer) {
            why = std::string("which is ") + typeName(stored.type) + ", not an integer";
            return fallbackInteger;
        }
        // This has to come before the range checks: with a range of 0 to 10 and a fallback of 5, a
        // stored 5000000000 reads as 5, while a stored 12 is clamped to 10.
        if (stored.integer < INT32_MIN || stored.integer > INT32_MAX) {
            why = "which is not a 32-bit integer";
            return fallbackInteger;
        }
        if (stored.integer < min) {
            why = "below the lowest value " + std::to_string(min);
            return min;
        }
        if (stored.integer > max) {
            why = "above the highest value " + std::to_string(max);
            return max;
        }
        return static_cast<int32_t>(stored.integer);
    }
    if (stored.type != StoredValue::Type::Text) {
        why = std::string("which is ") + typeName(stored.type) + ", not text";
        return fallbackText;
    }
    // An empty list accepts any text; otherwise the match is exact, case included.
    if (!texts.empty() && std::find(texts.begin(), texts.end(), stored.bytes) == texts.end()) {
        std::string list;
        for (const std::string& t : texts) {
            list += (list.empty() ? "" : ", ") + quoted(t);
        }
        why = "which is not one of " + list;
        return fallbackText;
    }
    return stored.bytes;
}

} // namespace cs
