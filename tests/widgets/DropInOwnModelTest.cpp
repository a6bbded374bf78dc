// SPDX-License-Identifier: MIT
// qv::ValueComboBox showing a model of the program's own, in place of a
// QComboBox showing it: each case does one thing to a plain QComboBox and to a
// qv::ValueComboBox, each given a model of its own made alike, and expects the
// same of both: the rows shown, the selection, and what currentIndexChanged
// and currentTextChanged told; of the box, also what currentValueChanged
// told. Then what only the box has there: its value role, its save and its
// sort of such a model, the sort of its own records through model(), and the
// way back to them.

#include "BoxRecords.h"
#include "Locales.h"
#include "SelectionWatch.h"
#include "TempDir.h"
#include <qvcombobox/ValueComboBox.h>

#include <QListView>
#include <QPoint>
#include <QPointer>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QStringListModel>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using qv::ValueComboBox;

namespace {

// Smith at row 3 is the record most tests select, and 15000 stands at rows 1 and 6, so a search by
// value has a duplicate to settle. The rows here, the two sorted lists and the numbers written out
// in the tests depend on each other: moving one entry changes expected indexes throughout.
const QStringList sampleEntries = {"Barns",    "Arnold", "Zorro",   "Smith",
                                   "Marshall", "Coffee", "Yamamoto"};
const QStringList sampleValues = {"22000", "15000", "25000", "34000", "18000", "48000", "15000"};
// The same records ordered by entry, each value moved along with its own entry: Smith goes from
// row 3 to row 4 and Coffee from 5 to 2. sortedValues is therefore not in order by itself.
const QStringList sortedEntries = {"Arnold", "Barns",    "Coffee", "Marshall",
                                   "Smith",  "Yamamoto", "Zorro"};
const QStringList sortedValues = {"15000", "22000", "48000", "18000", "34000", "15000", "25000"};
// Compared whole with errorString(), so a change of the box's wording has to be made here too.
const char* const cannotSort =
    "The model cannot be sorted: its sort() tells of no new order of its rows";
const char* const notFilled =
    "The combo box shows a model of the program's own, which it does not fill";

// A program's model of records: each entry an item, its value its data in `valueRole`.
std::unique_ptr<QStandardItemModel> Standard(const QStringList& entries, const QVariantList& values,
                                             int valueRole = Qt::UserRole) {
    // The two lists run in parallel by index, so `values` must hold at least as many elements as
    // `entries`. Each item passes into the model's ownership with appendRow(), which is why the
    // bare new needs no delete.
    auto model = std::make_unique<QStandardItemModel>();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        auto* item = new QStandardItem(entries[i]);
        item->setData(values[i], valueRole);
        model->appendRow(item);
    }
    return model;
}

QVariantList AsVariants(const QStringList& list) {
    return QVariantList(list.begin(), list.end());
}

std::unique_ptr<QStandardItemModel> Samples() {
    return Standard(sampleEntries, AsVariants(sampleValues));
}

// The models of one case, made anew for each box: the samples in a
// QStandardItemModel, a proxy of it, and their entries alone in a
// QStringListModel.
struct Models {
    // The constructor's body runs after the member initialisers below, so both models exist by
    // now. Members are destroyed in reverse order, so the proxy goes before the source it reads.
    Models() { proxy->setSourceModel(standard.get()); }
    std::unique_ptr<QStandardItemModel> standard = Samples();
    std::unique_ptr<QSortFilterProxyModel> proxy = std::make_unique<QSortFilterProxyModel>();
    std::unique_ptr<QStringListModel> strings = std::make_unique<QStringListModel>(sampleEntries);
};

using Step = std::function<void(QComboBox&, Models&)>;

// Shows one of the models, "Smith" (row 3) selected.
Step Showing(QAbstractItemModel* (*model)(Models&)) {
    // Captures the function that picks a model, not a model: the one shown is looked up when the
    // step runs, so a single Step serves both boxes, each with its own Models. setModel() selects
    // a row itself, hence Smith is selected after it.
    return [model](QComboBox& box, Models& m) {
        box.setModel(model(m));
        box.setCurrentIndex(3);
    };
}
QAbstractItemModel* StandardOf(Models& m) {
    return m.standard.get();
}
QAbstractItemModel* ProxyOf(Models& m) {
    return m.proxy.get();
}
QAbstractItemModel* StringsOf(Models& m) {
    return m.strings.get();
}
// These and ownItems are copied into `cases` while that array is initialised, so they must stay
// defined above it: objects at namespace scope in one source file are initialised in the order of
// their definitions.
const Step showStandard = Showing(StandardOf), showProxy = Showing(ProxyOf),
           showStrings = Showing(StringsOf);
