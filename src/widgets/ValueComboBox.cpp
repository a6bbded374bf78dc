// SPDX-License-Identifier: MIT
#include <qvcombobox/ValueComboBox.h>

#include "private/CompleterWatch.h"
#include "private/ExceptionBarrier.h"
#include "private/FixedRowListView.h"
#include "private/ProgramModel.h"
#include "private/RecordModel.h"
#include "private/RecordWork.h"
#include "private/TextConversions.h"
#include "private/ToldValue.h"
#include "private/ValueLines.h"
#include "private/WidestEntries.h"
#include <qvcombobox/Exception.h>

#include <QAccessible>
#include <QLayout>
#include <QLineEdit>
#include <QMetaMethod>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <functional>
#include <string_view>

namespace qv {

namespace {

constexpr const char* SlotRaised = "a slot told of the records";

} // namespace

struct ValueComboBox::Private {
    explicit Private(ValueComboBox* box) : q(box) {}

    const LineList& ValueLines() const { return records->Values().Lines(); }
    // What a change did to the selection: `Kept` the record selected (or its
    // index), or `Replaced` every record, so that the record selected is
    // another one whatever its index, as after QComboBox's reply to a reset.
    enum class Selected { Kept, Replaced };
    template <class Change>
    void ChangeQuietly(const Change& change, Selected selected = Selected::Kept);
    // The box's text, told apart without making a long entry into text: an
    // editable box's is its line edit's, one's that shows a model of the
    // program's own its currentText(), another's the selected entry's bytes,
    // or for a long one their size and hash, so that nothing of the records is
    // held while they change.
    struct ShownText {
        bool editable = false;
        QString edited;
        String entry;
        size_t size = 0, hash = 0;
        bool operator==(const ShownText& other) const = default;
    };
    ShownText Shown() const;
    void TellReselected(int selectedBefore, const ShownText& textBefore, Selected how);
    // How many records may be added: what maxCount() leaves, as QComboBox's
    // insertItems() takes.
    size_t Room() const { return size_t(std::max(0, q->maxCount() - q->count())); }

    // Whether the box shows its records, not a model of the program's own.
    bool ShowsRecords() const { return q->model() == records; }
    // Whether the values told are the records' value lines, read as bytes.
    bool ReadsValueLines() const { return ShowsRecords() && valueRole == Qt::UserRole; }
    void KeepTold();
    bool IsTold();
    // Why the box cannot show a model of the program's own now; nullptr when it can.
    const char* ModelRefusal() const;
    // Shows `model` (the records or a program's), and hears of its changes.
    void Show(QAbstractItemModel* model);
    void Listen(QAbstractItemModel* model);
    void StopListening();
    ProgramModel Program() const;
    void SortProgramModel();
    // Raises EInvalidOperation NotFilled while a program's model is shown.
    void CheckRecordsShown() const;
    static constexpr const char* NotFilled =
        "The combo box shows a model of the program's own, which it does not fill";

