#pragma once
// Acts on a modal window from inside its own event loop, as a user does:
// while the guard lives, the first modal window of type T that becomes the
// active one is handed to `act` once.
//     CWhenModal<CScannerDlg> user([](CScannerDlg& dlg) { dlg.accept(); });
//     acquirer.Acquire();  // runs the window modally
//     EXPECT_TRUE(user.Seen());

#include <QApplication>
#include <QTimer>

#include <functional>

template <class T>
class CWhenModal {
public:
    explicit CWhenModal(std::function<void(T&)> act) : m_act(std::move(act)) {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            T* window = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!window) return;
            m_poll.stop();
            m_seen = true;
            m_act(*window);
        });
        m_poll.start();
    }
    CWhenModal(const CWhenModal&) = delete;
    CWhenModal& operator=(const CWhenModal&) = delete;
    bool Seen() const { return m_seen; }

private:
    std::function<void(T&)> m_act;
    QTimer m_poll;
    bool m_seen = false;
};
