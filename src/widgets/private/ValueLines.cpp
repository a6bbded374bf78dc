// SPDX-License-Identifier: MIT
#include "private/ValueLines.h"

namespace qv {

// Changes the base list first and only then tells the listener the index, so a change that throws
// is never told.
int ValueLines::Add(const String& s) {
    const int index = TStringList::Add(s);
    Changed(index);
    return index;
}

void ValueLines::Clear() {
    TStringList::Clear();
    Changed(0);
}

void ValueLines::AddAll(const LineList& lines) {
    // Taken before the lines go in: with 5 lines held, the listener is told 5.
    const int first = Count();
    TStringList::AddAll(lines);
    Changed(first);
}

void ValueLines::SetAll(const LineList& lines) {
    TStringList::SetAll(lines);
    Changed(0);
}

void ValueLines::Put(int index, const String& s) {
    TStringList::Put(index, s);
    Changed(index);
}

void ValueLines::Changed(int first) const {
    // With no listener set, a change is told to no one.
    if (FListener)
        FListener(first);
}

} // namespace qv