    ValueComboBox* const q;
    // Under a child of the combo box of its own, which QComboBox::setModel()
    // does not delete when a model of the program's own takes its place.
    RecordModel* records = nullptr;
    QString error;
    ToldValue told;              // what currentValueChanged last told
    bool dropsDown = false;      // while a long list opens below the box
    bool movingSelected = false; // while the selected record is told at its new place
    // What a load or a sort gives, shown as the box shows it: the selection
    // kept by a sort, the first record (or the placeholder) after a load.
    void ShowSorted(const RecordWork::Outcome& sorted);
    void ShowLoaded(const RecordWork::Outcome& loaded);
    // The end of work not waited for, for RecordWork: its outcome shown by
    // `show` (ShowLoaded or ShowSorted), or its error, then finished() told.
    RecordWork::Finish Finishing(void (Private::*show)(const RecordWork::Outcome&));
    std::unique_ptr<RecordWork> work; // the load, the sort and the save
    // QComboBox's `hint`, its measure of the entries shown the few records
    // that may be the widest (the sizeHint(), where `whole`) and one with an
    // icon, where any has one.
    template <class Hint> QSize Measured(const Hint& hint, bool whole) const;
    std::unique_ptr<WidestEntries> widest;      // of the records
    std::unique_ptr<CompleterWatch> completion; // of the line edit, once painted
    int valueRole = Qt::UserRole;
    std::vector<QMetaObject::Connection> listening; // to the model shown
};

// Makes `change` of the records with the box's signals blocked, and then
// tells from here what QComboBox's reply to it changed (TellReselected), as
// QComboBox would have told it: QComboBox tells from code of its own, which is
// not made to be unwound by a slot that raises.
template <class Change>
void ValueComboBox::Private::ChangeQuietly(const Change& change, Selected how) {
    const int selected = q->currentIndex();
    const ShownText text = Shown();
    const ToldValue toldBefore = told;
    {
        const QSignalBlocker blocker(q);
        const auto restore =
            qScopeGuard([&] { told = toldBefore; }); // what was told, heard by none
        change();
    }
    TellReselected(selected, text, how);
}

template <class Hint> QSize ValueComboBox::Private::Measured(const Hint& hint, bool whole) const {
    const auto policy = q->sizeAdjustPolicy();
    const bool widths =
        (whole || q->minimumContentsLength() == 0) &&
        (policy == QComboBox::AdjustToContents || policy == QComboBox::AdjustToContentsOnFirstShow);
    Contain("choosing the records to measure", [&] {
        records->ShowOnly([this, widths] {
            std::vector<int> rows;
            if (widths)
                rows = widest->Rows(q->font(), q->iconSize().width());
            const int icon = widest->FirstWithIcon(); // the measure's height takes an icon's
            if (icon >= 0)
                rows.push_back(icon);
            return rows;
        });
    });
    const auto all = qScopeGuard([&] { records->ShowAll(); });
    return hint();
}

ValueComboBox::Private::ShownText ValueComboBox::Private::Shown() const {
    ShownText shown;
    shown.editable = q->lineEdit() != nullptr;
    const int row = q->currentIndex();
    if (shown.editable) {
        shown.edited = q->lineEdit()->text();
    } else if (!ShowsRecords()) {
        shown.edited = q->currentText(); // a model of the program's own has no bytes
    } else if (row >= 0 && row < records->Count()) {
        constexpr size_t Copied = 4096;
        const std::string_view entry = records->At(row);
        shown.size = entry.size();
        if (entry.size() <= Copied)
            shown.entry = String(entry);
        else
            shown.hash = std::hash<std::string_view>()(entry);
    }
    return shown;
}

void ValueComboBox::Private::TellReselected(int selectedBefore, const ShownText& textBefore,
                                            Selected how) {
    const int selected = q->currentIndex();
    if (selected != selectedBefore || (how == Selected::Replaced && selected != -1)) {
        Contain(SlotRaised, [&] { emit q->currentIndexChanged(selected); });
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent event(q, ToDisplayText(q->currentText()));
            QAccessible::updateAccessibility(&event);
        }
    } else {
        q->TellIfValueChanged();
    }
    if (!(Shown() == textBefore))
        Contain(SlotRaised, [&] {
            const QString text = q->currentText();
            emit q->currentTextChanged(text);
            if (q->isEditable())
                emit q->editTextChanged(text);
        });
}

ValueComboBox::ValueComboBox(QWidget* parent)
    : QComboBox(parent), d(std::make_unique<Private>(this)) {
    d->records = new RecordModel(new QObject(this));
    d->work = std::make_unique<RecordWork>(
        *d->records, *this, RecordWork::Shown::InHost,
        [this](int percent) { Contain(SlotRaised, [&] { emit progressChanged(percent); }); });
    d->widest = std::make_unique<WidestEntries>(*d->records); // told of changes before QComboBox
    d->completion = std::make_unique<CompleterWatch>(*d->records);
    // A view that lays out nothing, and a size that measures the few entries
    // that may be the widest: a million records cost what is shown.
    setView(new FixedRowListView(nullptr));
    QComboBox::setModel(d->records);
    connect(this, &QComboBox::currentIndexChanged, this, &ValueComboBox::TellCurrentValue);
    d->Listen(d->records);
}

// A model of the program's own that is the box's child goes after the box's
// fields: it is heard no more.
ValueComboBox::~ValueComboBox() {
    d->StopListening();
}

QString ValueComboBox::currentValue() const {
    return Refusing("the current value", QString(),
                    [&] { return currentData(d->valueRole).toString(); });
}

