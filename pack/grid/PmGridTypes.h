/*
 * The enumerations and flag sets shared by the grid, its columns and its filter, search and
 * settings objects, each registered with Qt's meta-object system so a value can be turned into its
 * name and back. Enumerations without explicit values are single choices. Those with power-of-two
 * values are combined through QFlags types. The operator declarations at the end let members of
 * one enum be joined with | into a set of their own type. The two mask constants cover every
 * member of their enum.
 */
#pragma once
// Unit PmGrids, shared types: the enumerations and sets of the grid model and
// of the grid control. Sets are flags with one bit per member in declaration
// order (bit n = the n-th member), so a stored mask reads back the same
// members.

#include "platform/db/DataSetTypes.h"
#include "platform/ui/UiTypes.h"

#include <QFlags>
#include <QObject>

namespace PmGrids {

// Gives the namespace its static meta-object; every Q_ENUM_NS and Q_FLAG_NS below needs it and
// fails to compile without it, which is also why QObject is included.
Q_NAMESPACE

// ---- the column model ----

// The values of a column (and its title) that were set explicitly and are
// stored; everything else follows a default derived from the field or grid.
enum TPmColumnValue {
    // No member is 0, so an empty TPmColumnValues mask means nothing is stored and every value
    // follows its default; a column with a stored width and title caption holds 0x2 | 0x40 = 0x42.
    cvColor = 0x1,
    cvWidth = 0x2,
    cvFont = 0x4,
    cvAlignment = 0x8,
    cvReadOnly = 0x10,
    cvTitleColor = 0x20,
    cvTitleCaption = 0x40,
    cvTitleAlignment = 0x80,
    cvTitleFont = 0x100,
    cvImeMode = 0x200,
    cvImeName = 0x400,
    cvTotalColor = 0x800,
    cvTotalCaption = 0x1000,
    cvTotalAlignment = 0x2000,
    cvTotalFont = 0x4000,
};
// Registration makes the enumerator names readable through QMetaEnum, so cvWidth converts to the
// text "cvWidth" and back; the Q_FLAG_NS after the set does the same for combined masks such as
// "cvWidth|cvFont".
Q_ENUM_NS(TPmColumnValue)
Q_DECLARE_FLAGS(TPmColumnValues, TPmColumnValue)
Q_FLAG_NS(TPmColumnValues)

enum TPmColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone, cbsDropDown, cbsDropDownMenu, cbsCalendar, cbsCalculator };
Q_ENUM_NS(TPmColumnButtonStyle)

enum TPmColumnExpandStyle { cesAuto, cesNone, cesDropDown, cesDropDownMenu, cesFilterList, cesFilterForm };
Q_ENUM_NS(TPmColumnExpandStyle)

enum TPmLookupColumn { lcNotDefined, lcLookupField, lcLookupKeyField, lcLookupResultField, lcLookupValueField };
Q_ENUM_NS(TPmLookupColumn)

enum TPmListOption : unsigned {
    loAutoComplete = 0x1,
    loAutoDropDown = 0x2,
    loAutoCloseEditor = 0x4,
    loSelectNextValue = 0x8,
    loAllowClearValue = 0x10,
    loShowToday = 0x20,
    loShowTodayCircle = 0x40,
    loShowWeekNumbers = 0x80,
    loAutoTodayClose = 0x100,
    loBoldSundays = 0x200,
    loShowImages = 0x400,
    loShowLookupListTitles = 0x800,
    loAllowAdjustOrder = 0x1000,
    loAllowChangeOrder = 0x2000,
    loAllowColumnResize = 0x4000,
    loAllowColumnMoving = 0x8000,
    loExpandFirstColumn = 0x10000,
    loFirstColumnExpanded = 0x20000,
    loMultiSelectList = 0x40000,
    loAutoApplyList = 0x80000,
    loTreeViewCellExpand = 0x100000,
    loIncrementalList = 0x200000,
};
Q_ENUM_NS(TPmListOption)
Q_DECLARE_FLAGS(TPmListOptions, TPmListOption)
Q_FLAG_NS(TPmListOptions)

enum TPmPickOption {
    poDropDownList = 0x1,
    poListItemsOnly = 0x2,
    poSelectPickText = 0x4,
    poStoreItemIndex = 0x8,
    poAcceptPickList = 0x10,
    poAcceptItemIndex = 0x20,
    poAutoLoadList = 0x40,
    poAppendToList = 0x80,
    poSortedByText = 0x100,
    poFormatPickText = 0x200,
    poFormatListOnly = 0x400,
};
Q_ENUM_NS(TPmPickOption)
Q_DECLARE_FLAGS(TPmPickOptions, TPmPickOption)
Q_FLAG_NS(TPmPickOptions)

