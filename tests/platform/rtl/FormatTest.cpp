/*
 * Checks Format against a table of format strings, argument lists and exact expected text. It then
 * checks that each malformed or mismatched specifier raises EConvertError with a fixed message
 * instead of producing output. The first test builds its own settings, so float, currency and %n
 * results show separators that differ from the C locale. The short overload without settings is
 * checked only on a case that uses no separators.
 */
#include "platform/rtl/Format.h"
#include "platform/rtl/Exceptions.h"

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

TEST(Format, Specifiers)
{
    // The decimal and thousand separators are swapped from the usual English pair, so
    // "1.234.567,89" for %n shows that both separators come from these settings and not from the C
    // library locale.
    TFormatSettings s = TFormatSettings::Create();
    s.DecimalSeparator = u',';
    s.ThousandSeparator = u'.';
    // Each row pairs a format, its arguments and the exact text. For example, "%*d|%-*.*f" takes
    // width 4 and then 1 for the first field, giving "   1". It then takes width 6 and precision 2
    // for 3.14159, left-justified to "3,14  ".
    struct { const char* format; std::vector<Variant> args; const char* text; } cases[] = {
        {"%d items", {42}, "42 items"},
        {"%5d|%-5d|%.3d", {7, 7, 7}, "    7|7    |007"},
        {"%d", {int64_t(-9000000000LL)}, "-9000000000"},
        {"%u", {-1}, "4294967295"},
        {"%x %.4X", {255, 10}, "FF 000A"},
        {"%s and %s", {QStringLiteral("a"), QStringLiteral("b")}, "a and b"},
        {"%.2s|%4s", {QStringLiteral("abcdef"), QStringLiteral("x")}, "ab|   x"},
        {"%f", {1.5}, "1,50"},
        {"%.1f", {0.25}, "0,3"},
        {"%n", {1234567.891}, "1.234.567,89"},
        {"%g", {0.5}, "0,5"},
        {"%e", {1234.5}, "1,23450000000000E+003"},
        {"%.3e", {-0.001}, "-1,00E-003"},
        {"%m", {Currency(-3.5)}, "($3,50)"},
        {"%.0f", {Currency(2.5)}, "3"},
        {"%1:s %0:s %s", {QStringLiteral("a"), QStringLiteral("b")}, "b a b"},
        {"%*d|%-*.*f", {4, 1, 6, 2, 3.14159}, "   1|3,14  "},
        {"100%%", {}, "100%"},
        {"%S %D", {QStringLiteral("up"), 1}, "up 1"},
        {"%f", {TDateTime(1.25)}, "1,25"},
    };
    // The format is streamed after a mismatch so that the failing row can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(Format(QString::fromLatin1(c.format), c.args, s), QString::fromLatin1(c.text)) << c.format;
    // The short form reads the process-wide settings.
    EXPECT_EQ(Format(QStringLiteral("%d-%s"), {1, QStringLiteral("x")}), QStringLiteral("1-x"));
}

TEST(Format, MismatchedFormatsRaiseInsteadOfReachingPrintf)
{
    // The rows hold a wrong argument type, an unknown, truncated or oversized specifier, or too
    // few arguments. The message embeds the whole format string, so "%s %s" with one argument
    // reports the full format rather than the specifier that failed.
    struct { const char* format; std::vector<Variant> args; const char* message; } cases[] = {
        {"%d", {QStringLiteral("x")}, "Format '%d' invalid or incompatible with argument"},
        {"%s", {5}, "Format '%s' invalid or incompatible with argument"},
        {"%f", {5}, "Format '%f' invalid or incompatible with argument"},
        {"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
        {"%s", {Null()}, "Format '%s' invalid or incompatible with argument"},
        {"%s %s", {QStringLiteral("one")}, "No argument for format '%s %s'"},
        {"%n%n%n", {}, "No argument for format '%n%n%n'"},
        {"%", {1}, "Format '%' invalid or incompatible with argument"},
        {"%5", {1}, "Format '%5' invalid or incompatible with argument"},
        {"%q", {1}, "Format '%q' invalid or incompatible with argument"},
        {"%p", {1}, "Format '%p' invalid or incompatible with argument"},
        {"%*d", {QStringLiteral("w"), 1}, "Format '%*d' invalid or incompatible with argument"},
        {"%3:s", {QStringLiteral("a")}, "No argument for format '%3:s'"},
        {"%99999999999d", {1}, "Format '%99999999999d' invalid or incompatible with argument"},
    };
    for (const auto& c : cases) {
        try {
            Format(QString::fromLatin1(c.format), c.args);
            // This is reached only when Format returns normally, which these rows treat as a
            // failure.
            ADD_FAILURE() << "no error for " << c.format;
        } catch (const EConvertError& e) {
            // Only EConvertError is caught, so any other exception type escapes and fails the
            // test.
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
        }
    }
}
