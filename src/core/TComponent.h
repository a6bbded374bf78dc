// SPDX-License-Identifier: MIT
#pragma once

#include "TPersistent.h"

#include <vector>

namespace qv {

// A named object with an owner; destroying a component destroys what it owns,
// last owned first.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    String ClassName() const override { return "TComponent"; }
    const String& Name() const { return FName; }
    virtual void SetName(const String& name) { FName = name; }
    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(index); }
    TComponent* FindComponent(const String& name) const;

protected:
    // Called on the owner when an owned component is destroyed.
    virtual void ComponentRemoved(TComponent*) {}
    // Destroys every owned component now, last owned first.
    void DestroyComponents();

private:
    TComponent* FOwner;
    String FName;
    std::vector<TComponent*> FComponents;
};

} // namespace qv
