// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/TControl.h>

#include <memory>

namespace qv {

/// A caption on the form's background; sized to its caption while AutoSize is on.
class QV_EXPORT TLabel : public TControl {
public:
    /// A label owned by `owner`.
    explicit TLabel(TComponent* owner);
    ~TLabel() override;
    /// The class name.
    static constexpr const char* TypeName = "TLabel";
    String ClassName() const override { return TypeName; }
    /// Whether the label sizes itself to its caption.
    bool AutoSize() const;
    /// Lets the label size itself to its caption (true) or keep its size.
    void SetAutoSize(bool autoSize);
    /// The control the label names, for screen readers (its buddy).
    void SetFocusControl(TWinControl* control);

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void InitWidget() override;
    void ApplyCaption() override;
    void ApplyFont() override;

private:
    void FitCaption();
    struct Private;
    Private* const d; // kept by TControl until the widget has gone
};

} // namespace qv
