// SPDX-License-Identifier: MIT
#include <qvcombobox/ValueComboBox.h>

#include "private/FixedRowListView.h"
#include "private/ListsFormat.h"
#include "private/RecordModel.h"
#include "private/RecordSort.h"
#include "private/ResponsiveWork.h"
#include "private/TextConversions.h"
#include "private/ValueLines.h"
#include <qvcombobox/Exception.h>

#include <QLayout>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace qv {

struct ValueComboBox::Private {
    RecordModel* records = nullptr; // a child of the combo box
    QString error;
    QString toldValue;           // the value currentValueChanged last told
    bool dropsDown = false;      // while a long list opens below the box
    bool movingSelected = false; // while the selected record is told at its new place
};

ValueComboBox::ValueComboBox(QWidget* parent) : QComboBox(parent), d(std::make_unique<Private>()) {
    d->records = new RecordModel(this);
    // A view that lays out nothing, and a size that does not measure every
    // entry: a million records cost what is shown.
    setView(new FixedRowListView(nullptr));
    QComboBox::setModel(d->records);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &QComboBox::currentIndexChanged, this, &ValueComboBox::TellCurrentValue);
    // A change of the records may change the selected record's value.
    connect(d->records, &QAbstractItemModel::modelReset, this, &ValueComboBox::TellIfValueChanged);
    connect(d->records, &QAbstractItemModel::layoutChanged, this,
            &ValueComboBox::TellIfValueChanged);
    connect(d->records, &QAbstractItemModel::dataChanged, this, &ValueComboBox::TellIfValueChanged);
    connect(d->records, &QAbstractItemModel::rowsRemoved, this, &ValueComboBox::TellIfValueChanged);
}

ValueComboBox::~ValueComboBox() = default;

QString ValueComboBox::currentValue() const {
    return currentData(Qt::UserRole).toString();
}

void ValueComboBox::TellCurrentValue() {
    if (d->movingSelected)
        return; // the selected record moved, and is still the one selected
    d->toldValue = currentValue();
    emit currentValueChanged(d->toldValue);
}

void ValueComboBox::TellIfValueChanged() {
    if (currentValue() != d->toldValue)
        TellCurrentValue();
}

bool ValueComboBox::sortRecords() {
    return Attempt([&] {
        SharedOrder order;
        const LineList entries = d->records->Lines(), values = d->records->Values().Lines();
        const ListsRecords sorted = ResponsiveWork::Result(this, [&](WorkProgress& progress) {
            return SortRecords(entries, values, &order, &progress);
        });
        const int selected = currentIndex();
        const QString text = currentText(), told = d->toldValue;
        int moved = selected;
        {
            // The reset selects the first record on the way; the selected one
            // is selected again at its new place, as rows that move are.
            const QSignalBlocker blocker(this);
            d->records->ResetRecords(sorted.entries, sorted.values);
            if (selected != -1)
                moved = int(std::find(order->begin(), order->end(), uint32_t(selected)) -
                            order->begin());
            setCurrentIndex(moved);
            if (lineEdit())
                lineEdit()->setText(text);
        }
        d->toldValue = told;
        if (moved != selected) {
            // The same record, so the same value: nothing more to tell.
            const QScopedValueRollback<bool> moving(d->movingSelected, true);
            emit currentIndexChanged(moved);
        }
    });
}

bool ValueComboBox::loadFromFile(const QString& fileName) {
    return Attempt([&] {
        const String name = FromQString(fileName);
        const ListsRecords records = ResponsiveWork::Result(
            this, [&](WorkProgress& progress) { return ReadListsFile(name, &progress); });
        d->records->ResetRecords(records.entries, records.values);
    });
}

bool ValueComboBox::saveToFile(const QString& fileName) {
    return Attempt([&] {
        WriteListsFile(FromQString(fileName), d->records->Lines(), d->records->Values().Lines());
    });
}

QString ValueComboBox::errorString() const {
    return d->error;
}

bool ValueComboBox::addRecords(const QStringList& texts, const QStringList& values) {
    return Attempt([&] {
        if (texts.size() != values.size())
            RaiseListIndexError(int(std::min(texts.size(), values.size())));
        const LineList entries = ToLines(texts);
        d->records->InsertRecords(count(), entries, ToLines(values));
    });
}

void ValueComboBox::setModel(QAbstractItemModel* model) {
    if (model != d->records)
        qWarning("qv::ValueComboBox::setModel: refused; the combo box shows its own records");
}

// The popup that covers the combo box, a style's menu-like one for a box that
// cannot be edited, measures the text of every entry to size itself. Past this
// many entries the list drops down below the box instead, as an editable box's
// does, and costs what it shows.
constexpr int MeasuredEntries = 1000;

void ValueComboBox::showPopup() {
    auto* lines = dynamic_cast<FixedRowListView*>(view());
    if (lines)
        lines->HoldRowHeight(true); // what the popup measures, line by line, all have one height
    d->dropsDown = count() > MeasuredEntries;
    QComboBox::showPopup();
    if (d->dropsDown && view()->parentWidget() && view()->parentWidget()->layout()) {
        // The style's scroll arrows above and below the list take room from it
        // once laid out: the selected entry is put in view of what is left.
        view()->parentWidget()->layout()->activate();
        view()->scrollTo(view()->currentIndex(), QAbstractItemView::PositionAtCenter);
    }
    d->dropsDown = false;
    if (lines)
        lines->HoldRowHeight(false);
}

void ValueComboBox::initStyleOption(QStyleOptionComboBox* option) const {
    QComboBox::initStyleOption(option);
    if (d->dropsDown)
        option->editable = true; // a style shows an editable box's list below it
}

// Runs `work`; an error it raises becomes errorString() and false.
bool ValueComboBox::Attempt(const std::function<void()>& work) {
    try {
        work();
        d->error.clear();
        return true;
    } catch (const Exception& error) {
        d->error = ToQString(error.Message());
    } catch (const std::bad_alloc&) {
        d->error = QString::fromLatin1(Msg::InsertLineError);
    } catch (const std::exception& error) {
        d->error = QString::fromLocal8Bit(error.what());
    } catch (...) {
        d->error = QStringLiteral("Unknown error");
    }
    return false;
}

} // namespace qv
