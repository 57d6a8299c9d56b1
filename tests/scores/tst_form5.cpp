// Tests of the score window through its controls: showing and loading, adding a result, where
// typing lands, saving and closing, and what happens when loading or saving fails.
#include "editor/tform1.h"
#include "exercise/grid.h"
#include "exercise/gridtext.h"
#include "exercise/settings.h"
#include "platform/formstyle.h"
#include "scores/scorefile.h"
#include "scores/scrambler.h"
#include "scores/tform5.h"
#include "support/fakes.h"
#include "support/testsupport.h"
#include "ui/formregistry.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The main window and the score window, created in the program's order.
struct Windows
{
    // The order of the members matters: they are destroyed in reverse, so the score window goes
    // before the main window whose exercise and settings it was given, and both go before the
    // registry and the fake world.
    FakeWorld world;
    FormRegistry forms;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm5> form5;

    // `settingsFile`: the content of Namfindel.ini when the program starts; none when empty.
    explicit Windows(const QByteArray& settingsFile = {})
    {
        // Must happen before the main window is made, which receives the settings;
        // seedComesFromTheSettings() relies on this.
        if (!settingsFile.isEmpty())
            QVERIFY(testsupport::writeBytes(world.path(settings::fileName), settingsFile));
        form1 = std::make_unique<TForm1>(world.services, forms, world.folders(), world.appSettings(), QStringList{});
        forms.add(form1.get());
        form5 = std::make_unique<TForm5>(world.services, forms, form1->exercise(), form1->appSettings());
        forms.add(form5.get());
        // This field holds the topic, which becomes part of the score file's name; scoreFile() has
        // the same topic as its default.
        form1->Edit3->setText(u"Vögel"_s);
        form1->show();
    }

    StringGrid& grid() { return *form5->StringGrid1; }
    QString cell(int col, int row) { return grid().cell(col, row); }
    // Topic and user are joined without a separator, so the defaults give
    // "Scores/Vögelschuelerscore".
    QString scoreFile(const QString& topic = u"Vögel"_s, const QString& user = u"schueler"_s) const
    {
        return world.path(u"Scores/"_s + topic + user + u"score"_s);
    }
    // What the learner types goes to the window's focus widget.
    void type(const QString& text)
    {
        // The window's own focus widget is known even while the window is not active. It is looked
        // up once per call, so all characters go to the same widget even if the first one opens an
        // editor.
        QWidget* focus = form5->focusWidget();
        QVERIFY(focus);
        for (const QChar ch : text) {
            // QTest::keyClick() takes plain ASCII characters; a letter such as "ö" is sent as a
            // key event that carries its text.
            if (ch.unicode() < 0x80)
                QTest::keyClick(focus, char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    // A click lands on whatever is on top there: the open cell editor or the grid.
    void clickCell(int col, int row)
    {
        // Row 0 of the table is the heading and no row of the model, so table row 1 is model row
        // 0. The rectangle is in viewport coordinates, as is childAt() below.
        const QPoint at = grid().visualRect(grid().grid().index(row - 1, col)).center();
        QWidget* target = grid().viewport()->childAt(at);
        if (target)
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid().viewport(), at));
        else
            QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, at);
        // Lets work that the click has queued, such as closing an editor, finish before the caller
        // looks at the grid.
        QCoreApplication::processEvents();
    }
    void writeScoreFile(const Grid& table, const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Scrambled with the default seed, so a window started without a seed of its own in the
        // settings can read it.
        QVERIFY(testsupport::writeBytes(path, scorefile::fileBytesFromTable(table, settings::defaultScrambleSeed)));
    }
    // The whole table with headings and labels, as bytes, so that two snapshots show a change in
    // any cell.
    QList<QByteArrayList> cells()
    {
        QList<QByteArrayList> rows;
        for (int r = 0; r < grid().rowCountTotal(); ++r) {
            QByteArrayList row;
            for (int c = 0; c < grid().colCount(); ++c)
                row << grid().grid().cellBytes(c, r);
            rows << row;
        }
        return rows;
    }
};

// A stored table whose three lists are full: result "k r" and name "n k r" in place r.
void fullLists(Grid& t)
{
    scorefile::setEmptyLists(t);
    // Columns 1, 3 and 5 hold the results, and the column to the right of each holds the names.
    // Row 2 of the middle list becomes "3 2" and "n 3 2".
    for (int k : {1, 3, 5})
        for (int r = 1; r <= 15; ++r) {
            t.setCell(k, r, u"%1 %2"_s.arg(k).arg(r));
            t.setCell(k + 1, r, u"n %1 %2"_s.arg(k).arg(r));
        }
}

