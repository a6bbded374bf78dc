// SPDX-License-Identifier: MIT
// A Qt program that already has its QApplication creates the class library's
// application object, a form and the component, and ends normally: the
// library adopts the program's QApplication and leaves it alive.

#include <qvcombobox/QVComboBox.h>
#include <qvcombobox/TApplication.h>
#include <qvcombobox/TForm.h>

#include <QApplication>
#include <QStyle>

#include <cstdlib>

using namespace qv;

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication host(argc, argv);
    host.setStyle("Windows");
    {
        TApplication application(argc, argv);
        TForm form(nullptr);
        auto* box = new TQVComboBox(&form);
        box->SetParent(&form);
        box->Items()->Add("Coffee");
        box->ValueList()->Add("48000");
        box->SetItemIndex(0);
        form.Show();
        QApplication::processEvents();
        if (box->Actual() != "48000")
            return 1;
    }
    if (QApplication::instance() != &host)
        return 2;
    if (QApplication::style()->name().compare("windows", Qt::CaseInsensitive) != 0)
        return 3; // the host's own look is kept
    return 0;
}
