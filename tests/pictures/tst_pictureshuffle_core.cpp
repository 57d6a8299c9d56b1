// Tests of the picture places and their three fixed rearrangements: the start grid, the
// documented moves and fixed points, that every variant only permutes, and that shuffles compose.
#include "pictures/pictureshuffle.h"
#include "tests/support/fakes.h"

#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

// The picture standing at `place`, 0 when none.
int pictureAt(const PicturePlaces& places, QPoint place)
{
    for (int n = 1; n <= pictureCount; ++n)
        if (places[n - 1] == place)
            return n;
    return 0;
}

QList<int> fixedPoints(int variant)
{
    const PicturePlaces before = startPicturePlaces();
    PicturePlaces after = before;
    applyPictureShuffle(after, variant);
    QList<int> fixed;
    for (int n = 1; n <= pictureCount; ++n)
        if (after[n - 1] == before[n - 1])
            fixed << n;
    return fixed;
}

} // namespace

class TestPictureShuffle : public QObject
{
    Q_OBJECT
private slots:
    void startGrid_data();
    void startGrid();
    void variantOneMovesOneAndTwentyTwo();
    void fixedPoints_data();
    void fixedPoints();
    void everyVariantPermutes_data();
    void everyVariantPermutes();
    void shufflesCompose();
    void unknownVariantChangesNothing();
    void variantDraw_data();
    void variantDraw();
};

void TestPictureShuffle::startGrid_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::newRow("1, top left") << 1 << 16 << 44;
    QTest::newRow("6, top right") << 6 << 846 << 44;
    QTest::newRow("12 before 11") << 12 << 680 << 200;
    QTest::newRow("11 at the end") << 11 << 846 << 200;
    QTest::newRow("17 two pixels further") << 17 << 848 << 352;
    QTest::newRow("18 before 17") << 18 << 680 << 352;
    QTest::newRow("19, bottom left") << 19 << 16 << 504;
    QTest::newRow("22") << 22 << 514 << 504;
    QTest::newRow("24 before 23") << 24 << 680 << 504;
    QTest::newRow("23, bottom right") << 23 << 846 << 504;
}

void TestPictureShuffle::startGrid()
{
    QFETCH(int, picture);
    QFETCH(int, left);
    QFETCH(int, top);
    QCOMPARE(startPicturePlaces()[picture - 1], QPoint(left, top));
}

void TestPictureShuffle::variantOneMovesOneAndTwentyTwo()
{
    PicturePlaces places = startPicturePlaces();
    applyPictureShuffle(places, 1);
    QCOMPARE(places[1 - 1], QPoint(514, 504));  // where 22 stood
    QCOMPARE(places[22 - 1], QPoint(846, 200)); // where 11 stood
    // The place of Image17 keeps its Left for whichever picture comes there: 17 goes to 16's
    // place, and 24 takes 17's.
    QCOMPARE(pictureAt(places, QPoint(848, 352)), 24);
    QCOMPARE(places[17 - 1], QPoint(514, 352));
}

void TestPictureShuffle::fixedPoints_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QList<int>>("fixed");
    QTest::newRow("1 moves every picture") << 1 << QList<int>{};
    QTest::newRow("2") << 2 << QList<int>{10, 13, 15, 20, 22};
    QTest::newRow("3") << 3 << QList<int>{10, 11, 22};
}

void TestPictureShuffle::fixedPoints()
{
    QFETCH(int, variant);
    QFETCH(QList<int>, fixed);
    QCOMPARE(::fixedPoints(variant), fixed);
}

void TestPictureShuffle::everyVariantPermutes_data()
{
    QTest::addColumn<int>("variant");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
}

void TestPictureShuffle::everyVariantPermutes()
{
    QFETCH(int, variant);
    QSet<int> sources;
    for (int n = 1; n <= pictureCount; ++n) {
        const int m = pictureShuffleSource(variant, n);
        QVERIFY2(m >= 1 && m <= pictureCount, qPrintable(QString::number(n)));
        sources.insert(m);
    }
    QCOMPARE(sources.size(), pictureCount);

    // Every grid place is still taken by exactly one picture.
    const PicturePlaces start = startPicturePlaces();
    PicturePlaces places = start;
    applyPictureShuffle(places, variant);
    for (const QPoint& place : start)
        QCOMPARE(int(std::count(places.begin(), places.end(), place)), 1);
}

void TestPictureShuffle::shufflesCompose()
{
    // Each shuffle works on the current places: the second variant-1 shuffle gives picture 1
    // the place 22 held after the first, which was 11's; 22 goes on to 9's.
    PicturePlaces places = startPicturePlaces();
    applyPictureShuffle(places, 1);
    applyPictureShuffle(places, 1);
    QCOMPARE(places[1 - 1], startPicturePlaces()[11 - 1]);
    QCOMPARE(places[22 - 1], startPicturePlaces()[9 - 1]);

    // Variant 2, then 3: N takes the place M3(N) held after the first, which was M2(M3(N))'s.
    places = startPicturePlaces();
    applyPictureShuffle(places, 2);
    applyPictureShuffle(places, 3);
    for (int n = 1; n <= pictureCount; ++n)
        QCOMPARE(places[n - 1], startPicturePlaces()[pictureShuffleSource(2, pictureShuffleSource(3, n)) - 1]);

    // Going on along the cycles brings every picture back to its start place in the end.
    int order = 0;
    places = startPicturePlaces();
    do {
        applyPictureShuffle(places, 3);
        ++order;
    } while (places != startPicturePlaces() && order < 10000);
    QVERIFY(order > 1 && order < 10000);
}

void TestPictureShuffle::unknownVariantChangesNothing()
{
    for (int variant : {0, 4, -1}) {
        PicturePlaces places = startPicturePlaces();
        applyPictureShuffle(places, variant);
        QCOMPARE(places, startPicturePlaces());
        QCOMPARE(pictureShuffleSource(variant, 1), 0);
    }
    QCOMPARE(pictureShuffleSource(1, 0), 0);
    QCOMPARE(pictureShuffleSource(1, 25), 0);
}

void TestPictureShuffle::variantDraw_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<int>("variant");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("1") << 1 << 2;
    QTest::newRow("2") << 2 << 3;
}

void TestPictureShuffle::variantDraw()
{
    QFETCH(int, draw);
    QFETCH(int, variant);
    FakeRandom random;
    random.draws << draw;
    QCOMPARE(drawPictureShuffleVariant(random), variant);
    QCOMPARE(random.bounds, QList<int>{3});
}

QTEST_GUILESS_MAIN(TestPictureShuffle)
#include "tst_pictureshuffle_core.moc"
