#include "Exception.h"

void RaiseListIndexError(int index) {
    throw EStringListError(Format(Msg::ListIndexError, {IntToStr(index)}));
}
