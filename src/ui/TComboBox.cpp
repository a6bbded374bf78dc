// SPDX-License-Identifier: MIT
#include <qvcombobox/TComboBox.h>

#include "private/ClassRegistration.h"
#include "private/FixedRowListView.h"
#include "private/ModelStrings.h"
#include "private/QtConversions.h"
#include "private/StringListModel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalBlocker>

#include <climits>

namespace qv {

namespace {

// 0 is no limit.
void ApplyMaxLength(QComboBox* combo, int maxLength) {
    // The line edit exists only once the combo box is editable, so CreateWidget calls this after
    // setEditable.
    combo->lineEdit()->setMaxLength(maxLength > 0 ? maxLength : INT_MAX);
}

// A combo box that shows the control's Items() and nothing else: a model set
// on it is refused, as qv::ValueComboBox refuses one, since the control works
// on its own.
class OwnModelComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    void setModel(QAbstractItemModel* model) override {
        if (model != this->model())
            qWarning(
                "qv::TComboBox: setModel on its widget refused; it shows the control's Items()");
    }
};

} // namespace

// Links the item list to the combo box: it makes the widget on demand, scales heights, and wraps
// each change of the list so that the selection and edit text do not suffer from it.
class TComboBox::Host : public ModelStrings::Host {
public:
    explicit Host(TComboBox& box) : FBox(box) {}

    QWidget* NeedWidget() override { return FBox.Combo(); }
    int Scaled(int stored) const override { return FBox.Scaled(stored); }

    // Qt selects the first entry put into an empty list and empties the edit text
    // when the list is cleared or reset; both are undone here.
    void Change(const std::function<void()>& change, ModelStrings::Selection selection) override {
        QComboBox* combo = FBox.Combo();
        // Keeps the combo box from signalling the passing states between the change and its
        // restoration.
        const QSignalBlocker blocker(combo);
        const int index = combo->currentIndex();
        const QString text = combo->lineEdit()->text();
        try {
            change();
        } catch (...) {
            // A failed change puts back the old selection, even if a successful one would have
            // cleared it.
            Restore(combo, index, text);
            throw;
        }
        // The index is kept as a number and does not follow its entry. With entry 2 selected, a
        // change that leaves only 2 entries deselects it, while the edit text stays.
        Restore(combo, selection == ModelStrings::Selection::Kept ? index : -1, text);
    }

private:
    static void Restore(QComboBox* combo, int index, const QString& text) {
        if (index >= combo->count())
            index = -1;
        // The index goes first: setting it makes Qt overwrite the edit text, which the next step
        // then corrects.
        if (combo->currentIndex() != index)
            combo->setCurrentIndex(index);
        if (combo->lineEdit()->text() != text)
            combo->lineEdit()->setText(text);
    }

    TComboBox& FBox;
};

struct TComboBox::Private {
    explicit Private(TComboBox& box)
        : host(box), items("TComboBoxStrings", host, ModelStrings::OutsideRead::GivesEmpty) {}

    // Declared before `items`, which is constructed with a reference to it.
    Host host;
    ModelStrings items;
    std::function<QComboBox*(QWidget* parent)> makeCombo;
    // The text to show once there is a widget. After that the edit field holds the current text,
    // and what the user types is not copied back here.
    String text;
    int dropDownCount = 8;
    int maxLength = 0;
};

TComboBox::TComboBox(TComponent* owner)
    : TWinControl(owner), d(KeepFields(std::make_unique<Private>(*this))) {
    SetColor(clWindow);
    SetBounds(0, 0, 145, 25);
}

TComboBox::~TComboBox() = default;

TStrings* TComboBox::Items() {
    return &d->items;
}

// Makes the window if there is none yet. The cast relies on CreateWidget, which returns nothing
// but a QComboBox.
QComboBox* TComboBox::Combo() {
    HandleNeeded();
    return static_cast<QComboBox*>(Widget());
}

// Takes effect only if called before the widget exists, since CreateWidget alone uses it.
void TComboBox::SetComboMaker(std::function<QComboBox*(QWidget* parent)> make) {
    d->makeCombo = std::move(make);
}

void TComboBox::ResetItems(const std::function<void()>& reset) {
    // Makes the widget first, so that `reset` finds the items already tied to their model.
    Combo();
    d->items.BeginUpdate();
    // Ends the update even when `reset` throws; otherwise the list would stay in its updating
    // state.
    const auto updated = qScopeGuard([&] { d->items.EndUpdate(); });
    // On success nothing is selected, but the edit text stays.
    d->host.Change(reset, ModelStrings::Selection::Cleared);
}

