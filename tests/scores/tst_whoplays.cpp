// "Wer spielt?" as a class uses it: the choice when a game opens, the name cell filled with the
// player's name, the learning record on disk, and "Speichern und üben" with its round of the
// names missed, in multiple choice and in the find game.
#include "editor/tform1.h"
#include "exercise/grid.h"
#include "multiplechoice/tform4.h"
#include "namelearning/tform2.h"
#include "pictures/memorygame.h"
#include "pictures/tform3.h"
#include "scores/learningrecord.h"
#include "scores/scorefile.h"
#include "scores/tform5.h"
#include "ui/controls.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include "support/fakes.h"
#include "support/practicesettings.h"
#include "support/programwindows.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <array>

using namespace Qt::StringLiterals;
namespace lr = learningrecord;

namespace {

// Both retry tests compare this whole text with the last information shown, so a changed wording
// in the program has to be changed here too.
const QString kDone = u"Geschafft! Alle schwierigen Namen waren einmal richtig."_s;

// The program's windows with the steps a class would take, so that the tests read as a course of
// play. A test first fills the grid through entries, queues the player's answer if it needs one,
// and only then launches a game, because the question comes at launch. The helpers click real
// controls and wait until the next round or the pictures are ready. Which entry a place shows is
// read back from the width of its picture.
struct Program : ProgramWindows
{
    TForm1* const form1 = ProgramWindows::form1();
    TForm2* const form2 = ProgramWindows::form2();
    TForm3* const form3 = ProgramWindows::form3();
    TForm4* const form4 = ProgramWindows::form4();
    TForm5* const form5 = ProgramWindows::form5();

    explicit Program(bool whoPlays = true)
    {
        // With whoPlays false the options are left untouched, so that such a test sees the
        // program's own default and not a value set here.
        setTopic(u"Flaggen"_s);
        PracticeOptions o;
        o.askPlayer = whoPlays;
        if (whoPlays)
            QVERIFY(testsupport::choosePracticeOptions(*form1, o));
    }

    // Entry N named "Land N"; its picture's width tells which entry a place shows.
    void entry(int n)
    {
        const QString local = world.path(u"Fotos/Flaggen/e%1.png"_s.arg(n));
        QDir().mkpath(world.path(u"Fotos/Flaggen"_s));
        // The width carries the entry number: entry 7 is 27 pixels wide, and entryOn takes the 20
        // off again. The height and the color play no part in this.
        QVERIFY(testsupport::writePicture(local, 20 + n, 12, "PNG", QColor::fromHsv(n * 4, 200, 200)));
        form1->StringGrid1->setCell(1, n, name(n));
        form1->StringGrid1->setCell(2, n, u"Fotos\\Flaggen\\e%1.png"_s.arg(n));
    }
    void entries(int from, int to)
    {
        for (int n = from; n <= to; ++n)
            entry(n);
    }
    static QString name(int n) { return u"Land %1"_s.arg(n); }

    QString scoreFile() const { return world.path(u"Scores/Flaggenschuelerscore"_s); }
    QString recordOf(const QString& player) const { return lr::fileOf(scoreFile(), player); }
    lr::Record record(const QString& player) const
    {
        lr::Record r;
        lr::read(recordOf(player), &r);
        return r;
    }

    // A score file that names earlier players, as a class leaves it.
    void writeScoreFile(const QStringList& names)
    {
        // The empty lists are set up before the names go in. Names fill three lists row by row,
        // each beside its result: the first three go to columns 2, 4 and 6 of row 1, and the
        // fourth to column 2 of row 2.
        Grid table;
        scorefile::setEmptyLists(table);
        for (int i = 0; i < names.size(); ++i) {
            table.setCell(1 + 2 * (i % 3), 1 + i / 3, u"1.1.2027, 1 von 1"_s);
            table.setCell(2 + 2 * (i % 3), 1 + i / 3, names[i]);
        }
        QDir().mkpath(world.path(u"Scores"_s));
        QString error;
        QVERIFY2(scorefile::save(table, scoreFile(), settings::defaultScrambleSeed, &error), qPrintable(error));
    }

