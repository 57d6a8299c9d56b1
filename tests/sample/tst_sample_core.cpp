// Checks the sample exercise "Flaggen" and the artwork that ship with the program: the exercise
// file as the program writes it, every picture and sound it names, and the embedded pictures.
#include "exercise/grid.h"
#include "exercise/gridtext.h"
#include "exercise/programfolder.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// The paths start from a compile-time macro, so the tests read the files of the source tree.
// NAMFINDEL_SOURCE_DIR must be a string literal, as it is joined with the literal next to it. The
// two folder names end in a slash, so relative paths are simply appended.
const QString sampleDir = QStringLiteral(NAMFINDEL_SOURCE_DIR "/resources/sample/");
const QString resourcesDir = QStringLiteral(NAMFINDEL_SOURCE_DIR "/resources/");
// Built from sampleDir, so it must stay below it: constants of one source file are initialised in
// the order of their definition.
const QString exerciseFile = sampleDir + u"Dateien/Flaggen.ueb"_s;

// What readWave() found. The defaults mean "not found": dataBytes stays -1 without a "data" chunk,
// while 0 stands for an empty one.
struct WaveInfo
{
    bool riffWave = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    qint64 dataBytes = -1;
};

// A little-endian number at `at`, or 0 where the bytes run out.
template <class T> T littleEndianAt(const QByteArray& b, qsizetype at)
{
    // Zero is the result for a read that would leave the buffer. The bytes are copied, not cast,
    // because `at` need not be aligned for T.
    T value{};
    if (at >= 0 && at + qsizetype(sizeof(T)) <= b.size())
        std::memcpy(&value, b.constData() + at, sizeof(T));
    return qFromLittleEndian(value);
}

// Walks the RIFF chunks, so a header with extra chunks before "data" is read correctly too.
WaveInfo readWave(const QString& path)
{
    WaveInfo info;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return info;
    const QByteArray b = f.readAll();
    // The smallest header is 12 bytes: "RIFF", a four-byte length that is not checked here, and
    // "WAVE". The chunks follow from byte 12.
    if (b.size() < 12 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE")
        return info;
    info.riffWave = true;
    qsizetype pos = 12;
    // A chunk starts with a four-byte name and a four-byte length; fewer than 8 bytes left at the
    // end are ignored.
    while (pos + 8 <= b.size()) {
        const QByteArray id = b.mid(pos, 4);
        const quint32 len = littleEndianAt<quint32>(b, pos + 4);
        const qsizetype body = pos + 8;
        // Both the declared length and the bytes really present must cover the 16 bytes read from
        // here. A shorter chunk leaves the fields at 0, which entryFiles() then refuses.
        if (id == "fmt " && len >= 16 && pos + 8 + 16 <= b.size()) {
            info.format = littleEndianAt<quint16>(b, body);
            info.channels = littleEndianAt<quint16>(b, body + 2);
            info.rate = int(littleEndianAt<quint32>(b, body + 4));
            info.bits = littleEndianAt<quint16>(b, body + 14);
        } else if (id == "data") {
            // A cut-off file counts with what it holds: a declared length of 1000 with 600 bytes
            // left gives 600.
            info.dataBytes = qMin<qint64>(len, b.size() - pos - 8);
        }
        // Chunks are padded to an even length: one of 5 bytes moves the position by 8 + 5 + 1 =
        // 14. The step is at least 8, so the loop ends even for a length of 0.
        pos += 8 + qsizetype(len) + (len & 1);
    }
    return info;
}

} // namespace

class TestSample : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other tests and skips them when it fails, so they can rely on
    // the loaded table.
    void initTestCase();
    void exerciseTable();
    void exerciseFileIsWhatTheWriterWrites();
    void entryFiles_data();
    void entryFiles();
    void folderHoldsOnlyNamedFiles();
    void generatorListMatchesExercise();
    void artwork_data();
    void artwork();
    void cardBackEdges();
    void resourceListNamesExistingFiles();

private:
    // Set in initTestCase() and shared by the tests after it, which do not change the entry count
    // or fill the table again.
    Grid m_grid;
    int m_entries = 0;
};

void TestSample::initTestCase()
{
    QString error;
    QVERIFY2(gridtext::readFile(m_grid, exerciseFile, &error), qPrintable(error));
    // Row 0 is the heading. Counting stops at the first row with an empty name: names in rows 1 to
    // 40 and none in row 41 give 40. The row limit ends the loop for a full table.
    while (m_entries + 1 < m_grid.rowCountTotal() && !m_grid.cell(1, m_entries + 1).isEmpty())
        ++m_entries;
}

