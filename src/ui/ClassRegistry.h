// SPDX-License-Identifier: MIT
#pragma once

// What a form description may name: the classes it may create and, for each
// class, the properties it may set. A class inherits the properties of its parent.

#include "FormNode.h"
#include "TControl.h"

#include <functional>
#include <map>

namespace qv {

class TForm;

// What a property setter may ask of the form being built.
class FormContext {
public:
    virtual ~FormContext() = default;
    // The form's published method of that name; raises EMethodNotFound.
    virtual TNotifyEvent Method(const String& name) const = 0;
};

using PropertySetter = std::function<void(TComponent*, const FormValue&, const FormContext&)>;

struct ClassInfo {
    String name;
    String parent;                                        // "" for a root class
    std::function<TComponent*(TComponent* owner)> create; // empty: cannot be created
    std::map<String, PropertySetter> properties;
};

class ClassRegistry {
public:
    static ClassRegistry& Instance();

    void Register(ClassInfo info);
    const ClassInfo* Find(const String& className) const;
    // The setter of `property` for `className` or one of its ancestors; null if none.
    const PropertySetter* FindProperty(const String& className, const String& property) const;

private:
    ClassRegistry() = default;
    std::map<String, ClassInfo> FClasses;
};

// Helpers for setters: each raises EParserError for a value of the wrong kind.
namespace FormValues {
int Int(const FormValue& v);
// An integer from `min` to `max`; anything else raises EParserError.
int IntIn(const FormValue& v, int min, int max);
String Str(const FormValue& v);
bool Bool(const FormValue& v);
String Ident(const FormValue& v);
TColor Color(const FormValue& v);
TAnchors Anchors(const FormValue& v);
bool Bold(const FormValue& v); // a Font.Style set: [], [fsBold]
std::vector<String> Lines(const FormValue& v);
// A setter that raises "Property is read-only".
PropertySetter ReadOnly();
// A setter for stored settings that this layer accepts and does not need.
PropertySetter Ignored();
// Setters that call `setter` on the object cast to T with the converted value.
template <class T, class V>
PropertySetter Setter(V (*convert)(const FormValue&), std::function<void(T*, V)> setter) {
    return [convert, setter](TComponent* c, const FormValue& v, const FormContext&) {
        setter(static_cast<T*>(c), convert(v));
    };
}
} // namespace FormValues

// Registers the class library's own controls and form; the application object
// does it when it is made, so that the registry itself knows no control.
void RegisterStandardClasses(ClassRegistry& registry);

} // namespace qv
