// Tests of the grid text file: the writer's quoting, the reader's scan and how records land in
// a grid, the file-level edges (encodings, failures) and the write/read round trip.
#include "exercise/grid.h"
#include "exercise/gridtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

using Rows = QList<QByteArrayList>;

namespace {

// Grids are compared through this copy, so a mismatch in size or bytes shows as a plain list
// difference. A grid of one row and no columns gives one empty list, which the tables below write
// as Rows{{}}.
Rows cellsOf(const Grid& g)
{
    Rows rows;
    for (int r = 0; r < g.rowCountTotal(); ++r) {
        QByteArrayList row;
        for (int c = 0; c < g.colCount(); ++c)
            row << g.cellBytes(c, r);
        rows << row;
    }
    return rows;
}

// Expected rows may be written short; the missing cells are empty.
Rows padded(Rows rows, int cols)
{
    // Rows are lengthened and not cut. An expected row that is already wider than cols stays as it
    // is and makes the comparison fail.
    for (auto& r : rows)
        while (r.size() < cols)
            r << QByteArray();
    return rows;
}

// The text names its own place, so a leftover can be recognised in an expected row: "c2r2" is what
// column 2 of row 2 held before a read.
QByteArray prefillText(int col, int row)
{
    return "c" + QByteArray::number(col) + "r" + QByteArray::number(row);
}

void prefill(Grid& g, int cols, int rows)
{
    // The size has to be set before the loops so that every cell written to exists.
    g.setColCount(cols);
    g.setRowCountTotal(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            g.setCellBytes(c, r, prefillText(c, r));
}

// A file that cannot be opened gives the same empty array as an empty file. Where that could hide
// a missing fixture, the caller has to check for emptiness itself.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    // WriteOnly truncates an existing file. The QFile is closed and flushed when it goes out of
    // scope, so the code under test finds the bytes on disk once this returns.
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The folder is built from a compile-time macro, so the tests find their fixtures from any working
// directory.
QByteArray fixture(const char* name)
{
    return readAll(QStringLiteral(NAMFINDEL_SOURCE_DIR "/tests/fixtures/gridtext/") + QLatin1String(name));
}

// The bytes are put together by hand instead of with Qt's converter, which makes this an
// independent check on the reader's decoding. For example, ö (U+00F6) becomes F6 00 in little
// endian and 00 F6 in big endian.
QByteArray utf16(const QString& text, bool bigEndian, bool bom)
{
    QByteArray out;
    auto put = [&](char16_t u) {
        const char hi = char(u >> 8), lo = char(u & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    };
    if (bom)
        put(0xFEFF);
    // The loop goes over UTF-16 units, not characters, so a surrogate pair is written as two units
    // in the right order, each with its own byte order.
    for (const QChar ch : text)
        put(ch.unicode());
    return out;
}

// Commas and line ends that are structure, found by following the quotes of a written file.
struct Structure
{
    int commas = 0;
    int crlf = 0;
    // Counts a CR or LF outside quotes that is not part of a CR LF pair. Written files are
    // expected to have none.
    int strayLineEnds = 0;
};

// This follows quotes in the simplest possible way and shares no code with the reader. It suits
// the writer's output, where a quote appears only around a field or doubled inside one;
// hand-edited text with stray quotes would put it out of step.
Structure structureOf(const QByteArray& bytes)
{
    Structure s;
    bool inQuotes = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // A doubled quote switches the state off and on again with nothing in between, so after ""
        // the scan is still inside the field.
        if (c == '"')
            inQuotes = !inQuotes;
        else if (inQuotes)
            continue;
        else if (c == ',')
            ++s.commas;
        else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++s.crlf, ++i;
        else if (c == '\r' || c == '\n')
            ++s.strayLineEnds;
    }
    return s;
}

// Hidden entries are included so that a leftover temporary file with a leading dot is noticed.
// Without QDir::System a dangling link is not listed, which is why the link test makes its own
// listing.
QStringList entriesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. The tests share
// no members: each one builds its own grids and temporary folder, so a slot can be run alone or
// moved.
class TestGridText : public QObject
{
    Q_OBJECT

private slots:
    void quoting_data();
    void quoting();
    void writerRecords_data();
    void writerRecords();
    void records_data();
    void records();
    void reading_data();
    void reading();
    void keepsText_data();
    void keepsText();
    void exerciseTableWritten();
    void recordCountGivesRowCount_data();
    void recordCountGivesRowCount();
    void encodingsReadAsSameText_data();
    void encodingsReadAsSameText();
    void handEditedFixtures();
    void failedReadLeavesGrid_data();
    void failedReadLeavesGrid();
    void limits_data();
    void limits();
    void nonRegularFileIsRefused_data();
    void nonRegularFileIsRefused();
    void writeReplacesFile();
    void failedWriteIntoDirectoryPath();
    void writeThroughLinkIsRefused_data();
    void writeThroughLinkIsRefused();
    void failedWriteIntoReadOnlyFolder();
    void failedWriteMidwayKeepsOldFile();
    void roundTrip();
};

// The rows pin down when a field is quoted: it holds a comma, a quote, a space or a byte below
// 0x20. Everything else, backslashes and bytes from 0x7F up included, is written bare.
void TestGridText::quoting_data()
{
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("field");
    // clang-format off
    QTest::newRow("empty") << ""_ba << ""_ba;
    QTest::newRow("plain") << "Amsel"_ba << "Amsel"_ba;
    QTest::newRow("umlaut") << "Vögel"_ba << "Vögel"_ba;
    QTest::newRow("path") << "Fotos\\Vögel\\Amsel.jpg"_ba << "Fotos\\Vögel\\Amsel.jpg"_ba;
    QTest::newRow("space") << "Großer Buntspecht"_ba << "\"Großer Buntspecht\""_ba;
    QTest::newRow("only space") << " "_ba << "\" \""_ba;
    QTest::newRow("leading space") << " a"_ba << "\" a\""_ba;
    QTest::newRow("tab") << "a\tb"_ba << "\"a\tb\""_ba;
    QTest::newRow("CR") << "a\rb"_ba << "\"a\rb\""_ba;
    QTest::newRow("LF") << "a\nb"_ba << "\"a\nb\""_ba;
    // The _ba literal carries its length, so the zero byte in the middle is part of the cell and
    // does not end it.
    QTest::newRow("NUL") << "a\0b"_ba << "\"a\0b\""_ba;
    QTest::newRow("0x1F") << "a\x1F"_ba << "\"a\x1F\""_ba;
    QTest::newRow("comma") << "Star, gemein"_ba << "\"Star, gemein\""_ba;
    QTest::newRow("only comma") << ","_ba << "\",\""_ba;
    // The one quote is doubled and then enclosed, which makes four quotes in the file.
    QTest::newRow("only a quote") << "\""_ba << "\"\"\"\""_ba;
    QTest::newRow("quote inside") << "a\"b"_ba << "\"a\"\"b\""_ba;
    QTest::newRow("two quotes") << "\"\""_ba << "\"\"\"\"\"\""_ba;
    QTest::newRow("DEL is no control") << "a\x7F"_ba << "a\x7F"_ba;
    // Where char is signed these bytes are negative, so a plain comparison with the space
    // character would wrongly quote every umlaut.
    QTest::newRow("high bytes") << "\x80\xA0\xFF"_ba << "\x80\xA0\xFF"_ba;
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xA0 escape. The no-break space is two bytes in UTF-8 and does not count as a space for
    // quoting.
    QTest::newRow("no-break space") << "a\xC2\xA0" "b"_ba << "a\xC2\xA0" "b"_ba;
    QTest::newRow("semicolon") << "a;b"_ba << "a;b"_ba;
    // clang-format on
}

void TestGridText::quoting()
{
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, field);
    QCOMPARE(gridtext::quoteField(cell), field);
}

void TestGridText::writerRecords_data()
{
    QTest::addColumn<Rows>("cells");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("title row") << Rows{{"", "Vögel", "", ""}} << ",Vögel,,\r\n"_ba;
    QTest::newRow("entry") << Rows{{"3", "Amsel", "Fotos\\Vögel\\Amsel.jpg", "Sound\\Vögel\\Amsel.wav"}}
                           << "3,Amsel,Fotos\\Vögel\\Amsel.jpg,Sound\\Vögel\\Amsel.wav\r\n"_ba;
    QTest::newRow("quoted name") << Rows{{"4", "Großer Buntspecht", "Fotos\\Vögel\\4.jpg", ""}}
                                 << "4,\"Großer Buntspecht\",Fotos\\Vögel\\4.jpg,\r\n"_ba;
    QTest::newRow("empty entry") << Rows{{"", "", "", ""}} << ",,,\r\n"_ba;
    QTest::newRow("rows in order") << Rows{{"a", "b"}, {"c", "d"}} << "a,b\r\nc,d\r\n"_ba;
    // With a single column an empty cell is written as a bare line end. The reader skips such a
    // line, so a one-column grid with empty cells does not survive a round trip.
    QTest::newRow("one column") << Rows{{"x"}, {""}} << "x\r\n\r\n"_ba;
    QTest::newRow("no rows") << Rows{} << ""_ba;
}

void TestGridText::writerRecords()
{
    QFETCH(Rows, cells);
    QFETCH(QByteArray, bytes);
    // The first row sets the width. With no rows there is no front() to ask, so an arbitrary four
    // columns stand in.
    Grid g(cells.isEmpty() ? 4 : int(cells.front().size()), int(cells.size()));
    for (int r = 0; r < cells.size(); ++r)
        for (int c = 0; c < cells[r].size(); ++c)
            g.setCellBytes(c, r, cells[r][c]);
    QCOMPARE(gridtext::toBytes(g), bytes);
}

// These rows test the scan alone. An empty line is still a record with one empty field here;
// dropping it is left to readFromBytes, as the rows of reading_data show.
void TestGridText::records_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Rows>("records");
    QTest::newRow("empty text") << ""_ba << Rows{};
    QTest::newRow("one line end") << "\r\n"_ba << Rows{{""}};
    QTest::newRow("CR LF is one line end") << "a\r\nb"_ba << Rows{{"a"}, {"b"}};
    // Only CR followed by LF counts as one line end. In the opposite order each byte ends a line
    // of its own, which leaves an empty record between a and b.
    QTest::newRow("LF CR is two") << "a\n\rb"_ba << Rows{{"a"}, {""}, {"b"}};
    QTest::newRow("CR CR is two") << "a\r\rb"_ba << Rows{{"a"}, {""}, {"b"}};
    // The first two bytes pair up and the last CR ends an empty line, so there are three records
    // and not two or four.
    QTest::newRow("CR LF CR") << "a\r\n\rb"_ba << Rows{{"a"}, {""}, {"b"}};
    // A line end closes a record and does not open the next one, so text ending in one has no
    // extra empty record.
    QTest::newRow("final line end makes no record") << "a\r\n"_ba << Rows{{"a"}};
    QTest::newRow("final empty line") << "a\r\n\r\n"_ba << Rows{{"a"}, {""}};
    QTest::newRow("no final line end") << "a,b\r\nc"_ba << Rows{{"a", "b"}, {"c"}};
    // A separator does open the next field, even at the end of the text: "a," has two fields.
    QTest::newRow("final separator begins a field") << "a,"_ba << Rows{{"a", ""}};
    QTest::newRow("separator before line end") << "a,\r\n"_ba << Rows{{"a", ""}};
    QTest::newRow("only spaces") << "  "_ba << Rows{{"  "}};
    QTest::newRow("quoted empty") << "\"\"\r\n"_ba << Rows{{""}};
    // Without a closing quote the field runs to the end of the text, and commas and line ends
    // become part of it, the final CR LF too.
    QTest::newRow("unclosed takes the rest") << "\"a\r\nb,c\r\n"_ba << Rows{{"a\r\nb,c\r\n"}};
    QTest::newRow("unclosed after fields") << "x,\"a"_ba << Rows{{"x", "a"}};
    // The two quotes at the end are read as one escaped quote, not as a closing quote with a stray
    // one after it, so the field is still unclosed when the text ends.
    QTest::newRow("unclosed ends on doubled quote") << "\"a\"\""_ba << Rows{{"a\""}};
    QTest::newRow("lone quote") << "\""_ba << Rows{{""}};
}

