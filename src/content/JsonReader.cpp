/*
 * Checks a JSON data file value by value and turns problems into readable lines in a list that
 * belongs to the caller. The usual path is parseFile, then field to step to a member, then an
 * expect or read method on the result. Because field gives null for anything absent and accepts
 * null itself, lookups can be chained without tests in between, and the reader at the end reports
 * the gap. Problems with single values pass through fail or report, so checking can go on and
 * gather several in one run.
 */
#include "content/JsonReader.h"

#include <fstream>
#include <sstream>
#include <utility>

namespace {

using nlohmann::json;

// Finds where a document fails to parse without exceptions, which the web build may lack.
class ParseErrorFinder : public nlohmann::json_sax<json> {
public:
    std::string message;

    // These callbacks ignore their data and return true, which tells the parser to carry on until
    // it reaches the error.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        message = error.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix; the rest says where.
        const std::size_t close = message.find("] ");
        // Searching backwards from position 0 tests the start of the text only, so a message
        // without the prefix is kept whole.
        if (message.rfind("[json.exception.", 0) == 0 && close != std::string::npos) {
            message.erase(0, close + 2);
        }
        return false;
    }
};

std::string countPhrase(std::size_t min, std::size_t max) {
    // Equal bounds are tested first: 5 and 5 give "exactly 5", 1 and kNoLimit "at least 1", 3 and
    // 10 "3 to 10".
    if (min == max) {
        return "exactly " + std::to_string(min);
    }
    if (max == JsonReader::kNoLimit) {
        return "at least " + std::to_string(min);
    }
    return std::to_string(min) + " to " + std::to_string(max);
}

std::string joinKeys(std::initializer_list<std::string_view> keys) {
    std::string joined;
    for (std::string_view key : keys) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += key;
    }
    return joined;
}

