// The one mapping table from Qt keys to the platform's virtual-key codes.
#include "platform/ui/Keys.h"

#include <QGuiApplication>
#include <utility>

namespace {

// Lookups scan in order and take the first match. Where two Qt keys share a code, such as Key_Tab
// and Key_Backtab for VK_TAB, QtKeyFromKey returns the one listed first.
constexpr std::pair<int, Word> KeyTable[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR}, {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE}, {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME}, {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN}, {Qt::Key_Select, VK_SELECT},
    {Qt::Key_Print, VK_SNAPSHOT}, {Qt::Key_Execute, VK_EXECUTE}, {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Help, VK_HELP}, {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Menu, VK_APPS}, {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1}, {Qt::Key_Colon, VK_OEM_1}, {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS}, {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS}, {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2}, {Qt::Key_QuoteLeft, VK_OEM_3}, {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4}, {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5}, {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7}, {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Asterisk, VK_MULTIPLY},
};

// Shifted digits on a US layout, so Shift+1 still reports the key "1".
constexpr std::pair<int, Word> ShiftedDigits[] = {
    {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
};

}  // namespace

Word KeyFromQt(int QtKey, Qt::KeyboardModifiers Modifiers)
{
    // Qt reports keypad digits with the same keys as the top row, so the keypad modifier is tested
    // first. Example: keypad 7 gives VK_NUMPAD0 + 7 = VK_NUMPAD7. Keypad keys not named here, such
    // as Enter, fall through to the general mapping.
    if (Modifiers & Qt::KeypadModifier) {
        if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9)
            return Word(VK_NUMPAD0 + (QtKey - Qt::Key_0));
        switch (QtKey) {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period: case Qt::Key_Comma: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        default: break;
        }
    }
    // Qt's letter, digit and F-key codes run in order, so an offset maps each range. Example:
    // Key_C is 2 past Key_A, giving 'C'.
    if (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z)
        return Word('A' + (QtKey - Qt::Key_A));
    if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9)
        return Word('0' + (QtKey - Qt::Key_0));
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24)
        return Word(VK_F1 + (QtKey - Qt::Key_F1));
    for (const auto& [qt, vk] : KeyTable)
        if (qt == QtKey)
            return vk;
    for (const auto& [qt, vk] : ShiftedDigits)
        if (qt == QtKey)
            return vk;
    // Anything unmatched gives 0.
    return 0;
}

int QtKeyFromKey(Word Key)
{
    if (Key >= 'A' && Key <= 'Z')
        return Qt::Key_A + (Key - 'A');
    if (Key >= '0' && Key <= '9')
        return Qt::Key_0 + (Key - '0');
    // The keypad digits map back to the plain digit keys without the keypad modifier. So
    // VK_NUMPAD5 becomes Key_5, which KeyFromQt without that modifier turns into '5'.
    if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9)
        return Qt::Key_0 + (Key - VK_NUMPAD0);
    if (Key >= VK_F1 && Key < VK_F1 + 24)
        return Qt::Key_F1 + (Key - VK_F1);
    for (const auto& [qt, vk] : KeyTable)
        if (vk == Key)
            return qt;
    return Qt::Key_unknown;
}

TShiftState ShiftFromModifiers(Qt::KeyboardModifiers Modifiers)
{
    TShiftState shift;
    if (Modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (Modifiers & Qt::ControlModifier) shift |= ssCtrl;
    if (Modifiers & Qt::AltModifier) shift |= ssAlt;
    // Meta counts as ssCommand.
    if (Modifiers & Qt::MetaModifier) shift |= ssCommand;
    return shift;
}

TShiftState ShiftFromMouse(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons)
{
    TShiftState shift = ShiftFromModifiers(Modifiers);
    if (Buttons & Qt::LeftButton) shift |= ssLeft;
    if (Buttons & Qt::RightButton) shift |= ssRight;
    if (Buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

TShiftState KeyboardStateToShiftState()
{
    // The state is read live from Qt, not taken from an event, so it reflects the moment of the
    // call.
    return ShiftFromMouse(QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons());
}

bool IsKeyDown(Word Key)
{
    const TShiftState shift = KeyboardStateToShiftState();
    // Only keys the shift state records can be answered; every other code reports not held.
    switch (Key) {
    case VK_SHIFT: return shift.testFlag(ssShift);
    case VK_CONTROL: return shift.testFlag(ssCtrl);
    case VK_MENU: return shift.testFlag(ssAlt);
    case VK_LBUTTON: return shift.testFlag(ssLeft);
    case VK_RBUTTON: return shift.testFlag(ssRight);
    case VK_MBUTTON: return shift.testFlag(ssMiddle);
    default: return false;
    }
}

TShortCut ShortCut(Word Key, TShiftState Shift)
{
    // Only the key's low byte is kept, with the shift bits above it. Example: Ctrl+Shift+'S'
    // (0x53) gives 0x53 | 0x2000 | 0x4000 = 0x6053.
    TShortCut result = Key & 0xFF;
    if (Shift.testFlag(ssShift)) result |= 0x2000;
    if (Shift.testFlag(ssCtrl)) result |= 0x4000;
    if (Shift.testFlag(ssAlt)) result |= 0x8000;
    return result;
}
