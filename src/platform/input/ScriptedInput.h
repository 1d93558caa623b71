#pragma once

#include "platform/math/Vec2.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

/// One line of an input script.
struct ScriptedAction {
    enum class Kind { Hold, Release, Tap, Back, Press, Shortcut, Drag };
    double time = 0.0; ///< scaled game time in seconds
    Kind kind = Kind::Hold;
    Vec2 point; ///< Tap, and where a drag starts: 1080 x 1920 interface coordinates, origin
                ///< bottom-left
    Vec2 to;    ///< Drag: where the finger lifts
    double seconds = 0.0; ///< Drag: how long the finger takes, in scaled game time
    std::string name;     ///< Press: the button object's name; Shortcut: the shortcut's name
    int line = 0;         ///< where it came from, for messages
};

/// A scripted finger for headless runs. One action per line:
///   T hold | T release | T tap X Y | T press NAME | T back | T SHORTCUT
///   T drag X1 Y1 X2 Y2 SECONDS
/// T in seconds of scaled game time, never going backwards; X in [0, 1080], Y in [0, 1920].
/// A press taps the centre of the pressable button whose object is named NAME; a shortcut
/// (one of `shortcuts`) does what its key does in a window. A drag puts a finger down at
/// (X1, Y1), moves it evenly to (X2, Y2) over SECONDS (more than 0) and lifts it there.
/// Everything after a '#' is a comment; blank lines are skipped.
class ScriptedInput {
public:
    static constexpr float kCanvasWidth = 1080.0f;
    static constexpr float kCanvasHeight = 1920.0f;
    /// The named shortcuts a script may use, as the keys of a window do.
    static constexpr const char* shortcuts[] = {"garage"};
    /// Scripts are a few actions a second: far below these, and anything larger is refused.
    static constexpr size_t kMaxScriptBytes = 4 * 1024 * 1024;
    static constexpr size_t kMaxLineBytes = 1024;

    /// Parses a whole script. On the first bad line returns false with
    /// "FILE:LINE: what is wrong: 'the line'" in error (the line cut short, control bytes
    /// escaped) and leaves the script as it was.
    bool parse(std::string_view text, const std::string& fileName, std::string& error);
    /// Reads and parses a file; a missing file, or one larger than kMaxScriptBytes, is an
    /// error naming it.
    bool load(const std::string& path, std::string& error);

    const std::vector<ScriptedAction>& actions() const { return actions_; }
    /// Hands every action due by scaled time `now` to fn, in order, once each.
    void takeDue(double now, const std::function<void(const ScriptedAction&)>& fn);
    /// Every action has been handed out.
    bool finished() const { return next_ >= actions_.size(); }
    /// Time of the last action (0 for an empty script).
    double endTime() const { return actions_.empty() ? 0.0 : actions_.back().time; }

private:
    std::vector<ScriptedAction> actions_;
    size_t next_ = 0;
};

} // namespace cs
