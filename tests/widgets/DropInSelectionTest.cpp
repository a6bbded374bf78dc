// SPDX-License-Identifier: MIT
// qv::ValueComboBox in place of a QComboBox whose values are its item data:
// each row does one thing to a plain QComboBox and the same thing to a
// qv::ValueComboBox, through the member the box has for it, and expects the
// same of both: the records, the selection, and what currentIndexChanged and
// currentTextChanged told.

#include "SelectionWatch.h"
#include "TempDir.h"
#include <qvcombobox/ValueComboBox.h>

#include <QDataWidgetMapper>
#include <QMetaProperty>
#include <QStandardItemModel>
#include <QStringListModel>

#include <gtest/gtest.h>

#include <functional>

using qv::ValueComboBox;

namespace {

const QStringList sampleEntries = {"Barns",    "Arnold", "Zorro",   "Smith",
                                   "Marshall", "Coffee", "Yamamoto"};
const QStringList sampleValues = {"22000", "15000", "25000", "34000", "18000", "48000", "15000"};
const char* const listsFile = "lists.dat";

// What a QComboBox program writes for records with values: each text with
// its value in one step.
void AddWithValues(QComboBox& box, const QStringList& texts, const QStringList& values) {
    for (qsizetype i = 0; i < texts.size(); ++i)
        box.addItem(texts[i], values[i]);
}

void Fill(QComboBox& box) {
    AddWithValues(box, sampleEntries, sampleValues);
}

// What a QComboBox program writes to select by value.
void SelectByData(QComboBox& box, const QString& value) {
    box.setCurrentIndex(box.findData(value));
}

// A QComboBox program's load of the records of listsFile.
void LoadAsQComboBox(QComboBox& box) {
    box.clear();
    AddWithValues(box, sampleEntries, sampleValues);
}

// A model of one column, each row the value of one record: for a plain
// QComboBox, whose user property is currentText, the record's text; for a
// qv::ValueComboBox, whose user property is currentValue, its value.
class MappedModel : public QStandardItemModel {
public:
    explicit MappedModel(const QStringList& rows) : QStandardItemModel(int(rows.size()), 1) {
        for (int row = 0; row < rows.size(); ++row)
            setData(index(row, 0), rows[row]);
    }
    QString At(int row) const { return data(index(row, 0)).toString(); }
};

// A mapper of `model`'s only column to `box`, through the box's user property.
class Mapping {
public:
    Mapping(QComboBox& box, QAbstractItemModel& model) {
        FMapper.setModel(&model);
        FMapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
        FMapper.addMapping(&box, 0);
    }
    QDataWidgetMapper& Mapper() { return FMapper; }

private:
    QDataWidgetMapper FMapper;
};

// Mapped to row 3, the record of row 3 selected.
int MapToRow(QComboBox& box, const QStringList& rows) {
    MappedModel model(rows);
    Mapping mapping(box, model);
    mapping.Mapper().setCurrentIndex(3);
    return box.currentIndex();
}

// Mapped to row 3, record 5 selected and submitted: the row now names
// record 5, found by `find` in the box.
int SubmitToRow(QComboBox& box, const QStringList& rows,
                const std::function<int(const QString&)>& find) {
    MappedModel model(rows);
    Mapping mapping(box, model);
    mapping.Mapper().setCurrentIndex(3);
    box.setCurrentIndex(5);
    mapping.Mapper().submit();
    return find(model.At(3));
}

// What a row's action returned, what the box shows after it and what it told meanwhile.
struct Outcome {
    int answer = 0;
    Shown shown;
};

// One thing done to both boxes, after `prepare` made them alike.
struct Row {
    const char* name;
    std::function<void(QComboBox&)> prepare;
    std::function<int(QComboBox&)> plain;
    std::function<int(ValueComboBox&)> valued;
};

template <class Box, class Action>
Outcome Observe(Box& box, const std::function<void(QComboBox&)>& prepare, const Action& action) {
    prepare(box);
    const SelectionWatch watch(box);
    Outcome outcome;
    outcome.answer = action(box);
    outcome.shown = watch.Now();
    return outcome;
}

void ExpectSame(const Outcome& plain, const Outcome& valued) {
    EXPECT_EQ(valued.answer, plain.answer);
    ExpectSame(plain.shown, valued.shown);
}

const auto filled = [](QComboBox& box) { Fill(box); };
const auto empty = [](QComboBox&) {};
const auto withPlaceholder = [](QComboBox& box) { box.setPlaceholderText("Choose one"); };
const auto holdingThree = [](QComboBox& box) { box.setMaxCount(3); };

const Row rows[] = {
    {"indexOfValue finds the first record with the value, as findData does", filled,
     [](QComboBox& b) { return b.findData("15000"); },
     [](ValueComboBox& b) { return b.indexOfValue("15000"); }},
    {"indexOfValue of a value no record has is -1", filled,
     [](QComboBox& b) { return b.findData("99999"); },
     [](ValueComboBox& b) { return b.indexOfValue("99999"); }},
    {"indexOfValue compares whole values", filled, [](QComboBox& b) { return b.findData("1500"); },
     [](ValueComboBox& b) { return b.indexOfValue("1500"); }},
    {"indexOfValue of an empty box is -1", empty, [](QComboBox& b) { return b.findData(""); },
     [](ValueComboBox& b) { return b.indexOfValue(""); }},
    {"setCurrentValue selects the first record with the value", filled,
     [](QComboBox& b) { return SelectByData(b, "15000"), 0; },
     [](ValueComboBox& b) { return b.setCurrentValue("15000"), 0; }},
    {"setCurrentValue of the selected record's value tells nothing",
     [](QComboBox& b) { Fill(b), b.setCurrentIndex(5); },
     [](QComboBox& b) { return SelectByData(b, "48000"), 0; },
     [](ValueComboBox& b) { return b.setCurrentValue("48000"), 0; }},
    {"setCurrentValue of a value no record has selects none", filled,
     [](QComboBox& b) { return SelectByData(b, "99999"), 0; },
     [](ValueComboBox& b) { return b.setCurrentValue("99999"), 0; }},
    {"setCurrentValue of an editable box puts the record's text in the edit",
     [](QComboBox& b) { Fill(b), b.setEditable(true); },
     [](QComboBox& b) { return SelectByData(b, "34000"), 0; },
     [](ValueComboBox& b) { return b.setCurrentValue("34000"), 0; }},
    {"setCurrentValue of an empty box selects none", empty,
     [](QComboBox& b) { return SelectByData(b, "15000"), 0; },
     [](ValueComboBox& b) { return b.setCurrentValue("15000"), 0; }},
    {"the currentValue property, set, selects as setCurrentValue does", filled,
     [](QComboBox& b) { return SelectByData(b, "25000"), 1; },
     [](ValueComboBox& b) { return int(b.setProperty("currentValue", "25000")); }},
    {"QDataWidgetMapper selects the record its row names", filled,
     [](QComboBox& b) { return MapToRow(b, sampleEntries); },
     [](ValueComboBox& b) { return MapToRow(b, sampleValues); }},
    {"QDataWidgetMapper writes the selected record to its row", filled,
     [](QComboBox& b) {
         return SubmitToRow(b, sampleEntries,
                            [&](const QString& text) { return b.findText(text); });
     },
     [](ValueComboBox& b) {
         return SubmitToRow(b, sampleValues,
                            [&](const QString& value) { return b.indexOfValue(value); });
     }},
    {"addRecords past maxCount adds those before it", holdingThree,
     [](QComboBox& b) { return AddWithValues(b, sampleEntries, sampleValues), 1; },
     [](ValueComboBox& b) { return int(b.addRecords(sampleEntries, sampleValues)); }},
    {"addRecords past maxCount drops what insertItems drops", holdingThree,
     [](QComboBox& b) { return b.insertItems(b.count(), sampleEntries), 1; },
     [](ValueComboBox& b) {
         return int(b.addRecords(sampleEntries, QStringList(sampleEntries.size(), "")));
     }},
    {"addRecords to a box at maxCount adds none",
     [](QComboBox& b) {
         b.setMaxCount(2), AddWithValues(b, {"Ash", "Birch"}, {"1", "2"});
     },
     [](QComboBox& b) { return AddWithValues(b, sampleEntries, sampleValues), 1; },
     [](ValueComboBox& b) { return int(b.addRecords(sampleEntries, sampleValues)); }},
    {"addItem to a box at maxCount adds none",
     [](QComboBox& b) { b.setMaxCount(1), b.addItem("Ash", QStringLiteral("1")); },
     [](QComboBox& b) { return b.addItem("Birch", QStringLiteral("2")), 0; },
     [](ValueComboBox& b) { return b.addItem("Birch", QStringLiteral("2")), 0; }},
    {"loadFromFile past maxCount loads those before it", holdingThree,
     [](QComboBox& b) { return LoadAsQComboBox(b), 1; },
     [](ValueComboBox& b) { return int(b.loadFromFile(listsFile)); }},
    {"loadFromFile into an empty box selects the first record", empty,
     [](QComboBox& b) { return LoadAsQComboBox(b), 1; },
     [](ValueComboBox& b) { return int(b.loadFromFile(listsFile)); }},
    {"addRecords to an empty box with a placeholder selects none", withPlaceholder,
     [](QComboBox& b) { return AddWithValues(b, sampleEntries, sampleValues), 1; },
     [](ValueComboBox& b) { return int(b.addRecords(sampleEntries, sampleValues)); }},
    {"loadFromFile into an empty box with a placeholder selects none", withPlaceholder,
     [](QComboBox& b) { return LoadAsQComboBox(b), 1; },
     [](ValueComboBox& b) { return int(b.loadFromFile(listsFile)); }},
    {"loadFromFile with a placeholder selects none, a record selected before",
     [](QComboBox& b) {
         b.setPlaceholderText("Choose one"), AddWithValues(b, {"Ash", "Birch"}, {"1", "2"});
         b.setCurrentIndex(1);
     },
     [](QComboBox& b) { return LoadAsQComboBox(b), 1; },
     [](ValueComboBox& b) { return int(b.loadFromFile(listsFile)); }},
};

class ValueComboBoxDropInSelection : public ::testing::Test {
protected:
    void SetUp() override {
        ValueComboBox samples;
        ASSERT_TRUE(samples.addRecords(sampleEntries, sampleValues));
        ASSERT_TRUE(samples.saveToFile(listsFile));
    }

