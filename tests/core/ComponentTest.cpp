// SPDX-License-Identifier: MIT
#include "TComponent.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
struct Tracked : TComponent {
    Tracked(TComponent* owner, std::vector<String>& log, String name)
        : TComponent(owner), FLog(log) {
        SetName(name);
    }
    ~Tracked() override { FLog.push_back(Name()); }
    std::vector<String>& FLog;
};
} // namespace

// The log shows each destructor's own body, which runs before the owned go.
TEST(Component, OwnerDestroysWhatItOwnsLastFirst) {
    std::vector<String> log;
    auto* root = new Tracked(nullptr, log, "root");
    auto* a = new Tracked(root, log, "a");
    new Tracked(a, log, "a1");
    new Tracked(root, log, "b");
    EXPECT_EQ(root->ComponentCount(), 2);
    EXPECT_EQ(root->FindComponent("b")->Owner(), root);
    delete root;
    EXPECT_EQ(log, (std::vector<String>{"root", "b", "a", "a1"}));
}

TEST(Component, DestroyedComponentLeavesItsOwner) {
    std::vector<String> log;
    Tracked root(nullptr, log, "root");
    delete new Tracked(&root, log, "gone");
    EXPECT_EQ(root.ComponentCount(), 0);
}
