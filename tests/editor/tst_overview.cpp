// "Übersicht" as a teacher uses it: the button, the PIN set in "Einstellungen", the table over a
// generated class, one topic's entries in colours, the CSV file and the printed pages.
#include "editor/overviewwindow.h"
#include "editor/tform1.h"
#include "editor/tform1_settings.h"
#include "exercise/folders.h"
#include "scores/overview.h"
#include "ui/formregistry.h"

#include "support/fakes.h"
#include "support/overviewset.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Holds a fake world and the main form built over it, driven by simulated clicks. The members are
// destroyed in reverse order, so the form goes first, while the registry and the world it was
// built with still exist. start() replaces only the form and the registry; the files and the
// logged dialogs in world carry over, which lets a test check what outlives a restart.
struct Editor
{
    FakeWorld world;
    FormRegistry forms;
    std::unique_ptr<TForm1> form;

    Editor() { start(); }
    void start()
    {
        // Dropped explicitly, because the assignment below would delete the old form only after
        // the new one had been built, and the registry is emptied in between.
        form.reset();
        forms = FormRegistry();
        const Folders folders = world.folders();
        form = std::make_unique<TForm1>(world.services, forms, folders,
                                        settings::load(folders.settingsFiles(), folders.share()), QStringList{});
        forms.add(form.get());
        form->show();
    }
    QString scores() const { return world.path(u"Scores"_s); }
    bool writeClass(int players, int topics, int entries)
    {
        // The same group word has to appear in the folder name damagedFilesAreListed() builds and
        // in the scan csvFile() compares with.
        return overviewset::write(scores(), players, topics, entries, u"schueler"_s);
    }
    // Gives null when there is no window or it is hidden, so pin() can read a refusal from the
    // pointer. Any PIN answer must be queued before the call, since the question comes up during
    // the click.
    OverviewWindow* open()
    {
        QTest::mouseClick(form->Button21, Qt::LeftButton);
        OverviewWindow* w = form->overviewWindow();
        return w && w->isVisible() ? w : nullptr;
    }
    // "Einstellungen": a PIN typed, or none, and "Speichern".
    void setPin(const QString& pin)
    {
        QTest::mouseClick(form->Button20, Qt::LeftButton);
        SettingsWindow* s = form->settingsWindow();
        // On failure this leaves only the helper: the test is marked as failed, but the caller
        // goes on with its next line.
        QVERIFY(s);
        if (pin.isEmpty()) {
            // Clicked only when unchecked, as a second click would take the tick away again. The
            // point lies near the left edge because the default, the middle of the widget, can
            // fall beside the box and its text when the widget is wider than both.
            if (!s->CheckBox5->isChecked())
                QTest::mouseClick(s->CheckBox5, Qt::LeftButton, {}, QPoint(10, s->CheckBox5->height() / 2));
        } else
            QTest::keyClicks(s->Edit1, pin);
        QTest::mouseClick(s->Button1, Qt::LeftButton);
        QVERIFY(!s->isVisible());
    }
    // A file that can't be opened gives empty bytes, on which the contains() checks for the PIN
    // key fail.
    QByteArray settingsBytes() const
    {
        QFile f(world.folders().settingsFiles().first());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

// Each test, and each row of pin(), builds its own Editor, so no files, settings or logged dialogs
// pass from one to the next.
class TestOverviewWindow : public QObject
{
    Q_OBJECT
private slots:
    void shownWithoutAPin();
    void playersTimesTopics();
    void oneTopicsEntriesInColours();
    void damagedFilesAreListed();
    void csvFile();
    void printed();
    void pin_data();
    void pin();
    void pinRemoved();
};

void TestOverviewWindow::shownWithoutAPin()
{
    Editor e;
    QVERIFY(e.form->Button21->isVisible());
    QCOMPARE(e.form->Button21->text(), u"Übersicht"_s);
    OverviewWindow* w = e.open();
    QVERIFY(w);
    QVERIFY(e.world.dialogs.pinQuestions.isEmpty());
    QCOMPARE(w->StringGrid1->rowCount(), 0); // nobody has played yet
    QCOMPARE(w->ComboBox1->currentText(), u"Alle Themen"_s);
    QVERIFY(!w->Label1->isVisible());
}

void TestOverviewWindow::playersTimesTopics()
{
    Editor e;
    QVERIFY(e.writeClass(3, 2, 4));
    OverviewWindow* w = e.open();
    QVERIFY(w);
    QCOMPARE(w->StringGrid1->rowCount(), 3);
    QCOMPARE(w->StringGrid1->columnCount(), 2);
    // The grid counts from 0 but the set numbers from 1, so index 1 is Kind 02 and Thema 02.
    QCOMPARE(w->StringGrid1->verticalHeaderItem(1)->text(), u"Kind 02"_s);
    QCOMPARE(w->StringGrid1->horizontalHeaderItem(1)->text(), u"Thema 02"_s);
    // Kind 01, Thema 01: 3 rounds, 7 of 12 right (the set's formulas).
    QCOMPARE(w->StringGrid1->item(0, 0)->text(), u"03.12.2026 Lernspiel: 21 von 24\n3 Spiele · 58 % richtig"_s);
    // 7 of 12 is 58.3 %, and the colour is that of the rounded 58 shown in the cell.
    QCOMPARE(w->StringGrid1->item(0, 0)->background().color(), OverviewWindow::rateColour(58));
    // Kind 02, Thema 01: one round.
    QVERIFY(w->StringGrid1->item(1, 0)->text().startsWith(u"01.12.2026 Lernspiel: 23 von 24\n1 Spiel · "_s));
    // "Alle Themen" plus the two topics.
    QCOMPARE(w->ComboBox1->count(), 3);
    // Played on meanwhile: the next opening reads anew.
    w->close();
    QVERIFY(e.writeClass(4, 2, 4));
    w = e.open();
    QVERIFY(w);
    QCOMPARE(w->StringGrid1->rowCount(), 4);
}

void TestOverviewWindow::oneTopicsEntriesInColours()
{
    Editor e;
    QVERIFY(e.writeClass(3, 2, 4));
    OverviewWindow* w = e.open();
    QVERIFY(w);
    w->ComboBox1->setFocus();
    // One step down from "Alle Themen" reaches the first topic, and the columns change from the
    // two topics to its four entries.
    QTest::keyClick(w->ComboBox1, Qt::Key_Down);
    QCOMPARE(w->ComboBox1->currentText(), u"Thema 01"_s);
    QCOMPARE(w->StringGrid1->columnCount(), 4);
    QCOMPARE(w->StringGrid1->horizontalHeaderItem(3)->text(), u"Eintrag 04"_s);
    for (int p = 1; p <= 3; ++p)
        for (int en = 1; en <= 4; ++en) {
            // The expected rate comes from the formulas the set is written with, so all twelve
            // cells are checked without a table of numbers. Both loops count from 1: p = 3 and en
            // = 4 is the cell at row 2, column 3.
            const int rate = overview::hitRate(overviewset::right(p, 1, en), overviewset::asked(p, 1, en));
            const QTableWidgetItem* cell = w->StringGrid1->item(p - 1, en - 1);
            QCOMPARE(cell->text(), u"%1 %"_s.arg(rate));
            QCOMPARE(cell->background().color(), OverviewWindow::rateColour(rate));
        }
    QCOMPARE(OverviewWindow::rateColour(0).hue(), 0);     // red
    QCOMPARE(OverviewWindow::rateColour(100).hue(), 120); // green
}

void TestOverviewWindow::damagedFilesAreListed()
{
    Editor e;
    QVERIFY(e.writeClass(2, 1, 4));
    QFile bad(learningrecord::fileOf(e.scores() + u"/Thema 01schuelerscore"_s, u"Kind 02"_s));
    // Opening for writing empties the record writeClass() made, so just these seven bytes remain.
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("kaputt\x01");
    bad.close();
    OverviewWindow* w = e.open();
    QVERIFY(w);
    QVERIFY(w->Label1->isVisible());
    QCOMPARE(w->Label1->text(), u"Nicht gezählt:\nDer Lernstand von „Kind 02“ zum Thema „Thema 01“ ist beschädigt."_s);
    // With a single topic the damaged record was the only one Kind 02 had, so the whole row is
    // gone.
    QCOMPARE(w->StringGrid1->rowCount(), 1);
}

void TestOverviewWindow::csvFile()
{
    Editor e;
    QVERIFY(e.writeClass(3, 2, 4));
    OverviewWindow* w = e.open();
    QVERIFY(w);
    const QString target = e.world.path(u"Uebersicht.csv"_s);
    // Queued before the click, because the file dialog is answered while the click is being
    // handled.
    e.world.dialogs.files.enqueue(target);
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    QCOMPARE(e.world.dialogs.fileDialogs.constLast().fileName, u"Uebersicht.csv"_s);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), overview::csv(overview::scan(e.scores(), u"schueler"_s)));
    QCOMPARE(e.world.dialogs.informations.constLast(),
             u"Die Übersicht ist als „%1“ gespeichert."_s.arg(QDir::toNativeSeparators(target)));

