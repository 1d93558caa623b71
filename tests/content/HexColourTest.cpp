/*
 * Checks that HexColour::parse reads a hash sign followed by six or eight hex digits, and that a
 * refused text leaves the caller's colour as it was.
 */
#include "content/HexColour.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HexColour, ReadsBothFormsInEitherCase) {
    struct Case {
        const char* text;
        HexColour colour;
    };
    // Six digits give an alpha of 255; with eight, the last pair is the alpha, so "#FF800000" is
    // orange with alpha 0.
    const Case cases[] = {
        {"#000000", {0, 0, 0, 255}},     {"#FFFFFF", {255, 255, 255, 255}},
        {"#FF8000", {255, 128, 0, 255}}, {"#1a2B3c", {0x1A, 0x2B, 0x3C, 255}},
        {"#FF800000", {255, 128, 0, 0}}, {"#0a0b0cCD", {10, 11, 12, 0xCD}},
    };
    for (const Case& c : cases) {
        HexColour out;
        EXPECT_TRUE(HexColour::parse(c.text, out)) << c.text;
        EXPECT_EQ(out, c.colour) << c.text;
    }
}

TEST(HexColour, RefusesOtherTextsAndKeepsTheOldValue) {
    const char* const cases[] = {
        "",           "#",         "FF8000",   "#FF800",   "#FF80000", "#FF8000C",
        "#FF8000CCD", "#GG0000",   "#FF 000",  " #FF8000", "#FF8000 ", "0xFF8000",
        "#-F8000",    "#FF8000\n", "##FF8000", "#ＦF8000",
    };
    // Four different parts, so a parser that stored red before it met a bad digit would be
    // noticed.
    const HexColour before{1, 2, 3, 4};
    for (const char* text : cases) {
        HexColour out = before;
        EXPECT_FALSE(HexColour::parse(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, before) << text;
    }
}

} // namespace