void TestSample::exerciseTable()
{
    // The heading row and 72 rows for entries. The columns are number, name, picture and sound.
    QCOMPARE(m_grid.rowCountTotal(), 73);
    QCOMPARE(m_grid.colCount(), 4);
    QCOMPARE(m_grid.cell(1, 0), u"Flaggen"_s);
    QVERIFY(m_grid.cell(0, 0).isEmpty() && m_grid.cell(2, 0).isEmpty() && m_grid.cell(3, 0).isEmpty());
    QVERIFY2(m_entries >= 36, qPrintable(u"only %1 entries"_s.arg(m_entries)));
    // Entries fill rows 1.. without a gap; the rows after them are free.
    for (int row = m_entries + 1; row < m_grid.rowCountTotal(); ++row)
        for (int col = 0; col < 4; ++col)
            QVERIFY2(m_grid.cell(col, row).isEmpty(), qPrintable(u"row %1 not empty"_s.arg(row)));
    // A set drops duplicates, so one name or picture used twice makes its size smaller than
    // m_entries.
    QSet<QString> names, pictures;
    for (int row = 1; row <= m_entries; ++row) {
        QCOMPARE(m_grid.cell(0, row), QString::number(row));
        names.insert(m_grid.cell(1, row));
        pictures.insert(m_grid.cell(2, row));
    }
    // The games tell pictures apart by their names: no two entries may look or read alike.
    QCOMPARE(names.size(), m_entries);
    QCOMPARE(pictures.size(), m_entries);
}

void TestSample::exerciseFileIsWhatTheWriterWrites()
{
    QFile f(exerciseFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Reading and writing again must give the same bytes, so quoting, line ends and encoding are
    // all compared. The file is opened without the Text flag, which would alter the line ends.
    QCOMPARE(gridtext::toBytes(m_grid), bytes);
    QVERIFY(bytes.endsWith("\r\n"));
    QVERIFY(bytes.contains(",\"Vereinigte Arabische Emirate\","));
}

void TestSample::entryFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("sound");
    // One data row per entry, tagged with its name so that a failure says which one. Qt Test calls
    // this after initTestCase(), when m_entries is known.
    for (int row = 1; row <= m_entries; ++row)
        QTest::newRow(m_grid.cellBytes(1, row).constData())
            << m_grid.cell(1, row) << m_grid.cell(2, row) << m_grid.cell(3, row);
}

void TestSample::entryFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, picture);
    QFETCH(QString, sound);

    QVERIFY(!name.trimmed().isEmpty());
    // The table keeps its paths with backslashes; programfolder::resolve() below turns them into
    // paths of the test machine.
    QVERIFY2(picture.startsWith(u"Fotos\\Flaggen\\"_s), qPrintable(picture));
    QVERIFY(programfolder::staysInside(picture));
    const QString ext = programfolder::extensionOf(picture);
    QVERIFY2(ext == u".png"_s || ext == u".jpg"_s, qPrintable(picture));

    QImageReader reader(programfolder::resolve(sampleDir, picture));
    // Asked before read(), because format() can come back empty once the image has been read.
    QCOMPARE(reader.format(), ext == u".png"_s ? QByteArray("png") : QByteArray("jpeg"));
    const QImage img = reader.read();
    QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(img.height(), 200);
    // Under 500 pixels wide, so the editor's rescaling leaves a copied JPEG as it is.
    QVERIFY2(img.width() >= 200 && img.width() < 500, qPrintable(QString::number(img.width())));

    // The sound must share the picture's base name. The extension includes its dot, so "x.png"
    // loses 4 characters and the sound is expected as "Sound\Flaggen\x.wav".
    const QString base = programfolder::fileNameOf(picture).chopped(ext.size());
    QCOMPARE(sound, u"Sound\\Flaggen\\"_s + base + u".wav"_s);
    QVERIFY(programfolder::isWaveExtension(sound));
    const WaveInfo wave = readWave(programfolder::resolve(sampleDir, sound));
    QVERIFY2(wave.riffWave, qPrintable(sound));
    // Format 1 is uncompressed PCM.
    QCOMPARE(wave.format, 1);
    QCOMPARE(wave.channels, 1);
    QCOMPARE(wave.rate, 22050);
    QCOMPARE(wave.bits, 16);
    // At least a third of a second of speech.
    QVERIFY2(wave.dataBytes > 22050 * 2 / 3, qPrintable(QString::number(wave.dataBytes)));
}

void TestSample::folderHoldsOnlyNamedFiles()
{
    // Everything below resources/sample is copied into the program folder; leftovers would
    // show up in the teacher's file dialogs.
    QSet<QString> named;
    // The names are converted to local form because they are compared with paths put together with
    // '/' below.
    for (int row = 1; row <= m_entries; ++row) {
        named.insert(programfolder::toLocal(m_grid.cell(2, row)));
        named.insert(programfolder::toLocal(m_grid.cell(3, row)));
    }
    named.insert(u"Dateien/Flaggen.ueb"_s);
    const QDir root(sampleDir);
    // Strays from both loops are collected first, so that one failure lists them together.
    QStringList stray;
    for (const QString& sub : {u"Dateien"_s, u"Fotos/Flaggen"_s, u"Sound/Flaggen"_s})
        for (const QString& file : QDir(sampleDir + sub).entryList(QDir::Files))
            if (!named.contains(sub + u'/' + file))
                stray << sub + u'/' + file;
    for (const QString& top : root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (top != u"Dateien"_s && top != u"Fotos"_s && top != u"Sound"_s)
            stray << top;
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(u", "_s)));
}

