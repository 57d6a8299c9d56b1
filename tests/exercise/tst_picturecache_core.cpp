// Tests of the picture cache: the fit inside the box, results kept while a file is unchanged and
// decoded again when it changed, files that cannot be read, the memory bound, and decodes in the background.
#include "exercise/picturecache.h"
#include "exercise/pictureloads.h"

#include "bench/benchsupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Builds small or deliberately oversized picture files in a temporary folder, asks a PictureCache
// for them with a box to fit into, and checks the returned image or error text against the cache's
// own counters. The decode counter tells a kept result from a fresh one, while entries and bytes
// show what the memory bound left in place. Two tests also send requests through PictureLoads, so
// that background decodes and direct asks meet in one cache. The last tests forge headers that
// claim huge sizes and measure how far the process's peak memory rises. Each test makes its own
// cache, but the folder and its files are shared by all of them.
bool writePicture(const QString& path, QSize size, QColor colour, const char* format = "BMP")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, format);
}

// Has to run after the content is written, since writing moves the modification time to now.
// Opening with ReadWrite does not truncate, so the content and the file size stay as they were.
bool setModified(const QString& path, const QDateTime& when)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime);
}

// A failed decode gives an invalid QColor, which equals none of the colours the tests expect. The
// comparison then fails with a message instead of reading a pixel of a null image. One pixel is
// enough because the pictures are filled with a single colour.
QColor colourOf(const PictureCache::Result& r)
{
    return r.image.isNull() ? QColor() : r.image.pixelColor(0, 0);
}

// A GIF whose screen is width x height with one pixel drawn: 35 bytes that decode to the whole
// screen, since the format cannot decode at a smaller size.
QByteArray hugeGif(int width, int height)
{
    // GIF stores the screen size as two 16-bit numbers, low byte first, so each side can be at
    // most 65535. A width of 5600 is 0x15E0 and goes in as E0, then 15.
    QByteArray gif("GIF89a");
    gif += char(width & 0xFF);
    gif += char(width >> 8);
    gif += char(height & 0xFF);
    gif += char(height >> 8);
    // The length is passed explicitly because the data contains zero bytes, and without it the
    // array would end at the first one. Signature, size and this tail make 6 + 4 + 25 = 35 bytes.
    gif += QByteArray(
        "\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B", 25);
    return gif;
}

// A small progressive JPEG whose frame header then claims width x height: the decoder holds
// the coefficients of the whole claimed picture, whatever the file holds.
QByteArray progressiveJpeg(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(32, 32, format);
    image.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image))
        return {};
    // FF C2 is the marker that opens the frame header of a progressive JPEG. If the writer
    // produced no such frame, the result is empty, and writeBytes turns that into a failed check
    // in the test.
    const qsizetype frame = jpeg.indexOf("\xFF\xC2");
    if (frame < 0)
        return {};
    // Behind the two marker bytes come a two-byte length and one byte of precision, so the height
    // starts at offset 5 and the width at 7. Both are stored high byte first, unlike in the GIF:
    // 16000 is 0x3E80 and becomes 3E, then 80.
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xFF);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xFF);
    return jpeg;
}

// Refuses an empty array, which is how progressiveJpeg reports failure; otherwise a test would go
// on with an empty file. A short write counts as failure too.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return !bytes.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// 40 x 30 pixels of RGB32: the bytes one cached picture of that size takes.
constexpr qint64 kSmall = 40 * 30 * 4;

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills a
// table first, and the slot of the same name then runs once for each row.
class TestPictureCache : public QObject
{
    Q_OBJECT
private slots:
    void fitsInsideTheBox_data();
    void fitsInsideTheBox();
    void unchangedFileIsNotDecodedAgain();
    void changedFileIsDecodedAgain_data();
    void changedFileIsDecodedAgain();
    void eachBoxHasItsOwnResult();
    void unreadableFilesAreReported_data();
    void unreadableFilesAreReported();
    void missingFileThatAppearsIsRead();
    void boundDropsTheLeastRecentlyAsked();
    void pictureLargerThanTheBoundIsNotKept();
    void backgroundDecodesOnceForLaterAsks();
    void clearForgetsEverything();
    void wholePictureDecodes_data();
    void wholePictureDecodes();
    void wholePictureDecodesAtOnceStayBounded();
    void peakOfOneDecode_data();
    void peakOfOneDecode();

private:
    // One folder serves the whole run and is removed with the test object. Files written by one
    // test are still there for the next, so names must not clash, and "fehlt.png" must never be
    // created because several tests rely on its absence.
    QTemporaryDir m_dir;
    QString file(const QString& name) const { return m_dir.filePath(name); }
};