QWidget* TComboBox::CreateWidget(QWidget* parent) {
    QComboBox* combo = d->makeCombo ? d->makeCombo(parent) : new OwnModelComboBox(parent);
    // Has to precede everything that uses lineEdit(), which is null until then.
    combo->setEditable(true);
    // The edit field holds what the user types, no entry's text completed into
    // it; Qt's completer would also look through every entry at each key.
    combo->setCompleter(nullptr);
    // Without this, Enter would add the typed text to the entries.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (!dynamic_cast<FixedRowListView*>(combo->view()))
        combo->setView(new FixedRowListView(nullptr));
    // A combo box from the maker may bring its own StringListModel; the items then work on that
    // one instead of a new one.
    if (auto* lines = dynamic_cast<StringListModel*>(combo->model()))
        d->items.Adopt(lines);
    else
        combo->QComboBox::setModel(d->items.MakeModel(combo));
    d->items.ShowIn(combo->view());
    combo->setMaxVisibleItems(d->dropDownCount);
    ApplyMaxLength(combo, d->maxLength);
    // Setting a model with entries selects the first one. Deselecting empties the edit field, so
    // the stored text is put in afterwards.
    combo->setCurrentIndex(-1);
    combo->lineEdit()->setText(ToQString(d->text));
    // Comes only from the user's choice, and also when the entry chosen is the one already
    // selected. OnClick fires before OnChange.
    QObject::connect(combo, &QComboBox::activated, combo, [this](int) {
        Fire(OnClick);
        Fire(OnChange);
    });
    // textEdited reports typing but not setText, so SetText fires no OnChange. The selection is
    // dropped first: a handler of OnChange already reads -1 from ItemIndex.
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [this, combo] {
        UserEdited(combo);
        Fire(OnChange);
    });
    return combo;
}

// Text the user types is no entry's: nothing is selected any more, and the
// typed text and the cursor stay where they are.
void TComboBox::UserEdited(QComboBox* combo) {
    if (combo->currentIndex() == -1)
        return;
    QLineEdit* edit = combo->lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    // Deselecting empties the edit field, so text and cursor are saved above and put back below.
    // For example, typing "x" into the selected entry "abc" at its end leaves "abcx", the cursor
    // at 4 and no selection.
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(-1);
    edit->setText(text);
    edit->setCursorPosition(cursor);
}

int TComboBox::ItemIndex() {
    return Combo()->currentIndex();
}

// An index outside the list deselects: with 3 entries, both 3 and -5 count as -1. Selecting
// another entry also replaces the edit text; naming the current one leaves typed text alone.
void TComboBox::SetItemIndex(int index) {
    QComboBox* combo = Combo();
    const QSignalBlocker blocker(combo);
    if (index < 0 || index >= combo->count())
        index = -1;
    if (index != combo->currentIndex())
        combo->setCurrentIndex(index);
}

// Unlike ItemIndex, does not make the widget: without one the stored text is the answer.
String TComboBox::Text() const {
    const auto* combo = static_cast<const QComboBox*>(Widget());
    return combo ? FromQString(combo->lineEdit()->text()) : d->text;
}

void TComboBox::SetText(const String& text) {
    d->text = text;
    if (auto* combo = static_cast<QComboBox*>(Widget())) {
        const QSignalBlocker blocker(combo);
        combo->lineEdit()->setText(ToQString(text));
    }
}

int TComboBox::DropDownCount() const {
    return d->dropDownCount;
}

int TComboBox::MaxLength() const {
    return d->maxLength;
}

int TComboBox::ItemHeight() const {
    return d->items.LineHeight();
}

// Without a widget the value is only stored, and CreateWidget applies it later. Testing Widget()
// first keeps Combo() from making the window too early; SetMaxLength does the same.
void TComboBox::SetDropDownCount(int count) {
    d->dropDownCount = count;
    if (Widget())
        Combo()->setMaxVisibleItems(count);
}

void TComboBox::SetMaxLength(int length) {
    d->maxLength = length;
    if (Widget())
        ApplyMaxLength(Combo(), length);
}

void TComboBox::SetItemHeight(int height) {
    d->items.SetLineHeight(height);
}

template <> void RegisterClass<TComboBox>(ClassRegistry& r) {
    using namespace FormValues;
    r.Register<TComboBox, TWinControl>(
        {{"Text", StringSetter(&TComboBox::SetText)},
         {"Items.Strings", LinesSetter(&TComboBox::Items)},
         {"DropDownCount", IntSetter(&TComboBox::SetDropDownCount, CountRange)},
         {"MaxLength", IntSetter(&TComboBox::SetMaxLength, TextLengthRange)},
         {"ItemHeight", IntSetter(&TComboBox::SetItemHeight, ExtentRange)},
         {"OnChange", EventSetter(&TComboBox::OnChange)}});
}

} // namespace qv
