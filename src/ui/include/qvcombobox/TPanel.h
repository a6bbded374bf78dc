// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/TWinControl.h>

#include <memory>

namespace qv {

enum class TBevelCut { bvNone, bvLowered, bvRaised };

/// A filled box with its caption centred on one line; never takes the focus.
class QV_EXPORT TPanel : public TWinControl {
public:
    /// A panel owned by `owner`.
    explicit TPanel(TComponent* owner);
    ~TPanel() override;
    /// The class name.
    static constexpr const char* TypeName = "TPanel";
    String ClassName() const override { return TypeName; }
    /// The outer bevel.
    TBevelCut BevelOuter() const;
    /// Sets the outer bevel.
    void SetBevelOuter(TBevelCut bevel);

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void InitWidget() override;
    void ApplyCaption() override;

private:
    void ApplyBevel();
    struct Private;
    Private* const d; // kept by TControl until the widget has gone
};

} // namespace qv
