// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include <QFocusFrame>

namespace qv {

// The frame around the control that has the keyboard focus in one window, just
// outside it, in the control's highlight colour made to stand out from what
// lies under the frame by at least 3:1 (WCAG 2.4.7 and 1.4.11), in any theme.
// The style's own marks of focus (a caret, a field's outline) are faint or
// missing for lists and memos; this one is plain for every control. It follows
// the focus by itself.
class FocusFrame : public QFocusFrame {
public:
    explicit FocusFrame(QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Follow(QWidget* focused);

    QWidget* const FWindow;
};

} // namespace qv
