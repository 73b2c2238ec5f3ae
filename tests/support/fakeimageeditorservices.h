#pragma once
// Stand-in for the image editor and its dialogs, for tests of the commands
// that run them: it records every request and gives the answers set in its
// fields.

#include "quillane/document/imageeditorservices.h"

#include <functional>
#include <vector>

namespace quillane {

class CFakeImageEditorServices : public IImageEditorServices {
public:
    bool RunImageEditor(int source) override {
        m_editorSources.push_back(source);
        if (m_onEditorOk && m_bEditorAnswer) m_onEditorOk(source);
        return m_bEditorAnswer;
    }
    std::optional<CRotateChoice> RunRotateDialog(int source) override {
        m_rotateSources.push_back(source);
        return m_rotateAnswer;
    }
    std::optional<CFlipChoice> RunFlipDialog(int source) override {
        m_flipSources.push_back(source);
        return m_flipAnswer;
    }

    // Answers.
    bool m_bEditorAnswer = false;
    // What the editor does to its source before answering OK (applying
    // edits to a page picture, for example).
    std::function<void(int source)> m_onEditorOk;
    std::optional<CRotateChoice> m_rotateAnswer;  // nothing = Cancel
    std::optional<CFlipChoice> m_flipAnswer;      // nothing = Cancel

    // Requests, in order.
    std::vector<int> m_editorSources;
    std::vector<int> m_rotateSources;
    std::vector<int> m_flipSources;
};

}  // namespace quillane
