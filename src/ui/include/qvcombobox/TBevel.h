// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/TControl.h>

namespace qv {

/// A lowered box frame drawn around its rectangle, behind the controls in it.
class QV_EXPORT TBevel : public TControl {
public:
    /// A bevel owned by `owner`.
    explicit TBevel(TComponent* owner);
    /// The class name.
    static constexpr const char* TypeName = "TBevel";
    String ClassName() const override { return TypeName; }

protected:
    QWidget* CreateWidget(QWidget* parent) override;
};

} // namespace qv
