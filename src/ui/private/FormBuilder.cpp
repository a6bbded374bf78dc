// SPDX-License-Identifier: MIT
#include "private/FormBuilder.h"

#include <qvcombobox/Exception.h>
#include <qvcombobox/FormPublished.h>
#include <qvcombobox/TForm.h>
#include <qvcombobox/TLabel.h>
#include <qvcombobox/TWinControl.h>

namespace qv {

namespace {
[[noreturn]] void Fail(int line, const String& message) {
    throw EParserError(LineMessage(line, message));
}
} // namespace

// Works top down: the form's own properties, then each child with its subtree, then the two steps
// that need the whole tree, the font fitting and the check for unfilled fields. An error throws
// out of the middle, leaving the form with what was built so far.
void FormBuilder::Build(const FormNode& root) {
    if (root.className != FForm.ClassName())
        Fail(root.line, "Class " + root.className + " is not " + FForm.ClassName());
    FForm.SetName(root.objectName);
    // The form's name shares one set with its controls' names, so a child that repeats it is
    // refused.
    FNames.insert(root.objectName);
    // A form class of a program's own may register the properties it adds;
    // otherwise it has a form's.
    const String formClass =
        ClassRegistry::Instance().Find(FForm.ClassName()) ? FForm.ClassName() : TForm::TypeName;
    SetProperties(&FForm, formClass, root);
    for (const FormNode& child : root.children)
        BuildChild(child, &FForm);
    // Has to follow the children: the captions are read from labels that already have their
    // properties.
    FitDesignFontTo(StoredCaptions());
    for (const String& field : FPublished.FieldNames())
        if (!FNames.count(field))
            Fail(root.line, "No object fills field " + field);
}

// Calls itself for nested nodes, so an object has its parent and properties before its own
// children are made.
void FormBuilder::BuildChild(const FormNode& node, TWinControl* parent) {
    if (!FNames.insert(node.objectName).second)
        Fail(node.line, "Object name " + node.objectName + " is used twice");
    const ClassInfo* info = ClassRegistry::Instance().Find(node.className);
    if (!info || !info->create)
        Fail(node.line, "Class " + node.className + " not found");
    // The form is passed as owner at any depth; `parent` only says where a control is placed.
    TComponent* component = info->create(&FForm);
    component->SetName(node.objectName);
    if (auto* control = dynamic_cast<TControl*>(component))
        control->SetParent(parent);
    SetProperties(component, node.className, node);
    // Only a field of another class is an error here; other results, such as an object that no
    // field is published for, pass.
    if (FPublished.FillField(node.objectName, component) == FormPublished::Fill::WrongClass)
        Fail(node.line, "Field " + node.objectName + " is no " + node.className);
    // Null for a component that cannot hold controls, which matters only once a child is listed
    // under it.
    auto* container = dynamic_cast<TWinControl*>(component);
    for (const FormNode& child : node.children) {
        if (!container)
            Fail(child.line, node.objectName + " cannot hold controls");
        BuildChild(child, container);
    }
}

// Applies the values in the order they are written, so those before a failing one stay set.
void FormBuilder::SetProperties(TComponent* target, const String& className, const FormNode& node) {
    std::set<String> set;
    for (const FormProperty& property : node.properties) {
        if (!set.insert(property.name).second)
            Fail(property.line, "Property " + property.name + " is set twice");
        const PropertySetter* setter =
            ClassRegistry::Instance().FindProperty(className, property.name);
        if (!setter)
            Fail(property.line, "Unknown property " + className + "." + property.name);
        // A setter knows no line number, so it is added here. Each kind of error keeps its type.
        try {
            (*setter)(target, property.value, *this);
        } catch (const EParserError& e) {
            Fail(property.line, e.Message());
        } catch (const EPropertyError& e) {
            throw EPropertyError(LineMessage(property.line, e.Message()));
        }
    }
}

// The captions of the form's labels that size themselves in the design font,
// with the widths the form stores for them, before any is shown.
std::vector<StoredCaption> FormBuilder::StoredCaptions() const {
    std::vector<StoredCaption> captions;
    for (int i = 0; i < FForm.ComponentCount(); ++i)
        if (const auto* label = dynamic_cast<const TLabel*>(FForm.Components(i));
            label && label->AutoSize() && label->Font().Name == DesignFontName &&
            !label->Caption().empty())
            captions.push_back({label->Caption(), label->Font(), label->Width(), label->Height()});
    return captions;
}

// Throws without a line; when a setter asks for the method, SetProperties adds it.
TNotifyEvent FormBuilder::Method(const String& name) const {
    if (const TNotifyEvent* method = FPublished.FindMethod(name))
        return *method;
    throw EParserError("Method " + name + " not found");
}

} // namespace qv
