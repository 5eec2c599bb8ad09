// The grid's random-input test. A TPmGrid over a TPmData of a few field
// types (one of them read-only, a sum and a count in the footer) receives
// seeded random clicks on cells, titles, the indicator, borders and scroll
// bars, drags of titles and borders, wheel turns and keys, and now and then,
// from code, a filter, a sort, a close and open or a resize. After every
// event:
// - no exception may have escaped into the test (Qt's event loop), and the
//   application's exception handler may have seen only what a user's typing
//   can cause (a text that does not convert into the field's type);
// - the rows stored behind the dataset equal a shadow copy kept from the
//   dataset's own events (each post and delete), so no record changes
//   without being posted and no post lands on another record.
//
// Every event is one line of text, and the run is driven from those lines,
// so a failing run prints the lines that led to it and any of them can be
// run again as they stand:
//   PM_MONKEY_EVENTS=100000 PM_MONKEY_SEED=7 pack_grid_tests --gtest_filter=GridMonkey.*
//   PM_MONKEY_REPLAY=file pack_grid_tests --gtest_filter=GridMonkey.*
// scripts/grid-monkey wraps both.

#include "tests/pack/grid/GridFixture.h"
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/InplaceEdit.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTextStream>
#include <QWheelEvent>

#include <array>
#include <cstdio>
#include <map>
#include <random>

using namespace PmGridTest;

