#pragma once
// TPmIndexList: the display order of a sorted virtual dataset. It holds the
// stored record indexes in display order and never moves stored records;
// positions the cursor uses are translated through it.

#include <cstdint>
#include <vector>

class TDataSet;

namespace PmData {

class TPmCustomData;

class TPmIndexList
{
public:
    // Fails with "Invalid class typecast" for a dataset that is not a TPmCustomData.
    explicit TPmIndexList(TDataSet* DataSet);
    virtual ~TPmIndexList();

    TPmIndexList(const TPmIndexList&) = delete;
    TPmIndexList& operator=(const TPmIndexList&) = delete;

    TPmCustomData* DataSet() const { return FDataSet; }
    int Count() const { return FCount; }
    int Capacity() const { return int(FList.size()); }
    // The stored record index at display position Position.
    int Item(int Position) const { return FList[Position]; }
    int operator[](int Position) const { return FList[Position]; }

    // 0 when the records are the same, else the dataset's CompareRecords.
    virtual int CompareItems(int Index1, int Index2);
    // The capacity that holds Count entries (see the granule rule below).
    virtual int CalcCapacity(int Count);
    // Removes stored record Index and renumbers the records after it.
    virtual void Delete(int Index);
    // Places the newly stored record Index after all records equal to it.
    virtual void Insert(int Index);
    // Re-places the edited record Index.
    virtual void Modify(int Index);
    // Rebuilds: a changed record count restarts from stored order; then sorts.
    virtual void Update();

    // Display position of stored record Index; Count() when absent.
    int IndexOf(int Index) const;
    // Where stored record Index belongs: after every entry that compares
    // equal to it, stepping over its own entry.
    int InsertPosition(int Index);

protected:
    // Orders all entries. The default fetches every record's sort values once
    // and sorts on ranks computed from them; a subclass that changes
    // CompareItems overrides this too.
    virtual void Sort();
    void SetCount(int Count);
    int32_t* Items() { return FList.data(); }

private:
    void SortByFields();
    void SortByComparison();

    int FCount = 0;
    std::vector<int32_t> FList;
    TPmCustomData* FDataSet = nullptr;
};

} // namespace PmData
