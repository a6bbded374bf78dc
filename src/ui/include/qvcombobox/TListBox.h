// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/TStrings.h>
#include <qvcombobox/TWinControl.h>

#include <memory>

class QListView;

namespace qv {

// A list of lines with at most one selected. Its lines live in the Qt widget,
// made with its parent window; filling it is one bulk step with one repaint.
class QV_EXPORT TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* owner);
    ~TListBox() override;
    static constexpr const char* TypeName = "TListBox";
    String ClassName() const override { return TypeName; }

    TStrings* Items();

    // -1 when no line is selected. Setting an index outside the lines selects
    // nothing. Never fires OnClick, which fires only when the user selects a line
    // with the mouse or the keyboard.
    int ItemIndex();
    void SetItemIndex(int index);

    int ItemHeight() const;
    void SetItemHeight(int height);

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    class Host;
    class View;
    QListView* ListView();
    void UserSelected();

    struct Private;
    const std::unique_ptr<Private> d;
};

} // namespace qv