void TestGridText::records()
{
    QFETCH(QByteArray, text);
    QFETCH(Rows, records);
    QCOMPARE(gridtext::parseRecords(text), records);
}

// Expected rows may be short here, as reading() pads them to the column count. The last two
// columns are the grid's row and column count after the read.
void TestGridText::reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Rows>("cells");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");

    // Counts.
    QTest::newRow("empty file") << ""_ba << Rows{{}} << 1 << 0;
    // The bytes are four line ends: CR LF, LF, CR, CR LF. All four lines are empty, so the result
    // equals that of an empty file, one row without columns.
    QTest::newRow("only empty lines") << "\r\n\n\r\r\n"_ba << Rows{{}} << 1 << 0;
    QTest::newRow("one field") << "a"_ba << Rows{{"a"}} << 1 << 1;
    QTest::newRow("two by two") << "a,b\r\nc,d\r\n"_ba << Rows{{"a", "b"}, {"c", "d"}} << 2 << 2;
    QTest::newRow("columns from longest record")
        << "a\r\nb,c,d\r\ne,f"_ba << Rows{{"a"}, {"b", "c", "d"}, {"e", "f"}} << 3 << 3;
    // Three commas make four fields. A record is skipped as an empty line when it is a single
    // empty field, so this one stays.
    QTest::newRow("separators only") << ",,,"_ba << Rows{{"", "", "", ""}} << 1 << 4;
    QTest::newRow("final separator") << "a,"_ba << Rows{{"a", ""}} << 1 << 2;

    // Line ends and empty lines.
    QTest::newRow("LF only") << "a,b\nc,d\n"_ba << Rows{{"a", "b"}, {"c", "d"}} << 2 << 2;
    QTest::newRow("CR only") << "a,b\rc,d\r"_ba << Rows{{"a", "b"}, {"c", "d"}} << 2 << 2;
    QTest::newRow("LF CR empty line skipped") << "a\n\rb"_ba << Rows{{"a"}, {"b"}} << 2 << 1;
    QTest::newRow("empty line skipped") << "1,a\r\n\r\n2,b\r\n"_ba << Rows{{"1", "a"}, {"2", "b"}} << 2 << 2;
    QTest::newRow("leading empty lines") << "\r\n\r\nt,x\r\n1,a"_ba << Rows{{"t", "x"}, {"1", "a"}} << 2 << 2;
    // The middle line has four empty fields and therefore keeps its row. If it were dropped, entry
    // 2 would move up to row 1.
    QTest::newRow("empty entry keeps its row")
        << ",T,,\r\n,,,\r\n2,b,,\r\n"_ba << Rows{{"", "T"}, {}, {"2", "b"}} << 3 << 4;
    // Quotes do not save an empty line: after unquoting it is still a single empty field and takes
    // no row.
    QTest::newRow("quoted empty line skipped") << "a\r\n\"\"\r\nb"_ba << Rows{{"a"}, {"b"}} << 2 << 1;
    QTest::newRow("spaces are no empty line") << "a\r\n \r\nb"_ba << Rows{{"a"}, {" "}, {"b"}} << 3 << 1;
    QTest::newRow("two quoted empties") << "\"\",\"\""_ba << Rows{{"", ""}} << 1 << 2;

    // Spaces and quotes.
    QTest::newRow("quoted, spaces around dropped") << "  \"x y\" ,z\r\n"_ba << Rows{{"x y", "z"}} << 1 << 2;
    // Without quotes the surrounding spaces belong to the text, the opposite of the quoted case
    // above.
    QTest::newRow("unquoted, spaces around kept") << "  x y ,z\r\n"_ba << Rows{{"  x y ", "z"}} << 1 << 2;
    // Only spaces may stand before an opening quote. After the tab the field counts as unquoted,
    // so both quotes are kept as text.
    QTest::newRow("tab before quote is no space") << "\t\"a\",b"_ba << Rows{{"\t\"a\"", "b"}} << 1 << 2;
    // A quote closes a field only when spaces, a separator, a line end or the end of the text
    // follow. A tab does not qualify, so the field stays open and swallows the comma and the b.
    QTest::newRow("tab after closing quote") << "\"a\"\t,b"_ba << Rows{{"a\"\t,b"}} << 1 << 1;
    QTest::newRow("quote inside unquoted") << "ab\"c,d\"\r\n"_ba << Rows{{"ab\"c", "d\""}} << 1 << 2;
    QTest::newRow("doubled quote") << "\"a\"\"b\",c"_ba << Rows{{"a\"b", "c"}} << 1 << 2;
    QTest::newRow("only a quote") << "\"\"\"\",x"_ba << Rows{{"\"", "x"}} << 1 << 2;
    QTest::newRow("stray quote is text") << "\"a\"b\",c"_ba << Rows{{"a\"b", "c"}} << 1 << 2;
    QTest::newRow("stray quote keeps its spaces") << "\"a\"  b\",c"_ba << Rows{{"a\"  b", "c"}} << 1 << 2;
    // The quote after a is followed by a space and then another quote, not by a separator, so it
    // is text along with the space. Only the last quote closes the field.
    QTest::newRow("quote spaces quote") << "\"a\" \"b\""_ba << Rows{{"a\" \"b"}} << 1 << 1;
    QTest::newRow("closing quote, spaces, CR LF") << "\"a\"  \r\nb"_ba << Rows{{"a"}, {"b"}} << 2 << 1;
    QTest::newRow("closing quote, spaces, LF") << "\"a\" \nb"_ba << Rows{{"a"}, {"b"}} << 2 << 1;
    QTest::newRow("closing quote, spaces, end") << "\"a\"   "_ba << Rows{{"a"}} << 1 << 1;
    QTest::newRow("structure inside quotes") << "\"a,b\r\nc\nd\",e"_ba << Rows{{"a,b\r\nc\nd", "e"}} << 1 << 2;
    QTest::newRow("unclosed takes the rest") << "x,\"abc\r\ny,z\r\n"_ba << Rows{{"x", "abc\r\ny,z\r\n"}} << 1 << 2;
    QTest::newRow("unclosed in a later line") << "a,b\r\n  \"c,d"_ba << Rows{{"a", "b"}, {"c,d"}} << 2 << 2;
    // The second line is a quote that is never closed, with nothing after it. It yields one empty
    // field and is skipped like an empty line.
    QTest::newRow("unclosed and empty") << "a\r\n \""_ba << Rows{{"a"}} << 1 << 1;
    QTest::newRow("spaces then separator") << "  ,b"_ba << Rows{{"  ", "b"}} << 1 << 2;

    // Encodings.
    // clang-format off
    QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" "a,b"_ba << Rows{{"a", "b"}} << 1 << 2;
    QTest::newRow("UTF-8 mark only") << "\xEF\xBB\xBF"_ba << Rows{{}} << 1 << 0;
    QTest::newRow("second UTF-8 mark is text") << "\xEF\xBB\xBF\xEF\xBB\xBF" "a"_ba << Rows{{"\xEF\xBB\xBF" "a"}} << 1 << 1;
    // Two of the three mark bytes are no mark and are kept as text.
    QTest::newRow("two bytes of a UTF-8 mark") << "\xEF\xBB"_ba << Rows{{"\xEF\xBB"}} << 1 << 1;
    QTest::newRow("UTF-16 LE mark") << "\xFF\xFE" "a\0,\0\xF6\0"_ba << Rows{{"a", "ö"}} << 1 << 2;
    QTest::newRow("UTF-16 BE mark") << "\xFE\xFF\0a\0,\0\xF6"_ba << Rows{{"a", "ö"}} << 1 << 2;
    QTest::newRow("UTF-16 LE mark only") << "\xFF\xFE"_ba << Rows{{}} << 1 << 0;
    // Without a mark the first two bytes decide: a zero in second place means little endian, a
    // zero in first place big endian.
    QTest::newRow("UTF-16 LE by zero byte") << "a\0,\0b\0\r\0\n\0c\0"_ba << Rows{{"a", "b"}, {"c"}} << 2 << 2;
    QTest::newRow("UTF-16 BE by zero byte") << "\0a\0,\0b"_ba << Rows{{"a", "b"}} << 1 << 2;
    // The zero in second place makes this little endian whatever follows, so the bytes b and c
    // form the single unit 0x6362, which is E6 8D A2 in UTF-8.
    QTest::newRow("zero-byte rule on any text") << "a\0bc"_ba << Rows{{"a\xE6\x8D\xA2"_ba}} << 1 << 1;
    QTest::newRow("second UTF-16 mark is text") << "\xFF\xFE\xFF\xFE" "a\0"_ba << Rows{{"\xEF\xBB\xBF" "a"}} << 1 << 1;
    // The units are D83D and DE00, which combine to U+1F600, the four UTF-8 bytes expected.
    QTest::newRow("UTF-16 surrogate pair") << "\xFF\xFE=\xD8\0\xDE"_ba << Rows{{"\xF0\x9F\x98\x80"}} << 1 << 1;
    // DC00 has no partner and becomes the replacement character U+FFFD, EF BF BD in UTF-8. The odd
    // last byte in the next row ends up the same way.
    QTest::newRow("UTF-16 lone surrogate") << "\xFF\xFE\0\xDC" "a\0"_ba << Rows{{"\xEF\xBF\xBD" "a"}} << 1 << 1;
    QTest::newRow("UTF-16 odd last byte") << "\xFF\xFE" "a\0b"_ba << Rows{{"a\xEF\xBF\xBD"}} << 1 << 1;
    QTest::newRow("one zero byte") << "\0"_ba << Rows{{"\0"_ba}} << 1 << 1;
    // Both bytes are zero, so neither byte order is indicated and the text is taken byte by byte,
    // zeros included.
    QTest::newRow("two zero bytes") << "\0\0,"_ba << Rows{{"\0\0"_ba, ""}} << 1 << 2;
    // Bytes that are invalid as UTF-8 reach the grid unchanged, without replacement characters.
    QTest::newRow("bytes that are no UTF-8") << "\xFF\x80,\xC3"_ba << Rows{{"\xFF\x80", "\xC3"}} << 1 << 2;
    // clang-format on
}

