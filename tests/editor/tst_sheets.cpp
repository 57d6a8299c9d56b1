// Tests of "Blätter drucken": the button beside the name export, the choice of the sheet, the
// message naming entries without a picture, and the preview's pages printed into a PDF file.
#include "support/editorfixture.h"
#include "ui/stringgrid.h"

#include <QDir>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Clicks the print button of a real editor form, answers its dialogs from a script and reads the
// resulting PDF back. A test fills the grid, queues the sheet to choose and the answer to the
// preview, and only then clicks, since the dialogs take their answers from these queues. The
// pictures are read after the click has returned, so the tests wait for a preview or a message
// before they look at the file. Page count, paper size and number of images are what they compare.
struct Pdf
{
    int pages = 0;
    QSizeF mediaBox; // points
    int images = 0;
};

// Searches the raw bytes for markers instead of parsing the file. Latin-1 turns every byte into
// one character, so compressed streams in between do no harm. Text that does not start like a PDF
// gives the default result with 0 pages, which then fails the caller's comparison.
Pdf readPdf(const QString& path)
{
    Pdf pdf;
    const QString text = QString::fromLatin1(testsupport::readBytes(path));
    if (!text.startsWith("%PDF-"_L1))
        return pdf;
    // The look-ahead keeps out "/Type /Pages", the node that holds the page list; it would add one
    // to the count.
    static const QRegularExpression page(u"/Type\\s*/Page(?!s)"_s);
    pdf.pages = int(text.count(page));
    static const QRegularExpression media(u"/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"_s);
    // Takes the first box found, so the size is that of one page and is assumed to hold for the
    // document.
    if (const auto m = media.match(text); m.hasMatch())
        pdf.mediaBox = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    static const QRegularExpression image(u"/Subtype\\s*/Image"_s);
    pdf.images = int(text.count(image));
    return pdf;
}

// `named` entries, the first `withPicture` of them with a picture of their own.
void fillExercise(EditorFixture& f, int named, int withPicture)
{
    // A QVERIFY that fails in this helper leaves only the helper: the failure is recorded, but the
    // calling test goes on.
    QVERIFY(QDir().mkpath(f.world.path(u"Fotos/Vögel"_s)));
    for (int entry = 1; entry <= named; ++entry) {
        f.form.StringGrid1->setCell(1, entry, u"Vogel %1"_s.arg(entry));
        if (entry <= withPicture) {
            // The cell holds the path with backslashes while the file is written with slashes, so
            // printing also depends on the form translating stored paths.
            const QString stored = u"Fotos\\Vögel\\%1.png"_s.arg(entry);
            // Width and hue depend on the entry, so no two pictures are alike and a PDF writer has
            // no cause to store two of them as one image. Hue steps of 5 give 72 entries 72
            // different hues.
            QVERIFY(testsupport::writePicture(f.world.path(u"Fotos/Vögel/%1.png"_s.arg(entry)), 60 + entry, 40, "PNG",
                                              QColor::fromHsv(entry * 5 % 360, 200, 200)));
            f.form.StringGrid1->setCell(2, entry, stored);
        }
    }
}

// The preview is printed, into a PDF file; `page` is the printer's paper (empty: as the program set it).
void printInto(FakeDialogs& dialogs, const QString& pdf, const QPageSize& page = {})
{
    // Must be called before the button is clicked: it queues one accepted preview and sets what is
    // done with the printer while that preview is open.
    dialogs.previewAnswers.enqueue(true);
    // Path and paper are captured by value, because the function runs long after printInto has
    // returned.
    dialogs.onPreview = [pdf, page](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        if (page.isValid())
            printer.setPageSize(page);
    };
}

} // namespace

class TestSheets : public QObject
{
    Q_OBJECT
private slots:
    void buttonShowsWithTheNameExport();
    void cancelledChoicePrintsNothing();
    void printsTheChosenSheet_data();
    void printsTheChosenSheet();
    void entriesWithoutPictureAreNamedOnce();
    void exerciseWithoutPictureHasNoPreview();
    void laysOutOnThePrintersOwnPage();
};

