// The shared picture cache.
#include "picturecache.h"

#include "exercise/programfolder.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>

struct PictureCache::Impl
{
    struct Entry
    {
        qint64 size = -1;
        QDateTime modified;
        QSize box;
        Result result;
    };
    qint64 bound = 0;
    qint64 used = 0;
    QMutex mutex;
    QHash<QString, Entry> entries;
};

PictureCache::PictureCache(qint64 byteBound) : d(std::make_shared<Impl>())
{
    d->bound = byteBound;
}

PictureCache& PictureCache::shared()
{
    static PictureCache cache;
    return cache;
}

static PictureCache::Result decodeFitted(const QString& localPath, QSize box)
{
    PictureCache::Result result;
    if (!programfolder::isRegularFile(localPath)) {
        result.error = QStringLiteral("Das Bild „%1“ wurde nicht gefunden.").arg(localPath);
        return result;
    }
    QImageReader reader(localPath);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (box.isValid() && size.isValid() && (size.width() > box.width() || size.height() > box.height())) {
        size.scale(box, Qt::KeepAspectRatio);
        reader.setScaledSize(size.expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        result.error = QStringLiteral("Das Bild „%1“ kann nicht gelesen werden.").arg(localPath);
        return result;
    }
    if (box.isValid() && (image.width() > box.width() || image.height() > box.height()))
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    result.image = image;
    return result;
}

PictureCache::Result PictureCache::picture(const QString& localPath, QSize box)
{
    const QFileInfo info(localPath);
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    {
        QMutexLocker lock(&d->mutex);
        auto it = d->entries.find(localPath);
        if (it != d->entries.end() && it->size == size && it->modified == modified && it->box == box)
            return it->result;
    }
    Result result = decodeFitted(localPath, box);
    QMutexLocker lock(&d->mutex);
    const qint64 bytes = result.image.sizeInBytes();
    if (d->used + bytes > d->bound) {
        d->entries.clear();
        d->used = 0;
    }
    Impl::Entry& entry = d->entries[localPath];
    d->used += bytes - entry.result.image.sizeInBytes();
    entry = Impl::Entry{size, modified, box, result};
    return result;
}

void PictureCache::prefetch(const QStringList& localPaths, QSize box)
{
    for (const QString& path : localPaths)
        picture(path, box);
}

void PictureCache::clear()
{
    QMutexLocker lock(&d->mutex);
    d->entries.clear();
    d->used = 0;
}

qint64 PictureCache::bytesUsed() const
{
    QMutexLocker lock(&d->mutex);
    return d->used;
}
