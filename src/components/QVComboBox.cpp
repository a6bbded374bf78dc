// SPDX-License-Identifier: MIT
#include "QVComboBox.h"

#include "ClassRegistry.h"
#include "Exception.h"
#include "LineComparison.h"
#include "ListsFormat.h"

namespace qv {

namespace {

const bool registered = [] {
    using namespace FormValues;
    ClassRegistry::Instance().Register(
        {"TQVComboBox",
         "TComboBox",
         [](TComponent* owner) { return new TQVComboBox(owner); },
         {{"ValueList.Strings",
           Setter<TQVComboBox, std::vector<String>>(
               &Lines, [](TQVComboBox* c, std::vector<String> v) { c->ValueList()->SetAll(v); })},
          {"Actual", ReadOnly()},
          {"ActualInt", ReadOnly()},
          {"Count", ReadOnly()}}});
    return true;
}();

} // namespace

TQVComboBox::TQVComboBox(TComponent* owner)
    : TComboBox(owner), FValueList(std::make_unique<TStringList>()) {}

String TQVComboBox::Actual() {
    FActual.clear();
    const int index = ItemIndex();
    if (index != -1 && FValueList->Count() > index)
        FActual = FValueList->Strings(index);
    return FActual;
}

int TQVComboBox::ActualInt() const {
    return StrToIntDef(FActual, 0);
}

int TQVComboBox::Count() const {
    return FValueList->Count();
}

TStrings* TQVComboBox::ValueList() const {
    return FValueList.get();
}

void TQVComboBox::SetValueList(const TPersistent* source) {
    FValueList->Assign(source);
}

void TQVComboBox::ClearLists() {
    Items()->Clear();
    FValueList->Clear();
}

void TQVComboBox::SortLists() {
    const TLines entries = Items()->AllLines();
    const TLines values = FValueList->AllLines();
    const size_t n = entries.size();

    // The sorted lists share the lines' bytes; nothing changes until both are
    // made, so running out of memory leaves the lists as they were.
    TLines sortedEntries, sortedValues;
    TakingLines([&] {
        // Each record is ordered by its paired line, composed when its key is made.
        std::vector<size_t> order =
            TLineComparison().SortedOrder(n, [&](size_t i, String& scratch) {
                scratch.assign(entries[i]);
                scratch += ';';
                if (i < values.size())
                    scratch += values[i];
                return std::string_view(scratch);
            });
        sortedEntries = TLines::Select(entries, order);
        for (size_t i = n; i < values.size(); ++i)
            order.push_back(i); // values beyond the last entry stay after the records
        sortedValues = TLines::Select(values, order);
    });

    RecreateWnd();
    Items()->SetAll(sortedEntries);
    FValueList->SetAll(sortedValues);
}

void TQVComboBox::LoadListsFromFile(const String& fileName) {
    const ListsRecords records = ReadListsFile(fileName);
    Items()->SetAll(records.entries);
    FValueList->SetAll(records.values);
}

void TQVComboBox::SaveListsToFile(const String& fileName) {
    const TLines entries = Items()->AllLines();
    const TLines& values = FValueList->Lines();
    if (values.size() < entries.size())
        RaiseListIndexError(static_cast<int>(values.size()));
    WriteListsFile(fileName, entries, values);
}

} // namespace qv
