/*
 * Serializes a component tree to a stream and rebuilds it from one. TWriter walks a root
 * component: its published properties found by reflection, then the data its DefineProperties
 * declares, then its stored children, writing each value as a type byte followed by little-endian
 * data. TReader consumes the same layout. It sets properties, finds or creates children by name
 * and class, and collects component references as fixups that are resolved only after the whole
 * root is read. Every list ends with a vaNull byte, and names are short strings with a one-byte
 * length and no type byte.
 */
#include "platform/rtl/Filer.h"

#include "platform/rtl/Collection.h"
#include "platform/rtl/ReadLimit.h"
#include "platform/rtl/Reflection.h"
#include "platform/rtl/Strings.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// ReadSignature matches these four bytes exactly; no terminator follows them.
const char Signature[4] = {'T', 'P', 'F', '0'};

// Decides whether WriteString can use one byte per character: any UTF-16 unit of 0x80 or above
// sends the text to the UTF-8 form instead.
bool IsAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Converting to little-endian first gives the same stream layout on any host; GetLE undoes it on
// reading.
template <class T>
void PutLE(TStream* stream, T value)
{
    T le = qToLittleEndian(value);
    stream->WriteBuffer(&le, sizeof le);
}

// The persistent object a class-kind property holds, if any.
TPersistent* PersistentOf(TObject* object)
{
    return DynamicAs<TPersistent>(object);
}

// The name under which a referenced component is written: its name among
// the root's components, or "Owner.Name" for a component of another owner.
QString ReferenceName(TComponent* root, TComponent* component)
{
    // The root itself, a component the root owns and an ownerless one are written by bare name,
    // e.g. Button1. A component owned by another component Frame1 is written as Frame1.Button1,
    // which ResolveFixups splits back into two parts.
    if (component == root || component->Owner() == root || !component->Owner())
        return component->Name();
    return component->Owner()->Name() + u'.' + component->Name();
}

} // namespace

// ---- TWriter ----

TWriter::TWriter(TStream* Stream) : FStream(Stream) {}

void TWriter::WriteSignature()
{
    WriteRaw(Signature, 4);
}

void TWriter::WriteRootComponent(TComponent* Root)
{
    // FRoot has to be set before any property is written, because ReferenceName uses it to decide
    // how component references are spelled.
    FRoot = Root;
    WriteSignature();
    WriteComponent(Root);
}

void TWriter::WriteComponent(TComponent* Component)
{
    // When WriteComponent is called without WriteRootComponent, the first component written
    // becomes the root for reference names.
    if (!FRoot)
        FRoot = Component;
    // Remembers whether csWriting was already set, so a nested write does not clear a flag its
    // caller still relies on; the flag is cleared on both the normal and the exceptional path.
    bool wasWriting = Component->ComponentState().testFlag(csWriting);
    Component->IncludeState(csWriting);
    try {
        WriteStr(Component->ClassName());
        WriteStr(Component->Name());
        WriteProperties(Component);
        // The first vaNull closes the property list, children follow, and the second vaNull closes
        // the child list, the order ReadComponentBody expects.
        WriteListEnd();
        for (int i = 0; i < Component->ComponentCount(); ++i) {
            TComponent* child = Component->Components(i);
            if (Component->IsChildStored(child))
                WriteComponent(child);
        }
        WriteListEnd();
    } catch (...) {
        if (!wasWriting)
            Component->ExcludeState(csWriting);
        throw;
    }
    if (!wasWriting)
        Component->ExcludeState(csWriting);
}

// Published properties come first, then DefineProperties data. FPropPath holds the prefix during
// that call so DefineProperty names a sub-object's data with it, e.g. Font.Data. It is restored
// afterwards so the prefix does not leak to the parent.
void TWriter::WriteProperties(TPersistent* Instance, const QString& Prefix)
{
    for (PPropInfo info : GetPropList(Instance))
        WriteProperty(Instance, info, Prefix);
    QString saved = FPropPath;
    FPropPath = Prefix;
    Instance->DefineProperties(this);
    FPropPath = saved;
}

void TWriter::DefineProperty(const QString& Name, const TReaderProc&, const TWriterProc& WriteData, bool HasData)
{
    // With no data not even the name is written, so the reader never meets it.
    if (!HasData || !WriteData)
        return;
    WriteStr(FPropPath + Name);
    WriteData(this);
}

