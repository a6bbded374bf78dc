// SPDX-License-Identifier: MIT
// qv::ValueComboBox in place of a QComboBox: each case runs on a plain
// QComboBox and on a qv::ValueComboBox, and both must give what the case
// expects, so that the QComboBox shows the expectation is Qt's own.

#include <qvcombobox/ValueComboBox.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QDebug>
#include <QFont>
#include <QIcon>
#include <QListView>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using qv::ValueComboBox;

// What a case gave, readable in a failure.
void PrintTo(const QVariant& value, std::ostream* out) {
    QString text;
    // QDebug writes into the string behind a buffer and flushes when the temporary dies at the end
    // of this statement, so the text is complete before the next line reads it.
    QDebug(&text) << value;
    *out << text.toStdString();
}

namespace {

// The entries every case starts from.
const QStringList Entries = {"b", "a", "c", "d"};

// The roles Qt's views read, each with a value of its own type.
struct RoleValue {
    const char* name;
    // The role is passed on to setItemData and itemData as it stands.
    int role;
    QVariant value;
};

std::vector<RoleValue> ViewRoles() {
    // The font differs from a default one in family, size and slant, so a default font read back
    // would not compare equal.
    QFont font("Liberation Sans", 17);
    font.setItalic(true);
    return {
        {"edit", Qt::EditRole, QStringLiteral("b")},
        {"decoration", Qt::DecorationRole, QColor(Qt::red)},
        {"tool tip", Qt::ToolTipRole, QStringLiteral("A tip")},
        {"status tip", Qt::StatusTipRole, QStringLiteral("A status")},
        {"what's this", Qt::WhatsThisRole, QStringLiteral("What it is")},
        {"font", Qt::FontRole, font},
        {"foreground", Qt::ForegroundRole, QBrush(Qt::blue)},
        {"background", Qt::BackgroundRole, QBrush(Qt::yellow)},
        {"check state", Qt::CheckStateRole, int(Qt::Checked)},
        {"size hint", Qt::SizeHintRole, QSize(40, 30)},
        {"text alignment", Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter)},
        {"accessible text", Qt::AccessibleTextRole, QStringLiteral("Spoken")},
        {"user role", Qt::UserRole, QPoint(1, 2)},
        {"user role + 1", Qt::UserRole + 1, QDateTime(QDate(2024, 5, 6), QTime(7, 8))},
        {"user role + 100", Qt::UserRole + 100, 12.5},
    };
}

// What a case reads from a box, after it changed it.
using Probe = std::function<QVariant(QComboBox&)>;

// A probe gets a shown box that already holds the four entries, changes it and returns one value.
// A probe that has several things to tell packs them in a QVariantList, which is compared element
// by element with the expected one.
struct Case {
    std::string name;
    Probe probe;
    QVariant expected;
};

// One element for each row, in row order. A row without data for the role gives an invalid
// QVariant, so a position in the list is always the row number.
QVariant RowData(QComboBox& box, int role) {
    QVariantList data;
    for (int i = 0; i < box.count(); ++i)
        data << box.itemData(i, role);
    return data;
}

// The box's own sortRecords is used where there is one, the model's sort otherwise. A failed
// ASSERT_TRUE leaves this helper only: the probe goes on and its value is still compared.
void Sort(QComboBox& box) {
    if (auto* ours = qobject_cast<ValueComboBox*>(&box))
        ASSERT_TRUE(ours->sortRecords());
    else
        box.model()->sort(0);
}

// QStandardItem keeps an item's flags under the role just below UserRole, so writing there
// replaces them all. ItemIsSelectable alone is left, and the row is disabled because ItemIsEnabled
// is no longer among its flags.
void Disable(QComboBox& box, int row) {
    box.model()->setData(box.model()->index(row, 0), int(Qt::ItemIsSelectable), Qt::UserRole - 1);
}

// Both lists are list views, as a program finds them.
void HideRow(QComboBox& box, int row) {
    auto* list = qobject_cast<QListView*>(box.view());
    // On a view of another kind this returns to the probe with the row still shown.
    ASSERT_NE(list, nullptr);
    list->setRowHidden(row, true);
}

// One notch of a wheel is 120 units, and a negative delta turns it towards the user, which moves
// to later rows. sendEvent delivers the event before it returns, so the caller can read
// currentIndex right after.
void Wheel(QComboBox& box, int steps) {
    const QPoint at = box.rect().center();
    QWheelEvent event(at, box.mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&box, &event);
}