    // Multiple choice.
    void launchChoice()
    {
        QTest::mouseClick(form1->Button10, Qt::LeftButton);
        QVERIFY(settleChoice());
    }
    // Gives the game up to five seconds to finish preparing a round. False means that it was still
    // pending, so a click would have come too early.
    bool settleChoice()
    {
        return QTest::qWaitFor([this] { return !form4->roundPending(); }, 5000);
    }
    PictureBox* place(int item) const { return item == 0 ? form4->Image2 : item == 1 ? form4->Image3 : form4->Image4; }
    // 0 stands for a place without a picture. No entry has that number, as the tests count from 1.
    int entryOn(PictureBox* box) const { return box->hasPicture() ? box->picture().width() - 20 : 0; }
    QString choiceNamed() const { return form4->Textanzeiger->caption(); }
    // Clicks the named picture, or one that is not, and waits for the next round.
    bool choose(bool right)
    {
        for (int item = 0; item < 3; ++item) {
            if ((name(entryOn(place(item))) == choiceNamed()) == right) {
                QTest::mouseClick(place(item), Qt::LeftButton);
                return settleChoice();
            }
        }
        return false;
    }

    // Find game.
    void launchGames()
    {
        QTest::mouseClick(form1->Button8, Qt::LeftButton);
        form3->finishPictureLoads();
    }
    // Pages count from 1 to 3, the labels from 0. The pictures are loaded to the end here because
    // pictureOf passes over places that are still empty.
    void choosePage(int p)
    {
        ClickLabel* labels[] = {form3->Label3, form3->Label4, form3->Label5};
        QTest::mouseClick(labels[p - 1], Qt::LeftButton, {}, QPoint(5, 5));
        form3->finishPictureLoads();
    }
    // The picture of the page showing `shown`, or any other picture with one.
    int pictureOf(const QString& shown, bool right) const
    {
        for (int n = 1; n <= 24; ++n) {
            // A page holds 24 pictures in the order of the grid, so picture 2 of page 2 is entry
            // 26.
            const int e = 24 * (form3->currentPage - 1) + n;
            if (form3->image(n)->hasPicture() && (name(e) == shown) == right)
                return n;
        }
        // Pictures count from 1, so 0 is free to mean that none fitted; find checks for it before
        // clicking.
        return 0;
    }
    // Answers the name shown at this moment. The loads are finished after the click as well, since
    // in a retry round the next name may lie on another page.
    void find(bool right)
    {
        const int n = pictureOf(form3->Textanzeiger->text(), right);
        QVERIFY(n > 0);
        QTest::mouseClick(form3->image(n), Qt::LeftButton, {}, QPoint(5, 5));
        form3->finishPictureLoads();
    }
};

} // namespace

// Each test function opens a Program of its own and plays through the windows, then looks at three
// places: the score table on screen, the score file and the player's learning record. The dialogs
// are scripted: playerChoices holds the answers to come, playerLists the names offered at each
// question, so its size is the number of times the program asked.
class TestWhoPlays : public QObject
{
    Q_OBJECT
private slots:
    void offByDefault();
    void choiceOffersTheClassAndKeepsThePlayer();
    void withoutANameAskedAgain();
    void nameCellFilledAndEditable();
    void choiceRetryRound_data();
    void choiceRetryRound();
    void noMissesNoPractice();
    void findGameRetryOnTheMissedPage();
    void nameBoardAndMemoryAddToTheRecord();
    void damagedRecordToldOnce();
};

// The score file names a player and one answer is wrong, so there would be both a name to offer
// and a name to practice. Neither may show while the option is off.
void TestWhoPlays::offByDefault()
{
    Program p(false);
    p.entries(1, 5);
    p.writeScoreFile({u"Anna"_s});
    p.launchChoice();
    QVERIFY(p.world.dialogs.playerLists.isEmpty());
    QVERIFY(p.choose(false));
    QTest::mouseClick(p.form4->Label6, Qt::LeftButton);
    // As always: an empty name cell, and only the one way out of the score window.
    QCOMPARE(p.form5->StringGrid1->cell(2, 1), QString());
    QVERIFY(!p.form5->Button2->isVisible());
    QVERIFY(!QFileInfo::exists(lr::folderOf(p.scoreFile())));
}

