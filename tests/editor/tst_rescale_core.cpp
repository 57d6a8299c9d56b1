// Tests of the JPEG rescale: the target-size rule with its rounding, the rewrite's size, quality,
// smoothness and orientation, and what it does with damaged or hostile files.
#include "editor/rescale.h"
#include "jpegfixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace jpegfixtures;

class TestRescale : public QObject
{
    Q_OBJECT
private slots:
    void targetSizeRule_data();
    void targetSizeRule();
    void rewritesAtExactSize_data();
    void rewritesAtExactSize();
    void rewritesIntoAnotherFile();
    void downscalesSmoothly();
    void turnsByOrientationTag_data();
    void turnsByOrientationTag();
    void turnedPictureIsScaledOnce();
    void eighthStoresWhatTheReaderGives_data();
    void eighthStoresWhatTheReaderGives();
    void damagedFiles_data();
    void damagedFiles();
    void hugeHeaderIsRefusedWithoutMemory();
    void failedWriteKeepsOldFile();

private:
    QTemporaryDir m_dir;
};

void TestRescale::targetSizeRule_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QSize>("expected"); // invalid: the file stays as it is
    const QSize unchanged;
    QTest::newRow("1000x667 wide, half up in height") << 1000 << 667 << QSize(500, 334);
    QTest::newRow("600x500 not wide") << 600 << 500 << QSize(300, 250);
    QTest::newRow("400x800 narrow, widened to 300") << 400 << 800 << QSize(300, 600);
    QTest::newRow("450x450 small") << 450 << 450 << unchanged;
    QTest::newRow("499x499 just below") << 499 << 499 << unchanged;
    QTest::newRow("500x100 width at the limit") << 500 << 100 << QSize(500, 100);
    QTest::newRow("100x500 height at the limit") << 100 << 500 << QSize(300, 1500);
    QTest::newRow("1024x768") << 1024 << 768 << QSize(500, 375);
    QTest::newRow("640x600 not wide, scale 0.46875 to even 0.4688") << 640 << 600 << QSize(300, 281);
    // 500 / 640 = 0.78125: to even gives 0.7812 and 312.48; a half rounded up would give 313.
    QTest::newRow("640x400 scale half to even (down)") << 640 << 400 << QSize(500, 312);
    // 300 / 3200 = 0.09375: to even gives 0.0938 and 309.54; cutting off would give 309.
    QTest::newRow("3200x3300 scale half to even (up)") << 3200 << 3300 << QSize(300, 310);
    // 500 / 3200 = 0.15625: to even gives 0.1562 and 312.4; half up would give 0.1563 and 313.
    QTest::newRow("3200x2000 scale half to even (down)") << 3200 << 2000 << QSize(500, 312);
    QTest::newRow("600x501 height half up") << 600 << 501 << QSize(300, 251);
    QTest::newRow("650x500 wide by the margin exactly") << 650 << 500 << QSize(500, 385);
    QTest::newRow("649x500 one short of wide") << 649 << 500 << QSize(300, 231);
    QTest::newRow("6000x4000 24 megapixel") << 6000 << 4000 << QSize(500, 333);
    QTest::newRow("4000x6000 portrait") << 4000 << 6000 << QSize(300, 450);
    QTest::newRow("60000x60000 claimed") << 60000 << 60000 << QSize(300, 300);
    QTest::newRow("a line keeps one row") << 100000000 << 1 << QSize(500, 1);
    QTest::newRow("zero width") << 0 << 600 << unchanged;
    QTest::newRow("negative") << -800 << -600 << unchanged;
}

void TestRescale::targetSizeRule()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QSize, expected);
    QCOMPARE(rescale::targetSize(w, h).value_or(QSize()), expected);
}

void TestRescale::rewritesAtExactSize_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::newRow("decoder shrinks by 2") << QSize(1024, 768) << QSize(500, 375);
    QTest::newRow("decoder shrinks by 8 exactly") << QSize(4000, 3000) << QSize(500, 375);
    QTest::newRow("no shrink while decoding") << QSize(700, 500) << QSize(500, 357);
    QTest::newRow("narrow picture widened") << QSize(250, 800) << QSize(300, 960);
}