void TWriter::DefineBinaryProperty(const QString& Name, const TStreamProc&, const TStreamProc& WriteData,
                                   bool HasData)
{
    if (!HasData || !WriteData)
        return;
    // The data is gathered in a memory stream first because WriteBinary needs its length before
    // the bytes.
    TMemoryStream data;
    WriteData(&data);
    WriteStr(FPropPath + Name);
    WriteBinary(data.Data());
}

void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo* Info, const QString& Prefix)
{
    if (!Info->IsStored(Instance))
        return;
    const QString name = Prefix + Info->Name();
    // Class-kind properties skip the HasSetter and IsDefaultValue test below, so a read-only
    // sub-object or collection property is still written through its contents.
    if (Info->Kind() == tkClass) {
        TObject* object = GetObjectProp(Instance, Info);
        if (auto* component = DynamicAs<TComponent>(object)) {
            // A sub-component owned by this instance is written inline under prefixed names. Any
            // other component is written only as a reference name, and only when the property can
            // be assigned on reading.
            if (component->IsSubComponent() && component->Owner() == Instance) {
                WriteProperties(component, name + u'.');
            } else if (Info->HasSetter()) {
                WriteStr(name);
                WriteIdent(ReferenceName(FRoot, component));
            }
        } else if (auto* collection = DynamicAs<TCollection>(object)) {
            WriteStr(name);
            WriteValue(vaCollection);
            WriteCollection(collection);
        } else if (TPersistent* persistent = PersistentOf(object)) {
            WriteProperties(persistent, name + u'.');
        }
        return;
    }
    // Only values that differ from the declared default are written, so on reading such properties
    // keep whatever the constructor set.
    if (!Info->HasSetter() || Info->IsDefaultValue(Instance))
        return;
    switch (Info->Kind()) {
    case tkInteger:
    case tkInt64:
        WriteStr(name);
        WriteInteger(GetOrdProp(Instance, Info));
        break;
    case tkChar:
    case tkWChar:
        WriteStr(name);
        // The ordinal is stored as a one-character string holding a single UTF-16 unit.
        WriteString(QString(QChar(char16_t(GetOrdProp(Instance, Info)))));
        break;
    case tkEnumeration:
        WriteStr(name);
        // Boolean enumerations use vaTrue or vaFalse; other enumerations are written as their
        // identifier.
        if (Info->ExactType() == etBoolean)
            WriteBoolean(GetOrdProp(Instance, Info) != 0);
        else
            WriteIdent(GetEnumProp(Instance, Info));
        break;
    case tkSet:
        WriteStr(name);
        // The comma-separated set text, e.g. "akLeft,akTop", becomes two member strings. An empty
        // set writes vaSet and the terminator only.
        WriteSet(GetSetProp(Instance, Info).split(u',', Qt::SkipEmptyParts));
        break;
    case tkFloat: {
        Variant value = GetPropValue(Instance, Info);
        WriteStr(name);
        // ExactType picks the encoding; any float type not listed is written as a double.
        switch (Info->ExactType()) {
        case etSingle: WriteSingle(value.AsSingle()); break;
        case etCurrency: WriteCurrency(value.AsCurrency()); break;
        case etDate: case etTime: case etDateTime: WriteDate(value.AsDateTime()); break;
        default: WriteDouble(value.AsDouble()); break;
        }
        break;
    }
    case tkUString:
    case tkString:
    case tkLString:
        WriteStr(name);
        WriteString(GetStrProp(Instance, Info));
        break;
    case tkWString:
        WriteStr(name);
        WriteWideString(GetStrProp(Instance, Info));
        break;
    case tkVariant:
        WriteStr(name);
        WriteVariant(GetPropValue(Instance, Info));
        break;
    case tkDynArray:
        if (Info->ExactType() == etBytes) {
            WriteStr(name);
            WriteBinary(GetPropValue(Instance, Info).AsBytes());
        }
        break;
    default:
        break;  // methods, interfaces, pointers and records are not streamed
    }
}

// Each item is its own vaList…vaNull block, and a final vaNull ends the collection. No item index
// is written, though ReadCollection accepts one.
void TWriter::WriteCollection(TCollection* Collection)
{
    for (int i = 0; i < Collection->Count(); ++i) {
        WriteListBegin();
        WriteProperties(Collection->Items(i));
        WriteListEnd();
    }
    WriteListEnd();
}

