// SPDX-License-Identifier: MIT
#include <qvcombobox/TComponent.h>

#include <qvcombobox/Exception.h>

#include <algorithm>
#include <vector>

namespace qv {

struct TComponent::Private {
    TComponent* FOwner;
    String FName;
    std::vector<TComponent*> FComponents;
};

TComponent::TComponent(TComponent* owner) : d(new Private{owner, {}, {}}) {
    if (owner)
        owner->d->FComponents.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (TComponent* owner = d->FOwner) {
        auto& siblings = owner->d->FComponents;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        owner->ComponentRemoved(this);
    }
}

const String& TComponent::Name() const {
    return d->FName;
}

void TComponent::SetName(const String& name) {
    d->FName = name;
}

TComponent* TComponent::Owner() const {
    return d->FOwner;
}

int TComponent::ComponentCount() const {
    return static_cast<int>(d->FComponents.size());
}

TComponent* TComponent::Components(int index) const {
    CheckListIndex(index, d->FComponents.size());
    return d->FComponents[size_t(index)];
}

void TComponent::DestroyComponents() {
    auto& components = d->FComponents;
    while (!components.empty()) {
        TComponent* child = components.back();
        components.pop_back();
        child->d->FOwner = nullptr;
        delete child;
    }
}

TComponent* TComponent::FindComponent(const String& name) const {
    for (TComponent* c : d->FComponents)
        if (c->Name() == name)
            return c;
    return nullptr;
}

} // namespace qv
