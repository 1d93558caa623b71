#pragma once

#include "content/HexColour.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

/// Reads one data file and records every problem as a line
/// "<file>: <path>: expected <what>, got <value>", where <path> points into the document like a
/// JSON pointer ("/cities/3/nameColour"). Readers take a value pointer: null means the field is
/// missing, which is reported with what the field should have held.
class JsonReader {
public:
    static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

    JsonReader(std::string fileName, std::vector<std::string>& errors);

    const std::string& fileName() const { return fileName_; }

    /// Reads and parses `path`; on failure records why (with line and column) and returns false.
    bool parseFile(const std::string& path, nlohmann::json& out);

    /// The member `key` of `object`, or null when `object` is no object or lacks it.
    static const nlohmann::json* field(const nlohmann::json* object, const char* key);

    /// Checks that `value` is an object and has no members besides `keys`.
    bool expectObject(const nlohmann::json* value, const std::string& path,
                      std::initializer_list<std::string_view> keys);

    /// Checks that `value` is a list of `min` to `max` entries; `entries` names them in messages.
    bool expectList(const nlohmann::json* value, const std::string& path, std::size_t min,
                    std::size_t max, const std::string& entries);

    /// `expected` describes the text in messages.
    bool readText(const nlohmann::json* value, const std::string& path, std::string& out,
                  const std::string& expected = "a text");
    bool readInt(const nlohmann::json* value, const std::string& path, int min, int max, int& out);
    bool readFloat(const nlohmann::json* value, const std::string& path, float min, float max,
                   float& out);
    bool readColour(const nlohmann::json* value, const std::string& path, HexColour& out);
    /// A list of two numbers [x, y], each from `min` to `max`.
    bool readPair(const nlohmann::json* value, const std::string& path, float min, float max,
                  float& x, float& y);

    /// Records "expected <expected>, got <value>" for `path`; a null `value` reads as missing.
    void fail(const std::string& path, const std::string& expected, const nlohmann::json* value);
    /// Records a free-form message for `path`.
    void report(const std::string& path, const std::string& message);

    /// A short rendering of a value for messages: texts quoted, long values cut.
    static std::string describe(const nlohmann::json& value);

private:
    std::string fileName_;
    std::vector<std::string>& errors_;
};
