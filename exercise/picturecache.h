// Pictures decoded once at the size they are shown, shared by the windows. A result is kept per
// file and box while the file's size and modification time stay the same; safe to ask from any
// thread. Copies are handles of one cache; the program makes one and hands it to the windows.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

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

    // The kept result for an unchanged file, without decoding or waiting; nothing when it must
    // be decoded (or another thread is still decoding it).
    std::optional<Result> cached(const QString& localPath, QSize box) const;

    void clear();

    struct Stats
    {
        qint64 decodes = 0; // files decoded since the cache was made, errors included
        int entries = 0;
        qint64 bytes = 0; // pixel bytes kept
        qint64 bound = 0;
    };
    Stats stats() const;

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};
