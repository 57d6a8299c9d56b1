// Tests of the shared artwork and of a picture box given its picture only when first needed.
#include "ui/artwork.h"
#include "ui/picturebox.h"

#include <QFile>
#include <QSet>
#include <QTest>

namespace {

// The image-format plugins mapped into this process, where the system tells.
QSet<QByteArray> loadedImagePlugins()
{
    QSet<QByteArray> plugins;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return plugins;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/"))
            plugins.insert(line.mid(line.lastIndexOf('/') + 1));
    return plugins;
}

QImage filled(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

} // namespace

class TestArtwork : public QObject
{
    Q_OBJECT
private slots:
    void buttonPicturesLoadNoImagePlugin(); // first: before any other picture is read
    void sourceIsAskedOnFirstNeed_data();
    void sourceIsAskedOnFirstNeed();
    void newPictureDropsAPendingSource();
    void backgroundsAreDecodedOnceAndShared();
    void cardBackLoadsUnderItsName();
};

void TestArtwork::buttonPicturesLoadNoImagePlugin()
{
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("no list of the loaded libraries here");
    const QSet<QByteArray> before = loadedImagePlugins();
    for (const char* name : {"pfeil_links", "pfeil_rechts", "play"}) {
        const QIcon icon = artwork::pngIcon(QStringLiteral(":/images/%1.png").arg(QLatin1String(name)));
        QVERIFY2(!icon.isNull(), name);
        QVERIFY2(!icon.pixmap(QSize(32, 32)).isNull(), name);
    }
    QCOMPARE(loadedImagePlugins(), before);
}

void TestArtwork::sourceIsAskedOnFirstNeed_data()
{
    QTest::addColumn<QString>("need");
    QTest::newRow("window shown") << QStringLiteral("show");
    QTest::newRow("picture asked for") << QStringLiteral("picture");
    QTest::newRow("made to size itself") << QStringLiteral("autosize");
    QTest::newRow("given while shown") << QStringLiteral("shown first");
}

void TestArtwork::sourceIsAskedOnFirstNeed()
{
    QFETCH(QString, need);
    QWidget window;
    window.resize(200, 100);
    auto* box = new PictureBox(&window);
    box->setGeometry(window.rect());
    box->setStretch(true);
    const QImage picture = filled(QSize(120, 80));
    int asked = 0;
    const auto source = [&] {
        ++asked;
        return picture;
    };
    if (need == QStringLiteral("shown first")) {
        window.show();
        box->setPictureSource(source);
    } else {
        box->setPictureSource(source);
        QCOMPARE(asked, 0);
        if (need == QStringLiteral("show"))
            window.show();
        else if (need == QStringLiteral("picture"))
            QCOMPARE(box->picture().size(), picture.size());
        else
            box->setAutoSize(true);
    }
    QCOMPARE(asked, 1);

    // Asked once only, whatever comes after.
    window.show();
    box->repaint();
    QVERIFY(box->hasPicture());
    QCOMPARE(box->picture().cacheKey(), picture.cacheKey());
    QCOMPARE(box->pictureRect().size(), need == QStringLiteral("autosize") ? picture.size() : window.size());
    QCOMPARE(asked, 1);
}

void TestArtwork::newPictureDropsAPendingSource()
{
    QWidget window;
    auto* box = new PictureBox(&window);
    int asked = 0;
    const auto source = [&] {
        ++asked;
        return filled(QSize(10, 10));
    };
    box->setPictureSource(source);
    const QImage other = filled(QSize(30, 20));
    box->setPicture(other);
    window.show();
    QCOMPARE(box->picture().cacheKey(), other.cacheKey());

    window.hide();
    box->setPictureSource(source);
    box->clear();
    window.show();
    QVERIFY(!box->hasPicture());
    QCOMPARE(asked, 0);
}

void TestArtwork::backgroundsAreDecodedOnceAndShared()
{
    artwork::startFlowerBedDecode();
    artwork::startFlowerBedDecode(); // a second start changes nothing
    const QImage flowerBed = artwork::flowerBed();
    QCOMPARE(flowerBed.size(), QSize(1172, 750));
    QCOMPARE(artwork::flowerBed().cacheKey(), flowerBed.cacheKey());
    artwork::startFlowerBedDecode(); // after the picture was taken
    QCOMPARE(artwork::flowerBed().cacheKey(), flowerBed.cacheKey());

    const QImage mottled = artwork::mottledBackground();
    QCOMPARE(mottled.size(), QSize(1148, 805));
    QCOMPARE(artwork::mottledBackground().cacheKey(), mottled.cacheKey());

    // Stretched on every paint: in a format the painter draws without converting it first.
    for (const QImage& image : {flowerBed, mottled})
        QVERIFY(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied);
}

void TestArtwork::cardBackLoadsUnderItsName()
{
    const QImage& back = artwork::cardBack();
    QCOMPARE(back.size(), QSize(150, 145));
    QCOMPARE(artwork::cardBack().cacheKey(), back.cacheKey());
    QVERIFY(back.format() == QImage::Format_RGB32 || back.format() == QImage::Format_ARGB32_Premultiplied);
    // The red-brown strips along the right and bottom edges, the mottled field inside.
    QCOMPARE(back.pixel(149, 0) & 0xFFFFFF, qRgb(102, 74, 80) & 0xFFFFFF);
    QCOMPARE(back.pixel(0, 144) & 0xFFFFFF, qRgb(102, 74, 80) & 0xFFFFFF);
    QVERIFY(back.pixel(2, 2) != back.pixel(149, 144));

    // A picture control turns a card face down the way the picture window does.
    QWidget window;
    auto* card = new PictureBox(&window);
    card->setPicture(artwork::cardBack());
    QCOMPARE(card->picture().size(), QSize(150, 145));
}

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
