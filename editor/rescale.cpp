// The target-size rule and the in-place rewrite of large JPEG pictures.
#include "rescale.h"

#include "editor/jpegeighth.h"
#include "exercise/programfolder.h"
#include "exercise/wholefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QThread>

#include <algorithm>
#include <limits>

namespace rescale {

std::optional<QSize> targetSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    if (width < sizeLimit && height < sizeLimit)
        return std::nullopt;
    const qint64 w = width;
    const qint64 h = height;
    const qint64 target = (w - landscapeMargin >= h) ? wideWidth : otherWidth;
    // The scale in ten-thousandths, rounded exactly: binary floating point would turn some
    // exact halves (500 / 640 = 0.78125) into near-halves and round them either way.
    const qint64 numerator = target * 10000;
    qint64 scale = numerator / w;
    const qint64 rest = numerator % w;
    if (2 * rest > w || (2 * rest == w && scale % 2 == 1))
        ++scale;
    qint64 targetHeight = (scale * h + 5000) / 10000;
    if (targetHeight > std::numeric_limits<int>::max())
        return std::nullopt;
    // An extremely wide picture would round to no height at all; one row is the least a file holds.
    targetHeight = qMax<qint64>(1, targetHeight);
    return QSize(int(target), int(targetHeight));
}

bool rescaledByName(const QString& path)
{
    const QString e = programfolder::extensionOf(path).toLower();
    return e == QLatin1String(".jpg") || e == QLatin1String(".jpeg");
}

namespace {

// Larger files are read piecewise by the decoder, as any picture of the program is.
constexpr qint64 wholeReadBytes = 32ll * 1024 * 1024;

bool turnedByTag(const QImageReader& reader)
{
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
}

// Qt's JPEG decoder shrinks by 1/2, 1/4 or 1/8 while decoding when asked for a scaled size: by
// 1/8 exactly when both sides are at least 8 times the wanted ones.
int jpegDenominator(QSize stored, QSize wanted)
{
    const qint64 ratio = qMin(stored.width() / qMax(1, wanted.width()), stored.height() / qMax(1, wanted.height()));
    return ratio >= 8 ? 8 : ratio >= 4 ? 4 : ratio >= 2 ? 2 : 1;
}

// The size it then decodes at.
QSize jpegDecodeSize(QSize stored, QSize wanted)
{
    const int denominator = jpegDenominator(stored, wanted);
    return QSize((stored.width() + denominator - 1) / denominator, (stored.height() + denominator - 1) / denominator);
}

// Applies an orientation tag the way Qt's reader does after decoding.
QImage transformedByTag(QImage picture, QImageIOHandler::Transformations t)
{
    if (t == QImageIOHandler::TransformationNone)
        return picture;
    if (t == QImageIOHandler::TransformationRotate270)
        return picture.transformed(QTransform().rotate(270));
    picture = picture.mirrored(t.testFlag(QImageIOHandler::TransformationMirror),
                               t.testFlag(QImageIOHandler::TransformationFlip));
    if (t.testFlag(QImageIOHandler::TransformationRotate90))
        picture = picture.transformed(QTransform().rotate(90));
    return picture;
}

// A photo the decoder would shrink by 1/8 anyway is decoded by the threaded decode of that scale,
// then scaled and turned as Qt's reader would; a null picture for any other file. On one core
// the JPEG library's own decode is the faster.
QImage eighthDecoded(const QByteArray& whole, const QImageReader& reader, QSize stored, QSize wanted)
{
    const int threads = std::min(QThread::idealThreadCount(), 8);
    if (threads < 2 || whole.isEmpty() || reader.format() != "jpeg" || jpegDenominator(stored, wanted) != 8)
        return {};
    QImage picture = jpegeighth::decode(whole, threads);
    if (picture.isNull() || picture.size() != jpegDecodeSize(stored, wanted))
        return {};
    if (picture.size() != wanted)
        picture = picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return transformedByTag(std::move(picture), reader.transformation());
}

qint64 bytesOf(QSize s)
{
    return qint64(s.width()) * s.height() * 4;
}

// Whether decoding a picture of `stored` size at `wanted` size stays within the budget.
bool decodeFits(QSize stored, QSize wanted, const QByteArray& format)
{
    if (qint64(stored.width()) * stored.height() > maxSourcePixels)
        return false;
    const QSize decoded = (format == "jpeg" && wanted.isValid()) ? jpegDecodeSize(stored, wanted) : stored;
    const qint64 bytes = bytesOf(decoded) + (wanted.isValid() ? bytesOf(wanted) : 0);
    return bytes <= decodeBudgetBytes;
}

} // namespace

