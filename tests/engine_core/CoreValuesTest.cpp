/*
 * Checks the engine's basic value types by direct calls, with no scene and no frames: conversions
 * and copies of Value, geometry and its text forms, random numbers, text formatting and reference
 * counting. Random and the autorelease pool are shared by the whole process. The tests that
 * compare drawn numbers therefore seed first, and the reference test empties the pool before it
 * counts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/Geometry.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Value.h"

using namespace engine;

TEST(Value, ConversionsTable)
{
    // One input with the result expected from each conversion; s also labels the failing row.
    struct Case {
        Value v;
        int i;
        float f;
        bool b;
        const char* s;
    };
    // Text is read as far as it forms a number, so "42abc" gives 42 and "3.75x" gives 3 as an int.
    // As a bool, the texts "0" and "false" are false, while "abc" is true although its number is
    // 0. The text "true" is likewise 0 as an int, unlike the bool true, which is 1. Floating-point
    // values print with six decimals. Saturation applies to asInt; the float keeps its size.
    const Case cases[] = {
        {Value(), 0, 0.f, false, ""},
        {Value("42abc"), 42, 42.f, true, "42abc"},
        {Value("-7"), -7, -7.f, true, "-7"},
        {Value("3.75x"), 3, 3.75f, true, "3.75x"},
        {Value("abc"), 0, 0.f, true, "abc"},
        {Value(""), 0, 0.f, true, ""},
        {Value("0"), 0, 0.f, false, "0"},
        {Value("false"), 0, 0.f, false, "false"},
        {Value("true"), 0, 0.f, true, "true"},
        {Value(5), 5, 5.f, true, "5"},
        {Value(0), 0, 0.f, false, "0"},
        {Value(2.5f), 2, 2.5f, true, "2.500000"},
        {Value(-1.25), -1, -1.25f, true, "-1.250000"},
        {Value(true), 1, 1.f, true, "true"},
        {Value(static_cast<unsigned char>(200)), 200, 200.f, true, "200"},
        // Out of range saturates rather than wrapping.
        {Value("99999999999"), INT_MAX, 99999999999.f, true, "99999999999"},
        {Value("-99999999999"), INT_MIN, -99999999999.f, true, "-99999999999"},
        {Value(1e20), INT_MAX, 1e20f, true, "100000000000000000000.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.v.asInt(), c.i);
        EXPECT_FLOAT_EQ(c.v.asFloat(), c.f);
        EXPECT_EQ(c.v.asBool(), c.b);
        EXPECT_EQ(c.v.asString(), c.s);
    }
}

TEST(Value, ContainersCopyDeeplyAndCompare)
{
    ValueMap m;
    m["list"] = Value(ValueVector{Value(1), Value("two")});
    m["inner"] = Value(ValueMap{{"k", Value(3.5)}});
    Value a(m);
    Value b = a;
    // Changes a list nested two levels down in the copy. If the copy shared its containers with
    // the original, a's list would grow to 3 as well.
    b.asValueMap()["list"].asValueVector().push_back(Value(3));
    EXPECT_EQ(a.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_EQ(b.asValueMap().at("list").asValueVector().size(), 3u);
    EXPECT_NE(a, b);
    Value moved(std::move(b));
    // Being null after a move is part of what Value promises, so reading b here is intended.
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(moved.asValueMap().at("inner").asValueMap().at("k").asDouble(), 3.5);
    // Asking a scalar for a container gives an empty one rather than failing.
    const Value scalar(7);
    // The scalar is const, so the read-only accessors are called, and these can't turn it into a
    // container.
    EXPECT_TRUE(scalar.asValueVector().empty());
    EXPECT_TRUE(scalar.asValueMap().empty());
}

// setString replaces whatever the value held; a copy made before keeps the old string.
TEST(Value, SetStringReplacesAnyKindAndLeavesCopiesAlone)
{
    // One value of each kind, so that setString has to replace plain numbers as well as kinds that
    // hold memory of their own. The text is long so that it can't sit inside the string object.
    const Value kinds[] = {Value(),
                           Value(7),
                           Value(2.5f),
                           Value(true),
                           Value(std::string("a long string, past any small buffer")),
                           Value(ValueVector{Value(1)}),
                           Value(ValueMap{{"k", Value(2)}})};
    for (const Value& kind : kinds) {
        Value v = kind;
        // Taken before the change: if the two shared storage, setString on v would alter this one
        // too.
        const Value before = v;
        v.setString("12345");
        EXPECT_EQ(v.getType(), Value::Type::STRING);
        EXPECT_EQ(v.asString(), "12345");
        EXPECT_EQ(v.asInt(), 12345);
        EXPECT_TRUE(before == kind) << "the copy is its own";
        v.setString("");
        EXPECT_EQ(v.asString(), "");
    }
}

TEST(Geometry, TextFormsRoundTripAndMalformedGivesZero)
{
    EXPECT_EQ(PointFromString("{12.5,-3}"), Vec2(12.5f, -3.f));
    EXPECT_EQ(SizeFromString("{ 100 , 40 }"), Size(100, 40));
    EXPECT_EQ(RectFromString("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
    EXPECT_EQ(RectFromString("{{-1.5,2},{30,0.25}}"), Rect(-1.5f, 2, 30, 0.25f));
    // 7.25 and -8 have exact binary and short decimal forms, so the round trip can be compared
    // exactly.
    EXPECT_EQ(PointFromString(StringFromPoint(Vec2(7.25f, -8))), Vec2(7.25f, -8));
    EXPECT_EQ(RectFromString(StringFromRect(Rect(1, 2, 3, 4))), Rect(1, 2, 3, 4));
    // The last entry has a good origin but an incomplete size. The result must be zero as a whole,
    // not a rectangle with the half that could be read.
    for (const char* bad : {"", "garbage", "{1}", "{{1,2},{3}}"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(RectFromString(bad), Rect::ZERO);
    }
    EXPECT_EQ(PointFromString("{1}"), Vec2::ZERO);
}

TEST(Geometry, RectsAndTransforms)
{
    Rect a(0, 0, 10, 10), b(5, 5, 10, 10), far(20, 20, 1, 1);
    // a spans 0 to 10 and b spans 5 to 15, so they share 5 to 10 and together cover 0 to 15.
    // Rectangles that don't meet give zero, not a negative size.
    EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
    EXPECT_EQ(a.intersection(far), Rect::ZERO);
    EXPECT_EQ(a.unionWith(b), Rect(0, 0, 15, 15));
    // The far edges belong to the rectangle, so the corner itself is inside.
    EXPECT_TRUE(a.containsPoint(Vec2(10, 10)));
    EXPECT_FALSE(a.containsPoint(Vec2(10.01f, 5)));

    // Maps x to 2x + 5 and y to 3y + 7, so (1.5, -2) goes to (8, 1) and the inverse has to bring
    // it back.
    AffineTransform t{2, 0, 0, 3, 5, 7};
    AffineTransform inv = t.inverse();
    Vec2 p = inv.apply(t.apply(Vec2(1.5f, -2)));
    EXPECT_NEAR(p.x, 1.5f, 1e-5);
    EXPECT_NEAR(p.y, -2.f, 1e-5);
    // concat applies this first, then the other.
    AffineTransform shift = AffineTransform::translation(1, 0);
    // Shifting first takes the origin to (1, 0) and then to (2 + 5, 7) = (7, 7). The other way
    // round it goes to (5, 7) and then to (6, 7).
    EXPECT_EQ(shift.concat(t).apply(Vec2()), Vec2(7, 7));
    EXPECT_EQ(t.concat(shift).apply(Vec2()), Vec2(6, 7));
}

TEST(Random, SeededSequenceRepeatsAndRangesHold)
{
    Random::seed(1234);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(Random::rangeInt(1, 6));
    Random::seed(1234);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Random::rangeInt(1, 6), first[i]);
    bool sawMin = false, sawMax = false;
    // With five possible values, 2000 draws are ample to meet both ends, which shows that both are
    // included. The draw from random01 may be 0 but not 1.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::rangeInt(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        sawMin |= v == -2;
        sawMax |= v == 2;
        float f = Random::random01();
        ASSERT_GE(f, 0.f);
        ASSERT_LT(f, 1.f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    // When the bounds are the wrong way round, the first one is returned.
    EXPECT_EQ(Random::rangeInt(5, 3), 5);
}

// The values every build must draw from a seed, whatever compiler and standard library built it
// (worked out apart from the code, from the engine's published definition).
TEST(Random, SeededSequenceIsTheSameEverywhere)
{
    // Each draw moves the sequence on, so the checks below depend on their order and number:
    // adding or dropping one changes the values after it.
    Random::seed(2027);
    EXPECT_EQ(Random::next(), 3442705161u);
    EXPECT_EQ(Random::next(), 1133915827u);
    EXPECT_EQ(Random::next(), 3882437469u);
    const int dice[] = {6, 3, 2, 1, 1, 3, 5, 4};
    for (int expected : dice)
        EXPECT_EQ(Random::rangeInt(1, 6), expected);
    // This range holds 2^32 - 1 values, more than an int can count, so its width must be worked
    // out in a wider or unsigned type.
    EXPECT_EQ(Random::rangeInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max() - 1),
              596314405);
    EXPECT_EQ(Random::random01(), 0.8417701721191406f);
    EXPECT_EQ(Random::random01(), 0.12440043687820435f);
    EXPECT_EQ(Random::random01(), 0.2313663363456726f);
    EXPECT_EQ(Random::rangeFloat(-50.f, 50.f), -15.78958511352539f);
    // The result is a position in the list, not one of its numbers: 2 is not among them.
    EXPECT_EQ(Random::choose({1.f, 0.f, 3.f}), 2);
}

TEST(Random, RangesStayHalfOpenAndSequencesApart)
{
    // Floats two apart: half the draws would round onto the top without the guard.
    RandomSequence sequence(3);
    for (int i = 0; i < 200; ++i)
        ASSERT_LT(sequence.rangeFloat(16777216.f, 16777218.f), 16777218.f) << i;
    // An empty range gives its bound, the one case where the top can be returned.
    EXPECT_EQ(sequence.rangeFloat(2.f, 2.f), 2.f);
    // Seeding the game reseeds the effects too, and their draws never move the game's.
    Random::seed(11);
    const float effect = Random::effects().random01();
    // Drawn after an effect here but before it in the second round. Equal results both times show
    // that neither sequence moves the other.
    const uint32_t game = Random::next();
    Random::seed(11);
    EXPECT_EQ(Random::next(), game);
    EXPECT_EQ(Random::effects().random01(), effect);
    EXPECT_NE(Random::effects().random01(), effect);
}

TEST(StringUtils, FormatsLongText)
{
    EXPECT_EQ(format("%s-%03d-%.2f", "a", 7, 1.5), "a-007-1.50");
    std::string big(5000, 'x');
    // 5000 letters and two brackets; the text must not be cut to a fixed buffer.
    EXPECT_EQ(format("[%s]", big.c_str()).size(), 5002u);
}

namespace {
// Counts its living objects, so a test can see the moment a release really destroys one.
struct Counted : Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
int Counted::alive = 0;
} // namespace

TEST(Ref, AutoreleaseDrainReleasesOnceAndKeepsRetained)
{
    AutoreleasePool::shared().drain();
    auto* kept = new Counted();
    kept->autorelease();
    // kept now has two references, one of which the pool will give back, so it survives the drain
    // with one. dropped has just the one and is destroyed.
    kept->retain();
    auto* dropped = new Counted();
    dropped->autorelease();
    EXPECT_EQ(Counted::alive, 2);
    EXPECT_TRUE(AutoreleasePool::shared().contains(kept));
    AutoreleasePool::shared().drain();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::shared().size(), 0u);
    {
        // Built from a raw pointer, RefPtr adds its own reference and gives it back at the end of
        // the block. That leaves the last one to the release below.
        RefPtr<Counted> p(kept);
        EXPECT_EQ(kept->getReferenceCount(), 2u);
    }
    kept->release();
    EXPECT_EQ(Counted::alive, 0);
}
