// SPDX-License-Identifier: MIT
#include "FormPublished.h"

namespace qv {

FormPublished::Fill FormPublished::FillField(const String& name, TComponent* component) const {
    const auto field = FFields.find(name);
    if (field == FFields.end())
        return Fill::NoSuchField;
    return field->second(component) ? Fill::Filled : Fill::WrongClass;
}

std::vector<String> FormPublished::FieldNames() const {
    std::vector<String> names;
    for (const auto& field : FFields)
        names.push_back(field.first);
    return names;
}

const TNotifyEvent* FormPublished::FindMethod(const String& name) const {
    const auto method = FMethods.find(name);
    return method == FMethods.end() ? nullptr : &method->second;
}

} // namespace qv
