// The picture cache: decodes at the shown size on the caller's thread, keeps results by file, box
// and file stamp, and drops the pictures asked for least recently once the memory bound is passed.
#include "picturecache.h"

#include "exercise/programfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QSemaphore>
#include <QSet>
#include <QWaitCondition>

namespace {

// What tells an unchanged file: its size and modification time.
struct Stamp
{
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const QString& localPath)
{
    const QFileInfo info(localPath);
    if (!info.exists())
        return {};
    return {info.size(), info.lastModified()};
}

QString keyOf(const QString& localPath, QSize box)
{
    return QStringLiteral("%1x%2:").arg(box.width()).arg(box.height()) + localPath;
}

} // namespace

struct PictureCache::Impl
{
    struct Entry
    {
        Stamp stamp;
        Result result;
        qint64 bytes = 0;
        quint64 lastUse = 0;
    };
    qint64 bound = 0;
    qint64 used = 0;
    quint64 useClock = 0;
    quint64 generation = 0; // clear() makes results of decodes running then stale
    qint64 decodes = 0;
    QMutex mutex;
    QWaitCondition decoded;
    QHash<QString, Entry> entries;
    QSet<QString> pending; // keys being decoded, by any thread

    // Under the mutex.
    const Entry* fresh(const QString& key, const Stamp& stamp)
    {
        auto it = entries.find(key);
        if (it == entries.end() || it->stamp != stamp)
            return nullptr;
        it->lastUse = ++useClock;
        return &*it;
    }

    // Under the mutex. A picture larger than the whole bound is handed out but not kept.
    void keep(const QString& key, const Stamp& stamp, const Result& result)
    {
        drop(key);
        const qint64 bytes = result.image.sizeInBytes();
        if (bytes > bound)
            return;
        entries.insert(key, Entry{stamp, result, bytes, ++useClock});
        used += bytes;
        while (used > bound) {
            auto oldest = entries.end();
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if (it.key() != key && (oldest == entries.end() || it->lastUse < oldest->lastUse))
                    oldest = it;
            if (oldest == entries.end())
                break;
            used -= oldest->bytes;
            entries.erase(oldest);
        }
    }

    void drop(const QString& key)
    {
        auto it = entries.find(key);
        if (it != entries.end()) {
            used -= it->bytes;
            entries.erase(it);
        }
    }
};

PictureCache::PictureCache(qint64 byteBound) : d(std::make_shared<Impl>())
{
    d->bound = byteBound;
}