namespace {

// Every stored row holds one value per field in field order, so field number n lives in slot n -
// 1.
constexpr int FieldCount = 6;
using TValues = std::array<Variant, FieldCount>;

// One record as kept behind the dataset; slot 0 is the Id that keys the shadow copy.
struct TStoredRow
{
    TValues Values;  // Id, Name, Amount, Born, Active, Note
};

// Values are compared as text, with null and empty both shown as <null>, so either form on one
// side matches either on the other.
QString Text(const Variant& V) { return V.IsNull() || V.IsEmpty() ? QStringLiteral("<null>") : VarToStr(V); }

QString ModsText(Qt::KeyboardModifiers Mods)
{
    QStringList parts;
    if (Mods & Qt::ShiftModifier) parts << QStringLiteral("shift");
    if (Mods & Qt::ControlModifier) parts << QStringLiteral("ctrl");
    if (Mods & Qt::AltModifier) parts << QStringLiteral("alt");
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(u'+');
}

// Matches by substring, so "ctrl+shift" sets both modifiers and "-" sets none.
Qt::KeyboardModifiers ParseMods(const QString& S)
{
    Qt::KeyboardModifiers mods;
    if (S.contains(QStringLiteral("shift"))) mods |= Qt::ShiftModifier;
    if (S.contains(QStringLiteral("ctrl"))) mods |= Qt::ControlModifier;
    if (S.contains(QStringLiteral("alt"))) mods |= Qt::AltModifier;
    return mods;
}

class TGridMonkey
{
public:
    // The seed feeds every random choice, including the options Configure picks before any event,
    // so one seed always builds the same grid.
    explicit TGridMonkey(unsigned Seed) : FRandom(Seed)
    {
        // Sixty starting rows with Ids 1 to 60, which also leaves 60 as the last Id used.
        for (int i = 1; i <= 60; ++i)
            AddRow(i);
        Data = new TPmData(nullptr);
        Data->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
        Data->FieldDefs()->Add(QStringLiteral("Name"), ftString, 20);
        Data->FieldDefs()->Add(QStringLiteral("Amount"), ftFloat);
        Data->FieldDefs()->Add(QStringLiteral("Born"), ftDate);
        Data->FieldDefs()->Add(QStringLiteral("Active"), ftBoolean);
        Data->FieldDefs()->Add(QStringLiteral("Note"), ftString, 30);
        // The dataset keeps no records of its own: counts, reads and writes go straight to Rows by
        // record index, with field numbers 1 to 6 mapped to slots 0 to 5.
        Data->OnCountRecords = [this](TDataSet*, int& Count) { Count = int(Rows.size()); };
        Data->OnGetFieldData = [this](TDataSet*, int Index, TField* Field, Variant& Value) {
            Value = Rows.at(size_t(Index)).Values.at(size_t(Field->FieldNo() - 1));
        };
        Data->OnSetFieldData = [this](TDataSet*, int Index, TField* Field, const Variant& Value) {
            Rows.at(size_t(Index)).Values.at(size_t(Field->FieldNo() - 1)) = Value;
        };
        // A new row starts all null with the next Id, so after the sixty starting rows the first
        // insert gets 61; an insert during a post hands that Id to the post.
        Data->OnInsertRecord = [this](TDataSet*, int Index) {
            TStoredRow row;
            row.Values.fill(Variant::Null());
            row.Values[0] = ++FLastId;
            Rows.insert(Rows.begin() + Index, row);
            if (FPosting)
                FPostedId = FLastId;
        };
        Data->OnDeleteRecord = [this](TDataSet*, int Index) { Rows.erase(Rows.begin() + Index); };
        // Runs on each open, reopen included, so the Id field is read-only after every open.
        Data->AfterOpen = [](TDataSet* D) { D->FieldByName(QStringLiteral("Id"))->SetReadOnly(true); };

        // The shadow copy follows the dataset's own account of its changes.
        Data->BeforePost = [this](TDataSet* D) {
            FPosting = true;
            FPostedId = D->State() == dsInsert ? 0 : Rows.at(size_t(Data->RecordIndex())).Values[0].AsInteger();
            FPosted.fill(Variant::Null());
            for (TField* field : *D->Fields())
                FPosted[size_t(field->FieldNo() - 1)] = field->Value();
        };
        // The post's values go into the shadow under its Id, replacing what was there for an edit.
        Data->AfterPost = [this](TDataSet*) {
            FPosting = false;
            TValues values = FPosted;
            values[0] = FPostedId;
            Shadow[FPostedId] = values;
        };
        // The Id is read from the stored row while that row still exists.
        Data->BeforeDelete = [this](TDataSet*) {
            FDeletedId = Rows.at(size_t(Data->RecordIndex())).Values[0].AsInteger();
        };
        Data->AfterDelete = [this](TDataSet*) { Shadow.erase(FDeletedId); };
        // Clears the flag so a later insert outside any post cannot take over the Id of a failed
        // one.
        Data->OnPostError = [this](TDataSet*, EDatabaseError&, TDataAction&) { FPosting = false; };

        Source = new TDataSource(nullptr);
        Source->SetDataSet(Data);
        Grid = new TPmGrid(nullptr);
        PinFont(Grid->Font());
        PinFont(Grid->TitleFont());
        PinFont(Grid->HeaderFont());
        Grid->SetBounds(0, 0, 520, 320);
        // Options are set before the data source, and the data is opened only after the grid is
        // linked and shown; the totals follow Open, each skipped when its column is not found.
        Configure();
        Grid->SetDataSource(Source);
        Grid->Handle()->show();
        QApplication::setActiveWindow(Grid->Handle());
        Data->Open();
        Totals();
        Grid->SetFocus();
        QApplication::processEvents();

        // The handler is swapped only after setup, and the starting rows count as posted so the
        // first comparison has something to match.
        FSavedHandler = Application->OnException;
        Application->OnException = [this](TObject*, const Exception& E) { Reported(E); };
        for (const TStoredRow& row : Rows)
            Shadow[row.Values[0].AsInteger()] = row.Values;
    }

    ~TGridMonkey()
    {
        // Puts back the handler saved at construction, then frees the grid before the source and
        // the source before the data.
        Application->OnException = FSavedHandler;
        Grid->Free();
        Source->Free();
        Data->Free();
    }

