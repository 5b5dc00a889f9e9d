#include <gtest/gtest.h>

#include <string>

#include "platform/JavaText.h"

namespace {

TEST(JavaText, Utf8AndUtf16RoundTrip)
{
    const struct {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"GetChannel", u"GetChannel"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},                                  // two-byte
        {"\xE2\x82\xAC", u"\u20AC"},                                              // three-byte
        {"\xF0\x9F\x98\x80", std::u16string{char16_t(0xD83D), char16_t(0xDE00)}}, // above U+FFFF: a pair
        {"\xF4\x8F\xBF\xBF", std::u16string{char16_t(0xDBFF), char16_t(0xDFFF)}}, // U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JavaText::FromUtf8(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(JavaText::ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
    // A NUL inside the text is a character like any other (modified UTF-8 would write C0 80).
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(JavaText::FromUtf8(withNul), std::u16string(u"a\0b", 3));
    EXPECT_EQ(JavaText::ToUtf8(std::u16string(u"a\0b", 3)), withNul);
}

TEST(JavaText, MalformedUtf8BecomesReplacementCharacters)
{
    const std::u16string R(1, char16_t(0xFFFD));
    const struct {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"\x80", R},                                   // lone continuation byte
        {"a\xC3", u"a" + R},                           // cut short at the end
        {"\xC3(", R + u"("},                           // bad continuation
        {"\xC0\xAF", R + R},                           // overlong '/'
        {"\xE0\x80\xAF", R + R + R},                   // overlong, three bytes
        {"\xED\xA0\x80", R + R + R},                   // a surrogate written as UTF-8
        {"\xF4\x90\x80\x80", R + R + R + R},           // above U+10FFFF
        {"\xF5\x80", R + R},                           // no such lead byte
        {"\xE2\x82", R},                               // one maximal part, one replacement
        {std::string("\xF0\x9F\x98") + "x", R + u"x"}, // three of four bytes
        {std::string("\xFF") + "ok", R + u"ok"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JavaText::FromUtf8(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(JavaText, UnpairedSurrogatesBecomeReplacementCharacters)
{
    const std::string R = "\xEF\xBF\xBD";
    EXPECT_EQ(JavaText::ToUtf8(std::u16string{char16_t(0xD800)}), R);
    EXPECT_EQ(JavaText::ToUtf8(std::u16string{char16_t(0xDC00), u'a'}), R + "a");
    EXPECT_EQ(JavaText::ToUtf8(std::u16string{char16_t(0xD800), u'a'}), R + "a");
    EXPECT_EQ(JavaText::ToUtf8(std::u16string{char16_t(0xD800), char16_t(0xD800), char16_t(0xDC00)}),
              R + "\xF0\x90\x80\x80");
}

} // namespace