namespace {

// A decode that cannot work at the shown size holds the whole picture meanwhile: the pixels of a
// format that cannot decode smaller, the coefficients of a progressive JPEG. A header of a few
// bytes may claim that for a picture of any size, and a page of them decodes on several threads
// at once; beyond this a picture is refused, and such decodes together stay within it. The
// program itself takes up to about 110 MiB with all its windows shown and a sound played; with
// this on top it stays below 300 MiB. It still takes a progressive 24 MP photo at full colour
// resolution (137 MiB) and a 40 MP PNG.
constexpr qint64 largeDecodeBound = 160ll * 1024 * 1024;
constexpr qint64 mebibyte = 1024 * 1024;

QSemaphore& largeDecodeBudget()
{
    static QSemaphore budget(int(largeDecodeBound / mebibyte));
    return budget;
}

// Bytes per pixel of the coefficients of a progressive JPEG (0 for any other file), from its
// frame header: two bytes per coefficient, one per pixel of each component at its sampling.
double progressiveJpegBytesPerPixel(const QString& localPath)
{
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QByteArray marker = file.read(2);
    if (marker != QByteArray("\xFF\xD8", 2))
        return 0;
    for (int segments = 0; segments < 1000; ++segments) {
        const QByteArray head = file.read(4);
        if (head.size() < 4 || quint8(head[0]) != 0xFF)
            return 0;
        const int type = quint8(head[1]);
        const int length = (quint8(head[2]) << 8) | quint8(head[3]);
        const bool frame = type >= 0xC0 && type <= 0xCF && type != 0xC4 && type != 0xC8 && type != 0xCC;
        if (!frame) {
            if (type == 0xDA || length < 2 || !file.seek(file.pos() + length - 2))
                return 0;
            continue;
        }
        const bool progressive = type == 0xC2 || type == 0xC6 || type == 0xCA || type == 0xCE;
        const QByteArray body = file.read(length - 2);
        if (!progressive || body.size() < 6)
            return 0;
        const int components = quint8(body[5]);
        int hMax = 1, vMax = 1, sum = 0;
        for (int c = 0; c < components && 6 + 3 * c + 1 < body.size(); ++c) {
            const int h = quint8(body[6 + 3 * c + 1]) >> 4, v = quint8(body[6 + 3 * c + 1]) & 0x0F;
            hMax = std::max(hMax, h);
            vMax = std::max(vMax, v);
            sum += h * v;
        }
        return 2.0 * std::max(1, sum) / (hMax * vMax);
    }
    return 0;
}

// A GIF decodes to its whole screen, which the reader's size (that of the first frame) does not
// tell.
QSize gifScreenSize(const QString& localPath)
{
    QFile file(localPath);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(10) : QByteArray();
    if (head.size() < 10 || !head.startsWith("GIF"))
        return {};
    return {quint8(head[6]) | (quint8(head[7]) << 8), quint8(head[8]) | (quint8(head[9]) << 8)};
}

// Bytes per pixel of a whole decoded picture while it is scaled to the shown size. Scaling works
// on 32 or 64 bits a pixel: a format of fewer bits is copied into one of those first; the others
// are made premultiplied in place (decodeFitted).
int scalingBytesPerPixel(QImage::Format decoded)
{
    if (decoded == QImage::Format_Invalid)
        return 4; // a reader that does not tell: what most formats decode to
    const int bytes = (QImage::toPixelFormat(decoded).bitsPerPixel() + 7) / 8;
    if (decoded == QImage::Format_Grayscale16)
        return bytes + 8;
    return bytes < 4 ? bytes + 4 : bytes;
}

// Whether a PNG stores its rows interlaced (header byte 28).
bool interlacedPng(const QString& localPath)
{
    QFile file(localPath);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(29) : QByteArray();
    return head.size() == 29 && head.startsWith("\x89PNG") && head[28] != 0;
}

// Readers that decode at the shown size. The PNG reader does so only for rows of 8-bit colour
// stored one after the other; for any other PNG it decodes the whole picture and scales a copy of
// it, which is done here instead, where the copy can be avoided.
bool decodesAtShownSize(QImageReader& reader)
{
    if (!reader.supportsOption(QImageIOHandler::ScaledSize))
        return false;
    const QByteArray format = reader.format();
    if (format == "png") {
        const QImage::Format decoded = reader.imageFormat();
        return (decoded == QImage::Format_RGB32 || decoded == QImage::Format_ARGB32) &&
               !interlacedPng(reader.fileName());
    }
    return format == "jpeg" || format == "webp" || format == "svg" || format == "svgz";
}

// The bytes a decode of the whole picture holds, beyond the shown picture.
qint64 wholePictureBytes(const QString& localPath, QImageReader& reader, QSize stored, bool atShownSize)
{
    if (!atShownSize) {
        const QSize whole = reader.format() == "gif" ? stored.expandedTo(gifScreenSize(localPath)) : stored;
        return qint64(whole.width()) * whole.height() * scalingBytesPerPixel(reader.imageFormat());
    }
    const double pixels = double(stored.width()) * stored.height();
    return qint64(pixels * progressiveJpegBytesPerPixel(localPath));
}

} // namespace