    // Runs one event line; false when it broke a rule (Failure says which).
    bool Run(const QString& Line)
    {
        // Logged before running, so the line that breaks a rule is the last one reported; Failure
        // is never cleared, so after one failure every later Run returns false.
        Log.push_back(Line);
        try {
            Execute(Line);
        } catch (const Exception& E) {
            Failure = QStringLiteral("escaped into Qt: ") + E.Message();
        } catch (const std::exception& E) {
            Failure = QStringLiteral("escaped into Qt: ") + QString::fromLocal8Bit(E.what());
        }
        // The data is compared only while no other rule has broken, keeping the first failure's
        // message.
        if (Failure.isEmpty())
            CompareWithShadow();
        return Failure.isEmpty();
    }

    // The next random event, as its line.
    QString Next()
    {
        // Out of 1000: 230 cell clicks, 70 title clicks, 30 indicator clicks, 30 clicks anywhere
        // up to 5 pixels outside, 30 border double clicks, 40 title drags, 30 border drags, 60
        // scroll bar actions, 50 wheel turns (shift one in five), 405 keys and 25 calls from code.
        const int pick = Int(0, 999);
        if (pick < 230) return ClickCell();
        if (pick < 300) return ClickTitle();
        if (pick < 330) return Line("click %1 %2 %3", Int(0, Grid->IndicatorWidth()), Int(0, Grid->ClientHeight()), Mods());
        if (pick < 360) return Line("click %1 %2 %3", Int(-5, Grid->Width() + 5), Int(-5, Grid->Height() + 5), Mods());
        if (pick < 390) return BorderDoubleClick();
        if (pick < 430) return DragTitle();
        if (pick < 460) return DragBorder();
        if (pick < 520) return ScrollBar();
        if (pick < 570) return Line("wheel %1 %2 %3 %4", Int(0, Grid->ClientWidth()), Int(0, Grid->ClientHeight()),
                                    Int(0, 1) ? 120 : -120, Int(0, 4) == 0 ? QStringLiteral("shift") : QStringLiteral("-"));
        if (pick < 975) return Key();
        return Code();
    }

    // Element i is record i of the dataset.
    std::vector<TStoredRow> Rows;
    // Last posted values by Id, the content Rows must match.
    std::map<int, TValues> Shadow;
    std::vector<QString> Log;
    // Empty while every rule holds; otherwise the first broken rule.
    QString Failure;
    // Conversion errors seen during the run, counted but not failures.
    int ExpectedReports = 0;
    TPmData* Data = nullptr;
    TDataSource* Source = nullptr;
    TPmGrid* Grid = nullptr;

private:
    void AddRow(int Id)
    {
        TStoredRow row;
        row.Values[0] = Id;
        // Every seventh Name and every fifth Amount start null and every third row is active: Id
        // 35 has both nulls, Id 15 only the Amount and is active.
        row.Values[1] = Id % 7 == 0 ? Variant::Null() : Variant(QStringLiteral("Name%1").arg(Id));
        row.Values[2] = Id % 5 == 0 ? Variant::Null() : Variant(Id * 1.5);
        row.Values[3] = Variant(TDateTime{45000.0 + Id});
        row.Values[4] = Variant(Id % 3 == 0);
        row.Values[5] = Variant(QStringLiteral("n%1").arg(Id));
        Rows.push_back(row);
        FLastId = std::max(FLastId, Id);
    }

    // Options vary by seed, so every run covers a different grid.
    void Configure()
    {
        // Editing, title buttons and confirmed deletes always; multi-select with extended select
        // half the time, row select one in seven, an always shown editor and column multi-select
        // one in five each.
        TPmGridOptions options = Grid->Options() | dgEditing | dgTitleButtons | dgConfirmDelete;
        if (Int(0, 1)) options |= dgMultiSelect | dgExtendedSelect;
        if (Int(0, 6) == 0) options |= dgRowSelect;
        if (Int(0, 4) == 0) options |= dgAlwaysShowEditor;
        Grid->SetOptions(options);
        Grid->SetOptionsEx(Grid->OptionsEx() | dgTotalFooter);
        if (Int(0, 4) == 0)
            Grid->SetMultiSelect(msCols);
    }

