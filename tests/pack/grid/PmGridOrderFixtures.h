#pragma once
// A dataset that keeps its order in SQL text, as query datasets of database
// frameworks do: a CommandText string and an SQL string list. The next write
// of CommandText fails after FailNextWrite is set, as a server refusing the
// statement would.

#include "pack/data/PmDataEvents.h"
#include "platform/rtl/StringList.h"

#include <utility>

namespace PmGridOrderTest {

class TSqlTestData : public PmData::TPmData
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString CommandText READ CommandText WRITE SetCommandText)
    Q_PROPERTY(TStrings* SQL READ SQL)
public:
    Q_INVOKABLE explicit TSqlTestData(TComponent* AOwner = nullptr) : TPmData(AOwner) {}

    QString CommandText() const { return FCommandText; }
    void SetCommandText(const QString& Value)
    {
        if (std::exchange(FailNextWrite, false))
            throw Exception(QStringLiteral("statement refused"));
        FCommandText = Value;
    }
    TStrings* SQL() { return &FSQL; }

    bool FailNextWrite = false;

private:
    QString FCommandText;
    TStringList FSQL;
};

// An item of the object table: each published property is a field.
class TOrderPerson : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Name MEMBER FName)
    Q_PROPERTY(int Age MEMBER FAge)
public:
    Q_INVOKABLE TOrderPerson() = default;

private:
    QString FName;
    int FAge = 0;
};

} // namespace PmGridOrderTest