void TestSample::generatorListMatchesExercise()
{
    // The exercise is generated from this list; a list edited without rerunning the
    // generator shows up here.
    QFile f(resourcesDir + u"generator/flaggen.txt"_s);
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    int row = 0;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        // A line holds the name, the picture's base name and its extension; parts after the third
        // are ignored.
        const QStringList parts = line.split(u';');
        QVERIFY2(parts.size() >= 3, qPrintable(line));
        // Counted for entry lines alone, so comments and blank lines do not shift the match
        // between list and table rows.
        ++row;
        QCOMPARE(m_grid.cell(1, row), parts[0]);
        QCOMPARE(m_grid.cell(2, row), u"Fotos\\Flaggen\\"_s + parts[1] + u'.' + parts[2]);
    }
    // Catches entries in the exercise that the list does not have.
    QCOMPARE(row, m_entries);
}

void TestSample::artwork_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    // Decides whether an alpha channel must be present or absent; for true, artwork() also looks
    // at single pixels.
    QTest::addColumn<bool>("transparent");
    QTest::newRow("flower bed") << u"blumenbeet.gif"_s << "gif"_ba << QSize(1172, 750) << false;
    QTest::newRow("background") << u"hintergrund.jpg"_s << "jpeg"_ba << QSize(1148, 805) << false;
    QTest::newRow("card back") << u"kartenrueckseite.bmp"_s << "bmp"_ba << QSize(150, 145) << false;
    QTest::newRow("arrow left") << u"pfeil_links.png"_s << "png"_ba << QSize(44, 28) << true;
    QTest::newRow("arrow right") << u"pfeil_rechts.png"_s << "png"_ba << QSize(44, 28) << true;
    QTest::newRow("play") << u"play.png"_s << "png"_ba << QSize(32, 32) << false;
}

void TestSample::artwork()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(bool, transparent);

    QImageReader reader(resourcesDir + u"images/"_s + file);
    QCOMPARE(reader.format(), format);
    const QImage img = reader.read();
    QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(img.size(), size);
    QCOMPARE(img.hasAlphaChannel(), transparent);
    if (transparent) {
        // Clear corners, an opaque middle: the arrow stands on whatever button it is put on.
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(img.pixel(size.width() / 2, size.height() / 2)), 255);
    }
    // A picture, not a flat placeholder (the GIF is decoded through the palette and LZW data).
    QSet<QRgb> colours;
    // Without alpha, pixels count as different by their colour alone.
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    // Every third pixel in both directions is enough for large pictures: 1172 x 750 gives 391 x
    // 250 = 97750 samples instead of 879000.
    const int step = rgb.width() > 200 ? 3 : 1;
    for (int y = 0; y < rgb.height(); y += step)
        for (int x = 0; x < rgb.width(); x += step)
            colours.insert(rgb.pixel(x, y));
    QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
}

void TestSample::cardBackEdges()
{
    // A 24-bit bitmap with a 4-pixel strip on the right and a 5-pixel strip at the bottom.
    QFile f(resourcesDir + u"images/kartenrueckseite.bmp"_s);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // 30 bytes reach just past the colour depth, a 16-bit number at offset 28. A shorter file
    // gives 0 there and fails the comparison.
    const QByteArray head = f.read(30);
    QCOMPARE(head.left(2), "BM"_ba);
    QCOMPARE(littleEndianAt<quint16>(head, 28), quint16(24));

    const QImage img(resourcesDir + u"images/kartenrueckseite.bmp"_s);
    const QRgb strip = qRgb(102, 74, 80);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // For 150 x 145 pixels the strips are x from 146 and y from 140.
            const bool onStrip = x >= img.width() - 4 || y >= img.height() - 5;
            if (onStrip)
                QCOMPARE(img.pixel(x, y) & 0xFFFFFF, strip & 0xFFFFFF);
        }
    // The pixel diagonally inside the corner, (145, 139), must differ from the strip, so a picture
    // of one colour does not pass.
    QVERIFY(img.pixel(img.width() - 5, img.height() - 6) != img.pixel(img.width() - 1, img.height() - 1));
}

void TestSample::resourceListNamesExistingFiles()
{
    QFile f(resourcesDir + u"resources.qrc"_s);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QStringList aliases;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"file"_s) {
            // The attributes must be taken first: readElementText() moves the reader on to the end
            // of the element.
            const QString alias = xml.attributes().value(u"alias"_s).toString();
            const QString path = xml.readElementText();
            QVERIFY2(QFile::exists(resourcesDir + path), qPrintable(path));
            aliases << alias;
        }
    }
    // A syntax error also makes atEnd() true and ends the loop quietly, so it has to be asked for
    // afterwards.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // The aliases are compared, not the paths: they are the names under which the program can ask
    // for the pictures.
    for (const QString& name : {u"blumenbeet.gif"_s, u"hintergrund.jpg"_s, u"kartenrueckseite.bmp"_s,
                                u"pfeil_links.png"_s, u"pfeil_rechts.png"_s, u"play.png"_s})
        QVERIFY2(aliases.contains(name), qPrintable(name));
}

// No window system is needed, since images are only decoded into memory.
QTEST_GUILESS_MAIN(TestSample)
#include "tst_sample_core.moc"
