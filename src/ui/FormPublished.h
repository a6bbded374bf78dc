// SPDX-License-Identifier: MIT
#pragma once

// What a form publishes to its description: the fields that objects of the
// description fill by name, and the methods that events name. The form builder
// sees a form through this and nothing else.

#include "TControl.h"

#include <functional>
#include <map>
#include <vector>

namespace qv {

class FormPublished {
public:
    enum class Fill { Filled, NoSuchField, WrongClass };

    template <class T> void AddField(const String& name, T*& field) {
        FFields[name] = [&field](TComponent* c) {
            auto* typed = dynamic_cast<T*>(c);
            if (typed)
                field = typed;
            return typed != nullptr;
        };
    }
    void AddMethod(const String& name, TNotifyEvent method) { FMethods[name] = std::move(method); }

    // Puts `component` in the field of that name, when there is one of its class.
    Fill FillField(const String& name, TComponent* component) const;
    std::vector<String> FieldNames() const;
    // The method of that name; null when there is none.
    const TNotifyEvent* FindMethod(const String& name) const;

private:
    std::map<String, std::function<bool(TComponent*)>> FFields;
    std::map<String, TNotifyEvent> FMethods;
};

} // namespace qv
