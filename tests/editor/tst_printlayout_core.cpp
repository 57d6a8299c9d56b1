// Tests of the printed picture's rectangle: fitting by the page width, the fallback to the page
// height for tall pictures, and rounding a half to the even neighbour.
#include "editor/printlayout.h"

#include <QTest>

// Checks the layout arithmetic on plain sizes and rectangles, without a printer or a form. Every
// test is a table: the _data slot fills the rows and the slot of the same name runs once for each.
class TestPrintLayout : public QObject
{
    Q_OBJECT
private slots:
    void roundHalfEven_data();
    void roundHalfEven();
    void pictureRect_data();
    void pictureRect();
    void fittedInside_data();
    void fittedInside();
};

// The values ending in .5 are exact in binary, so they are true ties and not near misses.
void TestPrintLayout::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");
    // Ordinary rounding such as qRound would give 2401 here; a tie goes to the even 2400 instead.
    QTest::newRow("half down to even") << 2400.5 << qint64(2400);
    QTest::newRow("half up to even") << 2401.5 << qint64(2402);
    QTest::newRow("zero point five") << 0.5 << qint64(0);
    QTest::newRow("one point five") << 1.5 << qint64(2);
    // Only an exact tie looks at even or odd; the slightest excess rounds to the nearest number,
    // here an odd one.
    QTest::newRow("just above a half") << 2400.5000001 << qint64(2401);
    QTest::newRow("just below a half") << 2401.4999999 << qint64(2401);
    QTest::newRow("negative half") << -2.5 << qint64(-2);
    QTest::newRow("whole") << 3840.0 << qint64(3840);
    // NaN must give a defined 0, since converting it to an integer is undefined in C++.
    QTest::newRow("not a number") << qQNaN() << qint64(0);
}

void TestPrintLayout::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(printlayout::roundHalfEven(value), rounded);
}

// `scale` is the share of the page width to fill, or of the page height once the picture would be
// too tall.
void TestPrintLayout::pictureRect_data()
{
    QTest::addColumn<QSize>("control");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("drawn");

    const QSize a4(4800, 6800);
    QTest::newRow("landscape jpeg at 80%") << QSize(500, 375) << a4 << 0.8 << QSize(3840, 2880);
    QTest::newRow("landscape jpeg at 100%") << QSize(500, 375) << a4 << 1.0 << QSize(4800, 3600);
    QTest::newRow("landscape jpeg at 60%") << QSize(500, 375) << a4 << 0.6 << QSize(2880, 2160);
    QTest::newRow("other format, fixed 500x400, 50%") << QSize(500, 400) << a4 << 0.5 << QSize(2400, 1920);
    // 4800 x 1.6 = 7680 > 6800: fitted by the page height times the scale.
    QTest::newRow("tall portrait falls back to height") << QSize(250, 400) << a4 << 1.0 << QSize(4250, 6800);
    // By width: 2400 wide and 9600 high, too tall. The fallback takes 6800 x 0.5 = 3400 as the
    // height and 3400 x 100 / 400 = 850 as the width.
    QTest::newRow("very tall portrait fallback at 50%") << QSize(100, 400) << a4 << 0.5 << QSize(850, 3400);
    // 3840 x 1.6 = 6144 still fits: no fallback, the width decides.
    QTest::newRow("portrait that fits at 80%") << QSize(250, 400) << a4 << 0.8 << QSize(3840, 6144);
    // 4800 x 425 / 300 is exactly 6800: the fallback is for heights above the page height, not for
    // an equal one.
    QTest::newRow("exactly the page height, no fallback") << QSize(300, 425) << a4 << 1.0 << QSize(4800, 6800);
    // The full width of 6800 would need a height of 6800 too, but the page has 4800, so the height
    // decides.
    QTest::newRow("landscape page, square picture") << QSize(400, 400) << QSize(6800, 4800) << 1.0 << QSize(4800, 4800);
    // Halves of the width and of the height go to the even neighbour.
    QTest::newRow("width half to even below") << QSize(500, 250) << QSize(4801, 6800) << 0.5 << QSize(2400, 1200);
    // 4803 x 0.5 = 2401.5 goes up to 2402, where the row before goes down from 2400.5 to 2400.
    QTest::newRow("width half to even above") << QSize(500, 250) << QSize(4803, 6800) << 0.5 << QSize(2402, 1201);
    QTest::newRow("height half to even below") << QSize(500, 250) << QSize(4801, 6800) << 1.0 << QSize(4801, 2400);
    QTest::newRow("height half to even above") << QSize(500, 250) << QSize(4803, 6800) << 1.0 << QSize(4803, 2402);
    // 6801 x 0.5 = 3400.5 becomes 3400, and a tenth of that is the width of 340.
    QTest::newRow("fallback height half to even") << QSize(100, 1000) << QSize(4800, 6801) << 0.5 << QSize(340, 3400);
    // A width of 0 leaves no ratio to compute with; an empty rectangle is expected.
    QTest::newRow("control without area") << QSize(0, 400) << a4 << 1.0 << QSize(0, 0);
    QTest::newRow("page without area") << QSize(500, 375) << QSize(0, 0) << 1.0 << QSize(0, 0);
}

