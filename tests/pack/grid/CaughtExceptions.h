#pragma once
// Collects what reaches the application's exception handler while it lives,
// so a test sees every error an event handler refused or reported.

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Forms.h"

#include <QStringList>

class TCaughtExceptions
{
public:
    TCaughtExceptions() : FSaved(Application->OnException)
    {
        Application->OnException = [this](TObject*, const Exception& E) { Messages << E.Message(); };
    }
    ~TCaughtExceptions() { Application->OnException = FSaved; }
    TCaughtExceptions(const TCaughtExceptions&) = delete;
    TCaughtExceptions& operator=(const TCaughtExceptions&) = delete;

    QStringList Messages;

private:
    decltype(Application->OnException) FSaved;
};
