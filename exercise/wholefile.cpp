/*
 * Reads or writes a whole file in one call and answers with a bool, plus a reason where the caller
 * passes a pointer for it. Writing goes through QSaveFile, so the target changes only when the
 * commit succeeds. The reporting pair calls the plain pair and wraps its reason in a sentence with
 * the native path.
 */
#include "wholefile.h"

#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace wholefile {

bool write(const QString& localPath, const QByteArray& bytes, QString* reason)
{
    // The save would replace the link's target, wherever it lies, or make a missing one there.
    if (QFileInfo(localPath).isSymLink()) {
        if (reason)
            *reason = QStringLiteral("Sie ist eine Verknüpfung auf eine andere Datei und wird nicht ersetzt.");
        return false;
    }
    QSaveFile file(localPath);
    // Unbuffered: a buffered small file can lose a short write silently when it is flushed at commit.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // Empty bytes skip the write, yet the commit still runs and leaves an empty file.
    if (ok && !bytes.isEmpty())
        ok = file.write(bytes) == bytes.size();
    if (ok)
        ok = file.commit();
    if (!ok) {
        // No error set although the save failed means a write came up short, which is reported as
        // a full disk.
        if (reason)
            *reason =
                file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("Der Datenträger ist voll.");
        file.cancelWriting();
    }
    return ok;
}

bool read(const QString& localPath, QByteArray* bytes, QString* reason, qint64 maxBytes)
{
    // A missing file passes this check, so that open() fails below and supplies the system's
    // reason.
    if (QFileInfo::exists(localPath) && !programfolder::isRegularFile(localPath)) {
        if (reason)
            *reason = QStringLiteral("Das ist keine gewöhnliche Datei.");
        return false;
    }
    QFile file(localPath);
    bool ok = file.open(QIODevice::ReadOnly);
    if (ok) {
        if (maxBytes < 0) {
            *bytes = file.readAll();
        } else {
            // In pieces: a small file costs no buffer of the limit's size.
            bytes->clear();
            bytes->reserve(qBound<qint64>(0, file.size(), maxBytes));
            while (bytes->size() < maxBytes) {
                // The last piece shrinks to what the limit leaves: with 100 KB allowed, 64 KB and
                // then 36 KB. A longer file is cut there and still counts as success.
                const QByteArray piece = file.read(qMin<qint64>(maxBytes - bytes->size(), 64 * 1024));
                // Both the end of the file and a read error give an empty piece; the error check
                // after the loop tells them apart.
                if (piece.isEmpty())
                    break;
                bytes->append(piece);
            }
        }
        ok = file.error() == QFileDevice::NoError;
    }
    if (!ok && reason)
        *reason = file.errorString();
    return ok;
}

bool writeReporting(const QString& localPath, const QByteArray& bytes, QString* error)
{
    QString reason;
    if (write(localPath, bytes, &reason))
        return true;
    if (error)
        *error = QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: %2")
                     .arg(QDir::toNativeSeparators(localPath), reason);
    return false;
}

bool readReporting(const QString& localPath, QByteArray* bytes, QString* error, qint64 maxBytes)
{
    QString reason;
    if (read(localPath, bytes, &reason, maxBytes))
        return true;
    if (error)
        *error = QStringLiteral("Die Datei „%1“ konnte nicht gelesen werden: %2")
                     .arg(QDir::toNativeSeparators(localPath), reason);
    return false;
}

} // namespace wholefile
