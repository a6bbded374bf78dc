// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include "private/DesignFont.h"
#include <qvcombobox/ClassRegistry.h>

#include <set>
#include <vector>

namespace qv {

class FormPublished;
class TWinControl;

// Builds a form's settings and controls from the tree of its description: creates
// each object by class name, sets its properties, puts it in the form's published
// field of the same name and binds events to the form's published methods. Every
// fault of the description is an error that names its line.
class FormBuilder : public FormContext {
public:
    // `form` is the form being built, seen as the container it is.
    FormBuilder(TWinControl& form, const FormPublished& published)
        : FForm(form), FPublished(published) {}
    void Build(const FormNode& root);
    TNotifyEvent Method(const String& name) const override;

private:
    void SetProperties(TComponent* target, const String& className, const FormNode& node);
    void BuildChild(const FormNode& node, TWinControl* parent);
    std::vector<StoredCaption> StoredCaptions() const;

    TWinControl& FForm;
    const FormPublished& FPublished;
    std::set<String> FNames; // of the objects built so far
};

} // namespace qv
