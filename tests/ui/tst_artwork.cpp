// Tests of the shared artwork and of a picture box given its picture only when first needed.
#include "ui/artwork.h"
#include "ui/picturebox.h"
#include "ui/practicewindow.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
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

// A picture whose every pixel differs from its neighbours, so that a scale shows in each one;
// with a soft alpha channel on request.
QImage gradient(QSize size, bool alpha)
{
    QImage image(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, (x * y) % 256, alpha ? (x + y) % 256 : 255));
    return image;
}

// What a box paints over a grey ground where `region` asks for paint.
QImage painted(PictureBox& box, const QRegion& region)
{
    QImage out(box.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::gray);
    box.render(&out, region.boundingRect().topLeft(), region, QWidget::RenderFlags()); // in place
    return out;
}

// The whole box painted at once, as seen where `region` asks for paint.
QImage paintedWhole(PictureBox& box, const QRegion& region)
{
    const QImage whole = painted(box, QRegion(box.rect()));
    QImage out(box.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::gray);
    QPainter p(&out);
    p.setClipRegion(region);
    p.drawImage(0, 0, whole);
    return out;
}

// A PCM wave's samples, mono 16 bit, or nothing when it is not one.
struct Wave
{
    int rate = 0;
    QList<qint16> samples;
};

quint32 le(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | quint8(b[at + i]);
    return v;
}

Wave readWave(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 8) != "WAVEfmt " || le(b, 20, 2) != 1 || le(b, 22, 2) != 1 ||
        le(b, 34, 2) != 16 || b.mid(36, 4) != "data")
        return {};
    Wave w;
    w.rate = int(le(b, 24, 4));
    const qsizetype bytes = qMin<qsizetype>(le(b, 40, 4), b.size() - 44);
    for (qsizetype at = 44; at + 1 < 44 + bytes; at += 2)
        w.samples << qint16(le(b, at, 2));
    return w;
}

// The mean pitch by the crossings of the zero line where the sound is loud enough to hear.
double meanPitch(const Wave& w)
{
    int crossings = 0;
    int heard = 0;
    for (qsizetype i = 1; i < w.samples.size(); ++i) {
        if (qAbs(w.samples[i]) < 300 && qAbs(w.samples[i - 1]) < 300)
            continue;
        ++heard;
        if ((w.samples[i - 1] < 0) != (w.samples[i] < 0))
            ++crossings;
    }
    return heard ? crossings / 2.0 * w.rate / heard : 0;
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
    void keptDrawingPaintsAsThePlainOne_data();
    void keptDrawingPaintsAsThePlainOne();
    void boxOverABackdropShowsWhatTheWindowShowed_data();
    void boxOverABackdropShowsWhatTheWindowShowed();
    void backgroundsAreDecodedOnceAndShared();
    void cardBackLoadsUnderItsName();
    void answerSoundsAreShortBrightAndLow();
};

