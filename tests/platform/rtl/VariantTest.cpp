/*
 * Tests the Variant value type: which type code each kind of value gets, copy and move behaviour,
 * conversions that depend on the global FormatSettings and on the process-wide NullStrictConvert
 * flag, arrays with explicit bounds, and the equality and ordering functions. Tests that change
 * the format settings hold a saver object for their whole body, so the expected texts hold only
 * within that scope. The ordering tests check every pair in both directions and, over a mixed
 * list, check transitivity, which std::sort below depends on.
 */
#include "platform/rtl/Variant.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// An empty interface type, used only to put a shared pointer in a Variant and watch its reference
// count.
struct TSomething : IInterface
{
};

} // namespace

TEST(Variant, KindsAndTests)
{
    EXPECT_LE(sizeof(Variant), 32u);
    // TDate and TDateTime both give varDate. A QByteArray gives a byte array (varArray | varByte)
    // rather than a string, and VarArrayOf gives an array of Variant elements.
    struct { Variant v; TVarType type; } cases[] = {
        {Variant(), varEmpty},
        {Null(), varNull},
        {Variant(true), varBoolean},
        {Variant(static_cast<signed char>(-1)), varShortInt},
        {Variant(static_cast<unsigned char>(1)), varByte},
        {Variant(short(1)), varSmallint},
        {Variant(static_cast<unsigned short>(1)), varWord},
        {Variant(1), varInteger},
        {Variant(1u), varLongWord},
        {Variant(int64_t(1)), varInt64},
        {Variant(uint64_t(1)), varUInt64},
        {Variant(1.5f), varSingle},
        {Variant(1.5), varDouble},
        {Variant(Currency(1)), varCurrency},
        {Variant(TDate(5)), varDate},
        {Variant(TDateTime(5.5)), varDate},
        {Variant(QStringLiteral("x")), varUString},
        {Variant::FromString(QStringLiteral("x"), varOleStr), varOleStr},
        {Variant(QByteArray("ab")), TVarType(varArray | varByte)},
        {VarArrayOf({1, 2}), TVarType(varArray | varVariant)},
        {Variant(TInterface(std::make_shared<TSomething>())), varUnknown},
        {Variant(static_cast<TObject*>(nullptr)), varObject},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VarType(c.v), c.type) << VarTypeAsText(c.type).toStdString();
    EXPECT_TRUE(VarIsEmpty(Variant()));
    EXPECT_FALSE(VarIsNull(Variant()));
    EXPECT_TRUE(VarIsNull(Null()));
    // A varString value made through FromString counts as a string, just as varUString does.
    EXPECT_TRUE(VarIsStr(Variant::FromString(QStringLiteral("a"), varString)));
    EXPECT_FALSE(VarIsStr(Variant(1)));
    EXPECT_TRUE(VarIsArray(Variant(QByteArray("a"))));
    EXPECT_FALSE(VarIsArray(Variant(QStringLiteral("abc"))));
    EXPECT_TRUE(VarIsNumeric(Variant(Currency(1))));
    // A date holds a number but is not counted as numeric, while Currency is.
    EXPECT_FALSE(VarIsNumeric(Variant(TDate(1))));
    EXPECT_EQ(VarTypeAsText(varArray | varByte), QStringLiteral("Array Byte"));
}

TEST(Variant, CopiesAndMovesKeepValuesApart)
{
    Variant text(QStringLiteral("hello"));
    Variant copy = text;
    Variant moved = std::move(copy);
    // A move leaves its source empty rather than holding a copy.
    EXPECT_TRUE(VarIsEmpty(copy));
    EXPECT_EQ(moved.AsString(), QStringLiteral("hello"));
    moved = Variant(7);
    EXPECT_EQ(text.AsString(), QStringLiteral("hello"));
    text = text;  // self-assignment keeps the value
    EXPECT_EQ(text.AsString(), QStringLiteral("hello"));
    Variant a(1), b(QStringLiteral("b"));
    a.Swap(b);
    EXPECT_EQ(a.AsString(), QStringLiteral("b"));
    EXPECT_EQ(b.AsInteger(), 1);

    // A copied array is an independent value.
    Variant array = VarArrayOf({1, QStringLiteral("two")});
    // Changing an element of the copy leaves the original array unchanged.
    Variant second = array;
    second.PutElement(0, 10);
    EXPECT_EQ(array.GetElement(0).AsInteger(), 1);
    EXPECT_EQ(second.GetElement(0).AsInteger(), 10);

    const auto shared = std::make_shared<TSomething>();
    {
        Variant i1{TInterface(shared)};
        Variant i2 = i1;
        // Three owners: the local pointer, i1 and i2. Copying a Variant copies the shared pointer,
        // not the object, and both references are released when the block ends.
        EXPECT_EQ(shared.use_count(), 3);
        EXPECT_EQ(i2.AsInterface().get(), shared.get());
    }
    EXPECT_EQ(shared.use_count(), 1);
}

