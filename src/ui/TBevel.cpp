// SPDX-License-Identifier: MIT
#include <qvcombobox/TBevel.h>

#include "private/ClassRegistration.h"
#include "private/QtConversions.h"

#include <QFrame>

namespace qv {

TBevel::TBevel(TComponent* owner) : TControl(owner) {
    SetBounds(0, 0, 50, 50);
}

QWidget* TBevel::CreateWidget(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setLineWidth(1);
    // Clicks go through the frame to whatever lies under it.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->setProperty(DecorationProperty, true);
    // Puts the frame beneath the siblings that exist already, so it does not cover them.
    frame->lower();
    return frame;
}

// Adds no property of its own; those of TControl are found through the parent.
template <> void RegisterClass<TBevel>(ClassRegistry& r) {
    r.Register<TBevel, TControl>({});
}

} // namespace qv
