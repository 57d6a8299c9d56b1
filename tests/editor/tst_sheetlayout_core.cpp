// Tests of the sheets' places against rectangles worked out by hand on A4 (210 × 297 mm, 10 mm
// margins: 190 × 277 mm inside), the fit of pictures and the shrink and cut of long names.
#include "editor/sheetlayout.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using sheetlayout::Piece;
using sheetlayout::Sheet;

// Pure geometry and text fitting, tested without a window or a printer. Tables hand a sheet, a
// number of entries and a page size to sheetlayout::plan, which returns pages made of pieces; a
// piece has a kind, the index of its entry and a rectangle in millimetres. The helpers below pick
// pieces out of a page, compare rectangles with a tolerance and print them when a check fails.
// Name fitting is given a made-up measuring function, so its results follow from arithmetic and
// not from an installed font.
Q_DECLARE_METATYPE(sheetlayout::Sheet)

namespace {

const QSizeF a4(210, 297);

// The tolerance is absolute, 0.001 mm on position and size, so thirds such as 277 / 3 may be
// rounded differently on the two sides without failing the test.
bool near(const QRectF& a, const QRectF& b)
{
    const auto close = [](double x, double y) { return std::abs(x - y) < 1e-3; };
    return close(a.left(), b.left()) && close(a.top(), b.top()) && close(a.width(), b.width()) &&
           close(a.height(), b.height());
}

// Keeps the order in which the page lists its pieces, and callers depend on it: the first frame of
// a memory entry is its picture card, the second its name card. Entries are counted from 0 through
// the whole sheet, not anew on each page, so the seventh card is item 6 although it opens page 2.
// A negative item takes the pieces of every entry and also those that belong to none, such as
// titles.
QList<Piece> piecesOf(const sheetlayout::Page& page, Piece::What what, int item = -1)
{
    QList<Piece> out;
    for (const Piece& p : page.pieces)
        if (p.what == what && (item < 0 || p.item == item))
            out << p;
    return out;
}

QString shown(const QRectF& r)
{
    return u"(%1, %2, %3 × %4)"_s.arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

// Measures like a fixed-pitch face: every character is half as wide as the point size.
double halfPointPerChar(const QString& text, double point)
{
    // size() counts UTF-16 units, so a tree sign outside the basic plane is as wide as two
    // letters: 10 at 10 pt. The surrogate rows below are worked out with that.
    return text.size() * point * 0.5;
}

} // namespace

// QtTest runs a slot with a "_data" partner once for each row the partner adds. QFETCH finds a
// column by its name, so the variable in the test and the column in the table must agree in name
// and type.
class TestSheetLayout : public QObject
{
    Q_OBJECT
private slots:
    void namesOfTheSheets();
    void pagesForEntries_data();
    void pagesForEntries();
    void placesWorkedOutByHand_data();
    void placesWorkedOutByHand();
    void everythingStaysInsideTheMargins_data();
    void everythingStaysInsideTheMargins();
    void memoryNameCardsLieUnderTheirPictures();
    void answersFillTwoColumnsOfOnePage();
    void picturesKeepTheirProportions_data();
    void picturesKeepTheirProportions();
    void namesShrinkThenAreCut_data();
    void namesShrinkThenAreCut();
};

// Turns every sheet into its name and back, so a name that is changed in one direction alone fails
// here.
void TestSheetLayout::namesOfTheSheets()
{
    for (const Sheet s : {Sheet::Cards, Sheet::Memory, Sheet::Worksheet})
        QCOMPARE(sheetlayout::sheetNamed(sheetlayout::nameOf(s)), s);
    QCOMPARE(sheetlayout::nameOf(Sheet::Worksheet), u"arbeitsblatt"_s);
    // A capital letter is enough to be refused: the result is then empty rather than a best guess,
    // and so it is for a null string.
    QVERIFY(!sheetlayout::sheetNamed(u"Karten"_s)); // the names are given as they are written
    QVERIFY(!sheetlayout::sheetNamed(QString()));
}

void TestSheetLayout::pagesForEntries_data()
{
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<int>("items");
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<int>("pages");
    // Without entries the plan is an empty list, not one blank page.
    QTest::newRow("cards: none") << Sheet::Cards << 0 << a4 << 0;
    QTest::newRow("cards: one") << Sheet::Cards << 1 << a4 << 1;
    QTest::newRow("cards: 6 fill a page") << Sheet::Cards << 6 << a4 << 1;
    QTest::newRow("cards: 7") << Sheet::Cards << 7 << a4 << 2;
    // 45 entries at 6 a page are 7 full pages and one with 3 cards.
    QTest::newRow("cards: the sample's 45") << Sheet::Cards << 45 << a4 << 8;
    QTest::newRow("cards: 72") << Sheet::Cards << 72 << a4 << 12;
    // 12 cards a page: 6 pictures and their 6 names.
    QTest::newRow("memory: 6 fill a page") << Sheet::Memory << 6 << a4 << 1;
    QTest::newRow("memory: 7") << Sheet::Memory << 7 << a4 << 2;
    QTest::newRow("memory: 72") << Sheet::Memory << 72 << a4 << 12;
    // 8 pictures a page, then the answers: 37 lines of 7 mm in each of two columns.
    QTest::newRow("worksheet: 8 and its answers") << Sheet::Worksheet << 8 << a4 << 2;
    // 45 entries at 8 a page need 6 picture pages; the answers add the seventh.
    QTest::newRow("worksheet: 45") << Sheet::Worksheet << 45 << a4 << 7;
    // 72 entries fill 9 picture pages, and their answers fit the 2 × 37 = 74 lines of one more
    // page.
    QTest::newRow("worksheet: 72, answers on one page") << Sheet::Worksheet << 72 << a4 << 10;
    // A printer's letter page (215.9 × 279.4 mm) keeps 36 lines a column.
    QTest::newRow("worksheet: 73 on letter") << Sheet::Worksheet << 73 << QSizeF(215.9, 279.4) << 12;
}

void TestSheetLayout::pagesForEntries()
{
    QFETCH(Sheet, sheet);
    QFETCH(int, items);
    QFETCH(QSizeF, page);
    QFETCH(int, pages);
    QCOMPARE(sheetlayout::plan(sheet, items, page).size(), pages);
    // The count is asked for separately from the plan; both must follow the same rules, or a
    // caller that relies on the number would expect pages the plan does not have.
    QCOMPARE(sheetlayout::pageCount(sheet, items, page), pages);
    // Every printed entry has its picture (or, on the answer page, its line) exactly once.
    int pictures = 0;
    int answers = 0;
    for (const sheetlayout::Page& p : sheetlayout::plan(sheet, items, page)) {
        pictures += int(piecesOf(p, Piece::What::Picture).size());
        answers += int(piecesOf(p, Piece::What::Answer).size());
    }
    QCOMPARE(pictures, items);
    // Only the worksheet has answer lines; on the other two sheets a single one would be an error.
    QCOMPARE(answers, sheet == Sheet::Worksheet ? items : 0);
}

// Items count from 0, so "card 6" is item 5. For the worksheet, page index 1 stands for the answer
// page, which the test translates to its real index. The column "nth" separates pieces of the same
// kind and entry: the two frames of a memory entry or the two writing lines of a worksheet box.
void TestSheetLayout::placesWorkedOutByHand_data()
{
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<int>("item");
    QTest::addColumn<Piece::What>("what");
    QTest::addColumn<int>("nth"); // of that kind for the item
    QTest::addColumn<QRectF>("rect");
    const double third = 277.0 / 3;
    // Cards 95 × 92.33; 4 mm inside; the name in the lowest 16 mm, 2 mm below the picture.
    QTest::newRow("card 1 frame") << Sheet::Cards << 0 << 0 << Piece::What::Frame << 0 << QRectF(10, 10, 95, third);
    // The height loses 8 mm for the inset above and below and 18 mm for the name strip with its
    // gap: 92.33 - 8 - 18 = 66.33.
    QTest::newRow("card 1 picture") << Sheet::Cards << 0 << 0 << Piece::What::Picture << 0
                                    << QRectF(14, 14, 87, third - 8 - 18);
    QTest::newRow("card 1 name") << Sheet::Cards << 0 << 0 << Piece::What::Name << 0
                                 << QRectF(14, 10 + third - 4 - 16, 87, 16);
    // Item 5 in two columns is row 2, column 1: x = 10 + 95 and y = 10 + 2 × 92.33.
    QTest::newRow("card 6, bottom right")
        << Sheet::Cards << 0 << 5 << Piece::What::Frame << 0 << QRectF(105, 10 + 2 * third, 95, third);
    QTest::newRow("card 7 starts page 2")
        << Sheet::Cards << 1 << 6 << Piece::What::Frame << 0 << QRectF(10, 10, 95, third);
    // Memory cards 63.33 × 69.25: pictures in rows 1 and 3, their names in rows 2 and 4.
    const double w3 = 190.0 / 3;
    QTest::newRow("memory 1 picture card")
        << Sheet::Memory << 0 << 0 << Piece::What::Frame << 0 << QRectF(10, 10, w3, 69.25);
    QTest::newRow("memory 1 name card") << Sheet::Memory << 0 << 0 << Piece::What::Frame << 1
                                        << QRectF(10, 79.25, w3, 69.25);
    // The name has a card to itself here, so it gets the whole area inside the 4 mm inset, 69.25 -
    // 8 = 61.25 high, instead of a strip at the foot.
    QTest::newRow("memory 1 name") << Sheet::Memory << 0 << 0 << Piece::What::Name << 0
                                   << QRectF(14, 83.25, w3 - 8, 61.25);
    QTest::newRow("memory 3 picture") << Sheet::Memory << 0 << 2 << Piece::What::Picture << 0
                                      << QRectF(10 + 2 * w3 + 4, 14, w3 - 8, 61.25);
    // Three entries share a pair of rows, so the fourth begins the next pair: y = 10 + 2 × 69.25 =
    // 148.5.
    QTest::newRow("memory 4 picture card, third row")
        << Sheet::Memory << 0 << 3 << Piece::What::Frame << 0 << QRectF(10, 148.5, w3, 69.25);
    QTest::newRow("memory 6 name card, bottom right")
        << Sheet::Memory << 0 << 5 << Piece::What::Frame << 1 << QRectF(10 + 2 * w3, 217.75, w3, 69.25);
    // The worksheet: a title of 14 mm, then boxes 95 × 65.75; inside, the number left of the
    // picture and two lines 10 mm apart at the bottom.
    QTest::newRow("worksheet box 1") << Sheet::Worksheet << 0 << 0 << Piece::What::Frame << 0
                                     << QRectF(10, 24, 95, 65.75);
    QTest::newRow("worksheet number 1") << Sheet::Worksheet << 0 << 0 << Piece::What::Number << 0
                                        << QRectF(14, 28, 10, 7);
    // The number takes 10 mm at the left, so the picture starts at 14 + 10 and is 87 - 10 = 77
    // wide. Of the 57.75 mm inside the box, 22 are kept at the bottom for the writing lines, which
    // leaves 35.75.
    QTest::newRow("worksheet picture 1") << Sheet::Worksheet << 0 << 0 << Piece::What::Picture << 0
                                         << QRectF(24, 28, 77, 35.75);
    // A writing line is a rectangle without height. The second one lies on the lower inset of the
    // box: 24 + 65.75 - 4 = 85.75; the first is 10 mm above it.
    QTest::newRow("worksheet line 1") << Sheet::Worksheet << 0 << 0 << Piece::What::WriteLine << 0
                                      << QRectF(14, 75.75, 87, 0);
    QTest::newRow("worksheet line 2") << Sheet::Worksheet << 0 << 0 << Piece::What::WriteLine << 1
                                      << QRectF(14, 85.75, 87, 0);
    QTest::newRow("worksheet box 8") << Sheet::Worksheet << 0 << 7 << Piece::What::Frame << 0
                                     << QRectF(105, 24 + 3 * 65.75, 95, 65.75);
    // Answers 4 mm below the title, 7 mm a line, 37 lines a column, columns 95 mm apart.
    QTest::newRow("answer 1") << Sheet::Worksheet << 1 << 0 << Piece::What::Answer << 0 << QRectF(10, 28, 90, 7);
    // The 37th line ends at 28 + 37 × 7 = 287, exactly on the lower margin of A4, so a taller
    // title or gap would cost a line and move entry 38.
    QTest::newRow("answer 37, foot of column 1")
        << Sheet::Worksheet << 1 << 36 << Piece::What::Answer << 0 << QRectF(10, 28 + 36 * 7, 90, 7);
    QTest::newRow("answer 38, top of column 2")
        << Sheet::Worksheet << 1 << 37 << Piece::What::Answer << 0 << QRectF(105, 28, 90, 7);
}

void TestSheetLayout::placesWorkedOutByHand()
{
    QFETCH(Sheet, sheet);
    QFETCH(int, pageIndex);
    QFETCH(int, item);
    QFETCH(Piece::What, what);
    QFETCH(int, nth);
    QFETCH(QRectF, rect);
    // The worksheet needs at least 38 entries for the row that checks the top of the second answer
    // column. Twelve are enough for the others: two pages of cards, or two of memory with a full
    // first page.
    const int items = sheet == Sheet::Worksheet ? 40 : 12;
    const QList<sheetlayout::Page> pages = sheetlayout::plan(sheet, items, a4);
    // 40 entries at 8 a page fill the pages 0 to 4, so the answers are at index 5. Changing the 40
    // above means changing this 5.
    const int answerPage = pageIndex == 1 && sheet == Sheet::Worksheet ? 5 : pageIndex; // 40 → 5 worksheet pages
    QVERIFY(answerPage < pages.size());
    const QList<Piece> found = piecesOf(pages.at(answerPage), what, item);
    // The bounds are checked before at() is called, because a wrong index there would stop the
    // whole test program instead of failing one row.
    QVERIFY2(nth < found.size(), "no such piece");
    QVERIFY2(near(found.at(nth).rect, rect), qPrintable(shown(found.at(nth).rect) + u" is not "_s + shown(rect)));
}

// The column "inside" is the area left by the margin that counts, the larger of 10 mm and what is
// asked: 15 mm gives 180 × 267 on A4, while 5 mm still gives 190 × 277.
void TestSheetLayout::everythingStaysInsideTheMargins_data()
{
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<double>("margin");
    QTest::addColumn<QRectF>("inside");
    for (const Sheet s : {Sheet::Cards, Sheet::Memory, Sheet::Worksheet}) {
        const QByteArray n = sheetlayout::nameOf(s).toLatin1();
        QTest::newRow(n + ": A4") << s << a4 << 10.0 << QRectF(10, 10, 190, 277);
        // A printer that cannot print within 10 mm of the edge widens the margins; less never narrows them.
        QTest::newRow(n + ": printer needs 15 mm") << s << a4 << 15.0 << QRectF(15, 15, 180, 267);
        QTest::newRow(n + ": 5 mm asked") << s << a4 << 5.0 << QRectF(10, 10, 190, 277);
        QTest::newRow(n + ": A4 landscape") << s << QSizeF(297, 210) << 10.0 << QRectF(10, 10, 277, 190);
    }
}

void TestSheetLayout::everythingStaysInsideTheMargins()
{
    QFETCH(Sheet, sheet);
    QFETCH(QSizeF, page);
    QFETCH(double, margin);
    QFETCH(QRectF, inside);
    QRectF used;
    // 72 entries leave no gap on the last picture page, since 72 is a multiple of both 6 and 8.
    for (const sheetlayout::Page& p : sheetlayout::plan(sheet, 72, page, margin)) {
        for (const Piece& piece : p.pieces) {
            const QRectF r = piece.rect;
            // The slack of 1e-9 is for rounding in sums of thirds; it is far smaller than the
            // tolerance of near(), so a real overhang is caught.
            QVERIFY2(r.left() >= inside.left() - 1e-9 && r.top() >= inside.top() - 1e-9 &&
                         r.right() <= inside.right() + 1e-9 && r.bottom() <= inside.bottom() + 1e-9,
                     qPrintable(shown(r)));
            // Writing lines must lie inside the margins too, but having no height they are left
            // out of the area that is joined up here.
            if (piece.what != Piece::What::WriteLine)
                used = used.isNull() ? r : used.united(r);
        }
    }
    // A full page (the worksheet's title above its grid) reaches the margins on every side.
    QVERIFY2(near(used, inside), qPrintable(shown(used)));
}

void TestSheetLayout::memoryNameCardsLieUnderTheirPictures()
{
    // The page is copied, because the list returned by plan() is gone at the end of this statement
    // and a reference into it would dangle. Six entries fill one page, so the loop finds the cards
    // of all of them on it.
    const sheetlayout::Page page = sheetlayout::plan(Sheet::Memory, 6, a4).constFirst();
    for (int item = 0; item < 6; ++item) {
        const QList<Piece> frames = piecesOf(page, Piece::What::Frame, item);
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames.at(0).rect.size(), frames.at(1).rect.size()); // cards of the same size
        // A name card is its picture card moved down by one card height, with no gap: from y = 10
        // to 79.25 for the first entry.
        QVERIFY(near(frames.at(1).rect, frames.at(0).rect.translated(0, frames.at(0).rect.height())));
    }
}

