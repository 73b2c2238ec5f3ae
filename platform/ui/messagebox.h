#pragma once
// The one function every user message goes through, with the button, icon
// and default-button flags and the answers of the Windows message box.
//
// What shows the message is replaceable (IMessageBoxes): GUI programs
// install the QMessageBox one of platform/widgets at start-up, tests a
// scripted answerer. The default writes the message to stderr and answers
// with the default button.

#include <QString>

#include <vector>

// Buttons.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
// Not a Windows type: Yes, Yes to All, No, No to All and Cancel, for a
// question asked once per file of a batch.
constexpr unsigned MB_YESNOALLCANCEL = 0x7;
constexpr unsigned MB_TYPEMASK = 0xF;
// Icons.
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
constexpr unsigned MB_ICONERROR = MB_ICONHAND;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr unsigned MB_ICONMASK = 0xF0;
// Default button.
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_DEFMASK = 0xF00;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDYESTOALL = 20;
constexpr int IDNOTOALL = 21;

// Shows `text`; returns the answer (IDOK, IDYES, ...). An empty caption
// means the application's caption (SetMessageBoxCaption). Non-empty
// `details` is a longer text the user can unfold and scroll below the
// message: the whole of a list the message shows only the start of.
int AfxMessageBox(const QString& text, unsigned type = MB_OK | MB_ICONEXCLAMATION, const QString& caption = QString(),
                  const QString& details = QString());

// Shows the messages. May be called from any thread.
class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    // Shows one message (`type` as for AfxMessageBox, the caption already
    // resolved) and returns the answer.
    virtual int Show(const QString& text, unsigned type, const QString& caption) = 0;
    // Shows one message with details (see AfxMessageBox). Where details
    // can't be unfolded, the message alone.
    virtual int ShowWithDetails(const QString& text, const QString& details, unsigned type, const QString& caption) {
        (void)details;
        return Show(text, type, caption);
    }
};

// The installed message boxes, or the stderr default.
IMessageBoxes& MessageBoxes();
// Installs `impl` (not owned; null puts the default back) and returns what
// was installed before (null for the default).
IMessageBoxes* InstallMessageBoxes(IMessageBoxes* impl);

// The process-wide caption of message boxes ("Quillane", or the batch
// program's title). Defaults to the application name.
void SetMessageBoxCaption(const QString& caption);
QString MessageBoxCaption();

// The buttons that a type shows, in order, and the answer of its default
// button (the first one unless MB_DEFBUTTON2/3 names another).
std::vector<int> MessageBoxButtons(unsigned type);
int MessageBoxDefaultAnswer(unsigned type);

// Message texts use "\r\n" and "\r" line breaks; this gives "\n" ones for
// display.
QString MessageBoxDisplayText(const QString& text);
