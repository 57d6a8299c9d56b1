// Tests of the picture menu: copying the shown picture to the clipboard and printing it through
// the print dialog into a real PDF page, whose drawn picture is then measured.
#include "editor/tform1.h"
#include "support/fakes.h"
#include "support/testsupport.h"
#include "ui/formregistry.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTransform>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// What a PDF page shows of its pictures, read back from the file the print wrote.
struct PdfPage
{
    // Stays 0 when the file is no PDF, so a print that wrote nothing fails on the page count.
    int pages = 0;
    QSizeF mediaBox;          // points
    QList<QSize> imageSizes;  // pixel sizes of the image objects
    QList<QRectF> drawnRects; // where each image was drawn, in points from the top left corner
};

// Finds the object by its text, without the cross-reference table, and returns the bytes between
// "stream" and "endstream", inflated if the dictionary names FlateDecode. Empty when no such
// object with a stream is found.
QByteArray streamOf(const QByteArray& pdf, int objectNumber)
{
    // The leading blank or line start keeps object 5 from matching inside "15 0 obj". The lazy
    // group runs on to the first ">>" that is followed by "stream", so nested dictionaries don't
    // end it early.
    const QRegularExpression head(u"(?:^|\\s)%1 0 obj\\s*<<(.*?)>>\\s*stream\\r?\\n"_s.arg(objectNumber),
                                  QRegularExpression::DotMatchesEverythingOption);
    // Latin-1 gives one character per byte; only so are the match offsets also valid byte offsets
    // into pdf.
    const auto m = head.match(QString::fromLatin1(pdf));
    if (!m.hasMatch())
        return {};
    const qsizetype start = m.capturedEnd();
    const qsizetype end = pdf.indexOf("endstream", start);
    QByteArray data = pdf.mid(start, end - start);
    if (m.captured(1).contains("/FlateDecode"_L1)) {
        // qUncompress wants the unpacked length as four big-endian bytes ahead of the zlib data,
        // which a PDF stream does not have. For 300 packed bytes the prefix says 3424.
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(quint32(data.size() * 8 + 1024), sized.data()); // a first guess; grown as needed
        data = qUncompress(sized + data);
    }
    return data;
}

// Follows q/Q/cm through the content stream and records where each image is drawn.
QList<QRectF> drawnImages(const QByteArray& content, double pageHeight)
{
    QList<QRectF> rects;
    QList<QTransform> stack;
    QTransform ctm;
    QList<double> operands;
    // simplified() turns line breaks and runs of blanks into single blanks, so split yields no
    // empty tokens.
    const auto tokens = content.simplified().split(' ');
    for (const QByteArray& t : tokens) {
        bool isNumber = false;
        const double v = t.toDouble(&isNumber);
        if (isNumber) {
            // PDF writes operands before their operator, so numbers are gathered until the
            // operator arrives.
            operands << v;
            continue;
        }
        if (t == "q") {
            stack << ctm;
        } else if (t == "Q" && !stack.isEmpty()) {
            ctm = stack.takeLast();
        } else if (t == "cm" && operands.size() >= 6) {
            const auto o = operands.mid(operands.size() - 6);
            // The new matrix goes on the left: it applies first, then the one in force. With a
            // scale of 0.06 in force, "3840 0 0 2880 0 0 cm" makes an image 230.4 x 172.8 points
            // large.
            ctm = QTransform(o[0], o[1], o[2], o[3], o[4], o[5]) * ctm;
        } else if (t == "Do") {
            // PDF paints an image into the unit square, so the mapped unit square is the place on
            // the page.
            const QRectF r = ctm.mapRect(QRectF(0, 0, 1, 1));
            // PDF counts y upwards from the bottom edge, so r.bottom() is the image's upper edge.
            // On a page 408 points high, an image from y 235.2 to 408 gets top 0.
            rects << QRectF(r.left(), pageHeight - r.bottom(), r.width(), r.height());
        }
        // A name such as "/Im0" is itself an operand and leaves the numbers alone; an operator has
        // used them up.
        if (!t.startsWith('/'))
            operands.clear();
    }
    return rects;
}

// Reads the page by searching the file's text, so it depends on the dictionaries being stored
// uncompressed. Whatever is not found keeps its default: no pages, an empty size, empty lists.
PdfPage readPdf(const QString& path)
{
    PdfPage page;
    const QByteArray pdf = testsupport::readBytes(path);
    if (!pdf.startsWith("%PDF-"))
        return page;
    const QString text = QString::fromLatin1(pdf);
    // The lookahead leaves out "/Type /Pages", the page tree node, which would otherwise count as
    // a page.
    static const QRegularExpression pageObject(u"/Type\\s*/Page(?!s)"_s);
    page.pages = int(text.count(pageObject));
    static const QRegularExpression media(u"/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"_s);
    if (const auto m = media.match(text); m.hasMatch())
        page.mediaBox = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    static const QRegularExpression image(u"/Subtype\\s*/Image\\s*/Width\\s+(\\d+)\\s*/Height\\s+(\\d+)"_s);
    for (auto it = image.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        page.imageSizes << QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }
    // Takes only the first content reference, enough for a print of one page. The media box must
    // be read before this, because its height turns the y axis round.
    static const QRegularExpression contents(u"/Contents\\s+(\\d+)\\s+0\\s+R"_s);
    if (const auto m = contents.match(text); m.hasMatch())
        page.drawnRects = drawnImages(streamOf(pdf, m.captured(1).toInt()), page.mediaBox.height());
    return page;
}