// The names offered come from two sources, the score file and the records on disk. They arrive
// trimmed, without duplicates and sorted: Anna and the Anna with spaces become one, and Carl/2 is
// there through his record alone. His slash also checks that a name unfit as a file name comes
// back whole.
void TestWhoPlays::choiceOffersTheClassAndKeepsThePlayer()
{
    Program p;
    p.entries(1, 30);
    p.writeScoreFile({u"Zoe"_s, u"Anna"_s, u" Anna "_s, u"Ben"_s});
    // A child who played before without a score of its own has a record.
    lr::Tally t(u"Memory"_s, false);
    t.memoryPair(p.name(1), 2);
    QCOMPARE(lr::update(p.recordOf(u"Carl/2"_s), t, u"1.1.2027"_s).kind, lr::Outcome::Done);

    // The spaces around the name are deliberate: the player kept must be plain Mia.
    p.world.dialogs.playerChoices.enqueue({true, u"  Mia  "_s}); // "Neuer Name"
    p.launchChoice();
    QCOMPARE(p.world.dialogs.playerLists, (QList<QStringList>{{u"Anna"_s, u"Ben"_s, u"Carl/2"_s, u"Zoe"_s}}));
    QCOMPARE(p.form5->player(), u"Mia"_s);
    // Kept for the run: the other games do not ask again.
    QTest::mouseClick(p.form4->Label3, Qt::LeftButton);
    p.launchGames();
    QCOMPARE(p.world.dialogs.playerLists.size(), 1);
    QCOMPARE(p.form5->player(), u"Mia"_s);
}

// Having no name is not kept as a choice. The second launch asks again, and the wrong answer given
// in between leaves no record folder behind.
void TestWhoPlays::withoutANameAskedAgain()
{
    Program p;
    p.entries(1, 5);
    p.launchChoice(); // unscripted: "Ohne Namen"
    QCOMPARE(p.world.dialogs.playerLists.size(), 1);
    QVERIFY(p.form5->player().isEmpty());
    QVERIFY(p.choose(false));
    QTest::mouseClick(p.form4->Label3, Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(lr::folderOf(p.scoreFile()))); // no record without a name
    p.world.dialogs.playerChoices.enqueue({true, u"Ben"_s});
    p.launchChoice();
    QCOMPARE(p.world.dialogs.playerLists.size(), 2);
    QCOMPARE(p.form5->player(), u"Ben"_s);
}

// Follows the name from the dialog to the cell, through an edit, and on to the file.
void TestWhoPlays::nameCellFilledAndEditable()
{
    Program p;
    p.entries(1, 5);
    p.world.dialogs.playerChoices.enqueue({true, u"Ben"_s});
    p.launchChoice();
    QVERIFY(p.choose(true));
    QTest::mouseClick(p.form4->Label6, Qt::LeftButton);
    QCOMPARE(p.form5->StringGrid1->cell(2, 1), u"Ben"_s);
    // The caret stands after the name: a brother types his own over it.
    auto* editor = qobject_cast<QLineEdit*>(p.form5->focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), u"Ben"_s);
    // Backspace and two letters make Beni only if the caret stands at the end with nothing
    // selected. With the name selected the result would be ni, with the caret in front niBen.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, u"ni"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(p.form5->StringGrid1->cell(2, 1), u"Beni"_s);
    QTest::mouseClick(p.form5->Button1, Qt::LeftButton);
    QVERIFY(!p.form5->isVisible());
    // Read back from disk, because the grid in the window would show the new name even if it had
    // not been saved.
    Grid saved;
    QString error;
    QVERIFY(scorefile::load(saved, p.scoreFile(), settings::defaultScrambleSeed, &error));
    QCOMPARE(saved.cell(2, 1), u"Beni"_s);
}

void TestWhoPlays::choiceRetryRound_data()
{
    // Practice has to work without a name too; only the learning record depends on one.
    QTest::addColumn<bool>("withPlayer");
    QTest::newRow("player chosen") << true;
    QTest::newRow("without a name") << false;
}

