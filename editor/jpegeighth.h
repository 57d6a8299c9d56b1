// A fast decode of a large JPEG at an eighth of its size, the step the rescale shrinks a camera
// photo with. Only the common kind of file is taken (baseline, Huffman-coded, one scan, grey or
// YCbCr sampled 4:4:4, 4:2:2 or 4:2:0, no restart markers); anything else, and any damage, gives
// a null picture, and the caller decodes the usual way.
#pragma once

#include <QByteArray>
#include <QImage>

namespace jpegeighth {

// The picture in the JPEG file `bytes` at ceil(width / 8) x ceil(height / 8), as the JPEG library
// decodes it when asked to scale by 1/8 (within a level or two of rounding): RGB32, or
// Grayscale8 for a grey file. The entropy-coded data is split over up to `threads` threads, in
// slices of at least `sliceBytes`. No orientation tag is applied.
QImage decode(const QByteArray& bytes, int threads, qint64 sliceBytes = 64 * 1024);

} // namespace jpegeighth
