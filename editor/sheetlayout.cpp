// The sheets' places. Sizes are in millimetres and were chosen to be read at arm's length (cards)
// and to be written on by a child's hand (the lines 10 mm apart).
#include "sheetlayout.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace sheetlayout {

namespace {

// Divides a number of entries into pages and gives everything on them a rectangle in page
// millimetres; nothing is drawn here. plan() takes the margin off the page and hands each run of
// entries to the function of its sheet, which cuts the area into cells and appends pieces. Apart
// from the two titles, pieces carry no text, just the index of their entry. pageCount() reaches
// the same number of pages by arithmetic alone, so a change to the paging in one must be made in
// the other. fittedCentred() and fitName() fit a picture or a name into a given space.
constexpr double cardPadding = 4.0;
constexpr double nameBand = 16.0; // below a picture card's picture
constexpr double bandGap = 2.0;
constexpr double titleBand = 14.0;
constexpr double titleGap = 4.0; // below the answer page's title
constexpr double numberColumn = 10.0;
constexpr double numberHeight = 7.0;
constexpr double lineSpacing = 10.0; // the worksheet's lines to write on, two of them
constexpr double answerLine = 7.0;
// A double because it divides a width; it is cast to int where answers are counted.
constexpr double answerColumns = 2;
constexpr double answerNumberRoom = 5.0; // between the two columns of answers

constexpr double cardNamePoint = 28.0;
constexpr double memoryNamePoint = 24.0;
constexpr double titlePoint = 20.0;
constexpr double numberPoint = 12.0;
constexpr double answerPoint = 14.0;

QRectF inset(const QRectF& r, double by)
{
    return r.adjusted(by, by, -by, -by);
}

// The cells of a grid over `area`, in reading order.
QList<QRectF> cells(const QRectF& area, Columns grid)
{
    QList<QRectF> out;
    const double w = area.width() / grid.columns;
    const double h = area.height() / grid.rows;
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c)
            out << QRectF(area.left() + c * w, area.top() + r * h, w, h);
    return out;
}

// The defaults mark what a piece lacks: item -1 for a title, which belongs to no entry, and point
// 0 for frames, pictures and lines.
Piece piece(Piece::What what, const QRectF& rect, int item = -1, double point = 0.0)
{
    return Piece{what, rect, item, point, QString()};
}

Piece title(const QRectF& content, const QString& text)
{
    Piece p =
        piece(Piece::What::Title, QRectF(content.left(), content.top(), content.width(), titleBand), -1, titlePoint);
    p.text = text;
    return p;
}

// A margin below marginMm is raised to it, and one wider than half the page gives an empty area
// instead of a negative size.
QRectF contentOf(QSizeF page, double margin)
{
    margin = std::max(margin, marginMm);
    return QRectF(margin, margin, std::max(0.0, page.width() - 2 * margin), std::max(0.0, page.height() - 2 * margin));
}

QRectF belowTitle(const QRectF& content, double gap)
{
    return content.adjusted(0, titleBand + gap, 0, 0);
}

// The small addend keeps an exact fit from losing a row to floating point: a content height of 277
// leaves 259 below title and gap, which is 37 rows of 7. At least 1 is returned, since
// answerPage() divides by it and plan() steps by a multiple of it.
int answerRowsPerColumn(const QRectF& content)
{
    return std::max(1, int(std::floor(belowTitle(content, titleGap).height() / answerLine + 1e-9)));
}

// Rounds up, for a of 0 or more and b above 0: 13 entries at 6 a page give (13 + 5) / 6 = 3.
int ceilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

// The name band is measured from the bottom and the picture takes what remains: a cell 90 high has
// 82 inside its padding, 64 for the picture, 2 of gap and 16 for the name. count must not exceed
// the grid's cells, as at[i] is not checked; plan() sees to that.
void cardsPage(Page& page, const QRectF& content, int first, int count)
{
    const QList<QRectF> at = cells(content, columnsOf(Sheet::Cards));
    for (int i = 0; i < count; ++i) {
        const QRectF inner = inset(at[i], cardPadding);
        page.pieces << piece(Piece::What::Frame, at[i], first + i);
        page.pieces << piece(Piece::What::Picture,
                             QRectF(inner.left(), inner.top(), inner.width(), inner.height() - nameBand - bandGap),
                             first + i);
        page.pieces << piece(Piece::What::Name,
                             QRectF(inner.left(), inner.bottom() - nameBand, inner.width(), nameBand), first + i,
                             cardNamePoint);
    }
}

