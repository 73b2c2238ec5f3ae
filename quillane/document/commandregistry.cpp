/*
 * Gives each owner a map from command id to a handler and a state rule, and lets one registry send
 * state queries and runs to the single set that owns each id. Join claims a set's ids first come,
 * first served. When an id already has another owner, the earlier owner keeps it, and the clash is
 * logged and recorded. A set and its registry point at each other: the set through m_registry, the
 * registry through m_members and m_owners. Each side's Leave or destructor clears the other side's
 * link.
 */
#include "quillane/document/commandregistry.h"

#include <QLoggingCategory>

#include <utility>

namespace quillane {

// A clash is a fault of the program: the test programs fail every test
// during which one is logged in this category.
Q_LOGGING_CATEGORY(lcCommands, "quillane.commands")

CCommandSet::~CCommandSet() { Leave(); }

void CCommandSet::Add(int id, Handler run, StateRule state) {
    // Kept in a local because Leave sets m_registry to null, and the set must rejoin the same
    // registry afterwards.
    CCommandRegistry* registry = m_registry;
    // A set that has joined takes the new command into the registry too.
    if (registry) registry->Leave(*this);
    m_entries[id] = Entry{std::move(run), std::move(state)};
    if (registry) registry->Join(*this);
}

void CCommandSet::Add(int id, Handler run, std::function<bool()> enabled,
                      std::function<std::optional<bool>()> checked) {
    // The two rules are wrapped into one StateRule: with no enabled rule the command is enabled,
    // and with no checked rule `checked` stays none, so no check mark shows.
    Add(id, std::move(run), [enabled = std::move(enabled), checked = std::move(checked)] {
        CommandState s;
        s.enabled = enabled ? enabled() : true;
        if (checked) s.checked = checked();
        return s;
    });
}

QList<int> CCommandSet::Ids() const {
    QList<int> ids;
    for (const auto& [id, entry] : m_entries) ids.push_back(id);
    return ids;
}

std::optional<CommandState> CCommandSet::State(int id) const {
    const auto it = m_entries.find(id);
    if (it == m_entries.end()) return std::nullopt;
    // With no rule the command is enabled and has no check mark.
    if (!it->second.state) return CommandState{true, std::nullopt};
    return it->second.state();
}

bool CCommandSet::Run(int id) const {
    const auto it = m_entries.find(id);
    // State is not none here because the id was found, so the command is refused when it is
    // disabled even if it has a handler.
    if (it == m_entries.end() || !State(id)->enabled || !it->second.run) return false;
    // The handler may change this set (a command that closes its window):
    // it runs from a copy.
    const Handler run = it->second.run;
    run();
    return true;
}

void CCommandSet::Leave() {
    // Does nothing for a set that has not joined.
    if (m_registry) m_registry->Leave(*this);
}

CCommandRegistry::~CCommandRegistry() {
    // Nulls each member's back pointer, so a set destroyed later finds no registry in its Leave.
    for (CCommandSet* set : m_members) set->m_registry = nullptr;
}

bool CCommandRegistry::Join(CCommandSet& set) {
    // Leaves a different registry first; rejoining this same registry keeps the set a member, and
    // its own ids do not count as clashes below.
    if (set.m_registry && set.m_registry != this) set.m_registry->Leave(set);
    set.m_registry = this;
    m_members.insert(&set);
    bool clean = true;
    for (const auto& [id, entry] : set.m_entries) {
        // emplace never overwrites: if set A owns 5 and B joins with 5, `added` is false and the
        // owner is A, not B, so 5 is logged, added to m_clashes, and Owner(5) stays A.
        const auto [it, added] = m_owners.emplace(id, &set);
        if (added || it->second == &set) continue;
        qCCritical(lcCommands, "Command %d has two owners; the first keeps it.", id);
        m_clashes.push_back(id);
        clean = false;
    }
    return clean;
}

void CCommandRegistry::Leave(CCommandSet& set) {
    // erase returns the next iterator. Every id this set owned loses its owner, and it goes to no
    // other member, even one whose Join clashed on it.
    for (auto it = m_owners.begin(); it != m_owners.end();)
        it = it->second == &set ? m_owners.erase(it) : std::next(it);
    m_members.erase(&set);
    // The set's pointer is cleared only when it points here, so leaving a registry the set never
    // joined does not detach it from its own.
    if (set.m_registry == this) set.m_registry = nullptr;
}

const CCommandSet* CCommandRegistry::Owner(int id) const {
    const auto it = m_owners.find(id);
    return it == m_owners.end() ? nullptr : it->second;
}

std::optional<CommandState> CCommandRegistry::State(int id) const {
    const CCommandSet* owner = Owner(id);
    return owner ? owner->State(id) : std::nullopt;
}

bool CCommandRegistry::Run(int id) const {
    const CCommandSet* owner = Owner(id);
    return owner && owner->Run(id);
}

QList<int> CCommandRegistry::Ids() const {
    QList<int> ids;
    // m_owners is a std::map, so the ids come out in ascending order.
    for (const auto& [id, set] : m_owners) ids.push_back(id);
    return ids;
}

}  // namespace quillane