void TWriter::WriteInteger(Int64 Value)
{
    // The smallest fitting type is chosen: 100 becomes vaInt8 plus one byte, 1000 vaInt16 plus
    // two, 100000 vaInt32 plus four, and 5000000000 vaInt64 plus eight.
    if (Value >= -128 && Value <= 127) {
        WriteValue(vaInt8);
        PutLE<int8_t>(FStream, int8_t(Value));
    } else if (Value >= -32768 && Value <= 32767) {
        WriteValue(vaInt16);
        PutLE<int16_t>(FStream, int16_t(Value));
    } else if (Value >= INT32_MIN && Value <= INT32_MAX) {
        WriteValue(vaInt32);
        PutLE<int32_t>(FStream, int32_t(Value));
    } else {
        WriteValue(vaInt64);
        PutLE<int64_t>(FStream, Value);
    }
}

void TWriter::WriteDouble(double Value)
{
    WriteValue(vaDouble);
    PutLE<double>(FStream, Value);
}

void TWriter::WriteSingle(float Value)
{
    WriteValue(vaSingle);
    PutLE<float>(FStream, Value);
}

void TWriter::WriteCurrency(Currency Value)
{
    WriteValue(vaCurrency);
    // Currency is written as its raw 64-bit integer, which Currency::FromRaw reads back.
    PutLE<int64_t>(FStream, Value.Raw());
}

void TWriter::WriteDate(TDateTime Value)
{
    WriteValue(vaDate);
    PutLE<double>(FStream, Value.Value);
}

void TWriter::WriteString(const QString& Value)
{
    // ASCII text takes one byte per character: up to 255 bytes as vaString with a one-byte length,
    // longer as vaLString with a 32-bit length. A 300-character ASCII string is vaLString, 300,
    // then the bytes. Other text is vaUTF8String with a 32-bit byte count.
    if (IsAscii(Value)) {
        QByteArray bytes = Value.toLatin1();
        if (bytes.size() <= 255) {
            WriteValue(vaString);
            WriteByte(Byte(bytes.size()));
        } else {
            WriteValue(vaLString);
            PutLE<int32_t>(FStream, int32_t(bytes.size()));
        }
        WriteRaw(bytes.constData(), int(bytes.size()));
        return;
    }
    QByteArray utf8 = Value.toUtf8();
    WriteValue(vaUTF8String);
    PutLE<int32_t>(FStream, int32_t(utf8.size()));
    WriteRaw(utf8.constData(), int(utf8.size()));
}

void TWriter::WriteWideString(const QString& Value)
{
    WriteValue(vaWString);
    // The count is in UTF-16 units, not bytes: "Hi" is vaWString, 2, then four bytes. On reading,
    // the count is multiplied by two.
    PutLE<int32_t>(FStream, int32_t(Value.size()));
    for (QChar c : Value)
        PutLE<uint16_t>(FStream, c.unicode());
}

