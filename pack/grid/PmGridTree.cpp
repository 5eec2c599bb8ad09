// Tree view mode: the bodies of TPmGridTreeView's tree
// operations and the grid's tree hooks (expand box clicks, the expand and
// collapse keys, AutoUpdate) and linked grids (MasterGrid, Synchronize).
//
// The grid keeps no tree structure of its own. Three fields of the dataset
// carry it: the row level, the order path (one fixed-width code per record
// from the root down, so a plain sort by it is depth-first order) and the
// row state (bit 0 shown, bit 1 expanded, bit 2 expandable). The dataset is
// sorted by the path, and the grid's filter hides rows that are not shown.
//
// The tree's test of a record is TPmGridTreeView::AcceptRecord(), the first
// step of the grid's FilterRecord (PmGridFilter.cpp); switching tree mode runs
// the grid's filter-changed step, whose UpdateFilter installs that handler
// while TreeView()->Active().

#include "pack/grid/PmGrids.h"
#include "pack/grid/PmGridScopes.h"
#include "pack/grid/PmGridHelpers.h"
#include "pack/grid/PmGridOrder.h"
#include "platform/db/Field.h"
#include "platform/ui/EventGuard.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldTypes.h"
#include "platform/ui/Keys.h"

#include <QHash>

#include <algorithm>
#include <exception>
#include <optional>

#include <QTimer>

