#pragma once
// Unit PmGrids: the types of the grid's mouse and keyboard handling: what
// a user may resize and move, which multi-selection modes there are, the
// events fired on the way, and the texts of the delete confirmation.

#include "pack/grid/PmGridSelection.h"
#include "platform/rtl/Object.h"

#include <QFlags>
#include <QString>
#include <functional>
#include <initializer_list>

class TObject;

namespace PmGrids {

class TPmColumn;

namespace Input {
Q_NAMESPACE

// What the mouse may do with the columns.
enum TPmResizeOption : unsigned {
    roColumnResize = 0x1,   // drag a title border to size its column
    roOptimalWidth = 0x2,   // a double click on the border fits the column to its texts
    roDefaultWidth = 0x4,
    roColumnMoving = 0x8,   // drag a title to move its column
};
Q_ENUM_NS(TPmResizeOption)
Q_DECLARE_FLAGS(TPmResizeOptions, TPmResizeOption)
Q_FLAG_NS(TPmResizeOptions)

}  // namespace Input

using namespace Input;

// The multi-selection modes a user may switch to: members of TMultiSelect,
// and msFixed, which lets a column selection include the fixed columns.
inline constexpr TMultiSelect msFixed = TMultiSelect(msCells + 1);

class TMultiSelectOptions
{
public:
    constexpr TMultiSelectOptions() = default;
    constexpr TMultiSelectOptions(std::initializer_list<TMultiSelect> Members)
    {
        for (TMultiSelect m : Members)
            FBits |= Bit(m);
    }
    constexpr bool Contains(TMultiSelect Member) const { return FBits & Bit(Member); }
    constexpr TMultiSelectOptions Switched(TMultiSelectOptions Part, bool State) const
    {
        TMultiSelectOptions r;
        r.FBits = State ? FBits | Part.FBits : FBits & ~Part.FBits;
        return r;
    }
    friend constexpr bool operator==(TMultiSelectOptions, TMultiSelectOptions) = default;

private:
    static constexpr unsigned Bit(TMultiSelect Member) { return 1u << unsigned(Member); }
    unsigned FBits = 0;
};

using TPmColumnMovingEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex, bool& Accept)>;
using TPmColumnClickEvent = std::function<void(TObject* Sender, TPmColumn* Column)>;
using TPmColumnIndexEvent = std::function<void(TObject* Sender, TPmColumn* Column, int Index)>;

// Texts of the delete confirmation; a program may replace them.
struct TPmGridInputTexts
{
    static QString DeleteRecordQuestion;     // "Delete record?"
    static QString DeleteRecordsQuestion;    // "Delete all selected records?"
};

}  // namespace PmGrids

Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::Input::TPmResizeOptions)
