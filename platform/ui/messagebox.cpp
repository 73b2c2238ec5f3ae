#include "platform/ui/messagebox.h"

#include <QCoreApplication>

#include <cstdio>
#include <mutex>

namespace {

struct MessageBoxState {
    std::mutex mutex;
    MessageBoxHandler handler;
    QString caption;
};

MessageBoxState& State() {
    static MessageBoxState state;
    return state;
}

int ToStderr(const QString& text, unsigned type, const QString& caption) {
    const QByteArray line = (caption.isEmpty() ? QString() : caption + QStringLiteral(": ")).toUtf8() +
                            MessageBoxDisplayText(text).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    return MessageBoxDefaultAnswer(type);
}

}  // namespace

std::vector<int> MessageBoxButtons(unsigned type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int MessageBoxDefaultAnswer(unsigned type) {
    const std::vector<int> buttons = MessageBoxButtons(type);
    const size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

QString MessageBoxDisplayText(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

void SetMessageBoxCaption(const QString& caption) {
    MessageBoxState& s = State();
    std::lock_guard lock(s.mutex);
    s.caption = caption;
}

QString MessageBoxCaption() {
    MessageBoxState& s = State();
    std::lock_guard lock(s.mutex);
    return s.caption.isEmpty() ? QCoreApplication::applicationName() : s.caption;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxState& s = State();
    std::lock_guard lock(s.mutex);
    std::swap(s.handler, handler);
    return handler;
}

int AfxMessageBox(const QString& text, unsigned type, const QString& caption) {
    MessageBoxHandler handler;
    {
        MessageBoxState& s = State();
        std::lock_guard lock(s.mutex);
        handler = s.handler;  // a copy: the handler may show further messages
    }
    const QString title = caption.isEmpty() ? MessageBoxCaption() : caption;
    return handler ? handler(text, type, title) : ToStderr(text, type, title);
}