    void Totals()
    {
        // A sum under Amount and a count under Id; set again after every reopen.
        if (TPmColumn* amount = Grid->FindColumn(QStringLiteral("Amount"))) {
            amount->TotalFooter()->SetCalcValue(cvSum);
            amount->TotalFooter()->SetTotalResult(trCalcValue);
        }
        if (TPmColumn* id = Grid->FindColumn(QStringLiteral("Id"))) {
            id->TotalFooter()->SetCalcValue(cvCount);
            id->TotalFooter()->SetTotalResult(trCalcValue);
        }
    }

    // What a user's typing may make the application report: a text that
    // does not convert into the field's type.
    void Reported(const Exception& E)
    {
        // Conversion errors, by type or by message text, are counted; any other report becomes the
        // failure unless one is already set.
        const QString m = E.Message();
        if (dynamic_cast<const EConvertError*>(&E) || m.contains(QStringLiteral("is not a valid"))) {
            ++ExpectedReports;
            return;
        }
        if (Failure.isEmpty())
            Failure = QStringLiteral("reported to the application: ") + m;
    }

    void CompareWithShadow()
    {
        // Maps each stored Id to its values so stored and posted rows are matched by Id, whatever
        // their order.
        std::map<int, const TValues*> stored;
        for (const TStoredRow& row : Rows)
            stored[row.Values[0].AsInteger()] = &row.Values;
        for (const auto& [id, values] : stored) {
            auto it = Shadow.find(id);
            if (it == Shadow.end()) {
                Failure = QStringLiteral("record %1 is stored but was never posted").arg(id);
                return;
            }
            // Slot 0 is the Id, already matched as the key, so only slots 1 to 5 are compared.
            for (int i = 1; i < FieldCount; ++i)
                if (Text((*values)[size_t(i)]) != Text(it->second[size_t(i)])) {
                    Failure = QStringLiteral("record %1, field %2: stored '%3', posted '%4'")
                                  .arg(id)
                                  .arg(i)
                                  .arg(Text((*values)[size_t(i)]), Text(it->second[size_t(i)]));
                    return;
                }
        }
        // A shadow entry with no stored row shows up only here, as a difference in size.
        if (stored.size() != Shadow.size())
            Failure = QStringLiteral("%1 records stored, %2 posted and not deleted").arg(stored.size()).arg(Shadow.size());
    }

    // ---- generating ----

