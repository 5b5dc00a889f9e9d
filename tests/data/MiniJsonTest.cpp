/*
 * Fixes the exact behaviour of a lenient JSON codec, including the places where it departs from
 * the standard: the decoder forgives commas, ignores text after the first value and returns empty
 * containers for broken ones, while the encoder returns an empty string for whatever it cannot
 * express. Decoding keeps the position and snippet of the last error in state shared between
 * calls, so the order of calls inside the error test matters. The round-trip test joins both
 * halves and shows which types change on the way.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "data/MiniJson.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

TEST(MiniJsonDecode, ObjectsArraysAndLenientCommas)
{
    // A repeated key does not add a member; the later value replaces the earlier one, so three
    // members in the text give a map of two.
    Value dup = MiniJson::jsonDecode(R"({"a":1,"b":2,"b":"last"})");
    ASSERT_EQ(dup.getType(), Value::Type::MAP);
    EXPECT_EQ(dup.asValueMap().size(), 2u);
    EXPECT_EQ(dup.asValueMap().at("b"), Value("last"));

    Value with = MiniJson::jsonDecode("[1,2,3]");
    // Commas are treated as no more than blanks between values, so leaving them out changes
    // nothing.
    Value without = MiniJson::jsonDecode("[1 2 3]");
    EXPECT_EQ(with, without);
    EXPECT_EQ(with, Value(ValueVector{Value(1.0), Value(2.0), Value(3.0)}));

    // Repeated and trailing commas, and members without commas.
    Value loose = MiniJson::jsonDecode(R"({,"x":[,1,,],"y":true "z":null,})");
    ASSERT_EQ(loose.getType(), Value::Type::MAP);
    EXPECT_EQ(loose.asValueMap().at("x"), Value(ValueVector{Value(1.0)}));
    EXPECT_EQ(loose.asValueMap().at("y"), Value(true));
    EXPECT_TRUE(loose.asValueMap().at("z").isNull());
    EXPECT_TRUE(MiniJson::lastDecodeSuccessful());
}

TEST(MiniJsonDecode, Numbers)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"0.5", 0.5},     {"-3", -3.0},       {"1e3", 1000.0}, {"2.5E-1", 0.25},
                 {"12.75", 12.75}, {"-0.125", -0.125}, {"7e+2", 700.0}, {"0", 0.0}};
    for (const auto& c : cases) {
        Value v = MiniJson::jsonDecode(c.text);
        // Whole numbers also arrive as DOUBLE. Code that reads decoded values must not expect an
        // int type, even for "0" or "-3".
        EXPECT_EQ(v.getType(), Value::Type::DOUBLE) << c.text;
        EXPECT_DOUBLE_EQ(v.asDouble(), c.value) << c.text;
    }
    // Beyond the double range: the largest finite double, which encodes again.
    Value huge = MiniJson::jsonDecode("[1e999,-1e400,1e-999]");
    EXPECT_EQ(huge, Value(ValueVector{Value(DBL_MAX), Value(-DBL_MAX), Value(0.0)}));
    EXPECT_NE(MiniJson::jsonEncode(huge), "");
    // After a leading zero a further digit starts the next value.
    EXPECT_EQ(MiniJson::jsonDecode("[012]"), Value(ValueVector{Value(0.0), Value(12.0)}));
}

TEST(MiniJsonDecode, Strings)
{
    // Unicode escapes are not translated: the backslash and the u are dropped and the four digits
    // stay as text. Other unknown escapes lose only their backslash, so \x becomes x.
    EXPECT_EQ(MiniJson::jsonDecode(R"("\u0041")"), Value("0041"));
    EXPECT_EQ(MiniJson::jsonDecode(R"("a\"b\\c\/d\te\nf\x")"), Value("a\"b\\c/d\te\nfx"));
    // An unterminated string ends with the text.
    EXPECT_EQ(MiniJson::jsonDecode("\"open"), Value("open"));
    // Bytes 128 and above are text, not whitespace.
    EXPECT_EQ(MiniJson::jsonDecode("\"\xE6\xB5\xB7\""), Value("\xE6\xB5\xB7"));
}

TEST(MiniJsonDecode, FailuresAndErrorPosition)
{
    EXPECT_EQ(MiniJson::jsonDecode("true"), Value(true));
    EXPECT_TRUE(MiniJson::lastDecodeSuccessful());
    // A successful decode leaves no snippet, so an error of an earlier call is not reported again.
    EXPECT_EQ(MiniJson::getLastErrorSnippet(), "");

    EXPECT_TRUE(MiniJson::jsonDecode("}").isNull());
    EXPECT_EQ(MiniJson::getLastErrorIndex(), 0);
    EXPECT_EQ(MiniJson::getLastErrorSnippet(), "}");

    MiniJson::jsonDecode("0123456789abcdefghijklmnopqrstuvwxyz"); // fine: a number, rest ignored
    EXPECT_TRUE(MiniJson::lastDecodeSuccessful());

    // Empty first key, missing colon, bad member value, unclosed containers:
    // the container comes back empty but the decode counts as a success.
    for (const char* text : {R"({"":1,"a":2})", R"({"a" 1})", R"({"a":})", R"({"a":1)", "[1,2", R"([1,}])"}) {
        Value v = MiniJson::jsonDecode(text);
        // The list mixes objects and arrays, so both views are checked; the one that does not fit
        // the value's type has to be empty too.
        EXPECT_TRUE(v.asValueMap().empty() && v.asValueVector().empty()) << text;
        EXPECT_FALSE(v.isNull()) << text;
        EXPECT_TRUE(MiniJson::lastDecodeSuccessful()) << text;
    }

    // Empty text: null, and the previous error index stays.
    MiniJson::jsonDecode("  :");
    // The offending colon is at index 2, but the reported index is 0: it marks where the value was
    // started, before the blanks were skipped.
    EXPECT_EQ(MiniJson::getLastErrorIndex(), 0);
    EXPECT_TRUE(MiniJson::jsonDecode("").isNull());
    EXPECT_EQ(MiniJson::getLastErrorIndex(), 0);
    EXPECT_EQ(MiniJson::getLastErrorSnippet(), ""); // the kept index lies outside the empty text

    // Snippet: up to five characters before and fifteen after the position.
    MiniJson::jsonDecode("abcdefghij!klmnopqrstuvwxyz0123456789");
    EXPECT_EQ(MiniJson::getLastErrorIndex(), 0);
    // Nothing precedes index 0, so the snippet is that character and the fifteen after it, 16 in
    // all.
    EXPECT_EQ(MiniJson::getLastErrorSnippet(), "abcdefghij!klmno");
}

TEST(MiniJsonDecode, DeepNestingIsCutOff)
{
    // Parsing this by unlimited recursion would exhaust the stack. Past the depth limit the inner
    // arrays fail, and the failure travels outward until only an empty outer array is left.
    std::string deep(100000, '[');
    Value v = MiniJson::jsonDecode(deep);
    EXPECT_EQ(v.getType(), Value::Type::VECTOR);
    EXPECT_TRUE(v.asValueVector().empty());
}

TEST(MiniJsonEncode, NumbersAndScalars)
{
    // Whole doubles are written without a fraction, even far beyond the int range, as 1e10 shows.
    // Others get six decimals, or exponent form when they are very small or very large. That form
    // loses digits: 2147483648.5 becomes 2.147484e+09, which reads back as 2147484000.
    struct Case {
        Value value;
        const char* text;
    } cases[] = {{Value(3.0), "3"},
                 {Value(3.5), "3.500000"},
                 {Value(1e10), "10000000000"},
                 {Value(0.0000001), "1.000000e-07"},
                 {Value(-2147483648.0), "-2147483648"},
                 {Value(2147483648.5), "2.147484e+09"},
                 {Value(-12.5), "-12.500000"},
                 {Value(12345678901.5), "1.234568e+10"},
                 {Value(7), "7"},
                 {Value(0.25f), "0.250000"},
                 {Value(true), "true"},
                 {Value(), "null"}};
    for (const auto& c : cases)
        EXPECT_EQ(MiniJson::jsonEncode(c.value), c.text) << c.text;
}

TEST(MiniJsonEncode, StringsContainersAndFailures)
{
    // Control characters without a short escape, here \x01 and \x1f, are left out of the text. The
    // literal is split before the e because a hex escape would otherwise take that letter as
    // another digit.
    EXPECT_EQ(MiniJson::jsonEncode(Value(std::string("q\"b\\s\b\t\n\f\r\x01\x1f"
                                                     "e"))),
              R"("q\"b\\s\b\t\n\f\re")");
    // A zero byte would end the text for the reader: it is left out as well.
    EXPECT_EQ(MiniJson::jsonEncode(Value(std::string("a\0b", 3))), R"("ab")");

    EXPECT_EQ(MiniJson::jsonEncode(ValueVector{Value(1), Value("x"), Value(ValueVector{})}), R"([1,"x",[]])");
    EXPECT_EQ(MiniJson::jsonEncode(ValueMap{{"k", Value(ValueMap{{"n", Value(2)}})}}), R"({"k":{"n":2}})");

    // A failure at any depth empties the whole result. In the array below the first element is
    // fine and still does not appear, so an empty string is the one sign of failure to test for.
    EXPECT_EQ(MiniJson::jsonEncode(Value(static_cast<unsigned char>(3))), "");
    EXPECT_EQ(MiniJson::jsonEncode(ValueMap{{"a", Value(engine::ValueMapIntKey{{1, Value(1)}})}}), "");
    EXPECT_EQ(MiniJson::jsonEncode(ValueVector{Value(1), Value(static_cast<unsigned char>(1))}), "");
    EXPECT_EQ(MiniJson::jsonEncode(Value(1.0 / 0.0)), "");
}

TEST(MiniJsonRoundTrip, EncodedTextDecodesToSameValues)
{
    // The numbers are chosen to survive six decimals. 2.5 returns exactly, while the int 1 returns
    // as the double 1.0, so the decoded map is compared member by member and not with the
    // original.
    ValueMap m{{"gold", Value("1200")},
               {"list", Value(ValueVector{Value(1), Value(2.5), Value("t\tab")})},
               {"flag", Value(false)},
               {"nested", Value(ValueMap{{"q", Value("\"")}})}};
    Value back = MiniJson::jsonDecode(MiniJson::jsonEncode(m));
    ASSERT_EQ(back.getType(), Value::Type::MAP);
    const ValueMap& b = back.asValueMap();
    EXPECT_EQ(b.at("gold"), Value("1200"));
    EXPECT_EQ(b.at("list"), Value(ValueVector{Value(1.0), Value(2.5), Value("t\tab")}));
    EXPECT_EQ(b.at("flag"), Value(false));
    EXPECT_EQ(b.at("nested").asValueMap().at("q"), Value("\""));
}

} // namespace
