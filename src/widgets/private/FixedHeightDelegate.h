// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// Draws list lines at a fixed height, as list boxes and drop-down lists store it.

#include <QStyledItemDelegate>

namespace qv {

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(QObject* parent, int height)
        : QStyledItemDelegate(parent), FHeight(height) {}
    void SetHeight(int height) { FHeight = height; }
    // A line's height is the same for every line, and the width of none
    // (asked for the height alone) is not measured.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!index.isValid())
            return {0, FHeight};
        return {QStyledItemDelegate::sizeHint(option, index).width(), FHeight};
    }

private:
    int FHeight;
};

} // namespace qv
