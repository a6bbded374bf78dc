// SPDX-License-Identifier: MIT
#include "TComponent.h"

#include <algorithm>

namespace qv {

TComponent::TComponent(TComponent* owner) : FOwner(owner) {
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (FOwner) {
        auto& siblings = FOwner->FComponents;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        FOwner->ComponentRemoved(this);
    }
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* child = FComponents.back();
        FComponents.pop_back();
        child->FOwner = nullptr;
        delete child;
    }
}

TComponent* TComponent::FindComponent(const String& name) const {
    for (TComponent* c : FComponents)
        if (c->Name() == name)
            return c;
    return nullptr;
}

} // namespace qv
