// SPDX-License-Identifier: MIT
#pragma once

// What a combo box shows and what it told of its selection, alike for a plain
// QComboBox and a qv::ValueComboBox: for the tables that do one thing to both
// and expect the same of both.

#include <QComboBox>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

// The first argument of each signal a spy heard, as text.
inline QStringList Texts(const QSignalSpy& spy) {
    QStringList texts;
    for (const QList<QVariant>& told : spy)
        texts << told.at(0).toString();
    return texts;
}

struct Shown {
    QStringList entries, values; // each item's text and data
    int currentIndex = -1;
    QString currentText, currentData;
    QList<int> toldIndexes; // by currentIndexChanged
    QStringList toldTexts;  // by currentTextChanged
};

// Hears a box's currentIndexChanged and currentTextChanged from its making on.
class SelectionWatch {
public:
    explicit SelectionWatch(QComboBox& box)
        : FBox(box), FIndexes(&box, &QComboBox::currentIndexChanged),
          FTexts(&box, &QComboBox::currentTextChanged) {}

    // What the box shows now, and what it told since the watch began.
    Shown Now() const {
        Shown shown;
        for (int i = 0; i < FBox.count(); ++i) {
            shown.entries << FBox.itemText(i);
            shown.values << FBox.itemData(i).toString();
        }
        shown.currentIndex = FBox.currentIndex();
        shown.currentText = FBox.currentText();
        shown.currentData = FBox.currentData().toString();
        for (const QList<QVariant>& told : FIndexes)
            shown.toldIndexes << told.at(0).toInt();
        shown.toldTexts = Texts(FTexts);
        return shown;
    }

private:
    QComboBox& FBox;
    QSignalSpy FIndexes, FTexts;
};

inline void ExpectSame(const Shown& plain, const Shown& valued) {
    EXPECT_EQ(valued.entries, plain.entries);
    EXPECT_EQ(valued.values, plain.values);
    EXPECT_EQ(valued.currentIndex, plain.currentIndex);
    EXPECT_EQ(valued.currentText, plain.currentText);
    EXPECT_EQ(valued.currentData, plain.currentData);
    EXPECT_EQ(valued.toldIndexes, plain.toldIndexes);
    EXPECT_EQ(valued.toldTexts, plain.toldTexts);
}
