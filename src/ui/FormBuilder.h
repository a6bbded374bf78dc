#pragma once

#include "ClassRegistry.h"

class TForm;
class TWinControl;

// Builds a form's settings and controls from the tree of its description: creates
// each object by class name, sets its properties, puts it in the form's published
// field of the same name and binds events to the form's published methods.
// Errors name the line of the description.
class FormBuilder : public FormContext {
public:
    explicit FormBuilder(TForm& form) : FForm(form) {}
    void Build(const FormNode& root);
    TNotifyEvent Method(const String& name) const override;

private:
    void SetProperties(TComponent* target, const String& className, const FormNode& node);
    void BuildChild(const FormNode& node, TWinControl* parent);

    TForm& FForm;
};