// One point is 1200 / 72 printer pixels, so the page of 4800 x 6800 used below is exactly 288 x
// 408 points.
constexpr int kDpi = 1200;

// Sends the print into a PDF whose printable area is the whole page, `pagePixels` at kDpi.
void printInto(FakeDialogs& dialogs, const QString& pdfPath, QSize pagePixels)
{
    // Call this before the print action is triggered: the answer and the callback wait in the fake
    // dialogs until then. The lambda copies the path and the size because it runs after this
    // function has returned.
    dialogs.printAnswers.enqueue(true);
    dialogs.onPrint = [pdfPath, pagePixels](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        printer.setResolution(kDpi);
        const QSizeF points(pagePixels.width() * 72.0 / kDpi, pagePixels.height() * 72.0 / kDpi);
        // ExactMatch keeps Qt from swapping the size for a similar standard format, and the empty
        // margins make the printable area equal to the page. Either deviation would shift the
        // rectangles measured later.
        printer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                          QPageLayout::Portrait, QMarginsF()));
    };
}

// Shows the picture of entry 1 the way the program does after a load.
void showPicture(FakeWorld& world, TForm1& form, const QString& stored, QSize size, const char* format)
{
    // `stored` has to name a file in this folder, since no other one is made. It keeps the
    // backslashes of the grid, which are turned into slashes for the disk only.
    QVERIFY(QDir().mkpath(world.path(u"Fotos/Bäume"_s)));
    QVERIFY(testsupport::writePicture(world.path(QString(stored).replace('\\', '/')), size.width(), size.height(),
                                      format, Qt::darkRed));
    // Row 1 is the first entry; column 1 holds its name and column 2 its picture. Both must be set
    // before the click, which makes the form show the picture.
    form.StringGrid1->setCell(1, 1, u"Eiche"_s);
    form.StringGrid1->setCell(2, 1, stored);
    form.Button11->click();
    QVERIFY(form.Image2->hasPicture());
}

} // namespace

// Drives the form's menu actions against fake dialogs. Each test builds its own world, registry
// and form, so of the things used here only the system clipboard outlives a test.
class TestPrint : public QObject
{
    Q_OBJECT
private slots:
    void copyPutsThePictureOnTheClipboard();
    void rightClickOpensThePictureMenu();
    void printDrawsAtTheTopLeftCorner_data();
    void printDrawsAtTheTopLeftCorner();
};

// Triggers the copy action directly, without opening the menu, and reads the image back from the
// clipboard.
void TestPrint::copyPutsThePictureOnTheClipboard()
{
    FakeWorld world;
    FormRegistry registry;
    TForm1 form(world.services, registry, world.folders(), world.appSettings(), {});
    showPicture(world, form, u"Fotos\\Bäume\\Eiche.png"_s, QSize(120, 90), "PNG");
    // Without this, an image left there earlier could let the test pass.
    QApplication::clipboard()->clear();
    form.MenuItem1->trigger();
    const QImage copied = QApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(120, 90));
    // An exact colour can be asked for because PNG is lossless; a JPEG would need a tolerance.
    QCOMPARE(copied.pixelColor(60, 45), QColor(Qt::darkRed));
}

// Checks that the menu opens over the picture, and that the captions of the menu and its print
// submenu appear in the expected order.
void TestPrint::rightClickOpensThePictureMenu()
{
    FakeWorld world;
    FormRegistry registry;
    TForm1 form(world.services, registry, world.folders(), world.appSettings(), {});
    showPicture(world, form, u"Fotos\\Bäume\\Eiche.jpg"_s, QSize(200, 150), "JPG");
    form.show();
    // The event carries the position twice, within the picture and on the screen; both have to
    // mean the same point.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), form.Image2->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(form.Image2, &event);
    // Polls instead of checking once, as the popup may become visible only after further events.
    QTRY_VERIFY(form.PopupMenu1->isVisible());
    QStringList captions;
    for (const QAction* a : form.PopupMenu1->actions())
        captions << a->text();
    QCOMPARE(captions, (QStringList{u"kopieren"_s, u"drucken"_s, u"Bild drehen"_s, u"Programmende"_s}));
    QVERIFY(form.MenuItem8->isEnabled()); // the shown picture is there to be turned
    QStringList printCaptions;
    for (const QAction* a : form.MenuItem3->menu()->actions())
        printCaptions << a->text();
    QCOMPARE(printCaptions, (QStringList{u"100% Seitenbreite"_s, u"80%"_s, u"60%"_s, u"50%"_s}));
    form.PopupMenu1->hide();
}

