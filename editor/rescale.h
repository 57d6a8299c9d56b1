// Making large imported JPEG pictures smaller in place: the target-size rule, reading a picture's
// upright size from its header, and the rewrite itself.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace rescale {

inline constexpr int sizeLimit = 500;       // both sides below it: the file stays as it is
inline constexpr int landscapeMargin = 150; // wide when width - margin >= height
inline constexpr int wideWidth = 500;
inline constexpr int otherWidth = 300;
inline constexpr int rewriteQuality = 100;

// The size a JPEG of this upright width and height is rewritten at; nothing when it stays as it
// is. The scale is target width / width rounded to 4 decimals (a half to the even neighbour), the
// height is scale * height rounded to a whole number (a half up); both computed exactly.
std::optional<QSize> targetSize(int width, int height);

// Whether an imported file of this name goes through the target-size rule: ".jpg" or ".jpeg" in
// any letter case, so that camera files ("DSC01234.JPG") are made small as well. Showing and
// printing keep their own case-sensitive test.
bool rescaledByName(const QString& path);

// The upright size of the picture in a file, read from its header and orientation tag without
// decoding the pixels; an invalid size when the file cannot be read as a picture.
QSize uprightSize(const QString& localPath);

// Most bytes one decoded picture may take, and most pixels a picture may claim at all (the
// decoder keeps per-pixel state for some JPEGs, whatever the output size).
inline constexpr qint64 decodeBudgetBytes = 192ll * 1024 * 1024;
inline constexpr qint64 maxSourcePixels = 16384ll * 16384;

enum class Failure { None, Unreadable, NotWritten };

// Writes a picture as a JPEG file (quality -1: the encoder's default), replacing the file
// atomically; on failure false with a German reason in *error.
bool writeJpeg(const QImage& picture, const QString& localPath, int quality, QString* error);

} // namespace rescale

// Rewrites the JPEG file at `localPath` as a JPEG of exactly width x height pixels, upright, at
// quality 100. The picture is decoded at reduced size where the decoder allows it and then
// smoothly scaled. The old file is replaced atomically: on failure it stays as it was, and the
// result says whether the picture could not be read or the new file not be written, with a German
// text in *error.
[[nodiscard]] rescale::Failure RescaleJpegFile(const QString& localPath, int width, int height,
                                               QString* error = nullptr);
// The same from the JPEG file `sourcePath` into `targetPath`, which it replaces atomically; the
// source stays as it is.
[[nodiscard]] rescale::Failure RescaleJpegFileTo(const QString& sourcePath, const QString& targetPath, int width,
                                                 int height, QString* error = nullptr);