    int Int(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }
    // Each arg call fills the lowest marker left, so the fold fills %1, %2 and on in argument
    // order: "click %1 %2 %3" with 10, 20 and "-" gives "click 10 20 -"; the limits given to Int
    // are both inclusive.
    template <class... A>
    static QString Line(const char* Format, A... Args)
    {
        QString s = QString::fromLatin1(Format);
        ((s = s.arg(Args)), ...);
        return s;
    }
    QString Mods()
    {
        // Of 20: 13 none, 3 shift, 2 ctrl, 1 alt and 1 ctrl+shift.
        const int m = Int(0, 19);
        return m < 13 ? QStringLiteral("-") : m < 16 ? QStringLiteral("shift") : m < 18 ? QStringLiteral("ctrl")
               : m < 19 ? QStringLiteral("alt") : QStringLiteral("ctrl+shift");
    }
    // Column 0 when the grid has no columns.
    int RandomCol() { return Int(0, std::max(0, Grid->ColCount() - 1)); }
    QPoint CellPoint(int Col, int Row)
    {
        const QRect r = Grid->CellRect(Col, Row).ToQRect();
        // A cell out of view has an empty rectangle, so the point falls anywhere in the client
        // area instead.
        if (r.isEmpty())
            return QPoint(Int(0, Grid->ClientWidth()), Int(0, Grid->ClientHeight()));
        return QPoint(Int(r.left(), r.right()), Int(r.top(), r.bottom()));
    }
    QString ClickCell()
    {
        // At least one row, so an empty dataset's blank row still gets clicks; one click in ten is
        // a double click.
        const int rows = std::max(1, Grid->DataRowCount());
        const QPoint p = CellPoint(RandomCol(), Grid->TitleRowCount() + Int(0, rows - 1));
        return Line(Int(0, 9) == 0 ? "dblclick %1 %2 %3" : "click %1 %2 %3", p.x(), p.y(), Mods());
    }
    QString ClickTitle()
    {
        const QPoint p = CellPoint(RandomCol(), Int(0, std::max(0, Grid->TitleRowCount() - 1)));
        return Line("click %1 %2 %3", p.x(), p.y(), Mods());
    }
    QPoint BorderPoint()
    {
        const QRect r = Grid->CellRect(RandomCol(), 0).ToQRect();
        // Within one pixel of a title cell's right edge, where the column border is.
        return QPoint(r.right() + Int(-1, 1), r.center().y());
    }
    QString BorderDoubleClick()
    {
        const QPoint p = BorderPoint();
        return Line("dblclick %1 %2 -", p.x(), p.y());
    }
    QString DragTitle()
    {
        const QPoint from = CellPoint(RandomCol(), 0);
        QPoint to = CellPoint(RandomCol(), 0);
        // One drag in four ends far away, possibly outside the grid, and one in four holds ctrl.
        if (Int(0, 3) == 0)
            to = QPoint(Int(-60, Grid->Width() + 60), Int(-20, Grid->Height() + 60));  // far away
        return Line("drag %1 %2 %3 %4 %5", from.x(), from.y(), to.x(), to.y(), Int(0, 3) == 0 ? QStringLiteral("ctrl") : QStringLiteral("-"));
    }
    QString DragBorder()
    {
        const QPoint from = BorderPoint();
        return Line("drag %1 %2 %3 %4 -", from.x(), from.y(), from.x() + Int(-120, 120), from.y() + Int(-5, 5));
    }
    QString ScrollBar()
    {
        // Three in four go to the vertical bar; positions run 0 to 200 along the bar and become
        // pixels in Execute, and one in four is a drag between two positions.
        const bool vertical = Int(0, 3) != 0;
        const int length = 200;
        if (Int(0, 3) == 0)
            return Line("sbdrag %1 %2 %3", vertical ? QStringLiteral("v") : QStringLiteral("h"), Int(0, length), Int(0, length));
        return Line("sbclick %1 %2", vertical ? QStringLiteral("v") : QStringLiteral("h"), Int(0, length));
    }
    QString Key()
    {
        static const Qt::Key Moves[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp,
                                        Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End, Qt::Key_Tab};
        static const Qt::Key Edits[] = {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Escape, Qt::Key_Return, Qt::Key_F2,
                                        Qt::Key_Backspace, Qt::Key_Space};
        // Out of 100: 35 printable characters, 35 moves, 20 edit keys, 5 Ctrl+Delete with a dialog
        // answer and 5 ctrl shortcuts.
        const int k = Int(0, 99);
        if (k < 35) {
            // The space here produces the line "key   -", which Execute reads back as a space.
            static const QString Chars = QStringLiteral("abcxyzABQ0123456789.-,: ");
            return Line("key %1 -", QString(Chars[Int(0, int(Chars.size()) - 1)]));
        }
        if (k < 70) {
            const Qt::Key key = Moves[Int(0, int(std::size(Moves)) - 1)];
            // Shift one time in six, else ctrl one time in seven.
            return Line("key %1 %2", QKeySequence(key).toString(), Int(0, 5) == 0 ? QStringLiteral("shift")
                                                                   : Int(0, 6) == 0 ? QStringLiteral("ctrl") : QStringLiteral("-"));
        }
        if (k < 90)
            return Line("key %1 -", QKeySequence(Edits[Int(0, int(std::size(Edits)) - 1)]).toString());
        if (k < 95)
            return Line("ctrldelete %1", Int(0, 1) ? QStringLiteral("ok") : QStringLiteral("cancel"));
        // Names that QKeySequence::fromString reads back in Execute.
        static const char* CtrlKeys[] = {"A", "C", "Z", "Home", "End", "Ins", "PgUp", "PgDown"};
        return Line("key %1 ctrl", QString::fromLatin1(CtrlKeys[Int(0, int(std::size(CtrlKeys)) - 1)]));
    }
    QString Code()
    {
        // Eight cases: a filter by Id, no filter (two of eight), a sort, a reopen, a resize (two)
        // and a wait.
        switch (Int(0, 7)) {
        case 0: return Line("filter Id > %1", Int(0, 60));
        case 1: return QStringLiteral("filter");
        case 2: {
            static const char* Orders[] = {"", "Name", "Amount", "Note;Id", "Born", "Active;Name"};
            return Line("sort %1", QString::fromLatin1(Orders[Int(0, int(std::size(Orders)) - 1)])).trimmed();
        }
        case 3: return QStringLiteral("reopen");
        case 4:
        case 5: return Line("resize %1 %2", Int(120, 700), Int(60, 420));
        case 6: return QStringLiteral("wait");
        default: return QStringLiteral("filter");
        }
    }

