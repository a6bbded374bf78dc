// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/TControl.h>

#include <memory>

namespace qv {

/// A control that can hold other controls and take the keyboard focus.
///
/// Ownership: it does not own its child controls (their owner does; a form owns
/// what it holds), but when it is destroyed it first destroys what it owns, then
/// deletes the widgets of the children that remain, before its own window.
class QV_EXPORT TWinControl : public TControl {
public:
    /// A windowed control owned by `owner`.
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    /// The class name.
    static constexpr const char* TypeName = "TWinControl";
    String ClassName() const override { return TypeName; }

    /// The number of controls placed in this one.
    int ControlCount() const;
    /// Raises EStringListError "List index out of bounds (<index>)" past the ends.
    TControl* Controls(int index) const;

    /// The control's place in its parent's tab order.
    int TabOrder() const;
    /// Moves the control to place `order` of the tab order.
    void SetTabOrder(int order);
    /// Whether Tab stops at the control.
    bool TabStop() const;
    /// Lets Tab stop at the control (true) or pass it.
    void SetTabStop(bool tabStop);
    /// Whether the control has the keyboard focus.
    bool Focused() const;
    /// Gives the control the keyboard focus.
    void SetFocus();

protected:
    void InitWidget() override;
    void ApplyFont() override;
    /// Also the children that show this control's colour.
    void ApplyColor() override;
    /// Moves and stretches the children by their anchors after the client area
    /// changed by (dw, dh) stored pixels.
    void AlignControls(int dw, int dh);
    /// Puts the children that take the focus into their tab order.
    void ApplyTabOrder();

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    struct Private;
    Private* const d; // kept by TControl until the widget has gone
};

} // namespace qv
