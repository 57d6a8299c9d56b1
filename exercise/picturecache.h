// Pictures decoded once at the size they are shown, shared by the practice windows. A result
// is kept while its file's size and modification time stay the same.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class PictureCache
{
public:
    struct Result
    {
        QImage image;  // null when the file could not be read
        QString error; // German reason when image is null
    };

    // Cached results up to about this many bytes of pixels.
    explicit PictureCache(qint64 byteBound = 256ll * 1024 * 1024);

    // The picture of a local file fitted inside `box` (proportions kept, never enlarged). An empty
    // box means the picture's own size.
    Result picture(const QString& localPath, QSize box);

    // Decodes in the background so that a later picture() finds it ready.
    void prefetch(const QStringList& localPaths, QSize box);

    void clear();

    // Bytes of pixels the cache holds now.
    qint64 bytesUsed() const;

    // The one cache of the program.
    static PictureCache& shared();

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};
