#pragma once
// Enumerations and small value types shared by the dataset framework:
// dataset states, data events, field types and kinds, record fetch modes and
// results, bookmark flags and the option sets of locate, resync and field
// definitions.

#include <QByteArray>
#include <QFlags>
#include <QObject>
#include <QString>

// The enumerations live in namespace DB so that Qt's meta-object system knows
// their member names (published properties of fields and field definitions
// use them); every enumeration and its members are also visible at global
// scope, as the platform declares them.
namespace DB {
Q_NAMESPACE

// The state of a dataset. dsInactive is closed; dsBrowse, dsEdit, dsInsert
// and dsSetKey are the states a user sees; the others are temporary states the
// framework enters while it computes fields or examines a record.
enum TDataSetState
{
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter,
    dsNewValue,
    dsOldValue,
    dsCurValue,
    dsBlockRead,
    dsInternalCalc,
    dsOpening
};
Q_ENUM_NS(TDataSetState)

// Notifications a dataset sends to its data sources and through them to the
// data links. The Info argument of TDataSet::DataEvent carries a TField* for
// deFieldChange, deRecordChange and deFocusControl (a TField** there), the
// scroll distance for deDataSetScroll and the prior state for deUpdateState.
enum TDataEvent
{
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
    dePropertyChange,
    deFieldListChange,
    deFocusControl,
    deParentScroll,
    deConnectChange,
    deReconcileError,
    deDisabledStateChange
};
Q_ENUM_NS(TDataEvent)

// Field data types, in the platform's order (stored files and settings may
// hold the ordinal).
enum TFieldType
{
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd,
    ftFixedWideChar,
    ftWideMemo,
    ftOraTimeStamp,
    ftOraInterval,
    ftLongWord,
    ftShortint,
    ftByte,
    ftExtended,
    ftConnection,
    ftParams,
    ftStream,
    ftTimeStampOffset,
    ftObject,
    ftSingle
};
Q_ENUM_NS(TFieldType)
// How a field gets its value: stored data, computed by OnCalcFields,
// looked up in another dataset, or computed and kept by the dataset itself.
enum TFieldKind
{
    fkData,
    fkCalculated,
    fkLookup,
    fkInternalCalc,
    fkAggregate
};
Q_ENUM_NS(TFieldKind)

// Record fetch direction and result (TDataSet::GetRecord).
enum TGetMode
{
    gmCurrent,
    gmNext,
    gmPrior
};
Q_ENUM_NS(TGetMode)

enum TGetResult
{
    grOK,
    grBOF,
    grEOF,
    grError
};
Q_ENUM_NS(TGetResult)

// Where a record buffer stands: on a record, before the first, after the
// last, or a record being inserted.
enum TBookmarkFlag
{
    bfCurrent,
    bfBOF,
    bfEOF,
    bfInserted
};
Q_ENUM_NS(TBookmarkFlag)

// Resync: rmExact fails with "Record not found" when the current record is
// gone; rmCenter puts the current record in the middle of the buffers.
enum TResyncModeItem
{
    rmExact = 0x1,
    rmCenter = 0x2
};
Q_ENUM_NS(TResyncModeItem)
Q_DECLARE_FLAGS(TResyncMode, TResyncModeItem)
Q_DECLARE_OPERATORS_FOR_FLAGS(TResyncMode)

enum TLocateOption
{
    loCaseInsensitive = 0x1,
    loPartialKey = 0x2
};
Q_ENUM_NS(TLocateOption)
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_FLAG_NS(TLocateOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

// Attributes of a field definition.
enum TFieldAttribute
{
    faHiddenCol = 0x1,
    faReadonly = 0x2,
    faRequired = 0x4,
    faLink = 0x8,
    faUnNamed = 0x10,
    faFixed = 0x20
};
Q_ENUM_NS(TFieldAttribute)
Q_DECLARE_FLAGS(TFieldAttributes, TFieldAttribute)
Q_FLAG_NS(TFieldAttributes)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFieldAttributes)

// What an error handler of Post, Edit or Delete asks for.
enum TDataAction
{
    daFail,
    daAbort,
    daRetry
};
Q_ENUM_NS(TDataAction)

// How a blob stream is opened.
enum TBlobStreamMode
{
    bmRead,
    bmWrite,
    bmReadWrite
};
Q_ENUM_NS(TBlobStreamMode)

// Text alignment of a field's display.
enum TAlignment
{
    taLeftJustify,
    taRightJustify,
    taCenter
};
Q_ENUM_NS(TAlignment)

// How a dataset combines the fields it creates at open with its persistent
// ones (TFieldOptions). acExclusive: fields are created only when the dataset
// has none; acCombineComputed: also when it has only calculated and lookup
// fields; acCombineAlways: every definition without a field gets one.
enum TFieldAutoCreateMode
{
    acExclusive,
    acCombineComputed,
    acCombineAlways
};
Q_ENUM_NS(TFieldAutoCreateMode)

// Where created fields go among persistent ones: after them, before them, or
// at the position of their definition.
enum TFieldPositionMode
{
    poLast,
    poFirst,
    poFieldNo
};
Q_ENUM_NS(TFieldPositionMode)

}  // namespace DB

using DB::TDataSetState;
using enum DB::TDataSetState;
using DB::TDataEvent;
using enum DB::TDataEvent;
using DB::TFieldType;
using enum DB::TFieldType;
using DB::TFieldKind;
using enum DB::TFieldKind;
using DB::TGetMode;
using enum DB::TGetMode;
using DB::TGetResult;
using enum DB::TGetResult;
using DB::TBookmarkFlag;
using enum DB::TBookmarkFlag;
using DB::TResyncModeItem;
using enum DB::TResyncModeItem;
using DB::TResyncMode;
using DB::TLocateOption;
using enum DB::TLocateOption;
using DB::TLocateOptions;
using DB::TFieldAttribute;
using enum DB::TFieldAttribute;
using DB::TFieldAttributes;
using DB::TDataAction;
using enum DB::TDataAction;
using DB::TBlobStreamMode;
using enum DB::TBlobStreamMode;
using DB::TAlignment;
using enum DB::TAlignment;
using DB::TFieldAutoCreateMode;
using enum DB::TFieldAutoCreateMode;
using DB::TFieldPositionMode;
using enum DB::TFieldPositionMode;

inline constexpr int FieldTypeCount = ftSingle + 1;

// True for the states in which the active record may be modified.
inline bool IsEditMode(TDataSetState state)
{
    return state == dsEdit || state == dsInsert || state == dsSetKey;
}

// The platform's type names without the "ft" prefix ("String", "Integer", ...).
QString FieldTypeName(TFieldType type);
// The type whose name is given (case-insensitive, with or without "ft");
// ftUnknown when none.
TFieldType FieldTypeFromName(const QString& name);

// Type groups used by fields, grids and packets.
bool IsBlobFieldType(TFieldType type);    // ftBlob .. ftTypedBinary, ftOraBlob, ftOraClob, ftWideMemo
bool IsObjectFieldType(TFieldType type);  // ftADT, ftArray, ftReference, ftDataSet
bool IsStringFieldType(TFieldType type);  // ftString, ftFixedChar, ftWideString, ftFixedWideChar, ftGuid

// A bookmark: the dataset's own bytes (BookmarkSize long); empty means none.
using TBookmark = QByteArray;

// An opaque record buffer. Only the dataset's AllocRecordBuffer creates one
// and only its FreeRecordBuffer releases it; the framework merely passes them
// around (they may hold C++ objects).
using TRecordBuffer = void*;