// The entry selected by keys typed into the open list, from the first entry.
int PickedInPopup(QComboBox& box, Qt::Key key, int times) {
    box.setCurrentIndex(0);
    box.showPopup();
    // These keys go to the list's view and move its highlight; the box takes the highlighted row
    // over at Return, so the index is read after that key.
    for (int i = 0; i < times; ++i)
        QTest::keyClick(box.view(), key);
    QTest::keyClick(box.view(), Qt::Key_Return);
    return box.currentIndex();
}

// Here the list stays closed and the keys go to the box itself, where each press changes the
// current entry at once. No Return is needed.
int AfterKeys(QComboBox& box, int from, Qt::Key key, int times) {
    box.setCurrentIndex(from);
    for (int i = 0; i < times; ++i)
        QTest::keyClick(&box, key);
    return box.currentIndex();
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const RoleValue& r : ViewRoles())
        cases.push_back({std::string("keeps the ") + r.name + " role",
                         [r](QComboBox& box) {
                             box.setItemData(1, r.value, r.role);
                             return box.itemData(1, r.role);
                         },
                         r.value});
    cases.push_back({"keeps item flags",
                     [](QComboBox& box) {
                         Disable(box, 1);
                         // The disabled row must have exactly the flags it was given. The other
                         // row is masked to ItemIsEnabled, because it carries further flags that
                         // do not matter here.
                         return QVariantList{
                             int(box.model()->flags(box.model()->index(1, 0))),
                             int(box.model()->flags(box.model()->index(2, 0)) & Qt::ItemIsEnabled)};
                     },
                     QVariantList{int(Qt::ItemIsSelectable), int(Qt::ItemIsEnabled)}});
    const QString longText(5000, QChar('x'));
    cases.push_back({"gives a long entry whole",
                     [longText](QComboBox& box) {
                         box.insertItem(0, longText);
                         box.setCurrentIndex(0);
                         // The length is read by three routes: the entry's text, the current text
                         // and the display role.
                         const QVariantList read{
                             box.itemText(0).size(), box.currentText().size(),
                             box.itemData(0, Qt::DisplayRole).toString().size()};
                         // Writing back what was read would cut the entry for good if any part of
                         // it were missing from the read.
                         box.setItemText(0, box.itemText(0));
                         return QVariantList{read, box.itemText(0) == longText};
                     },
                     QVariantList{QVariantList{5000, 5000, 5000}, true}});
    cases.push_back({"keeps an int value an int",
                     [](QComboBox& box) {
                         box.addItem("A", 42);
                         // QVariant compares numbers across types, so a 42 held as a long long
                         // would equal an int 42. The type name tells them apart.
                         const QVariant v = box.itemData(box.count() - 1);
                         return QVariantList{v, v.typeName()};
                     },
                     QVariantList{42, "int"}});
    cases.push_back({"keeps a value of no text",
                     [](QComboBox& box) {
                         // A QPoint has no conversion to a string, so a value kept as text would
                         // come back empty.
                         box.addItem("B", QPoint(1, 2));
                         return box.itemData(box.count() - 1);
                     },
                     QPoint(1, 2)});
    cases.push_back({"addItem keeps an icon, a text and a value",
                     [](QComboBox& box) {
                         QPixmap pixmap(8, 8);
                         pixmap.fill(Qt::green);
                         const QIcon icon(pixmap);
                         box.addItem(icon, "E", 5);
                         const int i = box.count() - 1;
                         // QIcon has no equality operator; copies of one icon share its cache key,
                         // which is compared instead.
                         return QVariantList{box.itemIcon(i).cacheKey() == icon.cacheKey(),
                                             box.itemText(i), box.itemData(i)};
                     },
                     QVariantList{true, "E", 5}});
    cases.push_back({"roles move with insertions and removals",
                     [](QComboBox& box) {
                         box.setItemData(1, "tip a", Qt::ToolTipRole);
                         box.setItemData(3, "tip d", Qt::ToolTipRole);
                         // From b a c d the rows become z b a c d, then z b a y c d, then z a y c
                         // d. The tips of a and d end at rows 1 and 4.
                         box.insertItem(0, "z");
                         box.insertItem(3, "y");
                         box.removeItem(1);
                         return RowData(box, Qt::ToolTipRole);
                     },
                     QVariantList{QVariant(), "tip a", QVariant(), QVariant(), "tip d"}});
    cases.push_back(
        {"roles move with a sort",
         [](QComboBox& box) {
             box.setItemData(0, "tip b", Qt::ToolTipRole);
             box.setItemData(3, QPoint(4, 4), Qt::UserRole);
             // The order becomes a b c d: b takes its tip from row 0 to row 1, while d stays at
             // row 3 with its point.
             Sort(box);
             return QVariantList{RowData(box, Qt::ToolTipRole), box.itemData(3, Qt::UserRole)};
         },
         QVariantList{QVariantList{QVariant(), "tip b", QVariant(), QVariant()}, QPoint(4, 4)}});
    cases.push_back({"roles go with a clear",
                     [](QComboBox& box) {
                         box.setItemData(1, "tip", Qt::ToolTipRole);
                         box.clear();
                         // The same texts return to the same rows, so a tip kept by row or by text
                         // would show up again.
                         box.addItems(Entries);
                         return RowData(box, Qt::ToolTipRole);
                     },
                     QVariantList{QVariant(), QVariant(), QVariant(), QVariant()}});
    cases.push_back({"keys skip a separator",
                     [](QComboBox& box) {
                         // The rows are now b, separator, a, c, d, so Down from 0 lands on 2 and
                         // Up from 2 lands on 0.
                         box.insertSeparator(1);
                         return QVariantList{AfterKeys(box, 0, Qt::Key_Down, 1),
                                             AfterKeys(box, 2, Qt::Key_Up, 1)};
                     },
                     QVariantList{2, 0}});
    cases.push_back({"keys skip a disabled item",
                     [](QComboBox& box) {
                         Disable(box, 1);
                         // Row 1 is passed over in both directions: 0 goes to 2, and 2 goes to 0.
                         return QVariantList{AfterKeys(box, 0, Qt::Key_Down, 1),
                                             AfterKeys(box, 2, Qt::Key_Up, 1)};
                     },
                     QVariantList{2, 0}});
    // A row hidden in the list is hidden from the list alone: keys and the
    // wheel on the closed box still reach it.
    cases.push_back({"keys on the box reach a hidden row",
                     [](QComboBox& box) {
                         HideRow(box, 1);
                         return QVariantList{AfterKeys(box, 0, Qt::Key_Down, 1),
                                             AfterKeys(box, 2, Qt::Key_Up, 1)};
                     },
                     QVariantList{1, 1}});
    cases.push_back({"the wheel skips a separator and a disabled item",
                     [](QComboBox& box) {
                         // The separator pushes c from row 2 to row 3, which is then disabled. Of
                         // b, separator, a, c, d the wheel can stop at rows 0, 2 and 4.
                         box.insertSeparator(1);
                         Disable(box, 3);
                         box.setCurrentIndex(0);
                         Wheel(box, 1);
                         const int first = box.currentIndex();
                         Wheel(box, 1);
                         return QVariantList{first, box.currentIndex()};
                     },
                     QVariantList{2, 4}});
    cases.push_back({"the wheel reaches a hidden row",
                     [](QComboBox& box) {
                         HideRow(box, 1);
                         box.setCurrentIndex(0);
                         Wheel(box, 1);
                         return box.currentIndex();
                     },
                     1});
    cases.push_back({"the open list skips a separator and a disabled item",
                     [](QComboBox& box) {
                         box.insertSeparator(1);
                         Disable(box, 3);
                         // The first Down passes the separator to row 2, the second passes the
                         // disabled row 3 to row 4.
                         return PickedInPopup(box, Qt::Key_Down, 2);
                     },
                     4});
    cases.push_back({"the open list skips a hidden row",
                     [](QComboBox& box) {
                         HideRow(box, 1);
                         return PickedInPopup(box, Qt::Key_Down, 1);
                     },
                     2});
    cases.push_back({"the open list does not show a hidden row",
                     [](QComboBox& box) {
                         HideRow(box, 1);
                         box.showPopup();
                         QAbstractItemView* view = box.view();
                         // The rectangles are read while the list is open and laid out.
                         const QRect first = view->visualRect(box.model()->index(0, 0));
                         const QRect third = view->visualRect(box.model()->index(2, 0));
                         // A point one row height below the middle of the first row falls in
                         // whatever row is drawn next, which is row 2 when row 1 takes no space.
                         const QModelIndex below =
                             view->indexAt(first.center() + QPoint(0, first.height()));
                         box.hidePopup();
                         // QRect's bottom is its last line of pixels, so rows that touch differ by
                         // one.
                         return QVariantList{third.top() == first.bottom() + 1, below.row()};
                     },
                     QVariantList{true, 2}});
    return cases;
}

} // namespace

TEST(ValueComboBoxDropInItemData, KeepsItemDataAsQComboBoxDoes) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Both boxes are made anew for each case, so hidden rows, flags and roles never carry over
        // to the next.
        QComboBox plain;
        ValueComboBox ours;
        for (QComboBox* box : {&plain, static_cast<QComboBox*>(&ours)}) {
            SCOPED_TRACE(box->metaObject()->className());
            box->addItems(Entries);
            box->show();
            // Unlike a failed comparison, which lets the other box and cases run, a window that is
            // not exposed in time ends the whole test.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
            EXPECT_EQ(c.probe(*box), c.expected);
        }
    }
}
