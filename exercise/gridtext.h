// The grid text file: the comma-separated layout in which every grid of the program is stored
// (exercise files, the exported name list, score files).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class Grid;

namespace gridtext {

using Record = QList<QByteArray>;

// Decodes the file's bytes (UTF-16 with or without byte order mark, UTF-8 mark dropped)
// into the UTF-8 text that is then scanned. In UTF-16 a broken surrogate or a dangling odd
// byte becomes U+FFFD; anything else is taken byte for byte.
QByteArray decodeFileBytes(const QByteArray& file);

// Splits decoded text into records and fields by the quoting rules; never fails. Keeps every
// field, so it is for texts known to be small; the reader below keeps none.
QList<Record> parseRecords(const QByteArray& text);

// Limits well above any file the program writes (73 x 4 exercise, 16 x 7 score table): a file
// beyond them is refused rather than read into a grid of hundreds of megabytes. Rows count the
// records taken, not skipped empty lines; a cell is measured in UTF-8 bytes after decoding.
namespace limits {
inline constexpr qsizetype maxRows = 1000;
inline constexpr qsizetype maxColumns = 64;
inline constexpr qsizetype maxCellBytes = 64 * 1024;
inline constexpr qsizetype maxFileBytes = 4 * 1024 * 1024;
} // namespace limits

enum class Refusal { None, FileTooLarge, TooManyRows, TooManyColumns, CellTooLong };

// The whole reader on bytes already in memory: empty-line records dropped, the first one taken
// into row 0, columns grow as needed, cells no field reaches keep their text, counts trimmed at
// the end; the title row always stays, so nothing taken leaves one row and no columns. Memory
// goes to the grid it makes, never to a list of fields. Beyond the limits it returns false with
// the reason and leaves the grid as it was.
bool readFromBytes(Grid& grid, const QByteArray& file, Refusal* refusal = nullptr);

// The reason for a refusal as a German sentence ("Sie hat mehr als 1000 Zeilen.").
QString refusalText(Refusal why);

// One field as the writer writes it, and the whole grid as bytes (CR LF after every row, no
// byte order mark). Reads back cell for cell for two or more columns, unless the first cell
// begins with a NUL byte or the bytes of a byte order mark, which the reader takes for an
// encoding; the quoting rule leaves those alone.
QByteArray quoteField(const QByteArray& cell);
QByteArray toBytes(const Grid& grid);

// File access. On failure returns false with a German reason naming the file, and a failed
// or refused read leaves the grid as it was (a pipe or device is not read at all); a write replaces the file atomically
// or not at all.
bool readFile(Grid& grid, const QString& localPath, QString* error);
bool writeFile(const Grid& grid, const QString& localPath, QString* error);

} // namespace gridtext
