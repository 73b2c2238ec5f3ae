#pragma once
// The JSON form of a thumbnail cache file that qlxdump prints.

#include <QByteArray>

struct ThumbCacheRead;

QByteArray ThumbCacheToJson(const ThumbCacheRead& cache);