// The value lines are searched as bytes; the values of other roles, as text.
int ValueComboBox::indexOfValue(const QString& value) const {
    if (!d->ReadsValueLines())
        return findData(value, d->valueRole, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    return findData(value, Qt::UserRole);
}

void ValueComboBox::setCurrentValue(const QString& value) {
    setCurrentIndex(indexOfValue(value));
}

// The value is made into text for those who hear it only: a value may be a
// line of gigabytes.
void ValueComboBox::TellCurrentValue() {
    if (d->movingSelected)
        return; // the selected record moved, and is still the one selected
    Contain("telling the current value", [&] {
        d->KeepTold();
        if (isSignalConnected(QMetaMethod::fromSignal(&ValueComboBox::currentValueChanged)))
            emit currentValueChanged(currentValue());
    });
}

void ValueComboBox::TellIfValueChanged() {
    bool same = true;
    Contain("telling the current value", [&] { same = d->IsTold(); });
    if (!same)
        TellCurrentValue();
}

bool ValueComboBox::sortRecords() {
    if (!d->ShowsRecords())
        return Attempt([&] { d->SortProgramModel(); });
    return Attempt([&] { d->ShowSorted(d->work->Sort()); });
}

void ValueComboBox::Private::ShowSorted(const RecordWork::Outcome& sorted) {
    const int selected = q->currentIndex();
    const QString text = q->lineEdit() ? q->lineEdit()->text() : QString();
    const std::vector<uint32_t>& order = *sorted.order;
    const int moved =
        selected == -1
            ? -1
            : int(std::find(order.begin(), order.end(), uint32_t(selected)) - order.begin());
    // The reset selects the first record on the way; the selected one is
    // selected again at its new place, as rows that move are. The same
    // record, so the same value: nothing more to tell.
    const QScopedValueRollback<bool> moving(movingSelected, true);
    ChangeQuietly([&] {
        work->Apply(sorted);
        Contain(SlotRaised, [&] {
            q->setCurrentIndex(moved);
            if (q->lineEdit())
                q->lineEdit()->setText(text);
        });
    });
}

bool ValueComboBox::loadFromFile(const QString& fileName) {
    return Attempt([&] {
        d->CheckRecordsShown();
        d->ShowLoaded(d->work->Load(FromQString(fileName)));
    });
}

// As clear() and adds: the adds take what maxCount() holds, and select the
// first record unless a placeholder is shown instead.
void ValueComboBox::Private::ShowLoaded(const RecordWork::Outcome& loaded) {
    ChangeQuietly(
        [&] {
            work->Apply(loaded, size_t(q->maxCount()));
            if (!q->placeholderText().isEmpty())
                Contain(SlotRaised, [&] { q->setCurrentIndex(-1); });
        },
        Selected::Replaced);
}

bool ValueComboBox::saveToFile(const QString& fileName) {
    if (!d->ShowsRecords())
        return Attempt([&] { d->Program().Save(FromQString(fileName)); });
    return Attempt([&] { d->work->Save(FromQString(fileName)); });
}

QString ValueComboBox::errorString() const {
    return d->error;
}

bool ValueComboBox::addRecords(const QStringList& texts, const QStringList& values) {
    return Attempt([&] {
        d->CheckRecordsShown();
        if (texts.size() != values.size())
            RaiseListIndexError(int(std::min(texts.size(), values.size())));
        const qsizetype added = qsizetype(std::min(d->Room(), size_t(texts.size())));
        const LineList entries = ToLines(texts.first(added)),
                       valueLines = ToLines(values.first(added));
        d->ChangeQuietly([&] { d->records->InsertRecords(count(), entries, valueLines); });
    });
}

void ValueComboBox::setModel(QAbstractItemModel* model) {
    if (!model || model == this->model())
        return QComboBox::setModel(model); // none is refused there, with a warning
    if (const char* refusal = d->ModelRefusal()) {
        qWarning("qv::ValueComboBox::setModel: refused; %s", refusal);
        return;
    }
    d->Show(model);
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
    Contain("opening the list", [&] {
        QComboBox::showPopup();
        if (d->dropsDown && view()->parentWidget() && view()->parentWidget()->layout()) {
            // The style's scroll arrows above and below the list take room from it
            // once laid out: the selected entry is put in view of what is left.
            view()->parentWidget()->layout()->activate();
            view()->scrollTo(view()->currentIndex(), QAbstractItemView::PositionAtCenter);
        }
    });
    d->dropsDown = false;
    if (lines)
        lines->HoldRowHeight(false);
}

QSize ValueComboBox::sizeHint() const {
    return d->Measured([&] { return QComboBox::sizeHint(); }, true);
}

QSize ValueComboBox::minimumSizeHint() const {
    return d->Measured([&] { return QComboBox::minimumSizeHint(); }, false);
}

void ValueComboBox::initStyleOption(QStyleOptionComboBox* option) const {
    d->records->ShowAll(); // QComboBox's measure of its entries, if any, is done
    // An editable box is painted before it is typed into: its completer, from then on,
    // reads only the entries that may complete the text typed.
    d->completion->Follow(lineEdit() ? lineEdit()->completer() : nullptr);
    // The box is painted with what a screen shows of its entry, as its list is.
    d->records->SetPainting(true);
    const auto painted = qScopeGuard([&] { d->records->SetPainting(false); });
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
    } catch (const RecordWork::HostGone&) {
        return false;
    } catch (...) {
        d->error = HandledErrorMessage();
    }
    return false;
}

