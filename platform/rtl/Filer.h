#pragma once
// Component streaming in the platform's binary component format.
//
// A stream starts with the signature "TPF0" and holds one component: its
// class name, its name, its stored published properties and, after them,
// the components it owns (each the same way), each list closed by a zero
// byte. Values carry a type byte (TValueType) as on the platform.
//
// Which properties are written: published properties with a setter, plus
// read-only properties that hold a persistent sub-object (written through
// "Property.SubProperty" names) or a collection (its items with their
// properties); each only when IsStored and not
// IsDefaultValue (Reflection.h: PM_DEFAULT, PM_STORED). A property holding
// a component that is not a sub-component is written as that component's
// name. Methods, interfaces, pointers and records are not written. After its
// published properties an object writes what its DefineProperties declares
// (a string list its lines as "Strings").
//
// Reading sets the properties it finds (EReadError "Error reading
// <component>.<property>: <reason>" for a property the class does not have
// or a value it cannot take); owned components are created by their
// registered class (RegisterClass) or found by name when they exist. A
// length in the stream is checked against the bytes it still holds (and
// MaxReadSize, ReadLimit.h) before anything is allocated; a value that
// cannot be read, memory running out included, raises EReadError naming the
// property. The
// root and everything it owns are in a loading bracket while reading
// (csLoading, csReading; Loaded runs at the end) and marked csWriting while
// written.

#include "platform/rtl/Component.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Variant.h"

#include <QStringList>
#include <functional>
#include <vector>

enum TValueType : Byte {
    vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue,
    vaBinary, vaSet, vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString,
    vaInt64, vaUTF8String, vaDouble
};

class TCollection;
class TStringsBase;
class TPropInfo;
class TReader;
class TWriter;

// What a persistent object's DefineProperties talks to: a writer or a reader.
class TFiler : public TObject
{
    Q_GADGET PM_OBJECT
public:
    using TReaderProc = std::function<void(TReader* Reader)>;
    using TWriterProc = std::function<void(TWriter* Writer)>;
    using TStreamProc = std::function<void(TStream* Stream)>;

    // A property of the object's own making, stored under Name: the writer
    // calls WriteData when HasData; the reader calls ReadData when it meets
    // the name.
    virtual void DefineProperty(const QString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                                bool HasData) = 0;
    // The same with the data as a block of bytes.
    virtual void DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData,
                                      const TStreamProc& WriteData, bool HasData) = 0;
};

// Writes components to a stream.
class TWriter : public TFiler
{
    Q_GADGET PM_OBJECT
public:
    explicit TWriter(TStream* Stream);

    void DefineProperty(const QString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

    // Signature, then Root as the root component.
    void WriteRootComponent(TComponent* Root);
    void WriteComponent(TComponent* Component);
    // The stored properties of Instance (for a sub-object, under Prefix).
    void WriteProperties(TPersistent* Instance, const QString& Prefix = QString());
    void WriteCollection(TCollection* Collection);

    // ---- values ----
    void WriteValue(TValueType Value) { WriteByte(Byte(Value)); }
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    void WriteInteger(Int64 Value);
    void WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }
    void WriteDouble(double Value);
    void WriteSingle(float Value);
    void WriteCurrency(Currency Value);
    void WriteDate(TDateTime Value);
    void WriteString(const QString& Value);
    void WriteWideString(const QString& Value);
    void WriteIdent(const QString& Ident);
    void WriteSet(const QStringList& Members);
    void WriteBinary(const QByteArray& Bytes);
    void WriteVariant(const Variant& Value);
    void WriteStr(const QString& Value);  // a short string without type byte
    void WriteSignature();

private:
    void WriteByte(Byte Value) { FStream->WriteBuffer(&Value, 1); }
    void WriteRaw(const void* Data, int Size) { FStream->WriteBuffer(Data, Size); }
    void WriteProperty(TPersistent* Instance, const TPropInfo* Info, const QString& Prefix);

    TStream* FStream;
    TComponent* FRoot = nullptr;
    QString FPropPath;  // prefix of the object whose DefineProperties runs
};

// Reads components from a stream.
class TReader : public TFiler
{
    Q_GADGET PM_OBJECT
public:
    explicit TReader(TStream* Stream);

    void DefineProperty(const QString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

    // Reads the root component into Root (which must be of the stored class
    // or a descendant), inside a loading bracket.
    void ReadRootComponent(TComponent* Root);

    // ---- values ----
    TValueType ReadValue();
    TValueType NextValue();
    bool EndOfList();
    void ReadListBegin();
    void ReadListEnd();
    Int64 ReadInteger();
    bool ReadBoolean();
    double ReadFloat();
    Currency ReadCurrency();
    TDateTime ReadDate();
    QString ReadString();
    QString ReadIdent();
    QStringList ReadSet();
    QByteArray ReadBinary();
    Variant ReadVariant();
    QString ReadStr();
    // Skips one value of any type.
    void SkipValue();
    void ReadSignature();

private:
    void ReadComponentBody(TComponent* Component);
    void ReadProperties(TPersistent* Instance, const QString& Owner);
    void ReadProperty(TPersistent* Instance, const QString& Owner);
    void ReadCollection(TCollection* Collection, const QString& Owner);
    Byte ReadByte();
    void ReadRaw(void* Data, int Size) { FStream->ReadBuffer(Data, Size); }

    // A reference to a component by name, resolved once the whole root is
    // read (the component may come later in the stream).
    struct TFixup
    {
        TPersistent* Instance;
        const TPropInfo* Info;
        QString Name;
        QString Owner;
    };
    void ResolveFixups();

    TStream* FStream;
    TComponent* FRoot = nullptr;
    std::vector<TFixup> FFixups;
    QString FDefinedName;   // the name DefineProperties is asked about
    bool FDefinedFound = false;
};

// The platform's TStream.WriteComponent/ReadComponent.
void WriteComponent(TStream* Stream, TComponent* Instance);
void ReadComponent(TStream* Stream, TComponent* Instance);
