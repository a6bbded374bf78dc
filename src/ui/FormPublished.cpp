// SPDX-License-Identifier: MIT
#include <qvcombobox/FormPublished.h>

#include <map>

namespace qv {

struct FormPublished::Private {
    std::map<String, FieldFiller> FFields;
    std::map<String, TNotifyEvent> FMethods;
};

FormPublished::FormPublished() : d(std::make_unique<Private>()) {}

FormPublished::~FormPublished() = default;

void FormPublished::AddFieldFiller(const String& name, FieldFiller filler) {
    d->FFields[name] = std::move(filler);
}

void FormPublished::AddMethod(const String& name, TNotifyEvent method) {
    d->FMethods[name] = std::move(method);
}

FormPublished::Fill FormPublished::FillField(const String& name, TComponent* component) const {
    const auto field = d->FFields.find(name);
    if (field == d->FFields.end())
        return Fill::NoSuchField;
    return field->second(component) ? Fill::Filled : Fill::WrongClass;
}

std::vector<String> FormPublished::FieldNames() const {
    std::vector<String> names;
    for (const auto& field : d->FFields)
        names.push_back(field.first);
    return names;
}

const TNotifyEvent* FormPublished::FindMethod(const String& name) const {
    const auto method = d->FMethods.find(name);
    return method == d->FMethods.end() ? nullptr : &method->second;
}

} // namespace qv