    // ---- executing ----

    // Where a person's key goes: the focused widget when it is the grid or
    // its editor, else the editor while it shows, else the grid.
    QWidget* KeyTarget() const
    {
        QWidget* focus = QApplication::focusWidget();
        QWidget* grid = Grid->Handle();
        if (focus && (focus == grid || grid->isAncestorOf(focus)))
            return focus;
        TInplaceEdit* editor = Grid->InplaceEditor();
        return editor && editor->Visible() ? editor->Handle() : grid;
    }
    QScrollBar* Bar(bool Vertical) const
    {
        // The first scroll bar child of the grid with the wanted orientation, or null when there
        // is none.
        for (QScrollBar* bar : Grid->Handle()->findChildren<QScrollBar*>())
            if ((bar->orientation() == Qt::Vertical) == Vertical)
                return bar;
        return nullptr;
    }

    void Execute(const QString& Line)
    {
        // Split on single spaces, so each word has a fixed place: "click 10 20 shift" is op, x, y
        // and modifiers.
        const QStringList w = Line.split(u' ');
        const QString& op = w[0];
        QWidget* grid = Grid->Handle();
        auto point = [&](int i) { return QPoint(w[i].toInt(), w[i + 1].toInt()); };
        if (op == QLatin1String("click")) {
            QTest::mouseClick(grid, Qt::LeftButton, ParseMods(w[3]), point(1));
        } else if (op == QLatin1String("dblclick")) {
            QTest::mouseDClick(grid, Qt::LeftButton, ParseMods(w[3]), point(1));
        } else if (op == QLatin1String("drag")) {
            // Pressed, moved in four equal steps and released: from (0,0) to (100,40) it passes
            // (25,10), (50,20) and (75,30).
            const QPoint from = point(1), to = point(3);
            const Qt::KeyboardModifiers mods = ParseMods(w[5]);
            QTest::mousePress(grid, Qt::LeftButton, mods, from);
            for (int i = 1; i <= 4; ++i)
                QTest::mouseMove(grid, from + (to - from) * i / 4);
            QTest::mouseRelease(grid, Qt::LeftButton, mods, to);
        } else if (op == QLatin1String("wheel")) {
            const QPoint at = point(1);
            // A vertical turn sent straight to the grid at the given point, with the 120 or -120
            // that Next chose.
            QWheelEvent wheel(at, grid->mapToGlobal(at), QPoint(), QPoint(0, w[3].toInt()), Qt::NoButton,
                              ParseMods(w[4]), Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid, &wheel);
        } else if (op == QLatin1String("sbclick") || op == QLatin1String("sbdrag")) {
            QScrollBar* bar = Bar(w[1] == QLatin1String("v"));
            // A hidden or missing bar makes the line do nothing.
            if (bar && bar->isVisible()) {
                auto along = [&](int v) {
                    const int len = bar->orientation() == Qt::Vertical ? bar->height() : bar->width();
                    // Scales 0..200 onto the bar's pixels along its middle line: on a bar 201
                    // pixels long, 100 lands at pixel 100.
                    const int pos = v * std::max(1, len - 1) / 200;
                    return bar->orientation() == Qt::Vertical ? QPoint(bar->width() / 2, pos) : QPoint(pos, bar->height() / 2);
                };
                if (op == QLatin1String("sbclick")) {
                    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, along(w[2].toInt()));
                } else {
                    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, along(w[2].toInt()));
                    // The drag passes the midpoint of the two positions before reaching the
                    // second.
                    QTest::mouseMove(bar, along((w[2].toInt() + w[3].toInt()) / 2));
                    QTest::mouseMove(bar, along(w[3].toInt()));
                    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, along(w[3].toInt()));
                }
            }
        } else if (op == QLatin1String("key")) {
            // A space character splits into two empty words: "key   -" gives "key", "", "", "-",
            // four words, so the name is a space.
            const QString name = w[1].isEmpty() && w.size() > 3 ? QStringLiteral(" ") : w[1];
            const Qt::KeyboardModifiers mods = ParseMods(w.last());
            // One character without ctrl is typed as that character; anything else is a key name,
            // and a name QKeySequence cannot read becomes Key_unknown.
            if (name.size() == 1 && !(mods & Qt::ControlModifier)) {
                QTest::keyClick(KeyTarget(), name[0].toLatin1(), mods);
            } else {
                const QKeySequence seq = QKeySequence::fromString(name);
                const Qt::Key key = seq.isEmpty() ? Qt::Key_unknown : Qt::Key(seq[0].key());
                QTest::keyClick(KeyTarget(), key, mods);
            }
        } else if (op == QLatin1String("ctrldelete")) {
            // The scripted dialogs give this answer to a confirmation that Ctrl+Delete raises.
            FDialogs.Answer = w[1] == QLatin1String("ok") ? mrOk : mrCancel;
            QTest::keyClick(KeyTarget(), Qt::Key_Delete, Qt::ControlModifier);
        } else if (op == QLatin1String("filter")) {
            FromCode([&] {
                // "filter Id > 5" sets the filter "Id > 5" and turns filtering on; a bare "filter"
                // turns it off.
                Data->SetFilter(w.mid(1).join(u' '));
                Data->SetFiltered(w.size() > 1);
            });
        } else if (op == QLatin1String("sort")) {
            FromCode([&] { Grid->SetOrderFields(w.mid(1).join(u' ')); });
        } else if (op == QLatin1String("reopen")) {
            FromCode([&] {
                Data->Close();
                Data->Open();
                // The totals are set up again after each reopen, as after the first open.
                Totals();
            });
        } else if (op == QLatin1String("resize")) {
            FromCode([&] { Grid->SetBounds(0, 0, w[1].toInt(), w[2].toInt()); });
        } else if (op == QLatin1String("wait")) {
            QTest::qWait(230);  // the delayed updates run on their timers
        }
        // Every line ends with pending events run, so its effects reach Rows before the
        // comparison.
        QApplication::processEvents();
    }

    // A program's own call: a pending edit is posted first, as a program
    // would; its failure (the user's text does not convert) is the
    // program's to show.
    void FromCode(const std::function<void()>& Work)
    {
        // Posts a pending edit first, each step through CallHandler; if the post fails and leaves
        // the dataset editing, Cancel drops the edit so the work starts in browse mode.
        CallHandler([&] {
            if (Data->Active())
                Data->CheckBrowseMode();
        });
        if (Data->Active() && Data->State() != dsBrowse)
            CallHandler([&] { Data->Cancel(); });
        CallHandler(Work);
    }

    // Every random choice comes from this one generator, so a seed gives the same grid and the
    // same events.
    std::mt19937 FRandom;
    TScriptedDialogs FDialogs;
    decltype(Application->OnException) FSavedHandler;
    // Values captured in BeforePost and written to the shadow in AfterPost.
    TValues FPosted;
    // Id of the row being posted; 0 until an insert supplies it.
    int FPostedId = 0;
    int FDeletedId = 0;
    int FLastId = 0;
    // True from BeforePost until AfterPost or a post error.
    bool FPosting = false;
};