void TestSheetLayout::answersFillTwoColumnsOfOnePage()
{
    const QList<sheetlayout::Page> pages = sheetlayout::plan(Sheet::Worksheet, 72, a4);
    // A reference into the list above, which therefore has to stay a named variable for the rest
    // of the test.
    const sheetlayout::Page& answers = pages.constLast();
    QCOMPARE(piecesOf(answers, Piece::What::Answer).size(), 72);
    const QList<Piece> titles = piecesOf(answers, Piece::What::Title);
    // One title serves both columns; it differs from the title of the picture pages, which is
    // checked last.
    QCOMPARE(titles.size(), 1);
    QCOMPARE(titles.at(0).text, u"Wie heißt das? – Lösungen"_s);
    QCOMPARE(piecesOf(pages.constFirst(), Piece::What::Title).at(0).text, u"Wie heißt das?"_s);
}

// The expected rectangle comes from the smaller of the two ratios box / picture, with the rest
// shared equally between both sides. For the tall picture that is min(100 / 100, 100 / 200) = 0.5,
// so 50 × 100, moved in by (100 - 50) / 2 = 25.
void TestSheetLayout::picturesKeepTheirProportions_data()
{
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QRectF>("drawn");
    QTest::newRow("wide in a square") << QSizeF(200, 100) << QRectF(0, 0, 100, 100) << QRectF(0, 25, 100, 50);
    QTest::newRow("tall in a square") << QSizeF(100, 200) << QRectF(0, 0, 100, 100) << QRectF(25, 0, 50, 100);
    // The ratio may exceed 1: here it is 10, and the drawn height of 50 leaves 25 above, so y = 20
    // + 25 = 45.
    QTest::newRow("small, enlarged") << QSizeF(10, 5) << QRectF(10, 20, 100, 100) << QRectF(10, 45, 100, 50);
    // 3:2 at the box's full height would be 99.5 wide, more than its 87: the width limits it.
    QTest::newRow("a flag in a card's picture box")
        << QSizeF(300, 200) << QRectF(14, 14, 87, 66.333) << QRectF(14, 14 + (66.333 - 58) / 2, 87, 58);
    QTest::newRow("same shape fills the box") << QSizeF(87, 66) << QRectF(14, 14, 87, 66) << QRectF(14, 14, 87, 66);
    // A default QSizeF is empty; the answer is a null rectangle, not a division by zero.
    QTest::newRow("no picture") << QSizeF() << QRectF(0, 0, 10, 10) << QRectF();
}

