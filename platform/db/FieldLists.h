#pragma once
// Lists of fields and field definitions.
//
// TFields is the ordered list of a dataset's top-level fields (or of an
// object field's children); it finds fields by name through a
// case-insensitive hash. TFieldList and TFieldDefList are flat name lists
// (TStringList descendants: line = full name, object = field or definition)
// over every field / definition including the children of object types; they
// are rebuilt lazily: anything that changes the layout marks them out of date
// (Updated false) and the next read calls the virtual UpdateList.

#include "platform/db/DataSetTypes.h"
#include "platform/rtl/StringList.h"

#include <QHash>
#include <vector>

class TDataSet;
class TField;
class TFieldDef;
class TObjectField;

// Case-insensitive key for name lookups without allocating per call.
struct TFieldNameKey
{
    QString Name;
    friend bool operator==(const TFieldNameKey& a, const TFieldNameKey& b)
    {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) == 0;
    }
};
size_t qHash(const TFieldNameKey& key, size_t seed = 0) noexcept;

class TFields : public TObject
{
    Q_GADGET PM_OBJECT
public:
    // The fields of a dataset, or the children of an object field.
    explicit TFields(TDataSet* ADataSet);
    ~TFields() override;

    TDataSet* DataSet() const { return FDataSet; }
    int Count() const { return int(FList.size()); }
    // EDatabaseError "Field index out of range" for a bad index.
    TField* Fields(int Index) const;
    TField* operator[](int Index) const { return Fields(Index); }
    void SetFields(int Index, TField* Value);

    void Add(TField* Field);
    void Remove(TField* Field);
    // Frees every field (the fields remove themselves).
    void Clear();
    int IndexOf(const TField* Field) const;
    // By field name, case-insensitive; nullptr when missing.
    TField* FindField(const QString& FieldName) const;
    // As FindField, failing with "Field '%s' not found".
    TField* FieldByName(const QString& FieldName) const;
    TField* FieldByNumber(int FieldNo) const;
    void GetFieldNames(QStringList& List) const;
    void GetFieldNames(TStringsBase* List) const;
    // Fails with "Invalid FieldKind" for a kind the list does not take
    // (object field children are data fields only).
    void CheckFieldKind(TFieldKind FieldKind, TField* Field) const;

    std::vector<TField*>::const_iterator begin() const { return FList.begin(); }
    std::vector<TField*>::const_iterator end() const { return FList.end(); }

protected:
    friend class TField;
    friend class TObjectField;
    // Moves Field to Value (clamped) and reports a layout change.
    void SetFieldIndex(TField* Field, int Value);
    void Changed();
    void SetParentField(TObjectField* Value) { FParentField = Value; }

private:
    void RebuildHash() const;
    // Points Field (and its children) at the list's dataset and parent.
    static void AttachField(TField* Field, TDataSet* DataSet, TObjectField* Parent);

    TDataSet* FDataSet;
    TObjectField* FParentField = nullptr;
    std::vector<TField*> FList;
    mutable QHash<TFieldNameKey, TField*> FHash;
    mutable bool FHashValid = false;
};

// Base of the flat lists: a string list that fills itself on demand.
class TFlatList : public TStringList
{
    Q_GADGET PM_OBJECT
public:
    explicit TFlatList(TDataSet* ADataSet);

    TDataSet* DataSet() const { return FDataSet; }
    bool Updated() const { return FUpdated; }
    void SetUpdated(bool Value) { FUpdated = Value; }
    // Rebuilds the list when it is out of date.
    void Update();
    int IndexOf(const QString& S) const override;
    int IndexOfObject(const TObject* AObject) const override;

protected:
    // Fills the (cleared) list; called by Update.
    virtual void UpdateList() = 0;
    // Every read goes through these, so they rebuild first.
    QString Get(int Index) const override;
    int GetCount() const override;
    TObject* GetObject(int Index) const override;
    // The object of the line named Name (case-insensitive), nullptr when none,
    // or the not-found error when MustExist.
    TObject* FindItem(const QString& Name, bool MustExist) const;
    bool Locked() const { return FLocked; }
    void Changed() override;

private:
    void EnsureUpdated() const;
    void RebuildHash() const;

    TDataSet* FDataSet;
    mutable QHash<TFieldNameKey, int> FHash;
    mutable bool FHashValid = false;
    bool FUpdated = false;
    bool FLocked = false;
};

// Every field of the dataset by full name, object field children after their
// parent ("Address", "Address.City", ...). Datasets choose the class through
// TDataSet::GetFieldListClass; a subclass may extend UpdateList (call the
// inherited one first) to build its own index.
class TFieldList : public TFlatList
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TFieldList(TDataSet* ADataSet);

    TField* Fields(int Index) const;
    TField* operator[](int Index) const { return Fields(Index); }
    TField* Find(const QString& Name) const;
    TField* FieldByName(const QString& Name) const;

protected:
    void UpdateList() override;
};

// Every field definition by full name, children after their parent.
class TFieldDefList : public TFlatList
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TFieldDefList(TDataSet* ADataSet);

    TFieldDef* FieldDefs(int Index) const;
    TFieldDef* operator[](int Index) const { return FieldDefs(Index); }
    TFieldDef* Find(const QString& Name) const;
    TFieldDef* FieldByName(const QString& Name) const;

protected:
    void UpdateList() override;
};

using TFieldListClass = TClass;
