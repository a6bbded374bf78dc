// SPDX-License-Identifier: MIT
#pragma once

#include "TControl.h"

namespace qv {

// A caption on the form's background; sized to its caption while AutoSize is on.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    String ClassName() const override { return "TLabel"; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    // The control the label names, for screen readers (its buddy).
    void SetFocusControl(TWinControl* control);

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void InitWidget() override;
    void ApplyCaption() override;
    void ApplyFont() override;

private:
    void FitCaption();
    bool FAutoSize = true;
    TWinControl* FFocusControl = nullptr;
};

} // namespace qv