// Shortest form that reads back as the same float, so messages quote what the file says.
std::string numberText(double value) {
    // The stream's default of six significant digits hides the noise of widening: 0.1f arrives as
    // 0.10000000149 and prints as "0.1".
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

// The list is held by reference, so it must outlive the reader; several readers may add to the
// same one.
JsonReader::JsonReader(std::string fileName, std::vector<std::string>& errors)
    : fileName_(std::move(fileName)), errors_(errors) {}

bool JsonReader::parseFile(const std::string& path, nlohmann::json& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        errors_.push_back(fileName_ + ": cannot open " + path + "; expected a readable file");
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    const std::string text = content.str();
    // With exceptions off, a failed parse only yields a discarded value without a reason. The text
    // is therefore parsed a second time below, with the finder collecting the message. After such
    // a failure `out` holds the discarded value.
    out = json::parse(text, nullptr, false);
    if (!out.is_discarded()) {
        return true;
    }
    ParseErrorFinder finder;
    json::sax_parse(text, &finder);
    errors_.push_back(fileName_ + ": not valid JSON: " + finder.message);
    return false;
}

const nlohmann::json* JsonReader::field(const nlohmann::json* object, const char* key) {
    if (object == nullptr || !object->is_object()) {
        return nullptr;
    }
    // The result points into the document itself, so it is valid only while that document lives
    // unchanged.
    const auto found = object->find(key);
    return found == object->end() ? nullptr : &*found;
}

bool JsonReader::expectObject(const nlohmann::json* value, const std::string& path,
                              std::initializer_list<std::string_view> keys) {
    if (value == nullptr || !value->is_object()) {
        fail(path, "an object with the fields " + joinKeys(keys), value);
        return false;
    }
    // An unknown member is recorded but does not make the result false, since the known ones can
    // still be read. Missing members are not noticed here; they are reported when their null
    // pointer reaches a reader.
    for (const auto& [key, member] : value->items()) {
        bool known = false;
        for (std::string_view allowed : keys) {
            known = known || allowed == key;
        }
        if (!known) {
            fail(path + "/" + key, "only the fields " + joinKeys(keys) + " here", &member);
        }
    }
    return true;
}

bool JsonReader::expectList(const nlohmann::json* value, const std::string& path, std::size_t min,
                            std::size_t max, const std::string& entries) {
    const std::string expected = "a list of " + countPhrase(min, max) + " " + entries;
    if (value == nullptr || !value->is_array()) {
        fail(path, expected, value);
        return false;
    }
    // A wrong count gets its own wording: seven entries where 1 to 5 are allowed give "expected a
    // list of 1 to 5 ..., got 7 entries".
    if (value->size() < min || value->size() > max) {
        report(path,
               "expected " + expected + ", got " + std::to_string(value->size()) + " entries");
        return false;
    }
    return true;
}

bool JsonReader::readText(const nlohmann::json* value, const std::string& path, std::string& out,
                          const std::string& expected) {
    if (value == nullptr || !value->is_string()) {
        fail(path, expected, value);
        return false;
    }
    out = value->get<std::string>();
    return true;
}

bool JsonReader::readInt(const nlohmann::json* value, const std::string& path, int min, int max,
                         int& out) {
    const std::string expected =
        "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    // The test is on the stored type, so 3 passes while 3.0 is refused as a floating-point number.
    if (value == nullptr || !value->is_number_integer()) {
        fail(path, expected, value);
        return false;
    }
    // The range is checked in the wider type before narrowing, so 3000000000 is refused instead of
    // being cut down to an int.
    const auto number = value->get<long long>();
    if (number < min || number > max) {
        fail(path, expected, value);
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

bool JsonReader::readFloat(const nlohmann::json* value, const std::string& path, float min,
                           float max, float& out) {
    const std::string expected = "a number from " + numberText(min) + " to " + numberText(max);
    if (value == nullptr || !value->is_number()) {
        fail(path, expected, value);
        return false;
    }
    const double number = value->get<double>();
    // Written as a negated "inside" test because comparisons with NaN are false, so NaN is refused
    // too. Whole numbers are accepted here.
    if (!(number >= min && number <= max)) {
        fail(path, expected, value);
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool JsonReader::readColour(const nlohmann::json* value, const std::string& path, HexColour& out) {
    // The type test has to come first, since get<std::string>() is an error on any other type.
    if (value == nullptr || !value->is_string() ||
        !HexColour::parse(value->get<std::string>(), out)) {
        fail(path, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", value);
        return false;
    }
    return true;
}

bool JsonReader::readPair(const nlohmann::json* value, const std::string& path, float min,
                          float max, float& x, float& y) {
    if (value == nullptr || !value->is_array() || value->size() != 2) {
        fail(path, "a pair of numbers [x, y]", value);
        return false;
    }
    float readX = 0.0f;
    float readY = 0.0f;
    // The single & evaluates both sides, so two bad numbers give two messages; && would stop at
    // the first. The locals keep x and y unchanged unless both are good.
    const bool good = readFloat(&(*value)[0], path + "/0", min, max, readX) &
                      readFloat(&(*value)[1], path + "/1", min, max, readY);
    if (good) {
        x = readX;
        y = readY;
    }
    return good;
}

void JsonReader::fail(const std::string& path, const std::string& expected,
                      const nlohmann::json* value) {
    if (value == nullptr) {
        report(path, "missing; expected " + expected);
    } else {
        report(path, "expected " + expected + ", got " + describe(*value));
    }
}

void JsonReader::report(const std::string& path, const std::string& message) {
    // An empty path stands for the whole document and is written as "/".
    errors_.push_back(fileName_ + ": " + (path.empty() ? "/" : path) + ": " + message);
}

std::string JsonReader::describe(const nlohmann::json& value) {
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return "a list of " + std::to_string(value.size()) + " entries";
    }
    constexpr std::size_t maxShown = 80;
    // The replace handler substitutes invalid UTF-8, which would otherwise make dump throw.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > maxShown) {
        // text[cut] is the first byte left out. If a two-byte character fills bytes 79 and 80,
        // byte 80 is a continuation byte, so the cut moves back to 79 and the character is dropped
        // whole.
        std::size_t cut = maxShown;
        // Never split a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        text = text.substr(0, cut) + "...";
    }
    return text;
}