void TestGridText::reading()
{
    QFETCH(QByteArray, file);
    QFETCH(Rows, cells);
    QFETCH(int, rows);
    QFETCH(int, cols);

    Grid fresh;
    gridtext::readFromBytes(fresh, file);
    QCOMPARE(fresh.rowCountTotal(), rows);
    QCOMPARE(fresh.colCount(), cols);
    QCOMPARE(cellsOf(fresh), padded(cells, cols));

    // The exercise table before a load: every cell a field reaches gets the field, the counts
    // come from the records alone.
    Grid table(4, 73);
    prefill(table, 4, 73);
    // Just the counts are compared for this grid, because a short record leaves earlier text in
    // the cells it does not reach. keepsText covers that text.
    gridtext::readFromBytes(table, file);
    QCOMPARE(table.rowCountTotal(), rows);
    QCOMPARE(table.colCount(), cols);
}

// Expected rows are given at full width here, since keepsText compares them without padding; any
// prefilled text that survives has to be spelled out.
void TestGridText::keepsText_data()
{
    QTest::addColumn<int>("oldCols");
    QTest::addColumn<int>("oldRows");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Rows>("cells");

    // The record "2,b" reaches columns 0 and 1 of row 2, so columns 2 and 3 keep their old text,
    // while the table still shrinks from 73 rows to 4.
    QTest::newRow("short line keeps the rest of its row")
        << 4 << 73 << ",T,,\r\n1,a,p1,s1\r\n2,b\r\n3,c,p3,s3\r\n"_ba
        << Rows{{"", "T", "", ""}, {"1", "a", "p1", "s1"}, {"2", "b", "c2r2", "c3r2"}, {"3", "c", "p3", "s3"}};
    QTest::newRow("columns beyond the longest record go")
        << 4 << 5 << "a,b\r\nc\r\n"_ba << Rows{{"a", "b"}, {"c", "c1r1"}};
    // The old grid had two columns. In row 0 the old cell in column 1 survives, while column 2 is
    // new and has nothing to keep.
    QTest::newRow("a grown column starts empty")
        << 2 << 3 << "a\r\nb,c,d\r\n"_ba << Rows{{"a", "c1r0", ""}, {"b", "c", "d"}};
    QTest::newRow("a grown row starts empty") << 3 << 1 << "a,b,c\r\nd\r\n"_ba << Rows{{"a", "b", "c"}, {"d", "", ""}};
    // The empty line takes no row, so b lands in row 1 although it is on the third line. Rows 2
    // and 3 of the old grid are gone.
    QTest::newRow("rows follow the records taken, not the lines")
        << 2 << 4 << "a\r\n\r\nb\r\n"_ba << Rows{{"a"}, {"b"}};
    QTest::newRow("empty file empties row 0") << 4 << 73 << ""_ba << Rows{{}};
}