// The samples as the box's own items, "Smith" selected.
const Step ownItems = [](QComboBox& box, Models&) {
    // addItem() keeps its second argument under Qt::UserRole, the role the box takes its values
    // from unless told otherwise.
    for (qsizetype i = 0; i < sampleEntries.size(); ++i)
        box.addItem(sampleEntries[i], sampleValues[i]);
    box.setCurrentIndex(3);
};

// `prepare` brings the box to its starting state unobserved, `action` is the one thing under test.
// In toldValues an empty list expects no signal at all, while {""} expects one signal carrying an
// empty text.
struct Case {
    const char* name;
    Step prepare, action;
    QStringList toldValues; // by the box's currentValueChanged
};

// What the box shows after a case's action and what it told meanwhile; of a
// qv::ValueComboBox, also its currentValueChanged.
struct Outcome {
    Shown shown;
    QStringList toldValues;
};

// The watch and the spy are made between prepare() and action(), so the signals of the setting up
// are not counted. The cast decides whether there is a value signal to listen to: a plain
// QComboBox yields an empty list, which the caller does not look at.
Outcome Observe(QComboBox& box, Models& models, const Case& c) {
    c.prepare(box, models);
    const SelectionWatch watch(box);
    std::optional<QSignalSpy> values;
    if (auto* valued = qobject_cast<ValueComboBox*>(&box))
        values.emplace(valued, &ValueComboBox::currentValueChanged);
    c.action(box, models);
    return {watch.Now(), values ? Texts(*values) : QStringList()};
}

// Each case runs twice, on separate models, so a step may touch only the box and the Models it is
// given. The expected values follow from Smith at row 3. Removing rows 0 and 1 moves it to row 1
// and 34000 is told again, though the value is the same; removing row 3 itself brings up Marshall,
// 18000. A sort moves the selected row too, yet nothing is told.
const Case cases[] = {
    {"setModel shows the model and selects its first row",
     ownItems,
     [](QComboBox& b, Models& m) { b.setModel(m.standard.get()); },
     {"22000"}},
    {"setModel of a QStringListModel shows its strings, which have no values",
     ownItems,
     [](QComboBox& b, Models& m) { b.setModel(m.strings.get()); },
     {""}},
    {"setModel selects the first enabled row",
     [](QComboBox& b, Models& m) {
         // Disabled before the model is shown, so that setModel() has to pass over Barns and
         // select Arnold at row 1, whose value is 15000.
         m.standard->item(0)->setEnabled(false);
         ownItems(b, m);
     },
     [](QComboBox& b, Models& m) { b.setModel(m.standard.get()); },
     {"15000"}},
    {"setModel of none is refused",
     showStandard,
     [](QComboBox& b, Models&) { b.setModel(nullptr); },
     {}},
    {"setModel of the model shown changes nothing",
     showStandard,
     [](QComboBox& b, Models& m) { b.setModel(m.standard.get()); },
     {}},
    {"a reset of the model selects its first row",
     showStrings,
     [](QComboBox&, Models& m) {
         // setStringList() resets the model, which drops the selection, and the first row is
         // selected afresh. The strings have no data in Qt::UserRole, so the value was empty
         // before and is empty after, and the case still expects it to be told once.
         m.strings->setStringList({"Ash", "Birch"});
     },
     {""}},
    {"a model emptied by a reset selects none",
     showStandard,
     [](QComboBox&, Models& m) { m.standard->clear(); },
     {""}},
    {"rows removed before the selected one move it",
     showStandard,
     [](QComboBox&, Models& m) { m.standard->removeRows(0, 2); },
     {"34000"}},
    {"the selected row removed selects the next",
     showStandard,
     [](QComboBox&, Models& m) { m.standard->removeRows(3, 1); },
     {"18000"}},
    {"a new value of the selected row is told as its value alone",
     showStandard,
     [](QComboBox&, Models& m) { m.standard->item(3)->setData("35000", Qt::UserRole); },
     {"35000"}},
    {"a new text of the selected row is told as its text alone",
     showStandard,
     [](QComboBox&, Models& m) { m.standard->item(3)->setText("Smythe"); },
     {}},
    {"a new value of another row tells nothing",
     showStandard,
     [](QComboBox&, Models& m) { m.standard->item(0)->setData("1", Qt::UserRole); },
     {}},
    {"the model's sort keeps the selected row selected",
     showStandard,
     [](QComboBox& b, Models&) { b.model()->sort(0); },
     {}},
    {"a proxy's filter that leaves out the selected row",
     showProxy,
     [](QComboBox&, Models& m) { m.proxy->setFilterFixedString("a"); },
     {"15000"}},
    {"a proxy's sort keeps the selected row selected",
     showProxy,
     [](QComboBox&, Models& m) { m.proxy->sort(0); },
     {}},
    {"a proxy's source changed under it",
     showProxy,
     [](QComboBox&, Models& m) { m.standard->item(3)->setData("35000", Qt::UserRole); },
     {"35000"}},
    {"addItem adds to the model shown",
     showStandard,
     [](QComboBox& b, Models&) { b.addItem("Tea", QStringLiteral("1")); },
     {}},
    {"insertItem before the selected row moves it",
     showStandard,
     [](QComboBox& b, Models&) { b.insertItem(0, "Tea", QStringLiteral("1")); },
     {"34000"}},
    {"removeItem of the selected row selects the next",
     showStandard,
     [](QComboBox& b, Models&) { b.removeItem(3); },
     {"18000"}},
    {"setItemData of the selected row sets its value",
     showStandard,
     [](QComboBox& b, Models&) { b.setItemData(3, QStringLiteral("99")); },
     {"99"}},
    {"clear empties the model shown", showStandard, [](QComboBox& b, Models&) { b.clear(); }, {""}},
    {"modelColumn shows another column, its values its own",
     [](QComboBox& b, Models& m) {
         // The second column gets values of its own, each the first column's with a zero added, so
         // the expected 340000 can only come from row 3 of column 1. All this happens before
         // showStandard, leaving the change of column as the only step observed.
         for (int row = 0; row < m.standard->rowCount(); ++row) {
             auto* item = new QStandardItem(sampleEntries[row].toUpper());
             item->setData(sampleValues[row] + "0", Qt::UserRole);
             m.standard->setItem(row, 1, item);
         }
         showStandard(b, m);
     },
     [](QComboBox& b, Models&) { b.setModelColumn(1); },
     {"340000"}},
    {"the model deleted while shown leaves none selected",
     showStandard,
     [](QComboBox&, Models& m) {
         // The proxy reads from the standard model, so it goes first; the box shows the standard
         // model itself, and its deletion is what the case is about. The box has no records of its
         // own here, so nothing is left to select and an empty value is told.
         m.proxy.reset();
         m.standard.reset();
     },
     {""}},
    {"the model's sort of the box's own items keeps the selected one",
     ownItems,
     [](QComboBox& b, Models&) { b.model()->sort(0); },
     {}},
    {"the model's sort of the box's own items in descending order",
     ownItems,
     [](QComboBox& b, Models&) { b.model()->sort(0, Qt::DescendingOrder); },
     {}},
};