enum TCheckBoxKind { ckCheck, ckCross, cbBox };
// The members take 0, 1, 2 in declaration order; stored values depend on that order, so a new
// member belongs at the end.
Q_ENUM_NS(TCheckBoxKind)

enum TCheckBoxStyle {
    cbAuto, cbAutoGray, cbAutoLowered, cbDefault, cbSoft, cbLoweredDark, cbLoweredGray, cbLoweredMild, cbFlat,
    cbGray, cbMild
};
Q_ENUM_NS(TCheckBoxStyle)

enum TCheckBoxToggle { ctCustomToggle, ctKeyPressOnly, ctOnCellClick, ctSelectClick };
Q_ENUM_NS(TCheckBoxToggle)

enum TExpandBoxToggle { etCustomToggle, etKeyPressOnly, etOnCellClick, etSelectClick };
Q_ENUM_NS(TExpandBoxToggle)

enum TExpandBoxSize { ebSmall, ebMedium, ebLarge };
Q_ENUM_NS(TExpandBoxSize)

enum TImageDraw { idAlignment, idOpposite, idCenter, idScaled, idStretch, idTileCell, idTileGrid, idTileCol, idTileRow };
Q_ENUM_NS(TImageDraw)

enum TVAlignment { tvTopJustify, tvBottomJustify, tvCenter };
Q_ENUM_NS(TVAlignment)

enum TToolTipsWidth { ttAutoWidth, ttFixedWidth };
Q_ENUM_NS(TToolTipsWidth)

enum TMultiSelectText { mstDefault, mstEllipsis };
Q_ENUM_NS(TMultiSelectText)

enum TCalendarDepth { cdMonth, cdYear, cdDecade, cdCentury };
Q_ENUM_NS(TCalendarDepth)

enum TDialogOption { doShowColumn = 0x1, doItemEnabled = 0x2 };
Q_ENUM_NS(TDialogOption)
Q_DECLARE_FLAGS(TDialogOptions, TDialogOption)
Q_FLAG_NS(TDialogOptions)

enum TMarker { tmNone, tmAscend, tmDescend };
Q_ENUM_NS(TMarker)

enum TFilterStyle { fsFilterList = 0x1, fsFilterForm = 0x2 };
Q_ENUM_NS(TFilterStyle)
Q_DECLARE_FLAGS(TFilterStyles, TFilterStyle)
Q_FLAG_NS(TFilterStyles)

enum TDBGridColumnsState { csDefault, csCustomized };
Q_ENUM_NS(TDBGridColumnsState)

// How a column's text is asked for: to edit, to show, to print.
enum TTextKind { tkEdit, tkDisplay, tkReport };
Q_ENUM_NS(TTextKind)

enum TTotalType { ttNone, ttSum, ttCount, ttMax, ttMin, ttAverage, ttText, ttExpression, ttGrowExpression };
Q_ENUM_NS(TTotalType)

// ---- option objects ----

enum TPmGridFilterOption {
    foAutoApplyList = 0x1,
    foListAnimation = 0x2,
    foListAlignment = 0x4,
    foOverlayedList = 0x8,
    foLoadAllItems = 0x10,
    foCheckedFirst = 0x20,
    foAddSelected = 0x40,
    foIncrementalList = 0x80,
};
Q_ENUM_NS(TPmGridFilterOption)
Q_DECLARE_FLAGS(TPmGridFilterOptions, TPmGridFilterOption)
Q_FLAG_NS(TPmGridFilterOptions)

// The clauses and date periods of the filter builder; bit 0 of each is the
// member that is always offered (no filter, no period).
enum TPmGridFilterClause : unsigned {
    // Bit 0 is fcNoFilter, so a set offering only "no filter" is 0x1, not 0; an empty mask offers
    // no clause at all.
    fcNoFilter = 0x1,
    fcEqual = 0x2,
    fcNotEqual = 0x4,
    fcLess = 0x8,
    fcLessEqual = 0x10,
    fcGreater = 0x20,
    fcGreaterEqual = 0x40,
    fcBeginsWith = 0x80,
    fcNotBeginsWith = 0x100,
    fcEndsWith = 0x200,
    fcNotEndsWith = 0x400,
    fcContains = 0x800,
    fcNotContains = 0x1000,
    fcLike = 0x2000,
    fcNotLike = 0x4000,
    fcBlank = 0x8000,
    // fcNotBlank is the 17th member, bit 16, so the mask AllFilterClauses is 2^17 - 1 = 0x1FFFF; a
    // new clause needs that constant widened or it is left out of "all".
    fcNotBlank = 0x10000,
};
Q_ENUM_NS(TPmGridFilterClause)
Q_DECLARE_FLAGS(TPmGridFilterClauses, TPmGridFilterClause)
Q_FLAG_NS(TPmGridFilterClauses)
inline constexpr unsigned AllFilterClauses = 0x1FFFF;

