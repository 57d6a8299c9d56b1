// Helpers shared by the window tests.
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace testsupport {

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    // QFile creates no folders, so without this the open fails in a new directory.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened looks the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writePicture(const QString& path, int width, int height, const char* format, QColor color)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(color);
    // Unlike writeBytes, this makes no folder: it must exist already.
    return img.save(path, format);
}

} // namespace testsupport
