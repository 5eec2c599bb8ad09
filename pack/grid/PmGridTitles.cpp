// Column titles and report settings. A title keeps its assigned values in
// its column's set (cvTitle...), so one set tells what of a column and its
// title is stored.

#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGridHelpers.h"

#include "pack/grid/PmGridOptions.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbConsts.h"
#include "platform/db/Field.h"
#include "platform/db/FieldLists.h"
#include "platform/db/ObjectFields.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/TextUtils.h"

#include <QFontMetrics>

namespace PmGrids {

// These are static, so a change applies to every grid.
QString TPmGridTexts::AutoNumberCaption = QStringLiteral("No.");
QString TPmGridTexts::AutoSelectCaption = QStringLiteral("Select");
QString TPmGridTexts::AutoExpandCaption = QStringLiteral("Expand");


// =====================================================================
// TPmColumnTitle
// =====================================================================

TPmColumnTitle::TPmColumnTitle(TPmColumn* AColumn) : FColumn(AColumn), FFont(new TFont)
{
    // Every change of the font reaches FontChanged, which marks it assigned unless FFontLock is
    // set.
    FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TPmColumnTitle::~TPmColumnTitle() = default;

TPersistent* TPmColumnTitle::GetOwner() const { return FColumn; }
TPmGridColumns* TPmColumnTitle::Columns() const { return FColumn->Columns(); }
TPmCustomDBGrid* TPmColumnTitle::Grid() const { return FColumn->Grid(); }

// An expanded column reports all items, since its children's headers are built from this title.
void TPmColumnTitle::Changed(bool AllItems) { FColumn->Report(AllItems || FColumn->Expanded()); }

TColor TPmColumnTitle::DefaultColor() const
{
    TPmCustomDBGrid* grid = Grid();
    // A title without a grid falls back to clBtnFace.
    return grid ? grid->FixedColor() : TColor(clBtnFace);
}

TFont* TPmColumnTitle::DefaultFont() const
{
    TPmCustomDBGrid* grid = Grid();
    // Without a grid the title font follows the column's own font.
    return grid ? grid->TitleFont() : FColumn->Font();
}

QString TPmColumnTitle::DefaultCaption() const
{
    // The field's display name comes first; the raw field name is used only when no text field is
    // found.
    if (TField* field = FColumn->TextField())
        return field->DisplayName();
    return FColumn->FieldName();
}

TAlignment TPmColumnTitle::Alignment() const
{
    // The flag in the column's assigned set decides between the stored value and the default; the
    // other getters here work the same way.
    return FColumn->FAssignedValues.testFlag(cvTitleAlignment) ? FAlignment : DefaultAlignment();
}

void TPmColumnTitle::SetAlignment(TAlignment Value)
{
    // A value equal to the default still marks the caption as assigned; only an unchanged assigned
    // value is skipped.
    if (FColumn->FAssignedValues.testFlag(cvTitleAlignment) && Value == FAlignment)
        return;
    FAlignment = Value;
    FColumn->FAssignedValues |= cvTitleAlignment;
    Changed(false);
}

QString TPmColumnTitle::Caption() const
{
    return FColumn->FAssignedValues.testFlag(cvTitleCaption) ? FCaption : DefaultCaption();
}

void TPmColumnTitle::SetCaption(const QString& Value)
{
    // For a default column with an active link the field's label is written and no flag is set, so
    // Caption keeps coming from DefaultCaption. Without a field the caption is stored as usual.
    if (FColumn->IsDefaultColumn() && FColumn->GridLinkActive()) {
        // A default column follows its field: the caption is the field's label.
        if (TField* field = FColumn->Field()) {
            field->SetDisplayLabel(Value);
            return;
        }
    }
    if (FColumn->FAssignedValues.testFlag(cvTitleCaption) && Value == FCaption)
        return;
    FCaption = Value;
    FColumn->FAssignedValues |= cvTitleCaption;
    Changed(false);
}

TColor TPmColumnTitle::Color() const
{
    return FColumn->FAssignedValues.testFlag(cvTitleColor) ? FColor : DefaultColor();
}

void TPmColumnTitle::SetColor(TColor Value)
{
    if (FColumn->FAssignedValues.testFlag(cvTitleColor) && Value == FColor)
        return;
    FColor = Value;
    FColumn->FAssignedValues |= cvTitleColor;
    Changed(false);
}

void TPmColumnTitle::RefreshDefaultFont() const
{
    if (FColumn->FAssignedValues.testFlag(cvTitleFont))
        return;
    TFont* source = DefaultFont();
    if (source && source != FFont.get() && !FFont->Equals(source))
        CopyFontQuietly(FFont.get(), source, const_cast<TPmColumnTitle*>(this)->FFontLock);
}

TFont* TPmColumnTitle::Font() const
{
    // Refreshing on each read keeps an unassigned title font in step with its default.
    RefreshDefaultFont();
    return FFont.get();
}

// Assign triggers OnChange, so an explicit font is marked assigned through FontChanged.
void TPmColumnTitle::SetFont(TFont* Value) { FFont->Assign(Value); }

void TPmColumnTitle::FontChanged()
{
    if (FFontLock)
        return;
    FColumn->FAssignedValues |= cvTitleFont;
    // A font change reports all items, since it can change the title height shared by every
    // column.
    FColumn->Report(true);
    if (TPmCustomDBGrid* grid = Grid())
        grid->InvalidateEditor();
}

void TPmColumnTitle::SetAutoFilter(bool Value)
{
    if (Value == FAutoFilter)
        return;
    FAutoFilter = Value;
    Changed(false);
}

void TPmColumnTitle::SetAutoFilters(TFilterStyles Value)
{
    if (Value == FAutoFilters)
        return;
    FAutoFilters = Value;
    Changed(false);
}

void TPmColumnTitle::SwitchAutoFilters(TFilterStyles Part, bool State)
{
    SetAutoFilters(State ? FAutoFilters | Part : FAutoFilters & ~Part);
}

void TPmColumnTitle::SetButton(bool Value)
{
    if (Value == FButton)
        return;
    FButton = Value;
    Changed(false);
}

void TPmColumnTitle::SetEllipsis(bool Value)
{
    if (Value == FEllipsis)
        return;
    FEllipsis = Value;
    Changed(false);
}

QString TPmColumnTitle::Header() const
{
    TPmCustomDBGrid* grid = Grid();
    TPmColumn* parent = FColumn->ParentColumn();
    // Only with ExpandHeaders and a parent is a path built. Example: a parent with header "A" and
    // caption "B", and an own header "C", give "A|B|C". A parent with neither gives " ", so its
    // row still counts as non-empty.
    if (!grid || !parent || !grid->ExpandHeaders())
        return FHeader;
    const QString parentHeader = parent->Title()->Header();
    const QString parentCaption = parent->Title()->Caption();
    QString result;
    if (parentHeader.isEmpty())
        result = parentCaption.isEmpty() ? QStringLiteral(" ") : parentCaption;
    else
        result = parentHeader + u'|' + parentCaption;
    if (!FHeader.isEmpty())
        result += u'|' + FHeader;
    return result;
}

void TPmColumnTitle::SetHeader(const QString& Value)
{
    if (Value == FHeader)
        return;
    FHeader = Value;
    Changed(true);
}

int TPmColumnTitle::HeaderRowCount() const
{
    const QString header = Header();
    // "A|B|C" counts 3 rows, and an empty header counts 0.
    return header.isEmpty() ? 0 : 1 + int(header.count(u'|'));
}

QString TPmColumnTitle::HeaderRows(int Index) const
{
    const QStringList rows = Header().split(u'|');
    // An empty header gives no rows, although splitting it yields one empty element.
    return Index >= 0 && Index < rows.size() && !Header().isEmpty() ? rows[Index] : QString();
}

QString TPmColumnTitle::HeaderHintRows(int Index) const
{
    const QStringList rows = FHeaderHint.split(u'|');
    return Index >= 0 && Index < rows.size() && !FHeaderHint.isEmpty() ? rows[Index] : QString();
}

namespace {

// The visible neighbour in direction Step whose header rows 0..Index equal
// Column's; nullptr when the nearest candidate does not qualify.
TPmColumn* HeaderNeighbour(TPmColumn* Column, int Index, int Step)
{
    TPmGridColumns* columns = Column->Columns();
    TPmCustomDBGrid* grid = Column->Grid();
    if (!columns)
        return nullptr;
    const bool expandHeaders = grid && grid->ExpandHeaders();
    // Hidden columns are skipped, and without ExpandHeaders so are columns of another parent. The
    // first candidate left decides the result; the search never goes past it.
    for (int i = Column->Index() + Step; i >= 0 && i < columns->Count(); i += Step) {
        TPmColumn* other = columns->Columns(i);
        if (!other->Showing())
            continue;
        if (!expandHeaders && other->ParentColumn() != Column->ParentColumn())
            continue;
        if (Index >= Column->Title()->HeaderRowCount() || Index >= other->Title()->HeaderRowCount())
            return nullptr;
        if (grid) {
            const int fixed = grid->FixedCols();
            // A band never joins fixed and scrolling columns.
            if ((Column->Index() < fixed) != (other->Index() < fixed))
                return nullptr;
        }
        // All rows 0..Index must match, so a band at row Index spans only columns that also share
        // every row above it.
        for (int row = 0; row <= Index; ++row)
            if (Column->Title()->HeaderRows(row) != other->Title()->HeaderRows(row))
                return nullptr;
        return other;
    }
    return nullptr;
}

}  // namespace

TPmColumn* TPmColumnTitle::HeaderLeft(int Index) const { return HeaderNeighbour(FColumn, Index, -1); }
TPmColumn* TPmColumnTitle::HeaderRight(int Index) const { return HeaderNeighbour(FColumn, Index, +1); }

void TPmColumnTitle::SetImageIndex(int Value)
{
    if (Value == FImageIndex)
        return;
    FImageIndex = Value;
    Changed(false);
}

void TPmColumnTitle::SetVAlignment(TVAlignment Value)
{
    if (Value == FVAlignment)
        return;
    FVAlignment = Value;
    Changed(false);
}

void TPmColumnTitle::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    Changed(false);
}

void TPmColumnTitle::SetPopupMenu(TPopupMenu* Value)
{
    FPopupMenu = Value;
    // FreeNotification lets the grid learn when the menu is destroyed.
    if (Value && Grid())
        Value->FreeNotification(Grid());
}

void TPmColumnTitle::SetDropDownMenu(TPopupMenu* Value)
{
    if (Value == FDropDownMenu)
        return;
    FDropDownMenu = Value;
    if (Value && Grid())
        Value->FreeNotification(Grid());
    // The expand style follows the menu only between cesAuto and cesDropDownMenu; any other style
    // is left as it is.
    if (Value && FColumn->ExpandStyle() == cesAuto)
        FColumn->SetExpandStyle(cesDropDownMenu);
    else if (!Value && FColumn->ExpandStyle() == cesDropDownMenu)
        FColumn->SetExpandStyle(cesAuto);
}

bool TPmColumnTitle::IsAlignmentStored() const
{
    return FColumn->FAssignedValues.testFlag(cvTitleAlignment) && FAlignment != DefaultAlignment();
}

bool TPmColumnTitle::IsCaptionStored() const
{
    return FColumn->FAssignedValues.testFlag(cvTitleCaption) && FCaption != DefaultCaption();
}

bool TPmColumnTitle::IsColorStored() const
{
    return FColumn->FAssignedValues.testFlag(cvTitleColor) && FColor != DefaultColor();
}

bool TPmColumnTitle::IsFontStored() const
{
    if (!FColumn->FAssignedValues.testFlag(cvTitleFont))
        return false;
    TFont* font = DefaultFont();
    // A title without a default font always stores its font.
    return !font || !FFont->Equals(font);
}

void TPmColumnTitle::RestoreDefaults()
{
    // This records whether the font was custom before the flags are cleared, so Changed reports
    // all items only in that case.
    const bool fontAssigned = FColumn->FAssignedValues.testFlag(cvTitleFont);
    FColumn->FAssignedValues &= ~TPmColumnValues(cvTitleColor | cvTitleCaption | cvTitleAlignment | cvTitleFont);
    FCaption.clear();
    FHeader.clear();
    FHint.clear();
    FHeaderHint.clear();
    // This runs after the flag is cleared, so FFont quietly becomes a copy of the default.
    RefreshDefaultFont();
    FButton = true;
    FEllipsis = true;
    FWordWrap = true;
    FAutoToggle = true;
    FAutoFilter = true;
    FMarker = tmNone;
    FVAlignment = tvCenter;
    FImageIndex = -1;
    FAutoFilters = TFilterStyles(fsFilterList | fsFilterForm);
    FPopupMenu = nullptr;
    SetMarkerIndex(-1);
    Changed(fontAssigned);
}

void TPmColumnTitle::Assign(TPersistent* Source)
{
    auto* source = DynamicAs<TPmColumnTitle>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // The flags come from the source's column; values the source has not assigned are not copied,
    // and this title keeps its own.
    const TPmColumnValues values = source->FColumn->FAssignedValues;
    if (values.testFlag(cvTitleAlignment))
        SetAlignment(source->Alignment());
    if (values.testFlag(cvTitleColor))
        SetColor(source->Color());
    if (values.testFlag(cvTitleCaption))
        SetCaption(source->Caption());
    if (values.testFlag(cvTitleFont))
        SetFont(source->Font());
    SetButton(source->FButton);
    SetEllipsis(source->FEllipsis);
    SetMarker(source->FMarker);
    // With ExpandHeaders the source's Header() is its full path, and that path becomes this
    // title's own header.
    SetHeader(source->Header());
    SetWordWrap(source->FWordWrap);
    SetVAlignment(source->FVAlignment);
    SetHint(source->FHint);
    SetHeaderHint(source->FHeaderHint);
    SetImageIndex(source->FImageIndex);
    SetMarkerIndex(source->FMarkerIndex);
    SetAutoToggle(source->FAutoToggle);
    SetAutoFilter(source->FAutoFilter);
    SetAutoFilters(source->FAutoFilters);
    SetPopupMenu(source->FPopupMenu);
    SetDropDownMenu(source->FDropDownMenu);
}

// =====================================================================
// TPmColumnReport
// =====================================================================

TPersistent* TPmColumnReport::GetOwner() const { return FColumn; }

void TPmColumnReport::RestoreDefaults()
{
    FVisible = true;
    FTotalType = ttNone;
    FTotalText.clear();
    FTotalMask.clear();
    FAutoHeight = false;
    FDialogOptions = TDialogOptions(doShowColumn | doItemEnabled);
}

// A column is printed only when it is showing and its report is visible.
bool TPmColumnReport::IsPrinted() const { return FColumn->Showing() && FVisible; }

void TPmColumnReport::Assign(TPersistent* Source)
{
    auto* source = DynamicAs<TPmColumnReport>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // These are plain copies, with no change report.
    FVisible = source->FVisible;
    FTotalType = source->FTotalType;
    FTotalText = source->FTotalText;
    FTotalMask = source->FTotalMask;
    FAutoHeight = source->FAutoHeight;
    FDialogOptions = source->FDialogOptions;
}

}  // namespace PmGrids
