/*
 * Checks how timed script text becomes a list of actions, and how that list is handed out as time
 * passes. Parsing is all or nothing: a good text replaces the list, while a bad one leaves it
 * alone and fills the error with the source name, line number and quoted text. Loading from disk
 * puts a size limit in front of the same parser. Actions must not go back in time, which lets the
 * reader take them from the front as they come due.
 */
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace cs {
namespace {

using Kind = ScriptedAction::Kind;

TEST(ScriptedInputTest, ReadsEveryActionWithCommentsSpacingAndWindowsLineEnds) {
    const std::string text = "# a level played by hand\n"
                             "\n"
                             "0 hold\n"
                             "  1.25\trelease   # let go before the crossing\r\n"
                             "1.25 tap 540 1700\n"
                             "3 tap 0 0\n"
                             "3.5 tap 1080 1920\n"
                             "4 press LevelCompleteButton\n"
                             "1e1 back"; // no newline at the end
    ScriptedInput s;
    std::string error;
    ASSERT_TRUE(s.parse(text, "play.txt", error)) << error;
    ASSERT_EQ(s.actions().size(), 7u);
    const auto& a = s.actions();
    EXPECT_EQ(a[0].kind, Kind::Hold);
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(a[1].kind, Kind::Release);
    EXPECT_DOUBLE_EQ(a[1].time, 1.25);
    EXPECT_EQ(a[2].kind, Kind::Tap);
    EXPECT_EQ(a[2].point, Vec2(540, 1700));
    // The edges of the canvas are allowed: 0 0 and 1080 1920 are both good positions, while the
    // error table below refuses 1081.
    EXPECT_EQ(a[4].point, Vec2(1080, 1920));
    EXPECT_EQ(a[5].kind, Kind::Press);
    EXPECT_EQ(a[5].name, "LevelCompleteButton");
    EXPECT_EQ(a[6].kind, Kind::Back);
    EXPECT_DOUBLE_EQ(a[6].time, 10.0);
    EXPECT_EQ(a[6].line, 9);
    EXPECT_DOUBLE_EQ(s.endTime(), 10.0);
}

TEST(ScriptedInputTest, ReadsDragsAndShortcuts) {
    ScriptedInput s;
    std::string error;
    ASSERT_TRUE(s.parse("0.5 garage\n1 drag 900 700 100 650.5 0.25\n", "s", error)) << error;
    const auto& a = s.actions();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].kind, Kind::Shortcut);
    EXPECT_EQ(a[0].name, "garage");
    EXPECT_EQ(a[1].kind, Kind::Drag);
    EXPECT_EQ(a[1].point, Vec2(900, 700));
    // A drag keeps its start in point and its end in to. Positions may have fractions; 650.5 is
    // exact in a float, so comparing with == works.
    EXPECT_EQ(a[1].to, Vec2(100, 650.5f));
    EXPECT_DOUBLE_EQ(a[1].seconds, 0.25);
}

