// SPDX-License-Identifier: MIT
#include <qvcombobox/TStrings.h>

#include "private/TextFile.h"

namespace qv {

struct TStrings::Private {
    int updateCount = 0;
};

TStrings::TStrings() : d(std::make_unique<Private>()) {}

TStrings::~TStrings() = default;

void TStrings::AddStrings(const TStrings* source) {
    AddAll(source->AllLines());
}

// A null source fails the cast too and goes on to the base, which raises. AllLines returns its own
// list, taken before SetAll clears anything, so a list can be assigned to itself.
void TStrings::Assign(const TPersistent* source) {
    if (const auto* strings = dynamic_cast<const TStrings*>(source)) {
        SetAll(strings->AllLines());
        return;
    }
    TPersistent::Assign(source);
}

// Works through Count and Get alone, one line at a time.
LineList TStrings::AllLines() const {
    LineList lines;
    const int n = Count();
    lines.Reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        lines.Add(Get(i));
    return lines;
}

void TStrings::AddAll(const LineList& lines) {
    const UpdateScope updating(*this);
    for (size_t i = 0; i < lines.Count(); ++i)
        Add(String(lines[i]));
}

void TStrings::SetAll(const LineList& lines) {
    const UpdateScope updating(*this);
    Clear();
    AddAll(lines);
}

void TStrings::BeginUpdate() {
    // Calls nest: Begin, Begin, End, End reports true at the first and false at the last. Each
    // BeginUpdate needs its EndUpdate.
    if (d->updateCount++ == 0)
        SetUpdateState(true);
}

void TStrings::EndUpdate() {
    if (--d->updateCount == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::LoadFromFile(const String& fileName) {
    // The file is read in full before SetAll runs, so a failed read leaves the lines as they were.
    SetAll(ReadTextFile(fileName));
}

void TStrings::SaveToFile(const String& fileName) const {
    WriteTextFile(fileName, ToVector());
}

} // namespace qv
