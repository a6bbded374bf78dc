#include "TStrings.h"

#include "TextFile.h"

void TStrings::AddStrings(const TStrings* source) {
    AddAll(source->ToVector());
}

void TStrings::Assign(const TPersistent* source) {
    if (const auto* strings = dynamic_cast<const TStrings*>(source)) {
        SetAll(strings->ToVector());
        return;
    }
    TPersistent::Assign(source);
}

std::vector<String> TStrings::ToVector() const {
    std::vector<String> lines;
    const int n = Count();
    lines.reserve(n);
    for (int i = 0; i < n; ++i)
        lines.push_back(Get(i));
    return lines;
}

void TStrings::AddAll(std::vector<String> lines) {
    const UpdateScope updating(*this);
    for (const String& line : lines)
        Add(line);
}

void TStrings::SetAll(std::vector<String> lines) {
    const UpdateScope updating(*this);
    Clear();
    AddAll(std::move(lines));
}

void TStrings::BeginUpdate() {
    if (FUpdateCount++ == 0)
        SetUpdateState(true);
}

void TStrings::EndUpdate() {
    if (--FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::LoadFromFile(const String& fileName) {
    SetAll(ReadTextFile(fileName));
}

void TStrings::SaveToFile(const String& fileName) const {
    WriteTextFile(fileName, ToVector());
}