void TestPrintLayout::pictureRect()
{
    QFETCH(QSize, control);
    QFETCH(QSize, page);
    QFETCH(double, scale);
    QFETCH(QSize, drawn);
    const QRect r = printlayout::pictureRect(control, page, scale);
    QCOMPARE(r.size(), drawn);
    // For an empty result only the size is fixed; its position is left open.
    if (!drawn.isEmpty())
        QCOMPARE(r.topLeft(), QPoint(0, 0));
}

// The picture keeps its shape, touches the area in at least one direction and sits at the area's
// top left corner, not in its middle.
void TestPrintLayout::fittedInside_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("drawn");
    const QRect fixed(0, 0, 2880, 2304); // the 500 x 400 area printed at 60%
    QTest::newRow("square in the 5:4 area") << QSize(300, 300) << fixed << QRect(0, 0, 2304, 2304);
    QTest::newRow("wide panorama") << QSize(800, 200) << fixed << QRect(0, 0, 2880, 720);
    // The height of 2304 is the limit, and half of it is the width: 1152.
    QTest::newRow("tall portrait") << QSize(300, 600) << fixed << QRect(0, 0, 1152, 2304);
    QTest::newRow("same shape fills it") << QSize(500, 400) << fixed << QRect(0, 0, 2880, 2304);
    // Enlarging is wanted: 2880 / 50 = 57.6, and 40 x 57.6 = 2304.
    QTest::newRow("small picture is enlarged") << QSize(50, 40) << fixed << QRect(0, 0, 2880, 2304);
    QTest::newRow("jpeg at its own shape") << QSize(500, 375) << QRect(0, 0, 3840, 2880) << QRect(0, 0, 3840, 2880);
    QTest::newRow("rounded to whole pixels") << QSize(3, 1) << QRect(0, 0, 1000, 1000) << QRect(0, 0, 1000, 333);
    // 1000 / 100000 is 0.01 of a pixel and would round to 0; a picture with an area still gets one
    // line.
    QTest::newRow("one line high at least") << QSize(100000, 1) << QRect(0, 0, 1000, 1000) << QRect(0, 0, 1000, 1);
    // Guards the offset: the square is limited by the height of 100 and starts at 10, 20 like its
    // area.
    QTest::newRow("area elsewhere") << QSize(100, 100) << QRect(10, 20, 200, 100) << QRect(10, 20, 100, 100);
    QTest::newRow("picture without area") << QSize(0, 10) << fixed << QRect();
    QTest::newRow("area without area") << QSize(10, 10) << QRect() << QRect();
}

void TestPrintLayout::fittedInside()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, area);
    QFETCH(QRect, drawn);
    // Compares position and size together, so the rows without an area must return exactly
    // QRect().
    QCOMPARE(printlayout::fittedInside(picture, area), drawn);
}

// A QCoreApplication is enough for arithmetic, so this test needs no display.
QTEST_GUILESS_MAIN(TestPrintLayout)
#include "tst_printlayout_core.moc"