void TestPictureCache::fitsInsideTheBox_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("wide, scaled down") << "PNG"_ba << QSize(400, 300) << QSize(200, 200) << QSize(200, 150);
    QTest::newRow("tall, scaled down") << "PNG"_ba << QSize(300, 400) << QSize(200, 200) << QSize(150, 200);
    // The width is the tighter side here: 310 * 600 / 800 is 232.5, and the expected height is
    // rounded down to 232. The row with 320 x 100 follows the same rule, 96.875 becoming 96.
    QTest::newRow("JPEG, scaled while decoded") << "JPG"_ba << QSize(800, 600) << QSize(310, 258) << QSize(310, 232);
    QTest::newRow("small, never enlarged") << "PNG"_ba << QSize(100, 50) << QSize(310, 258) << QSize(100, 50);
    QTest::newRow("exact fit") << "BMP"_ba << QSize(200, 150) << QSize(200, 150) << QSize(200, 150);
    QTest::newRow("one side too long") << "BMP"_ba << QSize(320, 100) << QSize(310, 258) << QSize(310, 96);
    QTest::newRow("no box, own size") << "PNG"_ba << QSize(400, 300) << QSize() << QSize(400, 300);
    // Scaling the height gives 100 * 1 / 1000, which rounds down to 0. An image without height
    // would be null, so the result has to be held at one pixel.
    QTest::newRow("a thin line stays a pixel wide") << "PNG"_ba << QSize(1000, 1) << QSize(100, 100) << QSize(100, 1);
}

void TestPictureCache::fitsInsideTheBox()
{
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(QSize, box);
    QFETCH(QSize, shown);
    const QString path = file(u"fit."_s + QString::fromLatin1(format).toLower());
    QVERIFY(writePicture(path, size, Qt::darkGreen, format.constData()));
    PictureCache cache;
    const PictureCache::Result r = cache.picture(path, box);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.image.size(), shown);
}

void TestPictureCache::unchangedFileIsNotDecodedAgain()
{
    const QString path = file(u"same.bmp"_s);
    QVERIFY(writePicture(path, {40, 30}, Qt::red));
    // A fixed time in the past can be put back exactly after the rewrite. BMP is used because its
    // size depends on the dimensions and not on the colour, so red and blue files are equally
    // long.
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(-100);
    QVERIFY(setModified(path, stamp));
    PictureCache cache;
    QCOMPARE(colourOf(cache.picture(path, {100, 100})), QColor(Qt::red));

    // Same size and time, other content: the kept result is the answer.
    QVERIFY(writePicture(path, {40, 30}, Qt::blue));
    QVERIFY(setModified(path, stamp));
    QCOMPARE(colourOf(cache.picture(path, {100, 100})), QColor(Qt::red));
    QCOMPARE(cache.stats().decodes, 1);
}

void TestPictureCache::changedFileIsDecodedAgain_data()
{
    QTest::addColumn<QSize>("newSize");
    QTest::addColumn<int>("newerBySeconds");
    QTest::newRow("modification time") << QSize(40, 30) << 10;
    // The time is put back to the same stamp, so the extra column of pixels, which makes the BMP
    // longer, is the sole sign of a change.
    QTest::newRow("file size") << QSize(41, 30) << 0;
    // A file replaced by an older copy has changed as well: the times must be compared for being
    // different, not for being newer.
    QTest::newRow("older time") << QSize(40, 30) << -10;
}

