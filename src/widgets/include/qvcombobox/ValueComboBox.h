// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>

#include <QComboBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace qv {

/**
 * A combo box whose entries each carry a value: a record of an entry (the
 * text shown) and a value, the entry's item data in Qt::UserRole.
 *
 * Inherits [QComboBox](https://doc.qt.io/qt-6/qcombobox.html), and is one
 * wherever a QComboBox goes: in a layout, a dialog, a QMainWindow, a form
 * drawn in Qt Designer, a QDataWidgetMapper. What it adds is a value list made
 * for size: a million records load, sort, show and save in a fraction of a
 * second, and go to and from a lists file. A complete program
 * (`examples/qtface.cpp`, which the project's tests build and run):
 *
 * \include qtface.cpp
 *
 * The QComboBox API works on the records: addItem(text, value), insertItem(),
 * removeItem(), setItemText(), setItemData(i, value) and clear() keep every
 * value with its entry, and itemData(), currentData() and findData() give and
 * find values, each as it was given (an int stays an int; a value read from a
 * lists file is a QString). An entry added without a value has the value "".
 * Records are sorted together, and read from and written to a lists file, one
 * line "entry;value" per record, the value as its QVariant::toString(). A
 * million records cost no more to show than ten.
 *
 * Every other role of an item is kept as QComboBox keeps it, of any type: its
 * icon, tool tip, status tip, what's this, font, colours, check state, size
 * hint, alignment, accessible text and Qt::UserRole + n, only for the items
 * that have them, moving with their records. itemText() and currentText() give
 * an entry whole, however long; only its picture is cut, at 4 KiB. A
 * separator (insertSeparator()) and an item whose flags leave out
 * Qt::ItemIsEnabled are skipped by the keys, the wheel and the open list, and
 * a row hidden in view() is left out of the open list, as in QComboBox. With
 * no QStandardItemModel to cast model() to, an item's flags are set as that
 * model takes them: `model()->setData(index, int(flags), Qt::UserRole - 1)`,
 * and `model()->sort(0)` sorts the records as sortRecords() does.
 *
 * A model of the program's own (a QStandardItemModel, a QStringListModel, a
 * QSortFilterProxyModel, a QSqlQueryModel, ...) is shown in place of the
 * records with setModel(), as by a QComboBox: each row of modelColumn() under
 * rootModelIndex() is a record, its entry the display role and its value the
 * data in valueRole(). QComboBox's members, its signals and currentValue(),
 * setCurrentValue(), indexOfValue(), currentValueChanged(), saveToFile() and
 * sortRecords() work on that model then; loadFromFile() and addRecords(),
 * which fill the box's own records, return false. setModel(recordsModel())
 * shows the records again, and so does deleting the program's model while it
 * is shown. The records are kept meanwhile, as they were.
 *
 * No exception ever leaves it. A member of its own that fails returns false,
 * changes nothing and says why in errorString(); one that returns true has
 * done all it was asked. A member of QComboBox's that cannot be done (memory
 * runs out, or the records are held by a load, a sort or a save) leaves the records
 * as they were and tells why through qWarning().
 *
 * **Threads, and what blocks.** The box belongs to the GUI thread, as every
 * widget does: call its members there. loadFromFile(), sortRecords() and
 * saveToFile() do their work on threads of their own and return once it is
 * done; meanwhile the GUI thread's event loop goes on, as in a dialog's
 * exec(), painting and running timers and queued calls, while the user's
 * input waits until the work is done. loadFromFileAsync() and
 * sortRecordsAsync() return at once, input and all going on, and end with
 * finished(). A model of the program's own is read and sorted on the GUI
 * thread, by its own code.
 *
 * **Differences from QComboBox.** Where the two differ, the difference is the
 * point of the box or what its records need:
 * - an entry added without a value has the value "" (a QString), where a
 *   QComboBox item has no data: so has a row inserted with none
 *   (insertItems(), insertSeparator(), `model()->insertRows()`, an entry
 *   typed into an editable box) and one whose Qt::UserRole data is set to an
 *   invalid QVariant, so that findData(QVariant()) finds none of them and
 *   findData("") finds them;
 * - a separator's flags are none at all, where a QComboBox's has
 *   Qt::ItemIsEditable, Qt::ItemIsDragEnabled and Qt::ItemIsDropEnabled
 *   (neither is enabled nor selectable);
 * - model() tells of an added item as QComboBox makes it, by rowsInserted()
 *   and then dataChanged() as the row is filled, where a QStandardItemModel
 *   tells rowsInserted() alone;
 * - sortRecords() and sortRecordsAsync() show the sorted records in one reset
 *   of model() (modelReset(), as a load does), which a QPersistentModelIndex
 *   into it and a view that shares it do not outlive, where
 *   `model()->sort(0)` is a change of the layout, which keeps them;
 * - the lists file holds a value as its QVariant::toString(), so a load gives
 *   text back, and saveToFile() refuses a value with no text (a QPoint);
 * - there is no QStandardItemModel to cast model() to: an item's flags are
 *   set through `model()->setData(index, int(flags), Qt::UserRole - 1)`, and
 *   `model()->sort(0)` orders the records as sortRecords() does, in the
 *   user's locale, ignoring case, the order Qt::DescendingOrder reversed;
 * - an entry is painted up to its first 4 KiB, in the box and in its list,
 *   and the size hint measures that much of it; the few entries the size
 *   hint measures are those whose width, bounded from their characters, may
 *   be the widest, with a thirty-second of the font's height a character
 *   allowed for kerning: a font that widens a text by more could make the box
 *   narrower than a QComboBox by that much;
 * - a box that is not editable, with more than a thousand entries, opens its
 *   list below itself, where a style would cover the box with a list that
 *   measures every entry;
 * - while loadFromFile(), sortRecords() or saveToFile() works, and until the
 *   finished() of loadFromFileAsync() or sortRecordsAsync(), the records are
 *   held: QComboBox's members that would change them warn and change
 *   nothing, and the box's own return false;
 * - a model of the program's own that is deleted while shown gives way to the
 *   box's records, where a QComboBox shows an empty model; loadFromFile() and
 *   addRecords() return false while one is shown; the widget of a TQVComboBox
 *   shows the component's records only, and refuses setModel() with a warning;
 * - memory that runs out in a member of QComboBox's, or a slot that raises,
 *   is a warning and leaves the records as they were, where a QComboBox would
 *   end the program.
 *
 * A slot that raises, connected to the box or to its model(), goes no further
 * than a qWarning() where the box or its model tells it: one told before rows
 * are inserted or removed (rowsAboutToBeInserted(), rowsAboutToBeRemoved())
 * refuses the change, and a member of the box's own returns false with the
 * slot's message; any other (currentIndexChanged(), currentTextChanged(),
 * currentValueChanged(), modelAboutToBeReset(), modelReset(), rowsInserted(),
 * dataChanged(), ...) leaves the change whole, the selection with it. The box
 * tells of the selection itself after its own changes of the records, but
 * QComboBox tells of it from its own code after its own members (addItem(),
 * removeItem(), setCurrentIndex(), ...), which Qt does not make to be unwound:
 * a slot that raises there is undefined behaviour, as with any QComboBox.
 */
