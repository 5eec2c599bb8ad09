#pragma once
// TContactForm: a dialog built in code from the control framework's parts.
//
// Read it top to bottom: each block places one group of controls, says how
// it follows the window when the user resizes it (Align, Anchors), and wires
// the events that make it a dialog (default and cancel buttons, a check
// before closing).

#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"

namespace ContactFormExample {

class TContactForm : public TForm
{
public:
    explicit TContactForm(TComponent* AOwner) : TForm(AOwner)
    {
        // The window: caption, size of the inside, where it opens, and the
        // smallest size the user may shrink it to.
        SetCaption(QStringLiteral("New contact"));
        SetClientSize(380, 280);
        SetPosition(poScreenCenter);
        Constraints()->SetMinWidth(320);
        Constraints()->SetMinHeight(240);

        // A header across the top: a panel aligned to the top edge keeps the
        // full width whatever the window's size.
        Header = new TPanel(this);
        Header->SetParent(this);
        Header->SetAlign(alTop);
        Header->SetHeight(36);
        Header->SetCaption(QStringLiteral("Who should we add?"));
        Header->SetColor(clWindow);

        // The buttons along the bottom, kept at the right edge by their anchors.
        Buttons = new TPanel(this);
        Buttons->SetParent(this);
        Buttons->SetAlign(alBottom);
        Buttons->SetHeight(42);
        Buttons->SetBevelOuter(bvNone);
        Ok = MakeButton(QStringLiteral("OK"), mrOk, 380 - 2 * 84);
        Ok->SetDefault(true);       // Enter presses it
        Cancel = MakeButton(QStringLiteral("Cancel"), mrCancel, 380 - 84);
        Cancel->SetCancel(true);    // Escape presses it

        // The fields, each with a label that focuses it when clicked.
        Name = new TEdit(this);
        Place(Name, QStringLiteral("&Name:"), 50);
        Name->SetAnchors(TAnchors(akLeft) | akTop | akRight);  // grows with the window

        // A masked edit: the mask shows the shape of a phone number; Text
        // gives the digits with the literals, EditText what the user sees.
        Phone = new TMaskEdit(this);
        Phone->SetEditMask(QStringLiteral("!(999) 000-0000;1;_"));
        Place(Phone, QStringLiteral("&Phone:"), 80);

        Group = new TComboBox(this);
        Group->SetStyle(csDropDownList);
        Group->Items()->Add(QStringLiteral("Family"));
        Group->Items()->Add(QStringLiteral("Friends"));
        Group->Items()->Add(QStringLiteral("Work"));
        Group->SetItemIndex(1);
        Place(Group, QStringLiteral("&Group:"), 110);

        Favourite = new TCheckBox(this);
        Favourite->SetParent(this);
        Favourite->SetBounds(90, 140, 200, 20);
        Favourite->SetCaption(QStringLiteral("&Favourite"));

        // The notes take whatever room is left: anchored on all four sides.
        Notes = new TMemo(this);
        Place(Notes, QStringLiteral("N&otes:"), 166);
        Notes->SetHeight(280 - 42 - 8 - 166);
        Notes->SetAnchors(TAnchors(akLeft) | akTop | akRight | akBottom);

        // Before the dialog closes with OK, the name must be there.
        OnCloseQuery = [this](TObject*, bool& CanClose) {
            if (ModalResult() != mrOk || !Name->Text().trimmed().isEmpty())
                return;
            MessageDlg(QStringLiteral("Please enter a name."), mtWarning, mbOK, 0);
            Name->SetFocus();
            CanClose = false;
        };
        SetActiveControl(Name);
    }

    TPanel* Header;
    TPanel* Buttons;
    TButton* Ok;
    TButton* Cancel;
    TEdit* Name;
    TMaskEdit* Phone;
    TComboBox* Group;
    TCheckBox* Favourite;
    TMemo* Notes;

private:
    // A field at the left margin with its label before it.
    void Place(TWinControl* Field, const QString& Caption, int Top)
    {
        auto* label = new TLabel(this);
        label->SetParent(this);
        label->SetCaption(Caption);
        label->SetLeft(12);
        label->SetTop(Top + 3);
        label->SetFocusControl(Field);
        Field->SetParent(this);
        Field->SetBounds(90, Top, 380 - 90 - 12, Field->Height());
    }

    TButton* MakeButton(const QString& Caption, TModalResult Result, int Left)
    {
        auto* button = new TButton(this);
        button->SetParent(Buttons);
        button->SetCaption(Caption);
        button->SetModalResult(Result);  // clicking it ends ShowModal with this result
        button->SetBounds(Left, 9, 76, 25);
        button->SetAnchors(TAnchors(akRight) | akTop);
        return button;
    }
};

}  // namespace ContactFormExample
