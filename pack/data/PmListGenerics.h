#pragma once
// The generic forms of unit PmList: providers and datasets over an item
// class T (a class of the TObject tree with its own meta-object), in
// namespace PmList::Generics since a class template cannot share its name
// with the non-generic class.
//
//   TPmListProvider<T>    a TListOf<T> or TObjectListOf<T>
//   TPmArrayProvider<T>   a variable holding std::vector<T*> (by address)
//   TPmObjectProvider<T>  one T
//   TPmList<T>, TPmTable<T>, TPmArray<T>, TPmObject<T> and their Custom bases
//
// Each generic class extends the non-generic one that does the work; only
// the container type, the default item class and item creation are generic.
// Class-name reports (ClassName, MinDataClass) therefore name the
// non-generic class, with MinDataClass spelling out the container type.

#include "pack/data/PmList.h"
#include "platform/rtl/Lists.h"

#include <type_traits>
#include <vector>

namespace PmList::Generics {

namespace Detail {

// "TArray<Unit::TItem>": the container of the item class.
inline QString GenericName(const char* Container, TClass ItemClass)
{
    return QString::fromLatin1(Container) + u'<' + QualifiedClassNameOf(ItemClass) + u'>';
}

// Creates an item of ItemClass; a plain T is constructed directly.
template <class T>
TObject* CreateItemOf(TClass ItemClass, const std::function<TObject*()>& Fallback)
{
    if constexpr (std::is_default_constructible_v<T>) {
        if (ItemClass == ClassOf<T>())
            return new T();
    }
    return Fallback();
}

}  // namespace Detail

// ---- providers ----

template <class T>
class TPmListProvider : public PmList::TPmListProvider
{
public:
    explicit TPmListProvider(TComponent* AOwner = nullptr) : PmList::TPmListProvider(AOwner) {}

protected:
    TClass GetDefaultItemClass() const override { return ClassOf<T>(); }
    QString GetMinDataClass() const override { return Detail::GenericName("TList", ItemClass()); }
    void CheckInstance(void* Value) const override
    {
        auto* object = static_cast<TObject*>(Value);
        if (!dynamic_cast<TListOf<T>*>(object) && !dynamic_cast<TObjectListOf<T>*>(object))
            InvalidClassType(object->ClassName(), Detail::GenericName("TList", ClassOf<T>()));
    }
    TObject* CreateItem() const override
    {
        return Detail::CreateItemOf<T>(ItemClass(), [this] { return PmList::TPmListProvider::CreateItem(); });
    }
};

template <class T>
class TPmArrayProvider : public PmList::TPmCustomArrayProvider
{
public:
    using TArray = std::vector<T*>;

    explicit TPmArrayProvider(TComponent* AOwner = nullptr) : PmList::TPmCustomArrayProvider(AOwner) {}

    TArray* Array() const { return static_cast<TArray*>(Instance()); }
    void SetInstance(TArray* Value) { PmList::TPmCustomArrayProvider::SetInstance(static_cast<void*>(Value)); }

protected:
    TClass GetDefaultItemClass() const override { return ClassOf<T>(); }
    QString GetMinDataClass() const override { return Detail::GenericName("TArray", ItemClass()); }
    int ArrayCount() const override { return int(Array()->size()); }
    TObject* ArrayItem(int Index) const override
    {
        CheckIndex(Index, int(Array()->size()));
        return (*Array())[size_t(Index)];
    }
    void ArrayInsert(int Index, TObject* Item) override
    {
        CheckIndex(Index, int(Array()->size()) + 1);
        // The item class may be set to any class; only a T fits the array.
        if (!Is<T>(Item))
            InvalidClassType(Item->ClassName(), ClassNameOf(ClassOf<T>()));
        Array()->insert(Array()->begin() + Index, static_cast<T*>(Item));
    }
    void ArrayDelete(int Index) override
    {
        CheckIndex(Index, int(Array()->size()));
        Array()->erase(Array()->begin() + Index);
    }
    TObject* CreateItem() const override
    {
        return Detail::CreateItemOf<T>(ItemClass(), [this] { return PmList::TPmCustomArrayProvider::CreateItem(); });
    }

private:
    static void CheckIndex(int Index, int Limit)
    {
        if (Index < 0 || Index >= Limit)
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    }
};

template <class T>
class TPmObjectProvider : public PmList::TPmObjectProvider
{
public:
    explicit TPmObjectProvider(TComponent* AOwner = nullptr) : PmList::TPmObjectProvider(AOwner) {}

protected:
    TClass GetDataClass() const override { return ClassOf<T>(); }
    TClass GetDefaultItemClass() const override { return ClassOf<T>(); }
    TClass DetectItemClass() const override { return nullptr; }
};

// ---- datasets ----

template <class T>
class TPmCustomList : public PmList::TPmCustomList
{
public:
    explicit TPmCustomList(TComponent* AOwner = nullptr)
        : PmList::TPmCustomList(AOwner, new TPmListProvider<T>(nullptr))
    {
    }
    // CreateFor: the dataset over ADataInstance, with AItemClass (T by default).
    TPmCustomList(TComponent* AOwner, TListOf<T>* ADataInstance, TClass AItemClass = nullptr)
        : TPmCustomList(AOwner)
    {
        Init(ADataInstance, AItemClass);
    }
    TPmCustomList(TComponent* AOwner, TObjectListOf<T>* ADataInstance, TClass AItemClass = nullptr)
        : TPmCustomList(AOwner)
    {
        Init(ADataInstance, AItemClass);
    }