QList<QByteArray> fileLines(const QString& path)
{
    // A file that ends in a line break leaves an empty last piece, which is no line. Carriage
    // returns stay on the lines.
    QList<QByteArray> lines = testsupport::readBytes(path).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Each test makes its own Windows, so files, settings, user name and recorded dialogs do not carry
// over from one test to the next.
class TestForm5 : public QObject
{
    Q_OBJECT
private slots:
    void design();
    void addResultMovesOnlyItsList_data();
    void addResultMovesOnlyItsList();
    void typingLandsInTheNameCellOnly();
    void otherNameCellsOfPlaceOneTakeTyping();
    void addingWhileOpenDoesNotReload();
    void secondResultOfTheSameListWhileOpen();
    void saveAndCloseWritesHidesAndReturns();
    void showingAgainReloadsTheFile();
    void topicWithoutFileStartsEmpty();
    void titlesOfAResult_data();
    void titlesOfAResult();
    void topicWithoutFileKeepsTitlesAndLabels();
    void twoUsersTwoFiles();
    void seedComesFromTheSettings();
    void failedSaveKeepsWindowAndTable_data();
    void failedSaveKeepsWindowAndTable();
    void closeShortcutsSaveOrStayOpen();
    void escapeDoesNotHide();
    void typingGoesOnAfterReturnOrEscape_data();
    void typingGoesOnAfterReturnOrEscape();
    void failedLoadGivesUsableEmptyLists();
    void unreadFileIsNotOverwritten();
    void refusedTopicReadsAndWritesNothing();
    void damagedFileLoadsAndSavesWellFormed();
    void failedSaveDoesNotHoldTheEnd_data();
    void failedSaveDoesNotHoldTheEnd();
    void nameCellTakesTheKeysAgain();
};

void TestForm5::design()
{
    Windows w;
    TForm5& f = *w.form5;
    QCOMPARE(f.windowTitle(), u"Scores"_s);
    QCOMPARE(f.size(), QSize(977, 516));
    QVERIFY(f.isHidden());
    QVERIFY(f.windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(!(f.windowFlags() & Qt::WindowCloseButtonHint));
    // Nothing to minimise it to and no room to grow: it stays centred over the main window.
    QVERIFY(!(f.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(f.StringGrid1->geometry(), QRect(8, 80, 960, 360));
    QCOMPARE(f.Button1->geometry(), QRect(640, 464, 224, 33));
    QCOMPARE(f.Button1->text(), u"Speichern und schließen"_s);
    QCOMPARE(f.Label1->text(), u"Trage deinen Namen ein!"_s);
    QCOMPARE(f.Label1->pos(), QPoint(352, 0));
    QCOMPARE(f.Label1->font().pixelSize(), 19);
    QVERIFY(f.Label1->font().bold());
    QCOMPARE(f.StringGrid1->font().families().first(), u"Arial Narrow"_s);
    QCOMPARE(f.StringGrid1->font().pixelSize(), 13);

    QCOMPARE(w.grid().colCount(), 7);
    QCOMPARE(w.grid().rowCountTotal(), 16);
    // The design's title begins with three blanks. The multiple choice game writes its own title
    // without them, a difference that titlesOfAResult() checks.
    QCOMPARE(w.grid().model()->headerData(1, Qt::Horizontal).toString(), u"   Multiple Choice"_s);
    QCOMPARE(w.grid().model()->headerData(3, Qt::Horizontal).toString(), u"Lernspiel"_s);
    QCOMPARE(w.grid().model()->headerData(5, Qt::Horizontal).toString(), u"Memory"_s);
    // The vertical header counts from 0, so section 0 labels place 1. One-digit labels have a
    // leading blank to line up with "15.".
    QCOMPARE(w.grid().model()->headerData(0, Qt::Vertical).toString(), u" 1."_s);
    QCOMPARE(w.grid().model()->headerData(14, Qt::Vertical).toString(), u"15."_s);
    // Column 0 holds the place labels, which the vertical header shows already.
    QVERIFY(w.grid().isColumnHidden(0));
    QCOMPARE(w.grid().verticalHeader()->width(), 30);
    // Six columns of 150 pixels and 30 for the labels make 930, which fits into the grid's width
    // of 960.
    for (int c = 1; c <= 6; ++c)
        QCOMPARE(w.grid().columnWidth(c), 150);
    // All 15 places are in view without scrolling.
    const QRect last = w.grid().visualRect(w.grid().grid().index(14, 6));
    QVERIFY(w.grid().viewport()->rect().contains(last));
    // Creating the window touches no file.
    QVERIFY(!QFileInfo::exists(w.world.path(u"Scores"_s)));
}

void TestForm5::addResultMovesOnlyItsList_data()
{
    QTest::addColumn<ScoreList>("list");
    // The column of the list's results; its names stand in k + 1.
    QTest::addColumn<int>("k");
    QTest::newRow("multiple choice") << ScoreList::MultipleChoice << 1;
    QTest::newRow("find game") << ScoreList::FindGame << 3;
    QTest::newRow("memory") << ScoreList::Memory << 5;
}

void TestForm5::addResultMovesOnlyItsList()
{
    QFETCH(ScoreList, list);
    QFETCH(int, k);
    Windows w;
    Grid stored;
    fullLists(stored);
    w.writeScoreFile(stored, w.scoreFile());

    w.form5->addResult(list, u"31.12.26, 5 von 6"_s);

    QVERIFY(w.form5->isVisible());
    // The two windows trade the stay-on-top style: whichever the learner is to work in has it and
    // the other is normal.
    QCOMPARE(formStyle(w.form5.get()), FormStyle::SystemStayOnTop);
    QCOMPARE(formStyle(w.form1.get()), FormStyle::Normal);
    QCOMPARE(w.form5->size(), QSize(977, 516)); // not the main window's size
    // A few pixels are allowed for rounding and window frames.
    QVERIFY((w.form5->frameGeometry().center() - w.form1->frameGeometry().center()).manhattanLength() <= 4);
    QCOMPARE(w.cell(k, 1), u"31.12.26, 5 von 6"_s);
    QCOMPARE(w.cell(k + 1, 1), QString());
    // Places 1 to 14 have moved down by one and the old place 15 has dropped out: row 15 now shows
    // "k 14".
    for (int r = 2; r <= 15; ++r) {
        QCOMPARE(w.cell(k, r), u"%1 %2"_s.arg(k).arg(r - 1));
        QCOMPARE(w.cell(k + 1, r), u"n %1 %2"_s.arg(k).arg(r - 1));
    }
    // The two other lists must still match the file in all their places.
    for (int other : {1, 3, 5}) {
        if (other == k)
            continue;
        for (int r = 1; r <= 15; ++r) {
            QCOMPARE(w.cell(other, r), stored.cell(other, r));
            QCOMPARE(w.cell(other + 1, r), stored.cell(other + 1, r));
        }
    }
    // The place labels stay where they are while the results move.
    QCOMPARE(w.cell(0, 15), u"15."_s);
    // The name cell of the new result is current with its editor open, so the learner can type at
    // once.
    QCOMPARE(w.grid().currentCol(), k + 1);
    QCOMPARE(w.grid().currentRow(), 1);
    QVERIFY(w.grid().editing());
    QVERIFY(w.world.dialogs.errors.isEmpty());
}

void TestForm5::typingLandsInTheNameCellOnly()
{
    Windows w;
    w.form5->addResult(ScoreList::FindGame, u"31.12.26, S. 1 - alle richtig!"_s);
    w.type(u"Lea"_s);
    QCOMPARE(w.cell(4, 1), u"Lea"_s);

    // Taken after the name was typed; from here on, keys pressed elsewhere must leave the whole
    // table alone.
    const auto before = w.cells();
    struct Target
    {
        int col, row;
    };
    // Three result cells of place 1 and two name cells of lower places: neither kind may open an
    // editor.
    for (const Target t : {Target{3, 1}, Target{1, 1}, Target{4, 2}, Target{6, 3}, Target{5, 1}}) {
        w.clickCell(t.col, t.row);
        QCOMPARE(w.grid().currentCol(), t.col);
        QCOMPARE(w.grid().currentRow(), t.row);
        QVERIFY(!w.grid().editing());
        w.type(u"xq"_s);
        QCOMPARE(w.cells(), before);
    }
    // Leaving the open name cell by the arrow key does not take typing along either.
    w.clickCell(4, 1);
    // The key goes to the open editor, yet it is the grid that has to move on to row 2.
    QTest::keyClick(w.form5->focusWidget(), Qt::Key_Down);
    QCoreApplication::processEvents();
    QCOMPARE(w.grid().currentRow(), 2);
    QVERIFY(!w.grid().editing());
    w.type(u"zz"_s);
    QCOMPARE(w.cells(), before);
    // Back in the name cell, typing goes on there.
    w.clickCell(4, 1);
    QVERIFY(w.grid().editing());
    w.type(u"h"_s);
    // Just the last letter is checked, so it does not matter whether reopening the editor selects
    // the old name or puts the caret behind it.
    QVERIFY(w.cell(4, 1).endsWith(u'h'));
}

void TestForm5::otherNameCellsOfPlaceOneTakeTyping()
{
    Windows w;
    w.form5->addResult(ScoreList::MultipleChoice, u"31.12.26, 1 von 2"_s);
    // The name columns. The result was added to the first list, but the names of the other two
    // lists can be typed in place 1 as well.
    for (int col : {2, 4, 6}) {
        w.clickCell(col, 1);
        QVERIFY(w.grid().editing());
        QLineEdit* editor = qobject_cast<QLineEdit*>(w.form5->focusWidget());
        QVERIFY(editor);
        // Selecting the text makes typing replace whatever the cell held.
        editor->selectAll();
        w.type(u"Tom%1"_s.arg(col));
        QCOMPARE(w.cell(col, 1), u"Tom%1"_s.arg(col));
    }
}

void TestForm5::addingWhileOpenDoesNotReload()
{
    Windows w;
    w.form5->addResult(ScoreList::MultipleChoice, u"31.12.26, 4 von 4"_s);
    w.type(u"Mia"_s);
    // Another program writes the file meanwhile: the open window does not read it.
    Grid other;
    fullLists(other);
    w.writeScoreFile(other, w.scoreFile());

    w.form5->addResult(ScoreList::FindGame, u"31.12.26, S. 3 - alle richtig!"_s);
    QCOMPARE(w.cell(1, 1), u"31.12.26, 4 von 4"_s);
    QCOMPARE(w.cell(2, 1), u"Mia"_s);
    QCOMPARE(w.cell(3, 1), u"31.12.26, S. 3 - alle richtig!"_s);
    // An empty place 2 shows that the file was not loaded: fullLists() put "3 1" in place 1 of
    // this list, and the new result would have pushed it down to here.
    QCOMPARE(w.cell(3, 2), QString());
    QCOMPARE(w.grid().currentCol(), 4);
    w.type(u"Ole"_s);
    QCOMPARE(w.cell(4, 1), u"Ole"_s);
    QCOMPARE(w.cell(2, 1), u"Mia"_s);
}

void TestForm5::secondResultOfTheSameListWhileOpen()
{
    // The name cell stays current with its editor open; the new result must still start with
    // an empty name, and the name typed before moves down with its result.
    Windows w;
    w.form5->addResult(ScoreList::Memory, u"30 Klicks!"_s);
    w.type(u"Ida"_s);
    w.form5->addResult(ScoreList::Memory, u"28 Klicks!"_s);
    QCOMPARE(w.cell(5, 1), u"28 Klicks!"_s);
    QCOMPARE(w.cell(6, 1), QString());
    QCOMPARE(w.cell(5, 2), u"30 Klicks!"_s);
    QCOMPARE(w.cell(6, 2), u"Ida"_s);
    w.type(u"Ben"_s);
    QCOMPARE(w.cell(6, 1), u"Ben"_s);
    QCOMPARE(w.cell(6, 2), u"Ida"_s);
}

void TestForm5::saveAndCloseWritesHidesAndReturns()
{
    Windows w;
    w.form5->addResult(ScoreList::MultipleChoice, u"31.12.26, 7 von 9"_s);
    w.type(u"Jörg"_s);
    QTest::mouseClick(w.form5->Button1, Qt::LeftButton);

    QVERIFY(w.form5->isHidden());
    // The styles are traded back, and the main window itself has the focus instead of one of its
    // fields.
    QCOMPARE(formStyle(w.form5.get()), FormStyle::Normal);
    QCOMPARE(formStyle(w.form1.get()), FormStyle::SystemStayOnTop);
    QVERIFY(w.form1->isVisible());
    QCOMPARE(w.form1->focusWidget(), w.form1.get());
    QVERIFY(w.world.dialogs.errors.isEmpty());

    // The file holds the table, results scrambled; the grid stays plain.
    const QByteArray bytes = testsupport::readBytes(w.scoreFile());
    // The title row and 15 places.
    QCOMPARE(fileLines(w.scoreFile()).size(), 16);
    // Title and label cells are stored in plain text. Fields with a blank in them are quoted,
    // including the label " 1.".
    QVERIFY(bytes.startsWith(",\"Multiple Choice\",Name,Lernspiel,Name,Memory,Name\r\n\" 1.\","));
    const auto records = gridtext::parseRecords(bytes);
    // Records are indexed by row and then column. The expected bytes are made with the scrambler
    // itself, so this checks which cells are scrambled and with which seed.
    QCOMPARE(records[1][1], scrambler::scramble("31.12.26, 7 von 9", settings::defaultScrambleSeed));
    QCOMPARE(records[1][2], scrambler::scramble("Jörg", settings::defaultScrambleSeed));
    QCOMPARE(w.cell(2, 1), u"Jörg"_s);
}

void TestForm5::showingAgainReloadsTheFile()
{
    Windows w;
    w.form5->addResult(ScoreList::MultipleChoice, u"31.12.26, 7 von 9"_s);
    w.type(u"Jörg"_s);
    w.form5->Button1->click();
    QVERIFY(w.form5->isHidden());

    // The window was hidden, so the file is loaded before the result goes in; the saved result and
    // its name move down to place 2.
    w.form5->addResult(ScoreList::MultipleChoice, u"01.01.27, 8 von 9"_s);
    QCOMPARE(w.cell(1, 1), u"01.01.27, 8 von 9"_s);
    QCOMPARE(w.cell(1, 2), u"31.12.26, 7 von 9"_s);
    QCOMPARE(w.cell(2, 2), u"Jörg"_s);
    QCOMPARE(w.cell(1, 0), u"Multiple Choice"_s);
    QCOMPARE(w.cell(0, 1), u" 1."_s);
}

void TestForm5::topicWithoutFileStartsEmpty()
{
    Windows w;
    w.form5->addResult(ScoreList::MultipleChoice, u"31.12.26, 7 von 9"_s);
    w.type(u"Anna"_s);
    w.form5->Button1->click();
    // Kept to show at the end that work on another topic leaves this file untouched.
    const QByteArray fileA = testsupport::readBytes(w.scoreFile(u"Vögel"_s));

    w.form1->Edit3->setText(u"Bäume"_s);
    w.form5->addResult(ScoreList::FindGame, u"31.12.26, S. 1 - alle richtig!"_s);
    // The result and name of the topic before must not show up under the new one.
    QCOMPARE(w.cell(1, 1), QString());
    QCOMPARE(w.cell(2, 1), QString());
    QCOMPARE(w.cell(1, 0), u"Multiple Choice"_s); // the titles of the table before are kept
    QCOMPARE(w.cell(0, 15), u"15."_s);
    w.form5->Button1->click();

    // Read back from the file, not from the grid, to see that the new topic was stored with its
    // own result alone.
    Grid b;
    scorefile::tableFromFileBytes(b, testsupport::readBytes(w.scoreFile(u"Bäume"_s)), settings::defaultScrambleSeed);
    QCOMPARE(b.cell(3, 1), u"31.12.26, S. 1 - alle richtig!"_s);
    QCOMPARE(b.cell(1, 1), QString());
    QCOMPARE(testsupport::readBytes(w.scoreFile(u"Vögel"_s)), fileA);
}

void TestForm5::titlesOfAResult_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<ScoreList>("list");
    QTest::addColumn<QStringList>("titles");
    const QStringList design = scorefile::designTitles();
    // Without a file the multiple choice game puts in its own titles, while the other two leave
    // the design's titles standing.
    const QStringList game = {u"Multiple Choice"_s, u"Name"_s, u"Lernspiel"_s, u"Name"_s, u"Memory"_s, u"Name"_s};
    // Titles unlike both other sets, so it is clear that they come from the file; they win over
    // those the multiple choice game would write.
    const QStringList saved = {u"MC"_s, u"Wer"_s, u"Suchen"_s, u"Wer"_s, u"Paare"_s, u"Wer"_s};
    QTest::newRow("multiple choice, no file") << false << ScoreList::MultipleChoice << game;
    QTest::newRow("find game, no file") << false << ScoreList::FindGame << design;
    QTest::newRow("memory, no file") << false << ScoreList::Memory << design;
    QTest::newRow("multiple choice, file") << true << ScoreList::MultipleChoice << saved;
    QTest::newRow("find game, file") << true << ScoreList::FindGame << saved;
}

void TestForm5::titlesOfAResult()
{
    QFETCH(bool, withFile);
    QFETCH(ScoreList, list);
    QFETCH(QStringList, titles);
    Windows w;
    if (withFile) {
        Grid stored;
        fullLists(stored);
        // Must stay the same list as `saved` in titlesOfAResult_data().
        const QStringList saved = {u"MC"_s, u"Wer"_s, u"Suchen"_s, u"Wer"_s, u"Paare"_s, u"Wer"_s};
        for (int c = 1; c <= 6; ++c)
            stored.setCell(c, 0, saved.at(c - 1));
        w.writeScoreFile(stored, w.scoreFile());
    }
    w.form5->addResult(list, u"31.12.26, 1 von 1"_s);
    QCOMPARE(w.grid().colCount(), 7);
    QStringList shown;
    for (int c = 1; c <= 6; ++c) {
        shown << w.cell(c, 0);
        // The header above the grid must show what row 0 of the table holds.
        QCOMPARE(w.grid().model()->headerData(c, Qt::Horizontal).toString(), w.cell(c, 0));
    }
    QCOMPARE(shown, titles);
    QCOMPARE(w.cell(0, 1), u" 1."_s);
    const int k = list == ScoreList::MultipleChoice ? 1 : list == ScoreList::FindGame ? 3 : 5;
    QCOMPARE(w.cell(k, 1), u"31.12.26, 1 von 1"_s);
    // With a file the stored place 1, such as "3 1", has moved to place 2; without one there is
    // nothing to move.
    QCOMPARE(w.cell(k, 2), withFile ? u"%1 1"_s.arg(k) : QString());
    QCOMPARE(w.grid().columnWidth(1), 150); // the design widths survive the new column count
    QVERIFY(w.world.dialogs.errors.isEmpty());
}

void TestForm5::topicWithoutFileKeepsTitlesAndLabels()
{
    Windows w;
    Grid stored;
    fullLists(stored);
    // A title and a label that differ from the usual ones, to follow them from the first topic's
    // file into the second topic's table.
    stored.setCell(1, 0, u"MC"_s);
    stored.setCell(0, 3, u"Dritter"_s);
    w.writeScoreFile(stored, w.scoreFile());
    w.form5->addResult(ScoreList::FindGame, u"31.12.26, S. 3 - alle richtig!"_s);
    w.form5->Button1->click();
    QVERIFY(w.form5->isHidden());

    w.form1->Edit3->setText(u"Bäume"_s);
    w.form5->addResult(ScoreList::Memory, u"24 Klicks!"_s);
    QCOMPARE(w.cell(1, 0), u"MC"_s);
    QCOMPARE(w.cell(0, 3), u"Dritter"_s);
    QCOMPARE(w.cell(0, 15), u"15."_s);
    // All 90 result and name cells are looked at, and the new result is the one that may be
    // filled.
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 15; ++r)
            QCOMPARE(w.cell(c, r), c == 5 && r == 1 ? u"24 Klicks!"_s : QString());
}

void TestForm5::twoUsersTwoFiles()
{
    Windows w;
    w.form5->addResult(ScoreList::Memory, u"30 Klicks!"_s);
    w.form5->Button1->click();
    // Changed while the window is hidden: the next showing has to ask for the user again and load
    // that user's file.
    w.world.env.user = u"lehrerin"_s;
    w.form5->addResult(ScoreList::Memory, u"26 Klicks!"_s);
    QCOMPARE(w.cell(5, 2), QString()); // the other user's result is not in this list
    w.form5->Button1->click();
    QVERIFY(QFileInfo::exists(w.scoreFile(u"Vögel"_s, u"schueler"_s)));
    QVERIFY(QFileInfo::exists(w.scoreFile(u"Vögel"_s, u"lehrerin"_s)));
    QVERIFY(testsupport::readBytes(w.scoreFile(u"Vögel"_s, u"schueler"_s)) !=
            testsupport::readBytes(w.scoreFile(u"Vögel"_s, u"lehrerin"_s)));
}

void TestForm5::seedComesFromTheSettings()
{
    Windows w("[General]\nScoreSeed=4711\n"_ba);
    w.form5->addResult(ScoreList::MultipleChoice, u"31.12.26, 7 von 9"_s);
    w.form5->Button1->click();
    // The records are parsed but stay scrambled, so they can be compared with the scrambler's
    // output for this seed.
    auto records = gridtext::parseRecords(testsupport::readBytes(w.scoreFile()));
    QCOMPARE(records[1][1], scrambler::scramble("31.12.26, 7 von 9", 4711u));

    // A seed edited during the run is not taken: the table loaded with one seed is saved with it.
    QVERIFY(testsupport::writeBytes(w.world.path(settings::fileName), "[General]\nScoreSeed=99\n"));
    w.form5->addResult(ScoreList::MultipleChoice, u"x"_s);
    // Readable text after the reload means that 4711 was used for loading too, not the 99 now in
    // the file.
    QCOMPARE(w.cell(1, 2), u"31.12.26, 7 von 9"_s);
    w.form5->Button1->click();
    records = gridtext::parseRecords(testsupport::readBytes(w.scoreFile()));
    QCOMPARE(records[1][1], scrambler::scramble("x", 4711u));
    QCOMPARE(records[2][1], scrambler::scramble("31.12.26, 7 von 9", 4711u));
}

void TestForm5::failedSaveKeepsWindowAndTable_data()
{
    QTest::addColumn<bool>("folderBlocked");
    // The file cannot be written: reported, and the learner is back at the main window with the
    // table open behind it.
    QTest::newRow("a folder where the file goes") << false;
    // The folder Scores cannot be made: reported, and nothing else happens.
    QTest::newRow("a file where Scores goes") << true;
}

void TestForm5::failedSaveKeepsWindowAndTable()
{
    QFETCH(bool, folderBlocked);
    Windows w;
    w.form5->addResult(ScoreList::MultipleChoice, u"31.12.26, 7 von 9"_s);
    w.type(u"Jörg"_s);
    // The path where something of the wrong kind is put: a file in place of the folder Scores, or
    // a folder in place of the score file.
    const QString blocker = folderBlocked ? w.world.path(u"Scores"_s) : w.scoreFile();
    if (folderBlocked) // the showing made Scores; now something else stands in its place
        QVERIFY(QDir(blocker).removeRecursively() && testsupport::writeBytes(blocker, "no folder"));
    else
        QVERIFY(QDir().mkpath(blocker));
    // The snapshot holds readable text; a failed save that left scrambled bytes in the grid would
    // differ from it.
    const auto before = w.cells();

    QTest::mouseClick(w.form5->Button1, Qt::LeftButton);
    QCOMPARE(w.world.dialogs.errors.size(), 1);
    QVERIFY(w.world.dialogs.errors.first().contains(folderBlocked ? u"Scores"_s : u"Vögelschuelerscore"_s));
    QVERIFY(w.form5->isVisible());
    // A folder that cannot be made stops the save before the windows trade places; a file that
    // cannot be written stops it afterwards.
    QCOMPARE(formStyle(w.form5.get()), folderBlocked ? FormStyle::SystemStayOnTop : FormStyle::Normal);
    QCOMPARE(formStyle(w.form1.get()), folderBlocked ? FormStyle::Normal : FormStyle::SystemStayOnTop);
    QCOMPARE(w.cells(), before); // still plain, not scrambled

    // A result added to the open window brings it back on top, without loading.
    w.form5->addResult(ScoreList::Memory, u"30 Klicks!"_s);
    QCOMPARE(formStyle(w.form5.get()), FormStyle::SystemStayOnTop);
    QCOMPARE(formStyle(w.form1.get()), FormStyle::Normal);
    QCOMPARE(w.cell(2, 1), u"Jörg"_s);

    // Once the way is free, the same table is saved, scrambled exactly once.
    if (folderBlocked)
        QVERIFY(QFile::remove(blocker));
    else
        QVERIFY(QDir().rmdir(blocker));
    QTest::mouseClick(w.form5->Button1, Qt::LeftButton);
    QVERIFY(w.form5->isHidden());
    QCOMPARE(formStyle(w.form1.get()), FormStyle::SystemStayOnTop);
    Grid back;
    QString error;
    // Loading undoes the scrambling once. Had the failed attempt scrambled the table already,
    // readable text would not come out here.
    QVERIFY(scorefile::load(back, w.scoreFile(), settings::defaultScrambleSeed, &error));
    QCOMPARE(back.cell(2, 1), u"Jörg"_s);
    QCOMPARE(back.cell(1, 1), u"31.12.26, 7 von 9"_s);
    QCOMPARE(back.cell(5, 1), u"30 Klicks!"_s);
}

// Closing the window goes the same way as its button: a failed save refuses the close and a good
// one hides the window.
void TestForm5::closeShortcutsSaveOrStayOpen()
{
    Windows w;
    w.form5->addResult(ScoreList::FindGame, u"31.12.26, S. 2 - alle richtig!"_s);
    // A folder with the score file's name makes the save fail until it is removed.
    QVERIFY(QDir().mkpath(w.scoreFile()));
    QVERIFY(!w.form5->close()); // as by Alt+F4 or the window manager
    QVERIFY(w.form5->isVisible());
    QCOMPARE(w.world.dialogs.errors.size(), 1);

    QVERIFY(QDir().rmdir(w.scoreFile()));
    QVERIFY(w.form5->close());
    QVERIFY(w.form5->isHidden());
    QCOMPARE(formStyle(w.form1.get()), FormStyle::SystemStayOnTop);
    QVERIFY(QFileInfo(w.scoreFile()).isFile());
}

void TestForm5::escapeDoesNotHide()
{
    Windows w;
    w.form5->addResult(ScoreList::MultipleChoice, u"31.12.26, 1 von 1"_s);
    w.type(u"Kai"_s);
    // Escape is sent to the open editor, the window and the grid in turn, since each could handle
    // it in its own way.
    QTest::keyClick(w.form5->focusWidget(), Qt::Key_Escape);
    QTest::keyClick(w.form5.get(), Qt::Key_Escape);
    QTest::keyClick(w.form5->StringGrid1, Qt::Key_Escape);
    QVERIFY(w.form5->isVisible());
    QCOMPARE(w.cell(2, 1), QString()); // Escape takes back what the editor was given
    // Escape does not count as closing, so nothing may have been saved.
    QVERIFY(!QFileInfo::exists(w.scoreFile()));
}

void TestForm5::typingGoesOnAfterReturnOrEscape_data()
{
    QTest::addColumn<Qt::Key>("closing");
    QTest::addColumn<QString>("name");
    // Return keeps "Kai", so the letters typed next are added to it; Escape drops it, so just
    // those letters remain.
    QTest::newRow("Return") << Qt::Key_Return << u"Kaisa"_s;
    QTest::newRow("Escape") << Qt::Key_Escape << u"sa"_s;
}

void TestForm5::typingGoesOnAfterReturnOrEscape()
{
    QFETCH(Qt::Key, closing);
    QFETCH(QString, name);
    Windows w;
    w.form5->addResult(ScoreList::Memory, u"24 Klicks!"_s);
    // Active, as on a desktop: a closing editor hands the focus back to the grid only then.
    QApplication::setActiveWindow(w.form5.get());
    QVERIFY(w.form5->isActiveWindow());
    w.type(u"Kai"_s);
    QTest::keyClick(w.form5->focusWidget(), closing);
    QCoreApplication::processEvents(); // Return closes the editor a moment later
    QCOMPARE(w.form5->focusWidget(), w.form5->StringGrid1);
    // Two calls, because type() looks up the focus widget once per call: the "s" goes to the grid
    // and the "a" to the editor opened by it.
    w.type(u"s"_s); // opens the editor, which takes the next key
    w.type(u"a"_s);
    QCOMPARE(w.cell(6, 1), name);
    QCOMPARE(w.cell(5, 1), u"24 Klicks!"_s);
}

void TestForm5::failedLoadGivesUsableEmptyLists()
{
    Windows w;
    // Without a user name the score file's path cannot be formed, so both loading and saving have
    // to fail.
    w.world.env.userError = u"Der Benutzername konnte nicht ermittelt werden."_s;
    w.form5->addResult(ScoreList::MultipleChoice, u"31.12.26, 3 von 3"_s);
    // Told exactly once, with the reason as it was given.
    QCOMPARE(w.world.dialogs.errors, QStringList{u"Der Benutzername konnte nicht ermittelt werden."_s});
    QVERIFY(w.form5->isVisible());
    QCOMPARE(formStyle(w.form5.get()), FormStyle::SystemStayOnTop);
    QCOMPARE(w.cell(1, 1), u"31.12.26, 3 von 3"_s);
    QCOMPARE(w.cell(1, 0), u"Multiple Choice"_s); // written by the game, kept by the failed load
    QCOMPARE(w.cell(0, 1), u" 1."_s);
    w.type(u"Lu"_s);
    QCOMPARE(w.cell(2, 1), u"Lu"_s);

    // Saving needs the name as well; once it is known, the table goes into a new file.
    w.form5->Button1->click();
    // One message from the load and one from this save.
    QCOMPARE(w.world.dialogs.errors.size(), 2);
    QVERIFY(w.form5->isVisible());
    w.world.env.userError.clear();
    // No score file exists at the path now known, so the table may be stored.
    // unreadFileIsNotOverwritten() has the other case.
    w.form5->Button1->click();
    QVERIFY(w.form5->isHidden());
    Grid back;
    QString error;
    QVERIFY(scorefile::load(back, w.scoreFile(), settings::defaultScrambleSeed, &error));
    QCOMPARE(back.cell(2, 1), u"Lu"_s);
}

void TestForm5::unreadFileIsNotOverwritten()
{
    // The load could not tell whose file it was; the scores stored in it must survive a save.
    Windows w;
    Grid stored;
    fullLists(stored);
    w.writeScoreFile(stored, w.scoreFile());
    const QByteArray old = testsupport::readBytes(w.scoreFile());
    w.world.env.userError = u"kein Name"_s;
    w.form5->addResult(ScoreList::MultipleChoice, u"31.12.26, 3 von 3"_s);
    // The name is known again before the save, so a missing name is no longer the reason for
    // refusing it.
    w.world.env.userError.clear();
    w.form5->Button1->click();
    // The failed load and the refused save each told one.
    QCOMPARE(w.world.dialogs.errors.size(), 2);
    QVERIFY(w.world.dialogs.errors.last().contains(u"nicht überschrieben"_s));
    QVERIFY(w.form5->isVisible());
    QCOMPARE(testsupport::readBytes(w.scoreFile()), old);
}

void TestForm5::refusedTopicReadsAndWritesNothing()
{
    Windows w;
    // The name the topic below would reach if its backslash counted as a folder separator: one
    // level above Scores, with user and "score" added.
    QVERIFY(testsupport::writeBytes(w.world.path(u"xschuelerscore"_s), "outside"));
    w.form1->Edit3->setText(u"..\\x"_s);
    w.form5->addResult(ScoreList::MultipleChoice, u"31.12.26, 3 von 3"_s);
    QCOMPARE(w.world.dialogs.errors.size(), 1);
    QVERIFY(w.world.dialogs.errors.first().contains(u"Scores"_s));
    QCOMPARE(w.cell(1, 1), u"31.12.26, 3 von 3"_s);
    QCOMPARE(w.cell(1, 2), QString());
    w.form5->Button1->click();
    QCOMPARE(w.world.dialogs.errors.size(), 2);
    QVERIFY(w.form5->isVisible());
    QCOMPARE(testsupport::readBytes(w.world.path(u"xschuelerscore"_s)), "outside"_ba);
    // The refused topic must not leave a file under another name inside Scores either.
    QCOMPARE(QDir(w.world.path(u"Scores"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestForm5::damagedFileLoadsAndSavesWellFormed()
{
    Windows w;
    QDir().mkpath(w.world.path(u"Scores"_s));
    // More lines than the table has rows, more commas than it has columns, quotes opened in
    // mid-line and bytes that are not valid UTF-8.
    QByteArray damaged;
    for (int r = 0; r < 25; ++r)
        damaged += "a,b,\"c,d,e,f,g,h,i\r\n";
    damaged += "\xFF\xFE\x01,\"unclosed";
    QVERIFY(testsupport::writeBytes(w.scoreFile(), damaged));
    w.form5->addResult(ScoreList::Memory, u"40 Klicks!"_s);
    QVERIFY(w.world.dialogs.errors.isEmpty());
    // The table keeps its fixed shape whatever the file holds: 16 rows of 7 columns.
    QCOMPARE(w.grid().rowCountTotal(), 16);
    QCOMPARE(w.grid().colCount(), 7);
    QCOMPARE(w.grid().columnWidth(3), 150);
    w.form5->Button1->click();
    QVERIFY(w.form5->isHidden());
    // Saving replaces the damaged content with a regular table, so reading the file again gives
    // the fixed shape as well.
    const auto records = gridtext::parseRecords(testsupport::readBytes(w.scoreFile()));
    QCOMPARE(records.size(), 16);
    for (const auto& r : records)
        QCOMPARE(r.size(), 7);
}

void TestForm5::failedSaveDoesNotHoldTheEnd_data()
{
    QTest::addColumn<QString>("topic");
    // What stands at the score file's path before the window is shown; empty for the topics that
    // are a problem by themselves.
    QTest::addColumn<QString>("fileKind");
    QTest::newRow("topic ..") << u".."_s << QString();
    QTest::newRow("topic /tmp/x") << u"/tmp/x"_s << QString();
    // Far longer than the 255 bytes that file systems usually allow for one name.
    QTest::newRow("topic of 5000 characters") << QString(5000, u'T') << QString();
    QTest::newRow("score file of 5 MiB") << u"Vögel"_s << u"big"_s;
    QTest::newRow("score file is a folder") << u"Vögel"_s << u"folder"_s;
    // Opening a FIFO in the plain way waits for the other end, so careless code would hang here
    // instead of failing.
    QTest::newRow("score file is a FIFO") << u"Vögel"_s << u"fifo"_s;
}

// The save fails and is told once; "Ende" asks about the result, keeps the program for "Ja" and
// ends it for "Nein": the quit that follows closes every window, the score window included.
void TestForm5::failedSaveDoesNotHoldTheEnd()
{
    QFETCH(QString, topic);
    QFETCH(QString, fileKind);
    Windows w;
    w.form1->Edit3->setText(topic);
    const QString file = w.scoreFile();
    // Made beforehand so that the obstacle can be put into it before the first load.
    QDir().mkpath(w.world.path(u"Scores"_s));
    if (fileKind == u"big"_s)
        QVERIFY(testsupport::writeBytes(file, QByteArray(5 * 1024 * 1024, 'x')));
    else if (fileKind == u"folder"_s)
        QVERIFY(QDir().mkpath(file));
    else if (fileKind == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    w.form5->addResult(ScoreList::MultipleChoice, u"31.12.26, 7 von 9"_s);
    w.type(u"Jörg"_s);
    // Some of the cases report an error while loading and others may not, so the messages are
    // counted from here.
    const qsizetype told = w.world.dialogs.errors.size(); // a failed load told its own box
    QTest::mouseClick(w.form5->Button1, Qt::LeftButton);
    QCOMPARE(w.world.dialogs.errors.size(), told + 1);
    QVERIFY(w.form5->isVisible());
    QCOMPARE(w.cell(1, 1), u"31.12.26, 7 von 9"_s); // readable, not scrambled
    QCOMPARE(w.cell(2, 1), u"Jörg"_s);

    QSignalSpy ended(w.form1.get(), &TForm1::closed);
    // Taken in this order: the first click on "Ende" gets Yes, the second gets No.
    w.world.dialogs.askAnswers << Answer::Yes << Answer::No;
    QTest::mouseClick(w.form1->Button1, Qt::LeftButton); // "Ende", "Ja": back to the name
    QCOMPARE(ended.size(), 0);
    QVERIFY(w.form1->isVisible());
    QVERIFY(w.form5->isVisible());
    QCOMPARE(w.cell(2, 1), u"Jörg"_s);
    QTest::mouseClick(w.form1->Button1, Qt::LeftButton); // "Ende", "Nein"
    // The question comes both times, because the result is still unsaved after the first answer.
    QCOMPARE(w.world.dialogs.questions, (QStringList{u"Ergebnis speichern?"_s, u"Ergebnis speichern?"_s}));
    QCOMPARE(ended.size(), 1);
    // Stands in for the quit: each window still visible is asked to close and must agree, also the
    // score window whose save has failed.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            QVERIFY2(window->close(), qPrintable(window->objectName()));
    QVERIFY(!w.form5->isVisible());
    // Ending the program must not report the failed save a second time.
    QCOMPARE(w.world.dialogs.errors.size(), told + 1);
    // The oversized file was neither replaced nor cut short.
    if (fileKind == u"big"_s)
        QCOMPARE(QFileInfo(file).size(), 5 * 1024 * 1024);
}

// Whichever way the window became active, and after Return closed the editor, a new result
// opens the name cell's editor with the caret in it.
void TestForm5::nameCellTakesTheKeysAgain()
{
    Windows w;
    w.form5->addResult(ScoreList::FindGame, u"31.12.26, S. 1 - alle richtig!"_s);
    // Away from the score window and back again; the open editor must have the focus after that.
    QApplication::setActiveWindow(w.form1.get()); // the game's box gave it back elsewhere
    QApplication::setActiveWindow(w.form5.get());
    auto* editor = qobject_cast<QLineEdit*>(w.form5->focusWidget());
    QVERIFY(editor);
    // More than being the window's focus widget: hasFocus() is true only when the keys really
    // arrive there.
    QVERIFY(editor->hasFocus());
    w.type(u"Ida"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(w.form5->focusWidget(), w.form5->StringGrid1);
    // The next page's result: the same current cell, whose editor must open again.
    w.form5->addResult(ScoreList::FindGame, u"31.12.26, S. 2 - alle richtig!"_s);
    // Looked up afresh, because the earlier pointer belongs to the editor that Return closed.
    editor = qobject_cast<QLineEdit*>(w.form5->focusWidget());
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    // The new result starts without a name although the same cell held "Ida" a moment ago; that
    // name is found in place 2 below.
    QCOMPARE(editor->text(), QString());
    w.type(u"Ole"_s);
    QCOMPARE(w.cell(4, 1), u"Ole"_s);
    QCOMPARE(w.cell(4, 2), u"Ida"_s);
}

// Creates a QApplication, which the windows under test need before the first widget is made.
QTEST_MAIN(TestForm5)
#include "tst_form5.moc"