bool ValueComboBox::loadFromFileAsync(const QString& fileName) {
    return Attempt([&] {
        d->CheckRecordsShown();
        d->work->StartLoad(FromQString(fileName), d->Finishing(&Private::ShowLoaded));
    });
}

bool ValueComboBox::sortRecordsAsync() {
    if (!d->ShowsRecords()) {
        // A model of the program's own sorts itself, here and now; its end is
        // told from the event loop all the same.
        const bool ok = sortRecords();
        QMetaObject::invokeMethod(
            this, [this, ok] { Contain(SlotRaised, [&] { emit finished(ok); }); },
            Qt::QueuedConnection);
        return true;
    }
    return Attempt([&] { d->work->StartSort(d->Finishing(&Private::ShowSorted)); });
}

RecordWork::Finish
ValueComboBox::Private::Finishing(void (Private::*show)(const RecordWork::Outcome&)) {
    return [this, show](const RecordWork::Outcome* outcome, std::exception_ptr error) {
        const bool ok = q->Attempt([&] {
            if (error)
                std::rethrow_exception(error);
            (this->*show)(*outcome);
        });
        Contain(SlotRaised, [&] { emit q->finished(ok); });
    };
}

int ValueComboBox::valueRole() const {
    return d->valueRole;
}

void ValueComboBox::setValueRole(int role) {
    if (role == d->valueRole)
        return;
    d->valueRole = role;
    Contain(SlotRaised, [&] { emit valueRoleChanged(role); });
    TellIfValueChanged();
}

QAbstractItemModel* ValueComboBox::recordsModel() const {
    return d->records;
}

void ValueComboBox::Private::KeepTold() {
    if (ReadsValueLines())
        told.Keep(ValueLines(), q->currentIndex());
    else
        told.Keep(FromQString(q->currentValue()));
}

bool ValueComboBox::Private::IsTold() {
    if (ReadsValueLines())
        return told.Is(ValueLines(), q->currentIndex());
    return told.Is(FromQString(q->currentValue()));
}

const char* ValueComboBox::Private::ModelRefusal() const {
    if (records->OfComponent())
        return "the combo box is a component's, which shows its own records";
    if (records->Held())
        return "the records are being loaded, sorted or saved";
    return nullptr;
}

void ValueComboBox::Private::Show(QAbstractItemModel* model) {
    StopListening();
    q->QComboBox::setModel(model); // which tells of the new selection, read from `model`
    Listen(model);
    q->TellIfValueChanged();
}

// A change of the model may change the selected record's value. A model of
// the program's own that is deleted while shown gives way to the records.
void ValueComboBox::Private::Listen(QAbstractItemModel* model) {
    const auto tell = &ValueComboBox::TellIfValueChanged;
    listening = {QObject::connect(model, &QAbstractItemModel::modelReset, q, tell),
                 QObject::connect(model, &QAbstractItemModel::layoutChanged, q, tell),
                 QObject::connect(model, &QAbstractItemModel::dataChanged, q, tell),
                 QObject::connect(model, &QAbstractItemModel::rowsRemoved, q, tell)};
    if (model != records)
        listening.push_back(
            QObject::connect(model, &QObject::destroyed, q, [this] { Show(records); }));
}

void ValueComboBox::Private::StopListening() {
    for (const QMetaObject::Connection& connection : listening)
        QObject::disconnect(connection);
    listening.clear();
}

ProgramModel ValueComboBox::Private::Program() const {
    return ProgramModel(*q->model(), q->modelColumn(), q->rootModelIndex(), valueRole);
}

// The selected record stays selected, and its new index is told, as after a
// sort of the records; what QComboBox selects on the way (the first row, after
// a reset) is not told.
void ValueComboBox::Private::SortProgramModel() {
    const int selected = q->currentIndex();
    {
        const QScopedValueRollback<bool> moving(movingSelected, true); // the same value
        ChangeQuietly([&] {
            const int moved = Program().Sort(selected);
            if (q->currentIndex() != moved)
                q->setCurrentIndex(moved);
        });
    }
    q->TellIfValueChanged(); // the record that a reset left out is gone
}

void ValueComboBox::Private::CheckRecordsShown() const {
    if (!ShowsRecords())
        throw EInvalidOperation(NotFilled);
}

} // namespace qv
