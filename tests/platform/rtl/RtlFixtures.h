/*
 * Gives the runtime-library tests their sample classes. TFixtureBase and TFixtureItem publish
 * properties of many types through Q_PROPERTY and the PM_ macros. TFixtureItem republishes Count
 * with a wider type and a setter. TWatcher and TStreamedComponent react to removal notifications,
 * and TLoggingCollection records each item notification and update in its Log. TStreamedComponent
 * pairs its field initializers with PM_DEFAULT values and owns a font, a collection and a string
 * list, so it can be streamed with defaults left out.
 */
#pragma once
// Classes the runtime-library tests reflect on, own, collect and notify.

#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Reflection.h"
#include "platform/rtl/StringList.h"

#include <QStringList>

// An application class that publishes properties of many kinds: the pattern
// a program follows to make its classes visible to the object datasets.
class TFixtureBase : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(Byte Level READ Level WRITE SetLevel)
    PM_FIELD_SIZE(Caption, 30)
public:
    Q_INVOKABLE TFixtureBase() = default;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }
    // Narrows the Int64 field to int for the base class's read-only Count; with the initial FCount
    // the result is 7.
    int Count() const { return int(FCount); }
    Byte Level() const { return FLevel; }
    void SetLevel(Byte Value) { FLevel = Value; }

protected:
    QString FCaption;
    // Held as Int64 so TFixtureItem can republish Count at full width over the same field; it
    // starts at 7 rather than 0.
    Int64 FCount = 7;
    Byte FLevel = 0;
};

// Binds most properties with MEMBER straight to public fields, one per type under test. Count is
// redeclared as a writable Int64 over the inherited FCount. PM_FIELD_INVISIBLE and PM_FIELD_SIZE
// attach extra settings to Notes and Wide.
class TFixtureItem : public TFixtureBase
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(Word W MEMBER FW)
    Q_PROPERTY(ShortInt SI MEMBER FSI)
    Q_PROPERTY(SmallInt SmI MEMBER FSmI)
    Q_PROPERTY(Cardinal Card MEMBER FCard)
    Q_PROPERTY(Integer Int MEMBER FInt)
    Q_PROPERTY(Int64 Count READ Count WRITE SetCount)  // republished: wider and writable
    Q_PROPERTY(Single Sgl MEMBER FSgl)
    Q_PROPERTY(Double Dbl MEMBER FDbl)
    Q_PROPERTY(Extended Ext MEMBER FExt)
    Q_PROPERTY(Currency Cur MEMBER FCur)
    Q_PROPERTY(TDate Day MEMBER FDay)
    Q_PROPERTY(TTime Hour MEMBER FHour)
    Q_PROPERTY(TDateTime Stamp MEMBER FStamp)
    Q_PROPERTY(TColor Color MEMBER FColor)
    Q_PROPERTY(TFontCharset Charset MEMBER FCharset)
    Q_PROPERTY(Memo Notes MEMBER FNotes)
    Q_PROPERTY(WideMemo WideNotes MEMBER FWideNotes)
    Q_PROPERTY(WideString Wide MEMBER FWide)
    Q_PROPERTY(bool Active MEMBER FActive)
    Q_PROPERTY(QChar Letter MEMBER FLetter)
    Q_PROPERTY(char Ansi MEMBER FAnsi)
    Q_PROPERTY(TShape Shape MEMBER FShape)
    Q_PROPERTY(TStyles Styles READ Styles WRITE SetStyles)
    Q_PROPERTY(TStrings* Lines READ Lines)
    Q_PROPERTY(TComponent* Link MEMBER FLink)
    Q_PROPERTY(TInterface Intf MEMBER FIntf)
    Q_PROPERTY(TDispatch Disp MEMBER FDisp)
    Q_PROPERTY(Variant Value MEMBER FValue)
    PM_FIELD_INVISIBLE(Notes)
    PM_FIELD_SIZE(Wide, 12)