void TestGridText::keepsText()
{
    QFETCH(int, oldCols);
    QFETCH(int, oldRows);
    QFETCH(QByteArray, file);
    QFETCH(Rows, cells);

    Grid g;
    prefill(g, oldCols, oldRows);
    gridtext::readFromBytes(g, file);
    QCOMPARE(cellsOf(g), cells);
}

void TestGridText::exerciseTableWritten()
{
    Grid g(4, 73);
    g.setCell(1, 0, u"Vögel"_s);
    const QStringList row3 = {u"3"_s, u"Amsel"_s, u"Fotos\\Vögel\\Amsel.jpg"_s, u"Sound\\Vögel\\Amsel.wav"_s};
    const QStringList row4 = {u"4"_s, u"Großer Buntspecht"_s, u"Fotos\\Vögel\\4.jpg"_s, QString()};
    // Row 5 holds everything that needs quoting at once: a comma, quotes, and a CR LF inside a
    // cell that must not be taken for the end of the record.
    const QStringList row5 = {u"5"_s, u"Star, gemein"_s, u"Fotos\\Vögel\\Star \"Sturnus\".jpg"_s, u"a\r\nb"_s};
    for (int c = 0; c < 4; ++c) {
        g.setCell(c, 3, row3[c]);
        g.setCell(c, 4, row4[c]);
        g.setCell(c, 5, row5[c]);
    }

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Vögel.ueb"_s);
    QString error;
    QVERIFY2(gridtext::writeFile(g, path, &error), qPrintable(error));
    const QByteArray bytes = readAll(path);

    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    // Quoted commas and line ends are left out of the count, so the numbers follow from the grid's
    // shape alone: 73 rows with 3 separators each give 219 commas.
    const Structure s = structureOf(bytes);
    QCOMPARE(s.crlf, 73);
    QCOMPARE(s.commas, 219);
    QCOMPARE(s.strayLineEnds, 0);

    QVERIFY(bytes.startsWith(",Vögel,,\r\n,,,\r\n,,,\r\n"
                             "3,Amsel,Fotos\\Vögel\\Amsel.jpg,Sound\\Vögel\\Amsel.wav\r\n"
                             "4,\"Großer Buntspecht\",Fotos\\Vögel\\4.jpg,\r\n"
                             "5,\"Star, gemein\",\"Fotos\\Vögel\\Star \"\"Sturnus\"\".jpg\",\"a\r\nb\"\r\n,,,\r\n"));

    Grid back;
    QVERIFY2(gridtext::readFile(back, path, &error), qPrintable(error));
    QCOMPARE(back.rowCountTotal(), 73);
    QCOMPARE(back.colCount(), 4);
    QCOMPARE(cellsOf(back), cellsOf(g));
    // A missing fixture would read as empty bytes, so its presence is checked before it is used
    // for the comparison.
    QVERIFY(!fixture("exercise73.ueb").isEmpty());
    Grid fromFixture;
    gridtext::readFromBytes(fromFixture, fixture("exercise73.ueb"));
    // Reading the fixture and writing it again has to give the same file byte for byte, so a
    // change in the writer's format shows up here.
    QCOMPARE(gridtext::toBytes(fromFixture), fixture("exercise73.ueb"));
}

