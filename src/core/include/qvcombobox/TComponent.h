// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/TPersistent.h>

#include <memory>

namespace qv {

/// A named object with an owner; destroying a component destroys what it owns,
/// last owned first.
class QV_EXPORT TComponent : public TPersistent {
public:
    /// A component owned by `owner` (none when null), which destroys it.
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    /// The class name.
    static constexpr const char* TypeName = "TComponent";

    String ClassName() const override { return TypeName; }
    /// The component's name ("" when none).
    const String& Name() const;
    /// Names the component.
    virtual void SetName(const String& name);
    /// The component that owns this one; null when none.
    TComponent* Owner() const;
    /// The number of components this one owns.
    int ComponentCount() const;
    /// Raises EStringListError "List index out of bounds (<index>)" past the ends.
    TComponent* Components(int index) const;
    /// The owned component of that name; null when none.
    TComponent* FindComponent(const String& name) const;

protected:
    /// Called on the owner when an owned component is destroyed.
    virtual void ComponentRemoved(TComponent*) {}
    /// Destroys every owned component now, last owned first.
    void DestroyComponents();

private:
    struct Private;
    const std::unique_ptr<Private> d;
};

} // namespace qv
