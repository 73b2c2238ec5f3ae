#pragma once
// The extend bar's commands on the pictures selected in the page layout
// window: the two fit modes, removing the frame, the caption switch,
// transparency and picture scrolling. Each needs a selection and says what
// to select when there is none; the fit modes, the caption, transparency
// and scrolling show a check mark for the first selected picture.

#include <optional>
#include <span>

namespace quillane {

class CPageLayoutWnd;
class CQuillaneDoc;

class CPagePictureCommands {
public:
    // The commands of this group.
    static std::span<const int> Ids();
    // Runs command `id` of this group on `wnd` (null: no page window,
    // nothing happens).
    static void Run(CPageLayoutWnd* wnd, const CQuillaneDoc& doc, int id);
    // The check mark of command `id`; nullopt for commands without one.
    static std::optional<bool> IsChecked(const CPageLayoutWnd* wnd, int id);
};

}  // namespace quillane