void TestWhoPlays::choiceRetryRound()
{
    QFETCH(bool, withPlayer);
    Program p;
    p.entries(1, 6);
    if (withPlayer)
        p.world.dialogs.playerChoices.enqueue({true, u"Ben"_s});
    p.launchChoice();
    // Holds each missed name once, in the order of the first miss, which is the order the retry
    // round asks in. The game may name the same entry in both wrong rounds, so there are one or
    // two names here, and misses keeps the count for each.
    QStringList missed;
    QMap<QString, int> misses;
    for (bool right : {false, true, false, true}) {
        if (!right) {
            if (!missed.contains(p.choiceNamed()))
                missed << p.choiceNamed();
            ++misses[p.choiceNamed()];
        }
        // Comes last in the loop, as it moves the game on to the next name.
        QVERIFY(p.choose(right));
    }
    QVERIFY(!missed.isEmpty());
    QTest::mouseClick(p.form4->Label6, Qt::LeftButton);
    const QString result = p.form5->StringGrid1->cell(1, 1);
    // Four answers, two of them right. The new result takes row 1 of its list.
    QCOMPARE(result, u"31.12.2026, 2 von 4"_s);
    QVERIFY(p.form5->Button2->isVisible());
    QCOMPARE(p.form5->Button2->text(), u"Speichern und üben"_s);

    QTest::mouseClick(p.form5->Button2, Qt::LeftButton);
    // Saved as "Speichern und schließen" does, and back in the game.
    QVERIFY(!p.form5->isVisible());
    QVERIFY(QFileInfo::exists(p.scoreFile()));
    QVERIFY(p.form4->isVisible());
    QVERIFY(p.settleChoice());
    QVERIFY(p.form4->retrying());
    QVERIFY(!p.form4->Label6->isVisible()); // nothing of it goes to the score lists
    QCOMPARE(p.form4->Label7->text(), u"Nochmal: %1"_s.arg(missed.size()));

    // Only the missed names, the first of them missed once more, each until it is right once.
    QStringList asked;
    asked << p.choiceNamed();
    QVERIFY(p.choose(false));
    // One right answer for each missed name empties the round, while a wrong one sends the name to
    // the end. With A and B missed, A is answered wrongly, then B and A rightly, so asked is A, B,
    // A.
    for (int i = 0; i < missed.size(); ++i) {
        QVERIFY(p.form4->retrying());
        asked << p.choiceNamed();
        QVERIFY(p.choose(true));
    }
    QCOMPARE(asked, missed + QStringList{missed.first()});
    QCOMPARE(asked.size(), missed.size() + 1);
    QVERIFY(!p.form4->retrying());
    QCOMPARE(p.world.dialogs.informations.last(), kDone);
    // The game goes on as a new one.
    QVERIFY(p.form4->Label6->isVisible());
    QCOMPARE(p.form4->Label1->text(), u"Versuche: 0"_s);
    QTest::mouseClick(p.form4->Label3, Qt::LeftButton);

    Grid saved;
    QString error;
    QVERIFY(scorefile::load(saved, p.scoreFile(), settings::defaultScrambleSeed, &error));
    // New results go in at row 1, so an entry from the retry round would have pushed this one down
    // to row 2. Both cells are needed to show that nothing was added.
    QCOMPARE(saved.cell(1, 1), result);
    QCOMPARE(saved.cell(1, 2), QString());
    if (!withPlayer) {
        QVERIFY(!QFileInfo::exists(lr::folderOf(p.scoreFile())));
        return;
    }
    const lr::Record record = p.record(u"Ben"_s);
    // The game and its retry are two rounds in the record, told apart by the retry flag. The retry
    // has one question more than right answers, for the one deliberate miss.
    QCOMPARE(record.rounds.size(), 2);
    QCOMPARE(record.rounds[0].missed, missed);
    QVERIFY(!record.rounds[0].retry);
    QVERIFY(record.rounds[1].retry);
    QCOMPARE(record.rounds[1].asked, missed.size() + 1);
    QCOMPARE(record.rounds[1].right, missed.size());
    const lr::EntryStats first = record.entries.value(missed.first());
    // The counts of an entry run on over both rounds: a name missed twice in the game and once in
    // the retry has 3 wrong answers.
    QCOMPARE(first.wrong, misses.value(missed.first()) + 1);
}

