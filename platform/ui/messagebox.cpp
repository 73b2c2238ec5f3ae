/*
 * Every message goes through the installed IMessageBoxes, or through a stderr writer that answers
 * with the default button. The caption is process-wide and kept behind a mutex. AfxMessageBox
 * resolves an empty caption first, then calls Show or ShowWithDetails depending on whether details
 * were given. The button helpers read the type's button bits and default-button bits.
 */
#include "platform/ui/messagebox.h"

#include "platform/ui/installslot.h"

#include <QCoreApplication>

#include <cstdio>
#include <mutex>

namespace {

struct CaptionState {
    std::mutex mutex;
    QString caption;
};

// A function-local static, built on the first call; its mutex lets any thread read or set the
// caption.
CaptionState& Caption() {
    static CaptionState state;
    return state;
}

// Without a window: the message goes to stderr, the default button answers.
class CStderrMessageBoxes final : public IMessageBoxes {
public:
    int Show(const QString& text, unsigned type, const QString& caption) override {
        const QByteArray line = (caption.isEmpty() ? QString() : caption + QStringLiteral(": ")).toUtf8() +
                                MessageBoxDisplayText(text).toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
        return MessageBoxDefaultAnswer(type);
    }
    // Nothing to unfold on a terminal: the whole text.
    int ShowWithDetails(const QString& text, const QString& details, unsigned type, const QString& caption) override {
        // The blank line between text and details becomes "\n\n" once Show passes the text through
        // MessageBoxDisplayText.
        return Show(text + QStringLiteral("\r\n\r\n") + details, type, caption);
    }
};

CInstallSlot<IMessageBoxes, CStderrMessageBoxes> s_boxes;

}  // namespace

std::vector<int> MessageBoxButtons(unsigned type) {
    // Only the low four bits choose the buttons; MB_OK and any unlisted value, such as 0x6, give
    // OK alone.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_YESNOALLCANCEL: return {IDYES, IDYESTOALL, IDNO, IDNOTOALL, IDCANCEL};
    default: return {IDOK};
    }
}

int MessageBoxDefaultAnswer(unsigned type) {
    const std::vector<int> buttons = MessageBoxButtons(type);
    // MB_DEFBUTTON2 gives index 1, so MB_YESNO | MB_DEFBUTTON2 answers IDNO; MB_OK | MB_DEFBUTTON3
    // gives index 2, past the only button, and answers IDOK.
    const size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

QString MessageBoxDisplayText(const QString& text) {
    QString s = text;
    // "\r\n" must go first: replacing lone "\r" first would turn each pair into two line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

void SetMessageBoxCaption(const QString& caption) {
    CaptionState& s = Caption();
    std::lock_guard lock(s.mutex);
    s.caption = caption;
}

QString MessageBoxCaption() {
    CaptionState& s = Caption();
    std::lock_guard lock(s.mutex);
    return s.caption.isEmpty() ? QCoreApplication::applicationName() : s.caption;
}

IMessageBoxes& MessageBoxes() { return s_boxes.Get(); }

IMessageBoxes* InstallMessageBoxes(IMessageBoxes* impl) { return s_boxes.Install(impl); }

int AfxMessageBox(const QString& text, unsigned type, const QString& caption, const QString& details) {
    const QString title = caption.isEmpty() ? MessageBoxCaption() : caption;
    if (details.isEmpty()) return MessageBoxes().Show(text, type, title);
    return MessageBoxes().ShowWithDetails(text, details, type, title);
}
