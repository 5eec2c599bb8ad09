// TPmNavigator: the platform navigator with the pack's buttons, captions and
// gradient background.
//
// Contract: the twelve buttons are replaced once, in the constructor, each
// taking over its predecessor's place, glyph, hint, action and repeat; from
// then on every look setting of the navigator is handed to all twelve, so
// they never disagree with the bar or with each other.

#include "pack/look/PmCtrls.h"

#include <QWidget>

namespace PmCtrls {

QString DefaultNavCaption(int Index)
{
    static const char* const captions[NavButtonCount] = {
        "First", "Prior", "Next", "Last", "Insert", "Delete", "Edit", "Post", "Cancel", "Refresh",
        "Apply Updates", "Cancel Updates"};
    // An index outside the navigator's buttons gives an empty string.
    return Index >= 0 && Index < NavButtonCount ? QString::fromLatin1(captions[Index]) : QString();
}

TPmNavigator::TPmNavigator(TComponent* AOwner)
    : TDBNavigator(AOwner), FGradient(std::make_unique<TPkGradientButton>(this)), FCaptions(new TStringList)
{
    // The buttons are laid end to end along one axis. In a horizontal bar button i starts at x = i
    // × NavMinButtonWidth.
    const bool vertical = Kind() == dbnVertical;
    int pos = 0;
    for (int i = 0; i < NavButtonCount; ++i) {
        TNavButton* old = Buttons(i);
        auto* button = new TPmNavButton(this);
        // Each new button starts from the navigator's current look settings, so it agrees with the
        // bar from the start.
        button->SetApplyTheme(FApplyTheme);
        button->SetFlat(Flat());
        button->SetFine(FFine);
        button->SetFineTheme(FFineTheme);
        // This is the same rule UpdateTransparency keeps later: transparent only when the bar
        // shows its parent's background and is flat.
        button->SetTransparent(ParentBackground() && Flat());
        button->SetIndex(i);
        button->SetNavStyle(old->NavStyle());
        button->SetVisible(HasNavButton(VisibleButtons(), i));
        button->SetEnabled(true);
        button->SetBounds(vertical ? 0 : pos, vertical ? pos : 0, NavMinButtonWidth, NavMinButtonHeight);
        pos += vertical ? NavMinButtonHeight : NavMinButtonWidth;
        button->SetNumGlyphs(2);
        button->SetGlyph(old->Glyph());
        button->SetHint(old->Hint());
        // The old button's handlers are carried over, so clicks and presses act as before.
        button->OnClick = old->OnClick;
        button->OnMouseDown = old->OnMouseDown;
        button->SetParent(this);
        // The setters below reach each button through NavButtons, which casts Buttons(i) to
        // TPmNavButton.
        ReplaceButton(i, button);
    }
    SetDoubleBuffered(true);
    // During construction this calls the navigator's own SetParentBackground, so the opaque-paint
    // attribute and the buttons' transparency follow.
    SetParentBackground(false);
    // A change to the bar's gradient repaints the bar and is copied into every button's gradient.
    FGradient->OnChange = [this](TObject*) { GradientChanged(); };
    FCaptions->OnChange = [this](TObject*) { RefreshCaptions(); };
    // Captions are set before layout, so the first layout sees them.
    RefreshCaptions();
    LayoutButtons();
}

TPmNavigator::~TPmNavigator()
{
    // FCaptions is a raw pointer owned here; FDefCaptions and FGradient free themselves.
    delete FCaptions;
}

TPmNavButton* TPmNavigator::NavButtons(int Index) const
{
    // Returns null if the button at Index is not a TPmNavButton.
    return DynamicAs<TPmNavButton>(Buttons(Index));
}

// ---- look ----

void TPmNavigator::SetApplyTheme(bool Value)
{
    // Unlike the button setters there is no early return here; each button skips a value it
    // already has.
    FApplyTheme = Value;
    for (int i = 0; i < NavButtonCount; ++i)
        NavButtons(i)->SetApplyTheme(Value);
    Invalidate();
}

void TPmNavigator::SetFine(bool Value)
{
    FFine = Value;
    for (int i = 0; i < NavButtonCount; ++i)
        NavButtons(i)->SetFine(Value);
}

void TPmNavigator::SetFineTheme(TFineTheme Value)
{
    FFineTheme = Value;
    for (int i = 0; i < NavButtonCount; ++i)
        NavButtons(i)->SetFineTheme(Value);
}

void TPmNavigator::SetLayout(TButtonLayout Value)
{
    FLayout = Value;
    for (int i = 0; i < NavButtonCount; ++i)
        NavButtons(i)->SetLayout(Value);
}

void TPmNavigator::SetMargin(int Value)
{
    FMargin = Value;
    for (int i = 0; i < NavButtonCount; ++i)
        NavButtons(i)->SetMargin(Value);
}

void TPmNavigator::SetSpacing(int Value)
{
    FSpacing = Value;
    for (int i = 0; i < NavButtonCount; ++i)
        NavButtons(i)->SetSpacing(Value);
}

void TPmNavigator::UpdateTransparency()
{
    for (int i = 0; i < NavButtonCount; ++i)
        NavButtons(i)->SetTransparent(ParentBackground() && Flat());
}

void TPmNavigator::SetFlat(bool Value)
{
    TDBNavigator::SetFlat(Value);
    // Transparency is ParentBackground && Flat, so a change of Flat matters only while the parent
    // background is shown.
    if (ParentBackground())
        UpdateTransparency();
}

void TPmNavigator::SetParentBackground(bool Value)
{
    TDBNavigator::SetParentBackground(Value);
    // Before the widget exists the attribute cannot be set; CreateWnd sets it from
    // ParentBackground.
    if (FWidget)
        FWidget->setAttribute(Qt::WA_OpaquePaintEvent, !Value);
    if (Flat())
        UpdateTransparency();
}

void TPmNavigator::GradientChanged()
{
    Invalidate();
    for (int i = 0; i < NavButtonCount; ++i)
        NavButtons(i)->Gradient()->Change(FGradient.get());
}

void TPmNavigator::CreateWnd()
{
    TDBNavigator::CreateWnd();
    // The widget is marked opaque when the bar paints its own background, so Qt need not clear it
    // first.
    FWidget->setAttribute(Qt::WA_OpaquePaintEvent, !ParentBackground());
    // Without a custom style the buttons show the platform's own glyphs.
    for (int i = 0; i < NavButtonCount; ++i)
        LoadStandardGlyph(Buttons(i)->Glyph(), i);
}

void TPmNavigator::Paint()
{
    // With the parent's background shown, the bar draws nothing of its own.
    if (ParentBackground())
        return;
    if (FGradient->IsActive(true)) {
        FGradient->FillRect(Canvas(), ClientRect(), Color(), false, false);
    } else {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
}

// ---- captions ----

const TStrings* TPmNavigator::DefCaptions() const
{
    // The default list is built on first use and kept for the navigator's life.
    if (!FDefCaptions) {
        FDefCaptions = std::make_unique<TStringList>();
        for (int i = 0; i < NavButtonCount; ++i)
            FDefCaptions->Add(DefaultNavCaption(i));
    }
    return FDefCaptions.get();
}

TStrings* TPmNavigator::Captions() const
{
    const TComponentState state = ComponentState();
    // In the designer an empty list shows the defaults. While the form is being read or written
    // the real, empty list is used, so defaults are never stored.
    if (state.testFlag(csDesigning) && !state.testFlag(csReading) && !state.testFlag(csWriting)
        && FCaptions->Count() == 0)
        return const_cast<TStrings*>(DefCaptions());
    return FCaptions;
}

void TPmNavigator::SetCaptions(TStrings* Value)
{
    // Assigning text equal to the defaults clears the list, so the defaults keep being used. A
    // null Value also clears it.
    if (Value && Value->Text() == DefCaptions()->Text())
        FCaptions->Clear();
    else if (Value)
        FCaptions->Assign(Value);
    else
        FCaptions->Clear();
}

void TPmNavigator::SetShowCaptions(bool Value)
{
    if (Value == FShowCaptions)
        return;
    FShowCaptions = Value;
    RefreshCaptions();
}

void TPmNavigator::RefreshCaptions()
{
    const TStrings* defaults = DefCaptions();
    for (int i = 0; i < NavButtonCount; ++i) {
        QString caption;
        if (FShowCaptions) {
            // Each caption falls back to its default on its own. With Captions holding only "Go"
            // and "" the first button shows "Go" and all others show their defaults.
            caption = i < FCaptions->Count() ? FCaptions->Strings(i) : QString();
            if (caption.isEmpty())
                caption = defaults->Strings(i);
        }
        // When captions are hidden every button gets an empty caption.
        Buttons(i)->SetCaption(caption);
    }
}

void TPmNavigator::Loaded()
{
    TDBNavigator::Loaded();
    // Captions read from the stream arrive before Loaded, so the buttons are refreshed once
    // loading is done.
    RefreshCaptions();
}

}  // namespace PmCtrls