void TestPictureCache::changedFileIsDecodedAgain()
{
    QFETCH(QSize, newSize);
    QFETCH(int, newerBySeconds);
    const QString path = file(u"changed.bmp"_s);
    QVERIFY(writePicture(path, {40, 30}, Qt::red));
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(-100);
    QVERIFY(setModified(path, stamp));
    PictureCache cache;
    QCOMPARE(colourOf(cache.picture(path, {100, 100})), QColor(Qt::red));

    QVERIFY(writePicture(path, newSize, Qt::blue));
    QVERIFY(setModified(path, stamp.addSecs(newerBySeconds)));
    const PictureCache::Result r = cache.picture(path, {100, 100});
    QCOMPARE(colourOf(r), QColor(Qt::blue));
    QCOMPARE(r.image.size(), newSize);
    QCOMPARE(cache.stats().decodes, 2);
    QCOMPARE(cache.stats().entries, 1); // the old result is replaced, not kept beside
    // For the row of 41 x 30 this is 4920 bytes. If the old result were still counted, the sum
    // would be 4800 higher.
    QCOMPARE(cache.stats().bytes, qint64(newSize.width()) * newSize.height() * 4);
}

void TestPictureCache::eachBoxHasItsOwnResult()
{
    const QString path = file(u"boxes.png"_s);
    QVERIFY(writePicture(path, {400, 300}, Qt::red, "PNG"));
    PictureCache cache;
    QCOMPARE(cache.picture(path, {200, 200}).image.size(), QSize(200, 150));
    QCOMPARE(cache.picture(path, {100, 100}).image.size(), QSize(100, 75));
    // The third ask repeats the first box and has to be answered from what is kept, which is why
    // three asks leave the counter at 2.
    QCOMPARE(cache.picture(path, {200, 200}).image.size(), QSize(200, 150));
    QCOMPARE(cache.stats().decodes, 2);
    // Asking what is kept decodes nothing.
    QCOMPARE(cache.cached(path, {100, 100}).value().image.size(), QSize(100, 75));
    QVERIFY(!cache.cached(path, {50, 50}).has_value());
    QVERIFY(!cache.cached(file(u"fehlt.png"_s), {100, 100}).has_value());
    QCOMPARE(cache.stats().decodes, 2);
}

void TestPictureCache::unreadableFilesAreReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << u"fehlt.png"_s << u"nicht gefunden"_s;
    QTest::newRow("folder") << u"ordner.png"_s << u"nicht gefunden"_s;
    // Opening a FIFO for reading blocks until somebody writes to it. The cache therefore has to
    // recognise that this is no regular file before it opens it, or the test would hang here.
    QTest::newRow("FIFO") << u"rohr.png"_s << u"nicht gefunden"_s;
    QTest::newRow("not a picture") << u"text.png"_s << u"kann nicht gelesen werden"_s;
    QTest::newRow("cut short") << u"halb.png"_s << u"kann nicht gelesen werden"_s;
    QTest::newRow("empty file") << u"leer.png"_s << u"kann nicht gelesen werden"_s;
}

void TestPictureCache::unreadableFilesAreReported()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // All the files are set up again for each row in the same folder. That does no harm: mkpath
    // accepts a folder that exists, mkfifo merely fails on a name already taken, and the others
    // are overwritten.
    QDir().mkpath(file(u"ordner.png"_s));
    ::mkfifo(QFile::encodeName(file(u"rohr.png"_s)).constData(), 0600);
    QFile text(file(u"text.png"_s));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("Dies ist kein Bild.");
    text.close();
    QVERIFY(writePicture(file(u"ganz.png"_s), {200, 200}, Qt::red, "PNG"));
    QFile whole(file(u"ganz.png"_s));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QFile half(file(u"halb.png"_s));
    QVERIFY(half.open(QIODevice::WriteOnly));
    // The first half still has the PNG signature, so the file is recognised as a picture and the
    // failure has to be noticed while its data is read. A partly filled image must not be passed
    // off as a result.
    half.write(whole.read(whole.size() / 2));
    half.close();
    QFile empty(file(u"leer.png"_s));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();

    PictureCache cache;
    const PictureCache::Result r = cache.picture(file(name), {100, 100});
    QVERIFY(r.image.isNull());
    QVERIFY2(r.error.contains(reason), qPrintable(r.error));
    QVERIFY2(r.error.contains(name), qPrintable(r.error));
}

void TestPictureCache::missingFileThatAppearsIsRead()
{
    const QString path = file(u"spaeter.bmp"_s);
    PictureCache cache;
    // The failed ask comes first on purpose: whatever the cache remembers of it must not hide the
    // file once it exists.
    QVERIFY(cache.picture(path, {100, 100}).image.isNull());
    QVERIFY(writePicture(path, {40, 30}, Qt::red));
    const PictureCache::Result r = cache.picture(path, {100, 100});
    QCOMPARE(colourOf(r), QColor(Qt::red));
    QVERIFY(r.error.isEmpty());
}

