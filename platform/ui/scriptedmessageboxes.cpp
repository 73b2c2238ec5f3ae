/*
 * While the object lives, a handler records every message and answers it from a queue. All state
 * sits behind one mutex, so a test and worker threads can use it at the same time.
 */
#include "platform/ui/scriptedmessageboxes.h"

#include <deque>
#include <mutex>

struct CScriptedMessageBoxes::State {
    mutable std::mutex mutex;
    std::vector<Message> messages;
    std::deque<int> answers;
};

CScriptedMessageBoxes::CScriptedMessageBoxes() : m_state(std::make_shared<State>()) {
    // The handler shares the state so that a copy of it taken by a message
    // in flight stays valid even if the guard is gone.
    std::shared_ptr<State> state = m_state;
    // Whatever this call returns is kept in m_previous, and the destructor puts it back.
    m_previous = SetMessageBoxHandler([state](const QString& text, unsigned type, const QString& caption) {
        std::lock_guard lock(state->mutex);
        // With no answer queued, the first button answers: MB_YESNO gives IDYES, MB_OK gives IDOK.
        int answer = MessageBoxButtons(type).front();
        if (!state->answers.empty()) {
            answer = state->answers.front();
            state->answers.pop_front();
        }
        // The message is recorded with the answer it got, so a test sees queued and default
        // answers alike.
        state->messages.push_back(Message{text, caption, type, answer});
        return answer;
    });
}

CScriptedMessageBoxes::~CScriptedMessageBoxes() {
    SetMessageBoxHandler(std::move(m_previous));
}

CScriptedMessageBoxes& CScriptedMessageBoxes::Answer(int id) {
    std::lock_guard lock(m_state->mutex);
    m_state->answers.push_back(id);
    return *this;
}

std::vector<CScriptedMessageBoxes::Message> CScriptedMessageBoxes::Messages() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->messages;
}

QStringList CScriptedMessageBoxes::Texts() const {
    std::lock_guard lock(m_state->mutex);
    QStringList texts;
    for (const Message& m : m_state->messages) texts << m.text;
    return texts;
}

int CScriptedMessageBoxes::Count() const {
    std::lock_guard lock(m_state->mutex);
    return int(m_state->messages.size());
}

CScriptedMessageBoxes::Message CScriptedMessageBoxes::Last() const {
    std::lock_guard lock(m_state->mutex);
    // With nothing recorded, a default Message: empty texts, type 0, answer 0.
    return m_state->messages.empty() ? Message{} : m_state->messages.back();
}

int CScriptedMessageBoxes::PendingAnswers() const {
    std::lock_guard lock(m_state->mutex);
    return int(m_state->answers.size());
}

void CScriptedMessageBoxes::Clear() {
    std::lock_guard lock(m_state->mutex);
    // Both are cleared, so answers queued for one step of a test do not carry over into the next.
    m_state->messages.clear();
    m_state->answers.clear();
}