unsigned EnvNumber(const char* Name, unsigned Default)
{
    bool ok = false;
    const unsigned value = qEnvironmentVariable(Name).toUInt(&ok);
    // An unset or non-numeric variable gives the default.
    return ok ? value : Default;
}

// Prints what a failing run needs to be run again: the seed, and the event
// lines, all of them in a file and the last ones on screen.
void ReportFailure(const TGridMonkey& Monkey, unsigned Seed)
{
    // All lines go to a file named by the seed in the temp directory, overwritten each time, with
    // the seed line first so a replay builds the same grid.
    const QString path = QDir::temp().filePath(QStringLiteral("grid-monkey-%1.events").arg(Seed));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream out(&file);
        out << "seed " << Seed << '\n';  // the seed chooses the grid's options
        for (const QString& line : Monkey.Log)
            out << line << '\n';
    }
    QString tail;
    const size_t from = Monkey.Log.size() > 40 ? Monkey.Log.size() - 40 : 0;
    for (size_t i = from; i < Monkey.Log.size(); ++i)
        tail += QStringLiteral("  %1: %2\n").arg(i + 1).arg(Monkey.Log[i]);
    ADD_FAILURE() << "seed " << Seed << ", event " << Monkey.Log.size() << ": " << Monkey.Failure.toStdString()
                  << "\nlast events:\n" << tail.toStdString() << "all " << Monkey.Log.size()
                  << " events in " << path.toStdString() << "; run them again with\n  PM_MONKEY_REPLAY="
                  << path.toStdString() << " scripts/grid-monkey\n";
}

}  // namespace