    TempDir dir;
};

} // namespace

TEST_F(ValueComboBoxDropInSelection, EachRowDoesToAValueComboBoxWhatItDoesToAQComboBox) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QComboBox plain;
        ValueComboBox valued;
        ExpectSame(Observe(plain, row.prepare, row.plain),
                   Observe(valued, row.prepare, row.valued));
    }
}

// Designer's signal-slot editor and QDataWidgetMapper find these by name.
TEST_F(ValueComboBoxDropInSelection, TheFileMembersAreSlotsAndCurrentValueTheUserProperty) {
    const QMetaObject* meta = &ValueComboBox::staticMetaObject;
    for (const char* slot : {"setCurrentValue(QString)", "loadFromFile(QString)",
                             "saveToFile(QString)", "sortRecords()"}) {
        SCOPED_TRACE(slot);
        const int index = meta->indexOfSlot(slot);
        ASSERT_NE(index, -1);
        EXPECT_EQ(meta->method(index).access(), QMetaMethod::Public);
    }
    const QMetaProperty user = meta->userProperty();
    EXPECT_STREQ(user.name(), "currentValue");
    EXPECT_TRUE(user.isWritable());
    EXPECT_EQ(user.notifySignal().name(), "currentValueChanged");
}

TEST_F(ValueComboBoxDropInSelection, TheSlotsRunConnectedByName) {
    ValueComboBox box, other;
    auto loads = QObject::connect(&box, SIGNAL(currentValueChanged(QString)), &other,
                                  SLOT(loadFromFile(QString)));
    ASSERT_TRUE(loads);
    box.addItem("Lists", QString::fromLatin1(listsFile));
    EXPECT_EQ(other.count(), int(sampleEntries.size()));
    QObject::disconnect(loads);
    ASSERT_TRUE(QObject::connect(&box, SIGNAL(currentValueChanged(QString)), &other,
                                 SLOT(setCurrentValue(QString))));
    box.addItem("Coffee", QStringLiteral("48000"));
    box.setCurrentIndex(1);
    EXPECT_EQ(other.currentText(), "Coffee");
    bool done = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(&other, "sortRecords", Q_RETURN_ARG(bool, done)));
    EXPECT_TRUE(done);
    EXPECT_EQ(other.itemText(0), "Arnold");
    EXPECT_EQ(other.currentText(), "Coffee");
    done = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(&other, "saveToFile", Q_RETURN_ARG(bool, done),
                                          Q_ARG(QString, "sorted.dat")));
    EXPECT_TRUE(done);
    EXPECT_EQ(ReadBytes(dir.File("sorted.dat")).substr(0, 14), "Arnold;15000\r\n");
}

// A load replaces every record in one reset, as a program's model that is
// reset replaces a QComboBox's items: the first record is another one even
// where its index is the one selected before, and both tell it.
TEST_F(ValueComboBoxDropInSelection, ALoadTellsTheNewRecordAtTheSameIndex) {
    for (const int selectedBefore : {0, 1}) {
        SCOPED_TRACE(selectedBefore);
        QComboBox plain;
        QStringListModel names({"Ash", "Birch"});
        plain.setModel(&names);
        plain.setCurrentIndex(selectedBefore);
        ValueComboBox valued;
        AddWithValues(valued, {"Ash", "Birch"}, {"1", "2"});
        valued.setCurrentIndex(selectedBefore);
        const SelectionWatch plainWatch(plain), valuedWatch(valued);
        names.setStringList(sampleEntries);
        ASSERT_TRUE(valued.loadFromFile(listsFile));
        const Shown plainShown = plainWatch.Now(), valuedShown = valuedWatch.Now();
        EXPECT_EQ(valuedShown.currentIndex, plainShown.currentIndex);
        EXPECT_EQ(valuedShown.toldIndexes, plainShown.toldIndexes);
        EXPECT_EQ(valuedShown.toldTexts, plainShown.toldTexts);
    }
}