    // One topic: its entries go to the file.
    QTest::keyClick(w->ComboBox1, Qt::Key_Down);
    e.world.dialogs.files.enqueue(target);
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    QCOMPARE(e.world.dialogs.fileDialogs.constLast().fileName, u"Thema 01.csv"_s);
    // Still open from the first comparison; QFile refuses to open twice, and reopening reads the
    // new content from the start.
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The text starts with the UTF-8 byte order mark. A hex escape runs on over every following
    // hex digit, so "\xBF" ends here only because S is none; a heading starting with A to F would
    // need a split literal.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBFSpieler;Eintrag 01;Eintrag 02;Eintrag 03;Eintrag 04\r\nKind 01;"));

    // Cancelled: nothing written, nothing told.
    const qsizetype told = e.world.dialogs.informations.size();
    // Both queued names are used up, so the dialog has no file to give.
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    QCOMPARE(e.world.dialogs.informations.size(), told);
}

void TestOverviewWindow::printed()
{
    Editor e;
    QVERIFY(e.writeClass(3, 2, 4));
    OverviewWindow* w = e.open();
    QVERIFY(w);
    const QString pdf = e.world.path(u"Uebersicht.pdf"_s);
    // Turns the printer to a PDF file, so the pages can be checked without a real printer.
    e.world.dialogs.onPreview = [pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
    e.world.dialogs.previewAnswers.enqueue(true);
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    QCOMPARE(e.world.dialogs.previews, 1);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("%PDF"));
    const QString html = w->shownHtml();
    QVERIFY(html.contains(u"Kind 03"_s));
    QVERIFY(html.contains(u"Thema 02"_s));
    // 58 % is the cell of Kind 01 and Thema 01, as in playersTimesTopics(), which writes the same
    // set.
    QVERIFY(html.contains(OverviewWindow::rateColour(58).name()));
}