// A model that cannot be sorted: QAbstractItemModel's sort() does nothing.
class FixedList : public QAbstractListModel {
public:
    explicit FixedList(QStringList lines) : FLines(std::move(lines)) {}
    int rowCount(const QModelIndex& parent) const override {
        // A flat list: only the invalid root index has children. Returning the size for a valid
        // parent would give each row a subtree.
        return parent.isValid() ? 0 : int(FLines.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Only the display text exists, so a box reading Qt::UserRole finds no values here. The
        // index must be a valid one, as at() requires a row in range.
        return role == Qt::DisplayRole ? QVariant(FLines.at(index.row())) : QVariant();
    }

private:
    QStringList FLines;
};

// The samples in a table of an SQLite database in memory, one per fixture.
class Database {
public:
    // Qt keeps connections in one table by name. Taking the name from the object's address keeps
    // two living Databases from sharing a connection.
    Database() : FName(QString("staff%1").arg(quintptr(this))) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", FName);
        db.setDatabaseName(":memory:");
        db.open();
        // The in-memory database lasts as long as its connection is open, so table and rows are
        // made anew for each object. The samples go into the SQL text as they are and so must hold
        // no apostrophe. `db` and `query` end with the constructor, leaving no handle to hinder
        // removeDatabase() later.
        QSqlQuery query(db);
        query.exec("CREATE TABLE staff (name TEXT, salary TEXT)");
        for (qsizetype i = 0; i < sampleEntries.size(); ++i)
            query.exec(QString("INSERT INTO staff VALUES ('%1', '%2')")
                           .arg(sampleEntries[i], sampleValues[i]));
    }
    ~Database() {
        // The handle is a temporary, gone at the end of this statement, because removeDatabase()
        // wants no QSqlDatabase of that name still in use. For the same reason a test declares its
        // Database before the SQL models that use it, so that they are destroyed first.
        QSqlDatabase::database(FName).close();
        QSqlDatabase::removeDatabase(FName);
    }
    QSqlDatabase Connection() const { return QSqlDatabase::database(FName); }

private:
    QString FName;
};

// `box` showing `model`'s `column`, the values in `valueRole`.
void Show(ValueComboBox& box, QAbstractItemModel* model, int column, int valueRole) {
    // setModel() selects a row of its own choosing, so a caller that wants another one sets the
    // index after this call.
    box.setModel(model);
    box.setModelColumn(column);
    box.setValueRole(valueRole);
}

// The bytes of a lists file of these records.
std::string ListsBytes(const QStringList& entries, const QStringList& values) {
    // One record is entry, semicolon, value, carriage return and line feed, the last record
    // included: Ash with 1 gives "Ash;1\r\n", and an empty value still leaves its semicolon. The
    // text is written as UTF-8.
    std::string bytes;
    for (qsizetype i = 0; i < entries.size(); ++i)
        bytes += (entries[i] + ";" + values[i] + "\r\n").toStdString();
    return bytes;
}

