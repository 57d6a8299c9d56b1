// Tests of the JPEG decode at an eighth of the size: the very pixels and metadata the JPEG library
// gives at that scale, however the data is split over threads, for each kind of file it takes;
// every other kind, and damage, left to the library.
#include "editor/jpegeighth.h"
#include "jpegfixtures.h"

#include <QColorSpace>
#include <QImageWriter>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace jpegfixtures;

namespace {

// What Qt's reader gives for the file at `size`.
QImage libraryAt(QByteArray bytes, QSize size)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    reader.setScaledSize(size);
    return reader.read();
}

QSize storedSizeOf(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

// Qt's reader has the JPEG library shrink by 1/8 only when asked for at most an eighth: for a side
// that is no multiple of 8 the library's whole eighth is compared after the same smooth scale
// to the eighth rounded down.
QSize comparedSize(QSize stored)
{
    return QSize(stored.width() / 8, stored.height() / 8);
}

QImage comparable(const QImage& decoded, QSize stored)
{
    const QSize size = comparedSize(stored);
    return decoded.size() == size ? decoded : decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff);
    return n;
}

QByteArray fixture(const char* name)
{
    return readFile(QStringLiteral(NAMFINDEL_SOURCE_DIR "/tests/fixtures/jpeg/") + QLatin1String(name));
}

// A segment inserted right after the start-of-image marker.
QByteArray withSegment(QByteArray bytes, uchar marker, const QByteArray& payload)
{
    const int length = int(payload.size()) + 2;
    bytes.insert(2, QByteArray("\xff", 1) + char(marker) + char(length >> 8) + char(length & 0xff) + payload);
    return bytes;
}

} // namespace

class TestJpegEighth : public QObject
{
    Q_OBJECT
private slots:
    void decodesAsTheLibrary_data();
    void decodesAsTheLibrary();
    void keepsWhatTheReaderKeeps();
    void leavesOtherFilesToTheLibrary_data();
    void leavesOtherFilesToTheLibrary();
    void damagedDataGivesNothingOrTheLibrarysPicture();
};

void TestJpegEighth::decodesAsTheLibrary_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("threads");
    QTest::addColumn<qint64>("sliceBytes");
    const QByteArray colour = encode(grainy(1600, 1200), "JPEG", 90);
    QTest::newRow("4:2:0 straight through") << colour << 1 << qint64(64 * 1024);
    QTest::newRow("4:2:0 in 3 slices") << colour << 3 << qint64(64 * 1024);
    QTest::newRow("4:2:0 in 16 small slices") << colour << 16 << qint64(4 * 1024);
    // MCUs cut off at the right and bottom edges, both sides odd.
    QTest::newRow("odd size") << encode(grainy(1203, 901, 2), "JPEG", 75) << 5 << qint64(16 * 1024);
    QTest::newRow("quality 100, large coefficients")
        << encode(grainy(1000, 800, 3), "JPEG", 100) << 8 << qint64(16 * 1024);
    QTest::newRow("grey") << encode(grainy(1203, 901, 4).convertToFormat(QImage::Format_Grayscale8), "JPEG", 90) << 6
                          << qint64(16 * 1024);
    // Written by cjpeg from grainy(488, 360, 7): Qt writes colour only as 4:2:0.
    QTest::newRow("4:4:4") << fixture("grainy444.jpg") << 7 << qint64(4 * 1024);
    QTest::newRow("4:2:2") << fixture("grainy422.jpg") << 7 << qint64(4 * 1024);
    QTest::newRow("a single block") << encode(grainy(8, 8), "JPEG", 90) << 4 << qint64(1);
    QTest::newRow("one row of blocks") << encode(grainy(3000, 8), "JPEG", 90) << 4 << qint64(1024);
}

void TestJpegEighth::decodesAsTheLibrary()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, threads);
    QFETCH(qint64, sliceBytes);
    QVERIFY(!bytes.isEmpty());
    const QSize stored = storedSizeOf(bytes);
    const QImage decoded = jpegeighth::decode(bytes, threads, sliceBytes);
    QVERIFY(!decoded.isNull());
    QCOMPARE(decoded.size(), QSize((stored.width() + 7) / 8, (stored.height() + 7) / 8));
    const QImage expected = libraryAt(bytes, comparedSize(stored));
    const QImage compared = comparable(decoded, stored);
    QCOMPARE(compared.format(), expected.format());
    QCOMPARE(compared.size(), expected.size());
    const int differing = differingPixels(compared, expected);
    QVERIFY2(differing == 0, qPrintable(u"%1 pixels differ"_s.arg(differing)));
}

