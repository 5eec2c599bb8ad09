// contact_form: a dialog built in code, shown modally, its answer printed.
//
// Run it, fill in the fields and press OK (or Enter); Cancel (or Escape)
// leaves without a contact. The form itself is in ContactForm.h.

#include "ContactForm.h"

#include <QApplication>
#include <QTextStream>

using namespace ContactFormExample;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    // The application object: its title names message boxes; Initialize
    // shows errors the framework reports in a message box.
    Application->Initialize();
    Application->SetTitle(QStringLiteral("Contact form"));

    // Forms are components: created with an owner, freed with it.
    TContactForm* form = nullptr;
    Application->CreateForm(form);

    QTextStream out(stdout);
    if (form->ShowModal() == mrOk) {
        out << "Name:      " << form->Name->Text() << "\n"
            << "Phone:     " << form->Phone->Text() << "\n"
            << "Group:     " << form->Group->Text() << "\n"
            << "Favourite: " << (form->Favourite->Checked() ? "yes" : "no") << "\n"
            << "Notes:     " << form->Notes->Lines()->Count() << " line(s)\n";
    } else {
        out << "Cancelled\n";
    }
    return 0;
}
