// SPDX-License-Identifier: MIT
#pragma once

#include "QVExport.h"
#include "SysUtils.h"

namespace qv {

// Root of the class library's objects; every class answers with its own name.
class QV_EXPORT TObject {
public:
    virtual ~TObject() = default;
    virtual String ClassName() const { return "TObject"; }
};

} // namespace qv
