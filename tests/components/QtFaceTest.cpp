// SPDX-License-Identifier: MIT
// The component and its widget are two faces of one set of records: whatever
// either adds, changes or sorts, the other sees.

#include "ModelSignals.h"
#include "QVComboBoxFixture.h"
#include "TempDir.h"
#include <qvcombobox/ValueComboBox.h>

#include <QSignalSpy>
#include <QStringListModel>

using namespace qv;

namespace {

class QtFaceTest : public QVComboBoxFixture {
protected:
    ValueComboBox* Face() { return qobject_cast<ValueComboBox*>(box->Handle()); }

    TempDir dir;
};

} // namespace

TEST_F(QtFaceTest, TheComponentsWidgetIsAValueComboBox) {
    ASSERT_NE(Face(), nullptr);
    EXPECT_STREQ(box->Handle()->metaObject()->className(), "qv::ValueComboBox");
}

TEST_F(QtFaceTest, RecordsOfTheComponentAreItemDataOfTheWidget) {
    FillSamples();
    ValueComboBox* face = Face();
    ASSERT_EQ(face->count(), 7);
    EXPECT_EQ(face->itemText(5), "Coffee");
    EXPECT_EQ(face->itemData(5).toString(), "48000");
    EXPECT_EQ(face->findData(QStringLiteral("34000")), 3);
    box->SetItemIndex(5);
    EXPECT_EQ(face->currentValue(), "48000");
    box->ValueList()->SetStrings(5, "49000");
    EXPECT_EQ(face->currentValue(), "49000");
}

TEST_F(QtFaceTest, RecordsOfTheWidgetAreTheComponents) {
    ValueComboBox* face = Face();
    face->addItem("Coffee", QStringLiteral("48000"));
    ASSERT_TRUE(face->addRecords({"Zorro", "Tea"}, {"25000", "3"}));
    face->insertItem(0, "Barns", QStringLiteral("22000"));
    EXPECT_EQ(Entries(), (std::vector<String>{"Barns", "Coffee", "Zorro", "Tea"}));
    EXPECT_EQ(Values(), (std::vector<String>{"22000", "48000", "25000", "3"}));
    EXPECT_EQ(box->Count(), 4);
    face->setCurrentIndex(1);
    EXPECT_EQ(box->Actual(), "48000");
    face->removeItem(0);
    EXPECT_EQ(Values(), (std::vector<String>{"48000", "25000", "3"}));
    ASSERT_TRUE(face->sortRecords());
    EXPECT_EQ(Entries(), (std::vector<String>{"Coffee", "Tea", "Zorro"}));
    EXPECT_EQ(Values(), (std::vector<String>{"48000", "3", "25000"}));
    ASSERT_TRUE(face->saveToFile("test2.dat"));
    box->ClearLists();
    box->LoadListsFromFile("test2.dat");
    EXPECT_EQ(Values(), (std::vector<String>{"48000", "3", "25000"}));
}

// The component's lists may differ in length: an entry without a value has no
// item data, and values beyond the last entry stay the component's.
TEST_F(QtFaceTest, ListsOfDifferentLengthsKeepTheComponentsRules) {
    Fill({"a", "b", "c"}, {"1"});
    ValueComboBox* face = Face();
    EXPECT_EQ(face->itemData(0).toString(), "1");
    EXPECT_FALSE(face->itemData(1).isValid());
    face->setItemData(2, QStringLiteral("3"));
    EXPECT_EQ(Values(), (std::vector<String>{"1", "", "3"}));

    Fill({}, {"4", "5"});
    EXPECT_EQ(box->Count(), 5);
    EXPECT_EQ(face->count(), 3);
    face->addItem("d", QStringLiteral("x"));
    EXPECT_EQ(Values(), (std::vector<String>{"1", "", "3", "x", "4", "5"}))
        << "the new record's value goes before the values beyond the entries";
    face->clear();
    EXPECT_EQ(Entries(), std::vector<String>{});
    EXPECT_EQ(Values(), (std::vector<String>{"4", "5"}));
}

// A model set on the component's widget is refused: the component's records
// stay shown and every use of them goes on working.
TEST_F(QtFaceTest, SetModelOnTheHandleCrashesNothing) {
    FillSamples();
    QComboBox* handle = qobject_cast<QComboBox*>(box->Handle());
    QStringListModel other({"x", "y"});
    handle->setModel(&other);
    EXPECT_EQ(box->Items()->Count(), 7);
    EXPECT_EQ(handle->count(), 7);
    box->SetItemIndex(5);
    EXPECT_EQ(box->Actual(), "48000");
    box->Items()->Add("Tea");
    box->SortLists();
    EXPECT_EQ(box->Items()->Count(), 8);
}

// A load and a sort reach the widget's model in one reset, the values with the
// entries: nothing more is told after it.
TEST_F(QtFaceTest, ALoadAndASortReachTheWidgetInOneReset) {
    WriteBytes("test.dat", "Tea;1\r\nMilk;2\r\n");
    FillSamples();
    const ModelSignals told(Face()->model());
    box->LoadListsFromFile("test.dat");
    EXPECT_EQ(told.Told(), ModelSignals::OneReset()) << "the load";
    EXPECT_EQ(Entries(), (std::vector<String>{"Tea", "Milk"}));
    EXPECT_EQ(Values(), (std::vector<String>{"1", "2"}));
    EXPECT_EQ(box->ItemIndex(), -1);
    box->SortLists();
    EXPECT_EQ(told.Told(), ModelSignals::OneReset() + ModelSignals::OneReset()) << "the sort";
    EXPECT_EQ(Entries(), (std::vector<String>{"Milk", "Tea"}));
    EXPECT_EQ(Values(), (std::vector<String>{"2", "1"}));
}
