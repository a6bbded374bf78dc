// SPDX-License-Identifier: MIT
#pragma once

#include "TWinControl.h"

namespace qv {

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// A filled box with its caption centred on one line; never takes the focus.
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);
    String ClassName() const override { return "TPanel"; }
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut bevel);

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void InitWidget() override;
    void ApplyCaption() override;

private:
    void ApplyBevel();
    TBevelCut FBevelOuter = TBevelCut::bvRaised;
};

} // namespace qv
