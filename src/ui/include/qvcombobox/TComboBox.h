// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/TStrings.h>
#include <qvcombobox/TWinControl.h>

#include <memory>

class QComboBox;

namespace qv {

enum class TComboBoxStyle { csDropDown, csDropDownList };

/// A drop-down combo box: an edit field above a list of entries. Its entries, its
/// selection and its edit text live in the Qt widget, made with its parent window.
class QV_EXPORT TComboBox : public TWinControl {
public:
    /// A combo box owned by `owner`.
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;
    /// The class name.
    static constexpr const char* TypeName = "TComboBox";
    String ClassName() const override { return TypeName; }

    /// The entries. Reading outside them yields ""; an entry the control cannot
    /// take raises EOutOfResources; clearing keeps the edit text.
    TStrings* Items();
    /// Replaces the entries with a copy of `source`.
    void SetItems(const TPersistent* source) { Items()->Assign(source); }

    /// -1 when nothing is selected. Setting -1, or an index beyond the entries,
    /// leaves nothing selected. Never fires OnClick or OnChange.
    int ItemIndex();
    /// Selects entry `index` (-1: none), without firing an event.
    void SetItemIndex(int index);

    /// The text in the edit field.
    String Text() const;
    /// Sets the text in the edit field.
    void SetText(const String& text);

    /// The style: always csDropDown (an editable field with a list).
    TComboBoxStyle Style() const { return TComboBoxStyle::csDropDown; }
    /// Whether the entries are kept sorted: never.
    bool Sorted() const { return false; }
    /// The number of entries the drop-down list shows at once.
    int DropDownCount() const;
    /// Sets the drop-down list's height in entries.
    void SetDropDownCount(int count);
    /// The longest text the user may type (0: no limit).
    int MaxLength() const;
    /// Sets the longest text the user may type.
    void SetMaxLength(int length);
    /// The height of an entry in the drop-down list, in pixels.
    int ItemHeight() const;
    /// Sets the entries' height.
    void SetItemHeight(int height);

    /// Fires when the user picks an entry (after OnClick) or edits the text.
    TNotifyEvent OnChange;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    /// For a kind of combo box whose widget is a kind of QComboBox of its own:
    /// `make` makes that widget, which CreateWidget then sets up as it sets up
    /// its own. A widget whose model holds its lines as the class library's
    /// controls do keeps it (the entries are that model's); any other gets one.
    void SetComboMaker(std::function<QComboBox*(QWidget* parent)> make);
    /// For such a kind of combo box, whose widget's model holds more than the
    /// entries: runs `reset`, a change of that model that replaces every entry,
    /// as Items()->SetAll() replaces them: the widget drawn once after it,
    /// nothing selected, the edit text kept, no event fired. What `reset`
    /// raises is raised here, the selection and the edit text as they were.
    void ResetItems(const std::function<void()>& reset);

private:
    class Host;
    QComboBox* Combo();
    void UserEdited(QComboBox* combo);

    struct Private;
    Private* const d; // kept by TControl until the widget has gone
};

} // namespace qv
