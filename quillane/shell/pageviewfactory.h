#pragma once
// How the main frame gets its right-hand pane: main() hands the application
// a factory that makes the page view for the document. The pane is a
// widget, and the document is attached to the IDocumentView it names (the
// same object for the page view). Without a factory the frame makes the
// page view of the document.

#include <QWidget>

#include <functional>

namespace quillane {

class CQuillaneDoc;
class IDocumentView;

struct PageViewPane {
    QWidget* widget = nullptr;      // created with the given parent
    IDocumentView* view = nullptr;  // the document is attached to it; may be null
};

using PageViewFactory = std::function<PageViewPane(QWidget* parent, CQuillaneDoc& doc)>;

// The program's own pane: the page view of the document.
PageViewFactory PageViewOfDocument();

}  // namespace quillane
