// SPDX-License-Identifier: MIT
// A Qt program with two qv::ValueComboBox boxes in a QMainWindow: one over the
// box's own records (an icon and a tool tip on an item, records added in one
// step, one selected by its value, then a lists file loaded without waiting,
// its progress in the window's status bar), and one over a model of the
// program's own whose values lie in a role of its choosing.
// Run with --no-window, it prints what it did and ends once the load has.

#include <qvcombobox/ValueComboBox.h>

#include <QApplication>
#include <QFile>
#include <QFormLayout>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QStandardItemModel>
#include <QStatusBar>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool noWindow = argc > 1 && std::strcmp(argv[1], "--no-window") == 0;
    QMainWindow window;
    auto* form = new QWidget;
    auto* layout = new QFormLayout(form);
    window.setCentralWidget(form);

    // The box's own records: an entry, its value, and any role of an item.
    auto* employee = new qv::ValueComboBox;
    auto* salary = new QLabel;
    layout->addRow("Employee:", employee);
    layout->addRow("Salary:", salary);
    QObject::connect(employee, &qv::ValueComboBox::currentValueChanged, salary, &QLabel::setText);
    QPixmap star(16, 16);
    star.fill(Qt::darkYellow);
    employee->addItem(QIcon(star), "Coffee", QStringLiteral("48000")); // icon, entry, value
    employee->setItemData(0, "Head of sales", Qt::ToolTipRole);
    employee->addRecords({"Zorro", "Barns"}, {"25000", "22000"}); // many at once
    employee->setCurrentValue("22000");                           // selects "Barns"
    std::printf("%s earns %s\n", qPrintable(employee->currentText()), qPrintable(salary->text()));

    // A model of the program's own, the values in a role of its choosing.
    constexpr int CodeRole = Qt::UserRole + 1;
    auto* countries = new QStandardItemModel(&window);
    for (const auto& [name, code] : {std::pair{"Norway", "NO"}, {"Chile", "CL"}, {"Japan", "JP"}}) {
        auto* item = new QStandardItem(name);
        item->setData(code, CodeRole);
        countries->appendRow(item);
    }
    auto* country = new qv::ValueComboBox;
    country->setModel(countries);
    country->setValueRole(CodeRole);
    layout->addRow("Country:", country);
    country->setCurrentValue("JP");
    country->sortRecords(); // the model sorts itself; Japan stays selected
    std::printf("%s is %s; first %s\n", qPrintable(country->currentText()),
                qPrintable(country->currentValue()), qPrintable(country->itemText(0)));

    // A lists file loaded while the window answers: the records stay as they
    // are until finished(), and the status bar shows how far it has got.
    QFile lists("lists.dat");
    if (lists.open(QIODevice::WriteOnly))
        lists.write("Smith;34000\r\nArnold;51000\r\n");
    lists.close();
    QObject::connect(employee, &qv::ValueComboBox::progressChanged, window.statusBar(),
                     [&window](int percent) {
                         window.statusBar()->showMessage(QString("Loading: %1%").arg(percent));
                     });
    QObject::connect(employee, &qv::ValueComboBox::finished, &window, [&](bool ok) {
        window.statusBar()->showMessage(ok ? "Loaded" : employee->errorString());
        std::printf("%s: %d records, %s earns %s\n", ok ? "loaded" : "failed", employee->count(),
                    qPrintable(employee->currentText()), qPrintable(salary->text()));
        if (noWindow)
            app.quit();
    });
    if (!employee->loadFromFileAsync("lists.dat"))
        std::printf("not started: %s\n", qPrintable(employee->errorString()));
    if (!noWindow)
        window.show();
    return app.exec();
}