void TestGridText::recordCountGivesRowCount_data()
{
    QTest::addColumn<int>("records");
    QTest::newRow("40 records") << 40;
    QTest::newRow("100 records") << 100;
}

void TestGridText::recordCountGivesRowCount()
{
    QFETCH(int, records);
    // The title line is record 0 and the loop starts at 1, so the file has exactly the requested
    // number of records: for 40 the last name is "Name 39", in row 39.
    QByteArray file = ",Thema,,\r\n";
    for (int i = 1; i < records; ++i)
        file += QByteArray::number(i) + ",\"Name " + QByteArray::number(i) + "\",,\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(u"lang.ueb"_s);
    QVERIFY(writeAll(path, file));

    Grid g;
    // Starting from 73 rows makes the 40-record file shrink the table and the 100-record file grow
    // it.
    prefill(g, 4, 73);
    QString error;
    QVERIFY2(gridtext::readFile(g, path, &error), qPrintable(error));
    QCOMPARE(g.rowCountTotal(), records);
    QCOMPARE(g.colCount(), 4);
    QCOMPARE(g.cellBytes(1, records - 1), "Name " + QByteArray::number(records - 1));
    // A table longer than 73 rows is written with all its rows.
    QCOMPARE(gridtext::toBytes(g), file);
}

