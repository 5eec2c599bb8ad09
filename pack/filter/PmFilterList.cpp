// The filter drop-down list (see PmFilterList.h).
#include "pack/filter/PmFilterList.h"
#include "pack/grid/PmGridScopes.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldTypes.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QHash>
#include <cstring>
#include <unordered_set>

namespace PmFilter {

// Texts shown to the user. They are variables, not constants, so they can be replaced before a
// list opens.
QString FilterEmptyText = QStringLiteral("(Empty)");
QString FilterSelectAllText = QStringLiteral("Select All");
QString FilterClearAllText = QStringLiteral("Clear All");
QString FilterRemoveText = QStringLiteral("Remove filter");
QString FilterSelectText = QStringLiteral("Select filter...");
QString FilterAddSelectedText = QStringLiteral("Add selected");
QString FilterOKText = QStringLiteral("OK");
QString FilterCancelText = QStringLiteral("Cancel");

namespace {

// A line of the list is the sort key, SortMark, the display text, then KeyMark and the key. Both
// marks are two characters long, which SplitLine skips.
const QString SortMark = QStringLiteral("\x1A ");
const QString KeyMark = QStringLiteral("\x1B ");

// Column indexes in the popup grid: three command title columns, then the tick column and the
// value column. FCommands is indexed by the first three.
enum { CommandRemove = 0, CommandSelect = 1, CommandAdd = 2, TickIndex = 3, ValueIndex = 4 };

// Binary, blob, memo, graphic, object and dataset fields get neither a value list nor the filter
// form.
bool ExcludedType(TFieldType Type)
{
    switch (Type) {
    case ftBytes: case ftVarBytes: case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftParadoxOle:
    case ftDBaseOle: case ftTypedBinary: case ftCursor: case ftADT: case ftArray: case ftReference: case ftDataSet:
        return true;
    default:
        return false;
    }
}

// Writes Value as upper-case hexadecimal, padded with zeros to Digits characters.
QString Hex(uint64_t Value, int Digits) { return QStringLiteral("%1").arg(Value, Digits, 16, QLatin1Char('0')).toUpper(); }

// A number as digits only (16 integer and 15 fraction digits), so that any
// collation orders the keys as the values: "1" and the digits for values
// not below zero, "0" and the nines' complement of the digits for negatives,
// which puts larger magnitudes first among the negatives.
QString NumberKey(double Value)
{
    const bool negative = Value < 0;
    QString digits = QString::number(std::fabs(Value), 'f', 15);
    const int dot = digits.indexOf(QLatin1Char('.'));
    QString whole = dot >= 0 ? digits.left(dot) : digits;
    QString fraction = dot >= 0 ? digits.mid(dot + 1) : QString();
    // Whole parts longer than 16 digits are clamped to sixteen nines, so all such values share one
    // key.
    if (whole.size() > 16)
        whole = QString(16, QLatin1Char('9'));
    digits = whole.rightJustified(16, QLatin1Char('0')) + fraction.leftJustified(15, QLatin1Char('0'));
    // Each digit of a negative value is replaced by 9 minus the digit. Example: 2.5 gives 1
    // followed by 0000000000000002500000000000000. -2.5 gives 0 followed by
    // 9999999999999997499999999999999, and -3 gives 0 followed by 9999999999999996999999999999999,
    // which sorts before -2.5.
    if (negative)
        for (QChar& c : digits)
            c = QChar(char16_t('9' - (c.unicode() - '0')));
    return (negative ? QStringLiteral("0") : QStringLiteral("1")) + digits;
}

}  // namespace

// Builds a key whose plain text order matches the value order. Empty, null, string and other
// variants get an empty key, and their lines then sort by display text.
QString FilterSortKey(const Variant& Value)
{
    try {
        switch (Value.VType()) {
        case varEmpty: case varNull:
            return QString();
        case varSmallint: case varInteger: case varShortInt:
            // Flipping the sign bit puts negatives first. Example: -1 gives 7FFFFFFF and 0 gives
            // 80000000.
            return Hex(uint32_t(int32_t(Value.AsInt64())) ^ 0x80000000u, 8);
        case varSingle: case varDouble: case varCurrency:
            return NumberKey(Value.AsDouble());
        case varDate:
            // The date is written with fixed-width fields from year down to milliseconds, so the
            // text order is the time order.
            return FormatDateTime(QStringLiteral("yyyymmddhhnnsszzz"), Value.AsDateTime());
        case varBoolean:
            return Value.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
        case varByte: case varWord: case varLongWord:
            // Unsigned values need no flip.
            return Hex(uint32_t(Value.AsInt64()), 8);
        case varInt64:
            // 64-bit integers get the same sign-bit flip over 16 digits.
            return Hex(uint64_t(Value.AsInt64()) ^ 0x8000000000000000ull, 16);
        default:
            return QString();
        }
    } catch (const Exception&) {
        // A value that cannot be converted gets an empty key instead of stopping the list.
        return QString();
    }
}

// =====================================================================
// TPmFilterData
// =====================================================================

TPmFilterData::TPmFilterData(TComponent* AOwner) : TPmCustomData(AOwner)
{
    // The dataset only presents the lines and never edits them.
    SetReadOnly(true);
}

TPmFilterData::TPmFilterData(TComponent* AOwner, TStrings* AListInstance) : TPmFilterData(AOwner)
{
    // The list is borrowed: nothing in this class frees it.
    FListInstance = AListInstance;
}

void TPmFilterData::CheckClosed()
{
    // Every setting below requires the dataset to be closed. The field definitions are also
    // cleared so that the next open rebuilds them from the new names and sizes.
    if (Active())
        DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"), this);
    FieldDefs()->Clear();
}

void TPmFilterData::SetListInstance(TStrings* Value)
{
    CheckClosed();
    FListInstance = Value;
}

void TPmFilterData::SetListFieldName(const QString& Value)
{
    CheckClosed();
    // An empty name falls back to Item.
    FListFieldName = Value.isEmpty() ? QStringLiteral("Item") : Value;
}

void TPmFilterData::SetListFieldSize(int Value)
{
    CheckClosed();
    // A size of zero or less falls back to 20. The key size setter does the same below.
    FListFieldSize = Value <= 0 ? 20 : Value;
}

void TPmFilterData::SetKeyFieldName(const QString& Value)
{
    CheckClosed();
    // An empty name falls back to Key.
    FKeyFieldName = Value.isEmpty() ? QStringLiteral("Key") : Value;
}

void TPmFilterData::SetKeyFieldSize(int Value)
{
    CheckClosed();
    FKeyFieldSize = Value <= 0 ? 20 : Value;
}

// Example: a line of sort key, SortMark, Smith, KeyMark and 17 gives Display Smith and Key 17. A
// line without KeyMark gives the same text to both. A line without SortMark is read from its
// start.
void TPmFilterData::SplitLine(const QString& Line, QString& Display, QString& Key)
{
    const int sort = Line.indexOf(SortMark);
    const QString rest = sort >= 0 ? Line.mid(sort + 2) : Line;
    const int key = rest.indexOf(KeyMark);
    if (key < 0) {
        Display = Key = rest;
        return;
    }
    Display = rest.left(key);
    Key = rest.mid(key + 2);
}

// Each record is one line of the list instance, so the record count is the line count, or zero
// without a list.
void TPmFilterData::DoCountRecords(int& Count) { Count = FListInstance ? FListInstance->Count() : 0; }

void TPmFilterData::DoGetFieldData(int Index, TField* Field, Variant& Data)
{
    // An index outside the list leaves Data unchanged.
    if (!FListInstance || Index < 0 || Index >= FListInstance->Count())
        return;
    QString display, key;
    SplitLine(FListInstance->Strings(Index), display, key);
    // Only the field named like the key field, compared without case, gets the key. Every other
    // field gets the display text.
    Data = Field->FieldName().compare(FKeyFieldName, Qt::CaseInsensitive) == 0 ? Variant(key) : Variant(display);
}

void TPmFilterData::InternalInitFieldDefs()
{
    // Field definitions are added only when none exist. CheckClosed clears them, so changed names
    // or sizes take effect on the next open.
    if (FieldDefs()->Count() == 0) {
        FieldDefs()->Add(FListFieldName, ftWideString, FListFieldSize);
        FieldDefs()->Add(FKeyFieldName, ftWideString, FKeyFieldSize);
    }
    TPmCustomData::InternalInitFieldDefs();
}

// =====================================================================
// TPmPopupFilterList
// =====================================================================

TPmPopupFilterList::TPmPopupFilterList(TComponent* AOwner) : TPmPopupListEx(AOwner) {}

void TPmPopupFilterList::CreateControls(TPmDropDownList* AHost)
{
    TPmPopupListEx::CreateControls(AHost);
    // Fixed start size. CalcSize later sets the real widths each time the list opens.
    SetBounds(0, 0, 183, 286);
    SetListAnimation(true);
    // Ticks are row selections, so multi-select is on and editing and row highlighting are off.
    SetOptions((Options() | dgMultiSelect | dgAutoUnselectOff)
               & ~TPmGridOptions(dgEditing | dgIndicator | dgMarkerAutoToggle | dgColumnResize | dgRowSelect
                                 | dgAlwaysShowSelection));
    SetOptionsEx((OptionsEx() | dgTotalFooter)
                 & ~TPmGridOptionsEx(dgTotalFooterBox | dgAutoUpdateTotals | dgDelayUpdateTotals
                                     | dgAutoUpdateSequence | dgDelayUpdateSequence));
    SetOptionsExt((OptionsExt() | dgMouseTracking | dgScrollGridMode)
                  & ~TPmGridOptionsExt(dgAutoUpdateListItems | dgDelayUpdateListItems));
    SetDataColLineColor(clDefault);
    SetDataRowLineColor(clWindow);
    SetStretchMode(false);
    TPmGridColumns* columns = Columns();
    TPmGridLayoutScope layout(this);
    const QString captions[3] = {FilterRemoveText, FilterSelectText, FilterAddSelectedText};
    // The three command columns start hidden. UpdateCommandColumns shows those whose flag is set.
    for (int i = 0; i < 3; ++i) {
        TPmColumn* command = columns->Add();
        command->Title()->SetCaption(QStringLiteral(" ") + captions[i]);
        command->SetExpandStyle(cesNone);
        command->SetVisible(false);
    }
    TPmColumn* tick = columns->Add();
    tick->SetCheckBox(true);
    tick->SetCheckBoxThemed(true);
    // The tick column is 22 pixels wide, and CalcSize puts that width back after stretching.
    tick->SetWidth(22);
    tick->Title()->SetCaption(QString());
    TPmColumn* value = columns->Add();
    value->SetWidth(157);
    value->Title()->SetCaption(FilterSelectAllText);
    FOKButton = new TButton(this);
    FOKButton->SetParent(this);
    FOKButton->SetCaption(FilterOKText);
    FCancelButton = new TButton(this);
    FCancelButton->SetParent(this);
    FCancelButton->SetCaption(FilterCancelText);
    // OK closes the list and accepts the ticks. Cancel closes it and drops them.
    FOKButton->OnClick = [this](TObject*) { CloseUp(true); };
    FCancelButton->OnClick = [this](TObject*) { CloseUp(false); };
    // Called after the buttons exist, so their visibility and the footer row follow the
    // manual-apply mode.
    SetAutoApplyList(false);
}

TPmColumn* TPmPopupFilterList::ValueColumn() const
{
    // Returns null until CreateControls has added all five columns.
    return Columns()->Count() > ValueIndex ? Columns()->Columns(ValueIndex) : nullptr;
}

TPmColumn* TPmPopupFilterList::TickColumn() const
{
    return Columns()->Count() > TickIndex ? Columns()->Columns(TickIndex) : nullptr;
}

void TPmPopupFilterList::SetAutoApplyList(bool Value)
{
    TPmPopupListEx::SetAutoApplyList(Value);
    // The buttons are hidden while ticks apply at once. The blank row and the footer that hold
    // them are switched with them.
    if (FOKButton) {
        FOKButton->SetVisible(!Value);
        FCancelButton->SetVisible(!Value);
    }
    SwitchOptionsEx(TPmGridOptionsEx(dgBlankRow | dgTotalFooter), !Value);
}

bool TPmPopupFilterList::RemoveFilter() const { return FCommands[CommandRemove]; }
bool TPmPopupFilterList::SelectFilter() const { return FCommands[CommandSelect]; }
bool TPmPopupFilterList::AddSelected() const { return FCommands[CommandAdd]; }

void TPmPopupFilterList::SetRemoveFilter(bool Value)
{
    FCommands[CommandRemove] = Value;
    UpdateCommandColumns();
}

void TPmPopupFilterList::SetSelectFilter(bool Value)
{
    FCommands[CommandSelect] = Value;
    UpdateCommandColumns();
}

void TPmPopupFilterList::SetAddSelected(bool Value)
{
    FCommands[CommandAdd] = Value;
    UpdateCommandColumns();
}

void TPmPopupFilterList::UpdateCommandColumns()
{
    // A shown command spans the columns after it, so the shown commands stack
    // as title lines above the tick and value titles.
    if (Columns()->Count() <= ValueIndex)
        return;
    TPmGridLayoutScope layout(this);
    for (int i = 0; i < 3; ++i) {
        TPmColumn* command = Columns()->Columns(i);
        // Example: Remove filter at index 0 spans 4 columns through the value column, Select
        // filter spans 3 and Add selected spans 2.
        command->SetExpandCols(FCommands[i] ? ValueIndex - i : 0);
        command->SetExpanded(FCommands[i]);
        command->SetVisible(FCommands[i]);
    }
}

void TPmPopupFilterList::FixedCellClick(int ACol, int ARow)
{
    // Only clicks on title lines count, and rows below the titles are ignored.
    if (ARow >= TitleRowCount())
        return;
    TPmColumn* column = ColumnAt(ACol);
    // The title line clicked: the leaf's ancestor at that depth.
    while (column && column->Depth() > ARow)
        column = column->ParentColumn();
    if (!column)
        return;
    switch (column->Index()) {
    case CommandRemove:
        if (OnRemoveFilter)
            OnRemoveFilter(this);
        break;
    case CommandSelect:
        if (OnSelectFilter)
            OnSelectFilter(this);
        break;
    case CommandAdd:
        if (OnAddSelected)
            OnAddSelected(this);
        break;
    case TickIndex:
        // Clicking the tick title toggles between all values and the filtered ones, then rebuilds
        // the list. The refresh is accepted only when the list is not auto-applied.
        FLoadAllItems = !FLoadAllItems;
        RequestRefresh(!AutoApplyList());
        break;
    case ValueIndex:
        // Clicking the value title clears every tick when any is set and ticks every row when none
        // is.
        SetAllTicks(TickCount() == 0);
        break;
    default:
        break;
    }
}

int TPmPopupFilterList::ButtonsHeight() const
{
    // The buttons plus six pixels of spacing, or nothing when they are hidden.
    return !AutoApplyList() && FOKButton ? FOKButton->Height() + 6 : 0;
}

int TPmPopupFilterList::TickCount() const { return SelectedRows()->Count(); }

bool TPmPopupFilterList::RowTicked() const
{
    return DataLink()->Active() && !DataSet()->IsEmpty() && SelectedRows()->CurrentRowSelected();
}

void TPmPopupFilterList::SetAllTicks(bool Value)
{
    if (!DataLink()->Active())
        return;
    // FTickLock stops RowSelectionChanged from reporting each row. A single TicksChanged follows,
    // and the lock is released when selection fails.
    ++FTickLock;
    try {
        if (Value)
            SelectAll();
        else
            UnselectAll();
    } catch (...) {
        --FTickLock;
        throw;
    }
    --FTickLock;
    TicksChanged();
}

void TPmPopupFilterList::RowSelectionChanged(TSelectAction Action)
{
    TPmPopupListEx::RowSelectionChanged(Action);
    if (!FTickLock)
        TicksChanged();
}

void TPmPopupFilterList::TicksChanged()
{
    if (TPmColumn* value = ValueColumn())
        value->Title()->SetCaption(TickCount() > 0 ? FilterClearAllText : FilterSelectAllText);
    // Ticks are applied at once only when auto-apply is on and the list is shown. During a refresh
    // nothing is applied.
    if (AutoApplyList() && ListVisible() && !ListRefresh())
        Apply();
}

void TPmPopupFilterList::KeyDown(Word& Key, TShiftState Shift)
{
    if (Key == VK_SPACE && Shift == TShiftState() && DataLink()->Active() && !DataSet()->IsEmpty()) {
        // Space toggles, unless typed within two seconds of a search key:
        // then it is part of the search text.
        Key = 0;
        // A LastSearchTick of zero means no search key has been typed yet.
        if (LastSearchTick() != 0 && DropDownTickCount() - LastSearchTick() <= 2000)
            SearchKey(QLatin1Char(' '));
        else
            SelectedRows()->SetCurrentRowSelected(!SelectedRows()->CurrentRowSelected());
        return;
    }
    if (Key == 'V' && Shift == TShiftState(ssCtrl)) {
        Key = 0;
        // Pasted text is split into lines, and each line names one key to tick.
        PasteKeys(Clipboard()->AsText().split(QLatin1Char('\n')));
        return;
    }
    if (Key == 'C' && Shift == TShiftState(ssCtrl)) {
        Key = 0;
        Clipboard()->SetAsText(CopyText());
        return;
    }
    TPmPopupListEx::KeyDown(Key, Shift);
}

void TPmPopupFilterList::PasteKeys(const QStringList& Lines)
{
    auto* host = DynamicAs<TPmGridFilterList>(Host());
    if (!host || !DataLink()->Active())
        return;
    const bool autoApply = AutoApplyList();
    // The base setter turns auto-apply off without touching the buttons or the footer. Each tick
    // therefore applies nothing until the mode is restored.
    TPmPopupListEx::SetAutoApplyList(false);
    ++FTickLock;
    try {
        DisablePosition();
        try {
            for (QString line : Lines) {
                line.remove(QLatin1Char('\r'));
                const int tab = line.indexOf(QLatin1Char('\t'));
                // The key is the text before the first tab, as CopyText writes it when key fields
                // are copied. Empty keys are skipped.
                const QString key = tab >= 0 ? line.left(tab) : line;
                if (key.isEmpty())
                    continue;
                // The key is matched without case. A key that is not found ticks nothing.
                if (DataSet()->Locate(host->Data()->KeyFieldName(), Variant(key), TLocateOptions(loCaseInsensitive)))
                    SelectedRows()->SetCurrentRowSelected(true);
            }
        } catch (...) {
            EnablePosition();
            throw;
        }
        EnablePosition();
    } catch (...) {
        --FTickLock;
        TPmPopupListEx::SetAutoApplyList(autoApply);
        throw;
    }
    --FTickLock;
    TPmPopupListEx::SetAutoApplyList(autoApply);
    // One TicksChanged follows the whole paste, so an auto-applied list applies it once.
    TicksChanged();
}

QString TPmPopupFilterList::CopyText()
{
    auto* host = DynamicAs<TPmGridFilterList>(Host());
    if (!host || !DataLink()->Active())
        return QString();
    QStringList lines;
    TField* key = DataSet()->FindField(host->Data()->KeyFieldName());
    TField* item = DataSet()->FindField(host->Data()->ListFieldName());
    // Tabs inside values become spaces, so that a copied line still splits into key and text at
    // its only tab.
    auto clean = [](QString Text) { return Text.replace(QLatin1Char('\t'), QLatin1Char(' ')); };
    auto visit = [&] {
        QString line;
        // The key and a tab come first only for lookup columns, for which PrepareList sets
        // FCopyKeyField.
        if (FCopyKeyField && key)
            line = clean(key->Text()) + QLatin1Char('\t');
        line += item ? clean(item->Text()) : QString();
        lines << line;
    };
    // The ticked rows, or the current row when none is ticked.
    if (SelectedRows()->Count() == 0) {
        if (!DataSet()->IsEmpty())
            visit();
        return lines.join(QLatin1Char('\n'));
    }
    DisablePosition();
    try {
        for (int i = 0; i < SelectedRows()->Count(); ++i) {
            // Each ticked row is reached through its bookmark while positioning is disabled.
            DataSet()->SetBookmark(SelectedRows()->Items(i));
            visit();
        }
    } catch (...) {
        EnablePosition();
        throw;
    }
    EnablePosition();
    return lines.join(QLatin1Char('\n'));
}

void TPmPopupFilterList::CalcSize()
{
    TPmColumn* value = ValueColumn();
    TPmColumn* tick = TickColumn();
    if (value && tick && DataLink()->Active()) {
        const int margin = 5;
        const QFontMetrics title(value->Title()->Font()->ToQFont());
        // The value title swaps between the Select all and Clear all texts, so the wider of the
        // two is the floor.
        int titles = std::max(title.horizontalAdvance(FilterClearAllText), title.horizontalAdvance(FilterSelectAllText))
                     + margin;
        int minimum = titles;
        for (int i = 0; i < 3; ++i)
            if (FCommands[i])
                minimum = std::max(minimum, title.horizontalAdvance(Columns()->Columns(i)->Title()->Caption()) + margin);
        // Shown command captions can widen the floor. The tick column and one pixel are added to
        // it.
        minimum += tick->Width() + 1;
        const int buttons = FOKButton ? FOKButton->Width() + FCancelButton->Width() + 3 * margin - 2 : 0;
        if (!AutoApplyList())
            minimum = std::max(minimum, buttons);
        // Room for the vertical scroll bar, plus three pixels.
        minimum += QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 3;
        // The widest value, measured once per opening.
        const QFontMetrics font(value->Font()->ToQFont());
        int width = titles;
        auto* host = DynamicAs<TPmGridFilterList>(Host());
        if (host) {
            QString display, key;
            for (int i = 0; i < host->Lines()->Count(); ++i) {
                TPmFilterData::SplitLine(host->Lines()->Strings(i), display, key);
                // Widths are measured on the display part of each line, without the sort key or
                // the key.
                width = std::max(width, font.horizontalAdvance(display) + margin);
            }
        }
        if (!AutoApplyList())
            width = std::max(width, buttons - tick->Width() + 1);
        value->SetWidth(width);
        Constraints()->SetMinWidth(minimum);
    }
    TPmPopupListEx::CalcSize();
    // The tick column keeps its width: stretching would squeeze it away.
    SetStretchMode(false);
    // The base CalcSize may stretch the columns, so stretching is turned off again and the tick
    // column is set back to 22.
    if (TPmColumn* tick = TickColumn(); tick && tick->Width() != 22)
        tick->SetWidth(22);
    if (FOKButton) {
        // The buttons sit in the footer row, right and bottom.
        const int top = ClientHeight() - FOKButton->Height() - 3;
        const int right = ClientWidth() - 5;
        FCancelButton->SetBounds(right - FCancelButton->Width(), top, FCancelButton->Width(), FCancelButton->Height());
        // OK sits five pixels to the left of Cancel, and both sit three pixels above the bottom
        // edge.
        FOKButton->SetBounds(FCancelButton->Left() - 5 - FOKButton->Width(), top, FOKButton->Width(), FOKButton->Height());
    }
}

// =====================================================================
// TPmGridFilterList
// =====================================================================

TPmGridFilterList::TPmGridFilterList(TComponent* AOwner) : TPmGridDropDownList(AOwner)
{
    FLines = std::make_unique<TStringList>();
    // The lines stay sorted and unique. Their sort-key prefix orders the list, and identical lines
    // collapse.
    FLines->SetSorted(true);
    FLines->SetDuplicates(dupIgnore);
    // The data has no owner and reads FLines. The destructor closes and frees it.
    FData = new TPmFilterData(nullptr, FLines.get());
}

TPmGridFilterList::~TPmGridFilterList()
{
    // Unregisters from the grid only while the grid still points at this list.
    if (TPmCustomDBGrid* grid = DBGrid(); grid && grid->FilterDropDown() == this)
        grid->SetFilterDropDown(nullptr);
    SetupPopupList(nullptr);
    if (FData) {
        FData->Close();
        FData->Free();
        FData = nullptr;
    }
}

void TPmGridFilterList::CreateList(TWinControl* AParent, TPmColumn* AColumn)
{
    TPmGridDropDownList::CreateList(AParent, AColumn);
    // The popup is created by this factory, so the popup is a TPmPopupFilterList.
    SetupPopupList([](TPmDropDownList* Host) { return new TPmPopupFilterList(Host); });
}

QString TPmGridFilterList::GetSortKey(const Variant& Value) { return FilterSortKey(Value); }

void TPmGridFilterList::PrepareList(bool Value)
{
    TPmPopupFilterList* popup = PopupList();
    TPmColumn* column = Column();
    TPmCustomDBGrid* grid = DBGrid();
    // Nothing is prepared when the list is not opening, or when the grid, the column or its field
    // is missing.
    if (!Value || !popup || !column || !grid || !column->Field())
        return;
    const TPmGridFilter* filter = grid->FilterGrid();
    const TPmGridFilterOptions options = filter->Options();
    if (!popup->ListRefresh())
        popup->SetLoadAllItems(options.testFlag(foLoadAllItems));
    popup->SetAutoApplyList(options.testFlag(foAutoApplyList));
    popup->SetListAlignment(options.testFlag(foListAlignment));
    popup->SetListAnimation(options.testFlag(foListAnimation));
    popup->SetOverlayedList(options.testFlag(foOverlayedList));
    popup->SetCheckedFirst(options.testFlag(foCheckedFirst));
    popup->SetDropDownRows(filter->DropDownRows());
    popup->SetDropDownWidth(filter->DropDownWidth());
    popup->SetFlatButtons(true);
    popup->SetFineButtons(true);
    const TPmLookupColumn role = column->LookupColumn();
    // Only lookup columns copy their key with the text.
    popup->SetCopyKeyField(role == lcLookupField || role == lcLookupResultField || role == lcLookupValueField);
    TField* field = column->Field();
    // The filter form needs the form flag in both the grid's and the column's auto filters, a type
    // that is not excluded, and a data, lookup or internal-calc field.
    const bool formAllowed = (filter->AutoFilters() & column->Title()->AutoFilters()).testFlag(fsFilterForm)
                             && !ExcludedType(field->DataType())
                             && (field->FieldKind() == fkData || field->FieldKind() == fkLookup
                                 || field->FieldKind() == fkInternalCalc);
    popup->SetSelectFilter(formAllowed);
    // Remove filter is offered only when the column has filter text.
    popup->SetRemoveFilter(formAllowed && !column->FilterText().isEmpty());
    popup->SetAddSelected(options.testFlag(foAddSelected) && grid->SelectedRows()->Count() > 0);
    popup->SetColor(grid->Color());
    popup->Font()->Assign(grid->Font());
    popup->TitleFont()->Assign(grid->TitleFont());
    popup->SetGridLineWidth(grid->GridLineWidth());
    popup->SetOptionsExt(popup->OptionsExt() | dgMouseTracking);
}

void TPmGridFilterList::ActivateList(bool Value)
{
    TPmPopupFilterList* popup = PopupList();
    if (!popup)
        return;
    if (Value) {
        // Order matters. Lines and field sizes are loaded while the data is closed, because its
        // setters refuse an open dataset. The ticks are set only after opening.
        popup->ListSource()->SetDataSet(FData);
        if (TPmColumn* value = popup->ValueColumn()) {
            value->SetFieldName(FData->ListFieldName());
            if (Column())
                value->SetAlignment(Column()->Alignment());
        }
        popup->SetSearchField(FData->ListFieldName());
        popup->SetCheckListBox(true);
        LoadFilterData();
        FData->Open();
        LoadChecks();
        if (TPmCustomDBGrid* grid = DBGrid())
            popup->Search()->SetIncremental(grid->FilterGrid()->Options().testFlag(foIncrementalList));
        popup->PerformDelayed();
        popup->OnApply = [this](TObject*) { ApplyList(); };
        popup->OnRemoveFilter = [this](TObject*) { RemoveColumnFilter(); };
        popup->OnSelectFilter = [this](TObject*) { SelectColumnFilter(); };
        popup->OnAddSelected = [this](TObject*) { AddSelectedRows(); };
        popup->OnRefresh = [this](bool Accept) { Refresh(Accept); };
        return;
    }
    // Handlers are cleared first, so that closing applies nothing further.
    popup->OnApply = nullptr;
    popup->OnRemoveFilter = nullptr;
    popup->OnSelectFilter = nullptr;
    popup->OnAddSelected = nullptr;
    popup->OnRefresh = nullptr;
    popup->PerformDelayed();
    // Ticks are stored in the column only when the list closes with accept.
    if (Accept())
        StoreChecks();
    popup->SetSearchText(QString());
    // The data is closed before its lines are cleared, so it never reads an emptied list.
    FData->Close();
    FLines->Clear();
    popup->ListSource()->SetDataSet(nullptr);
}

void TPmGridFilterList::CloseUpNotify(bool& Accept)
{
    // A refresh closes and reopens the list, and the grid is not told about either step.
    if (!ListRefresh())
        TPmGridDropDownList::CloseUpNotify(Accept);
}

void TPmGridFilterList::DropDownNotify()
{
    if (!ListRefresh())
        TPmGridDropDownList::DropDownNotify();
}

void TPmGridFilterList::LoadFilterData()
{
    TPmColumn* column = Column();
    TPmCustomDBGrid* grid = DBGrid();
    FLines->Clear();
    // Sizes go back to 20 before the early returns below, so an empty list keeps the default
    // widths.
    FData->SetKeyFieldSize(20);
    FData->SetListFieldSize(20);
    if (!column || !grid || !column->Field() || ExcludedType(column->Field()->DataType())
        || !grid->DataLink()->Active())
        return;
    TField* field = column->Field();
    TDataSet* dataSet = grid->DataSet();
    TField* keyField = field;
    // For an active lookup, the key is read from the dataset's key field named by the column.
    if (column->LookupActive())
        if (TField* key = dataSet->FindField(column->KeyField()))
            keyField = key;
    TField* valueField = field;
    // For a lookup value column, the sort key comes from the lookup dataset's result field.
    if (column->LookupColumn() == lcLookupValueField && field->LookupDataSet())
        if (TField* result = field->LookupDataSet()->FindField(field->LookupResultField()))
            valueField = result;
    const bool checkedFirst = PopupList()->CheckedFirst();
    TStrings* filterList = column->FilterList();
    TPmGridFilter* filter = grid->FilterGrid();
    const bool loadAll = PopupList()->LoadAllItems();
    const bool wasFiltered = filter->Filtered();
    int keySize = 20, listSize = 20;
    // Rows that give the same line are found in a hash first: the sorted,
    // locale-compared list sees each distinct line once.
    QSet<QString> seen;
    std::vector<QString> lines;
    // The line of the current row.
    auto addLine = [&] {
        const QString key = keyField->Text();
        QString display = column->DisplayText();
        QString sortKey = GetSortKey(valueField->Value());
        if (checkedFirst)
            sortKey.prepend(filterList->IndexOf(key) >= 0 ? QLatin1Char('0') : QLatin1Char('1'));
        if (display.isEmpty())
            display = FilterEmptyText;
        QString line;
        line.reserve(sortKey.size() + display.size() + key.size() + 4);
        if (!sortKey.isEmpty())
            line += sortKey + SortMark;
        line += display;
        // The key part is added only when it differs from the display text, and SplitLine then
        // repeats the display as the key.
        if (display != key)
            line += KeyMark + key;
        if (seen.contains(line))
            return;
        seen.insert(line);
        // The field sizes grow to the longest key and display text, starting from 20.
        keySize = std::max(keySize, int(key.size()));
        listSize = std::max(listSize, int(display.size()));
        lines.push_back(std::move(line));
    };
    // When the texts of a row follow from its value alone (a data field
    // without text events, not a lookup), the walk reads one value per row
    // and makes the texts once per distinct value, on a row that has it.
    const bool byValue = keyField == field && valueField == field && field->FieldKind() == fkData
                         && !field->OnGetText && !grid->OnColGetText;
    // Values are compared by variant type with either their integer bits, their double bits or
    // their string text.
    struct TValueKey
    {
        TVarType Type;
        qint64 Bits;
        QString Text;
        bool operator==(const TValueKey& Other) const
        {
            return Type == Other.Type && Bits == Other.Bits && Text == Other.Text;
        }
    };
    struct TValueHash
    {
        size_t operator()(const TValueKey& Key) const noexcept
        {
            return qHash(Key.Text) ^ (size_t(Key.Bits) * 0x9E3779B97F4A7C15ull) ^ Key.Type;
        }
    };
    auto valueKey = [](const Variant& Value) {
        TValueKey key{Value.VType(), 0, QString()};
        switch (Value.VType()) {
        case varEmpty: case varNull: break;
        case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
        case varInt64: case varUInt64: case varBoolean:
            key.Bits = Value.AsInt64();
            break;
        case varSingle: case varDouble: case varCurrency: case varDate: {
            const double d = Value.AsDouble();
            // Floating values and dates are compared by their bit pattern, so only identical bits
            // count as equal.
            std::memcpy(&key.Bits, &d, sizeof d);
            break;
        }
        default:
            key.Text = Value.AsString();
            break;
        }
        return key;
    };
    auto walk = [&] {
        grid->DisablePosition();
        struct TRestore
        {
            TPmCustomDBGrid* Grid;
            ~TRestore() { Grid->EnablePosition(); }
        } restore{grid};
        if (!byValue) {
            for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
                addLine();
            return;
        }
        std::unordered_set<TValueKey, TValueHash> values;
        std::vector<TBookmark> firsts;
        // The first pass records one bookmark per distinct value. The second pass builds the texts
        // only on those rows.
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
            if (values.insert(valueKey(field->Value())).second)
                firsts.push_back(dataSet->Bookmark());
        for (const TBookmark& bookmark : firsts) {
            dataSet->SetBookmark(bookmark);
            addLine();
        }
    };
    // Loading all items walks the rows with the column filters off and puts
    // the switch back as it was, on every path.
    if (loadAll && wasFiltered) {
        filter->SetFiltered(false);
        try {
            walk();
        } catch (...) {
            filter->SetFiltered(wasFiltered);
            throw;
        }
        filter->SetFiltered(wasFiltered);
    } else {
        walk();
    }
    // The sizes are set while the data is still closed, because the setters require it. The lines
    // go in inside one update.
    FData->SetKeyFieldSize(keySize);
    FData->SetListFieldSize(listSize);
    FLines->BeginUpdate();
    for (const QString& line : lines)
        FLines->Add(line);
    FLines->EndUpdate();
}

void TPmGridFilterList::LoadChecks()
{
    TPmPopupFilterList* popup = PopupList();
    TPmColumn* column = Column();
    // With an empty filter list or closed data, no row is ticked.
    if (!popup || !column || column->FilterList()->Count() == 0 || !FData->Active())
        return;
    TStrings* filterList = column->FilterList();
    TField* key = FData->FindField(FData->KeyFieldName());
    popup->DisablePosition();
    try {
        TPmGridSelectScope select(popup);
        for (FData->First(); !FData->Eof(); FData->Next())
            if (filterList->IndexOf(key->Text()) >= 0)
                popup->SelectedRows()->SetCurrentRowSelected(true);
    } catch (...) {
        popup->EnablePosition();
        throw;
    }
    popup->EnablePosition();
    // One TicksChanged after loading sets the value title for the loaded ticks.
    popup->TicksChanged();
}

void TPmGridFilterList::StoreChecks()
{
    TPmPopupFilterList* popup = PopupList();
    TPmColumn* column = Column();
    if (!popup || !column || !FData->Active())
        return;
    TStrings* filterList = column->FilterList();
    if (popup->TickCount() == 0) {
        // With no ticks, the column's list is emptied. Nothing changes when it is already empty.
        if (filterList->Count() > 0)
            filterList->Clear();
        return;
    }
    TStringList keys;
    // Keys are gathered sorted and unique. The key of each ticked row is read through its
    // bookmark.
    keys.SetSorted(true);
    keys.SetDuplicates(dupIgnore);
    TField* key = FData->FindField(FData->KeyFieldName());
    popup->DisablePosition();
    try {
        TPmBookmarkList* ticks = popup->SelectedRows();
        for (int i = 0; i < ticks->Count(); ++i) {
            FData->SetBookmark(ticks->Items(i));
            keys.Add(key->Text());
        }
    } catch (...) {
        popup->EnablePosition();
        throw;
    }
    popup->EnablePosition();
    // The keys are compared position by position with the column's list. When they match, the list
    // is left as it is and no change is reported.
    bool same = keys.Count() == filterList->Count();
    for (int i = 0; same && i < keys.Count(); ++i)
        same = keys.Strings(i) == filterList->Strings(i);
    if (same)
        return;
    filterList->BeginUpdate();
    try {
        // Assign replaces the whole list inside one update.
        filterList->Assign(&keys);
    } catch (...) {
        filterList->EndUpdate();
        throw;
    }
    filterList->EndUpdate();
}

void TPmGridFilterList::ApplyList()
{
    StoreChecks();
    TPmPopupFilterList* popup = PopupList();
    // After the ticks are stored, the list is refreshed without accepting when the column's list
    // is now empty and the popup is at row 1 or above.
    if (Column() && Column()->FilterList()->Count() == 0 && popup && popup->Row() <= 1)
        Refresh(false);
}

void TPmGridFilterList::RemoveColumnFilter()
{
    if (Column())
        Column()->SetFilterText(QString());
    Refresh(false);
}

void TPmGridFilterList::SelectColumnFilter()
{
    // The filter form is not built yet: the list closes.
    CloseUp(false);
}

void TPmGridFilterList::AddSelectedRows()
{
    TPmPopupFilterList* popup = PopupList();
    TPmColumn* column = Column();
    TPmCustomDBGrid* grid = DBGrid();
    if (!popup || !column || !grid || grid->SelectedRows()->Count() == 0 || !grid->DataLink()->Active())
        return;
    TDataSet* dataSet = grid->DataSet();
    // The key is taken from the grid's rows the same way LoadFilterData takes it, so the texts
    // match the list's keys.
    TField* keyField = column->Field();
    if (column->LookupActive())
        if (TField* key = dataSet->FindField(column->KeyField()))
            keyField = key;
    const bool autoApply = popup->AutoApplyList();
    // Auto-apply is off while ticking. If it was on, the rows are applied once at the end.
    popup->TPmPopupListEx::SetAutoApplyList(false);
    QStringList keys;
    // The grid's selected rows are visited through their bookmarks first, and their key texts are
    // collected.
    grid->DisablePosition();
    try {
        TPmBookmarkList* rows = grid->SelectedRows();
        for (int i = 0; i < rows->Count(); ++i) {
            dataSet->SetBookmark(rows->Items(i));
            keys << keyField->Text();
        }
    } catch (...) {
        grid->EnablePosition();
        popup->TPmPopupListEx::SetAutoApplyList(autoApply);
        throw;
    }
    grid->EnablePosition();
    popup->DisablePosition();
    // Each collected key ticks the list row with exactly that key. Keys that are not in the list
    // are skipped.
    for (const QString& key : keys)
        if (FData->Locate(FData->KeyFieldName(), Variant(key), TLocateOptions()))
            popup->SelectedRows()->SetCurrentRowSelected(true);
    popup->EnablePosition();
    popup->TPmPopupListEx::SetAutoApplyList(autoApply);
    if (autoApply)
        ApplyList();
}

// =====================================================================
// what the grid calls
// =====================================================================

TWinControl* OpenGridFilterList(TPmCustomDBGrid* Grid, TPmColumn* Column)
{
    // A second call on an open list closes it and returns null, so the title button works as a
    // toggle.
    if (auto* open = DynamicAs<TPmGridFilterList>(Grid->FilterDropDown())) {
        if (open->ListVisible()) {
            open->CloseUp(false);
            return nullptr;
        }
        // A hidden list left from before is freed here unless a release is already pending.
        if (!open->ReleasePending())
            open->Free();
        Grid->SetFilterDropDown(nullptr);
    }
    auto* host = new TPmGridFilterList(Grid);
    host->CreateList(Grid, Column);
    const int raw = Grid->RawColumn(Column->Index());
    // The list sits over the column's last title row. The max keeps the row at 0 when the grid has
    // no title rows.
    const TRect cell = Grid->CellRect(raw, std::max(Grid->TitleRowCount() - 1, 0));
    host->SetBounds(cell.Left, cell.Top, cell.Width(), cell.Height());
    // The list frees itself when it closes, and GridFilterListGone frees a list the grid gives up.
    host->SetFreeOnClose(true);
    Grid->SetFilterDropDown(host);
    host->DropDown();
    return host;
}

void GridFilterListGone(TWinControl* Host)
{
    if (auto* host = DynamicAs<TPmGridFilterList>(Host)) {
        // Close-up is unlocked and the column is detached before the list is freed.
        host->SetLockCloseUp(false);
        host->SetupColumn(nullptr);
        host->Free();
    }
}

void GridFilterListColumnGone(TWinControl* Host, TPmColumn* Column)
{
    // Acts only when the list still shows the column that is going away.
    if (auto* host = DynamicAs<TPmGridFilterList>(Host); host && host->Column() == Column)
        host->ColumnGone();
}

}  // namespace PmFilter
