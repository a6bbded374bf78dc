// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/SysUtils.h>

namespace qv {

/// Root of the class library's objects; every class answers with its own name.
class QV_EXPORT TObject {
public:
    virtual ~TObject() = default;
    /// The class name.
    static constexpr const char* TypeName = "TObject";
    /// The name of the object's class (its TypeName).
    virtual String ClassName() const { return TypeName; }
};

} // namespace qv
