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

// Splits decoded text into records and fields by the quoting rules; never fails.
QList<Record> parseRecords(const QByteArray& text);

// Fills the grid from records: empty-line records dropped, the first one taken into row 0,
// columns grow as needed, cells no field reaches keep their text, counts trimmed at the end.
// The title row always stays, so nothing taken leaves one row and no columns.
void applyRecords(Grid& grid, const QList<Record>& records);

// The whole reader on bytes already in memory.
void readFromBytes(Grid& grid, const QByteArray& file);

// One field as the writer writes it, and the whole grid as bytes (CR LF after every row, no
// byte order mark). Reads back cell for cell for two or more columns, unless the first cell
// begins with a NUL byte or the bytes of a byte order mark, which the reader takes for an
// encoding; the quoting rule leaves those alone.
QByteArray quoteField(const QByteArray& cell);
QByteArray toBytes(const Grid& grid);

// File access. On failure returns false with a German reason naming the file, and a failed
// read leaves the grid as it was; a write replaces the file atomically or not at all.
bool readFile(Grid& grid, const QString& localPath, QString* error);
bool writeFile(const Grid& grid, const QString& localPath, QString* error);

} // namespace gridtext
