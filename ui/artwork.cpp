// Registers the embedded artwork once and decodes the shared backgrounds.
#include "artwork.h"

#include "exercise/pictureloads.h"

#include <QImageReader>
#include <QPixmap>

#include <future>
#include <memory>

static void initNamfindelResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

const QString kFlowerBed = QStringLiteral(":/images/blumenbeet.gif");
const QString kMottled = QStringLiteral(":/images/hintergrund.jpg");
const QString kCardBack = QStringLiteral(":/images/wasdas");

// The decoded picture in the format the raster painter draws fastest, so a stretched background
// is not converted again on every paint.
QImage paintReady(QImage image)
{
    if (image.isNull())
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

struct FlowerBed
{
    std::future<QImage> pending;
    QImage image;
    bool taken = false;
};

FlowerBed& flowerBedState()
{
    static FlowerBed state;
    return state;
}

QImage decodeFlowerBed()
{
    return paintReady(artwork::readPicture(kFlowerBed, "gif"));
}

} // namespace

namespace artwork {

void registerResources()
{
    static const bool done = (initNamfindelResources(), true);
    Q_UNUSED(done);
}

QImage readPicture(const QString& resource, const char* format)
{
    QImageReader reader(resource, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

void startFlowerBedDecode()
{
    registerResources();
    FlowerBed& state = flowerBedState();
    if (state.taken || state.pending.valid())
        return;
    // On Qt's pool, through the picture loader: with a thread of its own that ended early, the leak
    // sanitizer's check at exit crashed now and then.
    auto decode = std::make_shared<std::packaged_task<QImage()>>(decodeFlowerBed);
    state.pending = decode->get_future();
    PictureLoads::runInBackground([decode] { (*decode)(); });
}

const QImage& flowerBed()
{
    FlowerBed& state = flowerBedState();
    if (!state.taken) {
        registerResources();
        state.image = state.pending.valid() ? state.pending.get() : decodeFlowerBed();
        state.taken = true;
    }
    return state.image;
}

const QImage& mottledBackground()
{
    registerResources();
    static const QImage image = paintReady(readPicture(kMottled, "jpeg"));
    return image;
}

const QImage& cardBack()
{
    registerResources();
    static const QImage image = paintReady(readPicture(kCardBack, "bmp"));
    return image;
}

QIcon pngIcon(const QString& resource)
{
    registerResources();
    return QIcon(QPixmap::fromImage(readPicture(resource, "png")));
}

} // namespace artwork
