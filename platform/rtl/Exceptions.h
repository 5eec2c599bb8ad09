#pragma once
// The exception classes of the runtime library and the reporter through which
// errors that must be shown rather than raised are passed.

#include <QString>
#include <exception>
#include <functional>
#include <string>

// Base of every failure the library and the pack raise: a message text.
class Exception : public std::exception
{
public:
    explicit Exception(const QString& message) : FMessage(message), FUtf8(message.toStdString()) {}
    ~Exception() override = default;

    const QString& Message() const { return FMessage; }
    void SetMessage(const QString& message) { FMessage = message; FUtf8 = message.toStdString(); }
    const char* what() const noexcept override { return FUtf8.c_str(); }

    // The dynamic class name, used by reporters and by tests.
    virtual const char* ClassName() const { return "Exception"; }

private:
    QString FMessage;
    std::string FUtf8;
};

#define PM_DECLARE_EXCEPTION(Name, Base)                                      \
    class Name : public Base                                                  \
    {                                                                         \
    public:                                                                   \
        using Base::Base;                                                     \
        const char* ClassName() const override { return #Name; }             \
    };

// A silent cancellation: callers stop what they were doing and nothing is shown.
PM_DECLARE_EXCEPTION(EAbort, Exception)
PM_DECLARE_EXCEPTION(EConvertError, Exception)
PM_DECLARE_EXCEPTION(EVariantError, Exception)
PM_DECLARE_EXCEPTION(EInvalidCast, Exception)
PM_DECLARE_EXCEPTION(EListError, Exception)
PM_DECLARE_EXCEPTION(EStringListError, Exception)
PM_DECLARE_EXCEPTION(EStreamError, Exception)
PM_DECLARE_EXCEPTION(EFOpenError, EStreamError)
PM_DECLARE_EXCEPTION(EFCreateError, EStreamError)
PM_DECLARE_EXCEPTION(EReadError, EStreamError)
PM_DECLARE_EXCEPTION(EWriteError, EStreamError)
PM_DECLARE_EXCEPTION(EComponentError, Exception)
PM_DECLARE_EXCEPTION(EPropertyError, Exception)
PM_DECLARE_EXCEPTION(EDatabaseError, Exception)
PM_DECLARE_EXCEPTION(EZlibError, Exception)
PM_DECLARE_EXCEPTION(EZipError, Exception)

// Errors that must be reported instead of raised (a failed automatic load,
// an error inside a fetch loop) go through one replaceable reporter.
// The default reporter writes the message to standard error and shows nothing
// for EAbort; the user interface installs one that opens a message box.
using TExceptionReporter = std::function<void(const Exception&)>;

void ReportException(const Exception& error);
TExceptionReporter SetExceptionReporter(TExceptionReporter reporter);
