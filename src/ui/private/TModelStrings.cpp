// SPDX-License-Identifier: MIT
#include "private/TModelStrings.h"

#include "private/FixedHeightDelegate.h"
#include "private/StringListModel.h"
#include <qvcombobox/Exception.h>

#include <QAbstractItemView>
#include <QWidget>

namespace qv {

StringListModel* TModelStrings::MakeModel(QObject* parent) {
    FModel = new StringListModel(parent);
    return FModel;
}

void TModelStrings::Adopt(StringListModel* model) {
    FModel = model;
}

void TModelStrings::ShowIn(QAbstractItemView* view) {
    // FLineHeight stays in stored pixels and is scaled only on its way to the delegate, so
    // repeated scaling cannot build up.
    FDelegate = new FixedHeightDelegate(view, FHost.Scaled(FLineHeight));
    view->setItemDelegate(FDelegate);
}

void TModelStrings::SetLineHeight(int lineHeight) {
    FLineHeight = lineHeight;
    // There is no delegate before ShowIn, nor after the widget that owned it is gone, since the
    // QPointer then reads null.
    if (!FDelegate)
        return;
    FDelegate->SetHeight(FHost.Scaled(lineHeight));
    emit FModel->layoutAboutToBeChanged();
    emit FModel->layoutChanged();
}

// Redrawn once, when the last update ends.
void TModelStrings::SetUpdateState(bool updating) {
    QWidget* widget = FHost.NeedWidget();
    widget->setUpdatesEnabled(!updating);
    if (!updating)
        widget->update();
}

StringListModel* TModelStrings::Model() const {
    // Even a plain read such as Count() can therefore make the control's widget, and raises if
    // that fails.
    FHost.NeedWidget();
    return FModel;
}

int TModelStrings::Count() const {
    return Model()->Count();
}

String TModelStrings::Get(int index) const {
    StringListModel* model = Model();
    // With three lines, 0 to 2 are read here; -1 and 3 go on to the choice made by FOutsideRead.
    if (index >= 0 && index < model->Count())
        return String(model->At(index));
    if (FOutsideRead == OutsideRead::GivesEmpty)
        return {};
    RaiseListIndexError(index);
}

void TModelStrings::Put(int index, const String& s) {
    // Fetched before Change, so that the widget exists by the time the host starts on the change.
    // Replace raises for an index outside the lines, even where FOutsideRead lets reads give an
    // empty string.
    StringListModel* model = Model();
    FHost.Change([&] { model->Replace(index, s); }, Selection::Kept);
}

int TModelStrings::Add(const String& s) {
    StringListModel* model = Model();
    int index = -1;
    FHost.Change([&] { index = model->Append(s); }, Selection::Kept);
    return index;
}

void TModelStrings::Clear() {
    StringListModel* model = Model();
    FHost.Change([&] { model->Clear(); }, Selection::Cleared);
}

TLines TModelStrings::AllLines() const {
    return Model()->Lines();
}

void TModelStrings::AddAll(const TLines& lines) {
    StringListModel* model = Model();
    // Lasts until the function is left, by return or by exception, and so spans all that the host
    // does in Change.
    const UpdateScope updating(*this);
    FHost.Change([&] { model->AppendAll(lines); }, Selection::Kept);
}

void TModelStrings::SetAll(const TLines& lines) {
    StringListModel* model = Model();
    const UpdateScope updating(*this);
    // Every line is replaced, so an index selected before would now point at an unrelated line;
    // hence Cleared, where AddAll keeps the selection.
    FHost.Change([&] { model->Reset(lines); }, Selection::Cleared);
}

} // namespace qv