namespace PmGrids {

namespace {

constexpr int StShown = 1;
constexpr int StExpanded = 2;
constexpr int StExpandable = 4;

// The widest order field the grid makes by itself when a tree is deep.
constexpr int MaxOrderFieldSize = 8192;

bool IsShownState(int State) { return State == 0 || (State & StShown) != 0; }

// Runs Work and swallows what it raises (a best-effort step after the real work).
template <class F>
void Quietly(F&& Work)
{
    try {
        Work();
    } catch (...) {
    }
}

// Sets a flag for the life of the scope.
class TTreeFlag
{
public:
    explicit TTreeFlag(bool& Flag) : FFlag(Flag), FOld(Flag) { FFlag = true; }
    ~TTreeFlag() { FFlag = FOld; }
    TTreeFlag(const TTreeFlag&) = delete;
    TTreeFlag& operator=(const TTreeFlag&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

// The dataset's filtering switched off for the scope (expand and collapse
// walk every record).
class TFilterOffScope
{
public:
    explicit TFilterOffScope(TDataSet* DataSet) : FDataSet(DataSet), FWas(DataSet->Filtered())
    {
        if (FWas)
            FDataSet->SetFiltered(false);
    }
    ~TFilterOffScope() noexcept(false)
    {
        if (!FWas)
            return;
        if (std::uncaught_exceptions() > 0) {
            try {
                FDataSet->SetFiltered(true);
            } catch (...) {
            }
            return;
        }
        FDataSet->SetFiltered(true);
    }
    TFilterOffScope(const TFilterOffScope&) = delete;
    TFilterOffScope& operator=(const TFilterOffScope&) = delete;

private:
    TDataSet* FDataSet;
    bool FWas;
};

class TPositionScope
{
public:
    TPositionScope(TPmCustomDBGrid* Grid, bool UseCurrentRec) : FGrid(Grid), FUse(UseCurrentRec)
    {
        FGrid->DisablePosition();
    }
    ~TPositionScope() { FGrid->EnablePosition(FUse); }
    TPositionScope(const TPositionScope&) = delete;
    TPositionScope& operator=(const TPositionScope&) = delete;

private:
    TPmCustomDBGrid* FGrid;
    bool FUse;
};

// The key of the current record in Fields as one text ("" for a null key).
QString KeyText(const std::vector<TField*>& Fields)
{
    if (Fields.size() == 1)
        return Fields[0]->IsNull() ? QString() : Fields[0]->AsString();
    QString text;
    for (TField* field : Fields) {
        if (field->IsNull())
            return QString();
        text += field->AsString();
        text += QChar(0x1f);
    }
    return text;
}

int Digits(int Value)
{
    int digits = 1;
    while (Value >= 10) {
        Value /= 10;
        ++digits;
    }
    return digits;
}

// The order path is too long for the order field.
struct TPathTooLong
{
    int Needed;
};

}  // namespace

// =====================================================================
// State of the current row
// =====================================================================

bool TPmGridTreeView::IsRowExpanded() const { return (RowState() & StExpanded) != 0; }
bool TPmGridTreeView::IsRowExpandable() const { return (RowState() & StExpandable) != 0; }

bool TPmGridTreeView::IsRowVisible() const
{
    if (!FActive || !FRowState || !FGrid || !FGrid->DataLink()->Active())
        return false;
    return IsShownState(FRowState->AsInteger());
}

bool TPmGridTreeView::AcceptRecord() const
{
    if (!FActive || !FRowState)
        return true;
    return IsShownState(FRowState->IsNull() ? 0 : FRowState->AsInteger());
}

void TPmGridTreeView::DoRowExpanding(bool Expand, bool& Allow)
{
    if (FGrid && FGrid->OnRowExpanding)
        FGrid->OnRowExpanding(FGrid, Expand, Allow);
}

void TPmGridTreeView::DoRowExpand(bool Expand)
{
    if (FGrid && FGrid->OnRowExpand)
        FGrid->OnRowExpand(FGrid, Expand);
}

// =====================================================================
// Switching tree mode
// =====================================================================

bool TPmGridTreeView::Wanted() const
{
    if (!FGrid || !FAutoActive || FGrid->IsDesigning() || FGrid->IsLoading())
        return false;
    if (FGrid->KeyFields().isEmpty() || FParentFields.isEmpty() || !FGrid->DataLink()->Active())
        return false;
    TDataSet* dataSet = FGrid->DataSet();
    return dataSet && !dataSet->IsEmpty();
}

void TPmGridTreeView::FindTreeFields()
{
    TDataSet* dataSet = FGrid ? FGrid->DataSet() : nullptr;
    FRowLevel = dataSet ? dataSet->FindField(RowLevelFieldName()) : nullptr;
    FRowOrder = dataSet ? dataSet->FindField(RowOrderFieldName()) : nullptr;
    FRowState = dataSet ? dataSet->FindField(RowStateFieldName()) : nullptr;
}

// Adds the missing tree fields as hidden internally calculated fields:
// closes the dataset (after writing a pending edit: nothing unposted is
// lost), adds their definitions and reopens it.
bool TPmGridTreeView::CreateTreeFields(int OrderSize)
{
    TDataSet* dataSet = FGrid->DataSet();
    if (!dataSet->DefaultFields())
        return false;  // persistent fields: the program declares the tree fields itself
    if (dataSet->State() == dsEdit || dataSet->State() == dsInsert) {
        if (FGrid->DataLink()->IsModified())
            FGrid->DataLink()->UpdateRecord();
        dataSet->CheckBrowseMode();  // raises when the edit cannot be posted: the switch waits
    }
    const Variant key = dataSet->IsEmpty() ? Variant() : dataSet->FieldValues(FGrid->KeyFields());
    dataSet->Close();
    TFieldDefs* defs = dataSet->FieldDefs();
    auto add = [&](const QString& Name, TFieldType Type, int Size) {
        TFieldDef* def = defs->Find(Name);
        if (!def) {
            def = defs->Add(Name, Type, Size);
            FCreatedNames << Name;
        } else if (FCreatedNames.contains(Name, Qt::CaseInsensitive) && Type == ftString) {
            def->SetSize(Size);
        }
        def->SetInternalCalcField(true);
    };
    add(RowLevelFieldName(), ftInteger, 0);
    add(RowOrderFieldName(), ftString, OrderSize);
    add(RowStateFieldName(), ftInteger, 0);
    dataSet->Open();
    // Hidden from the columns whatever the dataset makes of the definitions.
    for (const QString& name : std::as_const(FCreatedNames))
        if (TField* field = dataSet->FindField(name))
            field->SetVisible(false);
    if (!key.IsEmpty())
        dataSet->Locate(FGrid->KeyFields(), key, TLocateOptions());
    return true;
}

void TPmGridTreeView::ActivationChanged() { UpdateActivation(); }

void TPmGridTreeView::UpdateActivation()
{
    if (!FGrid || FSwitching || FInUpdate)
        return;
    TTreeFlag switching(FSwitching);
    if (!Wanted()) {
        if (FActive)
            SwitchOff();
        else
            FRowLevel = FRowOrder = FRowState = nullptr;
        return;
    }
    if (FActive)
        return;
    FindTreeFields();
    if (!FRowLevel || !FRowOrder || !FRowState) {
        if (!CreateTreeFields(FRowOrderFieldSize))
            return;
        FindTreeFields();
        if (!FRowLevel || !FRowOrder || !FRowState)
            return;
    }
    SwitchOn();
}

void TPmGridTreeView::SwitchOn()
{
    FLastError.clear();
    FActive = true;
    FDoUpdate = false;
    try {
        try {
            InternalRebuild(true);
        } catch (const TPathTooLong& tooLong) {
            // Never a truncated path: a field the grid made grows to fit;
            // anything else switches tree mode off with the reason.
            const QString name = RowOrderFieldName();
            if (!FCreatedNames.contains(name, Qt::CaseInsensitive) || tooLong.Needed > MaxOrderFieldSize)
                throw EInvalidGridOperation(
                    QStringLiteral("Tree view: the order paths need %1 characters, but the field %2 holds %3; "
                                   "tree mode is off")
                        .arg(tooLong.Needed)
                        .arg(name)
                        .arg(FRowOrder ? FRowOrder->Size() : 0));
            FActive = false;
            CreateTreeFields(tooLong.Needed);
            FindTreeFields();
            FActive = FRowLevel && FRowOrder && FRowState;
            if (!FActive)
                return;
            InternalRebuild(true);
        }
    } catch (const Exception& E) {
        FActive = false;
        FRowLevel = FRowOrder = FRowState = nullptr;
        FLastError = E.Message();
        ReportException(E);
        return;
    }
    UpdateExpandBoxes(FColumnNames, true);
    FGrid->FilterChanged();
    if (FOpenToLevel >= 0)
        ShowToLevel(FOpenToLevel);
    FGrid->Invalidate();
}

void TPmGridTreeView::SwitchOff()
{
    FActive = false;
    FDoUpdate = false;
    FRowLevel = FRowOrder = FRowState = nullptr;
    UpdateExpandBoxes(FColumnNames, false);
    if (FGrid->DataLink()->Active()) {
        if (FGrid->OnOrderChanged)
            FGrid->OnOrderChanged(FGrid);
        else
            FGrid->UpdateOrder(false);
    }
    FGrid->FilterChanged();
    FGrid->Invalidate();
}

void TPmGridTreeView::BeforeOpen(TDataSet* DataSet)
{
    // Fields of the last open are gone; the activation finds them again.
    FRowLevel = FRowOrder = FRowState = nullptr;
    FActive = false;
}

// =====================================================================
// Building the tree
// =====================================================================

void TPmGridTreeView::Rebuild(bool FullReset)
{
    if (!FActive || FInUpdate || FSwitching || !FGrid || !FGrid->DataLink()->Active())
        return;
    FDoUpdate = false;
    try {
        InternalRebuild(FullReset);
    } catch (const TPathTooLong&) {
        // Deeper than the order field allows: switch again, which widens a
        // field the grid made or leaves tree mode off with the reason.
        {
            TTreeFlag switching(FSwitching);
            SwitchOff();
        }
        UpdateActivation();
        return;
    }
    FGrid->Invalidate();
}

void TPmGridTreeView::InternalRebuild(bool FullReset)
{
    TDataSet* dataSet = FGrid->DataSet();
    TTreeFlag updating(FInUpdate);
    dataSet->CheckBrowseMode();
    std::vector<TField*> keyFields, parentFields;
    dataSet->GetFieldList(keyFields, FGrid->KeyFields());
    dataSet->GetFieldList(parentFields, FParentFields);
    const Variant currentKey = dataSet->IsEmpty() ? Variant() : dataSet->FieldValues(FGrid->KeyFields());

    FGrid->DisablePosition();
    struct TEnable
    {
        TPmCustomDBGrid* Grid;
        ~TEnable() { Grid->EnablePosition(true); }
    } enable{FGrid};
    int maxLevel = 0;
    {
        TControlsDisabled controls(dataSet);
        TFilterOffScope filterOff(dataSet);
        // Records must not move while the tree fields are written: an order
        // by the paths goes first (the grid's own order codes the siblings).
        if (CurrentDataSetOrder(dataSet, FGrid->DetailFields())
                .contains(RowOrderFieldName(), Qt::CaseInsensitive))
            ChangeDataSetOrder(dataSet, FGrid->OrderFields(), FGrid->DetailFields());

        // Pass 1: keys, parents and the stored tree values, in dataset order.
        std::vector<QString> keys, parents, oldPaths;
        std::vector<int> oldLevels, oldStates;
        const int expected = std::max(dataSet->RecordCount(), 0);
        keys.reserve(size_t(expected));
        parents.reserve(size_t(expected));
        oldPaths.reserve(size_t(expected));
        oldLevels.reserve(size_t(expected));
        oldStates.reserve(size_t(expected));
        dataSet->First();
        while (!dataSet->Eof()) {
            keys.push_back(KeyText(keyFields));
            parents.push_back(KeyText(parentFields));
            oldLevels.push_back(FRowLevel->IsNull() ? -1 : FRowLevel->AsInteger());
            oldStates.push_back(FRowState->IsNull() ? 0 : FRowState->AsInteger());
            oldPaths.push_back(FRowOrder->AsString());
            dataSet->Next();
        }
        const int n = int(keys.size());

        // Parents by key (the first record of a key wins).
        QHash<QString, int> byKey;
        byKey.reserve(n);
        for (int i = 0; i < n; ++i)
            if (!keys[size_t(i)].isEmpty() && !byKey.contains(keys[size_t(i)]))
                byKey.insert(keys[size_t(i)], i);
        std::vector<int> parentOf(static_cast<size_t>(n), -1);
        for (int i = 0; i < n; ++i) {
            const QString& parent = parents[size_t(i)];
            if (!parent.isEmpty())
                parentOf[size_t(i)] = byKey.value(parent, -1);
        }
        keys.clear();
        keys.shrink_to_fit();
        parents.clear();
        parents.shrink_to_fit();

        // Levels by walking each chain upwards with a loop (no recursion, so
        // a chain of any length costs its length once). A record whose parent
        // lies on the chain being walked closes a cycle: level 0, no parent,
        // and its path starts with "~" so that it sorts last.
        std::vector<int> level(static_cast<size_t>(n), -1);
        std::vector<char> cyclic(static_cast<size_t>(n), 0);
        std::vector<int> mark(static_cast<size_t>(n), -1);
        std::vector<int> chain;
        for (int i = 0; i < n; ++i) {
            if (level[size_t(i)] >= 0)
                continue;
            chain.clear();
            int current = i;
            for (;;) {
                chain.push_back(current);
                mark[size_t(current)] = i;
                const int parent = parentOf[size_t(current)];
                if (parent < 0) {
                    level[size_t(current)] = 0;
                    break;
                }
                if (mark[size_t(parent)] == i) {
                    level[size_t(current)] = 0;
                    cyclic[size_t(current)] = 1;
                    parentOf[size_t(current)] = -1;
                    break;
                }
                if (level[size_t(parent)] >= 0) {
                    level[size_t(current)] = level[size_t(parent)] + 1;
                    break;
                }
                current = parent;
            }
            for (int k = int(chain.size()) - 2; k >= 0; --k) {
                const int record = chain[size_t(k)];
                level[size_t(record)] = level[size_t(parentOf[size_t(record)])] + 1;
            }
        }
        mark.clear();
        mark.shrink_to_fit();
        for (int i = 0; i < n; ++i)
            maxLevel = std::max(maxLevel, level[size_t(i)]);

        // A path never gets truncated: check the width before making any.
        const int width = Digits(std::max(n, 1)) + 1;
        const qint64 needed = qint64(maxLevel + 1) * width;
        if (needed > FRowOrder->Size())
            throw TPathTooLong{int(std::min<qint64>(needed, std::numeric_limits<int>::max()))};

        // Paths in an order that has every parent before its children:
        // by level (a counting sort keeps it linear).
        std::vector<int> byLevel(static_cast<size_t>(n));
        {
            std::vector<int> start(size_t(maxLevel) + 2, 0);
            for (int i = 0; i < n; ++i)
                ++start[size_t(level[size_t(i)]) + 1];
            for (size_t l = 1; l < start.size(); ++l)
                start[l] += start[l - 1];
            for (int i = 0; i < n; ++i)
                byLevel[size_t(start[size_t(level[size_t(i)])]++)] = i;
        }
        std::vector<QString> paths(static_cast<size_t>(n));
        std::vector<int> states(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const int old = oldStates[size_t(i)];
            const bool reset = FullReset || old == 0 || oldPaths[size_t(i)].isEmpty()
                               || oldPaths[size_t(i)].startsWith(u'~');
            states[size_t(i)] = (reset ? (StShown | StExpanded) : old) & ~StExpandable;
        }
        for (int record : byLevel) {
            QString code = QStringLiteral("%1").arg(record + 1, width);
            const int parent = parentOf[size_t(record)];
            if (cyclic[size_t(record)])
                code[0] = u'~';
            if (parent >= 0) {
                paths[size_t(record)] = paths[size_t(parent)] + code;
                states[size_t(parent)] |= StExpandable;
            } else {
                paths[size_t(record)] = code;
            }
        }
        // Shown follows the ancestors (in level order each parent is final
        // before its children), so a record new under a collapsed row hides.
        for (int record : byLevel) {
            const int parent = parentOf[size_t(record)];
            const bool shown =
                parent < 0 || ((states[size_t(parent)] & StShown) && (states[size_t(parent)] & StExpanded));
            states[size_t(record)] = shown ? (states[size_t(record)] | StShown) : (states[size_t(record)] & ~StShown);
        }

        // Pass 2: write what changed, in the same order.
        dataSet->First();
        for (int i = 0; i < n && !dataSet->Eof(); ++i) {
            const QString& path = paths[size_t(i)];
            if (oldLevels[size_t(i)] != level[size_t(i)] || oldStates[size_t(i)] != states[size_t(i)]
                || oldPaths[size_t(i)] != path) {
                dataSet->Edit();
                FRowLevel->SetAsInteger(level[size_t(i)]);
                FRowOrder->SetAsString(path);
                FRowState->SetAsInteger(states[size_t(i)]);
                dataSet->Post();
            }
            dataSet->Next();
        }
        FMaxLevel = maxLevel;

        // Depth-first order, siblings by their codes.
        ChangeDataSetOrder(dataSet, RowOrderFieldName(), FGrid->DetailFields());
    }
    dataSet->First();
    if (!currentKey.IsEmpty()) {
        // The record shown again, or the first when its row is hidden.
        TFilterOffScope filterOff(dataSet);
        Quietly([&] { dataSet->Locate(FGrid->KeyFields(), currentKey, TLocateOptions()); });
    }
    if (!AcceptRecord())
        dataSet->First();
}

// =====================================================================
// Expanding and collapsing
// =====================================================================

void TPmGridTreeView::ExpandRow(bool Recurse)
{
    if (IsRowExpandable() && !IsRowExpanded())
        ToggleRow(Recurse);
}

void TPmGridTreeView::CollapseRow(bool Recurse)
{
    if (IsRowExpandable() && IsRowExpanded())
        ToggleRow(Recurse);
}

void TPmGridTreeView::ToggleRow(bool Recurse)
{
    if (!FActive || !FGrid || !FGrid->DataLink()->Active() || !IsRowExpandable())
        return;
    const bool expand = !IsRowExpanded();
    bool allow = true;
    DoRowExpanding(expand, allow);
    if (!allow)
        return;
    TDataSet* dataSet = FGrid->DataSet();
    dataSet->CheckBrowseMode();
    {
        TPositionScope position(FGrid, true);
        WalkSubtree(expand, Recurse);
    }
    FGrid->Invalidate();
    DoRowExpand(expand);
}

// One row of a walk in path order. Open[d] says whether the children of the
// last row walked at level d show; the row shows when its parent's entry
// does. An expandable row takes Expand as its expanded bit when given and
// OnRowExpanding allows it. The row's state is written only when it changed.
void TPmGridTreeView::SettleWalkedRow(std::vector<char>& Open, int Level, std::optional<bool> Expand)
{
    TDataSet* dataSet = FGrid->DataSet();
    if (size_t(Level) + 1 >= Open.size())
        Open.resize(size_t(Level) + 2, 0);
    const int old = FRowState->IsNull() ? 0 : FRowState->AsInteger();
    int state = old;
    const bool shown = Level == 0 || Open[size_t(Level) - 1] != 0;
    state = shown ? (state | StShown) : (state & ~StShown);
    if (Expand && (state & StExpandable) && ((state & StExpanded) != 0) != *Expand) {
        bool allow = true;
        DoRowExpanding(*Expand, allow);
        if (allow)
            state = *Expand ? (state | StExpanded) : (state & ~StExpanded);
    }
    Open[size_t(Level)] = shown && (state & StExpanded);
    if (state != old) {
        dataSet->Edit();
        FRowState->SetAsInteger(state);
        dataSet->Post();
    }
}

// The current row's expanded bit becomes Expand and its subtree (the rows
// after it with a greater level: the dataset is in path order) follows:
// collapsing hides every descendant; expanding shows each descendant whose
// ancestors below the row are all expanded. With Recurse the expandable
// descendants take Expand as their expanded bit too (OnRowExpanding asked).
void TPmGridTreeView::WalkSubtree(bool Expand, bool Recurse)
{
    TDataSet* dataSet = FGrid->DataSet();
    const TBookmark bookmark = dataSet->Bookmark();
    const int top = FRowLevel->AsInteger();
    TBookmark back = bookmark;
    {
        TControlsDisabled controls(dataSet);
        dataSet->Edit();
        FRowState->SetAsInteger((FRowState->AsInteger() & ~StExpanded) | (Expand ? StExpanded : 0));
        dataSet->Post();
        TFilterOffScope filterOff(dataSet);
        dataSet->GotoBookmark(bookmark);
        // open[d]: the children of the last row at level d show.
        std::vector<char> open(size_t(top) + 2, 0);
        open[size_t(top)] = Expand;
        dataSet->Next();
        while (!dataSet->Eof()) {
            const int level = FRowLevel->AsInteger();
            if (level <= top)
                break;
            SettleWalkedRow(open, level, Recurse ? std::optional<bool>(Expand) : std::nullopt);
            dataSet->Next();
        }
    }
    if (dataSet->BookmarkValid(back))
        Quietly([&] { dataSet->GotoBookmark(back); });
}

void TPmGridTreeView::ShowToLevel(int Level)
{
    if (!FActive || !FGrid || !FGrid->DataLink()->Active() || FInUpdate)
        return;
    TDataSet* dataSet = FGrid->DataSet();
    dataSet->CheckBrowseMode();
    TTreeFlag updating(FInUpdate);
    TBookmark target;
    {
        const TBookmark current = dataSet->Bookmark();
        TControlsDisabled controls(dataSet);
        TFilterOffScope filterOff(dataSet);
        // One walk in path order: each expandable row opens above Level
        // (every level when Level is negative) and closes from it on; a row
        // shows when every ancestor is open.
        std::vector<char> open(1, 1);
        dataSet->First();
        while (!dataSet->Eof()) {
            const int level = std::max(FRowLevel->AsInteger(), 0);
            SettleWalkedRow(open, level, Level < 0 || level < Level);
            dataSet->Next();
        }
        // The remembered record, or the nearest shown row above it.
        if (dataSet->BookmarkValid(current)) {
            dataSet->GotoBookmark(current);
            while (!dataSet->Bof() && !IsShownState(FRowState->AsInteger()))
                dataSet->Prior();
            if (!IsShownState(FRowState->AsInteger()))
                dataSet->First();
            target = dataSet->Bookmark();
        }
    }
    if (!target.isEmpty() && dataSet->BookmarkValid(target))
        Quietly([&] { dataSet->GotoBookmark(target); });
    else
        dataSet->First();
    FGrid->Invalidate();
}

bool TPmGridTreeView::ShowRecord(const Variant& KeyValues, bool FocusRow)
{
    if (!FActive || !FGrid || !FGrid->DataLink()->Active())
        return false;
    TDataSet* dataSet = FGrid->DataSet();
    dataSet->CheckBrowseMode();
    std::vector<TField*> keyFields, parentFields;
    dataSet->GetFieldList(keyFields, FGrid->KeyFields());
    dataSet->GetFieldList(parentFields, FParentFields);
    TBookmark found;
    {
        const TBookmark current = dataSet->Bookmark();
        TControlsDisabled controls(dataSet);
        TFilterOffScope filterOff(dataSet);
        if (!dataSet->Locate(FGrid->KeyFields(), KeyValues, TLocateOptions())) {
            dataSet->GotoBookmark(current);
            return false;
        }
        found = dataSet->Bookmark();
        // Ancestors upwards: in path order each lies before its descendants.
        int level = FRowLevel->AsInteger();
        std::vector<TBookmark> ancestors;
        while (level > 0 && !dataSet->Bof()) {
            dataSet->Prior();
            if (dataSet->Bof() && FRowLevel->AsInteger() >= level)
                break;
            if (FRowLevel->AsInteger() < level) {
                level = FRowLevel->AsInteger();
                ancestors.push_back(dataSet->Bookmark());
            }
        }
        // Open them from the root down; each walk shows the next one.
        for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
            dataSet->GotoBookmark(*it);
            if (!(FRowState->AsInteger() & StExpanded) || !IsShownState(FRowState->AsInteger()))
                WalkSubtree(true, false);
        }
        dataSet->GotoBookmark(FocusRow ? found : current);
    }
    if (FocusRow && dataSet->BookmarkValid(found))
        dataSet->GotoBookmark(found);
    FGrid->Invalidate();
    return true;
}

void TPmGridTreeView::FocusRow()
{
    if (!FActive || !FGrid || !FGrid->DataLink()->Active() || FGrid->DataSet()->IsEmpty())
        return;
    ShowRecord(FGrid->DataSet()->FieldValues(FGrid->KeyFields()), true);
}

// =====================================================================
// Automatic update
// =====================================================================

void TPmGridTreeView::FieldChanged(TField* Field)
{
    if (!FActive || !FAutoUpdate || FInUpdate || !Field || !FGrid)
        return;
    const QString name = Field->FieldName();
    if (NamesContain(FParentFields, name) || NamesContain(FGrid->KeyFields(), name)) {
        FDoUpdate = true;
        return;
    }
    for (const TOrderItem& item : ParseOrderFields(FGrid->OrderFields()))
        if (item.FieldName.compare(name, Qt::CaseInsensitive) == 0)
            FDoUpdate = true;
}

// =====================================================================
// The grid's tree hooks
// =====================================================================

void TPmCustomDBGrid::UpdateTreeView(bool CheckAutoUpdate)
{
    TPmGridTreeView* tree = TreeView();
    if (!tree->Active()) {
        // A dataset that was empty may now hold records.
        if (!CheckAutoUpdate && DataLink()->Active() && DataSet() && !DataSet()->IsEmpty())
            tree->UpdateActivation();
        return;
    }
    if (!tree->UpdatePending() && !CheckAutoUpdate)
        return;
    if (IsLoading() || tree->Updating() || (CheckAutoUpdate && !tree->AutoUpdate()))
        return;
    if (!DataSet() || DataSet()->ControlsDisabled() || DataSet()->State() != dsBrowse)
        return;
    if (DataSet()->Posting()) {
        // The post that changed a key or parent is still notifying; the
        // rebuild writes records, so it runs once the post has returned.
        QTimer::singleShot(0, FWidget, [this] { CallHandler([this] { UpdateTreeView(false); }); });
        return;
    }
    tree->Rebuild(false);
}

void TPmCustomDBGrid::ToggleTreeRow(TPmColumn* Column)
{
    TPmGridTreeView* tree = TreeView();
    if (!tree->Active())
        return;
    // Ctrl opens or closes the whole branch.
    tree->ToggleRow(FLastShiftState.testFlag(ssCtrl));
    if (OnExpandClick)
        OnExpandClick(this, Column);
}

bool TPmCustomDBGrid::TreeKeyDown(Word Key, TShiftState Shift)
{
    TPmGridTreeView* tree = TreeView();
    if (!tree->Active() || !DataLink()->Active() || EditorMode() || Shift.testFlag(ssAlt))
        return false;
    // Only where the boxes are: a tree column is current, or whole rows are.
    TPmColumn* column = SelectedColumn();
    if (!FOptions.testFlag(dgRowSelect) && !(column && column->ExpandBoxTree()))
        return false;
    const bool ctrl = Shift.testFlag(ssCtrl);
    switch (Key) {
    case VK_ADD:
    case VK_OEM_PLUS: tree->ExpandRow(ctrl); return true;
    case VK_SUBTRACT:
    case VK_OEM_MINUS: tree->CollapseRow(ctrl); return true;
    case VK_MULTIPLY: tree->ExpandRow(true); return true;
    default: return false;
    }
}

int TPmCustomDBGrid::TreeRowLevel(int DataRow) const
{
    TPmGridTreeView* tree = TreeView();
    TPmGridDataLink* link = DataLink();
    if (!tree->Active() || !link->Active() || DataRow < 0 || DataRow >= link->RecordCount())
        return 0;
    const int saved = link->ActiveRecord();
    link->SetActiveRecord(DataRow);
    const int level = tree->Level();
    link->SetActiveRecord(saved);
    return level;
}

void TPmCustomDBGrid::SetKeyFields(const QString& Value)
{
    QStringList names = SplitNames(Value, true);
    if (TDataSet* dataSet = DataSet())
        for (QString& name : names)
            if (TField* field = dataSet->FindField(name))
                name = field->FieldName();
    const QString keys = names.join(u';');
    if (keys == FKeyFields)
        return;
    FKeyFields = keys;
    TreeView()->UpdateActivation();
}

// =====================================================================
// Linked grids
// =====================================================================

void TPmCustomDBGrid::SetMasterGrid(TPmCustomDBGrid* Value)
{
    if (Value == FMasterGrid)
        return;
    if (Value) {
        SetStretchMode(false);
        for (TPmCustomDBGrid* grid = Value; grid; grid = grid->FMasterGrid)
            if (grid == this) {
                if (IsLoading())
                    return;
                throw EInvalidGridOperation(QStringLiteral("Circular datalinks are not allowed"));
            }
    }
    if (FMasterGrid) {
        if (FMasterGrid->FManageGrid == this)
            FMasterGrid->FManageGrid = nullptr;
        FMasterGrid->RemoveFreeNotification(this);
        RemoveFreeNotification(FMasterGrid);
    }
    FMasterGrid = Value;
    if (!Value)
        return;
    if (Value->FManageGrid && Value->FManageGrid != this)
        Value->FManageGrid->FMasterGrid = nullptr;
    Value->FManageGrid = this;
    Value->FreeNotification(this);
    FreeNotification(Value);
    if (Value->Columns()->State() == csDefault && Value->Columns()->Count() > 0)
        Value->Columns()->SetState(csCustomized);
    Value->Synchronize();
}

void TPmCustomDBGrid::Synchronize()
{
    if (FManagement || !FManageGrid || FDestroying || !FColumns)
        return;
    TTreeFlag management(FManagement);
    TPmCustomDBGrid* managed = FManageGrid;
    TTreeFlag managedGuard(managed->FManagement);
    {
        TPmGridLayoutScope layout(managed);
        const int count = std::min(Columns()->Count(), managed->Columns()->Count());
        for (int i = 0; i < count; ++i) {
            TPmColumn* source = Columns()->Columns(i);
            TPmColumn* target = managed->Columns()->Columns(i);
            if (source->Expandable() && target->Expandable())
                target->SetExpanded(source->OwnExpanded());
            target->SetVisible(source->Visibility());
            target->SetWidth(source->TrueWidth());
        }
        managed->SetIndicatorWidth(FIndicatorWidth);
        managed->SetFixedCols(FFixedCols);
        managed->SetBiDiMode(BiDiMode());
    }
    const int left = std::max(LeftCol(), managed->FixedCols() + managed->IndicatorOffset());
    if (left < managed->ColCount() && managed->LeftCol() != left)
        managed->SetLeftCol(left);
    managed->FManagement = false;
    managed->Synchronize();
}

}  // namespace PmGrids
