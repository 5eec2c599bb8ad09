/*
 * Turns a mask string into one slot per edit position plus the matching QLineEdit input mask. It
 * converts between the edit text, which holds one character per slot, and the value the control
 * reports. ParseEditMask runs first, and the other functions only read its result. An empty result
 * makes both conversions return their input unchanged, and FormatMaskText chains the two so a
 * value is shown and read back through the same mask.
 */
#include "platform/ui/EditMask.h"
#include "platform/rtl/FormatSettings.h"

namespace {

// Characters that are mask characters in QLineEdit's syntax and so must be
// escaped when they are literals of ours.
bool IsQtMaskChar(QChar C)
{
    // Consulted only for literals: a literal that QLineEdit would read as a mask character gets a
    // backslash before it.
    return QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}").contains(C);
}

}  // namespace

TParsedMask ParseEditMask(const TEditMask& Mask)
{
    TParsedMask result;
    if (Mask.isEmpty())
        return result;
    // Split off the two trailing fields; a ";" escaped by "\" belongs to the mask.
    QString body = Mask;
    QStringList tail;
    // At most two fields are cut from the right. A ";" right after "\" stops the cut, so "99\;99"
    // keeps its semicolon in the body.
    for (int field = 0; field < 2; ++field) {
        const qsizetype semi = body.lastIndexOf(u';');
        if (semi < 0 || (semi > 0 && body[semi - 1] == u'\\'))
            break;
        tail.prepend(body.mid(semi + 1));
        body = body.left(semi);
    }
    // With two fields, "!99;0; " gives no saved literals and a space as the blank. A single field
    // other than "0" or "1" is glued back onto the body, so "AA;x" stays a four-slot mask.
    if (tail.size() == 2) {
        // Any save field other than "0", after trimming, keeps the literals. An empty blank field
        // keeps "_".
        result.SaveLiterals = tail[0].trimmed() != QStringLiteral("0");
        if (!tail[1].isEmpty())
            result.Blank = tail[1][0];
    } else if (tail.size() == 1) {
        // One field: it is the save flag when it is one digit, else part of the mask.
        if (tail[0] == QStringLiteral("0") || tail[0] == QStringLiteral("1"))
            result.SaveLiterals = tail[0] == QStringLiteral("1");
        else
            body += u';' + tail[0];
    }
    qsizetype i = 0;
    // A leading "!" only sets KeepLeadingBlanks and takes no slot.
    if (body.startsWith(u'!')) {
        result.KeepLeadingBlanks = true;
        i = 1;
    }
    QString qt;
    for (; i < body.size(); ++i) {
        const QChar c = body[i];
        TMaskSlot slot;
        switch (c.unicode()) {
        // Case marks emit Qt's own marks and take no slot. A ">" directly followed by "<" becomes
        // Qt's "!", which turns case conversion off.
        case '>':
            if (i + 1 < body.size() && body[i + 1] == u'<') {
                qt += u'!';
                ++i;
            } else {
                qt += u'>';
            }
            continue;
        case '<':
            qt += u'<';
            continue;
        case '\\':
            // A trailing "\" leaves Char null, so that position is dropped below.
            if (i + 1 < body.size()) {
                slot.Literal = true;
                slot.Char = body[++i];
            }
            break;
        case 'L': slot.Char = c; slot.Required = true; qt += u'A'; break;
        case 'l': slot.Char = c; qt += u'a'; break;
        case 'A': slot.Char = c; slot.Required = true; qt += u'N'; break;
        case 'a': slot.Char = c; qt += u'n'; break;
        case 'C': slot.Char = c; slot.Required = true; qt += u'X'; break;
        case 'c': slot.Char = c; qt += u'x'; break;
        case '0': slot.Char = c; slot.Required = true; qt += u'9'; break;
        case '9': slot.Char = c; qt += u'0'; break;
        case '#': slot.Char = c; qt += u'#'; break;
        // The separators are read from FormatSettings at parse time; later changes don't reach an
        // already parsed mask.
        case ':': slot.Literal = true; slot.Char = FormatSettings.TimeSeparator; break;
        case '/': slot.Literal = true; slot.Char = FormatSettings.DateSeparator; break;
        case '_': slot.Literal = true; slot.Char = u' '; break;
        default: slot.Literal = true; slot.Char = c; break;
        }
        if (slot.Char.isNull())
            continue;
        // Input slots already appended their Qt letter in the switch; only literals are added
        // here.
        if (slot.Literal) {
            if (IsQtMaskChar(slot.Char))
                qt += u'\\';
            qt += slot.Char;
        }
        result.Slots.push_back(slot);
    }
    // Qt's mask carries the blank character after its own ";".
    result.QtMask = qt + u';' + result.Blank;
    return result;
}

QString MaskEditTextToText(const TParsedMask& Mask, const QString& EditText)
{
    if (Mask.IsEmpty())
        return EditText;
    QString text;
    // Positions past the end of EditText count as blanks. With mask "(000)000;0;_", the edit text
    // "(123)45_" gives "12345 ", which is trimmed to "12345".
    for (size_t i = 0; i < Mask.Slots.size(); ++i) {
        const TMaskSlot& slot = Mask.Slots[i];
        const QChar c = qsizetype(i) < EditText.size() ? EditText[qsizetype(i)] : Mask.Blank;
        if (slot.Literal) {
            if (Mask.SaveLiterals)
                text += slot.Char;
        } else {
            text += c == Mask.Blank ? QChar(u' ') : c;
        }
    }
    if (Mask.KeepLeadingBlanks) {
        qsizetype start = 0;
        while (start < text.size() && text[start] == u' ')
            ++start;
        return text.mid(start);
    }
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

QString MaskTextToEditText(const TParsedMask& Mask, const QString& Value)
{
    if (Mask.IsEmpty())
        return Value;
    QString edit;
    qsizetype v = 0;
    for (const TMaskSlot& slot : Mask.Slots) {
        if (slot.Literal) {
            edit += slot.Char;
            // The value carries the literal too: step over it.
            if (Mask.SaveLiterals && v < Value.size())
                ++v;
            continue;
        }
        // Once Value runs out, the remaining input slots show the blank. Surplus Value characters
        // are ignored.
        const QChar c = v < Value.size() ? Value[v++] : QChar(u' ');
        edit += c == u' ' ? Mask.Blank : c;
    }
    return edit;
}

bool MaskEditTextIsValid(const TParsedMask& Mask, const QString& EditText)
{
    for (size_t i = 0; i < Mask.Slots.size(); ++i) {
        const TMaskSlot& slot = Mask.Slots[i];
        if (slot.Literal || !slot.Required)
            continue;
        const QChar c = qsizetype(i) < EditText.size() ? EditText[qsizetype(i)] : Mask.Blank;
        // A required slot fails when it holds the blank or a space, or lies past the end of
        // EditText. An empty mask has no slots and is always valid.
        if (c == Mask.Blank || c == u' ')
            return false;
    }
    return true;
}

QString FormatMaskText(const TEditMask& EditMask, const QString& Value)
{
    const TParsedMask mask = ParseEditMask(EditMask);
    return MaskEditTextToText(mask, MaskTextToEditText(mask, Value));
}
