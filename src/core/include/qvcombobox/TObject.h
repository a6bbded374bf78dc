// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/SysUtils.h>

namespace qv {

// Root of the class library's objects; every class answers with its own name.
class QV_EXPORT TObject {
public:
    virtual ~TObject() = default;
    static constexpr const char* TypeName = "TObject";
    virtual String ClassName() const { return TypeName; }
};

} // namespace qv