// A row of pictures and below it the row of their names, twice: every name card lies under its
// picture card, so the pairs are easy to check before they are cut.
void memoryPage(Page& page, const QRectF& content, int first, int count)
{
    const Columns grid = columnsOf(Sheet::Memory);
    const QList<QRectF> at = cells(content, grid);
    for (int i = 0; i < count; ++i) {
        // Here a pair is two grid rows, pictures above names. With 3 columns, entry 4 is in pair
        // 1, column 1: its picture card is cell 7 and its name card cell 10, directly below.
        const int pair = i / grid.columns;
        const int column = i % grid.columns;
        const QRectF pictureCard = at[(2 * pair) * grid.columns + column];
        const QRectF nameCard = at[(2 * pair + 1) * grid.columns + column];
        page.pieces << piece(Piece::What::Frame, pictureCard, first + i);
        page.pieces << piece(Piece::What::Picture, inset(pictureCard, cardPadding), first + i);
        page.pieces << piece(Piece::What::Frame, nameCard, first + i);
        page.pieces << piece(Piece::What::Name, inset(nameCard, cardPadding), first + i, memoryNamePoint);
    }
}

void worksheetPage(Page& page, const QRectF& content, int first, int count)
{
    page.pieces << title(content, worksheetTitle);
    const QList<QRectF> at = cells(belowTitle(content, 0), columnsOf(Sheet::Worksheet));
    for (int i = 0; i < count; ++i) {
        const QRectF inner = inset(at[i], cardPadding);
        page.pieces << piece(Piece::What::Frame, at[i], first + i);
        page.pieces << piece(Piece::What::Number, QRectF(inner.left(), inner.top(), numberColumn, numberHeight),
                             first + i, numberPoint);
        // The number's column is taken off the picture's width, so the two never overlap. The
        // picture ends 22 mm above the inner bottom, which leaves 12 mm to write in above the
        // upper line and 10 mm above the lower.
        page.pieces << piece(Piece::What::Picture,
                             QRectF(inner.left() + numberColumn, inner.top(), inner.width() - numberColumn,
                                    inner.height() - 2 * lineSpacing - bandGap),
                             first + i);
        for (const double y : {inner.bottom() - lineSpacing, inner.bottom()})
            page.pieces << piece(Piece::What::WriteLine, QRectF(inner.left(), y, inner.width(), 0), first + i);
    }
}

// Fills the first column downwards, then the second: with 37 rows, entry 40 of the page is in
// column 1, row 3. plan() must take count from the same answerRowsPerColumn(), or answers would
// run past the second column.
void answerPage(Page& page, const QRectF& content, int first, int count)
{
    page.pieces << title(content, answerTitle);
    const QRectF list = belowTitle(content, titleGap);
    const int rows = answerRowsPerColumn(content);
    const double columnWidth = list.width() / answerColumns;
    for (int i = 0; i < count; ++i) {
        const double x = list.left() + (i / rows) * columnWidth;
        const double y = list.top() + (i % rows) * answerLine;
        page.pieces << piece(Piece::What::Answer, QRectF(x, y, columnWidth - answerNumberRoom, answerLine), first + i,
                             answerPoint);
    }
}

} // namespace

// Compares with nameOf(), case-sensitively, so the names are spelled in one place. A new sheet has
// to be added to this list as well, or its name is not found.
std::optional<Sheet> sheetNamed(const QString& name)
{
    for (const Sheet s : {Sheet::Cards, Sheet::Memory, Sheet::Worksheet})
        if (nameOf(s) == name)
            return s;
    return std::nullopt;
}

QString nameOf(Sheet sheet)
{
    switch (sheet) {
    case Sheet::Cards:
        return QStringLiteral("karten");
    case Sheet::Memory:
        return QStringLiteral("memory");
    case Sheet::Worksheet:
        return QStringLiteral("arbeitsblatt");
    }
    return {};
}

// The counts per page are written out in these texts and have to follow columnsOf().
QString caption(Sheet sheet)
{
    switch (sheet) {
    case Sheet::Cards:
        return QStringLiteral("Bildkarten: Bild mit Namen darunter, 6 je Seite");
    case Sheet::Memory:
        return QStringLiteral("Memorykarten zum Ausschneiden: Bildkarte und Namenskarte, 12 je Seite");
    case Sheet::Worksheet:
        return QStringLiteral("Arbeitsblatt „Wie heißt das?“: 8 Bilder je Seite zum Beschriften, mit Lösungsseite");
    }
    return {};
}

// Memory needs an even number of rows, because memoryPage() puts each row of names under a row of
// pictures.
Columns columnsOf(Sheet sheet)
{
    switch (sheet) {
    case Sheet::Cards:
        return {2, 3};
    case Sheet::Memory:
        return {3, 4};
    case Sheet::Worksheet:
        return {2, 4};
    }
    return {1, 1};
}

