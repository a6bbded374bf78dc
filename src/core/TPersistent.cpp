// SPDX-License-Identifier: MIT
#include <qvcombobox/TPersistent.h>

#include <qvcombobox/Exception.h>

namespace qv {

void TPersistent::Assign(const TPersistent* source) {
    // The source is asked to copy itself into this object; a null source or a refusal ends in
    // EConvertError.
    if (source && source->AssignTo(this))
        return;
    const String from = source ? source->ClassName() : "nil";
    throw EConvertError(Format(Msg::AssignError, {from, ClassName()}));
}

bool TPersistent::AssignTo(TPersistent*) const {
    // Refuses by default, which makes Assign raise.
    return false;
}

} // namespace qv
