#pragma once
// Enumerations and sets of the control framework. They live in namespace Ui
// so that Qt's meta-object system knows their member names (published
// properties of controls use them); every enumeration and its members are
// also visible at global scope, as the platform declares them.

#include "platform/db/DataSetTypes.h"
#include "platform/rtl/Types.h"

#include <QFlags>
#include <QObject>

namespace Ui {
Q_NAMESPACE

// ---- text and layout ----
// (TAlignment, shared with fields as on the platform, comes with the
// dataset framework's types; only the enumeration is used from there.)
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
Q_ENUM_NS(TVerticalAlignment)
enum TTextLayout { tlTop, tlCenter, tlBottom };
Q_ENUM_NS(TTextLayout)
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
Q_ENUM_NS(TBiDiMode)
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
Q_ENUM_NS(TAlign)
enum TAnchorKind { akLeft = 0x1, akTop = 0x2, akRight = 0x4, akBottom = 0x8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_FLAG_NS(TAnchors)
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
Q_ENUM_NS(TScrollStyle)
// A control's border (bsNone, bsSingle) and a form's: one type, as the
// control styles are the first two form styles.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
Q_ENUM_NS(TFormBorderStyle)
using TBorderStyle = TFormBorderStyle;

// ---- fonts, pens and brushes ----
enum TFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_FLAG_NS(TFontStyles)
enum TFontPitch { fpDefault, fpVariable, fpFixed };
Q_ENUM_NS(TFontPitch)
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
Q_ENUM_NS(TPenStyle)
enum TPenMode { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
                pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor };
Q_ENUM_NS(TPenMode)
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
Q_ENUM_NS(TBrushStyle)

// ---- input ----
enum TMouseButton { mbLeft, mbRight, mbMiddle };
Q_ENUM_NS(TMouseButton)
enum TShiftStateFlag {
    ssShift = 0x1, ssAlt = 0x2, ssCtrl = 0x4, ssLeft = 0x8, ssRight = 0x10, ssMiddle = 0x20,
    ssDouble = 0x40, ssTouch = 0x80, ssPen = 0x100, ssCommand = 0x200
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateFlag)
Q_FLAG_NS(TShiftState)

// ---- controls ----
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
Q_ENUM_NS(TCheckBoxState)
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
Q_ENUM_NS(TEditCharCase)
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
Q_ENUM_NS(TBevelCut)
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
Q_ENUM_NS(TBevelShape)
enum TBevelStyle { bsLowered, bsRaised };
Q_ENUM_NS(TBevelStyle)

// ---- forms ----
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
                 poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
Q_ENUM_NS(TPosition)
enum TCloseAction { caNone, caHide, caFree, caMinimize };
Q_ENUM_NS(TCloseAction)
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
Q_ENUM_NS(TWindowState)

}  // namespace Ui

Q_DECLARE_OPERATORS_FOR_FLAGS(Ui::TAnchors)
Q_DECLARE_OPERATORS_FOR_FLAGS(Ui::TFontStyles)
Q_DECLARE_OPERATORS_FOR_FLAGS(Ui::TShiftState)

using Ui::TVerticalAlignment;
using enum Ui::TVerticalAlignment;
using Ui::TTextLayout;
using enum Ui::TTextLayout;
using Ui::TBiDiMode;
using enum Ui::TBiDiMode;
using Ui::TAlign;
using enum Ui::TAlign;
using Ui::TAnchorKind;
using enum Ui::TAnchorKind;
using Ui::TAnchors;
using Ui::TScrollStyle;
using enum Ui::TScrollStyle;
using Ui::TBorderStyle;
using Ui::TFontStyle;
using enum Ui::TFontStyle;
using Ui::TFontStyles;
using Ui::TFontPitch;
using enum Ui::TFontPitch;
using Ui::TPenStyle;
using enum Ui::TPenStyle;
using Ui::TPenMode;
using enum Ui::TPenMode;
using Ui::TBrushStyle;
using enum Ui::TBrushStyle;
using Ui::TMouseButton;
using enum Ui::TMouseButton;
using Ui::TShiftStateFlag;
using enum Ui::TShiftStateFlag;
using Ui::TShiftState;
using Ui::TCheckBoxState;
using enum Ui::TCheckBoxState;
using Ui::TEditCharCase;
using enum Ui::TEditCharCase;
using Ui::TBevelCut;
using enum Ui::TBevelCut;
using Ui::TBevelShape;
using enum Ui::TBevelShape;
using Ui::TBevelStyle;
using enum Ui::TBevelStyle;
using Ui::TFormBorderStyle;
using enum Ui::TFormBorderStyle;
using Ui::TPosition;
using enum Ui::TPosition;
using Ui::TCloseAction;
using enum Ui::TCloseAction;
using Ui::TWindowState;
using enum Ui::TWindowState;

// The default anchors of a control.
inline constexpr TAnchors DefaultAnchors = TAnchors(akLeft) | akTop;

// A cursor: 0 the default, negative values the standard shapes.
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

// The result of a modal form or message box.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrClose = 8;
inline constexpr TModalResult mrAll = 12;
inline constexpr TModalResult mrNoToAll = 13;
inline constexpr TModalResult mrYesToAll = 14;

using TImageIndex = int;
