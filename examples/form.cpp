// SPDX-License-Identifier: MIT
// A plain Qt program whose window is a form drawn in Qt Designer
// (EmployeeForm.ui, turned into code by uic): a qv::ValueComboBox of employees
// and a label that the form connects to its currentValueChanged signal, so that
// it shows the salary of whoever is selected.
// Run with --no-window, it ends after the checks instead (as the tests run it).

#include "ui_EmployeeForm.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    Ui::EmployeeForm form;
    form.setupUi(&window);
    form.employee->addItem("Zorro", "25000"); // the entry, and its value as item data
    form.employee->addItem("Coffee", "48000");
    form.employee->setCurrentIndex(1);
    std::printf("%s earns %s\n", qPrintable(form.employee->currentText()),
                qPrintable(form.salary->text()));
    if (argc > 1 && std::strcmp(argv[1], "--no-window") == 0)
        return 0;
    window.show();
    return app.exec();
}
