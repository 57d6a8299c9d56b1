// The grid text reader and writer: comma-separated records, one per grid row, read from UTF-8
// or UTF-16 and always written as the raw UTF-8 bytes of the cells.
#include "gridtext.h"

#include "grid.h"
#include "programfolder.h"
#include "wholefile.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace gridtext {

namespace {

constexpr char Separator = ',';
constexpr char Quote = '"';
constexpr char Space = ' ';
constexpr char Cr = '\r';
constexpr char Lf = '\n';

void appendUtf8(QByteArray& out, char32_t cp)
{
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

// Our own converter rather than QStringDecoder: that one would swallow a second byte order
// mark, which here is text. Broken surrogates and a dangling odd byte become U+FFFD.
QByteArray utf16ToUtf8(const QByteArray& bytes, qsizetype from, bool bigEndian)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    auto unitAt = [&](qsizetype i) -> char16_t {
        return bigEndian ? char16_t((p[i] << 8) | p[i + 1]) : char16_t(p[i] | (p[i + 1] << 8));
    };
    QByteArray out;
    out.reserve((n - from) / 2 * 3 / 2 + 4);
    qsizetype i = from;
    while (i + 1 < n) {
        const char16_t u = unitAt(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < n) {
                const char16_t low = unitAt(i);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    i += 2;
                    appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                    continue;
                }
            }
            appendUtf8(out, 0xFFFD);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    if (i < n)
        appendUtf8(out, 0xFFFD);
    return out;
}

bool isLineEnd(char c)
{
    return c == Cr || c == Lf;
}

bool needsQuotes(const QByteArray& cell)
{
    for (const char ch : cell) {
        const auto b = uchar(ch);
        if (b <= 0x20 || ch == Quote || ch == Separator)
            return true;
    }
    return false;
}

} // namespace

QByteArray decodeFileBytes(const QByteArray& file)
{
    const qsizetype n = file.size();
    if (n >= 2) {
        const auto b0 = uchar(file[0]);
        const auto b1 = uchar(file[1]);
        if (b0 == 0xFF && b1 == 0xFE)
            return utf16ToUtf8(file, 2, false);
        if (b0 == 0xFE && b1 == 0xFF)
            return utf16ToUtf8(file, 2, true);
        if (b0 != 0 && b1 == 0)
            return utf16ToUtf8(file, 0, false);
        if (b0 == 0 && b1 != 0)
            return utf16ToUtf8(file, 0, true);
    }
    if (n >= 3 && file.startsWith("\xEF\xBB\xBF"))
        return file.mid(3);
    return file;
}

namespace {

// One scan of the text by the quoting rules. `onField(content)` gets every field, `onRecordEnd()`
// the end of every record; either returns false to stop the scan. The content is a view into
// the text, or into `scratch` for a quoted field, valid only during the call: no field is kept
// unless the caller keeps it.
template <typename OnField, typename OnRecordEnd>
void scanRecords(const QByteArray& text, QByteArray& scratch, OnField onField, OnRecordEnd onRecordEnd)
{
    const char* s = text.constData();
    const qsizetype n = text.size();
    if (n == 0)
        return;

    qsizetype pos = 0; // where the next field begins
    for (;;) {
        qsizetype q = pos;
        while (q < n && s[q] == Space)
            ++q;

        qsizetype end = n; // the separator, line end or n that ends this field
        if (q < n && s[q] == Quote) {
            scratch.resize(0);
            qsizetype i = q + 1;
            bool closed = false;
            while (i < n) {
                const char c = s[i];
                if (c != Quote) {
                    // Copy the run up to the next quote in one go.
                    const char* next = static_cast<const char*>(memchr(s + i, Quote, size_t(n - i)));
                    const qsizetype stop = next ? next - s : n;
                    scratch.append(s + i, stop - i);
                    i = stop;
                    continue;
                }
                if (i + 1 < n && s[i + 1] == Quote) {
                    scratch.append(Quote);
                    i += 2;
                    continue;
                }
                qsizetype j = i + 1;
                while (j < n && s[j] == Space)
                    ++j;
                if (j == n || s[j] == Separator || isLineEnd(s[j])) {
                    closed = true;
                    end = j;
                    break;
                }
                // A stray quote and the spaces after it are text.
                scratch.append(s + i, j - i);
                i = j;
            }
            if (!onField(QByteArrayView(scratch)))
                return;
            if (!closed) {
                onRecordEnd();
                return;
            }
        } else {
            qsizetype e = pos;
            while (e < n && s[e] != Separator && !isLineEnd(s[e]))
                ++e;
            if (!onField(QByteArrayView(s + pos, e - pos)))
                return;
            end = e;
        }

        if (end == n) {
            onRecordEnd();
            return;
        }
        if (s[end] == Separator) {
            pos = end + 1; // a field begins here even at the very end of the text
            continue;
        }
        pos = end + 1;
        if (s[end] == Cr && pos < n && s[pos] == Lf)
            ++pos;
        if (!onRecordEnd() || pos == n)
            return;
    }
}

} // namespace

