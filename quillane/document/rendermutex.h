#pragma once
// The render lock: one process-wide lock around the pictures of page objects
// and the background renderer's request block. The render thread holds it
// while it renders and may re-enter it from inside a picture's reload, so it
// is recursive.

#include <mutex>

namespace quillane {

extern std::recursive_mutex g_renderMutex;

using CRenderLock = std::lock_guard<std::recursive_mutex>;

}  // namespace quillane
