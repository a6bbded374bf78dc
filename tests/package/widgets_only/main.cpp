// SPDX-License-Identifier: MIT
// A C++17 Qt program with a qv::ValueComboBox: two records, one selected by its
// value, sorted together, the selected one kept. Prints the first entry and the selected value.

#include <qvcombobox/ValueComboBox.h>

#include <QApplication>

#include <cstdio>

static_assert(__cplusplus == 201703L, "the Qt face is used from C++17 here");

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qv::ValueComboBox box;
    box.addItem("Zorro", QStringLiteral("25000"));
    box.addItem("Coffee", QStringLiteral("48000"));
    box.setCurrentValue(QStringLiteral("48000"));
    if (!box.sortRecords()) {
        std::fprintf(stderr, "%s\n", qPrintable(box.errorString()));
        return 1;
    }
    std::printf("first entry %s; %s\n", qPrintable(box.itemText(0)),
                qPrintable(box.currentValue()));
    return 0;
}
