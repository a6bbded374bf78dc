/*
 * Reads take lines straight from the host's model, while edits run inside FHost.Change, so that
 * the owning control can look after its selection. Methods that edit fetch the model first, so a
 * failure to get it comes before any change has begun.
 */
#include "TModelStrings.h"

#include "Exception.h"
#include "StringListModel.h"

int TModelStrings::Count() const {
    return FHost.Model()->Count();
}

String TModelStrings::Get(int index) const {
    StringListModel* model = FHost.Model();
    if (index >= 0 && index < model->Count())
        return String(model->At(index));
    if (FLenientRead)
        return {};
    RaiseListIndexError(index);
}

void TModelStrings::Put(int index, const String& s) {
    StringListModel* model = FHost.Model();
    FHost.Change([&] { model->Replace(index, s); }, true);
}

int TModelStrings::Add(const String& s) {
    StringListModel* model = FHost.Model();
    int index = -1;
    FHost.Change([&] { index = model->Append(s); }, true);
    return index;
}

void TModelStrings::Clear() {
    StringListModel* model = FHost.Model();
    // No line is left to be selected, so the selection is not kept.
    FHost.Change([&] { model->Clear(); }, false);
}

TLines TModelStrings::AllLines() const {
    return FHost.Model()->Lines();
}

void TModelStrings::AddAll(const TLines& lines) {
    StringListModel* model = FHost.Model();
    const UpdateScope updating(*this);
    FHost.Change([&] { model->AppendAll(lines); }, true);
}

void TModelStrings::SetAll(const TLines& lines) {
    StringListModel* model = FHost.Model();
    const UpdateScope updating(*this);
    // The old selection would point into unrelated lines, so it is dropped.
    FHost.Change([&] { model->Reset(lines); }, false);
}