void TestRescale::rewritesAtExactSize()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    const QString path = m_dir.filePath(u"bild.jpg"_s);
    QVERIFY(writeFile(path, jpeg(source.width(), source.height())));

    QString error;
    QCOMPARE(RescaleJpegFile(path, target.width(), target.height(), &error), rescale::Failure::None);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QByteArray bytes = readFile(path);
    QImageReader reader(path);
    QCOMPARE(reader.format(), "jpeg");
    QCOMPARE(reader.size(), target);
    QVERIFY(quantisedAtQuality100(bytes));
    QVERIFY(!hasExif(bytes));
    // The marked left quarter is still there, scaled with the rest.
    const QImage img = reader.read();
    QVERIFY(qBlue(img.pixel(target.width() / 8, target.height() / 2)) > 150);
    QVERIFY(qRed(img.pixel(target.width() * 7 / 8, target.height() / 2)) > 150);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{u"bild.jpg"_s}); // no stray temporary file
}

// The import's way: the user's photo is read and left alone, the picture folder's file replaced.
void TestRescale::rewritesIntoAnotherFile()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"DSC01234.JPG"_s);
    const QString target = dir.filePath(u"Amsel.jpg"_s);
    const QByteArray original = jpeg(4000, 3000);
    QVERIFY(writeFile(source, original));
    QVERIFY(writeFile(target, jpeg(300, 200))); // an earlier import of that name

    QString error;
    QCOMPARE(RescaleJpegFileTo(source, target, 500, 375, &error), rescale::Failure::None);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(readFile(source), original);
    QCOMPARE(QImageReader(target).size(), QSize(500, 375));
    QVERIFY(quantisedAtQuality100(readFile(target)));
    const QImage img(target);
    QVERIFY(qBlue(img.pixel(500 / 8, 375 / 2)) > 150);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{u"Amsel.jpg"_s, u"DSC01234.JPG"_s}));

    // A source that cannot be read names itself and leaves the target as it is.
    const QByteArray kept = readFile(target);
    QCOMPARE(RescaleJpegFileTo(dir.filePath(u"fehlt.jpg"_s), target, 500, 375, &error), rescale::Failure::Unreadable);
    QVERIFY2(error.contains(u"fehlt.jpg"_s), qPrintable(error));
    QCOMPARE(readFile(target), kept);
}