void TestArtwork::buttonPicturesLoadNoImagePlugin()
{
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("no list of the loaded libraries here");
    const QSet<QByteArray> before = loadedImagePlugins();
    for (const char* name : {"pfeil_links", "pfeil_rechts", "play", "lautsprecher"}) {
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

// A stretched background kept as drawn shows the very pixels of one scaled whole at each paint:
// at the first paint, in a paint of a few separate rectangles (a round's places), after the box
// was resized and after it got a new picture. (Scaled again under such a region, the plain one
// itself strays by a shade here and there.)
void TestArtwork::keptDrawingPaintsAsThePlainOne_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<bool>("proportional");
    QTest::newRow("shrunk") << QSize(230, 161) << false << false;
    QTest::newRow("blown up") << QSize(61, 43) << false << false;
    QTest::newRow("with alpha") << QSize(230, 161) << true << false;
    QTest::newRow("proportional") << QSize(230, 100) << false << true;
}

void TestArtwork::keptDrawingPaintsAsThePlainOne()
{
    QFETCH(QSize, picture);
    QFETCH(bool, alpha);
    QFETCH(bool, proportional);
    PictureBox kept;
    PictureBox plain;
    for (PictureBox* box : {&kept, &plain}) {
        box->setStretch(true);
        box->setProportional(proportional);
        box->setPicture(gradient(picture, alpha));
        box->resize(200, 135);
    }
    kept.setKeepDrawn(true);
    QRegion places = QRegion(5, 80, 60, 50) + QRegion(70, 80, 60, 50) + QRegion(135, 80, 60, 50);
    places += QRegion(30, 40, 140, 20);
    QCOMPARE(painted(kept, QRegion(kept.rect())), painted(plain, QRegion(plain.rect())));
    QCOMPARE(painted(kept, places), paintedWhole(plain, places));
    for (PictureBox* box : {&kept, &plain})
        box->resize(170, 150);
    QCOMPARE(painted(kept, places), paintedWhole(plain, places));
    for (PictureBox* box : {&kept, &plain})
        box->setPicture(gradient(picture, alpha).mirrored(true, false));
    QCOMPARE(painted(kept, places), paintedWhole(plain, places));
    QCOMPARE(painted(kept, QRegion(kept.rect())), painted(plain, QRegion(plain.rect())));
}

void TestArtwork::boxOverABackdropShowsWhatTheWindowShowed_data()
{
    QTest::addColumn<QSize>("picture"); // an empty size: no picture
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QSize>("background"); // drawn stretched over 280 x 180, kept as drawn
    const QRect inside(40, 40, 120, 100);
    QTest::newRow("picture leaving a strip") << QSize(150, 100) << false << false << inside << QSize(230, 161);
    QTest::newRow("centred") << QSize(150, 100) << false << true << inside << QSize(230, 161);
    QTest::newRow("with alpha") << QSize(150, 100) << true << true << inside << QSize(230, 161);
    QTest::newRow("no picture") << QSize() << false << false << inside << QSize(230, 161);
    QTest::newRow("over the backdrop's edge")
        << QSize(150, 100) << false << false << QRect(220, 120, 90, 75) << QSize(230, 161);
    QTest::newRow("backdrop at its size") << QSize(150, 100) << false << true << inside << QSize(280, 180);
}

// The window on the screen, with the box drawing its backdrop itself and without: after the
// first paint, and after a new picture repaints the box alone.
void TestArtwork::boxOverABackdropShowsWhatTheWindowShowed()
{
    QFETCH(QSize, picture);
    QFETCH(bool, alpha);
    QFETCH(bool, center);
    QFETCH(QRect, place);
    QFETCH(QSize, background);
    struct Shown
    {
        QWidget window;
        PictureBox* front = nullptr;
    };
    Shown with, without;
    for (Shown* s : {&with, &without}) {
        QPalette palette = s->window.palette();
        palette.setColor(QPalette::Window, QColor(40, 90, 160));
        s->window.setPalette(palette);
        s->window.setAutoFillBackground(true);
        s->window.setGeometry(100, 100, 300, 200);
        auto* back = new PictureBox(&s->window);
        back->setStretch(true);
        back->setKeepDrawn(true);
        back->setPicture(gradient(background, false).mirrored(true, false));
        back->setGeometry(10, 10, 280, 180);
        s->front = new PictureBox(&s->window);
        s->front->setProportional(true);
        s->front->setCenter(center);
        s->front->setGeometry(place);
        if (picture.isValid())
            s->front->setPicture(gradient(picture, alpha));
        if (s == &with)
            s->front->setBackdrop(back);
        s->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s->window));
    }
    const auto screen = [](Shown& s) {
        QCoreApplication::processEvents();
        return QGuiApplication::primaryScreen()->grabWindow(s.window.winId()).toImage();
    };
    QCOMPARE(screen(with), screen(without));
    QCOMPARE(with.window.grab().toImage(), without.window.grab().toImage());
    for (Shown* s : {&with, &without})
        s->front->setPicture(picture.isValid() ? gradient(picture.transposed(), alpha) : QImage());
    QCOMPARE(screen(with), screen(without));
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

void TestArtwork::answerSoundsAreShortBrightAndLow()
{
    const Wave right = readWave(PracticeWindow::rightSound);
    const Wave wrong = readWave(PracticeWindow::wrongSound);
    QVERIFY2(right.rate > 0 && !right.samples.isEmpty(), "the right answer's sound is no PCM wave");
    QVERIFY2(wrong.rate > 0 && !wrong.samples.isEmpty(), "the wrong answer's sound is no PCM wave");
    // Both are over before the answer's frame goes, and long enough to be heard.
    for (const Wave* w : {&right, &wrong}) {
        const double ms = 1000.0 * w->samples.size() / w->rate;
        QVERIFY2(ms > 150 && ms < PracticeWindow::feedbackMs, qPrintable(QString::number(ms)));
    }
    // Bright against low: far apart in pitch, the wrong one soft and low.
    const double high = meanPitch(right);
    const double low = meanPitch(wrong);
    QVERIFY2(high > 800 && low < 300, qPrintable(QStringLiteral("%1 Hz, %2 Hz").arg(high).arg(low)));
}

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
