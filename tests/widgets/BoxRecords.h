// SPDX-License-Identifier: MIT
#pragma once

// What a value combo box holds, as lists to compare in the widgets' tests.

#include <qvcombobox/ValueComboBox.h>

#include <QStringList>

inline QStringList Entries(const qv::ValueComboBox& box) {
    QStringList entries;
    for (int i = 0; i < box.count(); ++i)
        entries << box.itemText(i);
    return entries;
}

inline QStringList Values(const qv::ValueComboBox& box) {
    QStringList values;
    for (int i = 0; i < box.count(); ++i)
        values << box.itemData(i).toString();
    return values;
}