void TestRescale::downscalesSmoothly()
{
    // One-pixel stripes, shrunk by 1.4 (too little for the decoder's own shrinking): a smooth
    // scale blends neighbours into grey, nearest-neighbour would keep only black and white.
    QImage stripes(700, 100, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, (x % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QString path = m_dir.filePath(u"streifen.jpg"_s);
    QVERIFY(writeFile(path, encode(stripes, "JPEG", 100)));

    QCOMPARE(RescaleJpegFile(path, 500, 71), rescale::Failure::None);
    const QImage out(path);
    QCOMPARE(out.size(), QSize(500, 71));
    int grey = 0;
    for (int y = 10; y < 60; ++y)
        for (int x = 10; x < 490; ++x)
            grey += (qGray(out.pixel(x, y)) >= 48 && qGray(out.pixel(x, y)) <= 207);
    QVERIFY2(grey > 50 * 480 * 3 / 4, qPrintable(u"only %1 grey pixels"_s.arg(grey)));
}

void TestRescale::turnsByOrientationTag_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("upright");
    QTest::addColumn<QPoint>("blueAt"); // in the rewritten 300-wide picture, as fractions of 8
    QTest::addColumn<QPoint>("redAt");
    // Stored 800 x 600 with the blue band on the left.
    QTest::newRow("1 as stored") << 1 << QSize(800, 600) << QPoint(1, 4) << QPoint(7, 4);
    QTest::newRow("3 turned half") << 3 << QSize(800, 600) << QPoint(7, 4) << QPoint(1, 4);
    QTest::newRow("6 turned right: band on top") << 6 << QSize(600, 800) << QPoint(4, 1) << QPoint(4, 7);
    QTest::newRow("8 turned left: band at the bottom") << 8 << QSize(600, 800) << QPoint(4, 7) << QPoint(4, 1);
}

void TestRescale::turnsByOrientationTag()
{
    QFETCH(int, orientation);
    QFETCH(QSize, upright);
    QFETCH(QPoint, blueAt);
    QFETCH(QPoint, redAt);
    const QString path = m_dir.filePath(u"handy.jpg"_s);
    QVERIFY(writeFile(path, jpegWithOrientation(800, 600, quint16(orientation))));

    QCOMPARE(rescale::uprightSize(path), upright);
    const auto target = rescale::targetSize(upright.width(), upright.height());
    QVERIFY(target);
    QCOMPARE(RescaleJpegFile(path, target->width(), target->height()), rescale::Failure::None);

    // The rewritten file lies upright and carries no tag any more.
    const QByteArray bytes = readFile(path);
    QVERIFY(!hasExif(bytes));
    QImageReader tagCheck(path);
    QCOMPARE(tagCheck.transformation(), QImageIOHandler::TransformationNone);
    QCOMPARE(storedSize(path), *target);
    QImageReader reader(path);
    reader.setAutoTransform(false);
    const QImage img = reader.read();
    const auto at = [&](QPoint eighths) {
        return img.pixel(img.width() * eighths.x() / 8, img.height() * eighths.y() / 8);
    };
    QVERIFY(qBlue(at(blueAt)) > 150 && qRed(at(blueAt)) < 100);
    QVERIFY(qRed(at(redAt)) > 150 && qBlue(at(redAt)) < 100);
}

void TestRescale::turnedPictureIsScaledOnce()
{
    // Stripes 2 pixels wide across a stored 800 x 600, turned upright by the tag: asked for
    // 300 x 400, the decoder must shrink the stored 800 to 400, keeping 1-pixel stripes sharp.
    // Shrinking it to 300 and stretching it back after turning would blur them to grey.
    QImage stripes(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, (x / 2) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    QByteArray bytes = encode(stripes, "JPEG", 100);
    bytes.insert(2, exifOrientation(6));
    const QString path = m_dir.filePath(u"streifen_hoch.jpg"_s);
    QVERIFY(writeFile(path, bytes));

    QCOMPARE(RescaleJpegFile(path, 300, 400), rescale::Failure::None);
    const QImage out(path);
    QCOMPARE(out.size(), QSize(300, 400));
    int contrast = 0; // summed difference between neighbouring rows down one column
    for (int y = 20; y < 380; ++y)
        contrast += qAbs(qGray(out.pixel(150, y + 1)) - qGray(out.pixel(150, y)));
    QVERIFY2(contrast > 360 * 180, qPrintable(u"contrast %1"_s.arg(contrast)));
}

void TestRescale::eighthStoresWhatTheReaderGives_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("target");
    // 2400 x 3000 upright is made 300 x 375: the decoder's whole 1/8, done by the faster decode.
    const QByteArray colour = encode(grainy(2400, 3000), "JPEG", 90);
    QTest::newRow("colour") << colour << QSize(300, 375);
    QByteArray turned = encode(grainy(3000, 2400, 2), "JPEG", 90);
    turned.insert(2, exifOrientation(6));
    QTest::newRow("turned right by the tag") << turned << QSize(300, 375);
    QByteArray mirrored = encode(grainy(2400, 3000, 3), "JPEG", 90);
    mirrored.insert(2, exifOrientation(2));
    QTest::newRow("mirrored by the tag") << mirrored << QSize(300, 375);
    QTest::newRow("grey") << encode(grainy(2400, 3000, 4).convertToFormat(QImage::Format_Grayscale8), "JPEG", 90)
                          << QSize(300, 375);
    // 4100 wide: an eighth is 513 x 385, scaled smoothly to 500 x 375.
    QTest::newRow("an eighth, then scaled") << encode(grainy(4100, 3075, 5), "JPEG", 80) << QSize(500, 375);
}

// The same file, byte for byte, as when Qt's reader decodes, scales and turns the picture.
void TestRescale::eighthStoresWhatTheReaderGives()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, target);
    const QString source = m_dir.filePath(u"gross.jpg"_s);
    const QString stored = m_dir.filePath(u"klein.jpg"_s);
    const QString expected = m_dir.filePath(u"erwartet.jpg"_s);
    QVERIFY(writeFile(source, bytes));
    QCOMPARE(rescale::targetSize(rescale::uprightSize(source).width(), rescale::uprightSize(source).height()), target);

    QString error;
    QCOMPARE(RescaleJpegFileTo(source, stored, target.width(), target.height(), &error), rescale::Failure::None);
    QImageReader reader(source);
    reader.setAutoTransform(true);
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    reader.setScaledSize(turned ? target.transposed() : target);
    const QImage picture = reader.read();
    QCOMPARE(picture.size(), target);
    QVERIFY(rescale::writeJpeg(picture, expected, rescale::rewriteQuality, &error));
    QCOMPARE(readFile(stored), readFile(expected));
}

