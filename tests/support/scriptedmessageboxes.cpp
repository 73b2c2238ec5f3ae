/*
 * Records each message box request under one mutex and answers it from a queue of scripted
 * answers, oldest first. Show forwards to ShowWithDetails with empty details, so both calls record
 * the same way. The accessors return copies taken under the lock, so a test reads a consistent
 * snapshot while other threads still post messages.
 */
#include "tests/support/scriptedmessageboxes.h"

// m_install is declared last, so the previous IMessageBoxes is replaced only once the queues
// exist. It is also destroyed first, so the previous one is back before the queues go.
CScriptedMessageBoxes::CScriptedMessageBoxes() : m_install(InstallMessageBoxes, this) {}

CScriptedMessageBoxes::~CScriptedMessageBoxes() = default;

int CScriptedMessageBoxes::Show(const QString& text, unsigned type, const QString& caption) {
    return ShowWithDetails(text, QString(), type, caption);
}

int CScriptedMessageBoxes::ShowWithDetails(const QString& text, const QString& details, unsigned type,
                                           const QString& caption) {
    std::lock_guard lock(m_mutex);
    // With the queue empty the answer is the first of MessageBoxButtons(type); otherwise the
    // oldest queued answer is used and dropped.
    int answer = MessageBoxButtons(type).front();
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    m_messages.push_back(Message{text, caption, type, answer, details});
    return answer;
}

CScriptedMessageBoxes& CScriptedMessageBoxes::Answer(int id) {
    std::lock_guard lock(m_mutex);
    m_answers.push_back(id);
    return *this;
}

std::vector<CScriptedMessageBoxes::Message> CScriptedMessageBoxes::Messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

QStringList CScriptedMessageBoxes::Texts() const {
    std::lock_guard lock(m_mutex);
    QStringList texts;
    for (const Message& m : m_messages) texts << m.text;
    return texts;
}

int CScriptedMessageBoxes::Count() const {
    std::lock_guard lock(m_mutex);
    return int(m_messages.size());
}

CScriptedMessageBoxes::Message CScriptedMessageBoxes::Last() const {
    std::lock_guard lock(m_mutex);
    return m_messages.empty() ? Message{} : m_messages.back();
}

int CScriptedMessageBoxes::PendingAnswers() const {
    std::lock_guard lock(m_mutex);
    return int(m_answers.size());
}

void CScriptedMessageBoxes::Clear() {
    std::lock_guard lock(m_mutex);
    m_messages.clear();
    m_answers.clear();
}
