/*
 * Shared setup for the dataset tests. TRecordingLink adds one text to Log for each notification
 * the framework sends a data link. NumberRows and NumberColumns build a two-column integer and
 * string table, and ErrorOf turns a thrown Exception into its message. DbFixture connects a
 * TTestDataSet to a TDataSource and the recording link, with Root owning the dataset and the
 * source. SetUp connects dataset, source and link in that order. TearDown clears every handler
 * before it closes the dataset, so closing can never call a lambda that holds a finished test's
 * locals.
 */
#pragma once
// Shared pieces of the dataset framework tests: a link that records what the
// framework tells it, row generators and a fixture with a dataset, a data
// source and a link.

#include "TestDataSet.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

// Each override adds a short text to Log, so a test can compare the exact order of notifications;
// a scroll of two rows, for example, adds "scrolled 2".
class TRecordingLink : public TDataLink
{
public:
    QStringList Log;
    // UpdateData calls this when the framework asks the link to store pending edits, which lets a
    // test write values at that moment; while it is empty, UpdateData does nothing.
    std::function<void()> OnUpdate;

    void Clear() { Log.clear(); }

protected:
    void ActiveChanged() override { Log << (Active() ? QStringLiteral("active") : QStringLiteral("inactive")); }
    void DataSetChanged() override { Log << QStringLiteral("changed"); }
    void DataSetScrolled(int Distance) override { Log << QStringLiteral("scrolled %1").arg(Distance); }
    void LayoutChanged() override { Log << QStringLiteral("layout"); }
    void RecordChanged(TField* Field) override
    {
        // A change of one field adds its name, such as "record Name"; a null field adds plain
        // "record".
        Log << (Field ? QStringLiteral("record ") + Field->FieldName() : QStringLiteral("record"));
    }
    void EditingChanged() override { Log << (Editing() ? QStringLiteral("editing") : QStringLiteral("browsing")); }
    void UpdateData() override
    {
        if (OnUpdate)
            OnUpdate();
    }
};

// Rows (ID, Name): 1 "N1", 2 "N2", ...
inline std::vector<TTestDataSet::TRow> NumberRows(int count)
{
    // Row i holds i in ID and "N" followed by i in Name, numbered from 1; a count of zero or less
    // gives no rows.
    std::vector<TTestDataSet::TRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({Variant(i), Variant(QStringLiteral("N%1").arg(i))});
    return rows;
}

inline std::vector<TTestColumn> NumberColumns()
{
    // Name is a string column of size 10, which the field tests later expect as its natural
    // display width.
    return {{QStringLiteral("ID"), ftInteger}, {QStringLiteral("Name"), ftString, 10}};
}

// The messages raised by a call, or "" when it raised nothing.
template <class F>
QString ErrorOf(F&& f)
{
    // Only Exception is caught, so any other thrown type still reaches the test; when nothing is
    // thrown, the result is an empty QString.
    try
    {
        f();
    }
    catch (const Exception& e)
    {
        return e.Message();
    }
    return QString();
}

class DbFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Dataset and source are created with Root as their owner, so Root.reset() frees them;
        // Link is a plain member and Root does not own it.
        Root = std::make_unique<TComponent>(nullptr);
        DataSet = new TTestDataSet(Root.get());
        Source = new TDataSource(Root.get());
        Source->SetDataSet(DataSet);
        Link.SetDataSource(Source);
    }

    void TearDown() override
    {
        // Handlers of a test may capture its locals: nothing runs them after it.
        for (TDataSetNotifyEvent* e : {&DataSet->BeforeOpen, &DataSet->AfterOpen, &DataSet->BeforeClose,
                                       &DataSet->AfterClose, &DataSet->BeforeInsert, &DataSet->AfterInsert,
                                       &DataSet->BeforeEdit, &DataSet->AfterEdit, &DataSet->BeforePost,
                                       &DataSet->AfterPost, &DataSet->BeforeCancel, &DataSet->AfterCancel,
                                       &DataSet->BeforeDelete, &DataSet->AfterDelete, &DataSet->BeforeScroll,
                                       &DataSet->AfterScroll, &DataSet->BeforeRefresh, &DataSet->AfterRefresh,
                                       &DataSet->OnCalcFields, &DataSet->OnNewRecord})
            *e = nullptr;
        DataSet->OnFilterRecord = nullptr;
        DataSet->OnPostError = DataSet->OnEditError = DataSet->OnDeleteError = nullptr;
        DataSet->OnInternalPost = DataSet->OnInternalDelete = nullptr;
        Source->OnDataChange = nullptr;
        Source->OnStateChange = Source->OnUpdateData = nullptr;
        Link.OnUpdate = nullptr;
        // The dataset is closed while the link is still attached, and the link is detached before
        // Root frees the source it points to.
        DataSet->Close();
        Link.SetDataSource(nullptr);
        Root.reset();
    }

    void Open(int rows, int bufferCount = 1)
    {
        // The buffer count is set before Load opens the dataset, and Link.Clear then drops the
        // open notifications, so each test's log starts empty.
        Link.SetBufferCount(bufferCount);
        DataSet->Load(NumberColumns(), NumberRows(rows));
        Link.Clear();
    }

    int CurrentId() const { return DataSet->FieldByName(QStringLiteral("ID"))->AsInteger(); }

    std::unique_ptr<TComponent> Root;
    TTestDataSet* DataSet = nullptr;
    TDataSource* Source = nullptr;
    TRecordingLink Link;
};
