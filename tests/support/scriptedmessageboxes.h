#pragma once
// Test double for message boxes: while it lives, every message is recorded
// (text, caption, type, answer, details) instead of shown, and answered from a queue
// of scripted answers; with the queue empty the answer is the first button.
// The previous message boxes come back when it goes away. Messages from
// other threads are recorded as well (they must be answered before it goes).
// It installs itself: declare it where a test needs the messages.

#include "platform/ui/messagebox.h"
#include "tests/support/scopedinstall.h"

#include <QStringList>

#include <deque>
#include <mutex>
#include <vector>

class CScriptedMessageBoxes : public IMessageBoxes {
public:
    struct Message {
        QString text;
        QString caption;
        unsigned type = 0;
        int answer = 0;
        QString details;  // what the box could unfold below the text
    };

    CScriptedMessageBoxes();
    ~CScriptedMessageBoxes() override;
    CScriptedMessageBoxes(const CScriptedMessageBoxes&) = delete;
    CScriptedMessageBoxes& operator=(const CScriptedMessageBoxes&) = delete;

    int Show(const QString& text, unsigned type, const QString& caption) override;
    int ShowWithDetails(const QString& text, const QString& details, unsigned type, const QString& caption) override;

    // Queues the answer of the next message not yet answered.
    CScriptedMessageBoxes& Answer(int id);

    std::vector<Message> Messages() const;
    QStringList Texts() const;
    int Count() const;
    Message Last() const;  // an empty message when none was shown
    int PendingAnswers() const;
    void Clear();  // forgets recorded messages and queued answers

private:
    mutable std::mutex m_mutex;
    std::vector<Message> m_messages;
    std::deque<int> m_answers;
    ScopedInstall<IMessageBoxes> m_install;  // last: installed once the rest exists
};
