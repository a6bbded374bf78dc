// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/TObject.h>

namespace qv {

/// An object that can copy another into itself.
class QV_EXPORT TPersistent : public TObject {
public:
    /// The class name.
    static constexpr const char* TypeName = "TPersistent";
    String ClassName() const override { return TypeName; }

    /// Copies `source` into this object; a source that cannot be copied (or none)
    /// raises EConvertError "Cannot assign a <source class> to a <this class>".
    virtual void Assign(const TPersistent* source);

protected:
    /// Lets `source`'s class copy itself into `dest`; false when it cannot.
    virtual bool AssignTo(TPersistent* dest) const;
};

} // namespace qv
