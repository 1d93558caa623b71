/*
 * Checks DisplayText::check, which answers with an empty string for a text it accepts and with a
 * message about what it expected for one it refuses. Both tests walk a table whose rows give the
 * text, its greatest length in characters and how many pictures its tags may choose from.
 */
#include "content/DisplayText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Differs from a count of 0: both refuse a tag, but with different messages. A count of 16 allows
// the tags 0 to 15.
constexpr int kNone = DisplayText::kNoPictures;

TEST(DisplayText, AcceptsTidyTexts) {
    struct Case {
        const char* text;
        std::size_t maxLength;
        int pictures;
    };
    // Most rows sit exactly on their limit. "Yay <sprite=15>" is three letters, a space and one
    // tag, which makes 5.
    const Case cases[] = {
        {"Thanks", 6, kNone},
        {"x", 1, kNone},
        // Characters, not bytes: 14 letters, 16 bytes.
        {"Champs-Élysées", 14, kNone},
        {"I’m late", 8, kNone},
        // A tag counts as one character.
        {"Yay <sprite=15>", 5, 16},
        {"<sprite=0><sprite=0>", 2, 1},
        {"2 > 1", 5, kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayText::check(c.text, c.maxLength, c.pictures), "") << c.text;
    }
}

TEST(DisplayText, SaysWhatWasExpected) {
    struct Case {
        const char* text;
        std::size_t maxLength;
        int pictures;
        const char* expected;
    };
    // Some rows repeat an accepted text with a limit one lower: "Champs-Élysées" passes at 14 and
    // is refused at 13.
    const Case cases[] = {
        {"", 10, kNone, "non-empty"},
        {" Pisa", 10, kNone, "leading or trailing spaces"},
        {"Pisa ", 10, kNone, "leading or trailing spaces"},
        {"Pisa\t", 10, kNone, "leading or trailing spaces"},
        {"Two\nlines", 20, kNone, "control characters"},
        {"Tab\there", 20, kNone, "control characters"},
        {"Thanks!", 6, kNone, "at most 6 characters (it has 7)"},
        {"Champs-Élysées", 13, kNone, "at most 13 characters (it has 14)"},
        {"Yay <sprite=1>", 4, 16, "at most 4 characters (it has 5)"},
        {"Ann <sprite=1>", 30, kNone, "without picture tags"},
        {"Wow <sprite=16>", 30, 16, "<sprite=0> to <sprite=15>"},
        {"Wow <sprite=0>", 30, 0, "no picture tags"},
        {"Wow <sprite=>", 30, 16, "picture tag such as"},
        {"Wow <sprite=3", 30, 16, "picture tag such as"},
        {"Wow <sprite=-1>", 30, 16, "picture tag such as"},
        {"Wow <Sprite=1>", 30, 16, "picture tag such as"},
        {"Wow <b>bold</b>", 30, 16, "picture tag such as"},
        {"Wow <sprite=99999>", 30, 16, "picture tag such as"},
    };
    for (const Case& c : cases) {
        const std::string problem = DisplayText::check(c.text, c.maxLength, c.pictures);
        // Looks for a part of the message only, so the words around it are free to change.
        EXPECT_NE(problem.find(c.expected), std::string::npos)
            << '"' << c.text << "\" gave \"" << problem << '"';
    }
}

} // namespace
