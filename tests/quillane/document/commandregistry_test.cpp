// The command registry: one owner per command, states and handlers looked
// up through it, and owners that come and go.

#include "quillane/document/commandregistry.h"

#include <gtest/gtest.h>

#include <memory>

using namespace quillane;

namespace {

TEST(CommandRegistry, RunsAndAsksTheOwnerOfACommand) {
    CCommandSet set;
    int runs = 0;
    bool enabled = false;
    set.Add(1, [&] { ++runs; });
    set.Add(
        2, [&] { runs += 10; }, [&] { return enabled; }, [&] { return enabled; });
    CCommandRegistry registry;
    ASSERT_TRUE(registry.Join(set));
    EXPECT_EQ(registry.Owner(1), &set);
    // Without a rule a command is enabled and has no check mark.
    EXPECT_TRUE(registry.State(1)->enabled);
    EXPECT_FALSE(registry.State(1)->checked.has_value());
    EXPECT_TRUE(registry.Run(1));
    // A disabled command does nothing.
    EXPECT_FALSE(registry.State(2)->enabled);
    EXPECT_EQ(registry.State(2)->checked, false);
    EXPECT_FALSE(registry.Run(2));
    enabled = true;
    EXPECT_TRUE(registry.Run(2));
    EXPECT_EQ(runs, 11);
    // A command nobody owns has no state and does not run.
    EXPECT_FALSE(registry.State(3).has_value());
    EXPECT_FALSE(registry.Run(3));
    // A command added after joining is looked up too.
    set.Add(3, [&] { runs = 0; });
    EXPECT_TRUE(registry.Run(3));
    EXPECT_EQ(runs, 0);
}

TEST(CommandRegistry, ASecondOwnerOfACommandIsAnErrorAndTheFirstKeepsIt) {
    CCommandSet first, second;
    int ran = 0;
    first.Add(7, [&] { ran = 1; });
    second.Add(7, [&] { ran = 2; });
    second.Add(8, [] {});
    CCommandRegistry registry;
    ASSERT_TRUE(registry.Join(first));
    EXPECT_FALSE(registry.Join(second));
    EXPECT_EQ(registry.Clashes(), QList<int>{7});
    EXPECT_EQ(registry.Owner(7), &first);
    EXPECT_EQ(registry.Owner(8), &second);
    registry.Run(7);
    EXPECT_EQ(ran, 1);
}

TEST(CommandRegistry, OwnersAndRegistriesMayGoInEitherOrder) {
    // An owner that goes takes its commands with it.
    auto registry = std::make_unique<CCommandRegistry>();
    auto owner = std::make_unique<CCommandSet>();
    owner->Add(1, [] {});
    registry->Join(*owner);
    owner.reset();
    EXPECT_EQ(registry->Owner(1), nullptr);
    EXPECT_FALSE(registry->Run(1));
    // Another owner may take the command then.
    CCommandSet next;
    next.Add(1, [] {});
    EXPECT_TRUE(registry->Join(next));
    // A registry that goes first lets its owners go.
    registry.reset();
    EXPECT_EQ(next.Registry(), nullptr);
    // Joining another registry leaves the first.
    CCommandRegistry a, b;
    a.Join(next);
    b.Join(next);
    EXPECT_EQ(a.Owner(1), nullptr);
    EXPECT_EQ(b.Owner(1), &next);
    // A set that owns nothing in its registry (no commands yet, or only
    // commands another owner holds) is let go too.
    CCommandSet empty, clashing;
    clashing.Add(1, [] {});
    {
        CCommandRegistry shortLived;
        shortLived.Join(empty);
        shortLived.Join(next);
        EXPECT_FALSE(shortLived.Join(clashing));
    }
    EXPECT_EQ(empty.Registry(), nullptr);
    EXPECT_EQ(clashing.Registry(), nullptr);
}

}  // namespace
