// SPDX-License-Identifier: MIT
#include <qvcombobox/QVComboBox.h>

#include "private/ListsFormat.h"
#include "private/RecordModel.h"
#include "private/RecordSort.h"
#include "private/ResponsiveWork.h"
#include "private/ValueLines.h"
#include <qvcombobox/ClassRegistry.h>
#include <qvcombobox/ValueComboBox.h>

namespace qv {

namespace {

const bool registered = [] {
    using namespace FormValues;
    ClassRegistry::Instance().Register<TQVComboBox, TComboBox>(
        {{"ValueList.Strings", LinesSetter(&TQVComboBox::ValueList)},
         {"Actual", ReadOnly()},
         {"ActualInt", ReadOnly()},
         {"Count", ReadOnly()}});
    return true;
}();

} // namespace

struct TQVComboBox::Private {
    // The values, which the widget's records share while there is one: they are
    // the component's, and stay when the widget goes.
    const std::shared_ptr<ValueLines> valueList = std::make_shared<ValueLines>();
    String actual;
};

// The widget is the Qt face, a ValueComboBox; its records hold the entries, and
// the values are the component's.
TQVComboBox::TQVComboBox(TComponent* owner)
    : TComboBox(owner), d(KeepFields(std::make_unique<Private>())) {
    SetComboMaker([values = d->valueList](QWidget* parent) {
        auto* combo = new ValueComboBox(parent);
        // A ValueComboBox always shows its own records.
        static_cast<RecordModel*>(combo->model())->ShareValues(values);
        return combo;
    });
}

TQVComboBox::~TQVComboBox() = default;

String TQVComboBox::Actual() {
    d->actual.clear();
    const int index = ItemIndex();
    if (index != -1 && d->valueList->Count() > index)
        d->actual = d->valueList->Strings(index);
    return d->actual;
}

int TQVComboBox::ActualInt() const {
    return StrToIntDef(d->actual, 0);
}

int TQVComboBox::Count() const {
    return d->valueList->Count();
}

TStrings* TQVComboBox::ValueList() const {
    return d->valueList.get();
}

void TQVComboBox::SetValueList(const TPersistent* source) {
    d->valueList->Assign(source);
}

void TQVComboBox::ClearLists() {
    Items()->Clear();
    d->valueList->Clear();
}

// Nothing changes until both sorted lists are made, so running out of memory
// leaves the lists as they were. The sort runs away from the window, which
// goes on painting meanwhile (ResponsiveWork).
void TQVComboBox::SortLists() {
    const LineList entries = Items()->AllLines(), values = d->valueList->AllLines();
    const ListsRecords sorted = ResponsiveWork::Result(Widget(), [&](WorkProgress& progress) {
        return SortRecords(entries, values, nullptr, &progress);
    });
    Items()->SetAll(sorted.entries);
    d->valueList->SetAll(sorted.values);
}

void TQVComboBox::LoadListsFromFile(const String& fileName) {
    const ListsRecords records = ResponsiveWork::Result(
        Widget(), [&](WorkProgress& progress) { return ReadListsFile(fileName, &progress); });
    Items()->SetAll(records.entries);
    d->valueList->SetAll(records.values);
}

void TQVComboBox::SaveListsToFile(const String& fileName) {
    const LineList entries = Items()->AllLines();
    WriteListsFile(fileName, entries, d->valueList->Lines());
}

} // namespace qv
