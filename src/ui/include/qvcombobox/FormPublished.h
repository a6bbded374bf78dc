// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>

/// \file
/// What a form publishes to its description: the fields that objects of the
/// description fill by name, and the methods that events name. The form builder
/// sees a form through this and nothing else.

#include <qvcombobox/TControl.h>

#include <functional>
#include <memory>
#include <vector>

namespace qv {

/// The fields and methods a form publishes to its description.
class QV_EXPORT FormPublished {
public:
    /// What FillField did: filled the field, found none of that name, or found one of another
    /// class.
    enum class Fill { Filled, NoSuchField, WrongClass };
    /// Puts a component in the field when it is of the field's class; false when not.
    using FieldFiller = std::function<bool(TComponent*)>;

    FormPublished();
    ~FormPublished();
    FormPublished(const FormPublished&) = delete;
    FormPublished& operator=(const FormPublished&) = delete;

    /// Publishes `field` under `name`: an object of that name and of class T fills it.
    template <class T> void AddField(const String& name, T*& field) {
        AddFieldFiller(name, [&field](TComponent* c) {
            auto* typed = dynamic_cast<T*>(c);
            if (typed)
                field = typed;
            return typed != nullptr;
        });
    }
    /// Publishes a field under `name` through its filler.
    void AddFieldFiller(const String& name, FieldFiller filler);
    /// Publishes `method` under `name`, for the events of the description.
    void AddMethod(const String& name, TNotifyEvent method);

    /// Puts `component` in the field of that name, when there is one of its class.
    Fill FillField(const String& name, TComponent* component) const;
    /// The names of the published fields.
    std::vector<String> FieldNames() const;
    /// The method of that name; null when there is none.
    const TNotifyEvent* FindMethod(const String& name) const;

private:
    struct Private;
    const std::unique_ptr<Private> d;
};

} // namespace qv
