/*
 * The returned factory makes a CQuillaneView under the given parent, and that one object serves as
 * both the pane's widget and its view.
 */
#include "quillane/shell/pageviewfactory.h"

#include "quillane/layout/quillaneview.h"

namespace quillane {

PageViewFactory PageViewOfDocument() {
    return [](QWidget* parent, CQuillaneDoc& doc) {
        auto* view = new CQuillaneView(doc, parent);
        return PageViewPane{view, view};
    };
}

}  // namespace quillane