void TestPictureCache::boundDropsTheLeastRecentlyAsked()
{
    const QStringList paths = {file(u"a.bmp"_s), file(u"b.bmp"_s), file(u"c.bmp"_s)};
    for (const QString& p : paths)
        QVERIFY(writePicture(p, {40, 30}, Qt::red));
    // The bound is 2 * 4800 + 2400 = 12000 bytes. Two pictures take 9600 and fit, a third would
    // bring the sum to 14400. The empty box in the asks below means the picture's own size.
    PictureCache cache(2 * kSmall + kSmall / 2); // room for two
    cache.picture(paths[0], {});
    cache.picture(paths[1], {});
    cache.picture(paths[0], {}); // a is asked again: b is now the oldest
    QCOMPARE(cache.stats().decodes, 2);
    cache.picture(paths[2], {});
    QCOMPARE(cache.stats().entries, 2);
    QVERIFY(cache.stats().bytes <= cache.stats().bound);

    // The two survivors have to be asked before b. Asking for b decodes it again and pushes out
    // another picture, so the other order would spoil the check.
    cache.picture(paths[0], {});
    cache.picture(paths[2], {});
    QCOMPARE(cache.stats().decodes, 3); // a and c were kept
    cache.picture(paths[1], {});
    QCOMPARE(cache.stats().decodes, 4); // b was dropped
    QVERIFY(cache.stats().bytes <= cache.stats().bound);
}

void TestPictureCache::pictureLargerThanTheBoundIsNotKept()
{
    const QString small = file(u"klein.bmp"_s);
    const QString large = file(u"gross.bmp"_s);
    QVERIFY(writePicture(small, {40, 30}, Qt::red));
    QVERIFY(writePicture(large, {400, 300}, Qt::blue));
    // The large picture takes 400 * 300 * 4 = 480000 bytes against a bound of 9600. Making room
    // for it would empty the cache without ever being enough, so it must not displace anything.
    PictureCache cache(2 * kSmall);
    cache.picture(small, {});
    const PictureCache::Result r = cache.picture(large, {});
    QCOMPARE(r.image.size(), QSize(400, 300)); // handed out all the same
    QCOMPARE(cache.stats().entries, 1);        // and the small one stays
    QCOMPARE(cache.stats().bytes, kSmall);
    // Shown smaller, it fits.
    QCOMPARE(cache.picture(large, {40, 40}).image.size(), QSize(40, 30));
    // Both results now take 4800 bytes each, exactly the bound of 9600: a sum equal to the bound
    // is still allowed.
    QCOMPARE(cache.stats().entries, 2);
}

void TestPictureCache::backgroundDecodesOnceForLaterAsks()
{
    QStringList paths;
    QList<PictureLoads::Item> items;
    for (int i = 0; i < 12; ++i) {
        paths << file(u"vorab%1.png"_s.arg(i));
        // Hues from 0 to 330 in steps of 30 give each picture its own colour, so a result handed
        // to the wrong request would show.
        QVERIFY(writePicture(paths.last(), {400, 300}, QColor::fromHsv(i * 30, 200, 200), "PNG"));
    }
    paths << file(u"fehlt.png"_s);
    for (int i = 0; i < paths.size(); ++i)
        items.append({i, paths[i]});
    PictureCache cache;
    // Declared after the cache and so destroyed before it: the loader works on the cache and must
    // not outlive it.
    PictureLoads loads(cache);
    loads.start(items, {100, 100}, nullptr, nullptr);
    QCoreApplication::processEvents(); // the decodes are under way
    // Asked for while the decodes may still run: each waits for its own, none decodes twice.
    for (int i = 0; i < 12; ++i) {
        const PictureCache::Result r = cache.picture(paths[i], {100, 100});
        QCOMPARE(r.image.size(), QSize(100, 75));
        // Compared as RGB values because QColor's equality also looks at the colour model, and a
        // colour made from HSV never equals one read from a pixel.
        QCOMPARE(colourOf(r).rgb(), QColor::fromHsv(i * 30, 200, 200).rgb());
    }
    QVERIFY(!cache.picture(paths.last(), {100, 100}).error.isEmpty());
    loads.waitForDone();
    // Twelve pictures and the missing file, whose failed attempt counts as a decode too. A higher
    // number would mean that a direct ask and a background request both decoded the same file.
    QCOMPARE(cache.stats().decodes, 13);
    // A second batch of the same files finds them kept.
    loads.start(items.mid(0, 12), {100, 100}, nullptr, nullptr);
    loads.waitForDone();
    QCOMPARE(cache.stats().decodes, 13);
}