// The practice button depends on misses, the record does not: two right answers give a round with
// 2 asked and 2 right, but no offer to practice.
void TestWhoPlays::noMissesNoPractice()
{
    Program p;
    p.entries(1, 5);
    p.world.dialogs.playerChoices.enqueue({true, u"Ben"_s});
    p.launchChoice();
    QVERIFY(p.choose(true));
    QVERIFY(p.choose(true));
    QTest::mouseClick(p.form4->Label6, Qt::LeftButton);
    QVERIFY(!p.form5->Button2->isVisible());
    // Both answers in the record all the same.
    const lr::Record record = p.record(u"Ben"_s);
    QCOMPARE(record.rounds.size(), 1);
    QCOMPARE(record.rounds[0].asked, 2);
    QCOMPARE(record.rounds[0].right, 2);
}

// The miss is made on page 2 and the result earned on page 1, so the retry has to leave the page
// on show and return to where the missed name is.
void TestWhoPlays::findGameRetryOnTheMissedPage()
{
    Program p;
    p.entries(1, 26); // page 2 holds two
    p.world.dialogs.playerChoices.enqueue({true, u"Ben"_s});
    p.launchGames();
    p.choosePage(2);
    const QString missed = p.form3->Textanzeiger->text();
    // A wrong click uses up the name, so the right click after it answers the other entry of the
    // page. That is why the missed name has just one right answer in the end, the one from the
    // retry.
    p.find(false);
    p.find(true);
    QVERIFY(!p.form5->isVisible()); // a page with a miss gives no result
    p.choosePage(1);
    // Page 1 has 24 names and all are found without a miss, which opens the score window without a
    // further click.
    for (int i = 0; i < 24; ++i)
        p.find(true);
    QVERIFY(p.form5->isVisible());
    QCOMPARE(p.form5->StringGrid1->cell(3, 1), u"31.12.2026, S. 1 - alle richtig!"_s);
    QCOMPARE(p.form5->StringGrid1->cell(4, 1), u"Ben"_s);
    QVERIFY(p.form5->Button2->isVisible());

    QTest::mouseClick(p.form5->Button2, Qt::LeftButton);
    // The retry changes from page 1 to page 2, whose pictures must be there before one can be
    // clicked.
    p.form3->finishPictureLoads();
    QVERIFY(!p.form5->isVisible());
    QVERIFY(p.form3->retrying());
    // Named on its own page.
    QCOMPARE(p.form3->currentPage, 2);
    QCOMPARE(p.form3->Textanzeiger->text(), missed);
    QCOMPARE(p.form3->Label10->text(), u"Nochmal: 1"_s);
    p.find(false);
    QVERIFY(p.form3->retrying());
    // With one name left in the round, a miss brings the same name straight back.
    QCOMPARE(p.form3->Textanzeiger->text(), missed);
    p.find(true);
    QVERIFY(!p.form3->retrying());
    QCOMPARE(p.world.dialogs.informations.last(), kDone);
    QVERIFY(!p.form5->isVisible()); // the retry enters nothing into the score lists
    QCOMPARE(p.form5->StringGrid1->cell(3, 2), QString());

    QTest::mouseClick(p.form3->Label6, Qt::LeftButton);
    const lr::Record record = p.record(u"Ben"_s);
    QCOMPARE(record.rounds.size(), 2);
    QCOMPARE(record.rounds[0].missed, QStringList{missed});
    // 2 names on page 2 and 24 on page 1: changing the page does not begin a new round.
    QCOMPARE(record.rounds[0].asked, 26);
    // The retry asked twice, once wrong and once right, so the name counts as missed although it
    // was found in the end.
    QCOMPARE(record.rounds[1], (lr::Round{u"31.12.2026"_s, u"Lernspiel"_s, true, 2, 1, {missed}}));
    QCOMPARE(record.entries.value(missed).wrong, 2);
    QCOMPARE(record.entries.value(missed).right, 1);
}

