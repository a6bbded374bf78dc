// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/TStrings.h>
#include <qvcombobox/TWinControl.h>

#include <functional>
#include <memory>

class QListView;

namespace qv {

/// A list of lines with at most one selected. Its lines live in the Qt widget,
/// made with its parent window; filling it is one bulk step with one repaint.
class QV_EXPORT TListBox : public TWinControl {
public:
    /// A list box owned by `owner`.
    explicit TListBox(TComponent* owner);
    ~TListBox() override;
    /// The class name.
    static constexpr const char* TypeName = "TListBox";
    String ClassName() const override { return TypeName; }

    /// The lines, owned by the list box.
    TStrings* Items();

    /// -1 when no line is selected. Setting an index outside the lines selects
    /// nothing. Never fires OnClick, which fires only when the user selects a line
    /// with the mouse or the keyboard.
    int ItemIndex();
    /// Selects line `index` (-1: none), without firing an event.
    void SetItemIndex(int index);

    /// Gives screen readers, after each line's text, what `describe` says of
    /// the line at `index` (its accessible description), asked as they read
    /// it; an empty describer says nothing more.
    void SetLineDescriber(std::function<String(int index)> describe);
    /// The height of a line, in pixels.
    int ItemHeight() const;
    /// Sets the lines' height.
    void SetItemHeight(int height);

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    class Host;
    class View;
    QListView* ListView();
    void UserSelected();

    struct Private;
    Private* const d; // kept by TControl until the widget has gone
};

} // namespace qv
