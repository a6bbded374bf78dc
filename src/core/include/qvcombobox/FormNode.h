// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/SysUtils.h>

#include <vector>

namespace qv {

/// One value of a form description: 12, 'text', True, [akLeft, akTop] or ('a' 'b').
struct QV_EXPORT FormValue {
    /// The kinds of value.
    enum class Kind { Integer, String, Ident, Set, List };
    /// Which kind this value is.
    Kind kind = Kind::Integer;
    /// The number of an Integer.
    long long integer = 0;
    String text;               ///< String and Ident
    std::vector<String> items; ///< Set (identifiers) and List (strings)

    /// The kind's name, for error messages.
    String KindName() const;
};

/// One "Name = value" line of a form description.
struct FormProperty {
    String name; ///< dotted, as written: Font.Name, Lines.Strings
    /// The value set.
    FormValue value;
    /// The line it is written on.
    int line = 0;
};

/// One "object Name: TClass ... end" block.
struct FormNode {
    /// The object's name (the field it fills).
    String objectName;
    /// The class to create.
    String className;
    /// The line of "object".
    int line = 0;
    /// The properties set, in their order.
    std::vector<FormProperty> properties;
    /// The objects inside it, in their order.
    std::vector<FormNode> children;
};

/// An error text about line `line` of a form description: "Line 3: <what>".
QV_EXPORT String LineMessage(int line, const String& what);

} // namespace qv
