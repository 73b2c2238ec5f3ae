#include "platform/geometry/geometry.h"
