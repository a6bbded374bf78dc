#include "QVComboBox.h"

#include "ClassRegistry.h"
#include "Exception.h"
#include "LineComparison.h"
#include "ListsFormat.h"
#include "TextFile.h"

namespace {

const bool registered = [] {
    using namespace FormValues;
    ClassRegistry::Instance().Register(
        {"TQVComboBox",
         "TComboBox",
         [](TComponent* owner) { return new TQVComboBox(owner); },
         {{"ValueList.Strings",
           Setter<TQVComboBox, std::vector<String>>(&Lines,
                                                    [](TQVComboBox* c, std::vector<String> v) {
                                                        c->ValueList()->SetAll(std::move(v));
                                                    })},
          {"Actual", ReadOnly()},
          {"ActualInt", ReadOnly()},
          {"Count", ReadOnly()}}});
    return true;
}();

} // namespace

TQVComboBox::TQVComboBox(TComponent* owner)
    : TComboBox(owner), FValueList(std::make_unique<TStringList>()) {}

TQVComboBox::~TQVComboBox() {
    FValueList.reset();
}

String TQVComboBox::Actual() {
    FActual.clear();
    const int index = ItemIndex();
    if (FValueList && index != -1 && FValueList->Count() > index)
        FActual = FValueList->Strings(index);
    return FActual;
}

int TQVComboBox::ActualInt() const {
    return StrToIntDef(FActual, 0);
}

int TQVComboBox::Count() const {
    return FValueList ? FValueList->Count() : 0;
}

TStrings* TQVComboBox::ValueList() const {
    return FValueList.get();
}

void TQVComboBox::SetValueList(const TPersistent* source) {
    if (FValueList)
        FValueList->Assign(source);
}

void TQVComboBox::ClearLists() {
    Items()->Clear();
    if (FValueList)
        FValueList->Clear();
}

void TQVComboBox::SortLists() {
    const std::vector<String>& values = FValueList->Lines();
    static const String none;
    auto valueOf = [&](size_t i) -> const String& { return i < values.size() ? values[i] : none; };

    // Everything is sorted into copies first, so that running out of memory leaves
    // both lists as they were.
    std::vector<String> sortedEntries, sortedValues;
    TakingLines([&] {
        std::vector<String> entries = Items()->ToVector();
        const size_t n = entries.size();
        // Each record is ordered by its paired line, composed when its key is made.
        const std::vector<size_t> order =
            TLineComparison().SortedOrder(n, [&](size_t i, String& scratch) {
                scratch.assign(entries[i]);
                scratch += ';';
                scratch += valueOf(i);
                return std::string_view(scratch);
            });
        sortedEntries.reserve(n);
        sortedValues.reserve(std::max(n, values.size()));
        for (size_t i : order) {
            sortedEntries.push_back(std::move(entries[i]));
            sortedValues.push_back(valueOf(i));
        }
        for (size_t i = n; i < values.size(); ++i)
            sortedValues.push_back(values[i]);
    });

    RecreateWnd();
    Items()->SetAll(std::move(sortedEntries));
    FValueList->SetAll(std::move(sortedValues));
}

void TQVComboBox::LoadListsFromFile(const String& fileName) {
    if (!FValueList)
        return;
    std::vector<String> entries = ReadTextFile(fileName);
    std::vector<String> values = TakingLines([&] { return SplitPairedLines(entries); });
    Items()->SetAll(std::move(entries));
    FValueList->SetAll(std::move(values));
}

void TQVComboBox::SaveListsToFile(const String& fileName) {
    if (!FValueList)
        return;
    const std::vector<String> entries = TakingLines([&] { return Items()->ToVector(); });
    const std::vector<String>& values = FValueList->Lines();
    if (values.size() < entries.size())
        RaiseListIndexError(static_cast<int>(values.size()));
    WriteTextFile(fileName, TakingLines([&] { return PairedLines(entries, values); }));
}