void TestSheetLayout::picturesKeepTheirProportions()
{
    QFETCH(QSizeF, picture);
    QFETCH(QRectF, box);
    QFETCH(QRectF, drawn);
    const QRectF got = sheetlayout::fittedCentred(picture, box);
    QVERIFY2(near(got, drawn), qPrintable(shown(got)));
    // Skipped for the empty picture, whose result has no height to divide by. The tolerance is
    // much finer than near() because distortion would show in the ratio first.
    if (!picture.isEmpty())
        QVERIFY(std::abs(got.width() / got.height() - picture.width() / picture.height()) < 1e-9);
}

void TestSheetLayout::namesShrinkThenAreCut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("point");
    QTest::addColumn<QString>("text");
    // Measured at half the point size a character: "Amsel" at 28 pt is 70 wide.
    QTest::newRow("fits at the largest size") << u"Amsel"_s << 100.0 << 28.0 << 28.0 << u"Amsel"_s;
    // 17 characters: 17 × p / 2 <= 100 first at 11.5 pt.
    QTest::newRow("shrunk in half points") << u"Großer Buntspecht"_s << 100.0 << 28.0 << 11.5 << u"Großer Buntspecht"_s;
    // 20 characters at 10 pt are exactly 100 wide, and a name that just reaches the width counts
    // as fitting, so nothing is cut.
    QTest::newRow("exactly 10 pt") << u"Großer Buntspecht und"_s.left(20) << 100.0 << 28.0 << 10.0
                                   << u"Großer Buntspecht un"_s;
    // At 10 pt a character is 5 wide: 60 holds 11 of them with the "…" (12 × 5 = 60).
    QTest::newRow("cut with an ellipsis") << u"Rotkehlchen aus dem Wald"_s << 60.0 << 28.0 << 10.0 << u"Rotkehlchen…"_s;
    // 65 would hold "Rotkehlchen " and the "…": the space before it is dropped.
    QTest::newRow("cut after a space, the space dropped")
        << u"Rotkehlchen aus dem Wald"_s << 65.0 << 28.0 << 10.0 << u"Rotkehlchen…"_s;
    // 70 holds 14 characters: 13 of the name and the ellipsis. The cut does not look for the end
    // of a word.
    QTest::newRow("cut inside a word") << u"Rotkehlchen aus dem Wald"_s << 70.0 << 28.0 << 10.0 << u"Rotkehlchen a…"_s;
    // 10 pt is the floor even when the largest size asked for is smaller.
    QTest::newRow("a start below 10 pt starts at 10") << u"Eibe"_s << 100.0 << 6.0 << 10.0 << u"Eibe"_s;
    QTest::newRow("only the ellipsis fits") << u"Ahorn"_s << 5.0 << 28.0 << 10.0 << u"…"_s;
    // The ellipsis alone is 5 wide at 10 pt. In 4 the text becomes empty, while the size is still
    // reported as 10.
    QTest::newRow("nothing fits") << u"Ahorn"_s << 4.0 << 28.0 << 10.0 << QString();
    // Two characters of one surrogate pair are never cut apart: 3 × 5 = 15 holds "a", the pair, no more.
    QTest::newRow("a surrogate pair stays whole")
        << u"a\U0001F333\U0001F333b"_s << 20.0 << 10.0 << 10.0 << u"a\U0001F333…"_s;
    // 15 holds three units, the ellipsis included. The second unit kept would be the first half of
    // a pair, so the cut moves back to the "a".
    QTest::newRow("a pair that would be split is left out")
        << u"a\U0001F333\U0001F333b"_s << 15.0 << 10.0 << 10.0 << u"a…"_s;
    // 20 characters of 5 fill the 100: 19 of the name and the ellipsis.
    QTest::newRow("a name of 60000 characters")
        << QString(60000, u'x') << 100.0 << 28.0 << 10.0 << QString(19, u'x') + u"…"_s;
}

void TestSheetLayout::namesShrinkThenAreCut()
{
    QFETCH(QString, name);
    QFETCH(double, width);
    QFETCH(double, largest);
    QFETCH(double, point);
    QFETCH(QString, text);
    const sheetlayout::FittedText fitted = sheetlayout::fitName(name, width, largest, halfPointPerChar);
    QCOMPARE(fitted.point, point);
    QCOMPARE(fitted.text, text);
    // Measured again at the returned size, so text and size must fit the width together; an empty
    // text has width 0 and passes.
    QVERIFY(halfPointPerChar(fitted.text, fitted.point) <= width);
}

// Starts without a GUI application, which is enough because no font is measured and nothing is
// painted.
QTEST_GUILESS_MAIN(TestSheetLayout)
#include "tst_sheetlayout_core.moc"
