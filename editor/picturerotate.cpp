// Turning a picture file by a quarter, in place.
#include "picturerotate.h"

#include "editor/rescale.h"
#include "exercise/wholefile.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>

namespace picturerotate {

// Decodes the picture, turns its pixels and encodes them again in the format found in the file.
// Encoding is finished in memory before anything is written to localPath, so a failed check,
// decode or encode leaves the file untouched. JPEG goes through rescale::writeJpeg; the other
// formats are encoded here and handed to wholefile::write.
bool turnClockwise(const QString& localPath, QString* error)
{
    const QString shown = QDir::toNativeSeparators(localPath);
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("Das Bild „%1“ konnte nicht gedreht werden: %2").arg(shown, reason);
        return false;
    };
    QImageReader reader(localPath);
    reader.setAutoTransform(true);
    reader.setDecideFormatFromContent(true);
    // Asked before read(), because a reader whose picture has been consumed may no longer name a
    // format.
    const QByteArray format = reader.format();
    if (format.isEmpty())
        return fail(reader.errorString());
    if (!QImageWriter::supportedImageFormats().contains(format))
        return fail(QStringLiteral("Bilder im Format %1 kann das Programm nur lesen, nicht schreiben.")
                        .arg(QString::fromLatin1(format).toUpper()));
    const QSize size = reader.size();
    // Multiplied in 64 bits, as 50000 × 50000 would overflow an int. A format that cannot tell its
    // size beforehand passes this check.
    if (size.isValid() && qint64(size.width()) * size.height() > rescale::maxSourcePixels)
        return fail(QStringLiteral("Das Bild ist zu groß."));
    QImage picture = reader.read();
    if (picture.isNull())
        return fail(reader.errorString());
    const QImage turned = picture.transformed(QTransform().rotate(90));
    picture = QImage();

    if (format == "jpeg" || format == "jpg") {
        QString reason;
        if (!rescale::writeJpeg(turned, localPath, rescale::rewriteQuality, &reason)) {
            // writeJpeg's reason is already a full sentence naming the file, so it bypasses
            // fail().
            if (error)
                *error = reason;
            return false;
        }
        return true;
    }
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    if (format == "webp")
        writer.setQuality(100); // lossless there
    if (!writer.write(turned))
        return fail(writer.errorString());
    QString reason;
    if (!wholefile::write(localPath, encoded.data(), &reason))
        return fail(reason);
    return true;
}

} // namespace picturerotate
