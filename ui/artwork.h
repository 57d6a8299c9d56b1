// The embedded artwork (backgrounds, button pictures). It lives in a static library, whose
// resource initialiser the linker drops unless something refers to it: windows call this first.
// The large backgrounds are decoded once and shared, and only when a window first needs them.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace artwork {
void registerResources(); // safe to call more than once

// The main window's flower bed. The GIF takes longer to decode than the windows take to build,
// so start the decode on a worker thread as early as possible; flowerBed() waits for it (or
// decodes on the spot when nothing was started). Both are for the GUI thread; calling the start
// again, or after the picture was taken, does nothing.
void startFlowerBedDecode();
const QImage& flowerBed();

// The mottled background of the practice windows and the score window, decoded on first use.
const QImage& mottledBackground();

// The memory game's card back, registered as ":/images/wasdas" (150 x 145), decoded once.
const QImage& cardBack();

// A button picture from a PNG resource. Read as PNG only: a QIcon made from the file name asks
// every image-format plugin about it, which loads all of them and their libraries at start-up.
QIcon pngIcon(const QString& resource);

// Reads a resource picture of a known format, without asking other image-format plugins.
// Safe on any thread once the resources are registered.
QImage readPicture(const QString& resource, const char* format);
} // namespace artwork
