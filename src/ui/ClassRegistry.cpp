// SPDX-License-Identifier: MIT
#include <qvcombobox/ClassRegistry.h>

#include <qvcombobox/Exception.h>

namespace qv {

struct ClassRegistry::Private {
    std::map<String, ClassInfo> classes;
};

ClassRegistry::ClassRegistry() : d(std::make_unique<Private>()) {}

ClassRegistry::~ClassRegistry() = default;

ClassRegistry& ClassRegistry::Instance() {
    // Never destroyed: classes register from static initializers of any
    // library, and forms may be built until the very end of the program, after
    // any function-local static would be gone.
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

void ClassRegistry::Register(ClassInfo info) {
    const String name = info.name;
    d->classes[name] = std::move(info);
}

const ClassInfo* ClassRegistry::Find(const String& className) const {
    const auto it = d->classes.find(className);
    return it == d->classes.end() ? nullptr : &it->second;
}

const PropertySetter* ClassRegistry::FindProperty(const String& className,
                                                  const String& property) const {
    for (const ClassInfo* info = Find(className); info; info = Find(info->parent)) {
        const auto it = info->properties.find(property);
        if (it != info->properties.end())
            return &it->second;
    }
    return nullptr;
}

} // namespace qv
