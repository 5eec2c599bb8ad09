#pragma once
// Unit PmGrids: the types of the grid's hints and tool tips: which kinds of
// cell show one, the options that allow them, and the event that may change
// a hint before it shows.

#include "platform/rtl/Object.h"

#include <QFlags>
#include <QString>
#include <functional>

class TObject;

namespace PmGrids {

class TPmColumn;

namespace Hints {
Q_NAMESPACE

// The kind of cell a hint is about.
enum THintCell { hcTitle, hcHeader, hcFiller, hcEditor, hcData, hcIndicator, hcTotal };
Q_ENUM_NS(THintCell)

// Which hints and tool tips the grid shows.
enum TPmHintOption : unsigned {
    hoTitleHints = 0x1,         // a title shows its Hint, a header band its header hint
    hoShowTitleHints = 0x2,     // a caption cut short shows whole as a tool tip
    hoEditorHints = 0x4,        // the cell being edited shows its column's EditorHint
    hoShowToolTips = 0x8,       // a data cell whose text is cut short shows it whole
    hoShowTotalToolTips = 0x10, // the same for total cells
};
Q_ENUM_NS(TPmHintOption)
Q_DECLARE_FLAGS(TPmHintOptions, TPmHintOption)
Q_FLAG_NS(TPmHintOptions)

}  // namespace Hints

using namespace Hints;

inline constexpr TPmHintOptions DefaultHintOptions =
    TPmHintOptions(hoTitleHints | hoShowTitleHints | hoEditorHints | hoShowToolTips | hoShowTotalToolTips);

// Column is null outside a column (filler, indicator); Index is the header
// band or total row for hcHeader and hcTotal, else -1.
using TPmCellHintEvent =
    std::function<void(TObject* Sender, TPmColumn* Column, int Index, THintCell HintCell, QString& HintStr)>;

}  // namespace PmGrids

Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::Hints::TPmHintOptions)