class QV_EXPORT ValueComboBox : public QComboBox {
    Q_OBJECT
    /// The value of the selected record as text (QVariant::toString()); "" when none is selected
    /// or it has no value. Setting it selects the first record with that value
    /// (setCurrentValue()). It is the box's user property, the one QDataWidgetMapper and item
    /// delegates read and write.
    Q_PROPERTY(QString currentValue READ currentValue WRITE setCurrentValue NOTIFY
                   currentValueChanged USER true)
    /// The role of modelColumn() whose data is a record's value, as in Qt Quick's ComboBox:
    /// Qt::UserRole unless set. currentValue, indexOfValue(), setCurrentValue() and the
    /// values saveToFile() writes of a model of the program's own are read in it.
    Q_PROPERTY(int valueRole READ valueRole WRITE setValueRole NOTIFY valueRoleChanged)

public:
    /// An empty combo box, a child of `parent`.
    explicit ValueComboBox(QWidget* parent = nullptr);
    /// Deletes the combo box and its records.
    ~ValueComboBox() override;

    /// The value of the selected record as text (QVariant::toString() of its data in
    /// valueRole()); "" when none is selected or it has no value (or no memory is left to make
    /// its text, with a warning).
    QString currentValue() const;
    /// The index of the first record whose value is `value`, compared exactly, as findData(value)
    /// finds it (and Qt Quick's ComboBox::indexOfValue()); -1 when no record has it. A value
    /// read in another role than the records' Qt::UserRole, or from a model of the program's
    /// own, is compared as text (QVariant::toString()), so that "42" finds the int 42.
    int indexOfValue(const QString& value) const;