void TestPictureCache::clearForgetsEverything()
{
    const QString path = file(u"weg.bmp"_s);
    QVERIFY(writePicture(path, {40, 30}, Qt::red));
    PictureCache cache;
    cache.picture(path, {});
    PictureLoads loads(cache);
    // The file comes from backgroundDecodesOnceForLaterAsks if that ran before. The checks hold
    // without it as well, since they look only at what is left after clear, once no load is
    // running.
    loads.start({{0, file(u"vorab0.png"_s)}}, {}, nullptr, nullptr);
    loads.waitForDone();
    cache.clear();
    QCOMPARE(cache.stats().entries, 0);
    QCOMPARE(cache.stats().bytes, 0);
    cache.picture(path, {});
    QCOMPARE(cache.stats().entries, 1);
}

void TestPictureCache::wholePictureDecodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("shown");
    // 1.4 KB that made the decoder hold 1.5 GiB for two seconds.
    QTest::newRow("progressive JPEG claiming 16000 x 16000") << progressiveJpeg(16000, 16000) << false;
    QTest::newRow("progressive JPEG of 32 x 32") << progressiveJpeg(32, 32) << true;
    // The file holds data for 32 x 32 pixels only, yet a picture is expected. Missing JPEG data is
    // tolerated, unlike in the PNG that was cut short.
    QTest::newRow("progressive JPEG claiming 4000 x 3000") << progressiveJpeg(4000, 3000) << true;
    QTest::newRow("GIF screen of 2000 x 1500") << hugeGif(2000, 1500) << true;
}

void TestPictureCache::wholePictureDecodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, shown);
    // The suffix names no picture format, so the kind has to be found from the content.
    QVERIFY(writeBytes(file(u"gross.bild"_s), bytes));
    PictureCache cache;
    const PictureCache::Result r = cache.picture(file(u"gross.bild"_s), {150, 145});
    QCOMPARE(!r.image.isNull(), shown);
    if (!shown)
        QVERIFY2(r.error.contains(u"zu groß zum Anzeigen"_s), qPrintable(r.error));
    else
        QVERIFY(r.image.width() <= 150 && r.image.height() <= 145);
}

// A page of 35-byte GIFs decoded at once took 120 MiB for each picture in flight (1.7 GiB).
void TestPictureCache::wholePictureDecodesAtOnceStayBounded()
{
    constexpr int pictures = 8;
    for (int i = 0; i < pictures; ++i)
        QVERIFY(writeBytes(file(u"gif%1.gif"_s.arg(i)), hugeGif(5600, 5600)));
    // Each picture needs 5600 * 5600 * 4 bytes, about 120 MiB, before it is scaled down. Eight
    // different files are used so that no thread can share another one's decode.
    PictureCache cache;
    const long before = benchsupport::statusKiB("VmRSS:");
    benchsupport::resetPeak();
    std::vector<std::thread> threads;
    std::atomic<int> decoded = 0;
    for (int i = 0; i < pictures; ++i)
        threads.emplace_back([&, i] {
            // The index is captured by value because the loop goes on counting while the thread
            // runs. Results are counted here and compared after the join, as a failed check inside
            // the lambda would return from the lambda alone.
            if (!cache.picture(file(u"gif%1.gif"_s.arg(i)), {150, 145}).image.isNull())
                ++decoded;
        });
    for (std::thread& t : threads)
        t.join();
    QCOMPARE(decoded.load(), pictures);
    const long riseMiB = (benchsupport::statusKiB("VmHWM:") - before) / 1024;
    // The limit is 576 MiB. All eight at once would need about 957 MiB, so the test fails unless
    // the cache makes some of the decodes wait.
    QVERIFY2(riseMiB < 2 * 256 + 64, qPrintable(u"peak rise %1 MiB"_s.arg(riseMiB)));
}

