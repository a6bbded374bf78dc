// SPDX-License-Identifier: MIT
#include <qvcombobox/TStrings.h>

#include "private/TextFile.h"

namespace qv {

struct TStrings::Private {
    int FUpdateCount = 0;
};

TStrings::TStrings() : d(std::make_unique<Private>()) {}

TStrings::~TStrings() = default;

void TStrings::AddStrings(const TStrings* source) {
    AddAll(source->AllLines());
}

void TStrings::Assign(const TPersistent* source) {
    if (const auto* strings = dynamic_cast<const TStrings*>(source)) {
        SetAll(strings->AllLines());
        return;
    }
    TPersistent::Assign(source);
}

TLines TStrings::AllLines() const {
    TLines lines;
    const int n = Count();
    lines.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        lines.push_back(Get(i));
    return lines;
}

void TStrings::AddAll(const TLines& lines) {
    const UpdateScope updating(*this);
    for (size_t i = 0; i < lines.size(); ++i)
        Add(String(lines[i]));
}

void TStrings::SetAll(const TLines& lines) {
    const UpdateScope updating(*this);
    Clear();
    AddAll(lines);
}

void TStrings::BeginUpdate() {
    if (d->FUpdateCount++ == 0)
        SetUpdateState(true);
}

void TStrings::EndUpdate() {
    if (--d->FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::LoadFromFile(const String& fileName) {
    SetAll(ReadTextFile(fileName));
}

void TStrings::SaveToFile(const String& fileName) const {
    WriteTextFile(fileName, ToVector());
}

} // namespace qv