class ValueComboBoxDropInOwnModel : public ::testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test's body from running, so a missing driver is
    // reported by its package instead of by empty tables further on.
    void SetUp() override {
        ASSERT_TRUE(QSqlDatabase::isDriverAvailable("QSQLITE"))
            << "Qt's SQLite driver (the package libqt6sql6-sqlite)";
    }

    // GoogleTest builds a new fixture for each test, so no two tests share a directory.
    TempDir dir;
};

} // namespace

TEST_F(ValueComboBoxDropInOwnModel, EachCaseDoesToAValueComboBoxWhatItDoesToAQComboBox) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the boxes and so destroyed after them: no box outlives a model it shows,
        // except where a case deletes the model on purpose.
        Models plainModels, boxModels;
        QComboBox plain;
        ValueComboBox valued;
        const Outcome outcome = Observe(valued, boxModels, c);
        ExpectSame(Observe(plain, plainModels, c).shown, outcome.shown);
        EXPECT_EQ(outcome.toldValues, c.toldValues);
        // No case changes the value role, so the value must agree with currentData(), which reads
        // Qt::UserRole by default.
        EXPECT_EQ(valued.currentValue(), valued.currentData().toString());
    }
}

TEST_F(ValueComboBoxDropInOwnModel, TheValueRoleNamesWhereTheValuesAre) {
    // The values are put one role beyond the default, so the box first finds none and
    // currentValue() is empty although Smith is selected.
    const int role = Qt::UserRole + 1;
    const auto model = Standard(sampleEntries, AsVariants(sampleValues), role);
    ValueComboBox box;
    box.setModel(model.get());
    box.setCurrentIndex(3);
    EXPECT_EQ(box.valueRole(), Qt::UserRole);
    EXPECT_EQ(box.currentValue(), "");
    QSignalSpy roles(&box, &ValueComboBox::valueRoleChanged);
    QSignalSpy values(&box, &ValueComboBox::currentValueChanged);
    // The role is set twice, through the property and through the setter, yet one valueRoleChanged
    // is expected: setting the role already in force tells nothing. The change itself tells the
    // selected row's value, now 34000, though the selection has not moved.
    EXPECT_TRUE(box.setProperty("valueRole", role));
    box.setValueRole(role);
    EXPECT_EQ(box.property("valueRole").toInt(), role);
    ASSERT_EQ(roles.size(), 1);
    EXPECT_EQ(roles.at(0).at(0).toInt(), role);
    EXPECT_EQ(Texts(values), QStringList{"34000"});
    EXPECT_EQ(box.currentValue(), "34000");
    EXPECT_EQ(box.indexOfValue("48000"), 5);
    // 4800 is the beginning of Coffee's 48000: a value has to match whole.
    EXPECT_EQ(box.indexOfValue("4800"), -1);
    EXPECT_EQ(box.findData("48000", role), 5);
    // Arnold and Yamamoto both have 15000; the first of them, row 1, is taken.
    box.setCurrentValue("15000");
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(Texts(values), (QStringList{"34000", "15000"}));
    ASSERT_TRUE(box.saveToFile("staff.dat"));
    EXPECT_EQ(ReadBytes("staff.dat"), ListsBytes(sampleEntries, sampleValues));
}

// Values of another type than text are found by their text, as the box's own
// records' values are.
TEST_F(ValueComboBoxDropInOwnModel, ValuesOfAnyTypeAreFoundAndToldAsText) {
    // Two integers and a double. Each is compared by its text, so "42" finds the number 42, while
    // "4", the start of that text, finds nothing.
    const auto model = Standard({"Ash", "Birch", "Cedar"}, {7, 42, 3.5});
    ValueComboBox box;
    box.setModel(model.get());
    box.setCurrentValue("42");
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(box.currentValue(), "42");
    EXPECT_EQ(box.indexOfValue("3.5"), 2);
    EXPECT_EQ(box.indexOfValue("4"), -1);
    ASSERT_TRUE(box.saveToFile("trees.dat"));
    EXPECT_EQ(ReadBytes("trees.dat"), "Ash;7\r\nBirch;42\r\nCedar;3.5\r\n");
}

