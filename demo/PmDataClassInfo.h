#pragma once
// The two tables of page 0 list the pack's own classes: one record per
// dataset class and one per provider class. The records are objects of the
// item classes below, whose published string properties become the tables'
// fields; the rows themselves come from two data packets kept with the
// program, in the packet text of every pack dataset.

#include "platform/rtl/Persistent.h"
#include "platform/rtl/Reflection.h"

#include <QString>

namespace PmData {
class TPmDataPacket;
}

// A dataset class of the pack: where it lives, what it derives from, whether
// it is placed on forms or created in code, what container it shows and
// which provider reads that container.
class TDataSetInfo : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString _UnitName MEMBER FUnitName)
    Q_PROPERTY(QString Component MEMBER FComponent)
    Q_PROPERTY(QString Ancestor MEMBER FAncestor)
    Q_PROPERTY(QString Available MEMBER FAvailable)
    Q_PROPERTY(QString DataInstance MEMBER FDataInstance)
    Q_PROPERTY(QString DataProvider MEMBER FDataProvider)
    Q_PROPERTY(QString Notes MEMBER FNotes)
public:
    Q_INVOKABLE TDataSetInfo() = default;

    QString FUnitName;
    QString FComponent;
    QString FAncestor;
    QString FAvailable;
    QString FDataInstance;
    QString FDataProvider;
    QString FNotes;
};

// A data provider class of the pack: the container class it accepts and the
// item class it shows by default.
class TDataProviderInfo : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString _UnitName MEMBER FUnitName)
    Q_PROPERTY(QString Component MEMBER FComponent)
    Q_PROPERTY(QString Ancestor MEMBER FAncestor)
    Q_PROPERTY(QString Available MEMBER FAvailable)
    Q_PROPERTY(QString DataClass MEMBER FDataClass)
    Q_PROPERTY(QString ItemClass MEMBER FItemClass)
    Q_PROPERTY(QString Notes MEMBER FNotes)
public:
    Q_INVOKABLE TDataProviderInfo() = default;

    QString FUnitName;
    QString FComponent;
    QString FAncestor;
    QString FAvailable;
    QString FDataClass;
    QString FItemClass;
    QString FNotes;
};

// Fill Packet with the rows of the dataset classes or of the provider
// classes, together with the format the rows are written in (decimal
// separator ",", date "yyyy/MM/dd" with "-", time "hh:mm:ss" with ":").
void LoadDataSetInfoPacket(PmData::TPmDataPacket* Packet);
void LoadDataProviderInfoPacket(PmData::TPmDataPacket* Packet);

// Whether a class name marks a base class made to be derived from: "Custom"
// or "Common" as a word of the name ("TPmCustomList", "TPmCommonDataSet"),
// not as the start of a longer word ("TPmCustomerTable" is a sample table).
bool IsCustomClassName(const QString& ClassName);
