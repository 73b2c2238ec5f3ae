#pragma once
// The browser pane's thumbnail list: an icon view over the folder that its
// CThumbListCore holds. This is the part of its interface the list container
// and the main frame use; the list's drawing, keys and commands are still to
// come.

#include "common/thumbs/thumblistcore.h"

#include <QListView>

namespace quillane {

class CThumbList : public QListView {
    Q_OBJECT
public:
    explicit CThumbList(QWidget* parent = nullptr);
    ~CThumbList() override;

    CThumbListCore& Core() { return m_core; }
    // Starts showing thumbnails (the loader waits until then).
    bool ShowThumbnails();
    // Shows another folder; a trailing separator is added when missing.
    void LoadFolder(const QString& folder);
    void WatchFolder(const QString& folder);
    void UnwatchFolder(const QString& folder);
    bool GetScanComplete() const;

signals:
    // The thumbnail status pane's text.
    void statusTextChanged(const QString& text);

private:
    CThumbListCore m_core;
};

}  // namespace quillane
