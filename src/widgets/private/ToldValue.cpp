// SPDX-License-Identifier: MIT
#include "private/ToldValue.h"

namespace qv {

std::string_view ToldValue::At(const LineList& values, int row) {
    return row >= 0 && size_t(row) < values.Count() ? values[size_t(row)] : std::string_view();
}

std::string_view ToldValue::Told() const {
    return FRow >= 0 ? FShared[size_t(FRow)] : std::string_view(FCopy);
}

void ToldValue::Keep(const LineList& values, int row) {
    const std::string_view value = At(values, row);
    if (value.size() <= MostCopied)
        return Keep(value);
    FShared = values;
    FRow = row;
    FCopy.clear();
    FCopy.shrink_to_fit();
}

void ToldValue::Keep(std::string_view value) {
    FCopy.assign(value); // first, so that running out of memory keeps the value told
    FShared = LineList();
    FRow = -1;
}

bool ToldValue::Is(const LineList& values, int row) {
    const std::string_view value = At(values, row), told = Told();
    if (value.data() == told.data() && value.size() == told.size())
        return true;
    if (value != told)
        return false;
    if (FRow >= 0)
        Keep(values, row); // the same bytes held elsewhere: the old ones are let go
    return true;
}

} // namespace qv
