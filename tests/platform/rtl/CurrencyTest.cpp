/*
 * Currency is an 8-byte fixed-point amount whose Raw() value is the amount times 10000. Building
 * one from a double rounds half to even at the fourth decimal. Its arithmetic rounds the same way
 * and throws EConvertError on overflow or division by zero. A failed compound assignment leaves
 * the operand as it was. The type is also registered with Qt under the name "Currency".
 */
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

TEST(Currency, FixedPointWithFourDecimals)
{
    EXPECT_EQ(sizeof(Currency), 8u);
    EXPECT_EQ(Currency(1.5).Raw(), 15000);
    EXPECT_EQ(Currency(3).Raw(), 30000);
    // 0.00005 is half a raw unit and rounds to the even 0, while 0.00015 rounds to 2. -2.71828
    // rounds to the nearest raw unit, -27183.
    EXPECT_EQ(Currency(0.00005).Raw(), 0);   // half to even
    EXPECT_EQ(Currency(0.00015).Raw(), 2);
    EXPECT_EQ(Currency(-2.71828).Raw(), -27183);
    // Sums of decimal amounts stay exact where doubles drift.
    Currency total;
    // Each 0.1 is exactly raw 1000, so ten of them add up to exactly raw 10000, which a running
    // double sum would not guarantee.
    for (int i = 0; i < 10; ++i)
        total += Currency(0.1);
    EXPECT_EQ(total, Currency(1));
    // Large amounts keep their fourth decimal, in the constructor and through a variant.
    for (const auto& [Amount, Raw] : {std::pair{123456789012.3456, 1234567890123456ll},
                                      {-98765432109.8765, -987654321098765ll},
                                      {922337203685.4775, 9223372036854775ll}}) {
        EXPECT_EQ(Currency(Amount).Raw(), Raw) << Amount;
        EXPECT_EQ(Variant(Amount).AsCurrency().Raw(), Raw) << Amount;
    }
}

TEST(Currency, ArithmeticRoundsAndDetectsOverflow)
{
    // 1.5 times 2.25 is 3.375, or raw 33750. 10 / 3 gives raw 33333 and -10 / 3 gives -33333, the
    // same size with the sign.
    EXPECT_EQ((Currency(1.5) * Currency(2.25)).Raw(), 33750);
    EXPECT_EQ((Currency(10) / Currency(3)).Raw(), 33333);
    EXPECT_EQ((Currency(-10) / Currency(3)).Raw(), -33333);
    EXPECT_EQ((Currency::FromRaw(1) * Currency(0.5)).Raw(), 0);   // 0.00005 -> even 0
    EXPECT_EQ((Currency::FromRaw(3) * Currency(0.5)).Raw(), 2);   // 0.00015 -> even 2
    // Round goes half to even (2.5 gives 2, 3.5 gives 4), and Trunc cuts toward zero (-3.7 gives
    // -3).
    EXPECT_EQ(Currency(2.5).Round(), 2);
    EXPECT_EQ(Currency(3.5).Round(), 4);
    EXPECT_EQ(Currency(-3.7).Trunc(), -3);
    EXPECT_TRUE(Currency(1) < Currency(1.0001));
    EXPECT_EQ(-Currency(2), Currency(-2));
    EXPECT_DOUBLE_EQ(Currency(12.3456).ToDouble(), 12.3456);
    EXPECT_THROW(Currency::MaxValue() + Currency::FromRaw(1), EConvertError);
    EXPECT_THROW(Currency::MaxValue() * Currency(2), EConvertError);
    EXPECT_THROW(Currency(1) / Currency(0), EConvertError);
    // A failed operation leaves the value as it was.
    Currency c = Currency::MaxValue();
    EXPECT_THROW(c += Currency(1), EConvertError);
    EXPECT_EQ(c, Currency::MaxValue());
    c = Currency::MinValue();
    EXPECT_THROW(c -= Currency(1), EConvertError);
    EXPECT_EQ(c, Currency::MinValue());
    EXPECT_THROW(c *= Currency(2), EConvertError);
    EXPECT_EQ(c, Currency::MinValue());
    // 1e300 is far beyond the raw 64-bit range, so construction throws instead of saturating.
    EXPECT_THROW(Currency(1e300), EConvertError);
    EXPECT_STREQ(QMetaType::fromType<Currency>().name(), "Currency");
}
