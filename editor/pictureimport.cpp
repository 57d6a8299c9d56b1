// Dialog filters, stored paths and the replacing copy of the editor's imports.
#include "pictureimport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace pictureimport {

namespace {

const QString kPicturePatterns = QStringLiteral("*.bmp *.xpm *.png *.pbm *.pgm *.ppm *.ico *.icns *.cur *.jpeg *.jpg "
                                                "*.jpe *.jfif *.tif *.tiff *.gif");

bool matchesPattern(const QString& path, const QString& patterns)
{
    const QString name = QFileInfo(path).fileName();
    for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (name.endsWith(pattern.mid(1), Qt::CaseInsensitive) && name.size() > pattern.size() - 1)
            return true;
    }
    return false;
}

} // namespace

bool isPictureFileName(const QString& path)
{
    return matchesPattern(path, kPicturePatterns);
}

bool isSoundFileName(const QString& path)
{
    return matchesPattern(path, QStringLiteral("*.wav *.mp3"));
}

QStringList pictureDialogFilters()
{
    // The names as the program has always shown them, the patterns space-separated as Qt wants.
    // "Alle Dateien" means every file: "*.*" would leave out names without a dot here.
    const QString& all = kPicturePatterns;
    return {
        QStringLiteral("Joint Picture Expert Group (*.jpeg *.jpg *.jpe *.jfif)"),
        QStringLiteral("Grafik (%1)").arg(all),
        QStringLiteral("Bitmaps (*.bmp)"),
        QStringLiteral("Pixmap (*.xpm)"),
        QStringLiteral("Portable Network Graphic (*.png)"),
        QStringLiteral("Portable PixMap (*.pbm *.pgm *.ppm)"),
        QStringLiteral("Icon (*.ico)"),
        QStringLiteral("Mac OS X Icon (*.icns)"),
        QStringLiteral("Cursor (*.cur)"),
        QStringLiteral("Tagged Image File Format (*.tif *.tiff)"),
        QStringLiteral("Graphics Interchange Format (*.gif)"),
        QStringLiteral("Alle Dateien (*)"),
    };
}

QString storedPath(const QString& folder, const QString& topic, const QString& fileName)
{
    return folder + topic + QLatin1Char('\\') + fileName;
}

bool copyReplacing(const QString& from, const QString& to, QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Die Datei „%1“ konnte nicht gelesen werden: %2")
                        .arg(QDir::toNativeSeparators(from), in.errorString()));
    const QDateTime modified = in.fileTime(QFileDevice::FileModificationTime);

    // The save would write through a link in the topic folder to its target, wherever that lies.
    if (QFileInfo(to).isSymLink())
        return fail(QStringLiteral("Die Datei „%1“ konnte nicht nach „%2“ kopiert werden: Dort liegt eine "
                                   "Verknüpfung auf eine andere Datei, die nicht ersetzt wird.")
                        .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
    QSaveFile out(to);
    const auto notWritten = [&](const QString& reason) {
        out.cancelWriting();
        return fail(QStringLiteral("Die Datei „%1“ konnte nicht nach „%2“ kopiert werden: %3")
                        .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), reason));
    };
    // Unbuffered, so that a short write (a full disk) shows in the count instead of being lost
    // when a buffer is flushed at the end.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return notWritten(out.errorString());
    const auto writeError = [&] {
        return out.error() != QFileDevice::NoError ? out.errorString() : QStringLiteral("Der Datenträger ist voll.");
    };
    // In pieces: a large photo need not be held in memory at once.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), buffer.size());
        if (got < 0)
            return notWritten(in.errorString());
        if (got == 0)
            break;
        if (out.write(buffer.constData(), got) != got)
            return notWritten(writeError());
    }
    // Set on the finished temporary file, which the rename then puts in place unchanged.
    if (modified.isValid())
        out.setFileTime(modified, QFileDevice::FileModificationTime);
    if (!out.commit())
        return notWritten(writeError());
    return true;
}

} // namespace pictureimport
