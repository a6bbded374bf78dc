// SPDX-License-Identifier: MIT
#include <qvcombobox/FormNode.h>

namespace qv {

String FormValue::KindName() const {
    switch (kind) {
    case Kind::Integer:
        return "integer";
    case Kind::String:
        return "string";
    case Kind::Ident:
        return "identifier";
    case Kind::Set:
        return "set";
    case Kind::List:
        return "list";
    }
    // A kind with no case above ends up here, so there is text for it too.
    return "value";
}

String LineMessage(int line, const String& what) {
    return "Line " + IntToStr(line) + ": " + what;
}

} // namespace qv
