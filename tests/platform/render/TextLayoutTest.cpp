/*
 * Checks how text is cut into runs of words and inline pictures, wrapped into lines and aligned in
 * a box. Invented metrics stand in for a font, so each position can be worked out by hand. The
 * tests call parse on its own or layout on the whole text, then read the runs, the line count and
 * the total size. Several reuse one layout, so a call has to replace the earlier result.
 */
#include "platform/render/TextLayout.h"

#include <gtest/gtest.h>

namespace cs {
namespace {

/// Every character 10 pixels wide, lines 20 high, em 16.
TextMetrics fixedMetrics() {
    TextMetrics m;
    // The size is in bytes; the texts here are plain ASCII, where bytes and characters agree.
    m.width = [](std::string_view s) { return 10.0f * static_cast<float>(s.size()); };
    m.lineHeight = 20.0f;
    m.em = 16.0f;
    return m;
}

std::vector<std::string> texts(const TextLayout& l) {
    std::vector<std::string> out;
    for (const TextRun& r : l.runs()) {
        // Appended, not "literal" + string: that form trips GCC 12's -Wrestrict at -O3.
        std::string picture = "<";
        picture += std::to_string(r.pictureIndex) + ">";
        out.push_back(r.picture ? picture : r.text);
    }
    return out;
}

TEST(TextLayout, ParsesSpriteTagsAndLeavesOtherTextAlone) {
    std::vector<TextRun> runs;
    // Only a tag with a number becomes a picture. The malformed tag and the unknown one stay in
    // the text around them, which remains a single run.
    TextLayout::parse("Thanks <sprite=12>!<sprite=x> <b><sprite=3>", true, runs);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "Thanks ");
    EXPECT_EQ(runs[1].pictureIndex, 12);
    EXPECT_EQ(runs[2].text, "!<sprite=x> <b>");
    EXPECT_EQ(runs[3].pictureIndex, 3);
    // The flag turns tags off. The vector still holds four runs from before, so a size of 1 also
    // shows that parse clears it.
    TextLayout::parse("a<sprite=1>", false, runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "a<sprite=1>");
}

TEST(TextLayout, WrapsAtSpacesToFitTheBox) {
    TextLayout l;
    TextLayout::Box box;
    box.width = 100;
    box.alignment = Alignment::UpperLeft;
    l.layout("NEXT LOCATION ON LEVEL 13", fixedMetrics(), box);
    // Ten characters fit in 100 pixels. "NEXT LOCATION" has 13, "LOCATION ON" has 11 and "ON LEVEL
    // 13" has 11, so each of these breaks.
    EXPECT_EQ(texts(l), (std::vector<std::string>{"NEXT", "LOCATION", "ON LEVEL", "13"}));
    EXPECT_EQ(l.lineCount(), 4);
    EXPECT_FLOAT_EQ(l.runs()[2].y, 40.0f);
    // The width is that of the widest line, 8 characters, not of the box; the height is 4 lines of
    // 20.
    EXPECT_FLOAT_EQ(l.width(), 80.0f);
    EXPECT_FLOAT_EQ(l.height(), 80.0f);

    box.wrap = false;
    l.layout("NEXT LOCATION", fixedMetrics(), box);
    // Without wrapping, 130 pixels of text simply run past the box of 100.
    EXPECT_EQ(l.lineCount(), 1);
    // A word longer than the box stays whole on its own line.
    box.wrap = true;
    l.layout("ABCDEFGHIJKLMN X", fixedMetrics(), box);
    EXPECT_EQ(texts(l), (std::vector<std::string>{"ABCDEFGHIJKLMN", "X"}));
}

TEST(TextLayout, AlignsLinesInTheBox) {
    struct Case {
        Alignment a;
        float x, y;
    };
    // "ABCD" (40 wide, 20 high) in a 100 x 60 box.
    const Case cases[] = {{Alignment::UpperLeft, 0, 0},
                          {Alignment::UpperRight, 60, 0},
                          {Alignment::MiddleCenter, 30, 20},
                          {Alignment::LowerCenter, 30, 40},
                          {Alignment::LowerRight, 60, 40}};
    for (const Case& c : cases) {
        TextLayout l;
        TextLayout::Box box;
        box.width = 100;
        box.height = 60;
        box.alignment = c.a;
        l.layout("ABCD", fixedMetrics(), box);
        ASSERT_EQ(l.runs().size(), 1u);
        EXPECT_FLOAT_EQ(l.runs()[0].x, c.x) << static_cast<int>(c.a);
        EXPECT_FLOAT_EQ(l.runs()[0].y, c.y) << static_cast<int>(c.a);
    }
}

TEST(TextLayout, InlinePicturesTakeRoomInTheLine) {
    TextLayout l;
    TextLayout::Box box;
    box.alignment = Alignment::UpperLeft;
    l.layout("Nice <sprite=4> ride", fixedMetrics(), box);
    ASSERT_EQ(texts(l), (std::vector<std::string>{"Nice ", "<4>", " ride"}));
    const TextRun& pic = l.runs()[1];
    EXPECT_FLOAT_EQ(pic.x, 50.0f);
    // A picture is 1.15 em wide, 18.4 pixels here, so it starts 0.8 below the top of the line and
    // the text after it begins at 68.4.
    EXPECT_NEAR(pic.w, 16.0f * 1.15f, 1e-4);
    EXPECT_NEAR(pic.y, (20.0f - pic.w) / 2.0f, 1e-4); // centred in the line
    EXPECT_NEAR(l.runs()[2].x, 50.0f + pic.w, 1e-4);
    EXPECT_NEAR(l.width(), 50.0f + pic.w + 50.0f, 1e-4);
}

TEST(TextLayout, NewlinesAndTrailingSpaces) {
    TextLayout l;
    TextLayout::Box box;
    box.width = 200;
    box.alignment = Alignment::UpperRight;
    l.layout("AB  \nC", fixedMetrics(), box);
    ASSERT_EQ(texts(l), (std::vector<std::string>{"AB", "C"}));
    // Right-aligned without the spaces that ended the line.
    EXPECT_FLOAT_EQ(l.runs()[0].x, 180.0f);
    // 200 - 10 = 190. In the line before, counting the two spaces would have put "AB" at 160
    // instead of 180.
    EXPECT_FLOAT_EQ(l.runs()[1].x, 190.0f);
    EXPECT_FLOAT_EQ(l.runs()[1].y, 20.0f);
    l.layout("", fixedMetrics(), box);
    EXPECT_TRUE(l.runs().empty());
}

} // namespace
} // namespace cs
