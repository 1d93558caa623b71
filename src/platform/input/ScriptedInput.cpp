/*
 * Turns a text script of timed actions into a list and hands the actions out as game time passes.
 * load reads a file under a size limit and gives its text to parse, which checks it line by line
 * and builds a new list on the side. The stored script is replaced, and the cursor rewound, once
 * the whole text has passed. From then on takeDue moves the cursor forward with the caller's
 * clock.
 */
#include "platform/input/ScriptedInput.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <locale>
#include <sstream>

namespace cs {

namespace {

// Runs of blanks give no empty words, and a blank string gives an empty list: "  1.5  tap "
// becomes "1.5" and "tap".
std::vector<std::string> splitWords(std::string_view s) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
            ++i;
        }
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') {
            ++j;
        }
        // After trailing blanks both i and j sit at the end, so no empty last word is added.
        if (j > i) {
            words.emplace_back(s.substr(i, j - i));
        }
        i = j;
    }
    return words;
}

// Whole-word decimal number in the C locale; "1.5x", "nan" and "inf" are refused.
bool parseNumber(const std::string& word, double& out) {
    std::istringstream in(word);
    // A global locale with a decimal comma would otherwise stop reading "1.5" at the point.
    in.imbue(std::locale::classic());
    double v = 0.0;
    in >> v;
    // eof is set when the number ran to the word's last character; anything left over is refused.
    // out keeps its old value on refusal.
    if (in.fail() || !in.eof() || !std::isfinite(v)) {
        return false;
    }
    out = v;
    return true;
}

bool isShortcut(const std::string& word) {
    for (const char* name : ScriptedInput::shortcuts) {
        if (word == name) {
            return true;
        }
    }
    return false;
}

// A bad line is quoted short and printable: control bytes and non-ASCII escaped.
std::string excerpt(std::string_view line) {
    // Counts input bytes. An escape takes four characters, so the result can reach 60 * 4 + 3 =
    // 243.
    constexpr size_t kShown = 60;
    std::string out;
    for (size_t i = 0; i < line.size() && i < kShown; ++i) {
        // Where char is signed, byte 0xe9 would be negative without this cast and print as
        // ffffffe9.
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 || c >= 0x7f || c == '\\' || c == '\'') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (line.size() > kShown) {
        out += "...";
    }
    return out;
}

} // namespace

