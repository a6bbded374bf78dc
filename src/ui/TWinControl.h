// SPDX-License-Identifier: MIT
#pragma once

#include "TControl.h"

#include <vector>

namespace qv {

// A control that can hold other controls and take the keyboard focus.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    String ClassName() const override { return "TWinControl"; }

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(index); }

    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int order);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool tabStop);
    bool Focused() const;
    void SetFocus();

    // Stand-in for re-creating the native window: Qt widgets keep their state, so
    // entries, selection, edit text and focus all stay as they were.
    void RecreateWnd() {}

protected:
    void InitWidget() override;
    void ApplyFont() override;
    // Also the children that show this control's colour.
    void ApplyColor() override;
    // Moves and stretches the children by their anchors after the client area
    // changed by (dw, dh) stored pixels.
    void AlignControls(int dw, int dh);
    // Puts the children that take the focus into their tab order.
    void ApplyTabOrder();

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    std::vector<TControl*> FControls;
    int FTabOrder = -1;
    bool FTabStop = true;
};

} // namespace qv
