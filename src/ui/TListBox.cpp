// SPDX-License-Identifier: MIT
#include <qvcombobox/TListBox.h>

#include "private/ClassRegistration.h"
#include "private/FixedRowListView.h"
#include "private/ModelStrings.h"
#include "private/StringListModel.h"
#include "private/TextConversions.h"

#include <QListView>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace qv {

// Shows a list of lines with single selection and fires OnClick when the user chooses one. Edits
// made through Items() reach Host::Change, which alters the model and then puts the selection back
// or clears it. Selection changes in the view arrive at UserSelected, which fires only while
// changingFromCode is false, so changes made by code stay silent. View adds the click on a line
// already selected, using firedThisPress to avoid firing twice for one press. Reading or setting
// the selection makes the window first if there is none.
class TListBox::Host : public ModelStrings::Host {
public:
    explicit Host(TListBox& box) : FBox(box) {}

    QWidget* NeedWidget() override { return FBox.ListView(); }
    int Scaled(int stored) const override { return FBox.Scaled(stored); }

    void Change(const std::function<void()>& change, ModelStrings::Selection selection) override;

private:
    TListBox& FBox;
};

// A click on the line that is already selected changes no selection, but is
// still the user choosing that line.
class TListBox::View : public FixedRowListView {
public:
    View(QWidget* parent, TListBox& box) : FixedRowListView(parent), FBox(box) {}

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    TListBox& FBox;
};

struct TListBox::Private {
    explicit Private(TListBox& box)
        : host(box), items("TListBoxStrings", host, ModelStrings::OutsideRead::Raises) {}

    // Declared before items, so that it is built before items receives it and destroyed after it.
    Host host;
    ModelStrings items;
    bool changingFromCode = false;
    bool firedThisPress = false;
    std::function<String(int)> describeLine;
};

void TListBox::Host::Change(const std::function<void()>& change,
                            ModelStrings::Selection selection) {
    // Read before the change, because changing the model can move or drop the view's selection.
    // What is kept is the row number, not the text: with row 2 selected, row 2 is selected again
    // afterwards, or nothing if fewer than three lines remain.
    const int index = FBox.ItemIndex();
    {
        const QScopedValueRollback<bool> fromCode(FBox.d->changingFromCode, true);
        change();
    }
    FBox.SetItemIndex(selection == ModelStrings::Selection::Kept ? index : -1);
}

void TListBox::View::mousePressEvent(QMouseEvent* event) {
    FBox.d->firedThisPress = false;
    // When this press moves the selection, UserSelected runs inside this call and sets
    // firedThisPress, so the check below adds no second OnClick. The check leaves out other
    // buttons and presses on the empty space below the lines.
    FixedRowListView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && !FBox.d->firedThisPress &&
        indexAt(event->position().toPoint()).isValid())
        FBox.Fire(FBox.OnClick);
    // Left true on the way out: if an OnClick handler runs its own event loop and another press
    // comes in, the outer press finds the flag set and does not fire again.
    FBox.d->firedThisPress = true;
}

TListBox::TListBox(TComponent* owner)
    : TWinControl(owner), d(KeepFields(std::make_unique<Private>(*this))) {
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
}

TListBox::~TListBox() = default;

TStrings* TListBox::Items() {
    return &d->items;
}

QListView* TListBox::ListView() {
    HandleNeeded();
    return static_cast<QListView*>(Widget());
}

QWidget* TListBox::CreateWidget(QWidget* parent) {
    auto* view = new View(parent, *this);
    StringListModel* model = d->items.MakeModel(view);
    // The describer is looked up at each call, so SetLineDescriber works before or after the
    // window is made.
    model->SetDescriber(
        [this](int row) { return d->describeLine ? ToQString(d->describeLine(row)) : QString(); });
    view->setModel(model);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setFrameShape(QFrame::Box);
    view->setLineWidth(1);
    d->items.ShowIn(view);
    // Connected only after setModel, which gives the view a new selection model; an earlier
    // connection would be to the wrong one.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     [this] { UserSelected(); });
    return view;
}

void TListBox::UserSelected() {
    if (d->changingFromCode)
        return;
    d->firedThisPress = true;
    Fire(OnClick);
}

// The selection itself says which line is selected: while the mouse drags
// over the lines, Qt moves its current index only after the selection.
int TListBox::ItemIndex() {
    const QModelIndexList selected = ListView()->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TListBox::SetItemIndex(int index) {
    if (index == ItemIndex())
        return;
    QListView* view = ListView();
    const QScopedValueRollback<bool> fromCode(d->changingFromCode, true);
    // ItemIndex() has already made the window, and the model is made along with it in
    // CreateWidget, so it can be fetched here.
    StringListModel* model = d->items.Model();
    if (index >= 0 && index < model->Count()) {
        view->selectionModel()->setCurrentIndex(model->index(index),
                                                QItemSelectionModel::ClearAndSelect);
    } else {
        // An index outside the lines, such as -1 or 5 in a list of three, selects nothing.
        // clearSelection leaves the current index where it was, so that is reset separately.
        view->selectionModel()->clearSelection();
        view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

void TListBox::SetLineDescriber(std::function<String(int index)> describe) {
    d->describeLine = std::move(describe);
}

int TListBox::ItemHeight() const {
    return d->items.LineHeight();
}

void TListBox::SetItemHeight(int height) {
    d->items.SetLineHeight(height);
}

template <> void RegisterClass<TListBox>(ClassRegistry& r) {
    using namespace FormValues;
    r.Register<TListBox, TWinControl>(
        {{"Items.Strings", LinesSetter(&TListBox::Items)},
         {"ItemHeight", IntSetter(&TListBox::SetItemHeight, ExtentRange)}});
}

} // namespace qv
