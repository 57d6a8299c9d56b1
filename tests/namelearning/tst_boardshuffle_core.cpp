// The board grid and the position shuffle against the tables of the name board: where every
// panel starts, the cycles of one shuffle, its order, and the reveal count that triggers it.
#include "namelearning/boardgrid.h"
#include "namelearning/boardshuffle.h"

#include <QRect>
#include <QSet>
#include <QTest>

#include <array>

using Places = std::array<QPoint, 72>;
using boardgrid::Cell;

class TestBoardShuffle : public QObject
{
    Q_OBJECT
private slots:
    void everyPanelHasOneCell();
    void startCells_data();
    void startCells();
    void wholeStartTable_data();
    void wholeStartTable();
    void placesStayInTheirRanges();
    void panelsDoNotOverlap();

    void oneShuffleMovesAlongTheCycles_data();
    void oneShuffleMovesAlongTheCycles();
    void oneShuffleMovesExactlyThe36Panels();
    void exchangesUseTheCurrentArrangement();
    void order420();

    void seventhRevealTriggers();
};

void TestBoardShuffle::everyPanelHasOneCell()
{
    QSet<int> seen;
    int cells = 0;
    for (int r = 1; r <= boardgrid::rows; ++r)
        for (int c = 1; c <= boardgrid::columns; ++c) {
            const int panel = boardgrid::panelAt({r, c});
            if (panel == 0)
                continue;
            ++cells;
            QVERIFY2(!seen.contains(panel), qPrintable(QString::number(panel)));
            seen.insert(panel);
            const Cell back = boardgrid::startCell(panel);
            QCOMPARE(back.row, r);
            QCOMPARE(back.column, c);
        }
    QCOMPARE(cells, 72);
    // The middle of the top nine rows is the viewers' place.
    for (int r = 1; r <= 9; ++r)
        for (int c = 3; c <= 7; ++c)
            QCOMPARE(boardgrid::panelAt({r, c}), 0);
}

void TestBoardShuffle::startCells_data()
{
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("1 top left") << 1 << 1 << 1;
    QTest::newRow("2 near the bottom right") << 2 << 10 << 9;
    QTest::newRow("7 on the right edge") << 7 << 7 << 9;
    QTest::newRow("9 in the bottom block") << 9 << 10 << 7;
    QTest::newRow("22") << 22 << 9 << 9;
    QTest::newRow("33") << 33 << 1 << 9;
    QTest::newRow("35 bottom right") << 35 << 13 << 9;
    QTest::newRow("52") << 52 << 2 << 1;
    QTest::newRow("61") << 61 << 3 << 9;
    QTest::newRow("72") << 72 << 11 << 6;
}

void TestBoardShuffle::startCells()
{
    QFETCH(int, panel);
    QFETCH(int, row);
    QFETCH(int, column);
    const Cell cell = boardgrid::startCell(panel);
    QCOMPARE(cell.row, row);
    QCOMPARE(cell.column, column);
}

// Every row of the board grid as the board's table writes it ("-": no panel).
void TestBoardShuffle::wholeStartTable_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("panels");
    const char* rows[13] = {
        "1 31 - - - - - 39 33",       "52 30 - - - - - 40 17",      "3 29 - - - - - 41 61",
        "4 28 - - - - - 42 60",       "5 27 - - - - - 43 59",       "6 26 - - - - - 25 58",
        "57 44 - - - - - 45 7",       "8 24 - - - - - 46 56",       "62 23 - - - - - 47 22",
        "10 16 36 18 15 37 9 48 2",   "11 19 71 70 69 72 68 49 53", "12 55 66 65 64 67 63 50 54",
        "13 32 20 14 21 34 38 51 35",
    };
    for (int r = 1; r <= 13; ++r)
        QTest::addRow("row %d", r) << r << QString::fromLatin1(rows[r - 1]);
}

void TestBoardShuffle::wholeStartTable()
{
    QFETCH(int, row);
    QFETCH(QString, panels);
    QStringList found;
    for (int c = 1; c <= boardgrid::columns; ++c) {
        const int panel = boardgrid::panelAt({row, c});
        found << (panel == 0 ? QStringLiteral("-") : QString::number(panel));
    }
    QCOMPARE(found.join(u' '), panels);
}

void TestBoardShuffle::placesStayInTheirRanges()
{
    const int lefts[9][2] = {{7, 7},     {94, 95},   {197, 197}, {330, 330}, {463, 463},
                             {596, 596}, {729, 732}, {827, 827}, {914, 914}};
    const int bottomTops[4][2] = {{552, 554}, {591, 593}, {630, 632}, {671, 673}};
    for (int r = 1; r <= 13; ++r)
        for (int c = 1; c <= 9; ++c) {
            if (boardgrid::panelAt({r, c}) == 0)
                continue;
            const QPoint at = boardgrid::placeOf({r, c});
            QVERIFY(at.x() >= lefts[c - 1][0] && at.x() <= lefts[c - 1][1]);
            if (r <= 9) {
                const int top = 58 + 56 * (r - 1);
                QCOMPARE(at.y(), c >= 8 ? top - 2 : top);
            } else {
                QVERIFY(at.y() >= bottomTops[r - 10][0] && at.y() <= bottomTops[r - 10][1]);
            }
        }
}

