// SPDX-License-Identifier: MIT
#include "ExpectRaises.h"
#include <qvcombobox/Exception.h>
#include <qvcombobox/TComponent.h>

#include <gtest/gtest.h>

#include <climits>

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

// A program that asks for a component past the ends meets the library's own
// error, as an indexed string list raises it.
TEST(Component, AnIndexOutsideTheOwnedRaisesAListIndexError) {
    std::vector<String> log;
    Tracked root(nullptr, log, "root");
    for (const char* name : {"a", "b", "c"})
        new Tracked(&root, log, name);
    EXPECT_EQ(root.Components(2)->Name(), "c");
    const struct {
        int index;
        const char* message;
    } cases[] = {
        {-1, "List index out of bounds (-1)"},
        {3, "List index out of bounds (3)"},
        {INT_MAX, "List index out of bounds (2147483647)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ExpectRaises<EStringListError>([&] { root.Components(c.index); }, c.message);
    }
}