void TestGridText::encodingsReadAsSameText_data()
{
    QTest::addColumn<QString>("fixtureName");
    QTest::newRow("UTF-8 mark") << u"voegel_utf8bom.ueb"_s;
    QTest::newRow("UTF-16 LE mark") << u"voegel_utf16le_bom.ueb"_s;
    QTest::newRow("UTF-16 BE mark") << u"voegel_utf16be_bom.ueb"_s;
    QTest::newRow("UTF-16 LE") << u"voegel_utf16le.ueb"_s;
    QTest::newRow("UTF-16 BE") << u"voegel_utf16be.ueb"_s;
}

void TestGridText::encodingsReadAsSameText()
{
    QFETCH(QString, fixtureName);
    // The plain UTF-8 fixture is the reference for all the others. It is checked for known cells
    // first, so that two equally wrong reads cannot pass as equal.
    const QByteArray utf8 = fixture("voegel.ueb");
    QVERIFY(!utf8.isEmpty());
    Grid expected;
    gridtext::readFromBytes(expected, utf8);
    QCOMPARE(expected.rowCountTotal(), 5);
    QCOMPARE(expected.cell(1, 0), u"Vögel"_s);
    QCOMPARE(expected.cell(1, 2), u"Großer Buntspecht"_s);
    QCOMPARE(expected.cell(2, 4), u"Fotos\\Vögel\\Star \"Sturnus\".jpg"_s);

    Grid g;
    QString error;
    QVERIFY2(
        gridtext::readFile(g, QStringLiteral(NAMFINDEL_SOURCE_DIR "/tests/fixtures/gridtext/") + fixtureName, &error),
        qPrintable(error));
    QCOMPARE(cellsOf(g), cellsOf(expected));

    // The same text encoded here, so the fixture files are not the only witness.
    const QString text = QString::fromUtf8(utf8);
    // The decoded bytes are UTF-8 with the mark removed, which is why they can be compared with
    // the unmarked fixture directly.
    QCOMPARE(gridtext::decodeFileBytes(utf16(text, false, true)), utf8);
    QCOMPARE(gridtext::decodeFileBytes(utf16(text, true, true)), utf8);
}

void TestGridText::handEditedFixtures()
{
    Grid hand;
    gridtext::readFromBytes(hand, fixture("handedited_lf.ueb"));
    QCOMPARE(cellsOf(hand), padded(Rows{{"", "Bäume", "", ""},
                                        {"1", "Eiche", "Fotos\\Bäume\\Eiche.jpg", ""},
                                        {"2", "Buche"},
                                        {"3", "Rot Buche", "  Fotos\\x.jpg ", ""},
                                        {"4", "Ah\"orn", "a\"b", ""}},
                                   4));

    Grid odd;
    // The unclosed quote in the last expected cell takes the CR and the whole following line with
    // it, so what looks like entry 3 never gets a row.
    gridtext::readFromBytes(odd, fixture("odd_cr_unclosed.ueb"));
    QCOMPARE(
        cellsOf(odd),
        padded(Rows{{"", "Gräser", "", ""}, {"1", "Quecke\" x", "y"}, {"2", "Hafer", "offen\r3,bleibt,im,Feld"}}, 4));
}

void TestGridText::failedReadLeavesGrid_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << u"fehlt.ueb"_s;
    QTest::newRow("missing folder") << u"Ordner/fehlt.ueb"_s;
    QTest::newRow("a folder") << u"Dateien"_s;
}

void TestGridText::failedReadLeavesGrid()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    // The folder is created for every row, but only the "a folder" case opens it as if it were a
    // file.
    QVERIFY(QDir(dir.path()).mkdir(u"Dateien"_s));
    Grid g;
    prefill(g, 4, 73);
    const Rows before = cellsOf(g);

    const QString path = dir.filePath(name);
    QString error;
    QVERIFY(!gridtext::readFile(g, path, &error));
    QCOMPARE(cellsOf(g), before);
    QVERIFY2(error.startsWith(u"Die Datei „"_s + QDir::toNativeSeparators(path) + u"“ konnte nicht gelesen werden: "_s),
             qPrintable(error));
    QVERIFY(error.size() > error.indexOf(u": "_s) + 2); // a reason follows
}

