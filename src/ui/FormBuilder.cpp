/*
 * Turns the node tree of a description into the components of one form. Build checks the root's
 * class, names the form and sets its properties, then BuildChild goes through the children depth
 * first, creating each component with the form as owner and the enclosing control as parent. Both
 * hand their node to SetProperties, which finds setters in ClassRegistry and passes them this
 * object, so that an event setter can ask Method for a published method.
 */
#include "FormBuilder.h"

#include "Exception.h"
#include "TForm.h"

namespace {
[[noreturn]] void Fail(int line, const String& message) {
    throw EParserError("Line " + IntToStr(line) + ": " + message);
}
} // namespace

void FormBuilder::Build(const FormNode& root) {
    if (root.className != FForm.ClassName())
        Fail(root.line, "Class " + root.className + " is not " + FForm.ClassName());
    FForm.SetName(root.objectName);
    // The lookup starts at "TForm", not at root.className: the form's own class need not be
    // registered.
    SetProperties(&FForm, "TForm", root);
    for (const FormNode& child : root.children)
        BuildChild(child, &FForm);
}

void FormBuilder::BuildChild(const FormNode& node, TWinControl* parent) {
    const ClassInfo* info = ClassRegistry::Instance().Find(node.className);
    if (!info || !info->create)
        Fail(node.line, "Class " + node.className + " not found");
    TComponent* component = info->create(&FForm);
    component->SetName(node.objectName);
    if (auto* control = dynamic_cast<TControl*>(component))
        control->SetParent(parent);
    SetProperties(component, node.className, node);
    // A name without a published field is fine; only a field whose filler refuses the component is
    // an error.
    const auto field = FForm.FFields.find(node.objectName);
    if (field != FForm.FFields.end() && !field->second(component))
        Fail(node.line, "Field " + node.objectName + " is no " + node.className);
    // Checked inside the loop, so a component that can hold no controls passes as long as its node
    // has no children.
    auto* container = dynamic_cast<TWinControl*>(component);
    for (const FormNode& child : node.children) {
        if (!container)
            Fail(child.line, node.objectName + " cannot hold controls");
        BuildChild(child, container);
    }
}

void FormBuilder::SetProperties(TComponent* target, const String& className, const FormNode& node) {
    for (const FormProperty& property : node.properties) {
        const PropertySetter* setter =
            ClassRegistry::Instance().FindProperty(className, property.name);
        if (!setter)
            Fail(property.line, "Unknown property " + className + "." + property.name);
        try {
            (*setter)(target, property.value, *this);
        } catch (const EParserError& e) {
            Fail(property.line, e.Message());
        } catch (const EMethodNotFound& e) {
            Fail(property.line, e.Message());
        }
    }
}

TNotifyEvent FormBuilder::Method(const String& name) const {
    const auto it = FForm.FMethods.find(name);
    if (it == FForm.FMethods.end())
        throw EMethodNotFound("Method " + name + " not found");
    return it->second;
}
