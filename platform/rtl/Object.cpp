/*
 * Answers class questions from Qt meta-objects, keeps a process-wide name-to-class registry, and
 * creates instances from a class reference. The name helpers split the qualified class name at its
 * last "::". The registry stores two lower-cased keys per class, the qualified and the short name.
 * Creation checks the class against the required base, finds the class's own Q_INVOKABLE
 * constructor whose parameter types match exactly, runs it through the meta-object system and
 * returns the new object as a TObject*.
 */
#include "platform/rtl/Object.h"

#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"

#include <QHash>
#include <QMetaMethod>

TObject::~TObject() = default;

QString TObject::ClassName() const { return ClassNameOf(ClassType()); }
QString TObject::QualifiedClassName() const { return QualifiedClassNameOf(ClassType()); }
QString TObject::UnitName() const { return UnitNameOf(ClassType()); }
TClass TObject::ClassParent() const { return ClassParentOf(ClassType()); }
bool TObject::InheritsFrom(TClass cls) const { return ::InheritsFrom(ClassType(), cls); }

void TObject::Free()
{
    // BeforeDestruction runs while the object is still whole, so every override still dispatches;
    // delete then runs the destructors.
    BeforeDestruction();
    delete this;
}

QString QualifiedClassNameOf(TClass cls)
{
    return cls ? QString::fromLatin1(cls->className()) : QString();
}

QString ClassNameOf(TClass cls)
{
    QString name = QualifiedClassNameOf(cls);
    // E.g. "A::B::TItem" has its last "::" at position 4, giving "TItem" here and "A::B" from
    // UnitNameOf.
    int colons = name.lastIndexOf(QLatin1String("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}

QString UnitNameOf(TClass cls)
{
    QString name = QualifiedClassNameOf(cls);
    int colons = name.lastIndexOf(QLatin1String("::"));
    return colons < 0 ? QString() : name.left(colons);
}

TClass ClassParentOf(TClass cls)
{
    return cls ? cls->superClass() : nullptr;
}

bool InheritsFrom(TClass cls, TClass ancestor)
{
    if (!cls || !ancestor)
        return false;
    // The walk starts at cls itself, so a class counts as inheriting from itself.
    for (TClass c = cls; c; c = c->superClass())
        if (c == ancestor)
            return true;
    return false;
}

void RaiseInvalidCast()
{
    throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

// ---- class registry ----

namespace {

QHash<QString, TClass>& ClassRegistry()
{
    // Created on first use and shared by every caller in the process.
    static QHash<QString, TClass> registry;
    return registry;
}

} // namespace

void RegisterClass(TClass cls)
{
    if (!cls)
        return;
    // A later class with the same short or qualified name replaces the earlier entry under that
    // key.
    ClassRegistry().insert(QualifiedClassNameOf(cls).toLower(), cls);
    ClassRegistry().insert(ClassNameOf(cls).toLower(), cls);
}

void UnRegisterClass(TClass cls)
{
    if (!cls)
        return;
    // A key is removed only while it still maps to cls, so another class that has since taken a
    // shared short name stays registered.
    for (const QString& key : {QualifiedClassNameOf(cls).toLower(), ClassNameOf(cls).toLower()})
        if (ClassRegistry().value(key) == cls)
            ClassRegistry().remove(key);
}

TClass GetClass(const QString& name)
{
    // The name is lowered like the stored keys, so lookup ignores case.
    return ClassRegistry().value(name.toLower(), nullptr);
}

TClass FindClass(const QString& name)
{
    TClass cls = GetClass(name);
    if (!cls)
        throw EClassNotFound(QStringLiteral("Class %1 not found").arg(name));
    return cls;
}

// ---- virtual construction ----

namespace {

// The index of cls's own constructor whose parameters are exactly `params`.
int FindConstructor(TClass cls, std::initializer_list<QMetaType> params)
{
    if (!cls)
        return -1;
    // Only the constructors declared by cls itself are searched, and the first one whose parameter
    // count and types all match is taken.
    for (int i = 0; i < cls->constructorCount(); ++i) {
        QMetaMethod ctor = cls->constructor(i);
        if (ctor.parameterCount() != int(params.size()))
            continue;
        int p = 0;
        bool match = true;
        for (QMetaType type : params) {
            // A parameter whose class was incomplete where moc ran has no
            // meta-type of its own; its normalized name still identifies it.
            QMetaType actual = ctor.parameterMetaType(p);
            bool same = actual.isValid() ? actual == type
                                         : ctor.parameterTypeName(p) == QByteArray(type.name());
            match = match && same;
            ++p;
        }
        if (match)
            return i;
    }
    return -1;
}

TObject* Construct(TClass cls, TClass base, std::initializer_list<QMetaType> params, void** args,
                   const char* what)
{
    if (!cls)
        throw EClassError(QStringLiteral("Cannot create an instance of a missing class"));
    // The base check is what makes the final static_cast valid: under the single-inheritance rule
    // a TObject* and the created pointer share an address.
    if (!InheritsFrom(cls, base))
        throw EClassError(QStringLiteral("%1 is not a %2 class").arg(ClassNameOf(cls), ClassNameOf(base)));
    int index = FindConstructor(cls, params);
    if (index < 0)
        throw EClassError(QStringLiteral("Class %1 has no invokable constructor %2")
                              .arg(ClassNameOf(cls), QLatin1String(what)));
    void* created = nullptr;
    // Slot 0 receives the new instance's address; slots from 1 on, filled by the caller, point at
    // the arguments in the order of params.
    args[0] = &created;
    cls->static_metacall(QMetaObject::CreateInstance, index, args);
    return static_cast<TObject*>(created);
}

} // namespace

TObject* CreateObject(TClass cls)
{
    // A single slot: the result only, with no arguments.
    void* args[1];
    return Construct(cls, ClassOf<TObject>(), {}, args, "without arguments");
}

TComponent* CreateComponent(TClass cls, TComponent* owner)
{
    // args[1] points at the local owner, which lives until Construct returns.
    void* args[2] = {nullptr, &owner};
    return static_cast<TComponent*>(Construct(cls, ClassOf<TComponent>(),
                                              {QMetaType::fromType<TComponent*>()}, args,
                                              "taking the owner (TComponent*)"));
}

TCollectionItem* CreateCollectionItem(TClass cls, TCollection* collection)
{
    void* args[2] = {nullptr, &collection};
    return static_cast<TCollectionItem*>(Construct(cls, ClassOf<TCollectionItem>(),
                                                   {QMetaType::fromType<TCollection*>()}, args,
                                                   "taking the collection (TCollection*)"));
}

bool HasDefaultConstructor(TClass cls) { return FindConstructor(cls, {}) >= 0; }

bool HasComponentConstructor(TClass cls)
{
    return FindConstructor(cls, {QMetaType::fromType<TComponent*>()}) >= 0;
}

bool HasCollectionItemConstructor(TClass cls)
{
    return FindConstructor(cls, {QMetaType::fromType<TCollection*>()}) >= 0;
}