// Button5 works as a switch: the first click shows the print button together with the name export,
// the second hides it again.
void TestSheets::buttonShowsWithTheNameExport()
{
    EditorFixture f(u"Vögel"_s);
    QVERIFY(!f.form.Button22->isVisible());
    QCOMPARE(f.form.Button22->text(), u"Blätter drucken"_s);
    QTest::mouseClick(f.form.Button5, Qt::LeftButton);
    QVERIFY(f.form.Button22->isVisible());
    QVERIFY(f.form.Button13->isVisible());
    // Beside the export, on the same row, clear of it.
    QCOMPARE(f.form.Button22->y(), f.form.Button13->y());
    QVERIFY(!f.form.Button22->geometry().intersects(f.form.Button13->geometry()));
    QTest::mouseClick(f.form.Button5, Qt::LeftButton);
    QVERIFY(!f.form.Button22->isVisible());
}

void TestSheets::cancelledChoicePrintsNothing()
{
    EditorFixture f(u"Vögel"_s);
    fillExercise(f, 3, 3);
    QTest::mouseClick(f.form.Button5, Qt::LeftButton);
    QTest::mouseClick(f.form.Button22, Qt::LeftButton); // unscripted: cancelled
    QCOMPARE(f.world.dialogs.chooseDialogs.size(), 1);
    // The second part of the recorded dialog is its list of choices. Their order matters beyond
    // this test: the numbers queued elsewhere are positions in it, 0 for cards, 1 for memory and 2
    // for the worksheet.
    const QStringList offered = f.world.dialogs.chooseDialogs.at(0).second;
    QCOMPARE(offered.size(), 3);
    QVERIFY(offered.at(0).startsWith(u"Bildkarten"_s));
    QVERIFY(offered.at(1).startsWith(u"Memorykarten zum Ausschneiden"_s));
    QVERIFY(offered.at(2).startsWith(u"Arbeitsblatt „Wie heißt das?“"_s));
    QCOMPARE(f.world.dialogs.previews, 0);
    QVERIFY(f.world.dialogs.allMessages().isEmpty());
}

// 13 entries need 3 pages on every sheet: 13 / 6 rounded up for cards and memory, and 13 / 8
// rounded up to 2 plus the answer page for the worksheet.
void TestSheets::printsTheChosenSheet_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("pages");
    QTest::newRow("cards, 13 entries") << 0 << 13 << 3;
    QTest::newRow("memory, 13 entries") << 1 << 13 << 3;
    QTest::newRow("worksheet, 13 entries and the answers") << 2 << 13 << 3;
    QTest::newRow("cards, all 72") << 0 << 72 << 12;
    QTest::newRow("worksheet, all 72") << 2 << 72 << 10;
}

void TestSheets::printsTheChosenSheet()
{
    QFETCH(int, choice);
    QFETCH(int, entries);
    QFETCH(int, pages);
    EditorFixture f(u"Vögel"_s);
    fillExercise(f, entries, entries);
    const QString pdf = f.elsewhere.filePath(u"blatt.pdf"_s);
    f.world.dialogs.choices.enqueue(choice);
    printInto(f.world.dialogs, pdf);
    QTest::mouseClick(f.form.Button5, Qt::LeftButton);
    QTest::mouseClick(f.form.Button22, Qt::LeftButton);
    // Holds only directly after the click, before the event loop runs again; a wait placed in
    // front of this line could let the reading finish and enable the button.
    QVERIFY(!f.form.Button22->isEnabled()); // while the pictures are read
    // QTRY_COMPARE keeps the event loop running until the preview has been shown, so the PDF is
    // complete when it is read below.
    QTRY_COMPARE(f.world.dialogs.previews, 1);
    QVERIFY(f.form.Button22->isEnabled());
    QVERIFY2(f.world.dialogs.allMessages().isEmpty(), qPrintable(f.world.dialogs.allMessages().join(u'\n')));
    const Pdf got = readPdf(pdf);
    QCOMPARE(got.pages, pages);
    // A4 portrait when no printer of the system brings its own paper.
    QCOMPARE(qRound(got.mediaBox.width()), 595);
    QCOMPARE(qRound(got.mediaBox.height()), 842);
    QCOMPARE(got.images, entries); // every picture once
    // The last dialog must belong to the editor form, so that it opens above it.
    QCOMPARE(f.world.dialogs.parents.constLast(), &f.form);
}

