#pragma once
// The commands of Quillane's main window, by owner. Each owner (the
// document, the view, the page window and its operations, the frame, the
// application) keeps a CCommandSet beside its own methods: for each command
// it owns, the handler and the rule for its enabled and checked state. The
// frame's registry joins the sets and answers "what does this command show"
// and "run this command" by looking the owner up; a command has at most one
// owner. Owners that come and go (a view, a page window) leave the registry
// when they are destroyed, so it never calls into an owner that is gone.

#include <QList>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace quillane {

// What a command's menu item and button show.
struct CommandState {
    bool enabled = false;
    std::optional<bool> checked;  // none: the command has no check mark
};

class CCommandRegistry;

class CCommandSet {
public:
    using Handler = std::function<void()>;
    using StateRule = std::function<CommandState()>;

    CCommandSet() = default;
    CCommandSet(const CCommandSet&) = delete;
    CCommandSet& operator=(const CCommandSet&) = delete;
    // Leaves the registry it joined.
    ~CCommandSet();

    // Makes this set the owner of `id`: `run` does the command, `state`
    // says whether it is enabled and checked (none: always enabled, no
    // check mark). Adding an id twice replaces the first.
    void Add(int id, Handler run, StateRule state = {});
    // A command whose enabled state and check mark come from one rule of
    // the owner.
    void Add(int id, Handler run, std::function<bool()> enabled, std::function<std::optional<bool>()> checked);

    bool Has(int id) const { return m_entries.count(id) != 0; }
    QList<int> Ids() const;
    // The state of an own command; none for a command of others.
    std::optional<CommandState> State(int id) const;
    // Runs an own command when it is enabled; false when it is not its own
    // or is disabled.
    bool Run(int id) const;

    // The registry this set has joined, or null.
    CCommandRegistry* Registry() const { return m_registry; }
    // Leaves the registry now: owners call it first thing in their
    // destructors, before their members go.
    void Leave();

private:
    friend class CCommandRegistry;
    struct Entry {
        Handler run;
        StateRule state;
    };
    std::map<int, Entry> m_entries;
    CCommandRegistry* m_registry = nullptr;
};

class CCommandRegistry {
public:
    CCommandRegistry() = default;
    CCommandRegistry(const CCommandRegistry&) = delete;
    CCommandRegistry& operator=(const CCommandRegistry&) = delete;
    // Every set that joined is let go.
    ~CCommandRegistry();

    // The set becomes the owner of its commands (it leaves any registry it
    // joined before). A command that already has another owner stays that
    // owner's: the clash is logged as an error and kept in Clashes(), and
    // the result is false.
    bool Join(CCommandSet& set);
    void Leave(CCommandSet& set);

    // The owner of a command, or null.
    const CCommandSet* Owner(int id) const;
    // The owner's state of a command; none when it has no owner.
    std::optional<CommandState> State(int id) const;
    // Runs a command through its owner; false when it has none or the
    // owner has it disabled.
    bool Run(int id) const;
    // Every command with an owner.
    QList<int> Ids() const;
    // The commands a second owner asked for.
    const QList<int>& Clashes() const { return m_clashes; }

private:
    std::map<int, CCommandSet*> m_owners;
    // Every set that joined, also one that owns nothing here (all its
    // commands clashed, or it has none yet): each is let go on destruction.
    std::set<CCommandSet*> m_members;
    QList<int> m_clashes;
};

}  // namespace quillane
