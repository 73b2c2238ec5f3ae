#include "quillane/document/undo/undomanager.h"
#include "quillane/document/undo/undocommand.h"

#include "platform/archive/archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace quillane;

namespace {

class Target : public CObject {
public:
    static const CRuntimeClass classTarget;
    const CRuntimeClass* GetRuntimeClass() const override { return &classTarget; }
};
const CRuntimeClass Target::classTarget = {"Target", 0xFFFF, nullptr, &CObject::classCObject};

// Records what happens to commands (by id) so tests can check closing and
// deletion without touching deleted objects.
struct Journal {
    std::vector<std::string> events;
    std::vector<int> deleted;
};

class TestCommand : public CUndoCommand {
public:
    TestCommand(CObject* target, int id, Journal* j) : CUndoCommand(target, 61450, true), m_id(id), m_j(j) {}
    ~TestCommand() override { m_j->deleted.push_back(m_id); }
    void Do() override {
        m_j->events.push_back("do" + std::to_string(m_id) + (IsDone() ? "+" : "-"));
        CUndoCommand::Do();
    }
    void Undo() override {
        m_j->events.push_back("undo" + std::to_string(m_id));
        CUndoCommand::Undo();
    }
    void Redo() override {
        m_j->events.push_back("redo" + std::to_string(m_id));
        CUndoCommand::Redo();
    }
    void Close() override {
        m_j->events.push_back("close" + std::to_string(m_id));
        CUndoCommand::Close();
    }
    int m_id;
    Journal* m_j;
};

struct Notes {
    std::vector<UndoNotification> seen;
    std::vector<CObject*> targets;
};
Notes* g_notes = nullptr;
void Record(CObject* target, const UndoNotification* n) {
    g_notes->seen.push_back(*n);
    g_notes->targets.push_back(target);
}
void Ignore(CObject*, const UndoNotification*) {}

class UndoManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_pUndoManager = &m_manager;
        g_notes = &m_notes;
        m_manager.Register(&m_target, 100, &Record);
    }
    void TearDown() override {
        g_pUndoManager = nullptr;
        g_notes = nullptr;
    }
    TestCommand* Do(int id) {
        auto* cmd = new TestCommand(&m_target, id, &m_journal);
        cmd->Do();
        return cmd;
    }
    CUndoStack* Stack() { return m_manager.FindStack(&m_target); }
    bool Modified() const { return m_notes.seen.back().modified != 0; }

    // Declared before the manager: its commands report into them when it
    // deletes them.
    Journal m_journal;
    Notes m_notes;
    Target m_target;
    UndoManager m_manager;
};

TEST(UndoEvents, AreDistinctRegisteredCodes) {
    EXPECT_NE(UWM_UNDOMANAGER_DO, UWM_UNDOMANAGER_UNDO);
    EXPECT_NE(UWM_UNDOMANAGER_UNDO, UWM_UNDOMANAGER_REDO);
    EXPECT_NE(UWM_UNDOMANAGER_DO, UWM_UNDOMANAGER_REDO);
    EXPECT_GE(UWM_UNDOMANAGER_DO, 0xC000u);
}