TEST(ScriptedInputTest, BadLinesNameTheFileLineAndText) {
    struct Case {
        std::string text;
        int line;
        std::string bad;  // the offending line as quoted
        std::string says; // part of the explanation
    };
    const Case cases[] = {
        {"soon hold", 1, "soon hold", "time must be a number"},
        {"-1 hold", 1, "-1 hold", "0 or more"},
        {"nan hold", 1, "nan hold", "time must be a number"},
        {"inf hold", 1, "inf hold", "time must be a number"},
        {"1.5s hold", 1, "1.5s hold", "time must be a number"},
        {"0 hold\n2", 2, "2", "missing action"},
        {"0 hold\n1 jump", 2, "1 jump", "unknown action 'jump'"},
        {"1 HOLD", 1, "1 HOLD", "unknown action 'HOLD'"},
        {"1 tap 10", 1, "1 tap 10", "needs a position"},
        {"1 tap x 10", 1, "1 tap x 10", "two numbers"},
        {"1 tap 1081 10", 1, "1 tap 1081 10", "outside"},
        {"1 tap 10 -0.5", 1, "1 tap 10 -0.5", "outside"},
        {"1 hold now", 1, "1 hold now", "unexpected text"},
        {"1 tap 1 2 3", 1, "1 tap 1 2 3", "unexpected text"},
        {"1 press", 1, "1 press", "needs a button's name"},
        {"1 press No Thanks", 1, "1 press No Thanks", "unexpected text"},
        {"1 drag 10 10 500", 1, "1 drag 10 10 500", "two positions and a time"},
        {"1 drag 10 10 500 x 0.2", 1, "1 drag 10 10 500 x 0.2", "must be numbers"},
        {"1 drag 10 10 1100 10 0.2", 1, "1 drag 10 10 1100 10 0.2", "outside"},
        {"1 drag 10 10 500 10 0", 1, "1 drag 10 10 500 10 0", "more than 0"},
        {"1 drag 10 10 500 10 0.2 9", 1, "1 drag 10 10 500 10 0.2 9", "unexpected text"},
        {"1 garage now", 1, "1 garage now", "unexpected text"},
        {"# start\n2 hold\r\n1 release\n", 3, "1 release", "goes backwards"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedInput s;
        std::string error;
        EXPECT_FALSE(s.parse(c.text, "runs/level3.txt", error));
        // The message has to start with "file:line: ", so finding the prefix at position 0 is what
        // is checked.
        EXPECT_EQ(error.rfind("runs/level3.txt:" + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find("'" + c.bad + "'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ScriptedInputTest, LongOrUnprintableBadLinesAreQuotedShortAndEscaped) {
    struct Case {
        std::string text;
        std::string says;
    };
    // The 300 letters stay below the 1024 byte line limit, so they reach the action check and must
    // be shortened in the quote. The long comment row shows that the limit counts the raw line,
    // comment included. The last row passes its length because a plain literal would end at the
    // zero byte.
    const Case cases[] = {
        {"1 jump\x1b[2J\x07", "'1 jump\\x1b[2J\\x07'"},
        {"1 " + std::string(300, 'x'), "unknown action"},
        {"1 hold " + std::string(2000, ' ') + "# long comment", "longer than 1024 bytes"},
        {"1 hold" + std::string(10 * 1024 * 1024, 'z'), "longer than 1024 bytes"},
        {std::string("1 ho\0ld", 7), "'1 ho\\x00ld'"},
    };
    for (const Case& c : cases) {
        // Only the start goes into the trace, as one row is 10 MB long.
        SCOPED_TRACE(c.text.substr(0, 20));
        ScriptedInput s;
        std::string error;
        EXPECT_FALSE(s.parse(c.text, "in.txt", error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_LT(error.size(), 200u) << error;
        // Unsigned, so that a byte above 0x7f fails the range check as a large number and not as a
        // negative one.
        for (unsigned char ch : error) {
            EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "unprintable byte in the message";
        }
    }
}

TEST(ScriptedInputTest, AFailedParseKeepsTheScriptItHad) {
    ScriptedInput s;
    std::string error;
    ASSERT_TRUE(s.parse("1 hold\n2 release\n", "a", error));
    // The first line of this text is good, so a parser that filled the list in place would already
    // have lost the old actions.
    EXPECT_FALSE(s.parse("1 hold\n2 jump\n", "b", error));
    ASSERT_EQ(s.actions().size(), 2u);
    EXPECT_EQ(s.actions()[1].kind, Kind::Release);
}

TEST(ScriptedInputTest, LoadsFilesAndNamesAMissingOne) {
    // The process id keeps test runs that overlap from sharing a file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("curbside-script-" + std::to_string(::getpid()) + ".txt"))
                                 .string();
    {
        // The inner scope closes the stream, so the text is on disk before load reads it.
        std::ofstream out(path);
        out << "0.5 hold\n0.5 bogus\n";
    }
    ScriptedInput s;
    std::string error;
    EXPECT_FALSE(s.load(path, error));
    EXPECT_EQ(error.rfind(path + ":2: ", 0), 0u) << error;
    std::filesystem::remove(path);
    EXPECT_FALSE(s.load(path, error));
    EXPECT_NE(error.find(path), std::string::npos);

    // A file without end, or one past the size limit, is refused without reading it all.
    EXPECT_FALSE(s.load("/dev/zero", error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    {
        std::ofstream out(path);
        const std::string line = "0.5 hold\n";
        // Running up to and including the quotient writes one line more than fits, which passes
        // the limit whatever the remainder is. The lines themselves are valid, so only the size
        // can cause the refusal.
        for (size_t n = 0; n <= ScriptedInput::kMaxScriptBytes / line.size(); ++n) {
            out << line;
        }
    }
    EXPECT_FALSE(s.load(path, error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    std::filesystem::remove(path);
}

TEST(ScriptedInputTest, HandsOutDueActionsOnceInOrder) {
    ScriptedInput s;
    std::string error;
    ASSERT_TRUE(s.parse("0.5 hold\n0.5 back\n1 release\n", "s", error));
    std::vector<int> lines;
    auto take = [&](double now) {
        s.takeDue(now, [&](const ScriptedAction& a) { lines.push_back(a.line); });
    };
    take(0.49);
    EXPECT_TRUE(lines.empty());
    // An action is due when its time equals now. The second call at the same time must hand out
    // nothing, since the first one already took both.
    take(0.5);
    take(0.5);
    EXPECT_EQ(lines, (std::vector<int>{1, 2}));
    EXPECT_FALSE(s.finished());
    // A late call catches up on whatever was passed over, so a long frame loses no action.
    take(5.0);
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(s.finished());
}

} // namespace
} // namespace cs
