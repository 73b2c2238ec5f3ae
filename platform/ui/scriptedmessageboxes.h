#pragma once
// Test double for message boxes: while it lives, every message is recorded
// (text, caption, type, answer) instead of shown, and answered from a queue
// of scripted answers; with the queue empty the answer is the first button.
// The previous handler comes back when it goes away. Messages from other
// threads are recorded as well.

#include "platform/ui/messagebox.h"

#include <QStringList>

#include <memory>
#include <vector>

class CScriptedMessageBoxes {
public:
    struct Message {
        QString text;
        QString caption;
        unsigned type = 0;
        int answer = 0;
    };

    CScriptedMessageBoxes();
    ~CScriptedMessageBoxes();
    CScriptedMessageBoxes(const CScriptedMessageBoxes&) = delete;
    CScriptedMessageBoxes& operator=(const CScriptedMessageBoxes&) = delete;

    // Queues the answer of the next message not yet answered.
    CScriptedMessageBoxes& Answer(int id);

    std::vector<Message> Messages() const;
    QStringList Texts() const;
    int Count() const;
    Message Last() const;     // an empty message when none was shown
    int PendingAnswers() const;
    void Clear();             // forgets recorded messages and queued answers

private:
    struct State;
    std::shared_ptr<State> m_state;
    MessageBoxHandler m_previous;
};