// On the records another value role is read as the values, while the records'
// own values stay theirs: the file and the sort go on with them.
TEST_F(ValueComboBoxDropInOwnModel, OnTheRecordsAnotherValueRoleIsReadAsTheirValues) {
    ValueComboBox box;
    ASSERT_TRUE(box.addRecords(sampleEntries, sampleValues));
    // Gives every record a second text beside its value, so the checks below can tell which of the
    // two a member has read.
    for (int i = 0; i < box.count(); ++i)
        box.setItemData(i, "tip " + sampleEntries[i], Qt::ToolTipRole);
    box.setCurrentIndex(3);
    QSignalSpy values(&box, &ValueComboBox::currentValueChanged);
    box.setValueRole(Qt::ToolTipRole);
    EXPECT_EQ(Texts(values), QStringList{"tip Smith"});
    EXPECT_EQ(box.indexOfValue("tip Coffee"), 5);
    box.setCurrentValue("tip Zorro");
    EXPECT_EQ(box.currentIndex(), 2);
    // Row 2 is the selected one, so a change in the role now read as values counts as a change of
    // the current value and is told.
    box.setItemData(2, "tip Z", Qt::ToolTipRole);
    EXPECT_EQ(Texts(values), (QStringList{"tip Smith", "tip Zorro", "tip Z"}));
    ASSERT_TRUE(box.saveToFile("lists.dat"));
    EXPECT_EQ(ReadBytes("lists.dat"), ListsBytes(sampleEntries, sampleValues));
    // Zorro moves from row 2 to row 6 and stays selected with its tooltip, hence "tip Z" is still
    // the current value. Back in Qt::UserRole its own 25000 shows again, and 48000 is found at row
    // 2, where the sort has put Coffee.
    ASSERT_TRUE(box.sortRecords());
    EXPECT_EQ(Values(box), sortedValues);
    EXPECT_EQ(box.currentValue(), "tip Z");
    box.setValueRole(Qt::UserRole);
    EXPECT_EQ(box.currentValue(), "25000");
    EXPECT_EQ(box.indexOfValue("48000"), 2);
}

TEST_F(ValueComboBoxDropInOwnModel, SavesEachRowOfTheModelColumn) {
    Database database;
    QSqlQueryModel query;
    // The name comes second, so a save that ignored the model column would write salaries. An SQL
    // model has no data in Qt::UserRole; the case reads Qt::EditRole, where entry and value are
    // the same text.
    query.setQuery("SELECT salary, name FROM staff", database.Connection());
    QStringListModel strings(sampleEntries);
    auto twoColumns = Samples();
    for (int row = 0; row < twoColumns->rowCount(); ++row) {
        auto* item = new QStandardItem(sampleEntries[row].toUpper());
        item->setData(row, Qt::UserRole);
        twoColumns->setItem(row, 1, item);
    }
    // The filter works on column 0 and minds upper and lower case by default, so it keeps Barns,
    // Marshall and Yamamoto. Arnold has only a capital A and drops out.
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(twoColumns.get());
    proxy.setFilterFixedString("a");
    QStandardItemModel tree; // the samples under a folder, another beside it
    auto* staff = new QStandardItem("Staff");
    for (qsizetype i = 0; i < sampleEntries.size(); ++i) {
        auto* item = new QStandardItem(sampleEntries[i]);
        item->setData(sampleValues[i], Qt::UserRole);
        staff->appendRow(item);
    }
    // Guests takes row 0 so that the samples hang under row 1. A save that started from the top
    // would write the two folders instead of the seven samples.
    tree.appendRow(new QStandardItem("Guests"));
    tree.appendRow(staff);
    const struct {
        const char* name;
        QAbstractItemModel* model;
        int column, valueRole;
        std::string bytes;
        QModelIndex root;
    } saves[] = {
        {"a QStringListModel, whose rows have no values",
         &strings,
         0,
         Qt::UserRole,
         ListsBytes(sampleEntries, QStringList(sampleEntries.size(), "")),
         {}},
        {"the second column of a QStandardItemModel",
         twoColumns.get(),
         1,
         Qt::UserRole,
         "BARNS;0\r\nARNOLD;1\r\nZORRO;2\r\nSMITH;3\r\nMARSHALL;4\r\nCOFFEE;5\r\nYAMAMOTO;6\r\n",
         {}},
        {"the rows a proxy leaves",
         &proxy,
         0,
         Qt::UserRole,
         "Barns;22000\r\nMarshall;18000\r\nYamamoto;15000\r\n",
         {}},
        {"an SQL query, its second column, its texts for values",
         &query,
         1,
         Qt::EditRole,
         ListsBytes(sampleEntries, sampleEntries),
         {}},
        {"the rows under the root index", &tree, 0, Qt::UserRole,
         ListsBytes(sampleEntries, sampleValues), tree.index(1, 0)},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        // A new box for each save, but the same file name: each save has to replace what the one
        // before it wrote.
        ValueComboBox box;
        Show(box, save.model, save.column, save.valueRole);
        // An invalid index already stands for the model's top level, so only the tree needs its
        // root set.
        if (save.root.isValid())
            box.setRootModelIndex(save.root);
        ASSERT_TRUE(box.saveToFile("saved.dat")) << box.errorString().toStdString();
        EXPECT_EQ(ReadBytes("saved.dat"), save.bytes);
        EXPECT_EQ(box.errorString(), "");
    }
}