void TWriter::WriteIdent(const QString& Ident)
{
    // nil, False and True in any letter case get their own one-byte types. An empty identifier is
    // also written as vaNil, which ReadIdent returns as "nil".
    if (Ident.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0 || Ident.isEmpty())
        WriteValue(vaNil);
    else if (Ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        WriteValue(vaFalse);
    else if (Ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        WriteValue(vaTrue);
    else {
        WriteValue(vaIdent);
        WriteStr(Ident);
    }
}

// Members are trimmed because the set text may hold spaces after commas; the closing empty string
// is the terminator ReadSet stops at.
void TWriter::WriteSet(const QStringList& Members)
{
    WriteValue(vaSet);
    for (const QString& member : Members)
        WriteStr(member.trimmed());
    WriteStr(QString());
}

void TWriter::WriteBinary(const QByteArray& Bytes)
{
    WriteValue(vaBinary);
    PutLE<int32_t>(FStream, int32_t(Bytes.size()));
    WriteRaw(Bytes.constData(), int(Bytes.size()));
}

// All integer kinds share WriteInteger, so their original width is not kept: ReadVariant returns
// int for the 8-, 16- and 32-bit forms and Int64 for vaInt64.
void TWriter::WriteVariant(const Variant& Value)
{
    switch (Value.VType()) {
    case varEmpty: WriteValue(vaNil); return;
    case varNull: WriteValue(vaNull); return;
    case varBoolean: WriteBoolean(Value.AsBoolean()); return;
    case varShortInt: case varByte: case varSmallint: case varWord: case varInteger:
    case varLongWord: case varInt64:
        WriteInteger(Value.AsInt64());
        return;
    case varSingle: WriteSingle(Value.AsSingle()); return;
    case varDouble: WriteDouble(Value.AsDouble()); return;
    case varCurrency: WriteCurrency(Value.AsCurrency()); return;
    case varDate: WriteDate(Value.AsDateTime()); return;
    case varOleStr: WriteWideString(Value.AsString()); return;
    case varString: case varUString: WriteString(Value.AsString()); return;
    default: break;
    }
    // A byte-array variant is the only array kind written; every other kind reaches the error.
    if (Value.VType() == (varArray | varByte)) {
        WriteBinary(Value.AsBytes());
        return;
    }
    throw EWriteError(QStringLiteral("Cannot write a variant of type %1").arg(VarTypeAsText(Value.VType())));
}

// Names and identifiers are written as a one-byte UTF-8 length with no type byte. Text above 255
// bytes raises EWriteError rather than being cut.
void TWriter::WriteStr(const QString& Value)
{
    QByteArray bytes = Value.toUtf8();
    if (bytes.size() > 255)
        throw EWriteError(QStringLiteral("Name too long to write: %1").arg(Value.left(40)));
    WriteByte(Byte(bytes.size()));
    WriteRaw(bytes.constData(), int(bytes.size()));
}

// ---- TReader ----

namespace {

[[noreturn]] void InvalidFormat()
{
    throw EReadError(QStringLiteral("Invalid stream format"));
}

template <class T>
T GetLE(TStream* stream)
{
    T value;
    stream->ReadBuffer(&value, sizeof value);
    return qFromLittleEndian(value);
}

[[noreturn]] void OutOfMemory(Int64 size)
{
    throw EReadError(QStringLiteral("Not enough memory for a value of %1 bytes").arg(size));
}

// The length that follows a value's type byte, checked against the bytes the
// stream still holds (and the read limit) before anything is allocated for
// it: a damaged or hostile length must not become a huge allocation.
Int64 GetLength(TStream* stream, int unitSize)
{
    const int32_t count = GetLE<int32_t>(stream);
    if (count < 0)
        InvalidFormat();
    // The count is widened to 64 bits before multiplying, so count times unit size cannot
    // overflow. For example, count 10 with unitSize 2 is 20 bytes; with only 12 bytes left after
    // the length, the read fails before any allocation.
    const Int64 size = Int64(count) * unitSize;
    const Int64 remaining = stream->Size() - stream->Position();
    if (size > remaining)
        throw EReadError(QStringLiteral("Invalid stream format: a value of %1 bytes where %2 remain")
                             .arg(size)
                             .arg(remaining));
    if (size > MaxReadSize())
        throw EReadError(QStringLiteral("A value of %1 bytes is more than %2").arg(size).arg(ReadLimitText()));
    // The count in units is returned, not the byte size, so a wide-string caller multiplies by two
    // itself.
    return count;
}

// The next size bytes, their length already checked.
QByteArray GetBytes(TStream* stream, Int64 size)
{
    QByteArray bytes;
    try {
        // A bad_alloc from resize on a large but in-range length is turned into EReadError, so
        // callers see one exception family.
        bytes.resize(qsizetype(size));
    } catch (const std::bad_alloc&) {
        OutOfMemory(size);
    }
    stream->ReadBuffer(bytes.data(), size);
    return bytes;
}

// Text from bytes, running out of memory raised as a read error.
template <class Decode>
QString GetText(const QByteArray& bytes, Decode decode)
{
    try {
        return decode(bytes);
    } catch (const std::bad_alloc&) {
        OutOfMemory(bytes.size());
    }
}

// An 80-bit extended float (little-endian: 64-bit mantissa with explicit
// integer bit, then sign and 15-bit exponent) as a double.
double ExtendedToDouble(const unsigned char bytes[10])
{
    uint64_t mantissa;
    std::memcpy(&mantissa, bytes, 8);
    mantissa = qFromLittleEndian(mantissa);
    uint16_t signExp = uint16_t(bytes[8] | (bytes[9] << 8));
    bool negative = signExp & 0x8000;
    int exponent = signExp & 0x7FFF;
    double value;
    // Zero exponent and zero mantissa give zero (the sign is applied below). Exponent 0x7FFF is
    // infinity when the mantissa holds at most the explicit integer bit, which the left shift
    // drops, and NaN otherwise.
    if (exponent == 0 && mantissa == 0)
        value = 0;
    else if (exponent == 0x7FFF)
        value = (mantissa << 1) ? std::nan("") : INFINITY;
    else
        value = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return negative ? -value : value;
}

} // namespace

TReader::TReader(TStream* Stream) : FStream(Stream) {}

Byte TReader::ReadByte()
{
    Byte b;
    FStream->ReadBuffer(&b, 1);
    return b;
}

void TReader::ReadSignature()
{
    char signature[4];
    // Read is used, not ReadBuffer, so a stream shorter than four bytes gives the same
    // invalid-format error as a wrong signature.
    if (FStream->Read(signature, 4) != 4 || std::memcmp(signature, Signature, 4) != 0)
        InvalidFormat();
}

TValueType TReader::ReadValue()
{
    Byte b = ReadByte();
    // vaDouble is the last enumerator, so any byte above it is no known type and is rejected at
    // once.
    if (b > vaDouble)
        InvalidFormat();
    return TValueType(b);
}

TValueType TReader::NextValue()
{
    // A peek, not a read: at the end of a property list the next byte may be
    // the length of a property name, which is no value type, so it is not checked here.
    const Byte b = ReadByte();
    // Stepping back one byte leaves the position unchanged, so the caller's next read sees this
    // byte again.
    FStream->Seek(-1, soCurrent);
    return TValueType(b);
}

bool TReader::EndOfList()
{
    // Each list entry starts with a name's length byte, and any nonempty name starts with a
    // nonzero byte, so only the closing vaNull reads as zero.
    return NextValue() == vaNull;
}

void TReader::ReadListBegin()
{
    if (ReadValue() != vaList)
        InvalidFormat();
}

void TReader::ReadListEnd()
{
    if (ReadValue() != vaNull)
        InvalidFormat();
}

QString TReader::ReadStr()
{
    // One length byte caps the read at 255 bytes, so no check against the stream is needed before
    // allocating.
    Byte length = ReadByte();
    QByteArray bytes(length, Qt::Uninitialized);
    ReadRaw(bytes.data(), length);
    return QString::fromUtf8(bytes);
}

Int64 TReader::ReadInteger()
{
    switch (ReadValue()) {
    case vaInt8: return GetLE<int8_t>(FStream);
    case vaInt16: return GetLE<int16_t>(FStream);
    case vaInt32: return GetLE<int32_t>(FStream);
    case vaInt64: return GetLE<int64_t>(FStream);
    default: InvalidFormat();
    }
}

bool TReader::ReadBoolean()
{
    // Any value type other than vaTrue reads as false, and the type byte is consumed either way.
    return ReadValue() == vaTrue;
}

double TReader::ReadFloat()
{
    // Going through ReadVariant accepts any encoding the variant reports as numeric or float,
    // which AsDouble then converts.
    Variant value = ReadVariant();
    if (!value.IsNumeric() && !value.IsFloat())
        InvalidFormat();
    return value.AsDouble();
}

Currency TReader::ReadCurrency()
{
    return ReadVariant().AsCurrency();
}

TDateTime TReader::ReadDate()
{
    return ReadVariant().AsDateTime();
}

QString TReader::ReadString()
{
    // Any encoding that ReadVariant returns as a string is accepted, so the writer's choice
    // between short, long, UTF-8 and wide forms does not matter here.
    Variant value = ReadVariant();
    if (!value.IsString())
        InvalidFormat();
    return value.AsString();
}

QString TReader::ReadIdent()
{
    switch (ReadValue()) {
    case vaIdent: return ReadStr();
    case vaFalse: return QStringLiteral("False");
    case vaTrue: return QStringLiteral("True");
    case vaNil: return QStringLiteral("nil");
    case vaNull: return QStringLiteral("Null");
    default: InvalidFormat();
    }
}

QStringList TReader::ReadSet()
{
    if (ReadValue() != vaSet)
        InvalidFormat();
    QStringList members;
    // Member names are read up to the empty string that WriteSet appends.
    for (QString name = ReadStr(); !name.isEmpty(); name = ReadStr())
        members.append(name);
    return members;
}

QByteArray TReader::ReadBinary()
{
    if (ReadValue() != vaBinary)
        InvalidFormat();
    return GetBytes(FStream, GetLength(FStream, 1));
}

Variant TReader::ReadVariant()
{
    TValueType type = ReadValue();
    switch (type) {
    case vaNil: return Variant();
    case vaNull: return Null();
    case vaFalse: return Variant(false);
    case vaTrue: return Variant(true);
    case vaInt8: return Variant(int(GetLE<int8_t>(FStream)));
    case vaInt16: return Variant(int(GetLE<int16_t>(FStream)));
    case vaInt32: return Variant(int(GetLE<int32_t>(FStream)));
    case vaInt64: return Variant(GetLE<int64_t>(FStream));
    case vaSingle: return Variant(GetLE<float>(FStream));
    case vaDouble: return Variant(GetLE<double>(FStream));
    case vaExtended: {
        unsigned char bytes[10];
        ReadRaw(bytes, 10);
        return Variant(ExtendedToDouble(bytes));
    }
    case vaCurrency: return Variant(Currency::FromRaw(GetLE<int64_t>(FStream)));
    case vaDate: return Variant(TDateTime(GetLE<double>(FStream)));
    case vaIdent: return Variant(ReadStr());
    case vaString: {
        Byte length = ReadByte();
        QByteArray bytes(length, Qt::Uninitialized);
        ReadRaw(bytes.data(), length);
        // Short-string bytes are decoded as ANSI; the writer uses this form only for ASCII text.
        return Variant(DecodeText(bytes, teANSI));
    }
    default: break;
    }
    // The remaining kinds carry a length first.
    switch (type) {
    case vaLString:
    case vaUTF8String: {
        // GetLength checks the length before GetBytes allocates. vaLString bytes are decoded as
        // ANSI, vaUTF8String bytes as UTF-8.
        const QByteArray bytes = GetBytes(FStream, GetLength(FStream, 1));
        if (type == vaUTF8String)
            return Variant(GetText(bytes, [](const QByteArray& b) { return QString::fromUtf8(b); }));
        return Variant(GetText(bytes, [](const QByteArray& b) { return DecodeText(b, teANSI); }));
    }
    case vaWString: {
        // GetLength returns the count in UTF-16 units, so the byte size is doubled here: a count
        // of 3 reads 6 bytes.
        const QByteArray bytes = GetBytes(FStream, GetLength(FStream, 2) * 2);
        QString text = GetText(bytes, [](const QByteArray& b) {
            QString units(b.size() / 2, Qt::Uninitialized);
            qFromLittleEndian<char16_t>(b.constData(), units.size(), units.data());
            return units;
        });
        // Kept as a wide-string variant, so WriteVariant writes it back as vaWString.
        return Variant::FromString(text, varOleStr);
    }
    case vaBinary: {
        // ReadBinary and ReadSet check the type byte themselves, so the stream steps back over the
        // byte already consumed.
        FStream->Seek(-1, soCurrent);
        return Variant(ReadBinary());
    }
    case vaSet: {
        FStream->Seek(-1, soCurrent);
        return Variant(ReadSet().join(u','));
    }
    default: InvalidFormat();
    }
}

void TReader::SkipValue()
{
    // Lists and collections are walked entry by entry because their length is not stored. Every
    // other value is read with ReadVariant and discarded.
    switch (NextValue()) {
    case vaList: {
        ReadValue();
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        return;
    }
    case vaCollection: {
        ReadValue();
        while (!EndOfList()) {
            TValueType next = NextValue();
            // An optional leading item index is consumed as ReadCollection does, then the item's
            // name/value pairs are skipped.
            if (next == vaInt8 || next == vaInt16 || next == vaInt32)
                ReadInteger();
            ReadListBegin();
            while (!EndOfList()) {
                ReadStr();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        return;
    }
    default: ReadVariant(); return;
    }
}

void TReader::ReadRootComponent(TComponent* Root)
{
    FRoot = Root;
    // Fixups left from an earlier read with this reader are dropped so they are not applied to the
    // new root.
    FFixups.clear();
    ReadSignature();
    Root->BeginLoading();
    try {
        ReadStr();  // the class name: the root is the caller's instance
        QString name = ReadStr();
        // The stored name replaces the root's name only when they differ.
        if (name != Root->Name())
            Root->SetName(name);
        ReadComponentBody(Root);
        // Fixups are resolved inside the loading bracket, after every owned component exists, so
        // references to components that come later in the stream can be found.
        ResolveFixups();
    } catch (const std::bad_alloc&) {
        Root->EndLoading();
        throw EReadError(QStringLiteral("Not enough memory to read %1").arg(Root->Name()));
    } catch (...) {
        Root->EndLoading();
        throw;
    }
    Root->EndLoading();
}

void TReader::ReadComponentBody(TComponent* Component)
{
    // The component's name becomes the owner text in error messages, e.g. "Error reading
    // Form1.Caption: …".
    ReadProperties(Component, Component->Name());
    ReadListEnd();
    while (!EndOfList()) {
        QString className = ReadStr();
        QString name = ReadStr();
        // An existing child of the same name and class (letter case ignored) is reused and its
        // properties overwritten; an unnamed entry always gets a new component.
        TComponent* child = name.isEmpty() ? nullptr : Component->FindComponent(name);
        if (!child || child->ClassName().compare(className, Qt::CaseInsensitive) != 0) {
            // A child with the same name but a different class is an error rather than being
            // replaced.
            if (child)
                throw EReadError(QStringLiteral("A component named %1 already exists").arg(name));
            child = CreateComponent(FindClass(className), Component);
            child->SetName(name);
        }
        ReadComponentBody(child);
    }
    ReadListEnd();
}

void TReader::ReadProperties(TPersistent* Instance, const QString& Owner)
{
    while (!EndOfList())
        ReadProperty(Instance, Owner);
}

void TReader::ReadProperty(TPersistent* Instance, const QString& Owner)
{
    const QString path = ReadStr();
    // The prefix is built once so every error raised for this property names it, e.g. "Error
    // reading Form1.Font.Size: …".
    const QString prefix = QStringLiteral("Error reading %1.%2: ").arg(Owner, path);
    auto fail = [&](const QString& reason) -> EReadError { return EReadError(prefix + reason); };
    // Runs one step of reading this property's own value: what fails in it is
    // raised naming the property (a read error keeps its class).
    auto named = [&](const auto& step) {
        try {
            step();
        } catch (EReadError& e) {
            e.SetMessage(prefix + e.Message());
            throw;
        } catch (const Exception& e) {
            throw fail(e.Message());
        } catch (const std::bad_alloc&) {
            throw fail(QStringLiteral("Not enough memory"));
        }
    };
    // A dotted path walks sub-objects: Font.Size reads Instance's Font property, requires it to
    // hold a persistent object, and sets Size on that object. A missing or non-object step fails
    // naming that step.
    QStringList parts = path.split(u'.');
    TPersistent* target = Instance;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        PPropInfo step = GetPropInfo(target, parts[i]);
        TPersistent* next = step && step->Kind() == tkClass ? PersistentOf(GetObjectProp(target, step)) : nullptr;
        if (!next)
            throw fail(QStringLiteral("Property %1 does not exist").arg(parts[i]));
        target = next;
    }
    PPropInfo info = GetPropInfo(target, parts.last());
    if (!info) {
        // Perhaps data the object defines itself.
        FDefinedName = parts.last();
        FDefinedFound = false;
        named([&] { target->DefineProperties(this); });
        if (FDefinedFound)
            return;
        throw fail(QStringLiteral("Property %1 does not exist").arg(parts.last()));
    }
    if (info->Kind() == tkClass) {
        TValueType next = vaNull;
        // Only a peek, so the type byte stays in the stream for whichever branch reads it.
        named([&] { next = NextValue(); });
        if (next == vaCollection) {
            // The vaCollection byte is consumed here, so ReadCollection starts at the first item.
            ReadValue();
            auto* collection = DynamicAs<TCollection>(GetObjectProp(target, info));
            if (!collection)
                throw fail(QStringLiteral("Property %1 is not a collection").arg(info->Name()));
            // The properties of its items name themselves.
            ReadCollection(collection, Owner + u'.' + path);
        } else if (next == vaNil) {
            named([&] {
                ReadValue();
                SetObjectProp(target, info, nullptr);
            });
        } else {
            // The name is stored rather than looked up, since the component may appear later in
            // the stream; ResolveFixups assigns it after the root is read.
            named([&] { FFixups.push_back({target, info, ReadIdent(), Owner + u'.' + path}); });
        }
        return;
    }
    // Every other kind gets the variant as read; any failure SetPropValue raises is reported with
    // the property's name.
    named([&] { SetPropValue(target, info, ReadVariant()); });
}

void TReader::ReadCollection(TCollection* Collection, const QString& Owner)
{
    // BeginUpdate is matched by EndUpdate on both the normal and the exceptional path.
    Collection->BeginUpdate();
    try {
        // Existing items are cleared only when the stream holds at least one, so a stored empty
        // collection leaves the current items in place.
        if (!EndOfList())
            Collection->Clear();
        int index = 0;
        while (!EndOfList()) {
            TValueType next = NextValue();
            if (next == vaInt8 || next == vaInt16 || next == vaInt32)
                ReadInteger();  // an item order some writers put first
            TCollectionItem* item = Collection->Add();
            ReadListBegin();
            // Errors in an item name it by index, e.g. Form1.Columns[2].Width.
            ReadProperties(item, QStringLiteral("%1[%2]").arg(Owner).arg(index++));
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        Collection->EndUpdate();
        throw;
    }
    Collection->EndUpdate();
}

void TReader::DefineProperty(const QString& Name, const TReaderProc& ReadData, const TWriterProc&, bool)
{
    // Only the first matching definition is read (letter case ignored); later ones with the same
    // name are passed over.
    if (FDefinedFound || !ReadData || Name.compare(FDefinedName, Qt::CaseInsensitive) != 0)
        return;
    FDefinedFound = true;
    ReadData(this);
}

void TReader::DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData, const TStreamProc&, bool)
{
    if (FDefinedFound || !ReadData || Name.compare(FDefinedName, Qt::CaseInsensitive) != 0)
        return;
    FDefinedFound = true;
    // The bytes arrive as a vaBinary value and are handed to ReadData through a bytes stream built
    // over them.
    TBytesStream data(ReadBinary());
    ReadData(&data);
}

void TReader::ResolveFixups()
{
    std::vector<TFixup> fixups;
    // Swapping empties FFixups first, so a later call never applies this list again, even if an
    // assignment throws.
    fixups.swap(FFixups);
    for (const TFixup& fixup : fixups) {
        TComponent* found = nullptr;
        QStringList parts = fixup.Name.split(u'.');
        // One part names the root itself or one of the root's components. Two parts are
        // Owner.Name, where Owner is the root or one of its components. Three or more parts never
        // match and raise the error below.
        if (parts.size() == 1) {
            found = fixup.Name.compare(FRoot->Name(), Qt::CaseInsensitive) == 0 ? FRoot
                                                                                : FRoot->FindComponent(fixup.Name);
        } else if (parts.size() == 2) {
            TComponent* owner = parts[0].compare(FRoot->Name(), Qt::CaseInsensitive) == 0
                                    ? FRoot
                                    : FRoot->FindComponent(parts[0]);
            found = owner ? owner->FindComponent(parts[1]) : nullptr;
        }
        if (!found)
            throw EReadError(QStringLiteral("Error reading %1: Invalid property value %2 (no such component)")
                                 .arg(fixup.Owner, fixup.Name));
        // Errors from the assignment are reported with the property path recorded when the fixup
        // was made.
        try {
            SetObjectProp(static_cast<TObject*>(fixup.Instance), fixup.Info, found);
        } catch (const Exception& e) {
            throw EReadError(QStringLiteral("Error reading %1: %2").arg(fixup.Owner, e.Message()));
        }
    }
}

// ---- stream helpers ----

void WriteComponent(TStream* Stream, TComponent* Instance)
{
    // A new writer per call starts with a fresh root and an empty property prefix.
    TWriter writer(Stream);
    writer.WriteRootComponent(Instance);
}

void ReadComponent(TStream* Stream, TComponent* Instance)
{
    TReader reader(Stream);
    reader.ReadRootComponent(Instance);
}
