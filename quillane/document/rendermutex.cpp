#include "quillane/document/rendermutex.h"

std::recursive_mutex g_renderMutex;
