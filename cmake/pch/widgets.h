// Precompiled for targets that link QtWidgets.
#include "gui.h"

#include <QApplication>
#include <QWidget>