void TestWhoPlays::nameBoardAndMemoryAddToTheRecord()
{
    Program p;
    p.entries(1, 13);
    p.world.dialogs.playerChoices.enqueue({true, u"Ben"_s});
    // The name board counts each reveal.
    QTest::mouseClick(p.form1->Button7, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(p.form2));
    for (int i = 0; i < 2; ++i) {
        // The pointer moves on by one pixel in the second pass, which makes it a new movement
        // within the same panel.
        QTest::mouseMove(p.form2->windowHandle(), p.form2->panel(3)->mapTo(p.form2, QPoint(10 + i, 10)));
        QCOMPARE(p.form2->currentEntry, 3);
        // Called directly so that the test need not wait for the timer. The two passes give the
        // two reveals checked below.
        p.form2->Timer1Timer();
    }
    QTest::mouseClick(p.form2->Label6, Qt::LeftButton, {}, QPoint(3, 3)); // "zurück"
    QVERIFY(!p.form2->isVisible());
    QCOMPARE(p.record(u"Ben"_s).entries.value(p.name(3)).revealed, 2);

    // Memory: the turns of a pair's cards until it is found.
    p.launchGames();
    QTest::mouseClick(p.form3->Button1, Qt::LeftButton); // "Memory spielen"
    p.form3->finishPictureLoads();
    // Takes both cards of item 0 and one card of item 1, so the first turn is sure to be no pair
    // and the second sure to be one.
    const std::array<int, 2> pair = memoryPicturesOfItem(0);
    const int other = memoryPicturesOfItem(1)[0];
    const auto click = [&](int n) { QTest::mouseClick(p.form3->image(n), Qt::LeftButton, {}, QPoint(5, 5)); };
    click(pair[0]);
    click(other); // no pair
    // Ends the turn at once in place of the running timer; the cards of the first turn must be
    // dealt with before the next click.
    p.form3->Timer1Timer();
    click(pair[0]);
    click(pair[1]);
    p.form3->Timer1Timer();
    QVERIFY(!p.form3->image(pair[0])->isVisible());
    QTest::mouseClick(p.form3->Label6, Qt::LeftButton, {}, QPoint(3, 3));
    const lr::Record record = p.record(u"Ben"_s);
    // The list tells which grid row item 0 stands for, and with it the name its record is kept
    // under.
    const int row = p.form3->ListBox1->item(0)->text().toInt();
    QCOMPARE(record.entries.value(p.name(row)).memoryPairs, 1);
    // The first card was turned twice and its partner once, which makes 3. The click on the other
    // card belongs to another item and is not counted here.
    QCOMPARE(record.entries.value(p.name(row)).memoryClicks, 3);
    QCOMPARE(record.rounds.size(), 1); // looking at the board is no round; the memory game is
    QCOMPARE(record.rounds[0].game, u"Memory"_s);
}

// A record that cannot be read must not stop the game. It is set aside under a second name, a new
// one is begun, and the player is told of it a single time.
void TestWhoPlays::damagedRecordToldOnce()
{
    Program p;
    p.entries(1, 5);
    QDir().mkpath(lr::folderOf(p.scoreFile()));
    {
        // The inner block closes the file, so its text is on disk before the program reads it.
        QFile f(p.recordOf(u"Ben"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kaputt\n");
    }
    p.world.dialogs.playerChoices.enqueue({true, u"Ben"_s});
    p.launchChoice();
    QVERIFY(p.choose(false));
    QTest::mouseClick(p.form4->Label6, Qt::LeftButton);
    QCOMPARE(p.world.dialogs.informations.filter(u"beschädigt"_s).size(), 1);
    QVERIFY(QFileInfo::exists(p.recordOf(u"Ben"_s) + u".beschaedigt"_s));
    QTest::mouseClick(p.form5->Button1, Qt::LeftButton);
    QTest::mouseClick(p.form1->Button10, Qt::LeftButton);
    QVERIFY(p.settleChoice());
    QVERIFY(p.choose(true));
    QTest::mouseClick(p.form4->Label3, Qt::LeftButton);
    // The filter looks at all messages of the run, so a count still at 1 means that the second
    // game brought none.
    QCOMPARE(p.world.dialogs.informations.filter(u"beschädigt"_s).size(), 1);
    // Both games are in the new record, so the one begun after the damage was found again and
    // added to.
    QCOMPARE(p.record(u"Ben"_s).rounds.size(), 2);
}

// The windows need a full QApplication, unlike the two core tests, which run without a GUI.
QTEST_MAIN(TestWhoPlays)
#include "tst_whoplays.moc"