void TestGridText::limits_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rows"); // of the grid read; 0 when the file is refused
    QTest::addColumn<int>("cols");
    QTest::addColumn<QString>("reason");

    // Exactly the largest permitted cell, 65536 bytes; the rows below use it as it is and with one
    // byte added.
    const QByteArray cell64k(64 * 1024, 'x');
    // Five bytes short of 4 MiB, to leave room for "a,b\r\n" in front. The line feeds are empty
    // lines, so a file at the size limit still gives one row.
    const QByteArray mib4(4 * 1024 * 1024 - 5, '\n');
    QByteArray rows1000, rows1001, withEmptyLines;
    for (int i = 0; i < 1000; ++i) {
        rows1000 += QByteArray::number(i) + ",a,b,c\r\n";
        withEmptyLines += "\r\n\r\n\n" + QByteArray::number(i) + ",a,b,c\r\n";
    }
    rows1001 = rows1000 + "1000,a,b,c\r\n";
    // One line of 10 000 commas, then 10 000 lines of one letter: 30 KB asking for 10^8 cells.
    QByteArray wide = QByteArray(10'000, ',') + "\r\n";
    for (int i = 0; i < 10'000; ++i)
        wide += "x\r\n";

    QTest::newRow("64 columns") << QByteArray(63, ',') + "\r\n" << 1 << 64 << QString();
    QTest::newRow("65 columns") << QByteArray(64, ',') + "\r\n" << 0 << 0 << u"Eine Zeile hat mehr als 64 Felder."_s;
    // This file breaks the row limit too, with 10 001 records, but the width is the reason
    // expected.
    QTest::newRow("wide first line, 10 000 rows") << wide << 0 << 0 << u"Eine Zeile hat mehr als 64 Felder."_s;
    QTest::newRow("1000 rows") << rows1000 << 1000 << 4 << QString();
    QTest::newRow("1001 rows") << rows1001 << 0 << 0 << u"Sie hat mehr als 1000 Zeilen."_s;
    // Each record has three empty lines in front, 4000 lines in all, yet the limit counts the 1000
    // records.
    QTest::newRow("empty lines take no row") << withEmptyLines << 1000 << 4 << QString();
    QTest::newRow("cell of 64 KiB") << ",\"" + cell64k + "\"\r\n" << 1 << 2 << QString();
    QTest::newRow("cell one byte longer") << cell64k + "y,\r\n" << 0 << 0 << u"Ein Feld ist länger als 64 KiB."_s;
    // The limit applies to the cell after unquoting: 131072 quote bytes in the file stand for
    // 65536 in the cell, which is just allowed.
    QTest::newRow("doubled quotes count once") << "\"" + QByteArray(64 * 1024, '"').replace("\"", "\"\"") + "\"\r\n"
                                               << 1 << 1 << QString();
    QTest::newRow("file of 4 MiB") << "a,b\r\n" + mib4 << 1 << 2 << QString();
    QTest::newRow("file one byte larger") << "a,b\r\n\n" + mib4 << 0 << 0 << u"Sie ist größer als 4 MiB."_s;
}

// Far beyond any exercise or score file a file is refused, with the table as it was, instead
// of a grid of gigabytes; up to the limits it reads as ever.
void TestGridText::limits()
{
    QFETCH(QByteArray, file);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"groß.ueb"_s);
    QVERIFY(writeAll(path, file));
    Grid g;
    prefill(g, 4, 73);
    const Rows before = cellsOf(g);

    QString error;
    const bool read = gridtext::readFile(g, path, &error);
    // An empty reason marks a file that must load. In the other rows the expected counts are 0 and
    // are not looked at.
    if (reason.isEmpty()) {
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(g.rowCountTotal(), rows);
        QCOMPARE(g.colCount(), cols);
    } else {
        QVERIFY(!read);
        QCOMPARE(cellsOf(g), before);
        QCOMPARE(error, u"Die Datei „"_s + QDir::toNativeSeparators(path) + u"“ wird nicht geladen: "_s + reason +
                            u" So groß ist keine Übungs- oder Score-Datei."_s);
        // The same bytes are refused without going through a file, so the limits are shown to hold
        // in readFromBytes as well and the reason comes back as a value.
        Grid fromBytes;
        prefill(fromBytes, 4, 73);
        gridtext::Refusal why = gridtext::Refusal::None;
        QVERIFY(!gridtext::readFromBytes(fromBytes, file, &why));
        QCOMPARE(gridtext::refusalText(why), reason);
        QCOMPARE(cellsOf(fromBytes), before);
    }
}

void TestGridText::nonRegularFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << u"fifo"_s;
    QTest::newRow("device") << u"device"_s;
}

// A pipe would block the read for ever, a device could give endless bytes.
void TestGridText::nonRegularFileIsRefused()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // The device case uses this path as it stands. Reading it like a file would give no bytes and
    // reduce the table to one empty row, which the comparison with the earlier cells would reveal.
    QString path = u"/dev/null"_s;
    if (kind == u"fifo"_s) {
        path = dir.filePath(u"p.ueb"_s);
        // Nothing ever opens the other end, so an ordinary open for reading would hang the test
        // instead of failing it.
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    }
    Grid g;
    prefill(g, 4, 73);
    const Rows before = cellsOf(g);
    QString error;
    QVERIFY(!gridtext::readFile(g, path, &error));
    QCOMPARE(cellsOf(g), before);
    QCOMPARE(error, u"Die Datei „"_s + path + u"“ konnte nicht gelesen werden: Das ist keine gewöhnliche Datei."_s);
}

void TestGridText::writeReplacesFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.ueb"_s);
    // The old content is far longer than the new six bytes, so a write that did not replace the
    // whole file would leave a visible tail.
    QVERIFY(writeAll(path, QByteArray(5000, 'x')));
    Grid g(2, 1);
    g.setCell(0, 0, u"neu"_s);
    QString error;
    QVERIFY2(gridtext::writeFile(g, path, &error), qPrintable(error));
    QCOMPARE(readAll(path), "neu,\r\n"_ba);
    QCOMPARE(entriesIn(dir.path()), QStringList{u"a.ueb"_s});
}

void TestGridText::failedWriteIntoDirectoryPath()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"Vögel.ueb"_s);
    QVERIFY(QDir().mkdir(target));
    // A file inside makes the folder non-empty and shows afterwards that its content was left
    // alone.
    QVERIFY(writeAll(target + u"/inside.txt"_s, "bleibt"));

    Grid g(4, 73);
    g.setCell(1, 0, u"Vögel"_s);
    QString error;
    QVERIFY(!gridtext::writeFile(g, target, &error));
    QVERIFY2(error.startsWith(u"Die Datei „"_s + QDir::toNativeSeparators(target) +
                              u"“ konnte nicht geschrieben werden: "_s),
             qPrintable(error));
    QVERIFY(QFileInfo(target).isDir());
    QCOMPARE(readAll(target + u"/inside.txt"_s), "bleibt"_ba);
    QCOMPARE(entriesIn(dir.path()), QStringList{u"Vögel.ueb"_s}); // no temporary file left
}

void TestGridText::writeThroughLinkIsRefused_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file elsewhere") << true;
    QTest::newRow("dangling link") << false;
}