public:
    enum TShape { shCircle, shSquareBox, shTriangleWide };
    Q_ENUM(TShape)
    enum TStyle { stBold = 1, stItalic = 2, stUnderline = 4 };
    Q_DECLARE_FLAGS(TStyles, TStyle)
    Q_FLAG(TStyles)

    Q_INVOKABLE TFixtureItem() = default;
    // FLines is the only member this class allocates, so it is the only one deleted; FLink is a
    // plain reference and is left alone.
    ~TFixtureItem() override { delete FLines; }

    Int64 Count() const { return FCount; }
    void SetCount(Int64 Value) { FCount = Value; }
    // Lines has no setter, so the published property hands out the owned list itself and callers
    // edit it in place.
    TStrings* Lines() const { return FLines; }
    TStyles Styles() const { return FStyles; }
    void SetStyles(TStyles Value) { FStyles = Value; }

    Word FW = 0;
    ShortInt FSI = 0;
    SmallInt FSmI = 0;
    Cardinal FCard = 0;
    Integer FInt = 0;
    Single FSgl = 0;
    Double FDbl = 0;
    Extended FExt;
    Currency FCur;
    TDate FDay;
    TTime FHour;
    TDateTime FStamp;
    TColor FColor;
    TFontCharset FCharset;
    Memo FNotes;
    WideMemo FWideNotes;
    WideString FWide;
    bool FActive = false;
    QChar FLetter;
    char FAnsi = 0;
    TShape FShape = shCircle;
    TStyles FStyles;
    // Every instance creates its own list at construction and frees it in the destructor.
    TStrings* FLines = new TStringList;
    TComponent* FLink = nullptr;
    TInterface FIntf;
    TDispatch FDisp;
    Variant FValue;
};

// A component that watches another and logs what it is told.
class TWatcher : public TComponent
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TWatcher(TComponent* AOwner) : TComponent(AOwner) {}
    // Clearing the link through SetLink removes this watcher from the linked component's
    // free-notification list before the watcher goes away.
    ~TWatcher() override { SetLink(nullptr); }

    TComponent* Link() const { return FLink; }
    // A reference kept with free notification.
    void SetLink(TComponent* Value)
    {
        // The old target is unregistered before the field changes. Setting the same component
        // again removes and then re-adds the registration.
        if (FLink)
            FLink->RemoveFreeNotification(this);
        FLink = Value;
        if (FLink)
            FLink->FreeNotification(this);
    }
    // A reference kept without free notification (siblings of one owner).
    TComponent* FSibling = nullptr;
    // Not owned. While it is null, Notification and Loaded log nothing.
    QStringList* Log = nullptr;

private:
    TComponent* FLink = nullptr;

public:

protected:
    // Reacts only to opRemove. Any removal that names FLink or FSibling clears that field, and
    // only the FLink case writes a log line of the form "<name> forgot <name> (<class>)".
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        // The base handling runs first, before this class clears its own references.
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove)
            return;
        if (AComponent == FLink) {
            // The field is cleared before logging, and the log line takes every detail from
            // AComponent rather than from FLink.
            FLink = nullptr;
            // Reads the dying component: it must still be whole.
            if (Log)
                Log->append(QStringLiteral("%1 forgot %2 (%3)").arg(Name(), AComponent->Name(), AComponent->ClassName()));
        }
        if (AComponent == FSibling)
            FSibling = nullptr;
    }
    void Loaded() override
    {
        // The base Loaded runs before the "<name> loaded" line is appended.
        TComponent::Loaded();
        if (Log)
            Log->append(Name() + QStringLiteral(" loaded"));
    }
};

class TFixtureCollectionItem : public TCollectionItem
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    Q_INVOKABLE explicit TFixtureCollectionItem(TCollection* Collection) : TCollectionItem(Collection) {}

    QString Caption() const { return FCaption; }
    // Every caption change, including one made through Assign, is reported with Changed(false).
    void SetCaption(const QString& Value) { FCaption = Value; Changed(false); }
    // Copies only the caption, through SetCaption so the change is reported. Any other source
    // class falls through to TCollectionItem::Assign.
    void Assign(TPersistent* Source) override
    {
        if (auto* source = DynamicAs<TFixtureCollectionItem>(Source))
            SetCaption(source->FCaption);
        else
            TCollectionItem::Assign(Source);
    }

protected:
    QString GetDisplayName() const override
    {
        // An empty caption falls back to the base display name; a caption of "x" displays as "x".
        return FCaption.isEmpty() ? TCollectionItem::GetDisplayName() : FCaption;
    }

private:
    QString FCaption;
};

// A collection that logs its notifications and updates.
class TLoggingCollection : public TCollection
{
    Q_GADGET PM_OBJECT
public:
    // Every item this collection creates is a TFixtureCollectionItem.
    TLoggingCollection() : TCollection(ClassOf<TFixtureCollectionItem>()) {}
    QStringList Log;

protected:
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override
    {
        // Indexed by the TCollectionNotification value, so the order must follow that enum: 0 logs
        // "added", 1 "extracting", 2 "deleting".
        static const char* names[] = {"added", "extracting", "deleting"};
        // The item's own class answers: it is whole when announced.
        Log.append(QStringLiteral("%1 %2 #%3").arg(QLatin1String(names[Action]), Item->ClassName()).arg(Item->ID()));
    }
    void Update(TCollectionItem* Item) override
    {
        // A null Item stands for a change to the whole collection and logs "update all"; otherwise
        // the line is "update #<ID>".
        Log.append(Item ? QStringLiteral("update #%1").arg(Item->ID()) : QStringLiteral("update all"));
    }
};

