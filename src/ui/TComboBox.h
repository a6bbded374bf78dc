// SPDX-License-Identifier: MIT
#pragma once

#include "TStrings.h"
#include "TWinControl.h"

#include <memory>

class QComboBox;

namespace qv {

class TModelStrings;

enum class TComboBoxStyle { csDropDown, csDropDownList };

// A drop-down combo box: an edit field above a list of entries. Its entries, its
// selection and its edit text live in the Qt widget, made with its parent window.
class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;
    String ClassName() const override { return "TComboBox"; }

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
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int count);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int length);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int height);

    // Fires when the user picks an entry (after OnClick) or edits the text.
    TNotifyEvent OnChange;

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    class Host;
    QComboBox* Combo();
    void ApplyMaxLength();
    void UserEdited(QComboBox* combo);

    std::unique_ptr<Host> FHost;
    std::unique_ptr<TModelStrings> FItems;
    String FText;
    int FDropDownCount = 8;
    int FMaxLength = 0;
    int FItemHeight = 16;
};

} // namespace qv
