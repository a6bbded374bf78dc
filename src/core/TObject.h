// SPDX-License-Identifier: MIT
#pragma once

#include "SysUtils.h"

namespace qv {

// Root of the class library's objects; every class answers with its own name.
class TObject {
public:
    virtual ~TObject() = default;
    virtual String ClassName() const { return "TObject"; }
};

} // namespace qv
