/*
 * Holds the fixed message texts of the dataset framework and the DbFmt declarations that fill
 * them. DbFmt replaces each "%s" with the next argument, scanning left to right; a "%s" left
 * without an argument stays as written, and unused arguments are ignored. The replacement text is
 * not scanned again, so a "%s" or "%1" inside an argument appears literally. The overloads take
 * one to four arguments, which covers the texts here: SFieldRangeError has the most placeholders,
 * with four.
 */
#pragma once
// The dataset framework's message texts. They are fixed: callers and tests
// compare them, and the pack quotes several of them. Texts with %s take
// their arguments through QString::arg in order (%1, %2 ...) via DbFmt.

#include <QString>

namespace DbConsts {

// Dataset state and capability.
inline const char* const SDataSetOpen = "Cannot perform this operation on an open dataset";
inline const char* const SDataSetClosed = "Cannot perform this operation on a closed dataset";
inline const char* const SDataSetEmpty = "Cannot perform this operation on an empty dataset";
inline const char* const SDataSetReadOnly = "Cannot modify a read-only dataset";
inline const char* const SNotEditing = "Dataset not in edit or insert mode";
inline const char* const SDataSetPosting = "Cannot change records while a record is being posted";
inline const char* const SDataSetUnidirectional = "Operation not allowed on a unidirectional dataset";
inline const char* const SRecordNotFound = "Record not found";
inline const char* const SBookmarkNotFound = "Bookmark not found";
// Raised by TDataSource::SetDataSet when the new dataset is fed, through master sources, by that
// same data source.
inline const char* const SCircularDataLink = "Circular datalinks are not allowed";
inline const char* const SDataSourceChange = "DataSource cannot be changed";
inline const char* const SNoFieldsDefined = "No fields defined in this DataSet";

// Fields and field definitions.
inline const char* const SFieldNotFound = "Field '%s' not found";
inline const char* const SFieldReadOnly = "Field '%s' cannot be modified";
inline const char* const SFieldRequired = "Field '%s' must have a value";
inline const char* const SUnknownFieldType = "Field '%s' is of an unknown type";
inline const char* const SUnsupportedFieldType = "Unsupported field type (%s) in field %s";
inline const char* const SFieldTypeMismatch = "Type mismatch for field '%s', expecting: %s actual: %s";
inline const char* const SFieldSizeMismatch = "Size mismatch for field '%s', expecting: %s actual: %s";
// Filled by TField::AccessError, e.g. "Cannot access field 'Qty' as type Integer".
inline const char* const SFieldAccessError = "Cannot access field '%s' as type %s";
// Used by TField::GetData and SetData when the field has no dataset.
inline const char* const SDataSetMissing = "Field '%s' has no dataset";
inline const char* const SFieldNameMissing = "Field name missing";
// Used by TField::SetDataSet and SetFieldName when the target list already holds the name.
inline const char* const SDuplicateFieldName = "Duplicate field name '%s'";
inline const char* const SDuplicateName = "Duplicate name '%s' in %s";
inline const char* const SFieldIndexError = "Field index out of range";
// Used by TField::CheckTypeSize when a non-blob field is given a nonzero size.
inline const char* const SInvalidFieldSize = "Invalid field size";
inline const char* const SInvalidFieldKind = "Invalid FieldKind";
// Used by TField::Bind when any of the four lookup settings is missing.
inline const char* const SLookupInfoError = "Lookup information for field '%s' is incomplete";
// Raised by TField::SetLookupDataSet when the lookup dataset is the field's own dataset.
inline const char* const SCircularReference = "Circular reference: a lookup field cannot look up its own dataset";
inline const char* const SFieldNotEditing = "Field '%s' is not in edit mode";

// Value conversions of fields.
inline const char* const SInvalidIntegerValue = "'%s' is not a valid integer value for field '%s'";
inline const char* const SInvalidFloatValue = "'%s' is not a valid floating point value for field '%s'";
inline const char* const SInvalidBoolValue = "'%s' is not a valid boolean value for field '%s'";
inline const char* const SInvalidDateTimeValue = "'%s' is not a valid date and time for field '%s'";
inline const char* const SInvalidGuidValue = "'%s' is not a valid GUID value for field '%s'";
// Example: DbFmt(SFieldRangeError, "200", "Qty", "0", "100") gives "200 is not a valid value for
// field 'Qty'. The allowed range is 0 to 100".
inline const char* const SFieldRangeError = "%s is not a valid value for field '%s'. The allowed range is %s to %s";
inline const char* const SFieldOutOfRange = "Value of field '%s' is out of range";
inline const char* const SInvalidVarByteArray = "Invalid variant type or size for field '%s'";

// Texts of boolean fields.
inline const char* const STextTrue = "True";
inline const char* const STextFalse = "False";

}  // namespace DbConsts

// Fills a message that uses %s placeholders with its arguments, in order.
QString DbFmt(const char* text, const QString& a1);
// A placeholder such as "%1" is copied unchanged; only "%" directly followed by "s" is replaced.
QString DbFmt(const char* text, const QString& a1, const QString& a2);
QString DbFmt(const char* text, const QString& a1, const QString& a2, const QString& a3);
QString DbFmt(const char* text, const QString& a1, const QString& a2, const QString& a3, const QString& a4);
