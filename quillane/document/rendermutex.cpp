/*
 * Defines the one process-wide recursive lock that CRenderLock guards take.
 */
#include "quillane/document/rendermutex.h"

namespace quillane {

std::recursive_mutex g_renderMutex;

}  // namespace quillane