void TestBoardShuffle::panelsDoNotOverlap()
{
    const Places places = boardgrid::startPlaces();
    const QRect client(0, 0, 1008, 718);
    const QRect viewers(197, 64, 613, 481); // picture and text viewer
    for (int a = 0; a < 72; ++a) {
        const QRect ra(places[a], boardgrid::panelSize);
        QVERIFY(client.contains(ra));
        QVERIFY2(!ra.intersects(viewers), qPrintable(QString::number(a + 1)));
        for (int b = a + 1; b < 72; ++b)
            QVERIFY2(!ra.intersects(QRect(places[b], boardgrid::panelSize)),
                     qPrintable(QStringLiteral("%1 %2").arg(a + 1).arg(b + 1)));
    }
}

void TestBoardShuffle::oneShuffleMovesAlongTheCycles_data()
{
    QTest::addColumn<QList<int>>("cycle");
    QTest::newRow("5: 1 22 11 9 15") << QList<int>{1, 22, 11, 9, 15};
    QTest::newRow("4: 2 30 19 25") << QList<int>{2, 30, 19, 25};
    QTest::newRow("7: 3 21 12 10 23 18 53") << QList<int>{3, 21, 12, 10, 23, 18, 53};
    QTest::newRow("5: 4 24 17 49 13") << QList<int>{4, 24, 17, 49, 13};
    QTest::newRow("5: 5 27 16 20 32") << QList<int>{5, 27, 16, 20, 32};
    QTest::newRow("5: 6 31 28 26 14") << QList<int>{6, 31, 28, 26, 14};
    QTest::newRow("3: 7 8 29") << QList<int>{7, 8, 29};
    QTest::newRow("2: 33 61") << QList<int>{33, 61};
}

// In a cycle every panel moves to where the panel after it stood; the last to the first's place.
void TestBoardShuffle::oneShuffleMovesAlongTheCycles()
{
    QFETCH(QList<int>, cycle);
    const Places before = boardgrid::startPlaces();
    const Places after = boardshuffle::shuffleBoard(before);
    for (int i = 0; i < cycle.size(); ++i) {
        const int panel = cycle[i];
        const int target = cycle[(i + 1) % cycle.size()];
        QCOMPARE(after[panel - 1], before[target - 1]);
    }
}

void TestBoardShuffle::oneShuffleMovesExactlyThe36Panels()
{
    const Places before = boardgrid::startPlaces();
    const Places after = boardshuffle::shuffleBoard(before);
    QSet<int> moved;
    for (int panel = 1; panel <= 72; ++panel)
        if (after[panel - 1] != before[panel - 1])
            moved.insert(panel);
    QSet<int> expected;
    for (int panel = 1; panel <= 33; ++panel)
        expected.insert(panel);
    expected << 49 << 53 << 61;
    QCOMPARE(moved, expected);
    // The named places from the start arrangement.
    QCOMPARE(after[0], boardgrid::placeOf({9, 9}));  // panel 1 where 22 stood
    QCOMPARE(after[14], boardgrid::placeOf({1, 1})); // panel 15 where 1 stood
    QCOMPARE(after[33], before[33]);                 // panel 34 stays
    // A shuffle is a permutation of the places: none lost, none doubled.
    QSet<QPoint> placesBefore(before.begin(), before.end());
    QSet<QPoint> placesAfter(after.begin(), after.end());
    QCOMPARE(placesAfter, placesBefore);
}

// The exchanges act on whatever arrangement the board has, also on places no grid cell has.
void TestBoardShuffle::exchangesUseTheCurrentArrangement()
{
    Places places;
    for (int i = 0; i < 72; ++i)
        places[i] = QPoint(i + 1, 0); // each panel's own number as its place
    const Places after = boardshuffle::shuffleBoard(places);
    QCOMPARE(after[0].x(), 22);
    QCOMPARE(after[21].x(), 11);
    QCOMPARE(after[52].x(), 3);  // 53 to 3's place, the end of the 7-cycle
    QCOMPARE(after[17].x(), 53); // 18 to 53's place
    QCOMPARE(after[16].x(), 49); // 17 to 49's place
    QCOMPARE(after[48].x(), 13);
}

void TestBoardShuffle::order420()
{
    const Places start = boardgrid::startPlaces();
    Places places = start;
    for (int n = 1; n <= 420; ++n) {
        places = boardshuffle::shuffleBoard(places);
        if (n < 420)
            QVERIFY2(places != start, qPrintable(QString::number(n)));
    }
    QCOMPARE(places, start);
}

void TestBoardShuffle::seventhRevealTriggers()
{
    int count = 0;
    QList<int> triggers;
    for (int reveal = 1; reveal <= 21; ++reveal) {
        if (boardshuffle::countReveal(count))
            triggers << reveal;
        QVERIFY(count >= 0 && count <= 6);
    }
    QCOMPARE(triggers, (QList<int>{7, 14, 21}));
    QCOMPARE(count, 0);
    // A count taken up after five reveals triggers at the second one after.
    count = 5;
    QVERIFY(!boardshuffle::countReveal(count));
    QVERIFY(boardshuffle::countReveal(count));
}

QTEST_APPLESS_MAIN(TestBoardShuffle)
#include "tst_boardshuffle_core.moc"
