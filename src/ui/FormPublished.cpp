// SPDX-License-Identifier: MIT
#include <qvcombobox/FormPublished.h>

#include <map>

namespace qv {

// What a form has published, by name. Adding a name a second time replaces its earlier entry.
struct FormPublished::Private {
    std::map<String, FieldFiller> fields;
    std::map<String, TNotifyEvent> methods;
};

FormPublished::FormPublished() : d(std::make_unique<Private>()) {}

FormPublished::~FormPublished() = default;

void FormPublished::AddFieldFiller(const String& name, FieldFiller filler) {
    d->fields[name] = std::move(filler);
}

void FormPublished::AddMethod(const String& name, TNotifyEvent method) {
    d->methods[name] = std::move(method);
}

// Tells a name nobody published from a published field whose filler refused the component, so the
// caller can ignore the one and report the other.
FormPublished::Fill FormPublished::FillField(const String& name, TComponent* component) const {
    const auto field = d->fields.find(name);
    if (field == d->fields.end())
        return Fill::NoSuchField;
    return field->second(component) ? Fill::Filled : Fill::WrongClass;
}

// The names come in the map's sorted order, not in the order they were added.
std::vector<String> FormPublished::FieldNames() const {
    std::vector<String> names;
    for (const auto& field : d->fields)
        names.push_back(field.first);
    return names;
}

// The pointer leads into the map: adding the same name again changes what it points to.
const TNotifyEvent* FormPublished::FindMethod(const String& name) const {
    const auto method = d->methods.find(name);
    return method == d->methods.end() ? nullptr : &method->second;
}

} // namespace qv
