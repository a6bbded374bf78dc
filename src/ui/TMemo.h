// SPDX-License-Identifier: MIT
#pragma once

#include "TStrings.h"
#include "TWinControl.h"

#include <memory>

namespace qv {

// Editable multi-line text with word wrap and no scroll bars. Its lines are the
// lines of the text; a line that wraps on screen is still one line, and a text
// that ends with a line break has no empty last line.
class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);
    ~TMemo() override;
    String ClassName() const override { return "TMemo"; }

    TStrings* Lines();
    String Text();
    void SetText(const String& text);

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    class Strings;
    std::unique_ptr<Strings> FLines;
    String FText;
    int FTextRevision = -1; // the document's revision that FText holds
};

} // namespace qv