    /// Why the last loadFromFile(), saveToFile(), sortRecords() or addRecords() failed; "" after
    /// one that succeeded. Also why loadFromFileAsync() or sortRecordsAsync() could not start, or
    /// why the work they started failed (told when finished(false)).
    QString errorString() const;
    /**
     * Appends the records texts[i] with values[i] in one step. Returns false,
     * changing nothing, when the lists differ in length, memory runs out, or a
     * sort or a load of the box is running (from a timer or a queued call
     * that runs meanwhile): add them after it.
     *
     * The records past maxCount() are not added, as QComboBox::insertItems()
     * drops them; those before them are, and it returns true. The first record
     * added to an empty box is selected, as after addItem(); with a
     * placeholderText() none is.
     *
     * The records are the box's own: while a model of the program's own is
     * shown, it returns false, adding nothing (QComboBox's addItem() adds to
     * that model).
     */
    bool addRecords(const QStringList& texts, const QStringList& values);

    /**
     * Shows `model`, a model of the program's own, in place of the records,
     * as QComboBox::setModel() does: the box selects its first enabled row,
     * and tells of it. QComboBox's members then work on `model`, and so do
     * the box's own as the class comment says; a `model` that is a child of
     * the box is deleted when another takes its place, as in QComboBox.
     * setModel(recordsModel()) shows the records again. None (nullptr) is
     * refused with a warning, as QComboBox refuses it.
     *
     * The widget of a TQVComboBox component shows the component's records
     * and no other model: there, and while a sort or a load of the records
     * runs, a model of the program's own is refused with a warning.
     */
    void setModel(QAbstractItemModel* model) override;
    /**
     * Opens the list, as QComboBox does, as fast for a million entries as for
     * ten. A list of more than a thousand entries opens below the combo box,
     * also where the style covers the box with the list, the selected entry
     * in view.
     */
    void showPopup() override;
    /**
     * QComboBox's, for every sizeAdjustPolicy() and minimumContentsLength(),
     * cached and made anew when QComboBox makes its own anew: by default
     * (AdjustToContentsOnFirstShow) as wide as the widest entry, and an
     * icon's width more for an entry with an icon. What it costs does not
     * grow with the entries' measures: each entry's width is bounded from its
     * characters, and only the entries whose bound reaches the widest entry
     * are measured, so a million entries cost a pass over their text and a
     * few measures. Where it differs from QComboBox: an entry counts by the
     * part of it a view shows (its first 4 KiB), and the bound allows a
     * thirty-second of the font's height a character for what the font's
     * shaping (kerning) adds to its characters' own widths, so that in a font
     * whose shaping widens a text by more, an entry whose bound falls short
     * of the widest entry measured but whose text is wider could be missed.
     */
    QSize sizeHint() const override;
    /// QComboBox's, measured as sizeHint() is.
    QSize minimumSizeHint() const override;

