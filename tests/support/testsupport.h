/*
 * Puts files and one-coloured pictures on disk for tests and reads bytes back, reporting failure
 * through the return value.
 */
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

namespace testsupport {
bool writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);
bool writePicture(const QString& path, int width, int height, const char* format = "JPG", QColor color = Qt::darkGreen);
} // namespace testsupport
