// SPDX-License-Identifier: MIT
#include "private/ModelStrings.h"

#include "private/FixedHeightDelegate.h"
#include "private/StringListModel.h"
#include <qvcombobox/Exception.h>

#include <QAbstractItemView>
#include <QWidget>

namespace qv {

// The model is only remembered here, through a QPointer: it belongs to the parent, and FModel
// turns null when that parent deletes it.
StringListModel* ModelStrings::MakeModel(QObject* parent) {
    FModel = new StringListModel(parent);
    return FModel;
}

void ModelStrings::Adopt(StringListModel* model) {
    FModel = model;
}

void ModelStrings::ShowIn(QAbstractItemView* view) {
    FDelegate = new FixedHeightDelegate(view, FHost.Scaled(FLineHeight));
    view->setItemDelegate(FDelegate);
}

void ModelStrings::SetLineHeight(int lineHeight) {
    // Kept even while there is no view: ShowIn reads FLineHeight when it makes the delegate, so a
    // height set early is not lost.
    FLineHeight = lineHeight;
    if (!FDelegate)
        return;
    FDelegate->SetHeight(FHost.Scaled(lineHeight));
    // The lines themselves are the same; this pair of signals makes the view lay out its rows
    // again at the new height.
    emit FModel->layoutAboutToBeChanged();
    emit FModel->layoutChanged();
}

// Redrawn once, when the last update ends.
void ModelStrings::SetUpdateState(bool updating) {
    QWidget* widget = FHost.NeedWidget();
    widget->setUpdatesEnabled(!updating);
    if (!updating)
        widget->update();
}

StringListModel* ModelStrings::Model() const {
    // Called for its effect: FModel is set through MakeModel or Adopt while the control makes its
    // widget, so it must be read after this call.
    FHost.NeedWidget();
    return FModel;
}

int ModelStrings::Count() const {
    return Model()->Count();
}

String ModelStrings::Get(int index) const {
    StringListModel* model = Model();
    if (index >= 0 && index < model->Count())
        return String(model->At(index));
    if (FOutsideRead == OutsideRead::GivesEmpty)
        return {};
    RaiseListIndexError(index);
}

void ModelStrings::Put(int index, const String& s) {
    StringListModel* model = Model();
    FHost.Change([&] { model->Replace(index, s); }, Selection::Kept);
}

int ModelStrings::Add(const String& s) {
    StringListModel* model = Model();
    // The lambda writes the new row here by reference, so the host has to run the change before
    // Change returns; otherwise the caller would get -1.
    int index = -1;
    FHost.Change([&] { index = model->Append(s); }, Selection::Kept);
    return index;
}

void ModelStrings::Clear() {
    StringListModel* model = Model();
    FHost.Change([&] { model->Clear(); }, Selection::Cleared);
}

LineList ModelStrings::AllLines() const {
    return Model()->Lines();
}

void ModelStrings::AddAll(const LineList& lines) {
    StringListModel* model = Model();
    const UpdateScope updating(*this);
    FHost.Change([&] { model->AppendAll(lines); }, Selection::Kept);
}

void ModelStrings::SetAll(const LineList& lines) {
    StringListModel* model = Model();
    const UpdateScope updating(*this);
    FHost.Change([&] { model->Reset(lines); }, Selection::Cleared);
}

} // namespace qv
