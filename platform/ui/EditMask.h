#pragma once
// The platform's edit masks: "mask;save literals;blank".
//
// Mask characters: L letter, l optional letter, A letter or digit, a optional
// letter or digit, C any character, c optional character, 0 digit, 9
// optional digit, # optional digit or sign, > upper case and < lower case
// from here on (<> neither), \ the next character is literal, : and / the
// time and date separators, _ a space; anything else is literal. A leading !
// keeps leading rather than trailing blanks out of the text. The second part
// ("1" by default) says whether Text keeps the literals; the third gives the
// blank character ("_" by default).
//
// The editing itself is Qt's: the mask becomes a QLineEdit input mask.

#include <QString>
#include <vector>

using TEditMask = QString;

struct TMaskSlot
{
    bool Literal = false;  // a fixed character
    bool Required = false;
    QChar Char;            // the literal, or the mask character of an input slot
};

struct TParsedMask
{
    std::vector<TMaskSlot> Slots;
    bool SaveLiterals = true;
    bool KeepLeadingBlanks = false;  // the mask began with "!"
    QChar Blank = u'_';
    QString QtMask;                  // the same mask in QLineEdit's syntax
    bool IsEmpty() const { return Slots.empty(); }
};

TParsedMask ParseEditMask(const TEditMask& Mask);

// The text of an edit text (one character per slot): with the literals when
// the mask saves them, blanks as spaces, and the trailing (or, with "!",
// leading) blanks trimmed.
QString MaskEditTextToText(const TParsedMask& Mask, const QString& EditText);
// The edit text showing Value: literals in place, blanks where nothing is.
// Value holds the literals when the mask saves them, only the input
// characters otherwise.
QString MaskTextToEditText(const TParsedMask& Mask, const QString& Value);
// True when every required slot is filled.
bool MaskEditTextIsValid(const TParsedMask& Mask, const QString& EditText);
// The platform's FormatMaskText: Value shown through the mask, as Text reads it.
QString FormatMaskText(const TEditMask& EditMask, const QString& Value);
