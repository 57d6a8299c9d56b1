// Whole files read and written at once. A write replaces the old file atomically, so a crash or
// a full disk leaves it whole, and a short write is reported rather than lost in a buffer.
#pragma once

#include <QByteArray>
#include <QString>

namespace wholefile {

// On failure *reason gets the system's reason (German where the system gives none). A symbolic
// link is not written through.
bool write(const QString& localPath, const QByteArray& bytes, QString* reason);
// Only a regular file is read: a pipe or device could block for ever. At most `maxBytes` are read
// when it is not negative.
bool read(const QString& localPath, QByteArray* bytes, QString* reason, qint64 maxBytes = -1);

// The same with a German sentence naming the file as the error.
bool writeReporting(const QString& localPath, const QByteArray& bytes, QString* error);
bool readReporting(const QString& localPath, QByteArray* bytes, QString* error, qint64 maxBytes = -1);

} // namespace wholefile