TEST_F(UndoManagerTest, DoUndoRedoNotifyAndMoveCommands) {
    TestCommand* c1 = Do(1);
    EXPECT_TRUE(c1->IsDone());
    EXPECT_TRUE(c1->IsOwnedByStack());
    ASSERT_EQ(m_notes.seen.size(), 1u);
    EXPECT_EQ(m_notes.seen[0].manager, &m_manager);
    EXPECT_EQ(m_notes.seen[0].event, UWM_UNDOMANAGER_DO);
    EXPECT_EQ(m_notes.seen[0].count, 1);
    EXPECT_EQ(m_notes.seen[0].modified, 1);
    EXPECT_EQ(m_notes.targets[0], &m_target);
    // The stack saw the command before it was marked done.
    EXPECT_EQ(m_journal.events[0], "do1-");

    EXPECT_TRUE(m_manager.CanUndo(&m_target, 1));
    EXPECT_FALSE(m_manager.CanUndo(&m_target, 2));
    EXPECT_FALSE(m_manager.CanRedo(&m_target, 1));

    // Undo right after the hand-over closes the command first; Redo does not
    // close it again.
    m_manager.Undo(&m_target, 1);
    EXPECT_EQ(m_journal.events, (std::vector<std::string>{"do1-", "close1", "undo1"}));
    EXPECT_TRUE(c1->IsUndone());
    EXPECT_EQ(m_notes.seen.back().event, UWM_UNDOMANAGER_UNDO);
    EXPECT_FALSE(Modified());
    EXPECT_TRUE(m_manager.CanRedo(&m_target, 1));
    m_manager.Redo(&m_target, 1);
    EXPECT_EQ(m_journal.events.back(), "redo1");
    EXPECT_EQ(m_notes.seen.back().event, UWM_UNDOMANAGER_REDO);
    EXPECT_TRUE(Modified());
    EXPECT_FALSE(c1->IsUndone());

    // Adding a command closes the previous top one.
    Do(2);
    EXPECT_NE(std::find(m_journal.events.begin(), m_journal.events.end(), "close1"), m_journal.events.end());

    // Undo(0) moves nothing but still reports count 0 and the state.
    const size_t before = m_notes.seen.size();
    m_manager.Undo(&m_target, 0);
    ASSERT_EQ(m_notes.seen.size(), before + 1);
    EXPECT_EQ(m_notes.seen.back().count, 0);
    EXPECT_TRUE(Modified());
    EXPECT_EQ(Stack()->GetUndoCount(), 2);
    // Asking for more than there is does no harm.
    m_manager.Undo(&m_target, 5);
    EXPECT_EQ(Stack()->GetUndoCount(), 0);
    EXPECT_EQ(Stack()->GetRedoCount(), 2);
}

TEST_F(UndoManagerTest, NewCommandDiscardsUndoneCommands) {
    Do(1);
    Do(2);
    Do(3);
    m_manager.Undo(&m_target, 2);
    Do(4);
    EXPECT_EQ(m_journal.deleted, (std::vector<int>{3, 2}));  // farthest from the present first
    EXPECT_FALSE(m_manager.CanRedo(&m_target, 1));
    EXPECT_EQ(Stack()->GetUndoCount(), 2);
}

TEST_F(UndoManagerTest, DepthLimitDropsOldestAndCleanStateFallsOff) {
    for (int i = 1; i <= 100; ++i) Do(i);
    EXPECT_TRUE(m_journal.deleted.empty());
    EXPECT_EQ(Stack()->GetCleanPosition(), 0);
    Do(101);
    EXPECT_EQ(m_journal.deleted, std::vector<int>{1});
    EXPECT_EQ(Stack()->GetUndoCount(), 100);
    EXPECT_EQ(Stack()->GetCleanPosition(), -1);
    m_manager.Undo(&m_target, 100);
    EXPECT_TRUE(Modified());  // the empty document state is gone for good
}

TEST_F(UndoManagerTest, DroppingTheOldestLowersTheCleanPosition) {
    m_manager.Register(&m_target, 3, &Record);
    Do(1);
    Do(2);
    Stack()->MarkClean();  // saved with two commands
    Do(3);
    Do(4);  // drops command 1
    EXPECT_EQ(Stack()->GetCleanPosition(), 1);
    m_manager.Undo(&m_target, 2);
    EXPECT_FALSE(Modified());  // back at the saved state
    m_manager.Redo(&m_target, 2);
    Do(5);  // drops 2: the saved state was after 2, now position 0
    EXPECT_EQ(Stack()->GetCleanPosition(), 0);
    Do(6);  // drops 3: the saved state falls off
    EXPECT_EQ(Stack()->GetCleanPosition(), -1);
}

