// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/SysUtils.h>

#include <vector>

namespace qv {

// One value of a form description: 12, 'text', True, [akLeft, akTop] or ('a' 'b').
struct QV_EXPORT FormValue {
    enum class Kind { Integer, String, Ident, Set, List };
    Kind kind = Kind::Integer;
    long long integer = 0;
    String text;               // String and Ident
    std::vector<String> items; // Set (identifiers) and List (strings)

    String KindName() const;
};

struct FormProperty {
    String name; // dotted, as written: Font.Name, Lines.Strings
    FormValue value;
    int line = 0;
};

// One "object Name: TClass ... end" block.
struct FormNode {
    String objectName;
    String className;
    int line = 0;
    std::vector<FormProperty> properties;
    std::vector<FormNode> children;
};

// An error text about line `line` of a form description: "Line 3: <what>".
QV_EXPORT String LineMessage(int line, const String& what);

} // namespace qv