TEST_F(ValueComboBoxDropInOwnModel, ASaveRefusesARecordTheFileCannotHold) {
    // The record numbers in the messages count from 0: Cedar, the third row, is record 2. In the
    // first two refusals good records come before the bad one, so a save that wrote row by row
    // would already have touched the file.
    const struct {
        const char* name;
        QStringList entries;
        QVariantList values;
        const char* error;
    } refusals[] = {
        {"a value with no text",
         {"Ash", "Birch", "Cedar"},
         {"1", "2", QPoint(1, 2)},
         "Cannot save record 2: its value holds a QPoint, which has no text"},
        {"an entry holding the separator",
         {"Ash", "Birch;Oak"},
         {"1", "2"},
         "Cannot save record 1: its entry holds \";\""},
        {"an entry holding a line break",
         {"Ash\nBirch"},
         {"1"},
         "Cannot save record 0: its entry holds a line feed"},
        {"a value holding a line break",
         {"Ash"},
         {"1\r2"},
         "Cannot save record 0: its value holds a carriage return"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // Written anew for each refusal, so that a failure in one does not spoil the next. The old
        // contents must survive a refused save.
        WriteBytes("kept.dat", "Old;1\r\n");
        const auto model = Standard(refusal.entries, refusal.values);
        ValueComboBox box;
        box.setModel(model.get());
        EXPECT_FALSE(box.saveToFile("kept.dat"));
        EXPECT_EQ(box.errorString(), refusal.error);
        EXPECT_EQ(ReadBytes("kept.dat"), "Old;1\r\n");
    }
}

// Each model sorts in its own order, which for these samples is the box's.
TEST_F(ValueComboBoxDropInOwnModel, SortRecordsHasAProgramsModelSortItself) {
    Database database;
    QSqlTableModel table(nullptr, database.Connection());
    table.setTable("staff");
    table.select();
    // Three separate sources, because sorting a QStandardItemModel reorders the model itself, and
    // each case has to start from its own unsorted rows.
    const auto standard = Samples(), source = Samples(), sortedSource = Samples();
    QSortFilterProxyModel proxy, sortedProxy;
    proxy.setSourceModel(source.get());
    sortedProxy.setSourceModel(sortedSource.get());
    // Sorted before any box shows it, so Smith already stands at row 4 there. That is why this
    // case starts from another index and expects no currentIndexChanged.
    sortedProxy.sort(0);
    const struct {
        const char* name;
        QAbstractItemModel* model;
        int valueRole;
        QStringList values; // the sorted ones
        int selected;       // "Smith"'s row before
    } sorts[] = {
        {"a QStandardItemModel", standard.get(), Qt::UserRole, sortedValues, 3},
        {"a proxy", &proxy, Qt::UserRole, sortedValues, 3},
        {"a proxy that keeps itself sorted", &sortedProxy, Qt::UserRole, sortedValues, 4},
        {"an SQL table, which is reset", &table, Qt::EditRole, sortedEntries, 3},
    };
    for (const auto& sort : sorts) {
        SCOPED_TRACE(sort.name);
        ValueComboBox box;
        Show(box, sort.model, 0, sort.valueRole);
        box.setCurrentIndex(sort.selected);
        // Taken before the sort, because it differs by case: 34000 in Qt::UserRole, but "Smith"
        // for the SQL table, whose value role gives the entry's own text.
        const QString value = box.currentValue();
        QSignalSpy indexes(&box, &QComboBox::currentIndexChanged);
        QSignalSpy values(&box, &ValueComboBox::currentValueChanged);
        ASSERT_TRUE(box.sortRecords()) << box.errorString().toStdString();
        EXPECT_EQ(Entries(box), sortedEntries);
        // Read through the case's role, not the default one, since the SQL table has nothing in
        // Qt::UserRole.
        QStringList sortedValuesShown;
        for (int i = 0; i < box.count(); ++i)
            sortedValuesShown << box.itemData(i, sort.valueRole).toString();
        EXPECT_EQ(sortedValuesShown, sort.values);
        EXPECT_EQ(box.currentText(), "Smith");
        EXPECT_EQ(box.currentIndex(), 4);
        EXPECT_EQ(box.currentValue(), value);
        // The list must be exactly {4} when Smith starts at row 3. A stop on the way, such as row
        // 0 after the table's reset, would show up as an extra element.
        QList<int> told;
        for (const QList<QVariant>& index : indexes)
            told << index.at(0).toInt();
        // The new index, where it is new.
        EXPECT_EQ(told, sort.selected == 4 ? QList<int>() : QList<int>{4});
        EXPECT_TRUE(values.isEmpty()); // the same record, with the same value
    }
}

TEST_F(ValueComboBoxDropInOwnModel, SortRecordsRefusesAModelThatCannotBeSorted) {
    Database database;
    QSqlQueryModel query;
    query.setQuery("SELECT name, salary FROM staff", database.Connection());
    FixedList fixed(sampleEntries);
    // The casts give both pointers one type, which the braced list needs for its elements.
    for (QAbstractItemModel* model :
         {static_cast<QAbstractItemModel*>(&query), static_cast<QAbstractItemModel*>(&fixed)}) {
        // FixedList has no Q_OBJECT, so its trace carries the name of its base,
        // QAbstractListModel.
        SCOPED_TRACE(model->metaObject()->className());
        ValueComboBox box;
        box.setModel(model);
        box.setCurrentIndex(3);
        QSignalSpy indexes(&box, &QComboBox::currentIndexChanged);
        // Both models inherit the sort() that does nothing. The box must report that as a failure,
        // with rows, selection and signals as if the call had not been made.
        EXPECT_FALSE(box.sortRecords());
        EXPECT_EQ(box.errorString(), cannotSort);
        EXPECT_EQ(Entries(box), sampleEntries);
        EXPECT_EQ(box.currentIndex(), 3);
        EXPECT_TRUE(indexes.isEmpty());
    }
}

// The records are the box's own: a load or an add while a program's model is
// shown changes neither.
TEST_F(ValueComboBoxDropInOwnModel, LoadAndAddRecordsLeaveAProgramsModelAlone) {
    WriteBytes("lists.dat", "Ash;1\r\n");
    const auto model = Samples();
    ValueComboBox box;
    // One record is added while the box still shows its own, which is allowed. Its count of 1 at
    // the end shows that neither refused call reached the records behind the shown model.
    ASSERT_TRUE(box.addRecords({"Oak"}, {"9"}));
    box.setModel(model.get());
    EXPECT_FALSE(box.loadFromFile("lists.dat"));
    EXPECT_EQ(box.errorString(), notFilled);
    EXPECT_FALSE(box.addRecords({"Elm"}, {"8"}));
    EXPECT_EQ(box.errorString(), notFilled);
    EXPECT_EQ(Entries(box), sampleEntries);
    EXPECT_EQ(box.recordsModel()->rowCount(), 1);
}

TEST_F(ValueComboBoxDropInOwnModel, TheRecordsModelShowsTheRecordsAgain) {
    ValueComboBox box;
    QAbstractItemModel* records = box.model();
    EXPECT_EQ(box.recordsModel(), records);
    ASSERT_TRUE(box.addRecords(sampleEntries, sampleValues));
    // Row 5 is selected to show that it is not remembered: coming back to the records selects row
    // 0, and 22000 is told.
    box.setCurrentIndex(5);
    QStringListModel other({"x", "y"});
    box.setModel(&other);
    EXPECT_EQ(box.model(), &other);
    EXPECT_EQ(box.recordsModel(), records);
    QSignalSpy values(&box, &ValueComboBox::currentValueChanged);
    box.setModel(box.recordsModel());
    EXPECT_EQ(box.model(), records);
    EXPECT_EQ(Entries(box), sampleEntries);
    EXPECT_EQ(Values(box), sampleValues);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(Texts(values), QStringList{"22000"});
    // With the records shown again, an added item is a record like the others, at row 7 after the
    // seven samples. It then goes through sort, save and load, and the count of 8 shows that the
    // load replaces the records instead of adding to them.
    box.addItem("Tea", QStringLiteral("1"));
    EXPECT_EQ(box.itemData(7).toString(), "1");
    EXPECT_TRUE(box.sortRecords());
    EXPECT_TRUE(box.saveToFile("lists.dat"));
    EXPECT_TRUE(box.loadFromFile("lists.dat"));
    EXPECT_EQ(box.count(), 8);
}

// QComboBox survives its model's deletion, showing none; the box shows its
// records again, and every member works on them.
TEST_F(ValueComboBoxDropInOwnModel, AModelDeletedWhileShownGivesWayToTheRecords) {
    ValueComboBox box;
    ASSERT_TRUE(box.addRecords(sampleEntries, sampleValues));
    auto model = Samples();
    box.setModel(model.get());
    // Row 2, so that the expected fall back to row 0 of the records is visible as a change.
    box.setCurrentIndex(2);
    QSignalSpy values(&box, &ValueComboBox::currentValueChanged);
    model.reset();
    EXPECT_EQ(box.model(), box.recordsModel());
    EXPECT_EQ(Entries(box), sampleEntries);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(Texts(values), QStringList{"22000"});
    // The selection follows its record on the records too: Barns moves from row 0 to row 1 and
    // stays current.
    EXPECT_TRUE(box.sortRecords());
    EXPECT_EQ(Entries(box), sortedEntries);
    EXPECT_EQ(box.currentText(), "Barns");

    // A model that is the box's child goes when another takes its place, as
    // with QComboBox.
    QPointer<QStandardItemModel> child = new QStandardItemModel(&box);
    // The parent is what matters: QComboBox::setModel() deletes the model it replaces if the box
    // is that model's parent. The QPointer turns null when that happens.
    box.setModel(child);
    box.setModel(box.recordsModel());
    EXPECT_TRUE(child.isNull());
    EXPECT_EQ(box.count(), 7);

    // One shown as the box goes goes with it, after the box's own fields.
    auto* going = new ValueComboBox;
    // release() gives up the unique_ptr's ownership, since the box, as parent, is to delete the
    // model. QObject's destructor does that after the derived class's part is gone, so whatever
    // the box does on a model's deletion must not reach its fields by then.
    QPointer<QStandardItemModel> shown = Samples().release();
    shown->setParent(going);
    going->setModel(shown);
    delete going;
    EXPECT_TRUE(shown.isNull());
}

// model()->sort() of the box's own records orders them as sortRecords() does,
// in both collation settings, each record whole: a view's row hidden and the
// selected record move with their records, and nothing is told, as of a
// QStandardItemModel's sort in a QComboBox.
TEST_F(ValueComboBoxDropInOwnModel, TheModelsSortOfTheRecordsIsSortRecords) {
    // Chosen so that collation settings can disagree: capitals among small letters, an entry
    // beyond ASCII, and a pair differing only in case.
    const QStringList entries = {"f", "\xc3\xa9t\xc3\xa9", "Eve", "d", "arnold", "Barns", "eve"};
    const QStringList values = {"1", "2", "3", "4", "5", "6", "7"};
    for (const char* locale : SortLocales) {
        SCOPED_TRACE(locale);
        // Set before any box is made in this turn and undone at its end, so that one locale does
        // not leak into the next.
        const ScopedEnv collation("LC_ALL", locale);
        // The reference: expected orders come from sortRecords() under the same locale, not from a
        // list that would have to be kept for each one.
        ValueComboBox sorted;
        ASSERT_TRUE(sorted.addRecords(entries, values));
        ASSERT_TRUE(sorted.sortRecords());
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            SCOPED_TRACE(order == Qt::AscendingOrder ? "ascending" : "descending");
            ValueComboBox box;
            ASSERT_TRUE(box.addRecords(entries, values));
            // Record 2, Eve, is marked in three ways: selected, with the value 3 and with a
            // tooltip. Record 1 is the one hidden. After the sort each mark must be found on the
            // same record at its new row.
            box.setItemData(2, "tip", Qt::ToolTipRole);
            box.setCurrentIndex(2);
            auto* list = qobject_cast<QListView*>(box.view());
            ASSERT_NE(list, nullptr);
            list->setRowHidden(1, true);
            QSignalSpy indexes(&box, &QComboBox::currentIndexChanged);
            QSignalSpy texts(&box, &QComboBox::currentTextChanged);
            QSignalSpy told(&box, &ValueComboBox::currentValueChanged);
            box.model()->sort(0, order);
            QStringList expected = Entries(sorted), expectedValues = Values(sorted);
            // Descending is expected to be the exact reverse of ascending, so Eve and eve change
            // places as well.
            if (order == Qt::DescendingOrder) {
                std::reverse(expected.begin(), expected.end());
                std::reverse(expectedValues.begin(), expectedValues.end());
            }
            EXPECT_EQ(Entries(box), expected);
            EXPECT_EQ(Values(box), expectedValues);
            EXPECT_EQ(box.currentText(), "Eve");
            EXPECT_EQ(box.currentValue(), "3");
            EXPECT_EQ(box.itemData(box.currentIndex(), Qt::ToolTipRole).toString(), "tip");
            // Checks both directions at once: the hidden record is still hidden wherever it has
            // landed, and no other row has taken its hidden state.
            for (int row = 0; row < box.count(); ++row)
                EXPECT_EQ(list->isRowHidden(row), box.itemText(row) == entries[1]) << row;
            // Nothing is told even where the selected record's row has changed, unlike
            // sortRecords() on a program's model, which tells the new index once.
            EXPECT_TRUE(indexes.isEmpty());
            EXPECT_TRUE(texts.isEmpty());
            EXPECT_TRUE(told.isEmpty());
        }
    }
}

// Another column than the records' only one sorts nothing, as the base's sort().
TEST_F(ValueComboBoxDropInOwnModel, TheModelsSortOfAnotherColumnSortsNothing) {
    ValueComboBox box;
    ASSERT_TRUE(box.addRecords(sampleEntries, sampleValues));
    // The samples are not in sorted order, so unchanged entries already show that no sort took
    // place; the spy adds that views are not told of a new layout either.
    QSignalSpy layouts(box.model(), &QAbstractItemModel::layoutChanged);
    box.model()->sort(1);
    EXPECT_EQ(Entries(box), sampleEntries);
    EXPECT_TRUE(layouts.isEmpty());
}