bool ScriptedInput::parse(std::string_view text, const std::string& fileName, std::string& error) {
    std::vector<ScriptedAction> parsed;
    int lineNo = 0;
    double lastTime = 0.0;
    size_t at = 0;
    // At the end of "a\n" the cursor equals the size, which gives one more empty line that is
    // skipped. Empty text therefore parses as an empty script.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Measured before the comment is cut off, so a long comment counts too.
        if (line.size() > kMaxLineBytes) {
            error = fileName + ":" + std::to_string(lineNo) + ": the line is longer than " +
                    std::to_string(kMaxLineBytes) + " bytes: '" + excerpt(line) + "'";
            return false;
        }
        // Without a '#', find returns npos and substr keeps the whole line.
        const std::vector<std::string> w = splitWords(line.substr(0, line.find('#')));
        if (w.empty()) {
            continue;
        }
        auto fail = [&](const std::string& what) {
            error =
                fileName + ":" + std::to_string(lineNo) + ": " + what + ": '" + excerpt(line) + "'";
            return false;
        };
        ScriptedAction a;
        a.line = lineNo;
        if (!parseNumber(w[0], a.time) || a.time < 0.0) {
            return fail("the time must be a number of seconds, 0 or more");
        }
        // Equal times pass and keep their file order. takeDue and endTime both rely on times that
        // never decrease.
        if (a.time < lastTime) {
            return fail("the time goes backwards (the previous line was at " +
                        std::to_string(lastTime) + " s)");
        }
        if (w.size() < 2) {
            return fail("missing action: expected hold, release, tap, drag, press, back or garage");
        }
        const std::string& verb = w[1];
        // Number of words the action takes, counting the time and the verb. The branches catch too
        // few; the check after them catches too many.
        size_t expected = 2;
        if (verb == "hold") {
            a.kind = ScriptedAction::Kind::Hold;
        } else if (verb == "release") {
            a.kind = ScriptedAction::Kind::Release;
        } else if (verb == "back") {
            a.kind = ScriptedAction::Kind::Back;
        } else if (verb == "tap") {
            a.kind = ScriptedAction::Kind::Tap;
            expected = 4;
            if (w.size() < 4) {
                return fail("tap needs a position: T tap X Y");
            }
            double x = 0.0, y = 0.0;
            if (!parseNumber(w[2], x) || !parseNumber(w[3], y)) {
                return fail("the tap position must be two numbers");
            }
            // The edges are inclusive, so 1080 and 1920 are accepted.
            if (x < 0.0 || x > kCanvasWidth || y < 0.0 || y > kCanvasHeight) {
                return fail("the tap position lies outside the 1080 x 1920 screen");
            }
            a.point = Vec2(static_cast<float>(x), static_cast<float>(y));
        } else if (verb == "drag") {
            a.kind = ScriptedAction::Kind::Drag;
            expected = 7;
            if (w.size() < 7) {
                return fail("drag needs two positions and a time: T drag X1 Y1 X2 Y2 SECONDS");
            }
            // Holds X1, Y1, X2, Y2 and SECONDS, taken from words 2 to 6.
            double v[5] = {};
            for (int i = 0; i < 5; ++i) {
                if (!parseNumber(w[static_cast<size_t>(i) + 2], v[i])) {
                    return fail("the drag's positions and time must be numbers");
                }
            }
            for (int i = 0; i < 4; i += 2) {
                if (v[i] < 0.0 || v[i] > kCanvasWidth || v[i + 1] < 0.0 ||
                    v[i + 1] > kCanvasHeight) {
                    return fail("the drag position lies outside the 1080 x 1920 screen");
                }
            }
            if (v[4] <= 0.0) {
                return fail("the drag's time must be more than 0 seconds");
            }
            a.point = Vec2(static_cast<float>(v[0]), static_cast<float>(v[1]));
            a.to = Vec2(static_cast<float>(v[2]), static_cast<float>(v[3]));
            a.seconds = v[4];
        } else if (verb == "press") {
            a.kind = ScriptedAction::Kind::Press;
            expected = 3;
            if (w.size() < 3) {
                return fail("press needs a button's name: T press NAME");
            }
            a.name = w[2];
        } else if (isShortcut(verb)) {
            a.kind = ScriptedAction::Kind::Shortcut;
            a.name = verb;
        } else {
            return fail("unknown action '" + excerpt(verb.substr(0, 20)) +
                        "': expected hold, release, tap, drag, press, back or garage");
        }
        if (w.size() > expected) {
            return fail("unexpected text after the action");
        }
        lastTime = a.time;
        parsed.push_back(a);
    }
    // Reached when no line failed; the early returns above leave the old script and its cursor
    // alone.
    actions_ = std::move(parsed);
    next_ = 0;
    return true;
}

bool ScriptedInput::load(const std::string& path, std::string& error) {
    // Binary mode keeps line endings as they are; parse strips the '\r' itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the input script " + path;
        return false;
    }
    // Read no more than the limit and a byte, so an endless file (/dev/zero) ends here too.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eof and fail, which is normal here; bad alone means a
    // read error.
    if (in.bad()) {
        error = "cannot read the input script " + path;
        return false;
    }
    // Trimmed to the bytes really read. The limit is 4194304, so a size of 4194305 means the file
    // is too large.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        error = "the input script " + path + " is larger than " +
                std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MiB";
        return false;
    }
    return parse(text, path, error);
}

void ScriptedInput::takeDue(double now, const std::function<void(const ScriptedAction&)>& fn) {
    // A hair of slack so an action written at a frame's time lands in that frame.
    while (next_ < actions_.size() && actions_[next_].time <= now + 1e-9) {
        // The cursor moves before fn runs, so finished() is already true inside the call for the
        // last action.
        fn(actions_[next_++]);
    }
}

} // namespace cs