// A short run in the suite; PM_MONKEY_EVENTS and PM_MONKEY_SEED (or
// PM_MONKEY_SEEDS, comma-separated) make it as long and as varied as wanted.
TEST(GridMonkey, RandomInputKeepsTheDataAndRaisesNothing)
{
    // A replay runs the file's lines and nothing generated; without a seed line the seed is 1.
    const QString replay = qEnvironmentVariable("PM_MONKEY_REPLAY");
    if (!replay.isEmpty()) {
        QFile file(replay);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << replay.toStdString();
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        unsigned seed = 1;
        if (!lines.isEmpty() && lines[0].startsWith(QStringLiteral("seed ")))
            seed = lines.takeFirst().mid(5).toUInt();
        TGridMonkey monkey(seed);
        for (const QString& line : lines)
            if (!monkey.Run(line)) {
                ReportFailure(monkey, seed);
                return;
            }
        std::printf("replayed %zu events of seed %u: nothing found\n", monkey.Log.size(), seed);
        return;
    }
    // 2500 events per seed by default; each seed gets a fresh grid and stops at its first failure,
    // and the next seed still runs.
    const unsigned events = EnvNumber("PM_MONKEY_EVENTS", 2500);
    QStringList seeds = qEnvironmentVariable("PM_MONKEY_SEEDS").split(u',', Qt::SkipEmptyParts);
    if (seeds.isEmpty())
        seeds << QString::number(EnvNumber("PM_MONKEY_SEED", 20261214));
    for (const QString& seedText : seeds) {
        const unsigned seed = seedText.toUInt();
        TGridMonkey monkey(seed);
        int expected = 0;
        for (unsigned i = 0; i < events; ++i)
            if (!monkey.Run(monkey.Next())) {
                ReportFailure(monkey, seed);
                break;
            }
        expected = monkey.ExpectedReports;
        std::printf("seed %u: %zu events, %d conversion errors reported\n", seed, monkey.Log.size(), expected);
    }
}
