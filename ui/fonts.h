// The fonts the windows are designed with, by pixel height, with near faces where they are missing.
#pragma once

#include <QFont>

// Arial Narrow, or the nearest narrow face the system has.
QFont narrowFont(int pixelSize, bool bold = false);
// Arial, or the system's sans-serif face that stands in for it.
QFont arialFont(int pixelSize);
