// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/TControl.h>

#include <memory>

namespace qv {

// A control that can hold other controls and take the keyboard focus.
//
// Ownership: it does not own its child controls (their owner does; a form owns
// what it holds), but when it is destroyed it first destroys what it owns, then
// deletes the widgets of the children that remain, before its own window.
class QV_EXPORT TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    static constexpr const char* TypeName = "TWinControl";
    String ClassName() const override { return TypeName; }

    int ControlCount() const;
    // Raises EStringListError "List index out of bounds (<index>)" past the ends.
    TControl* Controls(int index) const;

    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const;
    void SetTabStop(bool tabStop);
    bool Focused() const;
    void SetFocus();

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

    struct Private;
    const std::unique_ptr<Private> d;
};

} // namespace qv