QSize uprightSize(const QString& localPath)
{
    QImageReader reader(localPath);
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return {};
    return turnedByTag(reader) ? stored.transposed() : stored;
}

bool writeJpeg(const QImage& picture, const QString& localPath, int quality, QString* error)
{
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("Das Bild konnte nicht nach „%1“ geschrieben werden: %2")
                         .arg(QDir::toNativeSeparators(localPath), reason);
        return false;
    };
    // Encoded in memory first and written in one unbuffered piece: the encoder does not notice a
    // short write (a full disk), and a buffered small file would lose it silently at commit.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    if (!writer.write(picture))
        return fail(writer.errorString());
    QString reason;
    if (!wholefile::write(localPath, encoded.data(), &reason))
        return fail(reason);
    return true;
}

} // namespace rescale

rescale::Failure RescaleJpegFile(const QString& localPath, int width, int height, QString* error)
{
    return RescaleJpegFileTo(localPath, localPath, width, height, error);
}

rescale::Failure RescaleJpegFileTo(const QString& sourcePath, const QString& targetPath, int width, int height,
                                   QString* error)
{
    using rescale::Failure;
    const QString shown = QDir::toNativeSeparators(sourcePath);
    const auto fail = [error](Failure failure, const QString& text) {
        if (error)
            *error = text;
        return failure;
    };
    if (width <= 0 || height <= 0)
        return fail(Failure::NotWritten,
                    QStringLiteral("Das Bild „%1“ kann nicht auf %2 × %3 Bildpunkte verkleinert werden.")
                        .arg(shown)
                        .arg(width)
                        .arg(height));

    QImage picture;
    {
        // A photo of a usual size is read whole: the decoder then takes it from memory instead of
        // asking the file for every few kilobytes. The reader and the file are closed before the
        // file is replaced: some systems refuse to replace an open file.
        QByteArray whole;
        QFile file(sourcePath);
        if (programfolder::isRegularFile(sourcePath) && file.open(QIODevice::ReadOnly) &&
            file.size() <= rescale::wholeReadBytes)
            whole = file.readAll();
        file.close();
        QBuffer buffer(&whole);
        QImageReader reader;
        if (whole.isEmpty()) {
            reader.setFileName(sourcePath);
        } else {
            buffer.open(QIODevice::ReadOnly);
            reader.setDevice(&buffer);
        }
        reader.setAutoTransform(true);
        const QSize stored = reader.size();
        if (!stored.isValid() || stored.isEmpty())
            return fail(
                Failure::Unreadable,
                QStringLiteral("Das Bild „%1“ konnte nicht gelesen werden: %2").arg(shown, reader.errorString()));
        // The scaled size applies before the orientation tag is: ask for it the way the file lies.
        const QSize decodeSize = rescale::turnedByTag(reader) ? QSize(height, width) : QSize(width, height);
        if (!rescale::decodeFits(stored, decodeSize, reader.format()))
            return fail(Failure::Unreadable,
                        QStringLiteral("Das Bild „%1“ ist mit %2 × %3 Bildpunkten zu groß, um es zu verkleinern.")
                            .arg(shown)
                            .arg(stored.width())
                            .arg(stored.height()));
        picture = rescale::eighthDecoded(whole, reader, stored, decodeSize);
        if (picture.isNull()) {
            reader.setScaledSize(decodeSize);
            picture = reader.read();
        }
        if (picture.isNull())
            return fail(
                Failure::Unreadable,
                QStringLiteral("Das Bild „%1“ konnte nicht gelesen werden: %2").arg(shown, reader.errorString()));
    }
    if (picture.size() != QSize(width, height))
        picture = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QString written;
    if (!rescale::writeJpeg(picture, targetPath, rescale::rewriteQuality, &written))
        return fail(Failure::NotWritten, written);
    return Failure::None;
}
