// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/TStrings.h>
#include <qvcombobox/TWinControl.h>

#include <memory>

class QComboBox;

namespace qv {

enum class TComboBoxStyle { csDropDown, csDropDownList };

// A drop-down combo box: an edit field above a list of entries. Its entries, its
// selection and its edit text live in the Qt widget, made with its parent window.
class QV_EXPORT TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;
    static constexpr const char* TypeName = "TComboBox";
    String ClassName() const override { return TypeName; }

    // The entries. Reading outside them yields ""; an entry the control cannot
    // take raises EOutOfResources; clearing keeps the edit text.
    TStrings* Items();
    void SetItems(const TPersistent* source) { Items()->Assign(source); }

    // -1 when nothing is selected. Setting -1, or an index beyond the entries,
    // leaves nothing selected. Never fires OnClick or OnChange.
    int ItemIndex();
    void SetItemIndex(int index);

    String Text() const;
    void SetText(const String& text);

    TComboBoxStyle Style() const { return TComboBoxStyle::csDropDown; }
    bool Sorted() const { return false; }
    int DropDownCount() const;
    void SetDropDownCount(int count);
    int MaxLength() const;
    void SetMaxLength(int length);
    int ItemHeight() const;
    void SetItemHeight(int height);

    // Fires when the user picks an entry (after OnClick) or edits the text.
    TNotifyEvent OnChange;

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    class Host;
    QComboBox* Combo();
    void UserEdited(QComboBox* combo);

    struct Private;
    const std::unique_ptr<Private> d;
};

} // namespace qv
