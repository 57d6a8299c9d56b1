// Moving the keyboard focus by screen place: the grid of the picture window, the ring of the
// name board around its viewer, places that were shuffled, and places that are not there.
#include "ui/placenavigation.h"

#include <QTest>

using placenavigation::Step;

namespace {

// A grid of `cols` x `rows` places of 100 x 80 with gaps, listed row by row.
QList<QRect> grid(int cols, int rows)
{
    QList<QRect> places;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            places << QRect(10 + c * 110, 10 + r * 90, 100, 80);
    return places;
}

} // namespace

class TestPlaceNavigation : public QObject
{
    Q_OBJECT
private slots:
    void stepsInAGrid_data();
    void stepsInAGrid();
    void shuffledPlacesAreReadByPlace();
    void skipsMissingPlacesAndStaysAtTheEdge();
    void ringAroundAViewerGoesToTheNearSide();
    void rowsWithUnevenTops();
};

void TestPlaceNavigation::stepsInAGrid_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("to");
    // Six columns, four rows, as the picture window lays out its 24 pictures.
    QTest::newRow("right in a row") << 7 << int(Step::Right) << 8;
    QTest::newRow("left in a row") << 8 << int(Step::Left) << 7;
    QTest::newRow("down a column") << 2 << int(Step::Down) << 8;
    QTest::newRow("up a column") << 20 << int(Step::Up) << 14;
    QTest::newRow("right at the row's end") << 5 << int(Step::Right) << -1;
    QTest::newRow("left at the row's start, not up a row") << 6 << int(Step::Left) << -1;
    QTest::newRow("up from the top") << 3 << int(Step::Up) << -1;
    QTest::newRow("down from the bottom") << 23 << int(Step::Down) << -1;
}

void TestPlaceNavigation::stepsInAGrid()
{
    QFETCH(int, from);
    QFETCH(int, step);
    QFETCH(int, to);
    QCOMPARE(placenavigation::nearest(grid(6, 4), from, Step(step)), to);
}

// The list order says nothing: after a shuffle the places are read where they stand.
void TestPlaceNavigation::shuffledPlacesAreReadByPlace()
{
    const QList<QRect> g = grid(3, 2);
    // Controls 0..5 stand at places 4, 0, 5, 2, 1, 3.
    const QList<QRect> shuffled{g[4], g[0], g[5], g[2], g[1], g[3]};
    QCOMPARE(placenavigation::readingOrder(shuffled), (QList<int>{1, 4, 3, 5, 0, 2}));
    QCOMPARE(placenavigation::firstRead(shuffled), 1);
    QCOMPARE(placenavigation::nearest(shuffled, 1, Step::Right), 4); // place 0 -> place 1
    QCOMPARE(placenavigation::nearest(shuffled, 1, Step::Down), 5);  // place 0 -> place 3
    QCOMPARE(placenavigation::nearest(shuffled, 0, Step::Up), 4);    // place 4 -> place 1
}

void TestPlaceNavigation::skipsMissingPlacesAndStaysAtTheEdge()
{
    QList<QRect> g = grid(4, 1);
    g[1] = QRect(); // a hidden panel, a picture place with nothing in it
    QCOMPARE(placenavigation::nearest(g, 0, Step::Right), 2);
    QCOMPARE(placenavigation::nearest(g, 2, Step::Left), 0);
    QCOMPARE(placenavigation::nearest(g, 1, Step::Right), -1); // from a missing place: nowhere
    QCOMPARE(placenavigation::readingOrder(g), (QList<int>{0, 2, 3}));
    QCOMPARE(placenavigation::firstRead({QRect(), QRect()}), -1);
}

// Panels left and right of a large viewer: Right from a left column crosses the viewer to the
// right column in the same row, not to the nearest panel of the band above.
void TestPlaceNavigation::ringAroundAViewerGoesToTheNearSide()
{
    const QList<QRect> ring{
        QRect(0, 0, 100, 40),     // 0: top band, left
        QRect(400, 0, 100, 40),   // 1: top band, right
        QRect(0, 100, 100, 40),   // 2: left column
        QRect(800, 100, 100, 40), // 3: right column, same row as 2
        QRect(0, 160, 100, 40),   // 4: left column, below 2
    };
    QCOMPARE(placenavigation::nearest(ring, 2, Step::Right), 3);
    QCOMPARE(placenavigation::nearest(ring, 3, Step::Left), 2);
    QCOMPARE(placenavigation::nearest(ring, 2, Step::Up), 0);
    QCOMPARE(placenavigation::nearest(ring, 2, Step::Down), 4);
    // Nothing straight above the right column: the nearer of the band's panels.
    QCOMPARE(placenavigation::nearest(ring, 3, Step::Up), 1);
}

void TestPlaceNavigation::rowsWithUnevenTops()
{
    // A row whose places start a few pixels apart is still one row.
    const QList<QRect> places{QRect(200, 12, 50, 40), QRect(0, 10, 50, 40), QRect(100, 14, 50, 40),
                              QRect(0, 80, 50, 40)};
    QCOMPARE(placenavigation::readingOrder(places), (QList<int>{1, 2, 0, 3}));
    QCOMPARE(placenavigation::nearest(places, 1, Step::Right), 2);
}

QTEST_APPLESS_MAIN(TestPlaceNavigation)
#include "tst_placenavigation_core.moc"
