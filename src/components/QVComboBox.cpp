// SPDX-License-Identifier: MIT
#include <qvcombobox/QVComboBox.h>

#include "private/RecordModel.h"
#include "private/RecordWork.h"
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

// The records' work on the widget's records, its progress along the foot of
// the widget's window.
RecordWork WorkOn(QWidget* widget) {
    auto* records = static_cast<RecordModel*>(static_cast<ValueComboBox*>(widget)->model());
    return {*records, *widget, RecordWork::Shown::AlongWindow};
}

// Shows what `work` gives on the widget's records through `reset` (the
// control's ResetItems): nothing when the widget went while it ran, and its
// records with it.
template <class Work, class Reset>
void ShowOutcome(QWidget* widget, const Work& work, const Reset& reset) {
    RecordWork records = WorkOn(widget);
    try {
        const RecordWork::Outcome outcome = work(records);
        reset([&] { records.Apply(outcome); });
    } catch (const RecordWork::HostGone&) {
    }
}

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
// goes on painting meanwhile (ResponsiveWork), and the sorted records are
// shown in one reset of the widget's records, entries and values together.
void TQVComboBox::SortLists() {
    ShowOutcome(
        Handle(), [](RecordWork& work) { return work.Sort(); },
        [this](const std::function<void()>& apply) { ResetItems(apply); });
}

void TQVComboBox::LoadListsFromFile(const String& fileName) {
    ShowOutcome(
        Handle(), [&](RecordWork& work) { return work.Load(fileName); },
        [this](const std::function<void()>& apply) { ResetItems(apply); });
}

// The save runs away from the window too, which goes on painting meanwhile; a
// widget deleted meanwhile leaves the file saved all the same.
void TQVComboBox::SaveListsToFile(const String& fileName) {
    RecordWork work = WorkOn(Handle());
    try {
        work.Save(fileName);
    } catch (const RecordWork::HostGone&) {
    }
}

} // namespace qv
