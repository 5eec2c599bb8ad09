/*
 * ReportException passes each exception's message to the reporter installed by
 * SetExceptionReporter, except EAbort, which it stays silent about. SetExceptionReporter returns
 * the previous reporter, which the test puts back so later code keeps it. CreateFmt builds an
 * exception of the given class from a format string and arguments, and raises EConvertError when
 * an argument does not fit its directive.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

TEST(ExceptionReporter, PassesErrorsButStaysSilentOnAbort)
{
    QStringList seen;
    TExceptionReporter previous = SetExceptionReporter([&](const Exception& e) { seen << e.Message(); });
    ReportException(EDatabaseError(QStringLiteral("Field 'X' not found")));
    ReportException(EAbort(QStringLiteral("Operation aborted")));
    SetExceptionReporter(previous);
    EXPECT_EQ(seen, QStringList{QStringLiteral("Field 'X' not found")});
}

TEST(ExceptionReporter, FormattedConstructionChecksItsArguments)
{
    const EDatabaseError e = CreateFmt<EDatabaseError>(QStringLiteral("Field '%s' not found"), {QStringLiteral("Name")});
    EXPECT_EQ(e.Message(), QStringLiteral("Field 'Name' not found"));
    EXPECT_STREQ(e.ClassName(), "EDatabaseError");
    // "%d" needs a number, so a string argument throws EConvertError instead of producing a
    // message.
    EXPECT_THROW(CreateFmt<EDatabaseError>(QStringLiteral("%d rows"), {QStringLiteral("x")}), EConvertError);
}
