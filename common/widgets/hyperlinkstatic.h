#pragma once
// A static text that is a web link: coloured and underlined, a link cursor
// and the address as its tooltip; a click opens the address with the
// desktop, or with the user's web browser when the desktop cannot, and
// reports a failure in words.

#include "platform/geometry/geometry.h"

#include <QCursor>
#include <QLabel>

class CHyperlinkStatic : public QLabel {
    Q_OBJECT
public:
    // The result of a successful OpenLink; smaller values are the error
    // codes ShowOpenError words.
    static constexpr int kOpened = 33;

    // An empty text shows the address; an empty address opens the text.
    explicit CHyperlinkStatic(const QString& text = QString(), const QString& url = QString(),
                              QWidget* parent = nullptr);
    ~CHyperlinkStatic() override;

    virtual void SetLinkUrl(const QString& url);
    virtual QString GetLinkUrl() const { return m_strUrl; }
    // A hover colour of -1 (0xffffffff) is the system's highlight colour.
    virtual void SetLinkColors(COLORREF link, COLORREF visited, COLORREF hover = COLORREF(-1));
    virtual COLORREF GetHoverColor() const { return m_crHover; }
    virtual void SetVisited(bool visited);
    virtual bool GetVisited() const { return m_bVisited; }
    virtual void SetAutoSize(bool autoSize);

    // Opens the address; kOpened on success, else an error code.
    virtual int OpenLink(const QString& address);
    // What OpenLink does, for any window that opens an address: with the
    // desktop when it has a program for it, else with the user's browser;
    // kOpened, or 31 when nothing can open it.
    static int OpenAddress(const QString& address);
    // "Unable to open hyperlink:" and the words for `code`, as a message.
    virtual void ShowOpenError(int code);
    static QString OpenErrorText(int code);
    // Fits the control to its text, keeping its alignment's anchor.
    virtual void FitWindowToText();
    virtual void LoadDefaultLinkCursor();

    // The colour the text has now.
    COLORREF CurrentTextColor() const;
    bool IsOver() const { return m_bOver; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void OnClicked();

private:
    void ApplyLook();

    COLORREF m_crLink = RGB(0, 0, 238);
    COLORREF m_crVisited = RGB(85, 26, 139);
    COLORREF m_crHover;
    bool m_bOver = false;
    bool m_bVisited = false;
    bool m_bUnderline = true;
    bool m_bAutoSize = true;
    QString m_strUrl;
    QCursor m_linkCursor;
    bool m_bHasCursor = false;
};
