// SPDX-License-Identifier: MIT
#pragma once

#include "QVExport.h"

// What a form description may name: the classes it may create and, for each
// class, the properties it may set. A class inherits the properties of its parent.

#include "FormNode.h"
#include "TControl.h"

#include <functional>
#include <map>
#include <memory>

namespace qv {

class TForm;

// What a property setter may ask of the form being built.
class QV_EXPORT FormContext {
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

class QV_EXPORT ClassRegistry {
public:
    static ClassRegistry& Instance();

    void Register(ClassInfo info);
    const ClassInfo* Find(const String& className) const;
    // The setter of `property` for `className` or one of its ancestors; null if none.
    const PropertySetter* FindProperty(const String& className, const String& property) const;

private:
    ClassRegistry();
    ~ClassRegistry();
    struct Private;
    const std::unique_ptr<Private> d;
};

// Helpers for setters: each raises EParserError for a value of the wrong kind.
namespace FormValues {
QV_EXPORT int Int(const FormValue& v);
// An integer from `min` to `max`; anything else raises EParserError.
QV_EXPORT int IntIn(const FormValue& v, int min, int max);
QV_EXPORT String Str(const FormValue& v);
QV_EXPORT bool Bool(const FormValue& v);
QV_EXPORT String Ident(const FormValue& v);
QV_EXPORT TColor Color(const FormValue& v);
QV_EXPORT TAnchors Anchors(const FormValue& v);
QV_EXPORT bool Bold(const FormValue& v); // a Font.Style set: [], [fsBold]
QV_EXPORT std::vector<String> Lines(const FormValue& v);
// A setter that raises "Property is read-only".
QV_EXPORT PropertySetter ReadOnly();
// A setter for stored settings that this layer accepts and does not need.
QV_EXPORT PropertySetter Ignored();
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
QV_EXPORT void RegisterStandardClasses(ClassRegistry& registry);

} // namespace qv