// Each row names the menu item, the stored picture, its pixel size, the page and the expected
// rectangle.
void TestPrint::printDrawsAtTheTopLeftCorner_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QRect>("drawn"); // printer pixels

    // 4800 x 0.8 = 3840 wide, and 3840 x 375 / 500 = 2880 high.
    QTest::newRow("landscape jpeg at 80%") << u"MenuItem5"_s << u"Fotos\\Bäume\\Eiche.jpg"_s << QSize(500, 375)
                                           << QSize(4800, 6800) << QRect(0, 0, 3840, 2880);
    // By width the height would be 4800 x 400 / 250 = 7680, more than the 6800 of the page. So the
    // height becomes 6800 and the width 6800 x 250 / 400 = 4250.
    QTest::newRow("tall jpeg at 100% fitted by height")
        << u"MenuItem4"_s << u"Fotos\\Bäume\\Pappel.jpg"_s << QSize(250, 400) << QSize(4800, 6800)
        << QRect(0, 0, 4250, 6800);
    // Other formats sit in a fixed 500 x 400 control: its shape decides the print rectangle
    // (2880 x 2304 at 60%), inside which the picture keeps its own.
    QTest::newRow("square png at 60%") << u"MenuItem6"_s << u"Fotos\\Bäume\\Blatt.png"_s << QSize(300, 300)
                                       << QSize(4800, 6800) << QRect(0, 0, 2304, 2304);
    // The control's shape gives 4800 x 3840; a picture four times as wide as high fills the width
    // there and is 1200 high.
    QTest::newRow("wide png at 100%") << u"MenuItem4"_s << u"Fotos\\Bäume\\Zweig.png"_s << QSize(400, 100)
                                      << QSize(4800, 6800) << QRect(0, 0, 4800, 1200);
    // Shown at 500 x 250, printed from its file with all its pixels.
    QTest::newRow("large png at 100%") << u"MenuItem4"_s << u"Fotos\\Bäume\\Wald.png"_s << QSize(2000, 1000)
                                       << QSize(4800, 6800) << QRect(0, 0, 4800, 2400);
    QTest::newRow("landscape jpeg at 50%") << u"MenuItem7"_s << u"Fotos\\Bäume\\Eiche.jpg"_s << QSize(500, 375)
                                           << QSize(4800, 6800) << QRect(0, 0, 2400, 1800);
}

// Runs a print from the menu item to the finished file and measures the result in printer pixels,
// the unit of the expected rectangle.
void TestPrint::printDrawsAtTheTopLeftCorner()
{
    QFETCH(QString, item);
    QFETCH(QString, stored);
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, page);
    QFETCH(QRect, drawn);

    FakeWorld world;
    FormRegistry registry;
    TForm1 form(world.services, registry, world.folders(), world.appSettings(), {});
    const bool jpeg = stored.endsWith(".jpg"_L1);
    showPicture(world, form, stored, pictureSize, jpeg ? "JPG" : "PNG");
    const QString pdf = world.path(u"druck.pdf"_s);
    printInto(world.dialogs, pdf, page);

    // The data rows hold object names, so the action is looked up by name; a misspelt one ends the
    // test here and not in a null pointer.
    auto* action = form.findChild<QAction*>(item);
    QVERIFY(action);
    action->trigger();

    QVERIFY(world.dialogs.printAnswers.isEmpty()); // the dialog was asked
    const PdfPage printed = readPdf(pdf);
    QCOMPARE(printed.pages, 1);
    QCOMPARE(printed.mediaBox.toSize(), (page * 72 / kDpi));
    // The image in the PDF must have the file's own pixel count. A print of the reduced display
    // copy would show up here even with a correct rectangle.
    QCOMPARE(printed.imageSizes, QList<QSize>{pictureSize});
    QCOMPARE(printed.drawnRects.size(), 1);
    const QRectF got = printed.drawnRects.constFirst();
    // Back from points to printer pixels: 230.4 points x 1200 / 72 = 3840.
    const QRectF gotPixels(got.topLeft() * kDpi / 72.0, got.size() * kDpi / 72.0);
    // Not a place on the page: the rectangle merely carries the four differences in x, y, width
    // and height.
    const QRectF diff(gotPixels.topLeft() - QPointF(drawn.topLeft()), gotPixels.size() - QSizeF(drawn.size()));
    // The PDF keeps the matrix with nine decimals: a fraction of a printer pixel.
    if (qAbs(diff.x()) > 0.5 || qAbs(diff.y()) > 0.5 || qAbs(diff.width()) > 0.5 || qAbs(diff.height()) > 0.5)
        QFAIL(qPrintable(u"drawn at %1,%2 %3x%4 printer pixels"_s.arg(gotPixels.x())
                             .arg(gotPixels.y())
                             .arg(gotPixels.width())
                             .arg(gotPixels.height())));
}

// Creates a QApplication, which the form, its menus and the clipboard need.
QTEST_MAIN(TestPrint)
#include "tst_print.moc"