void TestRescale::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<rescale::Failure>("failure");
    const QByteArray whole = jpeg(1024, 768);
    QTest::newRow("zero bytes") << QByteArray() << rescale::Failure::Unreadable;
    QTest::newRow("only the start marker") << whole.left(2) << rescale::Failure::Unreadable;
    QTest::newRow("header only") << whole.left(whole.indexOf(QByteArray("\xff\xda", 2)))
                                 << rescale::Failure::Unreadable;
    // The decoder fills a cut-off picture with grey and goes on: a picture of the right size.
    QTest::newRow("cut in half") << truncated(whole, 0.5) << rescale::Failure::None;
    QTest::newRow("junk after the header")
        << corrupted(whole, whole.indexOf(QByteArray("\xff\xda", 2)) + 20) << rescale::Failure::Unreadable;
    QTest::newRow("text with a jpg name")
        << QByteArray("keine Bilddaten\n").repeated(100) << rescale::Failure::Unreadable;
    QTest::newRow("a PNG with a jpg name") << encode(marked(1024, 768), "PNG") << rescale::Failure::None;
}

void TestRescale::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(rescale::Failure, failure);
    const QString path = m_dir.filePath(u"kaputt.jpg"_s);
    QVERIFY(writeFile(path, bytes));

    QString error;
    QCOMPARE(RescaleJpegFile(path, 500, 375, &error), failure);
    if (failure == rescale::Failure::None) {
        QCOMPARE(storedSize(path), QSize(500, 375));
        QCOMPARE(QImageReader(path).format(), "jpeg");
    } else {
        QVERIFY2(error.contains(u"kaputt.jpg"_s), qPrintable(error));
        QCOMPARE(readFile(path), bytes); // left as it was
    }
}

void TestRescale::hugeHeaderIsRefusedWithoutMemory()
{
    const QString path = m_dir.filePath(u"riesig.jpg"_s);
    const QByteArray bytes = jpegClaiming(60000, 60000);
    QVERIFY(writeFile(path, bytes));
    QCOMPARE(rescale::uprightSize(path), QSize(60000, 60000));

    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QString error;
    QCOMPARE(RescaleJpegFile(path, 300, 300, &error), rescale::Failure::Unreadable);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    QVERIFY2(error.contains(u"zu groß"_s), qPrintable(error));
    QCOMPARE(readFile(path), bytes);
    QVERIFY2(after.ru_maxrss - before.ru_maxrss < 32 * 1024, "the peak memory grew by more than 32 MiB");
}

void TestRescale::failedWriteKeepsOldFile()
{
    // A file size limit makes the write fail part way, as a full disk would, for any user.
    const QString path = m_dir.filePath(u"voll.jpg"_s);
    const QByteArray old = jpeg(2000, 1500);
    QVERIFY(writeFile(path, old));

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 256; // less than the tables of any JPEG
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const rescale::Failure failure = RescaleJpegFile(path, 500, 375, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(failure, rescale::Failure::NotWritten);
    QVERIFY2(error.contains(u"voll.jpg"_s), qPrintable(error));
    QCOMPARE(readFile(path), old);
    const QStringList files = QDir(m_dir.path()).entryList({u"voll*"_s}, QDir::Files | QDir::Hidden);
    QCOMPARE(files, QStringList{u"voll.jpg"_s});
}

QTEST_GUILESS_MAIN(TestRescale)
#include "tst_rescale_core.moc"
