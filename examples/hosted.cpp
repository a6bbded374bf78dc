// SPDX-License-Identifier: MIT
// A Qt program of its own that puts the value list combo box into its main
// window, in a layout beside Qt's widgets: no form of the class library is
// needed. The component takes the window's font and colours.
// Run with --no-window, it ends after the checks instead (as the tests run it).

#include <qvcombobox/QVComboBox.h>
#include <qvcombobox/TApplication.h>

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QMainWindow>

#include <cstdio>
#include <cstring>

using namespace qv;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TApplication application(argc, argv); // adopts the program's QApplication
    QMainWindow window;
    auto* central = new QWidget;
    auto* layout = new QFormLayout(central);

    auto* box = new TQVComboBox(&application);  // the application owns the component
    box->SetParentWindow(central);              // its widget is made here, at once
    layout->addRow("Employee:", box->Handle()); // and the layout places it
    auto* salary = new QLabel;
    layout->addRow("Salary:", salary);
    window.setCentralWidget(central);

    box->Items()->Add("Zorro");
    box->ValueList()->Add("25000");
    box->Items()->Add("Coffee");
    box->ValueList()->Add("48000");
    auto show = [&] { salary->setText(QString::fromStdString(box->Actual())); };
    box->OnChange = [&](TObject*) { show(); };
    box->SetItemIndex(1);
    show();
    std::printf("%s earns %s\n", box->Items()->Strings(box->ItemIndex()).c_str(),
                salary->text().toUtf8().constData());
    if (argc > 1 && std::strcmp(argv[1], "--no-window") == 0)
        return 0; // the window goes first, then the component, then Qt
    window.show();
    return app.exec();
}
