#pragma once
// The item model's data link and its windows of record texts.
//
// Contract of a read: the dataset's controls stay disabled while the model
// moves the cursor, so no other control scrolls or repaints in between, and
// the dataset goes back to the record it stood on, on the same buffer row,
// also when reading a value fails. Only a browsing dataset is moved; while a
// record is edited or inserted the model reads the buffered rows in place.

#include "platform/db/DataLink.h"

#include <QString>

#include <functional>
#include <vector>

class TField;

namespace PmModels {

class TPmItemModel;

// Follows the data source for the model. Events that arrive while any item
// model reads its window are the reads' own and are not passed on.
class TPmItemModelLink : public TDataLink
{
public:
    explicit TPmItemModelLink(TPmItemModel* AModel);

protected:
    void ActiveChanged() override;
    void CheckBrowseMode() override;
    void DataSetChanged() override;
    void DataSetScrolled(int Distance) override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;

private:
    TPmItemModel* FModel;
};

// One cell as a view shows it.
struct TPmItemCell
{
    QString Text;
    // -1: not a boolean (or null); 0 false; 1 true.
    signed char Check = -1;
};

class TPmItemRows
{
public:
    TPmItemRows(TPmItemModelLink* Link, int WindowSize);

    // Fields: the field of each column (nullptr for none); Booleans: which
    // columns carry a check state.
    void SetColumns(std::vector<TField*> Fields, std::vector<bool> Booleans);
    void SetWindowSize(int Value);
    // The cell as last read; the window around Row is read when no window
    // holds it. Null outside the rows and columns.
    const TPmItemCell* Cell(int Row, int Column, int RowCount);
    // Forgets every text read.
    void Clear();
    // Runs Read with Row as the dataset's active record and puts the
    // dataset back; false when Row cannot be reached.
    bool Visit(int Row, int RowCount, const std::function<void()>& Read);
    // The number of records, by walking them when the dataset cannot tell;
    // -1 when it cannot tell and must not be moved (an edit is under way).
    int CountRecords();
    // Record numbers and the record count are the rows: a sequenced,
    // unfiltered dataset. Others are counted and reached by walking.
    bool Numbered() const;
    // While set, windows are read from the buffers where they stand: the
    // dataset is in the middle of its own change and must not be moved.
    void SetInPlace(bool Value) { FInPlace = Value; }
    // True while some item model reads a window (its events are its own).
    static bool Reading() { return FReadingDepth > 0; }

private:
    struct TWindow
    {
        int First = 0;
        int Count = 0;
        unsigned Used = 0;
        std::vector<TPmItemCell> Cells;
    };

    friend class TReadScope;
    TWindow& ReadWindow(int Row, int RowCount);
    // Reads the rows in the link's buffers into Window; Active is the row of
    // the dataset's active record.
    void ReadBuffers(TWindow& Window, int Active);
    // Reads the buffered rows of a dataset that is editing or inserting.
    void ReadBuffersInPlace(TWindow& Window);
    // Reads the active record into Cells; a failing value stays empty and
    // the first failure is reported.
    void ReadRow(TPmItemCell* Cells, bool& Reported);
    // Makes Row the active record of a browsing dataset; false when it cannot.
    bool MoveTo(int Row);
    void EnsureWidestLink();

    TPmItemModelLink* FLink;
    std::vector<TField*> FFields;
    std::vector<bool> FBooleans;
    TWindow FWindows[2];
    unsigned FClock = 0;
    int FWindowSize;
    bool FInPlace = false;
    static inline int FReadingDepth = 0;
};

} // namespace PmModels