void TestJpegEighth::keepsWhatTheReaderKeeps()
{
    // A rewrite writes the texts, colour profile and density the decoded picture carries.
    QImage picture = grainy(800, 600);
    picture.setColorSpace(QColorSpace::DisplayP3);
    picture.setText(u"Description"_s, u"Amsel im Garten"_s);
    picture.setText(u"Author"_s, u"Frau Körner"_s);
    picture.setDotsPerMeterX(11811);
    picture.setDotsPerMeterY(5906);
    const QByteArray bytes = encode(picture, "JPEG", 90);
    const QImage expected = libraryAt(bytes, QSize(100, 75));
    const QImage decoded = jpegeighth::decode(bytes, 4, 4096);
    QVERIFY(!decoded.isNull());
    QCOMPARE(decoded.text(u"Description"_s), u"Amsel im Garten"_s);
    QCOMPARE(decoded.textKeys(), expected.textKeys());
    QCOMPARE(decoded.text(u"Author"_s), expected.text(u"Author"_s));
    QVERIFY(decoded.colorSpace().isValid());
    QCOMPARE(decoded.colorSpace(), expected.colorSpace());
    QCOMPARE(decoded.dotsPerMeterX(), expected.dotsPerMeterX());
    QCOMPARE(decoded.dotsPerMeterY(), expected.dotsPerMeterY());
}

void TestJpegEighth::leavesOtherFilesToTheLibrary_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QImage picture = grainy(640, 480);
    QTest::newRow("no bytes") << QByteArray();
    QTest::newRow("a PNG") << encode(picture, "PNG");
    QTest::newRow("text") << QByteArray("keine Bilddaten\n").repeated(100);
    QBuffer progressive;
    progressive.open(QIODevice::WriteOnly);
    QImageWriter writer(&progressive, "jpeg");
    writer.setProgressiveScanWrite(true);
    QVERIFY(writer.write(picture));
    QTest::newRow("progressive") << progressive.data();
    const QByteArray plain = encode(picture, "JPEG", 90);
    QTest::newRow("restart intervals") << withSegment(plain, 0xdd, QByteArray("\x00\x10", 2));
    // Adobe's segment decides by a flag whether the three channels are YCbCr or RGB.
    QTest::newRow("Adobe colour transform")
        << withSegment(plain, 0xee, QByteArray("Adobe\x00\x64\x00\x00\x00\x00\x00", 12));
    QTest::newRow("header only") << plain.left(plain.indexOf(QByteArray("\xff\xda", 2)));
    QTest::newRow("cut in the middle") << truncated(plain, 0.5);
    QTest::newRow("frame claims more than the data holds") << jpegClaiming(6000, 4000);
    // No restarts, but a length the library refuses.
    QTest::newRow("long restart segment") << withSegment(plain, 0xdd, QByteArray(4, '\0'));
    // The scan's components in another order than the frame's: the library refuses the file.
    QByteArray reordered = plain;
    const qsizetype sos = reordered.indexOf(QByteArray("\xff\xda", 2));
    std::swap(reordered[sos + 5], reordered[sos + 7]);
    std::swap(reordered[sos + 6], reordered[sos + 8]);
    QTest::newRow("scan in another order") << reordered;
    // A reserved marker: the library gives up on the file.
    QTest::newRow("reserved marker") << withSegment(plain, 0x24, QByteArray(14, 'x'));
    // Three codes of one bit: the third would land past the table of short codes.
    QTest::newRow("more Huffman codes than a length holds")
        << withSegment(plain, 0xc4, QByteArray("\x00\x03", 2) + QByteArray(15, '\0') + QByteArray("\x00\x01\x02", 3));
    // A fuzzed 4:2:0 file whose chroma quantisers and coefficients are far past a real picture's:
    // the library's SIMD and C inverse DCTs give different pictures for it.
    QTest::newRow("chroma coefficients no picture has") << fixture("hugechroma.jpg");
}

void TestJpegEighth::leavesOtherFilesToTheLibrary()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(jpegeighth::decode(bytes, 4, 4096).isNull());
}

void TestJpegEighth::damagedDataGivesNothingOrTheLibrarysPicture()
{
    // Bytes changed all over the coded data: either the decode notices (a code no table has, a
    // marker, data running out) or it read every bit as the library does, which then at most
    // warns about bytes left over.
    const QByteArray whole = encode(grainy(1200, 896, 5), "JPEG", 85);
    const qsizetype start = whole.indexOf(QByteArray("\xff\xda", 2)) + 16;
    int refused = 0, decoded = 0;
    quint32 s = 99;
    for (int round = 0; round < 40; ++round) {
        QByteArray bytes = whole;
        for (int k = 0; k <= round % 3; ++k) {
            s = s * 1664525u + 1013904223u;
            const qsizetype at = start + qsizetype(s % quint32(whole.size() - start - 2));
            bytes[at] = char(uchar(bytes[at]) ^ uchar(1 + (s >> 24) % 255));
            if (round % 4 == 3) { // a marker in the middle of the data
                bytes[at] = char(0xff);
                bytes[at + 1] = char(0xd0 + k);
            }
        }
        const QImage mine = jpegeighth::decode(bytes, 6, 8192);
        if (mine.isNull()) {
            ++refused;
            continue;
        }
        ++decoded;
        const QImage expected = libraryAt(bytes, QSize(150, 112));
        QCOMPARE(mine.size(), expected.size());
        QVERIFY2(differingPixels(mine, expected) == 0, qPrintable(u"round %1"_s.arg(round)));
    }
    QVERIFY2(refused > 0, "no damage was noticed");
    qInfo("%d damaged files refused, %d decoded as the library does", refused, decoded);
}

QTEST_GUILESS_MAIN(TestJpegEighth)
#include "tst_jpegeighth_core.moc"