// A score or exercise file that is a link must not have the file it points to replaced.
void TestGridText::writeThroughLinkIsRefused()
{
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    QVERIFY(QDir().mkdir(dir.filePath(u"Programm"_s)));
    const QString outside = dir.filePath(u"anderswo.txt"_s);
    if (targetExists)
        QVERIFY(writeAll(outside, "fremd"));
    // The link has a folder of its own, apart from its target, so the listing at the end shows
    // what was left beside the link and nothing else.
    const QString link = dir.filePath(u"Programm/Vögelrootscore"_s);
    QVERIFY(QFile::link(outside, link));

    Grid g(2, 1);
    g.setCell(0, 0, u"neu"_s);
    QString error;
    QVERIFY(!gridtext::writeFile(g, link, &error));
    QVERIFY2(
        error.startsWith(u"Die Datei „"_s + QDir::toNativeSeparators(link) + u"“ konnte nicht geschrieben werden: "_s),
        qPrintable(error));
    // For the dangling link this means the write must not create the missing target either.
    QCOMPARE(QFileInfo::exists(outside), targetExists);
    if (targetExists)
        QCOMPARE(readAll(outside), "fremd"_ba);
    QVERIFY(QFileInfo(link).isSymLink());
    // No temporary file left beside the link (a dangling link is listed among the system entries).
    QCOMPARE(QDir(dir.filePath(u"Programm"_s))
                 .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"Vögelrootscore"_s});
}

void TestGridText::failedWriteIntoReadOnlyFolder()
{
    QTemporaryDir dir;
    const QString sub = dir.filePath(u"Dateien"_s);
    QVERIFY(QDir().mkdir(sub));
    const QString path = sub + u"/Vögel.ueb"_s;
    QVERIFY(writeAll(path, "alt\r\n"));
    // Read and enter without write: the existing file can still be opened, but no new entry can be
    // made in the folder.
    QVERIFY(QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner));
    // A user such as root is not bound by these permissions. The probe finds that out by trying,
    // and the test is skipped because the write would succeed.
    const bool enforced = !writeAll(sub + u"/probe"_s, "x");
    if (!enforced) {
        QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSKIP("folder permissions are not enforced for this user");
    }

    Grid g(4, 73);
    QString error;
    const bool ok = gridtext::writeFile(g, path, &error);
    // The permissions are restored before the first check, since a failing QVERIFY returns at once
    // and the temporary folder could then not be removed.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!ok);
    QVERIFY(error.contains(u"konnte nicht geschrieben werden"_s));
    QCOMPARE(readAll(path), "alt\r\n"_ba);
}

void TestGridText::failedWriteMidwayKeepsOldFile()
{
    // A file size limit makes the write fail part way, as a full disk would, for any user.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Vögel.ueb"_s);
    const QByteArray old = ",Alt,,\r\n";
    QVERIFY(writeAll(path, old));
    // Each row is written as 25 bytes, so the file would be about 100 000 bytes, well past the
    // 4096 allowed below.
    Grid g(4, 4000);
    for (int r = 0; r < g.rowCountTotal(); ++r)
        g.setCell(1, r, u"Großer Buntspecht"_s);

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The copy keeps the hard limit and only the soft one is lowered, so an ordinary user may
    // raise it again afterwards.
    rlimit small = saved;
    small.rlim_cur = 4096;
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error instead, so this has to come before the limit is set.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool ok = gridtext::writeFile(g, path, &error);
    // The limit applies to the whole process, the test's own output included. It is lifted before
    // any check can return early, and the signal handler is put back after that.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!ok);
    QVERIFY2(error.contains(u"konnte nicht geschrieben werden: "_s), qPrintable(error));
    QCOMPARE(readAll(path), old);
    QCOMPARE(entriesIn(dir.path()), QStringList{u"Vögel.ueb"_s});
}

void TestGridText::roundTrip()
{
    // The pieces favour bytes with a meaning in the format, with doubled quotes and CR LF as
    // ready-made pairs. None contains a zero byte, so no written file can be mistaken for unmarked
    // UTF-16.
    static const QByteArrayList pieces = {",", "\"", " ", "\t", "\r",    "\n", "ä",    "Ö",   "ß",
                                          "ü", "a",  "Z", "x",  "Amsel", "\\", "\"\"", "\r\n"};
    // The fixed seed gives the same grids on every run, so a failure can be repeated.
    std::mt19937 rng(20240517u);
    auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };

    // At 9 by 40 this is larger than any grid made below, which has at most 6 columns and 12 rows,
    // so each read into a copy of it has to shrink both ways.
    Grid table;
    prefill(table, 9, 40);
    for (int round = 0; round < 400; ++round) {
        // At least two columns, because a one-column row with an empty cell would be written as an
        // empty line and lost on reading.
        Grid g(2 + below(5), 1 + below(12));
        for (int r = 0; r < g.rowCountTotal(); ++r) {
            for (int c = 0; c < g.colCount(); ++c) {
                QByteArray text;
                // About a quarter of the cells stay empty. The others get one to six pieces, as k
                // starts between 0 and 5 and the loop includes 0.
                if (below(4) > 0)
                    for (int k = below(6); k >= 0; --k)
                        text += pieces[below(int(pieces.size()))];
                g.setCellBytes(c, r, text);
            }
        }
        const QByteArray bytes = gridtext::toBytes(g);

        Grid back;
        gridtext::readFromBytes(back, bytes);
        QCOMPARE(back.rowCountTotal(), g.rowCountTotal());
        QCOMPARE(back.colCount(), g.colCount());
        QCOMPARE(cellsOf(back), cellsOf(g));

        // Every cell of such a file is reached, so what the grid held before cannot show.
        Grid full;
        // Each round works on a copy, because the read changes the grid it is given and the
        // prefilled table is needed again.
        full.copyFrom(table);
        gridtext::readFromBytes(full, bytes);
        QCOMPARE(cellsOf(full), cellsOf(g));
    }
}

// The guiless main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestGridText)
#include "tst_gridtext_core.moc"