QList<Page> plan(Sheet sheet, int items, QSizeF pageMm, double margin)
{
    QList<Page> pages;
    if (items <= 0)
        return pages;
    const QRectF content = contentOf(pageMm, margin);
    // Memory cards take two places each, so half the grid's places are entries.
    const int perPage = sheet == Sheet::Memory ? columnsOf(sheet).perPage() / 2 : columnsOf(sheet).perPage();
    // The last page takes the remainder, so 10 worksheet entries make pages of 8 and 2.
    for (int first = 0; first < items; first += perPage) {
        Page page;
        const int count = std::min(perPage, items - first);
        switch (sheet) {
        case Sheet::Cards:
            cardsPage(page, content, first, count);
            break;
        case Sheet::Memory:
            memoryPage(page, content, first, count);
            break;
        case Sheet::Worksheet:
            worksheetPage(page, content, first, count);
            break;
        }
        pages << page;
    }
    if (sheet == Sheet::Worksheet) {
        // The answers come after all worksheets and start again at entry 0, with the same indices,
        // so that each answer belongs to the picture of that index.
        const int perAnswerPage = answerRowsPerColumn(content) * int(answerColumns);
        for (int first = 0; first < items; first += perAnswerPage) {
            Page page;
            answerPage(page, content, first, std::min(perAnswerPage, items - first));
            pages << page;
        }
    }
    return pages;
}

int pageCount(Sheet sheet, int items, QSizeF pageMm, double margin)
{
    if (items <= 0)
        return 0;
    const int perPage = sheet == Sheet::Memory ? columnsOf(sheet).perPage() / 2 : columnsOf(sheet).perPage();
    int pages = ceilDiv(items, perPage);
    if (sheet == Sheet::Worksheet)
        pages += ceilDiv(items, answerRowsPerColumn(contentOf(pageMm, margin)) * int(answerColumns));
    return pages;
}

// Only the picture's proportions count, so its unit is free and a small picture is enlarged: 4 × 3
// in a box of 80 × 80 becomes 80 × 60, moved down by 10.
QRectF fittedCentred(QSizeF picture, const QRectF& box)
{
    if (picture.isEmpty() || box.isEmpty())
        return {};
    const QSizeF s = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.left() + (box.width() - s.width()) / 2, box.top() + (box.height() - s.height()) / 2, s.width(),
                  s.height());
}

// Tries smaller sizes first and shortens the name only when the smallest is still too wide. Widths
// come from widthAt alone, so width must be in the unit it returns. A largest of 24.7 starts at
// 24.5.
FittedText fitName(const QString& name, double width, double largest,
                   const std::function<double(const QString& text, double point)>& widthAt)
{
    // Whole half points, so that the steps down from any start meet 10 exactly.
    for (double point = std::max(minimumNamePoint, std::floor(largest * 2) / 2); point > minimumNamePoint;
         point -= 0.5) {
        if (widthAt(name, point) <= width)
            return {point, name};
    }
    // The loop stops above the minimum, so that size is tried here; this also serves a largest at
    // or below it, for which the loop never runs.
    const double point = minimumNamePoint;
    if (widthAt(name, point) <= width)
        return {point, name};
    const QString ellipsis(QChar(0x2026));
    // The longest beginning that fits with the ellipsis, found by halving: a name from a file may
    // be long. A cut never splits a pair of surrogates.
    const auto cutAt = [&](qsizetype length) {
        // A low surrogate at the cut means its first half would be the last unit kept, so that
        // half is dropped too.
        if (length > 0 && length < name.size() && name.at(length).isLowSurrogate())
            --length;
        QString kept = name.left(length);
        // Spaces before the ellipsis go: "Anna Maria" cut at 5 becomes "Anna…".
        while (!kept.isEmpty() && kept.back().isSpace())
            kept.chop(1);
        return kept + ellipsis;
    };
    // -1 is kept apart from 0, where the ellipsis alone fits. The search starts below the full
    // length, which has just proved too wide, and relies on a longer beginning not being narrower.
    qsizetype fits = -1; // the longest length known to fit
    qsizetype low = 0;
    qsizetype high = name.size() - 1;
    while (low <= high) {
        const qsizetype mid = low + (high - low) / 2;
        if (widthAt(cutAt(mid), point) <= width) {
            fits = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    // Not even the ellipsis fits, or the name is empty and the search had nothing to try: the text
    // is left empty.
    if (fits < 0)
        return {point, QString()};
    return {point, cutAt(fits)};
}

} // namespace sheetlayout