void TestOverviewWindow::pin_data()
{
    QTest::addColumn<QString>("typed"); // null: the PIN question cancelled
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("right") << u"4711"_s << true << QStringList{};
    QTest::newRow("wrong") << u"1234"_s << false << QStringList{u"Die PIN stimmt nicht."_s};
    QTest::newRow("empty") << u""_s << false << QStringList{u"Die PIN stimmt nicht."_s};
    // Null rather than typed text: the window stays shut, but without the message a wrong PIN
    // brings.
    QTest::newRow("cancelled") << QString() << false << QStringList{};
}

void TestOverviewWindow::pin()
{
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    QFETCH(QStringList, told);
    Editor e;
    e.setPin(u"4711"_s);
    // Only the salted hash is in the file, and it holds at the next start.
    const QByteArray ini = e.settingsBytes();
    QVERIFY(ini.contains("UebersichtPIN="));
    QVERIFY(!ini.contains("4711"));
    e.start();
    // Cleared after the restart, so that only messages from the opening below are compared with
    // the expected ones.
    e.world.dialogs.informations.clear();

    e.world.dialogs.pins.enqueue(typed);
    QCOMPARE(e.open() != nullptr, opens);
    QCOMPARE(e.world.dialogs.pinQuestions, QStringList{u"PIN für die Übersicht:"_s});
    QCOMPARE(e.world.dialogs.informations, told);
}

void TestOverviewWindow::pinRemoved()
{
    Editor e;
    e.setPin(u"4711"_s);
    const QByteArray withPin = e.settingsBytes();
    // Saved again with the field left empty: the PIN stays, hash and salt alike.
    QTest::mouseClick(e.form->Button20, Qt::LeftButton);
    QVERIFY(!e.form->settingsWindow()->CheckBox5->isChecked());
    QTest::mouseClick(e.form->settingsWindow()->Button1, Qt::LeftButton);
    // Comparing whole files also catches a PIN hashed again with a fresh salt, which would still
    // open the window.
    QCOMPARE(e.settingsBytes(), withPin);

    e.setPin(QString()); // "Übersicht ohne PIN"
    QVERIFY(e.settingsBytes().contains("UebersichtPIN=nein"));
    e.start();
    QVERIFY(e.open());
    // start() keeps the log, so this covers the whole test: setting and removing the PIN must not
    // have asked for it either.
    QVERIFY(e.world.dialogs.pinQuestions.isEmpty());
}

QTEST_MAIN(TestOverviewWindow)
#include "tst_overview.moc"
