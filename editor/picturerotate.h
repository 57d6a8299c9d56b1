// Turning a picture file by a quarter, in place: a sideways phone photo made upright.
#pragma once

#include <QString>

namespace picturerotate {

// Turns the picture in `localPath` by 90° clockwise and writes it back in its own format: a JPEG
// at the rescale's quality, other formats as they are (lossless). The picture is read upright
// (its orientation tag applied), so the turn is the one the user sees. The old file is replaced
// atomically; on failure it stays, with a German reason in *error.
bool turnClockwise(const QString& localPath, QString* error);

} // namespace picturerotate