void TestSheets::entriesWithoutPictureAreNamedOnce()
{
    EditorFixture f(u"Vögel"_s);
    // Entry 4 is left with an empty picture cell; entry 5 gets a broken file below. Both must be
    // reported in one message.
    fillExercise(f, 5, 3);
    // A picture cell that names no readable picture counts as none.
    testsupport::writeBytes(f.world.path(u"Fotos/Vögel/kaputt.png"_s), "kein Bild");
    f.form.StringGrid1->setCell(2, 5, u"Fotos\\Vögel\\kaputt.png"_s);
    const QString pdf = f.elsewhere.filePath(u"blatt.pdf"_s);
    f.world.dialogs.choices.enqueue(1);
    printInto(f.world.dialogs, pdf);
    QTest::mouseClick(f.form.Button5, Qt::LeftButton);
    QTest::mouseClick(f.form.Button22, Qt::LeftButton);
    QTRY_COMPARE(f.world.dialogs.previews, 1);
    QCOMPARE(f.world.dialogs.informations,
             QStringList{u"Ohne Bild und daher nicht auf dem Blatt: Nr. 4 „Vogel 4“, Nr. 5 „Vogel 5“."_s});
    const Pdf got = readPdf(pdf);
    QCOMPARE(got.pages, 1);
    // Only the three readable pictures are printed; the name cards of the memory sheet add no
    // images.
    QCOMPARE(got.images, 3);
}

void TestSheets::exerciseWithoutPictureHasNoPreview()
{
    EditorFixture f(u"Vögel"_s);
    fillExercise(f, 4, 0);
    f.world.dialogs.choices.enqueue(0);
    QTest::mouseClick(f.form.Button5, Qt::LeftButton);
    QTest::mouseClick(f.form.Button22, Qt::LeftButton);
    // Waits for the message, as there is no preview to wait for. The preview counter is checked
    // after it, when the form has already decided.
    QTRY_COMPARE(f.world.dialogs.informations.size(), 1);
    QCOMPARE(f.world.dialogs.previews, 0);
    QCOMPARE(f.world.dialogs.informations,
             QStringList{u"Kein Eintrag der Übung hat ein Bild: für ein Blatt braucht es Einträge mit Bild."_s});
}

void TestSheets::laysOutOnThePrintersOwnPage()
{
    EditorFixture f(u"Vögel"_s);
    fillExercise(f, 8, 8);
    const QString pdf = f.elsewhere.filePath(u"letter.pdf"_s);
    f.world.dialogs.choices.enqueue(2);
    // The paper is changed while the preview is open, after the program has set up the printer, so
    // the pages have to be laid out for the size the printer has by then. Letter is 8.5 × 11
    // inches: 612 × 792 points.
    printInto(f.world.dialogs, pdf, QPageSize(QPageSize::Letter));
    QTest::mouseClick(f.form.Button5, Qt::LeftButton);
    QTest::mouseClick(f.form.Button22, Qt::LeftButton);
    QTRY_COMPARE(f.world.dialogs.previews, 1);
    const Pdf got = readPdf(pdf);
    QCOMPARE(got.pages, 2); // 8 pictures, then the answers
    QCOMPARE(qRound(got.mediaBox.width()), 612);
    QCOMPARE(qRound(got.mediaBox.height()), 792);
}

// Unlike the layout tests, these need a full GUI application, because the form and its buttons are
// real widgets.
QTEST_MAIN(TestSheets)
#include "tst_sheets.moc"
