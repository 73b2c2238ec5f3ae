// Precompiled for targets that link QtGui (headless: no widget headers).
#include "core.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTextDocument>
