// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/TStrings.h>
#include <qvcombobox/TWinControl.h>

#include <memory>

namespace qv {

/// Editable multi-line text with word wrap and no scroll bars. Its lines are the
/// lines of the text; a line that wraps on screen is still one line, and a text
/// that ends with a line break has no empty last line.
class QV_EXPORT TMemo : public TWinControl {
public:
    /// A memo owned by `owner`.
    explicit TMemo(TComponent* owner);
    ~TMemo() override;
    /// The class name.
    static constexpr const char* TypeName = "TMemo";
    String ClassName() const override { return TypeName; }

    /// The lines of the text, owned by the memo.
    TStrings* Lines();
    /// The whole text: the bytes it was given, or after an edit what the user typed.
    String Text();
    /// Replaces the whole text.
    void SetText(const String& text);

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    class Strings;
    struct Private;
    Private* const d; // kept by TControl until the widget has gone
};

} // namespace qv