QList<Record> parseRecords(const QByteArray& text)
{
    QList<Record> records;
    Record record;
    QByteArray scratch;
    scanRecords(
        text, scratch,
        [&](QByteArrayView content) {
            record.append(content.toByteArray());
            return true;
        },
        [&] {
            records.append(std::exchange(record, Record()));
            return true;
        });
    return records;
}

bool readFromBytes(Grid& grid, const QByteArray& file, Refusal* refusal)
{
    const auto refuse = [refusal](Refusal why) {
        if (refusal)
            *refusal = why;
        return false;
    };
    if (file.size() > limits::maxFileBytes)
        return refuse(Refusal::FileTooLarge);
    const QByteArray text = decodeFileBytes(file);
    QByteArray scratch;

    // First the counts, keeping nothing: a file beyond the limits is refused before the grid
    // changes or a cell is made. A record that is one empty field is an empty line and takes no row.
    qsizetype taken = 0;
    qsizetype maxFields = 0;
    qsizetype fields = 0;
    bool firstEmpty = false;
    Refusal why = Refusal::None;
    scanRecords(
        text, scratch,
        [&](QByteArrayView content) {
            if (content.size() > limits::maxCellBytes)
                why = Refusal::CellTooLong;
            else if (++fields > limits::maxColumns)
                why = Refusal::TooManyColumns;
            if (fields == 1)
                firstEmpty = content.isEmpty();
            return why == Refusal::None;
        },
        [&] {
            if (!(fields == 1 && firstEmpty)) {
                maxFields = qMax(maxFields, fields);
                if (++taken > limits::maxRows)
                    why = Refusal::TooManyRows;
            }
            fields = 0;
            return why == Refusal::None;
        });
    if (why != Refusal::None)
        return refuse(why);

    // Sizing once to the final counts is the same as growing while reading and trimming at
    // the end: whatever falls away lies beyond the final counts either way. A grid with a
    // title row keeps that row even when nothing was taken.
    grid.setColCount(int(maxFields));
    grid.setRowCountTotal(int(qMax<qsizetype>(1, taken)));

    // An empty first field is written only once a second field shows that the record is no
    // empty line.
    int row = 0;
    fields = 0;
    scanRecords(
        text, scratch,
        [&](QByteArrayView content) {
            if (fields == 0)
                firstEmpty = content.isEmpty();
            if (fields == 1 && firstEmpty)
                grid.setCellBytes(0, row, QByteArray());
            if (fields > 0 || !firstEmpty)
                grid.setCellBytes(int(fields), row, content.toByteArray());
            ++fields;
            return true;
        },
        [&] {
            if (!(fields == 1 && firstEmpty))
                ++row;
            fields = 0;
            return true;
        });
    return true;
}

QString refusalText(Refusal why)
{
    switch (why) {
    case Refusal::None:
        break;
    case Refusal::FileTooLarge:
        return QStringLiteral("Sie ist größer als %1 MiB.").arg(limits::maxFileBytes / (1024 * 1024));
    case Refusal::TooManyRows:
        return QStringLiteral("Sie hat mehr als %1 Zeilen.").arg(limits::maxRows);
    case Refusal::TooManyColumns:
        return QStringLiteral("Eine Zeile hat mehr als %1 Felder.").arg(limits::maxColumns);
    case Refusal::CellTooLong:
        return QStringLiteral("Ein Feld ist länger als %1 KiB.").arg(limits::maxCellBytes / 1024);
    }
    return {};
}

QByteArray quoteField(const QByteArray& cell)
{
    if (!needsQuotes(cell))
        return cell;
    QByteArray out;
    out.reserve(cell.size() + 2 + cell.count(Quote));
    out.append(Quote);
    for (const char ch : cell) {
        if (ch == Quote)
            out.append(Quote);
        out.append(ch);
    }
    out.append(Quote);
    return out;
}

QByteArray toBytes(const Grid& grid)
{
    QByteArray out;
    for (int row = 0; row < grid.rowCountTotal(); ++row) {
        for (int col = 0; col < grid.colCount(); ++col) {
            if (col > 0)
                out.append(Separator);
            out.append(quoteField(grid.cellBytes(col, row)));
        }
        out.append("\r\n");
    }
    return out;
}

bool readFile(Grid& grid, const QString& localPath, QString* error)
{
    Refusal why = Refusal::None;
    QByteArray bytes;
    if (programfolder::isRegularFile(localPath) && QFileInfo(localPath).size() > limits::maxFileBytes) {
        why = Refusal::FileTooLarge; // known without reading a byte
    } else {
        // One byte beyond the limit is enough to know that a file is too large.
        if (!wholefile::readReporting(localPath, &bytes, error, limits::maxFileBytes + 1))
            return false;
        if (readFromBytes(grid, bytes, &why))
            return true;
    }
    if (error)
        *error = QStringLiteral("Die Datei „%1“ wird nicht geladen: %2 So groß ist keine Übungs- oder Score-Datei.")
                     .arg(QDir::toNativeSeparators(localPath), refusalText(why));
    return false;
}

bool writeFile(const Grid& grid, const QString& localPath, QString* error)
{
    return wholefile::writeReporting(localPath, toBytes(grid), error);
}

} // namespace gridtext