TEST_F(UndoManagerTest, DiscardingRedoPastTheCleanStateLosesIt) {
    Do(1);
    Do(2);
    Stack()->MarkClean();
    m_manager.Undo(&m_target, 1);
    EXPECT_TRUE(Modified());
    Do(3);  // the saved state (after 2) lay on the redo side
    EXPECT_EQ(Stack()->GetCleanPosition(), -1);
    m_manager.Undo(&m_target, 1);
    EXPECT_TRUE(Modified());
    // Discarding redo commands that lie before the clean state keeps it.
    Stack()->Clear();
    Do(7);
    Stack()->MarkClean();  // position 1
    Do(8);
    m_manager.Undo(&m_target, 1);
    Do(9);
    EXPECT_EQ(Stack()->GetCleanPosition(), 1);
}

TEST_F(UndoManagerTest, ReRegistrationTrimsBothEndsKeepsLastCallbackAndIsSilent) {
    for (int i = 1; i <= 6; ++i) Do(i);
    m_manager.Undo(&m_target, 3);  // undo 4,5,6 (redo back = 4, far end = 6)
    const size_t notes = m_notes.seen.size();
    m_manager.Register(&m_target, 2, &Ignore);
    EXPECT_EQ(m_notes.seen.size(), notes);
    EXPECT_EQ(m_manager.GetStackCount(), 1u);
    EXPECT_EQ(Stack()->GetCallback(), &Ignore);
    EXPECT_EQ(Stack()->GetLimit(), 2u);
    EXPECT_EQ(m_journal.deleted, (std::vector<int>{1, 6}));
    EXPECT_EQ(Stack()->GetUndoCount(), 2);
    EXPECT_EQ(Stack()->GetRedoCount(), 2);
    // The empty state (clean 0) was dropped with command 1.
    EXPECT_EQ(Stack()->GetCleanPosition(), -1);
    m_manager.Redo(&m_target, 1);
    EXPECT_EQ(m_notes.seen.size(), notes);  // the new callback is used
}

TEST_F(UndoManagerTest, ClearDeletesEverythingAndResetsCleanPosition) {
    Do(1);
    Do(2);
    m_manager.Undo(&m_target, 1);
    const size_t notes = m_notes.seen.size();
    m_manager.Clear(&m_target);
    EXPECT_EQ(m_notes.seen.size(), notes);
    EXPECT_EQ(m_journal.deleted.size(), 2u);
    EXPECT_EQ(Stack()->GetCleanPosition(), 0);
    Do(3);
    m_manager.Undo(&m_target, 1);
    EXPECT_FALSE(Modified());
}

TEST_F(UndoManagerTest, UnknownTargetsAndUnregister) {
    Target other;
    auto cmd = std::make_unique<TestCommand>(&other, 9, &m_journal);
    cmd->Do();  // no stack for `other`: the caller keeps the command
    EXPECT_FALSE(cmd->IsOwnedByStack());
    EXPECT_TRUE(cmd->IsDone());
    EXPECT_FALSE(m_manager.CanUndo(&other, 0));
    m_manager.Undo(&other, 1);
    m_manager.Clear(&other);

    Target second;
    m_manager.Register(&second, 10, nullptr);
    Do(1);
    m_manager.Unregister(&m_target);
    EXPECT_EQ(m_journal.deleted, std::vector<int>{1});
    EXPECT_EQ(m_manager.FindStack(&m_target), nullptr);
    EXPECT_NE(m_manager.FindStack(&second), nullptr);
}

TEST_F(UndoManagerTest, ManagerDestructionDeletesEveryCommand) {
    Journal j;
    {
        UndoManager local;
        g_pUndoManager = &local;
        Target t;
        local.Register(&t, 10, nullptr);
        for (int i = 0; i < 3; ++i) (new TestCommand(&t, i, &j))->Do();
        local.Undo(&t, 1);
    }
    g_pUndoManager = &m_manager;
    EXPECT_EQ(j.deleted.size(), 3u);
}

}  // namespace