// Fitted inside the box with the proportions kept, never enlarged; an empty box keeps the size.
static QSize fittedSize(QSize size, QSize box)
{
    if (!box.isValid() || box.isEmpty() || !size.isValid() ||
        (size.width() <= box.width() && size.height() <= box.height()))
        return size;
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

static PictureCache::Result decodeFitted(const QString& localPath, QSize box)
{
    PictureCache::Result result;
    const QString shown = QDir::toNativeSeparators(localPath);
    // A folder, pipe or device is no picture, and reading a pipe would never end.
    if (!programfolder::isRegularFile(localPath)) {
        result.error = QStringLiteral("Das Bild „%1“ wurde nicht gefunden.").arg(shown);
        return result;
    }
    QImageReader reader(localPath);
    reader.setAutoTransform(true);
    // The header's size is the stored one; a quarter turn shows it the other way round.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    QSize stored = reader.size();
    // A header may claim any size. Beyond this no photo is real, and even a decode at the shown
    // size would read for long; nor may a decode that holds the whole picture pass its bound.
    const bool atShownSize = decodesAtShownSize(reader);
    const qint64 wholeBytes = stored.isValid() ? wholePictureBytes(localPath, reader, stored, atShownSize) : 0;
    if ((stored.isValid() && qint64(stored.width()) * stored.height() > 16384ll * 16384) ||
        wholeBytes > largeDecodeBound) {
        result.error = QStringLiteral("Das Bild „%1“ ist mit %2 × %3 Bildpunkten zu groß zum Anzeigen.")
                           .arg(shown)
                           .arg(stored.width())
                           .arg(stored.height());
        return result;
    }
    if (stored.isValid() && atShownSize) {
        const QSize upright = turned ? stored.transposed() : stored;
        const QSize fitted = fittedSize(upright, box);
        if (fitted != upright)
            reader.setScaledSize(turned ? fitted.transposed() : fitted);
    }
    // Small decodes never wait; large ones hold their share of the budget until the whole
    // picture is gone again, at the return.
    const int share = wholeBytes >= 16 * mebibyte ? int((wholeBytes + mebibyte - 1) / mebibyte) : 0;
    largeDecodeBudget().acquire(share);
    const QSemaphoreReleaser releaseShare(largeDecodeBudget(), share);
    QImage image = reader.read();
    if (image.isNull()) {
        result.error = QStringLiteral("Das Bild „%1“ kann nicht gelesen werden: %2").arg(shown, reader.errorString());
        return result;
    }
    // A format that cannot decode at a smaller size, or a header that told no size.
    const QSize fitted = fittedSize(image.size(), box);
    if (fitted != image.size()) {
        // Scaling would make a premultiplied copy of the whole picture; made in place instead.
        if (image.format() == QImage::Format_ARGB32)
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
        else if (image.format() == QImage::Format_RGBA64)
            image.convertTo(QImage::Format_RGBA64_Premultiplied);
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    result.image = image;
    return result;
}

PictureCache::Result PictureCache::picture(const QString& localPath, QSize box)
{
    const QString key = keyOf(localPath, box);
    const Stamp stamp = stampOf(localPath);
    quint64 generation = 0;
    {
        QMutexLocker lock(&d->mutex);
        // Another thread decodes this picture: waiting for it is cheaper than decoding twice.
        while (d->pending.contains(key))
            d->decoded.wait(&d->mutex);
        if (const Impl::Entry* entry = d->fresh(key, stamp))
            return entry->result;
        d->pending.insert(key);
        generation = d->generation;
    }
    Result result = decodeFitted(localPath, box);
    QMutexLocker lock(&d->mutex);
    ++d->decodes;
    if (generation == d->generation)
        d->keep(key, stamp, result);
    d->pending.remove(key);
    d->decoded.wakeAll();
    return result;
}

std::optional<PictureCache::Result> PictureCache::cached(const QString& localPath, QSize box) const
{
    const Stamp stamp = stampOf(localPath);
    QMutexLocker lock(&d->mutex);
    if (const Impl::Entry* entry = d->fresh(keyOf(localPath, box), stamp))
        return entry->result;
    return std::nullopt;
}

void PictureCache::clear()
{
    QMutexLocker lock(&d->mutex);
    d->entries.clear();
    d->used = 0;
    ++d->generation;
}

PictureCache::Stats PictureCache::stats() const
{
    QMutexLocker lock(&d->mutex);
    return {d->decodes, int(d->entries.size()), d->used, d->bound};
}
