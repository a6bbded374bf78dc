// SPDX-License-Identifier: MIT
#include <qvcombobox/QVComboBox.h>

#include "LineComparison.h"
#include "ListsFormat.h"
#include <qvcombobox/ClassRegistry.h>
#include <qvcombobox/Exception.h>
#include <qvcombobox/TStringList.h>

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
    TStringList FValueList;
    String FActual;
};

TQVComboBox::TQVComboBox(TComponent* owner) : TComboBox(owner), d(std::make_unique<Private>()) {}

TQVComboBox::~TQVComboBox() = default;

String TQVComboBox::Actual() {
    d->FActual.clear();
    const int index = ItemIndex();
    if (index != -1 && d->FValueList.Count() > index)
        d->FActual = d->FValueList.Strings(index);
    return d->FActual;
}

int TQVComboBox::ActualInt() const {
    return StrToIntDef(d->FActual, 0);
}

int TQVComboBox::Count() const {
    return d->FValueList.Count();
}

TStrings* TQVComboBox::ValueList() const {
    return &d->FValueList;
}

void TQVComboBox::SetValueList(const TPersistent* source) {
    d->FValueList.Assign(source);
}

void TQVComboBox::ClearLists() {
    Items()->Clear();
    d->FValueList.Clear();
}

void TQVComboBox::SortLists() {
    const TLines entries = Items()->AllLines();
    const TLines values = d->FValueList.AllLines();
    const size_t n = entries.size();

    // The sorted lists share the lines' bytes; nothing changes until both are
    // made, so running out of memory leaves the lists as they were.
    TLines sortedEntries, sortedValues;
    OutOfMemoryAsInsertLineError([&] {
        // Each record is ordered by its paired line, composed when its key is made.
        std::vector<uint32_t> order =
            TLineComparison().SortedOrder(n, [&](size_t i, String& scratch) {
                scratch.assign(entries[i]);
                scratch += ';';
                if (i < values.size())
                    scratch += values[i];
                return std::string_view(scratch);
            });
        sortedEntries = TLines::Select32(entries, order);
        for (size_t i = n; i < values.size(); ++i)
            order.push_back(uint32_t(i)); // values beyond the last entry stay after the records
        sortedValues = TLines::Select32(values, order);
    });

    Items()->SetAll(sortedEntries);
    d->FValueList.SetAll(sortedValues);
}

void TQVComboBox::LoadListsFromFile(const String& fileName) {
    const ListsRecords records = ReadListsFile(fileName);
    Items()->SetAll(records.entries);
    d->FValueList.SetAll(records.values);
}

void TQVComboBox::SaveListsToFile(const String& fileName) {
    const TLines entries = Items()->AllLines();
    const TLines& values = d->FValueList.Lines();
    if (values.size() < entries.size())
        RaiseListIndexError(static_cast<int>(values.size()));
    WriteListsFile(fileName, entries, values);
}

} // namespace qv
