#pragma once
// TObject, the root of the platform's class tree, and class references.
//
// Every class of the tree is a Qt gadget: Q_GADGET gives it a static
// meta-object (class name, parent class, published properties, enumerations,
// class info for attributes, invokable constructors) and costs nothing per
// instance. TObject adds one virtual function that reports the dynamic class,
// so an instance carries exactly one vtable pointer of overhead.
//
// Each class in the tree writes, as the first line of its body:
//
//     class TMyItem : public TCollectionItem
//     {
//         Q_GADGET PM_OBJECT
//         Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
//     public:
//         Q_INVOKABLE explicit TMyItem(TCollection* collection);
//         ...
//
// Q_GADGET must stand literally at the start of the line (the build's moc
// scan looks for it there); PM_OBJECT adds the dynamic-class override. A
// class that leaves out PM_OBJECT reports its parent's class.
//
// Rules of the tree: single inheritance with TObject as the first base (a
// class may add interface bases after it), so that a TObject* and a pointer
// to the most-derived class hold the same address. Instances live on the heap
// and are not copied.
//
// Class references (TClass and its aliases) are meta-object pointers. Virtual
// construction runs the Q_INVOKABLE constructor declared by the class itself
// (constructors are not inherited: each class that is created through a class
// reference declares its own).

#include "platform/rtl/Exceptions.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <functional>
#include <type_traits>

class TObject;
class TComponent;
class TCollection;
class TCollectionItem;

using TClass = const QMetaObject*;

// Raised when a class reference cannot be used as asked (no suitable
// constructor, an unknown class name).
PM_DECLARE_EXCEPTION(EClassError, Exception)
PM_DECLARE_EXCEPTION(EClassNotFound, EClassError)

// Dynamic class of a TObject descendant; see the header comment.
#define PM_OBJECT                                                           \
public:                                                                     \
    const QMetaObject* ClassType() const override { return &staticMetaObject; } \
                                                                            \
private:

// The event type that receives only its sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TObject
{
    Q_GADGET
public:
    TObject() = default;
    virtual ~TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // The class of this instance (the most-derived class that wrote PM_OBJECT).
    virtual const QMetaObject* ClassType() const { return &staticMetaObject; }

    // The class name without namespace ("TPmCustomData"); the qualified name
    // ("PmData::TPmCustomData"); the namespace part, standing for the unit ("PmData").
    QString ClassName() const;
    QString QualifiedClassName() const;
    QString UnitName() const;
    TClass ClassParent() const;
    bool InheritsFrom(TClass cls) const;
    template <class T>
    bool InheritsFrom() const { return InheritsFrom(&T::staticMetaObject); }

    // Runs BeforeDestruction with the object still whole, then deletes it.
    // Prefer it (or FreeAndNil) to a bare delete for objects whose
    // destruction notifies others.
    void Free();
    // Called by Free before the destructors run; components use it to send
    // their free notifications while every override can still run.
    virtual void BeforeDestruction() {}
};

// ---- class references ----

template <class T>
constexpr TClass ClassOf() { return &T::staticMetaObject; }

QString ClassNameOf(TClass cls);            // "" for nullptr
QString QualifiedClassNameOf(TClass cls);   // "" for nullptr
QString UnitNameOf(TClass cls);             // "" when the class has no namespace
TClass ClassParentOf(TClass cls);           // nullptr for TObject and nullptr
// True when `cls` is `ancestor` or descends from it; false when either is nullptr.
bool InheritsFrom(TClass cls, TClass ancestor);

// The class tree this library knows by name: RegisterClass makes a class
// findable by its name (with or without namespace, case-insensitive).
void RegisterClass(TClass cls);
void UnRegisterClass(TClass cls);
TClass GetClass(const QString& name);   // nullptr when unknown
TClass FindClass(const QString& name);  // raises EClassNotFound "Class %s not found"

// ---- checked casts ----

// True when obj is not null and of class T (or a descendant).
template <class T>
bool Is(const TObject* obj)
{
    return obj && obj->InheritsFrom(&T::staticMetaObject);
}

[[noreturn]] void RaiseInvalidCast();

// The "as" cast: nullptr stays nullptr, an object of another class raises
// EInvalidCast "Invalid class typecast".
template <class T>
T* As(TObject* obj)
{
    if (!obj)
        return nullptr;
    if (!obj->InheritsFrom(&T::staticMetaObject))
        RaiseInvalidCast();
    return static_cast<T*>(obj);
}

template <class T>
const T* As(const TObject* obj)
{
    return As<T>(const_cast<TObject*>(obj));
}

// The unchecked-but-safe cast: nullptr when obj is not of class T.
template <class T>
T* DynamicAs(TObject* obj)
{
    return Is<T>(obj) ? static_cast<T*>(obj) : nullptr;
}

// ---- virtual construction ----

// Creates an instance of `cls` with its own Q_INVOKABLE default constructor.
TObject* CreateObject(TClass cls);
// Creates a component of `cls` (a TComponent descendant) with its
// constructor taking the owner.
TComponent* CreateComponent(TClass cls, TComponent* owner);
// Creates a collection item of `cls` (a TCollectionItem descendant) with its
// constructor taking the collection.
TCollectionItem* CreateCollectionItem(TClass cls, TCollection* collection);
// Whether `cls` declares an invokable constructor of the given argument types.
bool HasDefaultConstructor(TClass cls);
bool HasComponentConstructor(TClass cls);
bool HasCollectionItemConstructor(TClass cls);

// Frees the object (via Free) and sets the pointer to nullptr first, so that
// notifications sent during destruction never see the dying pointer.
template <class T>
void FreeAndNil(T*& obj)
{
    T* temp = obj;
    obj = nullptr;
    if (temp)
        static_cast<TObject*>(temp)->Free();
}

// Free on a possibly null pointer.
inline void FreeObject(TObject* obj)
{
    if (obj)
        obj->Free();
}
