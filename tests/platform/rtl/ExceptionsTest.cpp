#include "platform/rtl/Exceptions.h"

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