void TestPictureCache::peakOfOneDecode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("shown");
    // 405 bytes whose coefficients came just under the old bound: 256 MiB on top of the program.
    QTest::newRow("grey progressive JPEG claiming 11580 x 11580") << u"grey jpeg"_s << QSize(11580, 11580) << false;
    QTest::newRow("progressive JPEG claiming 8000 x 8000") << u"jpeg"_s << QSize(8000, 8000) << false;
    // Grey has a single component, so its two-byte coefficients take 8000 * 8000 * 2 bytes, about
    // 122 MiB. The same size in colour adds those of the colour components and is refused.
    QTest::newRow("grey progressive JPEG claiming 8000 x 8000") << u"grey jpeg"_s << QSize(8000, 8000) << true;
    QTest::newRow("progressive 24 MP photo, full colour") << u"full jpeg"_s << QSize(6000, 4000) << true;
    // Scaled, these were held twice: once decoded, once premultiplied or in 32 bits.
    QTest::newRow("16-bit PNG of 4000 x 4000") << u"png64"_s << QSize(4000, 4000) << true;
    // At eight bytes a pixel this is about 190.7 MiB, just under the reader limit of 192 set in
    // peakOfOneDecode. The refusal therefore has to come from the cache's own reckoning.
    QTest::newRow("16-bit PNG of 5000 x 5000") << u"png64"_s << QSize(5000, 5000) << false;
    QTest::newRow("PNG with alpha of 5000 x 5000") << u"png"_s << QSize(5000, 5000) << true;
    QTest::newRow("grey PNG of 5000 x 5000") << u"grey png"_s << QSize(5000, 5000) << true;
    // Read row by row at the shown size: larger than the bound as a whole, and shown all the same.
    QTest::newRow("PNG of 7000 x 7000") << u"rgb png"_s << QSize(7000, 7000) << true;
}

// What one picture adds to the program's peak: with the program's own 110 MiB it stays below
// 300 MiB, whatever its header claims.
void TestPictureCache::peakOfOneDecode()
{
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(bool, shown);
    const QString path = file(u"spitze.bild"_s);
    {
        QByteArray bytes;
        if (kind.endsWith(u"jpeg"_s)) {
            bytes = progressiveJpeg(size.width(), size.height(),
                                    kind == u"grey jpeg"_s ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
            if (kind == u"full jpeg"_s) // the brightness at full resolution too, as in a camera's best setting
                bytes[bytes.indexOf("\xFF\xC2") + 11] = char(0x11);
        } else {
            const QImage::Format format = kind == u"png64"_s      ? QImage::Format_RGBA64
                                          : kind == u"grey png"_s ? QImage::Format_Grayscale8
                                          : kind == u"rgb png"_s  ? QImage::Format_RGB32
                                                                  : QImage::Format_ARGB32;
            QImage image(size, format);
            image.fill(QColor(10, 200, 30, 128));
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // For PNG a quality of 0 asks for the strongest compression; the pixels stay exact.
            // The block ends after the file is written, so the source image and its bytes are gone
            // before the measurement starts.
            QVERIFY(image.save(&buffer, "PNG", 0));
        }
        QVERIFY(writeBytes(path, bytes));
    }
    // The program's own limit on one decoded image.
    const int limit = QImageReader::allocationLimit();
    // The limit applies to the whole process. It is put back right after the decode and before the
    // checks, because a failing check leaves the function at once.
    QImageReader::setAllocationLimit(192);
    PictureCache cache;
    // The baseline is what the process holds now, and the peak is reset afterwards so that
    // building the test picture does not count. Both values are in KiB, and the division drops any
    // fraction of a MiB.
    const long before = benchsupport::statusKiB("VmRSS:");
    benchsupport::resetPeak();
    const PictureCache::Result r = cache.picture(path, {150, 145});
    const long riseMiB = (benchsupport::statusKiB("VmHWM:") - before) / 1024;
    QImageReader::setAllocationLimit(limit);
    QCOMPARE(!r.image.isNull(), shown);
    if (!shown)
        QVERIFY2(r.error.contains(u"zu groß zum Anzeigen"_s), qPrintable(r.error));
    QVERIFY2(riseMiB <= 300 - 110, qPrintable(u"peak rise %1 MiB"_s.arg(riseMiB)));
}

// Runs with a QCoreApplication, so no display is needed, while the event loop that PictureLoads
// depends on is there.
QTEST_GUILESS_MAIN(TestPictureCache)
#include "tst_picturecache_core.moc"