    void SetDataInstance(TListOf<T>* Value) { PmList::TPmCustomList::SetDataInstance(Value); }
    void SetDataInstance(TObjectListOf<T>* Value) { PmList::TPmCustomList::SetDataInstance(Value); }

private:
    void Init(TList* ADataInstance, TClass AItemClass)
    {
        this->SetItemClass(AItemClass);
        PmList::TPmCustomList::SetDataInstance(ADataInstance);
    }
};

template <class T>
class TPmList : public TPmCustomList<T>
{
public:
    using TPmCustomList<T>::TPmCustomList;
};

// Owns its TObjectListOf<T> and the items in it.
template <class T>
class TPmCustomTable : public PmList::TPmCustomTable
{
public:
    explicit TPmCustomTable(TComponent* AOwner = nullptr, TClass AItemClass = nullptr)
        : PmList::TPmCustomTable(AOwner, new TPmListProvider<T>(nullptr), new TObjectListOf<T>(true))
    {
        if (AItemClass)
            this->SetItemClass(AItemClass);
    }

    TObjectListOf<T>* DataInstance()
    {
        return static_cast<TObjectListOf<T>*>(PmList::TPmCustomTable::DataInstance());
    }
};

template <class T>
class TPmTable : public TPmCustomTable<T>
{
public:
    using TPmCustomTable<T>::TPmCustomTable;
};

template <class T>
class TPmCustomArray : public PmList::TPmCommonDataSet
{
public:
    using TArray = std::vector<T*>;
    using TInitArrayInstanceEvent = std::function<void(TDataSet* DataSet, TArray*& DataInstance, TClass& ItemClass)>;

    explicit TPmCustomArray(TComponent* AOwner = nullptr) : PmList::TPmCommonDataSet(AOwner)
    {
        this->InitDataProvider(new TPmArrayProvider<T>(nullptr));
    }
    // CreateFor: the dataset over the array variable ADataInstance.
    TPmCustomArray(TComponent* AOwner, TArray* ADataInstance, TClass AItemClass = nullptr)
        : TPmCustomArray(AOwner)
    {
        this->SetItemClass(AItemClass);
        SetDataInstance(ADataInstance);
    }

    TArray* DataInstance() { return static_cast<TArray*>(PmList::TPmCommonDataSet::DataInstance()); }
    void SetDataInstance(TArray* Value) { PmList::TPmCommonDataSet::SetDataInstance(static_cast<void*>(Value)); }
    TPmArrayProvider<T>* ArrayProvider() const { return static_cast<TPmArrayProvider<T>*>(this->DataProvider()); }

    TInitArrayInstanceEvent OnInitInstance;

protected:
    void DoInitInstance(void*& DataInstance, TClass& ItemClass) override
    {
        if (!OnInitInstance)
            return;
        auto* array = static_cast<TArray*>(DataInstance);
        OnInitInstance(this, array, ItemClass);
        DataInstance = array;
    }
};

template <class T>
class TPmArray : public TPmCustomArray<T>
{
public:
    using TPmCustomArray<T>::TPmCustomArray;
};

template <class T>
class TPmCustomObject : public PmList::TPmCommonDataSet
{
public:
    using TInitObjectInstanceEvent = std::function<void(TDataSet* DataSet, TObject*& DataInstance, TClass& ItemClass)>;

    explicit TPmCustomObject(TComponent* AOwner = nullptr) : PmList::TPmCommonDataSet(AOwner)
    {
        this->InitDataProvider(new TPmObjectProvider<T>(nullptr));
    }
    // CreateFor: the dataset over one object.
    TPmCustomObject(TComponent* AOwner, T* ADataInstance, TClass AItemClass = nullptr) : TPmCustomObject(AOwner)
    {
        this->SetItemClass(AItemClass);
        SetDataInstance(ADataInstance);
    }

    T* DataInstance() { return static_cast<T*>(static_cast<TObject*>(PmList::TPmCommonDataSet::DataInstance())); }
    void SetDataInstance(T* Value) { PmList::TPmCommonDataSet::SetDataInstance(static_cast<TObject*>(Value)); }

    TInitObjectInstanceEvent OnInitInstance;

protected:
    void DoInitInstance(void*& DataInstance, TClass& ItemClass) override
    {
        if (!OnInitInstance)
            return;
        auto* object = static_cast<TObject*>(DataInstance);
        OnInitInstance(this, object, ItemClass);
        DataInstance = object;
    }
};

template <class T>
class TPmObject : public TPmCustomObject<T>
{
public:
    using TPmCustomObject<T>::TPmCustomObject;
};

}  // namespace PmList::Generics