enum TPmGridFilterPeriod : unsigned {
    fpNoPeriod = 0x1,
    fpToday = 0x2,
    fpYesterday = 0x4,
    fpTomorrow = 0x8,
    fpThisWeek = 0x10,
    fpLastWeek = 0x20,
    fpNextWeek = 0x40,
    fpThisMonth = 0x80,
    fpLastMonth = 0x100,
    fpNextMonth = 0x200,
    fpThisQuarter = 0x400,
    fpLastQuarter = 0x800,
    fpNextQuarter = 0x1000,
    fpThisYear = 0x2000,
    fpLastYear = 0x4000,
    fpNextYear = 0x8000,
    fpPastWeek = 0x10000,
    fpPastMonth = 0x20000,
    fpPastQuarter = 0x40000,
    fpPastYear = 0x80000,
    fpYearToDate = 0x100000,
    fpLast7Days = 0x200000,
    fpLast30Days = 0x400000,
    // fpOthers is the 24th member, bit 23, giving AllFilterPeriods = 2^24 - 1 = 0xFFFFFF; the
    // constant must grow with any period added after it.
    fpOthers = 0x800000,
};
Q_ENUM_NS(TPmGridFilterPeriod)
Q_DECLARE_FLAGS(TPmGridFilterPeriods, TPmGridFilterPeriod)
Q_FLAG_NS(TPmGridFilterPeriods)
inline constexpr unsigned AllFilterPeriods = 0xFFFFFF;

enum TPmSearchOption {
    // These options and TPmSettingsOption share the "so" prefix and overlap in value (0x1 is
    // soCaseSensitive here, soLoadLayout there), so a stored mask means something only when read
    // with its own set type.
    soCaseSensitive = 0x1,
    soWholeWords = 0x2,
    soWrapAround = 0x4,
    soSkipMessage = 0x8,
    soCurrentCol = 0x10,
    soFilterRows = 0x20,
};
Q_ENUM_NS(TPmSearchOption)
Q_DECLARE_FLAGS(TPmSearchOptions, TPmSearchOption)
Q_FLAG_NS(TPmSearchOptions)

enum TPmSettingsOption {
    // The layout and settings members are separate bits, so loading and saving a layout can be
    // switched independently; both on gives 0x1 | 0x2 = 0x3.
    soLoadLayout = 0x1,
    soSaveLayout = 0x2,
    soUserSettings = 0x4,
    soStretchMode = 0x8,
    soOrderFields = 0x10,
    soLinesCount = 0x20,
    soMultiSelect = 0x40,
    soSelectedRow = 0x80,
    soStripedRows = 0x100,
    soAutoFilter = 0x200,
    soFiltered = 0x400,
    soFilters = 0x800,
};
Q_ENUM_NS(TPmSettingsOption)
Q_DECLARE_FLAGS(TPmSettingsOptions, TPmSettingsOption)
Q_FLAG_NS(TPmSettingsOptions)

enum TVisualStyle { vsCustom, vsDefault, vsStandard, vsXPStyle };
Q_ENUM_NS(TVisualStyle)

enum TScrollBarStyle { ssRegular, ssFlat, ssHotTrack };
Q_ENUM_NS(TScrollBarStyle)

// ---- the grid's option sets ----

enum TPmGridOption : unsigned {
    // Bit 0 of the grid's main option set; together with TPmGridOptionsEx and TPmGridOptionsExt it
    // forms three independent 32-bit masks that are read and written separately.
    dgEditing = 0x1,
    dgAlwaysShowEditor = 0x2,
    dgTitles = 0x4,
    dgIndicator = 0x8,
    dgColumnResize = 0x10,
    dgColLines = 0x20,
    dgRowLines = 0x40,
    dgTabs = 0x80,
    dgRowSelect = 0x100,
    dgAlwaysShowSelection = 0x200,
    dgConfirmDelete = 0x400,
    dgCancelOnExit = 0x800,
    dgMultiSelect = 0x1000,
    dgExtendedSelect = 0x2000,
    dgInternalSelect = 0x4000,
    dgRowResize = 0x8000,
    dgRowScroll = 0x10000,
    dgHotButtons = 0x20000,
    dgTitleButtons = 0x40000,
    dgTitleHeaders = 0x80000,
    dgTitleWidthOff = 0x100000,
    dgAllowDeleteOff = 0x200000,
    dgAllowInsertOff = 0x400000,
    dgAutoUnselectOff = 0x800000,
    dgIndicatorMarkOff = 0x1000000,
    dgMarkerAutoAlign = 0x2000000,
    dgMarkerAutoSwitch = 0x4000000,
    dgMarkerAutoToggle = 0x8000000,
    dgMarkerAscendOnly = 0x10000000,
    dgForceSequence = 0x20000000,
    dgThumbTracking = 0x40000000,
    // dgRightMoving is bit 31, 0x80000000, which does not fit a signed int; that is why this enum
    // is declared unsigned. All 32 bits are now used, so a further grid option has to go into one
    // of the other two sets.
    dgRightMoving = 0x80000000,
};
Q_ENUM_NS(TPmGridOption)
Q_DECLARE_FLAGS(TPmGridOptions, TPmGridOption)
Q_FLAG_NS(TPmGridOptions)