TEST(Variant, ConversionsFollowThePlatformRules)
{
    // The saver restores FormatSettings when the test ends, so the comma decimal separator and the
    // other formats below do not leak into other tests.
    TFormatSettingsSaver saver;
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.DateSeparator = u'-';
    FormatSettings.ShortDateFormat = QStringLiteral("yyyy/MM/dd");
    FormatSettings.LongTimeFormat = QStringLiteral("hh:nn:ss");

    EXPECT_EQ(Variant(QStringLiteral("12")).AsInteger(), 12);
    // With ',' as the decimal separator, "2,5" is read as 2.5 and rounded half to even, giving 2.
    // By the same rule 3.5 gives 4.
    EXPECT_EQ(Variant(QStringLiteral("2,5")).AsInteger(), 2);   // read as float, half to even
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    // true converts to -1, not 1.
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    EXPECT_DOUBLE_EQ(Variant(QStringLiteral("1,25")).AsDouble(), 1.25);
    // Currency keeps the value times 10000, so "1,2345" gives 12345 and 7 gives 70000.
    EXPECT_EQ(Variant(QStringLiteral("1,2345")).AsCurrency().Raw(), 12345);
    EXPECT_EQ(Variant(7).AsCurrency().Raw(), 70000);
    // The date text is parsed with '-' as the separator and in the order of ShortDateFormat,
    // year/month/day.
    EXPECT_DOUBLE_EQ(Variant(QStringLiteral("2024-03-05")).AsDateTime(), EncodeDate(2024, 3, 5));
    EXPECT_TRUE(Variant(QStringLiteral("True")).AsBoolean());
    EXPECT_TRUE(Variant(2).AsBoolean());
    EXPECT_FALSE(Variant(0.0).AsBoolean());

    // Empty and null both print as "". The largest uint64 prints in full, and 0.1f prints as 0,1.
    // A date and time prints the date, then the time in LongTimeFormat.
    struct { Variant v; const char* text; } texts[] = {
        {Variant(), ""},
        {Null(), ""},
        {Variant(-5), "-5"},
        {Variant(uint64_t(18446744073709551615ULL)), "18446744073709551615"},
        {Variant(1.5), "1,5"},
        {Variant(0.1f), "0,1"},
        {Variant(Currency(2.25)), "2,25"},
        {Variant(true), "True"},
        {Variant(EncodeDate(2024, 3, 5)), "2024-03-05"},
        {Variant(EncodeDateTime(2024, 3, 5, 8, 9, 10, 0)), "2024-03-05 08:09:10"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(VarToStr(t.v), QString::fromLatin1(t.text)) << t.text;

    // Failed conversions are conversion errors.
    EXPECT_THROW(Variant(QStringLiteral("abc")).AsInteger(), EVariantTypeCastError);
    // "1.5" fails because the decimal separator is set to ','.
    EXPECT_THROW(Variant(QStringLiteral("1.5")).AsDouble(), EVariantError);
    EXPECT_THROW(Variant(QStringLiteral("x")).AsDateTime(), EVariantError);
    EXPECT_THROW(Variant(QStringLiteral("maybe")).AsBoolean(), EVariantError);
    // 2^40 does not fit in an int, so this raises the overflow error, not the general cast error.
    EXPECT_THROW(Variant(int64_t(1) << 40).AsInteger(), EVariantOverflowError);
    EXPECT_THROW(Variant(-1).AsUInt64(), EVariantError);
    EXPECT_THROW(VarArrayOf({1}).AsInteger(), EVariantError);
    EXPECT_THROW(VarAsType(Variant(300), varByte), EVariantError);
    // The message check runs only if the conversion throws; it names the source type and the
    // target type.
    try {
        Variant(QStringLiteral("abc")).AsDouble();
    } catch (const EVariantError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Could not convert variant of type (UnicodeString) into type (Double)"));
    }
    EXPECT_EQ(VarType(VarAsType(Variant(QStringLiteral("7")), varSmallint)), varSmallint);

    // Unassigned converts quietly; null obeys the process-wide rule.
    EXPECT_EQ(Variant().AsInteger(), 0);
    // Null is strict by default: converting it to a number or to a string throws, while an
    // unassigned value gives 0.
    EXPECT_THROW(Null().AsInteger(), EVariantError);
    EXPECT_THROW(Null().AsString(), EVariantError);
    {
        TNullStrictConvertSaver relaxed(false);
        EXPECT_EQ(Null().AsInteger(), 0);
        EXPECT_EQ(Null().AsString(), QString());
        EXPECT_FALSE(Null().AsBoolean());
    }
    EXPECT_TRUE(NullStrictConvert);
}

TEST(Variant, ArraysAndByteArrays)
{
    // Bounds {1, 3} make three integer elements at indexes 1 to 3, each starting at 0.
    Variant a = VarArrayCreate({1, 3}, varInteger);
    EXPECT_EQ(VarArrayDimCount(a), 1);
    EXPECT_EQ(VarArrayLowBound(a), 1);
    EXPECT_EQ(VarArrayHighBound(a), 3);
    EXPECT_EQ(VarArrayGet(a, 2).AsInteger(), 0);
    VarArrayPut(a, QStringLiteral("42"), 2);  // converted to the element type
    EXPECT_EQ(VarType(VarArrayGet(a, 2)), varInteger);
    EXPECT_EQ(VarArrayGet(a, 2).AsInteger(), 42);
    // Index 0 is below the low bound and 4 is above the high bound; "x" cannot be converted to an
    // integer.
    EXPECT_THROW(VarArrayGet(a, 0), EVariantBadIndexError);
    EXPECT_THROW(VarArrayPut(a, 1, 4), EVariantError);
    EXPECT_THROW(VarArrayPut(a, QStringLiteral("x"), 1), EVariantError);
    // Redim changes the high bound and keeps the existing elements; shrinking to 1 drops indexes 2
    // and 3.
    VarArrayRedim(a, 5);
    EXPECT_EQ(VarArrayHighBound(a), 5);
    EXPECT_EQ(VarArrayGet(a, 2).AsInteger(), 42);
    VarArrayRedim(a, 1);
    EXPECT_EQ(VarArrayHighBound(a), 1);
    // A list of four bounds, meaning two dimensions, is refused.
    EXPECT_THROW(VarArrayCreate({0, 1, 0, 1}, varVariant), EVariantError);
    EXPECT_THROW(VarArrayHighBound(Variant(1)), EVariantError);

    Variant v = VarArrayOf({1, QStringLiteral("b"), Null()});
    EXPECT_EQ(VarArrayHighBound(v), 2);
    EXPECT_TRUE(VarIsNull(v.GetElement(2)));
    // A new array of Variant elements starts with each element empty.
    EXPECT_TRUE(VarIsEmpty(VarArrayCreate({0, 0}, varVariant).GetElement(0)));

    // Byte array elements read as integers from 0 to 255, and PutElement writes back into the
    // bytes.
    Variant bytes(QByteArray("\x01\xff", 2));
    EXPECT_EQ(VarArrayHighBound(bytes), 1);
    EXPECT_EQ(bytes.GetElement(1).AsInteger(), 255);
    bytes.PutElement(0, 7);
    EXPECT_EQ(bytes.AsBytes(), QByteArray("\x07\xff", 2));
    EXPECT_THROW(Variant(1).AsBytes(), EVariantError);
}

TEST(Variant, SameValueTest)
{
    TFormatSettingsSaver saver;
    FormatSettings.DecimalSeparator = u',';
    // Null equals only null, and unassigned differs from an empty string. Numbers of different
    // kinds compare by value, and text that parses as a number (here with ',') equals that number.
    // Strings compare case-sensitively. true equals 1 and "True". A date equals its day number,
    // but not a date and time with a fraction. Arrays must match element by element and in length.
    struct { Variant a, b; bool same; } cases[] = {
        {Null(), Null(), true},
        {Variant(), Variant(), true},
        {Null(), Variant(), false},
        {Null(), Variant(0), false},
        {Variant(), Variant(QString()), false},
        {Null(), Variant(QString()), false},
        {Variant(1), Variant(int64_t(1)), true},
        {Variant(1), Variant(1.0), true},
        {Variant(1), Variant(Currency(1)), true},
        {Variant(2.5), Variant(Currency(2.5)), true},
        {Variant(1), Variant(QStringLiteral("1")), true},
        {Variant(1.5), Variant(QStringLiteral("1,5")), true},
        {Variant(1), Variant(QStringLiteral("x")), false},
        {Variant(QStringLiteral("abc")), Variant(QStringLiteral("abc")), true},
        {Variant(QStringLiteral("abc")), Variant(QStringLiteral("ABC")), false},
        {Variant(QStringLiteral("a")), Variant::FromString(QStringLiteral("a"), varOleStr), true},
        {Variant(true), Variant(true), true},
        {Variant(true), Variant(false), false},
        {Variant(true), Variant(1), true},
        {Variant(true), Variant(QStringLiteral("True")), true},
        {Variant(TDate(45000)), Variant(45000), true},
        {Variant(TDateTime(45000.5)), Variant(TDate(45000)), false},
        {VarArrayOf({1, QStringLiteral("a")}), VarArrayOf({1.0, QStringLiteral("a")}), true},
        {VarArrayOf({1, 2}), VarArrayOf({1}), false},
        {VarArrayOf({1}), Variant(1), false},
        {VarArrayOf({Null()}), VarArrayOf({Null()}), true},
    };
    // Both argument orders are checked, so VarSameValue must give the same answer either way.
    for (const auto& c : cases) {
        EXPECT_EQ(VarSameValue(c.a, c.b), c.same) << c.a << " vs " << c.b;
        EXPECT_EQ(VarSameValue(c.b, c.a), c.same) << c.b << " vs " << c.a;
    }
}

TEST(Variant, OrderingAcrossKinds)
{
    // Unassigned comes before null, and null before every other value. Booleans count as numbers,
    // and text comes after every number, even "10" after 9. Int64 values compare exactly past
    // 2^53, and the largest uint64 compares above -1. Strings compare by code unit, so 'B' (0x42)
    // comes before 'a' (0x61). Arrays compare element by element, and a shorter prefix comes
    // first.
    struct { Variant a, b; int order; } cases[] = {
        {Null(), Null(), 0},
        {Null(), Variant(-1000000), -1},
        {Null(), Variant(QString()), -1},
        {Null(), Variant(false), -1},
        {Variant(), Null(), -1},
        {Variant(false), Variant(true), -1},
        {Variant(1), Variant(2.5), -1},
        {Variant(uint64_t(18446744073709551615ULL)), Variant(int64_t(-1)), 1},
        {Variant(int64_t(9007199254740993LL)), Variant(int64_t(9007199254740992LL)), 1},
        {Variant(Currency(1.0001)), Variant(1), 1},
        {Variant(TDate(45000)), Variant(TDateTime(45000.25)), -1},
        {Variant(TDate(45001)), Variant(45000.5), 1},
        {Variant(QStringLiteral("b")), Variant(QStringLiteral("a")), 1},
        {Variant(QStringLiteral("B")), Variant(QStringLiteral("a")), -1},  // code units, case-sensitive
        {Variant(QStringLiteral("10")), Variant(9), 1},                    // every text after every number
        {Variant(QStringLiteral("1a")), Variant(9), 1},
        {Variant(QStringLiteral("-1")), Variant(true), 1},
        {Variant(QStringLiteral("x")), Variant(5), 1},
        {VarArrayOf({1, 2}), VarArrayOf({1, 3}), -1},
        {VarArrayOf({1}), VarArrayOf({1, 0}), -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VarCompare(c.a, c.b), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(VarCompare(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
    EXPECT_EQ(VarCompareValue(Variant(1), Variant(2)), vrLessThan);
    EXPECT_EQ(VarCompareValue(Null(), Null()), vrEqual);
    EXPECT_EQ(VarCompareValue(Variant(3), Null()), vrGreaterThan);

    // A sort of mixed values puts nulls first and numbers by value.
    std::vector<Variant> values = {Variant(3), Null(), Variant(1.5), Variant(Currency(2)), Null(), Variant(-1)};
    // The comparator is "less than zero", a strict order, which std::sort requires.
    std::sort(values.begin(), values.end(), [](const Variant& x, const Variant& y) { return VarCompare(x, y) < 0; });
    EXPECT_TRUE(VarIsNull(values[0]) && VarIsNull(values[1]));
    // After the two nulls come -1, 1.5, Currency 2 and 3, ordered by value across kinds.
    EXPECT_EQ(values[2].AsInteger(), -1);
    EXPECT_DOUBLE_EQ(values[3].AsDouble(), 1.5);
    EXPECT_DOUBLE_EQ(values[4].AsDouble(), 2);
    EXPECT_EQ(values[5].AsInteger(), 3);
}

TEST(Variant, OrderingIsAStrictWeakOrderOverMixedKinds)
{
    // Seventeen values that cover every kind, so the triple loop checks 17³ = 4913 triples.
    const std::vector<Variant> values = {
        Null(), Variant(), Variant(false), Variant(true), Variant(-1), Variant(0), Variant(9), Variant(9.5),
        Variant(Currency(10)), Variant(TDate(2)), Variant(QStringLiteral("-1")), Variant(QStringLiteral("9")),
        Variant(QStringLiteral("10")), Variant(QStringLiteral("1a")), Variant(QStringLiteral("True")),
        Variant(QString()), VarArrayOf({1}),
    };
    for (const Variant& a : values)
        for (const Variant& b : values) {
            // Antisymmetry: swapping the arguments must flip the sign of the result.
            ASSERT_EQ(VarCompare(a, b), -VarCompare(b, a)) << a << " vs " << b;
            for (const Variant& c : values) {
                const int ab = VarCompare(a, b), bc = VarCompare(b, c), ac = VarCompare(a, c);
                // Transitive for "less" and for "equal".
                if (ab <= 0 && bc <= 0)
                    EXPECT_EQ(ac, ab == 0 && bc == 0 ? 0 : -1) << a << " " << b << " " << c;
            }
        }
}
