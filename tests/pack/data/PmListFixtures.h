#pragma once
// Item classes the object-dataset tests show as records, and the smallest
// stand-ins for controls, forms and the screen that the container
// interfaces allow.

#include "pack/data/PmProp.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Reflection.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/WideStrings.h"
#include "platform/ui/ControlContainer.h"

#include <QByteArray>
#include <vector>

// Counts the live instances of a class, so tests can tell that every item
// was freed exactly once.
struct TPvLiveCount
{
    static int& Of(const char* Class);
};

// ---- a graphic ----

class TPvGraphic : public TPersistent
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE TPvGraphic() = default;
    QByteArray Data;
};

// Registers TPvGraphic as the graphic class (what the graphics library does
// for its own base class).
void RegisterPvGraphic();

// ---- an object property type with properties of its own ----

class TPvFont : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Name MEMBER FName)
    Q_PROPERTY(int Size MEMBER FSize)
    Q_PROPERTY(TColor Color MEMBER FColor)
    Q_PROPERTY(TFontCharset Charset MEMBER FCharset)
public:
    Q_INVOKABLE TPvFont() = default;
    QString FName = QStringLiteral("Arial");
    int FSize = 10;
    TColor FColor;
    TFontCharset FCharset = TFontCharset(1);
};

// ---- one published property of every kind ----

class TPvTypes : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(ShortInt SI MEMBER FSI)
    Q_PROPERTY(SmallInt SmI MEMBER FSmI)
    Q_PROPERTY(Byte B MEMBER FB)
    Q_PROPERTY(Word W MEMBER FW)
    Q_PROPERTY(TColor Color MEMBER FColor)
    Q_PROPERTY(TFontCharset Charset MEMBER FCharset)
    Q_PROPERTY(Integer Int MEMBER FInt)
    Q_PROPERTY(Cardinal Card MEMBER FCard)
    Q_PROPERTY(char Ansi MEMBER FAnsi)
    Q_PROPERTY(QChar Letter MEMBER FLetter)
    Q_PROPERTY(bool Active MEMBER FActive)
    Q_PROPERTY(TShape Shape MEMBER FShape)
    Q_PROPERTY(TStyles Styles READ Styles WRITE SetStyles)
    Q_PROPERTY(Currency Cur MEMBER FCur)
    Q_PROPERTY(TDate Day MEMBER FDay)
    Q_PROPERTY(TTime Hour MEMBER FHour)
    Q_PROPERTY(TDateTime Stamp MEMBER FStamp)
    Q_PROPERTY(Double Dbl MEMBER FDbl)
    Q_PROPERTY(Single Sgl MEMBER FSgl)
    Q_PROPERTY(Extended Ext MEMBER FExt)
    Q_PROPERTY(QString Text MEMBER FText)
    Q_PROPERTY(Memo Notes MEMBER FNotes)
    Q_PROPERTY(WideString Wide MEMBER FWide)
    Q_PROPERTY(WideMemo WideNotes MEMBER FWideNotes)
    Q_PROPERTY(Variant Value MEMBER FValue)
    Q_PROPERTY(Int64 Big MEMBER FBig)
    Q_PROPERTY(TInterface Intf MEMBER FIntf)
    Q_PROPERTY(TDispatch Disp MEMBER FDisp)
    Q_PROPERTY(TStrings* Lines READ Lines)
    Q_PROPERTY(TPvGraphic* Picture READ Picture)
    Q_PROPERTY(TPvFont* Font READ Font)
    Q_PROPERTY(TComponent* Link MEMBER FLink)
    Q_PROPERTY(QByteArray Bytes MEMBER FBytes)
public:
    // Names of 3, 7 and 12 characters: a string field of size 15.
    enum TShape { shBox, shCircle2, shTriangleBig };
    Q_ENUM(TShape)
    // "stBold,stItalic,stUnderline" and a separator each: 6+8+11+3 = 28 -> 30.
    enum TStyle { stBold = 1, stItalic = 2, stUnderline = 4 };
    Q_DECLARE_FLAGS(TStyles, TStyle)
    Q_FLAG(TStyles)

    Q_INVOKABLE TPvTypes() = default;
    ~TPvTypes() override
    {
        delete FLines;
        delete FPicture;
        delete FFont;
    }

    TStrings* Lines() const { return FLines; }
    TPvGraphic* Picture() const { return FPicture; }
    TPvFont* Font() const { return FFont; }
    TStyles Styles() const { return FStyles; }
    void SetStyles(TStyles Value) { FStyles = Value; }

    ShortInt FSI = 0;
    SmallInt FSmI = 0;
    Byte FB = 0;
    Word FW = 0;
    TColor FColor;
    TFontCharset FCharset;
    Integer FInt = 0;
    Cardinal FCard = 0;
    char FAnsi = 0;
    QChar FLetter;
    bool FActive = false;
    TShape FShape = shBox;
    TStyles FStyles;
    Currency FCur;
    TDate FDay;
    TTime FHour;
    TDateTime FStamp;
    Double FDbl = 0;
    Single FSgl = 0;
    Extended FExt;
    QString FText;
    Memo FNotes;
    WideString FWide;
    WideMemo FWideNotes;
    Variant FValue;
    Int64 FBig = 0;
    TInterface FIntf;
    TDispatch FDisp;
    TStrings* FLines = new TStringList;
    TPvGraphic* FPicture = new TPvGraphic;
    TPvFont* FFont = new TPvFont;
    TComponent* FLink = nullptr;
    QByteArray FBytes;
};

