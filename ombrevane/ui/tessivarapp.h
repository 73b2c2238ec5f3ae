#pragma once
// The batch program's application: sets up the profile, the message boxes
// and the caption, then runs the main dialog; the program ends when the
// dialog closes.

#include <QApplication>
#include <QString>

#include <cstdint>
#include <memory>

class CUiTranslations;

namespace ombrevane {

class CTessivarApp : public QApplication {
    Q_OBJECT
public:
    CTessivarApp(int& argc, char** argv);
    ~CTessivarApp() override;

    // Runs the program; the process's exit code.
    int InitInstance();

    // Whether the main dialog closes as soon as it has been painted once
    // (--quit-after-paint, or OMBREVANE_QUIT_AFTER_PAINT=1): start-up checks.
    bool QuitAfterPaint() const { return m_bQuitAfterPaint; }

private:
    // The Chinese interface under a Simplified Chinese locale.
    std::unique_ptr<CUiTranslations> m_translations;
    bool m_bQuitAfterPaint = false;
};

}  // namespace ombrevane
