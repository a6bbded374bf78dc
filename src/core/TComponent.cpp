// SPDX-License-Identifier: MIT
#include <qvcombobox/TComponent.h>

#include <qvcombobox/Exception.h>

#include <algorithm>
#include <vector>

namespace qv {

struct TComponent::Private {
    TComponent* owner;
    String name;
    std::vector<TComponent*> components;
};

// An owned component must come from new, since its owner deletes it in DestroyComponents.
TComponent::TComponent(TComponent* owner) : d(new Private{owner, {}, {}}) {
    if (owner)
        owner->d->components.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    // The owner is null when DestroyComponents is deleting this child; it is already off the list
    // then, and ComponentRemoved is not called.
    if (TComponent* owner = d->owner) {
        auto& siblings = owner->d->components;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        // Runs after the erase, so the owner no longer lists the child, whose derived parts are
        // already destroyed.
        owner->ComponentRemoved(this);
    }
}

const String& TComponent::Name() const {
    return d->name;
}

void TComponent::SetName(const String& name) {
    d->name = name;
}

TComponent* TComponent::Owner() const {
    return d->owner;
}

int TComponent::ComponentCount() const {
    return static_cast<int>(d->components.size());
}

TComponent* TComponent::Components(int index) const {
    CheckListIndex(index, d->components.size());
    return d->components[size_t(index)];
}

void TComponent::DestroyComponents() {
    auto& components = d->components;
    // Looks at the list afresh each round and detaches the child before deleting it, so a child's
    // destructor may remove siblings meanwhile.
    while (!components.empty()) {
        TComponent* child = components.back();
        components.pop_back();
        child->d->owner = nullptr;
        delete child;
    }
}

// Searches direct children only, in the order they were added; the first exact match wins.
TComponent* TComponent::FindComponent(const String& name) const {
    for (TComponent* c : d->components)
        if (c->Name() == name)
            return c;
    return nullptr;
}

} // namespace qv