// A persistent sub-object with a declared default.
class TFixtureFont : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Name MEMBER FName)
    Q_PROPERTY(int Size MEMBER FSize)
    PM_DEFAULT(Size, 8)
public:
    TFixtureFont() = default;
    QString FName;
    // Initialized to 8, the same value PM_DEFAULT declares for Size.
    int FSize = 8;
};

// A component with every kind of stored property, for streaming.
class TStreamedComponent : public TComponent
{
    // Each field initializer equals its PM_DEFAULT value: Width 64, Visible true, Shape shCircle,
    // Styles bold and italic. Hidden is marked STORED false. Caption counts as stored only while
    // IsCaptionStored returns true.
    Q_GADGET PM_OBJECT
    Q_PROPERTY(int Width MEMBER FWidth)
    Q_PROPERTY(bool Visible MEMBER FVisible)
    Q_PROPERTY(TFixtureItem::TShape Shape MEMBER FShape)
    Q_PROPERTY(TFixtureItem::TStyles Styles READ Styles WRITE SetStyles)
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(double Ratio MEMBER FRatio)
    Q_PROPERTY(Currency Amount MEMBER FAmount)
    Q_PROPERTY(TDateTime Stamp MEMBER FStamp)
    Q_PROPERTY(WideString Wide MEMBER FWide)
    Q_PROPERTY(Int64 Big MEMBER FBig)
    Q_PROPERTY(QChar Letter MEMBER FLetter)
    Q_PROPERTY(TFixtureFont* Font READ Font)
    Q_PROPERTY(TCollection* Items READ Items)
    Q_PROPERTY(TStrings* Lines READ Lines)
    Q_PROPERTY(TComponent* Buddy MEMBER FBuddy)
    Q_PROPERTY(int Hidden MEMBER FHidden STORED false)
    PM_DEFAULT(Width, 64)
    PM_DEFAULT(Visible, true)
    PM_DEFAULT(Shape, TFixtureItem::shCircle)
    PM_DEFAULT(Styles, [stBold, stItalic])
    PM_STORED(Caption, IsCaptionStored)
public:
    Q_INVOKABLE explicit TStreamedComponent(TComponent* AOwner) : TComponent(AOwner) {}
    // Frees the three sub-objects it created; FBuddy is only a reference and is not deleted.
    ~TStreamedComponent() override
    {
        delete FFont;
        delete FItems;
        delete FLines;
    }
    // Declared Q_INVOKABLE so PM_STORED can name it. It returns false for the initial caption, so
    // an untouched caption counts as not stored.
    Q_INVOKABLE bool IsCaptionStored() const { return FCaption != QLatin1String("default caption"); }

    TFixtureItem::TStyles Styles() const { return FStyles; }
    void SetStyles(TFixtureItem::TStyles Value) { FStyles = Value; }
    TFixtureFont* Font() const { return FFont; }
    TCollection* Items() const { return FItems; }
    TStrings* Lines() const { return FLines; }

    int FWidth = 64;
    bool FVisible = true;
    TFixtureItem::TShape FShape = TFixtureItem::shCircle;
    TFixtureItem::TStyles FStyles = TFixtureItem::TStyles(TFixtureItem::stBold | TFixtureItem::stItalic);
    QString FCaption = QStringLiteral("default caption");
    double FRatio = 0;
    Currency FAmount;
    TDateTime FStamp;
    WideString FWide;
    Int64 FBig = 0;
    QChar FLetter;
    TFixtureFont* FFont = new TFixtureFont;
    TCollection* FItems = new TCollection(ClassOf<TFixtureCollectionItem>());
    TStrings* FLines = new TStringList;
    TComponent* FBuddy = nullptr;
    int FHidden = 0;
    QByteArray FBlob;  // streamed through DefineProperties
    // Incremented once for each Loaded call, after the base Loaded has run.
    int LoadedCalls = 0;

protected:
    // Registers a "Blob" binary property after the base class's definitions. The reader replaces
    // FBlob with the stream's bytes, the writer writes FBlob out, and the last argument tells the
    // filer whether FBlob holds any bytes.
    void DefineProperties(TFiler* Filer) override
    {
        TComponent::DefineProperties(Filer);
        Filer->DefineBinaryProperty(
            QStringLiteral("Blob"), [this](TStream* s) { FBlob = s->ReadBytes(); },
            [this](TStream* s) { s->WriteBytes(FBlob); }, !FBlob.isEmpty());
    }
    void Loaded() override
    {
        TComponent::Loaded();
        ++LoadedCalls;
    }
    // Buddy is never registered for free notification here, so FBuddy is cleared only when a
    // removal notification reaches this component some other way.
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == FBuddy)
            FBuddy = nullptr;
    }
};
