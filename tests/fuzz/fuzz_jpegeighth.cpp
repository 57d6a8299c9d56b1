// libFuzzer target for the JPEG decode at an eighth: any bytes give either no picture or, split
// over threads or not, the very picture the JPEG library decodes at that scale.
#include "editor/jpegeighth.h"

#include <QBuffer>
#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage whole = jpegeighth::decode(bytes, 1);
    const QImage split = jpegeighth::decode(bytes, 5, 64);
    check(whole == split);
    if (whole.isNull())
        return 0;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    const QSize stored = reader.size();
    check(whole.size() == QSize((stored.width() + 7) / 8, (stored.height() + 7) / 8));
    // The library's own eighth comes out of Qt's reader unscaled for sides that are multiples of 8.
    if (stored.width() % 8 == 0 && stored.height() % 8 == 0 && qint64(stored.width()) * stored.height() <= 4000000) {
        reader.setScaledSize(whole.size());
        const QImage library = reader.read();
        check(library.isNull() || library.convertToFormat(whole.format()) == whole);
    }
    return 0;
}
