// SPDX-License-Identifier: MIT
#pragma once

#include "TControl.h"

namespace qv {

// A flat button worked with the mouse only: no border until the pointer is over
// it, a raised edge then, a sunken edge with the caption one pixel right and down
// while pressed. OnClick fires when the left button, pressed over it, is
// released over it.
class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TComponent* owner);
    String ClassName() const override { return "TSpeedButton"; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool flat);
    // The visual state, for tests and screenshots.
    enum class State { Up, Hot, Down };
    State ButtonState() const;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void ApplyCaption() override;

private:
    bool FFlat = false;
};

} // namespace qv