enum TPmGridOptionEx : unsigned {
    // Bit 0 of the second option set; its bits are unrelated to those of TPmGridOptions with the
    // same value (0x1 here is dgBlankRow, there dgEditing).
    dgBlankRow = 0x1,
    dgTotalHeader = 0x2,
    dgTotalValues = 0x4,
    dgTotalFields = 0x8,
    dgTotalFooter = 0x10,
    dgTotalColLines = 0x20,
    dgTotalHeaderBox = 0x40,
    dgTotalValuesBox = 0x80,
    dgTotalFieldsBox = 0x100,
    dgTotalFooterBox = 0x200,
    dgTotalDataBoxOnly = 0x400,
    dgLoadCurrentOrder = 0x800,
    dgAutoUpdateOrder = 0x1000,
    dgAutoAscendOrder = 0x2000,
    dgAutoKeepSelection = 0x4000,
    dgAutoUpdateSequence = 0x8000,
    dgDelayUpdateSequence = 0x10000,
    dgAutoUpdateTotals = 0x20000,
    dgDelayUpdateTotals = 0x40000,
    dgCalcInvisibleRows = 0x80000,
    dgCalcWholeDataSet = 0x100000,
    dgCalcSelectedRows = 0x200000,
    dgDelaySelectedRows = 0x400000,
    dgTotalHeaderSelected = 0x800000,
    dgTotalValuesSelected = 0x1000000,
    dgTotalFooterSelected = 0x2000000,
    dgSelectedAutoHidden = 0x4000000,
    dgClickSelectOff = 0x8000000,
    // The last member is bit 28, leaving bits 29 to 31 of this set free.
    dgShowEditorByCharOff = 0x10000000,
};
Q_ENUM_NS(TPmGridOptionEx)
Q_DECLARE_FLAGS(TPmGridOptionsEx, TPmGridOptionEx)
Q_FLAG_NS(TPmGridOptionsEx)

enum TPmGridOptionExt : unsigned {
    dgAutoNumberColumn = 0x1,
    dgAutoSelectColumn = 0x2,
    dgAutoExpandColumn = 0x4,
    dgAutoUpdateListItems = 0x8,
    dgDelayUpdateListItems = 0x10,
    dgGridStyleLists = 0x20,
    dgMouseScrolling = 0x40,
    dgMouseTracking = 0x80,
    dgMarkerClearAllowed = 0x100,
    // The flag alone does not switch the mode on: the grid's ScrollGridMode() also requires
    // ForcedSequence().
    dgScrollGridMode = 0x200,
    // ScrollPageMode() requires this bit and ScrollGridMode(), so 0x400 without 0x200 (or without
    // a forced sequence) leaves page mode off.
    dgScrollPageMode = 0x400,
    // Unlike the two flags above, ScrollRowsMode() tests only this bit.
    dgScrollRowsMode = 0x800,
    dgForceSystemTheme = 0x1000,
    dgForceSystemButton = 0x2000,
    dgForceSystemMarker = 0x4000,
    dgForceCustomized = 0x8000,
    dgScaleByParentFont = 0x10000,
    dgIncrementalList = 0x20000,
};
Q_ENUM_NS(TPmGridOptionExt)
Q_DECLARE_FLAGS(TPmGridOptionsExt, TPmGridOptionExt)
Q_FLAG_NS(TPmGridOptionsExt)

}  // namespace PmGrids

// These must stand at global scope with fully qualified names; they define | on the enum values
// themselves, so dgTitles | dgIndicator yields a TPmGridOptions instead of decaying to an integer.
Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::TPmColumnValues)
Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::TPmListOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::TPmPickOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::TDialogOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::TFilterStyles)
Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::TPmGridFilterOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::TPmGridFilterClauses)
Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::TPmGridFilterPeriods)
Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::TPmSearchOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::TPmSettingsOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::TPmGridOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::TPmGridOptionsEx)
Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::TPmGridOptionsExt)
