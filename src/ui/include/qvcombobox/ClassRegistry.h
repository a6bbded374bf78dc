// SPDX-License-Identifier: MIT
#pragma once

/// \file
/// What a form description may name: the classes it may create and, for each
/// class, the properties it may set. A class inherits the properties of its parent.

#include <qvcombobox/FormValues.h>
#include <qvcombobox/QVExport.h>

#include <functional>
#include <map>
#include <memory>
#include <type_traits>

namespace qv {

/// A class that form descriptions may name.
struct ClassInfo {
    /// The class name (its TypeName).
    String name;
    String parent;                                        ///< "" for a root class
    std::function<TComponent*(TComponent* owner)> create; ///< empty: cannot be created
    /// The setters of the properties it adds, by name.
    std::map<String, PropertySetter> properties;
};

/// The classes that form descriptions may name, by class name.
class QV_EXPORT ClassRegistry {
public:
    /// The one registry of the program.
    static ClassRegistry& Instance();

    /// Whether a description may make objects of the class by its name, or
    /// only set the properties of one that exists (a form, the root of its
    /// own description).
    enum class Creation { ByName, Never };

    /// Registers T under its class name (T::TypeName) as a kind of Parent (none
    /// for a root class), with the properties it adds to its parent's.
    template <class T, class Parent = void>
    void Register(std::map<String, PropertySetter> properties,
                  Creation creation = Creation::ByName) {
        ClassInfo info;
        info.name = T::TypeName;
        if constexpr (!std::is_void_v<Parent>) {
            static_assert(std::is_base_of_v<Parent, T>, "a class registers as a kind of its base");
            info.parent = Parent::TypeName;
        }
        if constexpr (std::is_constructible_v<T, TComponent*>)
            if (creation == Creation::ByName)
                info.create = [](TComponent* owner) -> TComponent* { return new T(owner); };
        info.properties = std::move(properties);
        Register(std::move(info));
    }
    /// Registers a class; a later registration of the same name replaces it.
    void Register(ClassInfo info);
    /// The class of that name; null if none.
    const ClassInfo* Find(const String& className) const;
    /// The setter of `property` for `className` or one of its ancestors; null if none.
    const PropertySetter* FindProperty(const String& className, const String& property) const;

private:
    ClassRegistry();
    ~ClassRegistry();
    struct Private;
    const std::unique_ptr<Private> d;
};

/// Registers the class library's own controls and form; the application object
/// does it when it is made, so that the registry itself knows no control.
QV_EXPORT void RegisterStandardClasses(ClassRegistry& registry);

} // namespace qv