    /// The role of modelColumn() that holds a record's value: Qt::UserRole unless set.
    int valueRole() const;
    /**
     * Reads the values in `role` from now on: currentValue(), indexOfValue(),
     * setCurrentValue() and currentValueChanged(), and the values that
     * saveToFile() writes of a model of the program's own. Tells
     * valueRoleChanged(), and currentValueChanged() when the selected
     * record's value is another in `role`. The records' own values stay
     * their data in Qt::UserRole: addItem(text, value), addRecords(), the
     * lists file and the sort's paired lines go on taking them from there.
     */
    void setValueRole(int role);
    /// The box's own records as a model: model() until setModel() shows a model of the
    /// program's own, and what setModel() takes to show the records again. The box keeps it.
    QAbstractItemModel* recordsModel() const;

public Q_SLOTS:
    /**
     * Selects the first record whose value is `value` (indexOfValue()), as
     * setCurrentIndex() does; with no such record, selects none, as
     * setCurrentIndex(-1) does. The setter of currentValue.
     */
    void setCurrentValue(const QString& value);
    /**
     * Orders the records case-insensitively, in the user's locale, by their
     * paired lines "entry;value". Every record stays whole (its other roles
     * with it), records that
     * compare equal keep their order, and the selected record stays selected.
     * Returns false, changing nothing, when memory runs out.
     *
     * A model of the program's own sorts itself, in its own order and on
     * this thread: its `sort(modelColumn(), Qt::AscendingOrder)`, as
     * `model()->sort()` on a QComboBox (a QSortFilterProxyModel by its
     * sortCaseSensitivity() and isSortLocaleAware(), a QStandardItemModel by
     * its sortRole()); what the next paragraph says is of the records. The
     * selected record stays selected (after a model that is reset, such as a
     * QSqlTableModel, the first row with its entry and value), and
     * currentIndexChanged() tells its new index. A model that tells its views
     * of no new order on sort() cannot be sorted (QAbstractItemModel's sorts
     * nothing; a QSortFilterProxyModel that keeps itself sorted by
     * modelColumn() is sorted already): false, nothing changed.
     *
     * The work runs on a thread of its own while this thread's event loop goes
     * on, as in a modal dialog's exec(): the window paints and answers the
     * window system, user input waits until the sort is done, and after half a
     * second a thin line along the bottom edge of the box, inside it, shows how
     * far it has got (progressChanged() tells it too). It blocks the GUI
     * thread, the box's, until the sort is done; sortRecordsAsync() does not.
     *
     * Timers and queued calls run meanwhile, and the records are held: every
     * change of them is refused (addRecords(), sortRecords() and loadFromFile()
     * return false, QComboBox's members warn), so that the sort's result is
     * whole. A deleteLater() of the box asked for meanwhile is carried out
     * after the sort, once control is back in the event loop. A box deleted
     * meanwhile (by delete, or with its parent) ends the call: it returns
     * false and touches nothing of the box.
     */
    bool sortRecords();
    /**
     * Replaces the records with those of a lists file: one line per record,
     * split at its first ";" (a line without one is both entry and value).
     * Returns false, changing nothing, when the file cannot be read or its
     * records cannot be held in memory. Reads and splits the file away from
     * the GUI thread, as sortRecords() sorts, the records held meanwhile as
     * there: it blocks the GUI thread, the box's, user input waiting, until
     * the load is done; loadFromFileAsync() returns at once.
     *
     * The records past maxCount() are not added, as QComboBox::insertItems()
     * drops them. The first record is selected, as after clear() and adds;
     * with a placeholderText() none is, and currentIndex() is -1.
     *
     * The records are the box's own: while a model of the program's own is
     * shown, it returns false, loading nothing.
     */
    bool loadFromFile(const QString& fileName);
    /**
     * Writes one line "entry;value" with CR LF per record, the value as its
     * QVariant::toString(), replacing the file as a whole: a reader sees the
     * old file or the new one, and a save that returned true survives a crash.
     * Returns false, leaving the file as it was, when it cannot be written or
     * a record cannot be held by the format (an entry holding ";", a line
     * break or NUL anywhere, or a value with no text, such as a QPoint:
     * "Cannot save record 3: its value holds a QPoint, which has no text").
     *
     * Of a model of the program's own, writes each row of modelColumn(): its
     * display text and the text of its data in valueRole() (none is "").
     * The records' values are their data in Qt::UserRole whatever
     * valueRole() is.
     *
     * The box's own records are written away from the GUI thread, on every
     * core, as sortRecords() sorts them, and it returns once they are written: the records are held
     * meanwhile as there, and a box deleted meanwhile makes it return false, the file written all
     * the same. While a loadFromFileAsync() or sortRecordsAsync() runs, or from a slot that runs
     * inside another member's wait, it saves the records as they are, on this thread, with no wait.
     */
    bool saveToFile(const QString& fileName);
    /**
     * Starts replacing the records with those of a lists file, as
     * loadFromFile() replaces them, and returns at once: the file is read and
     * split on a thread of its own while the event loop goes on, the user's
     * input included. Call it on the GUI thread, the box's.
     *
     * Returns true when the load has started: finished() follows, exactly
     * once, on the GUI thread (finished(false) and errorString() for a file
     * that cannot be read, as loadFromFile()). Returns false, starting nothing
     * and telling no finished(), when other work of the box's records runs (a
     * load or a sort, waited for or not): errorString() says so.
     *
     * Until finished() the records are as they were and are held: every change
     * of them is refused, as during sortRecords() (addRecords(),
     * sortRecords(), loadFromFile() and the asynchronous members return
     * false, QComboBox's members warn); saveToFile() saves them as they are.
     * The user may pick a record meanwhile; the load's selection rule is the
     * same as loadFromFile()'s (the first record, or none with a
     * placeholderText(); maxCount() holds). progressChanged() tells how far it
     * has got, and after half a second a thin line along the bottom edge of
     * the box shows it. A box deleted meanwhile lets the work go: its thread
     * ends on its own, and nothing is told.
     */
    bool loadFromFileAsync(const QString& fileName);
    /**
     * Starts ordering the records as sortRecords() orders them, and returns at
     * once: the sort runs on a thread of its own while the event loop goes on,
     * the user's input included. Call it on the GUI thread, the box's.
     *
     * Returns true when the sort has started and finished() follows, exactly
     * once, as after loadFromFileAsync(); false, starting nothing, when other
     * work of the box's records runs. The records are held and unchanged until
     * finished(), as there; the record selected when the sort ends stays
     * selected.
     */
    bool sortRecordsAsync();

protected:
    /// QComboBox's, an entry cut to what a screen shows (4 KiB), and the look of an editable
    /// box while a long list opens.
    void initStyleOption(QStyleOptionComboBox* option) const override;

Q_SIGNALS:
    /// The selected record changed, by the user or the program, or its value did: `value` is the
    /// new currentValue(). Whether the value changed is known from its bytes: the value is made
    /// into text only when the signal has a receiver, so a value of gigabytes costs its text's
    /// time and memory only to a program that asks for it.
    void currentValueChanged(const QString& value);
    /**
     * How far a load, a sort or a save of the box's records has got, waited for
     * or not: `percent` from 0 to 100, told on the GUI thread as it rises, at
     * most twenty times a second (so the first one told may be above 0), and
     * 100 once the work is over, whatever its outcome (then, for
     * loadFromFileAsync() and sortRecordsAsync(), finished()). While how far it
     * is cannot be told (the last steps of a sort), nothing is told. For a
     * host's own status bar: the box shows it only inside itself.
     */
    void progressChanged(int percent);
    /**
     * The work that loadFromFileAsync() or sortRecordsAsync() started has
     * ended, on the GUI thread: `ok` true with the records loaded or sorted and
     * the selection set; false with the records as they were and
     * errorString() telling why. A slot of it may delete the box, at once or
     * with deleteLater().
     */
    void finished(bool ok);
    /// valueRole() changed to `role`.
    void valueRoleChanged(int role);

private:
    bool Attempt(const std::function<void()>& work);
    void TellCurrentValue();
    void TellIfValueChanged();

    struct Private;
    const std::unique_ptr<Private> d;
};

} // namespace qv
