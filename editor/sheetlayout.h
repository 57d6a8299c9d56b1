// Where everything lies on the printed sheets of an exercise: picture cards, memory cards to cut
// out and the worksheet with its answer page. Plain geometry in millimetres from the page's top
// left corner; the painter only draws what the plan says.
#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

namespace sheetlayout {

enum class Sheet { Cards, Memory, Worksheet };

// The sheets by their command-line names: "karten", "memory", "arbeitsblatt".
std::optional<Sheet> sheetNamed(const QString& name);
QString nameOf(Sheet sheet);
// How the sheet is offered to the teacher.
QString caption(Sheet sheet);

inline constexpr double marginMm = 10.0;
inline constexpr double minimumNamePoint = 10.0;
inline const QString worksheetTitle = QStringLiteral("Wie heißt das?");
inline const QString answerTitle = QStringLiteral("Wie heißt das? – Lösungen");

struct Columns
{
    int columns;
    int rows;
    int perPage() const { return columns * rows; }
};
// Cards or boxes per page: 2 × 3, 3 × 4 (picture and name cards together), 2 × 4.
Columns columnsOf(Sheet sheet);

struct Piece
{
    enum class What {
        Frame,     // a thin line round a card, along which it is cut out
        WriteLine, // a line to write the name on; rect is the line
        Picture,   // the picture of `item`, as large as fits with its proportions kept, centred
        Name,      // the name of `item`, centred, one line
        Number,    // "N." of `item` (counted from 1), at the top left
        Answer,    // "N. Name" of `item`, left-aligned, one line
        Title,     // `text`, centred, bold
    };
    What what;
    QRectF rect;
    int item = -1;             // index into the printed entries
    double largestPoint = 0.0; // names and titles: the size to start from before shrinking
    QString text;              // Title only
};

struct Page
{
    QList<Piece> pieces;
};

// Every page of `sheet` for `items` printed entries on a page of `pageMm`, with `marginMm` (at
// least the sheet's 10 mm; a printer that cannot print so near the edge asks for more). No items,
// no pages.
QList<Page> plan(Sheet sheet, int items, QSizeF pageMm, double margin = marginMm);

// The pages plan() makes, without making them.
int pageCount(Sheet sheet, int items, QSizeF pageMm, double margin = marginMm);

// A rectangle of `picture`'s shape, as large as fits in `box`, centred in it.
QRectF fittedCentred(QSizeF picture, const QRectF& box);

// A name at a size that fits `width`: the largest point size from `largest` down to 10 in
// half-point steps whose text fits; at 10 pt, still too wide, the name is cut and ends in "…".
// `widthAt(text, point)` measures a text in the units of `width`.
struct FittedText
{
    double point;
    QString text;
};
FittedText fitName(const QString& name, double width, double largest,
                   const std::function<double(const QString& text, double point)>& widthAt);

} // namespace sheetlayout
