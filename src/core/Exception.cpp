// SPDX-License-Identifier: MIT
#include "Exception.h"

#include <climits>

namespace qv {

void RaiseListIndexError(int index) {
    throw EStringListError(Format(Msg::ListIndexError, {IntToStr(index)}));
}

void CheckRoomForLines(size_t have, size_t more) {
    if (have > size_t(INT_MAX) || more > size_t(INT_MAX) - have)
        throw EOutOfResources(Msg::InsertLineError);
}

} // namespace qv
