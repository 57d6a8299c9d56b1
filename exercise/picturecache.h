// Pictures decoded once at the size they are shown, shared by the practice windows. A result
// is kept per file and box while the file's size and modification time stay the same; safe to
// ask from any thread.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class PictureCache
{
public:
    struct Result
    {
        QImage image;  // null when the file could not be read
        QString error; // German reason when image is null
    };

    // Cached results up to this many bytes of pixels; past it, the pictures asked for least
    // recently are dropped first.
    explicit PictureCache(qint64 byteBound = 256ll * 1024 * 1024);

    // The picture of a local file fitted inside `box` (proportions kept, never enlarged). An empty
    // box means the picture's own size.
    Result picture(const QString& localPath, QSize box);

    // Decodes in the background so that a later picture() finds it ready; a picture() of one
    // still being decoded waits for it instead of decoding it again. Returns at once.
    void prefetch(const QStringList& localPaths, QSize box);

    void clear();

    struct Stats
    {
        int decodes = 0; // files decoded since the cache was made, errors included
        int entries = 0;
        qint64 bytes = 0; // pixel bytes kept
        qint64 bound = 0;
    };
    Stats stats() const;
    // Blocks until every prefetch asked for so far has finished (benchmarks, tests, the end).
    void waitForPrefetches();

    // The one cache of the program.
    static PictureCache& shared();

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};