// ---- the application classes of the dataset tests ----

class TPvAddress : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString City MEMBER FCity)
    Q_PROPERTY(QString Street MEMBER FStreet)
public:
    Q_INVOKABLE TPvAddress() = default;
    QString FCity;
    QString FStreet;
};

class TPvPerson : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Name MEMBER FName)
    Q_PROPERTY(int Age MEMBER FAge)
    Q_PROPERTY(QString Code READ Code)
    Q_PROPERTY(QString Secret MEMBER FSecret)
    Q_PROPERTY(TPvAddress* Address READ Address)
    Q_PROPERTY(TStrings* Phones READ Phones)
    PM_FIELD_SIZE(Name, 30)
    PM_FIELD_INVISIBLE(Secret)
public:
    Q_INVOKABLE TPvPerson() { ++TPvLiveCount::Of("TPvPerson"); }
    TPvPerson(const QString& AName, int AAge) : TPvPerson()
    {
        FName = AName;
        FAge = AAge;
    }
    ~TPvPerson() override
    {
        --TPvLiveCount::Of("TPvPerson");
        delete FAddress;
        delete FPhones;
    }

    QString Code() const { return QStringLiteral("P-") + FName; }
    TPvAddress* Address() const { return FAddress; }
    TStrings* Phones() const { return FPhones; }
    // An unassigned address makes "Address.City" a path through nothing.
    void DropAddress()
    {
        delete FAddress;
        FAddress = nullptr;
    }

    QString FName;
    int FAge = 0;
    QString FSecret;
    TPvAddress* FAddress = new TPvAddress;
    TStrings* FPhones = new TStringList;
};

// A person that also has a title: a descendant in a list of persons.
class TPvEmployee : public TPvPerson
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Title MEMBER FTitle)
public:
    Q_INVOKABLE TPvEmployee() = default;
    QString FTitle;
};

// A class whose object property has its own class: the mapping must not recurse forever.
class TPvNode : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(TPvNode* Next MEMBER FNext)
public:
    Q_INVOKABLE TPvNode() = default;
    QString FCaption;
    TPvNode* FNext = nullptr;
};

class TPvItem : public TCollectionItem
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(int Qty MEMBER FQty)
public:
    Q_INVOKABLE explicit TPvItem(TCollection* Collection) : TCollectionItem(Collection) {}
    QString FCaption;
    int FQty = 0;
};

// A component with a collection and a string list: the nested and data-list tests.
class TPvOrder : public TComponent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Customer MEMBER FCustomer)
    Q_PROPERTY(TCollection* Items READ Items)
    Q_PROPERTY(TStrings* Notes READ Notes)
public:
    Q_INVOKABLE explicit TPvOrder(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    ~TPvOrder() override
    {
        delete FItems;
        delete FNotes;
    }
    TCollection* Items() const { return FItems; }
    TStrings* Notes() const { return FNotes; }

    QString FCustomer;
    TCollection* FItems = new TCollection(ClassOf<TPvItem>());
    TStrings* FNotes = new TStringList;
};

// ---- stand-ins for controls, forms and the screen ----

class TPvControl : public TComponent, public IControlParent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(int Left MEMBER FLeft)
public:
    Q_INVOKABLE explicit TPvControl(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    ~TPvControl() override;
    TComponent* Parent() const override;
    void SetParent(class TPvWinControl* Value);

    QString FCaption;
    int FLeft = 0;

private:
    TPvWinControl* FParent = nullptr;
};

class TPvWinControl : public TPvControl, public IControlContainer
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPvWinControl(TComponent* AOwner = nullptr) : TPvControl(AOwner) {}
    ~TPvWinControl() override;
    int ControlCount() const override { return int(FControls.size()); }
    TComponent* Controls(int Index) const override { return FControls.at(size_t(Index)); }

private:
    friend class TPvControl;
    std::vector<TPvControl*> FControls;
};

class TPvForm : public TPvWinControl
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPvForm(TComponent* AOwner = nullptr) : TPvWinControl(AOwner) {}
};

class TPvScreen : public TComponent, public IFormContainer
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPvScreen(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    int FormCount() const override { return int(Forms_.size()); }
    TComponent* Forms(int Index) const override { return Forms_.at(size_t(Index)); }
    std::vector<TPvForm*> Forms_;
};

// Registers the stand-ins as the control framework's classes for the
// lifetime of the object, restoring the previous registration afterwards.
class TPvControlClasses
{
public:
    TPvControlClasses();
    ~TPvControlClasses();

private:
    TControlClasses FPrevious;
};
