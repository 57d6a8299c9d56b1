// Tests of the picture window through its controls: the find game over the three pages, the
// picture shuffle and the memory game, with the five windows built as the program builds them.
#include "app/application.h"
#include "editor/tform1.h"
#include "exercise/picturecache.h"
#include "exercise/shownname.h"
#include "pictures/memorygame.h"
#include "pictures/pictureshuffle.h"
#include "pictures/tform3.h"
#include "platform/formstyle.h"
#include "scores/tform5.h"
#include "support/fakes.h"
#include "support/practicesettings.h"
#include "support/programwindows.h"
#include "support/testsupport.h"
#include "ui/artwork.h"
#include "ui/controls.h"
#include "ui/formregistry.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// The five windows of the program on a fresh program folder; entries with small pictures.
struct Windows : ProgramWindows
{
    // Each member hides the inherited function of the same name, so the call has to be qualified;
    // an unqualified form1() would find the pointer itself. The three are set before the
    // constructor body runs.
    TForm1* const form1 = ProgramWindows::form1();
    TForm3* const form3 = ProgramWindows::form3();
    TForm5* const form5 = ProgramWindows::form5();

    Windows() { setTopic(u"Flaggen"_s); }

    // Entry N with a name and a picture file of its own (stored with backslashes).
    void entry(int n, const QString& name, const QString& stored = {})
    {
        // Without a stored path, entry 3 gets Fotos\Flaggen\bild3.png in its cell, while the file
        // is written under the program folder with forward slashes.
        const QString path = stored.isEmpty() ? u"Fotos\\Flaggen\\bild%1.png"_s.arg(n) : stored;
        const QString local = world.path(QString(path).replace(u'\\', u'/'));
        QDir().mkpath(QFileInfo(local).absolutePath());
        // A file that is already there is kept, so calling this twice for one entry does no harm.
        // Entry 3 gets 23 x 13 pixels, and entryShownOn() relies on that width. The hue n * 5
        // stays below 360 up to entry 71. A failing QVERIFY leaves only this helper: the cells
        // stay unset and the test runs on.
        if (!QFile::exists(local))
            QVERIFY(testsupport::writePicture(local, 20 + n, 10 + n, "PNG", QColor::fromHsv(n * 5, 200, 200)));
        setCells(n, name, path);
    }
    // Writes the cells and no file, so a test can point an entry at a missing file, a folder, a
    // broken picture or the picture of another entry.
    void setCells(int n, const QString& name, const QString& stored)
    {
        form1->StringGrid1->setCell(1, n, name);
        form1->StringGrid1->setCell(2, n, stored);
    }
    static QString nameOf(int n) { return u"Name %1"_s.arg(n); }
    void entries(int from, int to)
    {
        for (int n = from; n <= to; ++n)
            entry(n, nameOf(n));
    }

    void launch()
    {
        // A real click on the main window's button, followed by waiting for the pictures. Tests
        // that need to act while the load is still running click Button8 themselves and leave out
        // the wait.
        QTest::mouseClick(form1->Button8, Qt::LeftButton);
        settle();
    }
    // Completes the outstanding picture loads, so that the checks after it do not depend on how
    // fast the pictures are decoded.
    void settle() { form3->finishPictureLoads(); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
    void clickPicture(int n) { click(form3->image(n)); }
    void choosePage(int p)
    {
        // p runs from 1 to 3 and is not checked; page 1 is Label3 at index 0. The wait afterwards
        // matters, because the targets of the new page are known only when its pictures are
        // loaded.
        QLabel* labels[] = {form3->Label3, form3->Label4, form3->Label5};
        click(labels[p - 1]);
        settle();
    }
    QString named() const { return form3->Textanzeiger->text(); }
    // The picture of the page that shows the entry of this name.
    int pictureNamed(const QString& name) const
    {
        // Picture n of a page shows grid row 24 * (page - 1) + n, so picture 3 of page 2 is row
        // 27. The first match wins, and 0 means no match, which is no valid picture to click. The
        // full name in the grid is compared, so a name shown cut is not found.
        for (int n = 1; n <= 24; ++n)
            if (form1->StringGrid1->cell(1, 24 * (form3->currentPage - 1) + n) == name)
                return n;
        return 0;
    }
    QStringList targets() const
    {
        // The list is read in its own order. In the find game the items are picture numbers on the
        // page, so entry 49 on page 3 appears as 1; in the memory game they are entry numbers over
        // all pages.
        QStringList list;
        for (int i = 0; i < form3->ListBox1->count(); ++i)
            list << form3->ListBox1->item(i)->text();
        return list;
    }
    QString tries() const { return form3->Label1->text(); }
    QString hits() const { return form3->Label2->text(); }
    // Columns 3 and 4 hold the result and the player's name for the find game, columns 5 and 6 the
    // same for the memory game. Row 1 is the newest place.
    QString score(int col, int row) const { return form5->StringGrid1->cell(col, row); }
    // Memory.
    void deal()
    {
        // The button shuffles the places and deals the cards; the wait lets the faces finish
        // decoding, so that a card turned afterwards shows its picture at once.
        click(form3->Button1);
        settle();
    }
    // Compares the identity of the pixmap data, not its pixels. This works as long as a face-down
    // card shares the pixmap that cardBack() returns; a scaled or repainted copy would have
    // another key and count as face up.
    bool faceDown(int n) const { return form3->image(n)->picture().cacheKey() == artwork::cardBack().cacheKey(); }
    int faceDownCount() const
    {
        int down = 0;
        for (int n = 1; n <= 24; ++n)
            down += faceDown(n) ? 1 : 0;
        return down;
    }
    // The entry whose picture a face-up card shows: the test pictures differ in size.
    int entryShownOn(int n) const
    {
        // Reverses the width that entry() gave the file: 25 pixels wide means entry 5. Entries
        // sharing one picture file give the number of the entry the file was written for.
        const QSize size = form3->image(n)->picture().size();
        return size.isValid() ? size.width() - 20 : 0;
    }
    void turnPair(int first, int second)
    {
        // Turns two cards and then runs the pair check directly instead of waiting for the timer's
        // 1500 ms. For a matching pair the check also goes through the pause, which the fake ends
        // at once unless a test holds it.
        clickPicture(first);
        clickPicture(second);
        form3->Timer1Timer();
    }
    int emptyPictures() const
    {
        int empty = 0;
        for (int n = 1; n <= 24; ++n)
            empty += form3->image(n)->hasPicture() ? 0 : 1;
        return empty;
    }
};

QColor textColour(const QWidget* w)
{
    // Reads the colour from the palette, so the checks need no painting; a colour set in another
    // way would not be seen here.
    return w->palette().color(QPalette::WindowText);
}

// A pointer move without a button, which the offscreen platform does not synthesise.
void movePointer(QWidget* w)
{
    const QPointF at(3, 3);
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent() delivers the move before it returns, so the colours can be compared in the next
    // statement.
    QApplication::sendEvent(w, &move);
}

} // namespace

// Each test builds its own windows on a fresh program folder, so no test depends on another or on
// their order. The slots ending in _data fill the rows for the slot of the same name.
class TestForm3 : public QObject
{
    Q_OBJECT
private slots:
    // The window as it opens.
    void opensOnPage1CoveringTheMainWindow();
    void controlsAndPlaces();

    // A pass through a page.
    void fullPageNamesEachPictureOnce();
    void emptyPage();
    void emptyPageLabelsAreGrey();
    void longNameShowsCutAndStillHits();
    void oneUsableEntry();
    void page2AllHitPushesEarlierResultsDown();
    void twoEntriesWithTheSameName();
    void gapsNameOnlyTheUsablePictures();
    void afterAnAllCorrectPass();
    void nameCellTakesTheKeysAfterTheRoundBox();
    void aMissMakesNoScoreEntry();
    void namesShowAsPlainText();

    // Loading.
    void unreadablePictureReportedOnce();
    void unreadableFilesOfALoad();
    void clicksDuringALoadCountNothing();
    void aNewPageChoiceSupersedesALoad();

    // Showing again, leaving.
    void showingAgainAfterPage3LoadsPage1();
    void backAndEnd();
    void endWithUnsavedChanges_data();
    void endWithUnsavedChanges();
    void endAsksAboveThePictureWindow();
    void labelsTurnRedAndWhite();

    // The picture shuffle.
    void shuffleVariants_data();
    void shuffleVariants();
    void shuffleInAPassKeepsTheGame();

    // The memory game.
    void dealFromUsableRowsOnly();
    void twelveUsableEntriesAreTooFew();
    void faceUpCardAndClicksDuringTheWaitDoNothing();
    void twoDifferentCardsTurnBack();
    void twelvePairsIn24Clicks();
    void samePicturePathPairsAcrossEntries();
    void pairWithSoundAndName_data();
    void pairWithSoundAndName();
    void pairSoundFailureNamesTheEntry();
    void pairBoxShowsALongNameCut();
    void memoryDuringTheWait();
    void memoryAfterPage2CountsOnlyPairs();
    void inputDuringThePauseIsIgnored();
    void unreadablePictureIsNotDealt();
    void cardTurnedBeforeItsFaceIsReady();
    void leavingDropsThePendingCheck();
    void lernspieleAfterAFinishedGame();

    // Spoken names and the answer, as the settings window chooses them.
    void spokenNameAtEachNewTarget();
    void speakerInTheNamePanelAndKeyR();
    void answerFrameAndSound_data();
    void answerFrameAndSound();
    void noSpokenNamesInTheMemoryGame();
};

void TestForm3::opensOnPage1CoveringTheMainWindow()
{
    Windows w;
    w.entries(1, 3);
    // A place and size set by the test, so that the equal geometry below must come from the
    // opening and not from two equal defaults.
    w.form1->setGeometry(100, 80, 1006, 720);
    w.launch();
    QVERIFY(w.form3->isVisible());
    QCOMPARE(w.form3->memoryMode, 0);
    QCOMPARE(w.form3->currentPage, 1);
    QCOMPARE(w.form3->size(), w.form1->size());
    QCOMPARE(w.form3->pos(), w.form1->pos());
    // The stay-on-top style is handed from the main window to the picture window on opening and
    // given back on leaving, as backAndEnd() checks.
    QCOMPARE(formStyle(w.form3), FormStyle::SystemStayOnTop);
    QCOMPARE(formStyle(w.form1), FormStyle::Normal);
    QCOMPARE(w.form3->objectCount, 3);
    QCOMPARE(w.targets().size(), 3);
    // The target order is drawn at random, so any of the three names may come first.
    QVERIFY(QStringList({Windows::nameOf(1), Windows::nameOf(2), Windows::nameOf(3)}).contains(w.named()));
    QCOMPARE(w.tries(), u"Versuche: 0"_s);
    QCOMPARE(w.hits(), u"Treffer: 0"_s);
    // 24 places less the 3 entries leave 21 without a picture.
    QCOMPARE(w.emptyPictures(), 21);
    QVERIFY(!w.form3->CheckBox1->isVisible());
    QVERIFY(!w.form3->CheckBox2->isVisible());
    QVERIFY(w.form3->Textanzeiger->isVisible());
    QVERIFY(w.form3->Label9->isVisible());
}

void TestForm3::controlsAndPlaces()
{
    Windows w;
    // Opened without any entries: places, captions and hidden controls must not depend on the
    // pictures.
    w.launch();
    TForm3& f = *w.form3;
    QCOMPARE(f.windowTitle(), u"Wo ist er, sie, es?"_s);
    QCOMPARE(f.image(1)->geometry(), QRect(16, 44, 150, 145));
    QCOMPARE(f.image(17)->geometry(), QRect(848, 352, 150, 145));
    // The picture numbers do not run in reading order: in the row at y = 200, picture 11 stands at
    // 846, to the right of picture 12 at 680.
    QCOMPARE(f.image(11)->pos(), QPoint(846, 200));
    QCOMPARE(f.image(12)->pos(), QPoint(680, 200));
    QCOMPARE(f.findChild<PictureBox*>(u"Image24"_s), f.image(24));
    QCOMPARE(f.Textanzeiger->geometry(), QRect(152, 656, 518, 40));
    QCOMPARE(f.Button1->text(), u"Memory spielen"_s);
    QCOMPARE(f.Button1->geometry(), QRect(680, 665, 136, 32));
    QCOMPARE(f.CheckBox1->text(), u"Namen einblenden"_s);
    QVERIFY(!f.CheckBox1->isChecked());
    QCOMPARE(f.CheckBox2->text(), u"Ton abspielen"_s);
    QVERIFY(f.CheckBox2->isChecked());
    QCOMPARE(f.Label9->text(), u"Klicke auf, click on"_s);
    const QStringList captions{u"Seite 1"_s, u"Seite 2"_s, u"Seite 3"_s, u"mischen"_s, u"zurück"_s, u"Programmende"_s};
    // The three lists run in parallel, ordered by place from left to right, which is why Label8
    // comes before Label6 and Label7.
    const QList<QLabel*> labels{f.Label3, f.Label4, f.Label5, f.Label8, f.Label6, f.Label7};
    const QList<int> lefts{328, 400, 472, 640, 760, 856};
    for (int i = 0; i < labels.size(); ++i) {
        QCOMPARE(labels[i]->text(), captions[i]);
        QCOMPARE(labels[i]->pos(), QPoint(lefts[i], 8));
    }
    for (QPushButton* b : {f.Button2, f.Button3, f.Button4, f.Button5, f.Button6, f.Button7})
        QVERIFY(!b->isVisible());
    QVERIFY(!f.ListBox1->isVisible());
    // The time two turned cards stay up before they are compared. The timer must be idle while no
    // pair is waiting.
    QCOMPARE(f.Timer1.interval(), 1500);
    QVERIFY(!f.Timer1.isActive());
}

void TestForm3::fullPageNamesEachPictureOnce()
{
    Windows w;
    // Entries 25 to 30 belong to page 2. They make sure that the pass takes its 24 targets from
    // page 1 alone.
    w.entries(1, 30);
    w.launch();
    QCOMPARE(w.form3->objectCount, 24);
    QStringList seen;
    for (int click = 1; click <= 24; ++click) {
        const QString name = w.named();
        seen << name;
        const int picture = w.pictureNamed(name);
        QVERIFY2(picture >= 1, qPrintable(name));
        // Checked before each click, the 24th included, so the closing message can have come only
        // from the last click.
        QCOMPARE(w.world.dialogs.informations.size(), 0);
        w.clickPicture(picture);
        QCOMPARE(w.hits(), u"Treffer: %1"_s.arg(click));
    }
    QCOMPARE(w.world.dialogs.informations, QStringList{u"Einmal rum, wähle eine beliebige Seite!"_s});
    seen.sort();
    seen.removeDuplicates();
    // 24 clicks with 24 different names: no target was repeated and none was left out.
    QCOMPARE(seen.size(), 24);
    QVERIFY(!seen.contains(Windows::nameOf(25)));
    // All correct: the score window opens with the result in place 1 and the cursor beside it.
    QVERIFY(w.form5->isVisible());
    QCOMPARE(w.score(3, 1), u"31.12.2026, S. 1 - alle richtig!"_s);
    QCOMPARE(w.score(4, 1), QString());
    // Row 1, column 4 is the empty name cell beside the new result, where the player types next.
    QCOMPARE(w.form5->StringGrid1->currentRow(), 1);
    QCOMPARE(w.form5->StringGrid1->currentCol(), 4);
}

void TestForm3::emptyPage()
{
    Windows w;
    // 45 entries fill page 1 and the first 21 places of page 2; rows 49 to 72, which are page 3,
    // stay empty.
    w.entries(1, 45);
    w.launch();
    w.choosePage(2);
    // One try on page 2 makes the counter differ from 0, so the zeros checked on page 3 prove that
    // choosing a page resets it.
    w.clickPicture(1);
    QVERIFY(!w.named().isEmpty());
    // Page 3 of 45 entries: no name of another page is left to look for, and clicks count nothing.
    w.choosePage(3);
    QCOMPARE(w.form3->currentPage, 3);
    QCOMPARE(w.emptyPictures(), 24);
    QCOMPARE(w.named(), QString());
    QCOMPARE(w.targets(), QStringList{});
    // Even without a picture the places stay visible and take clicks, but with no target to look
    // for such a click is not a try.
    for (int n : {1, 7, 24}) {
        QVERIFY(w.form3->image(n)->isVisible());
        w.clickPicture(n);
    }
    QCOMPARE(w.tries(), u"Versuche: 0"_s);
    QCOMPARE(w.hits(), u"Treffer: 0"_s);
    QVERIFY(w.world.dialogs.informations.isEmpty());
    QVERIFY(!w.form5->isVisible());
}

void TestForm3::emptyPageLabelsAreGrey()
{
    const QColor grey(160, 160, 160);
    Windows w;
    w.entries(1, 45);
    w.entry(26, u"Kaputt"_s, u"Fotos\\Flaggen\\kaputt.png"_s); // page 2 keeps usable pictures
    // Page labels have three colours: red for the current page, white for another page with usable
    // entries, grey for a page with none. Grey wins over red, so an empty page stays grey when it
    // is chosen.
    w.launch();
    // Seen before it is chosen: page 3 holds nothing.
    QCOMPARE(textColour(w.form3->Label3), QColor(Qt::red));
    QCOMPARE(textColour(w.form3->Label4), QColor(Qt::white));
    QCOMPARE(textColour(w.form3->Label5), grey);
    // Chosen all the same, it loads and stays grey; the others are white.
    w.choosePage(3);
    QCOMPARE(w.form3->currentPage, 3);
    QCOMPARE(textColour(w.form3->Label3), QColor(Qt::white));
    QCOMPARE(textColour(w.form3->Label4), QColor(Qt::white));
    QCOMPARE(textColour(w.form3->Label5), grey);
    w.choosePage(2);
    QCOMPARE(textColour(w.form3->Label4), QColor(Qt::red));
    QCOMPARE(textColour(w.form3->Label5), grey);
    QVERIFY(!w.named().isEmpty());

    // A page whose only picture cannot be read turns grey once that is known.
    Windows one;
    one.entry(1, u"Nigeria"_s);
    one.entry(49, u"Kaputt"_s, u"Fotos\\Flaggen\\kaputt.png"_s);
    // entry() has just written a good picture to this path. Opening it for writing empties the
    // file, and the text put there makes the entry look usable by name and path although it cannot
    // be decoded.
    QFile broken(one.world.path(u"Fotos/Flaggen/kaputt.png"_s));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("kein Bild");
    broken.close();
    one.launch();
    QCOMPARE(one.named(), u"Nigeria"_s);
    // Still white here: the file exists, and that it cannot be read shows only when page 3 is
    // loaded.
    QCOMPARE(textColour(one.form3->Label5), QColor(Qt::white));
    one.choosePage(3);
    QCOMPARE(one.named(), QString());
    QCOMPARE(textColour(one.form3->Label5), grey);
    one.clickPicture(1);
    QCOMPARE(one.tries(), u"Versuche: 0"_s);
    QCOMPARE(textColour(one.form3->Label4), grey);
    one.choosePage(1);
    QCOMPARE(textColour(one.form3->Label3), QColor(Qt::red));
}

// A name of 25 000 marks on one letter is shown cut, and its picture still counts as the hit.
void TestForm3::longNameShowsCutAndStillHits()
{
    // One letter with 25 000 combining accents: 25 001 characters that form a single visible mark,
    // so cutting by visible marks alone would not shorten it.
    const QString name = u"a"_s + QString(25000, QChar(0x0301));
    Windows w;
    w.entry(1, name);
    w.entry(2, u"Nigeria"_s);
    w.launch();
    bool longNameSeen = false;
    // The order of the two targets is random, so each turn finds out which name is shown, and the
    // flag proves that the long one was among them.
    for (int turn = 0; turn < 2; ++turn) {
        const bool nigeria = w.named() == u"Nigeria"_s;
        if (!nigeria) {
            QCOMPARE(w.named(), shownName(name));
            longNameSeen = true;
        }
        // The number is chosen by hand because pictureNamed() compares with the full name in the
        // grid and would not find the cut one.
        w.clickPicture(nigeria ? 2 : 1);
    }
    QVERIFY(longNameSeen);
    QCOMPARE(w.hits(), u"Treffer: 2"_s);
}

void TestForm3::oneUsableEntry()
{
    Windows w;
    // A single target is the smallest pass: its first click is also its last. The result is
    // entered in the score list although the closing message is left out.
    w.entry(5, u"Island"_s);
    w.launch();
    QCOMPARE(w.named(), u"Island"_s);
    QCOMPARE(w.targets(), QStringList{u"5"_s});
    w.clickPicture(5);
    QCOMPARE(w.hits(), u"Treffer: 1"_s);
    QCOMPARE(w.tries(), u"Versuche: 1"_s);
    QVERIFY(w.world.dialogs.informations.isEmpty()); // the message needs two targets
    QCOMPARE(w.score(3, 1), u"31.12.2026, S. 1 - alle richtig!"_s);
}

void TestForm3::page2AllHitPushesEarlierResultsDown()
{
    Windows w;
    w.entries(25, 44); // 20 usable entries on page 2
    w.launch();
    // An older result with a name is put in place 1 first, so that the new result must push both
    // cells down to row 2 together.
    w.form5->addResult(ScoreList::FindGame, u"01.01.2026, S. 3 - alle richtig!"_s);
    w.form5->StringGrid1->setCell(4, 1, u"Ada"_s);
    w.click(w.form5->Button1); // saved and closed
    w.choosePage(2);
    // Entries 25 to 44 make 20 targets. A full score is reached when the hits equal this number,
    // not 24.
    QCOMPARE(w.form3->objectCount, 20);
    for (int click = 1; click <= 20; ++click)
        w.clickPicture(w.pictureNamed(w.named()));
    QCOMPARE(w.world.dialogs.informations, QStringList{u"Einmal rum, wähle eine beliebige Seite!"_s});
    QCOMPARE(w.hits(), u"Treffer: 20"_s);
    QCOMPARE(w.score(3, 1), u"31.12.2026, S. 2 - alle richtig!"_s);
    QCOMPARE(w.score(4, 1), QString());
    QCOMPARE(w.score(3, 2), u"01.01.2026, S. 3 - alle richtig!"_s);
    QCOMPARE(w.score(4, 2), u"Ada"_s);
}

void TestForm3::twoEntriesWithTheSameName()
{
    Windows w;
    // A hit is judged by the name of the clicked entry, not by the number of its picture. Both
    // names are Kongo, so either picture counts for either target.
    w.entry(1, u"Kongo"_s);
    w.entry(2, u"Kongo"_s);
    w.launch();
    QCOMPARE(w.named(), u"Kongo"_s);
    w.clickPicture(2); // whichever of the two is named
    QCOMPARE(w.hits(), u"Treffer: 1"_s);
    w.clickPicture(1);
    QCOMPARE(w.hits(), u"Treffer: 2"_s);
    QCOMPARE(w.score(3, 1), u"31.12.2026, S. 1 - alle richtig!"_s);
}

void TestForm3::gapsNameOnlyTheUsablePictures()
{
    Windows w;
    w.entry(1, u"Chile"_s);
    w.entry(3, u"Peru"_s);
    w.entry(24, u"Laos"_s);
    // setCells() writes no file, so this path leads nowhere.
    w.setCells(2, u"Fidschi"_s, u"Fotos\\Flaggen\\fehlt.png"_s); // missing file
    // entry() writes a readable picture here too, so the missing name is the sole reason for
    // leaving the entry out.
    w.entry(4, QString());                                       // no name
    // The folder exists because entry() created it: a path that exists is not enough, it has to be
    // a file.
    w.setCells(5, u"Ordner"_s, u"Fotos"_s);                      // a folder
    w.launch();
    QCOMPARE(w.form3->objectCount, 3);
    QStringList order = w.targets();
    order.sort();
    // The numbers are sorted as text, which puts 24 before 3.
    QCOMPARE(order, (QStringList{u"1"_s, u"24"_s, u"3"_s}));
    QStringList named;
    for (int click = 0; click < 3; ++click) {
        named << w.named();
        w.clickPicture(w.pictureNamed(w.named()));
    }
    named.sort();
    QCOMPARE(named, (QStringList{u"Chile"_s, u"Laos"_s, u"Peru"_s}));
    QCOMPARE(w.hits(), u"Treffer: 3"_s);
    QCOMPARE(w.world.dialogs.informations.size(), 1);
    QCOMPARE(w.score(3, 1), u"31.12.2026, S. 1 - alle richtig!"_s);
}

void TestForm3::afterAnAllCorrectPass()
{
    Windows w;
    w.entries(1, 2);
    w.launch();
    w.clickPicture(w.pictureNamed(w.named()));
    w.clickPicture(w.pictureNamed(w.named()));
    QCOMPARE(w.world.dialogs.informations.size(), 1);
    QCOMPARE(w.score(3, 1), u"31.12.2026, S. 1 - alle richtig!"_s);
    // The name marks the entry of this pass. A second entry would push it down to row 2, and the
    // check of cell (4, 1) below would fail.
    w.form5->StringGrid1->setCell(4, 1, u"Ada"_s);
    const QString last = w.named();
    // A right picture, another right picture and an empty one: after the end of a pass none of
    // them changes the counters or the name.
    for (int n : {1, 2, 9}) {
        w.clickPicture(n);
        QCOMPARE(w.tries(), u"Versuche: 2"_s); // set back to the number of targets
        QCOMPARE(w.hits(), u"Treffer: 2"_s);
        QCOMPARE(w.named(), last);
    }
    // One message at the end of the pass and one more for each of the three clicks after it.
    QCOMPARE(w.world.dialogs.informations.size(), 4);
    // No further entry: the pass was entered once.
    QCOMPARE(w.score(4, 1), u"Ada"_s);
    QCOMPARE(w.score(3, 2), QString());
    // A page load starts a new pass, which is entered again.
    w.choosePage(1);
    w.clickPicture(w.pictureNamed(w.named()));
    w.clickPicture(w.pictureNamed(w.named()));
    // Both passes give the same text, so row 2 is the one to check: it is filled only once the
    // second result has pushed the first one down.
    QCOMPARE(w.score(3, 2), u"31.12.2026, S. 1 - alle richtig!"_s);
}

// Whichever window the round's box gave the focus back to, the score window shows the open
// editor of the name cell, and the keys go there once it is active; also on the next page, after
// Return had closed the editor of the same cell.
void TestForm3::nameCellTakesTheKeysAfterTheRoundBox()
{
    Windows w;
    w.entries(1, 2);
    // Two entries on page 2 allow a second pass, which must open the editor in the same cell
    // again.
    w.entries(25, 26);
    w.launch();
    QApplication::setActiveWindow(w.form3);
    // Runs while the message box is open and makes the picture window active, just as a closing
    // box might give the focus back.
    w.world.dialogs.whileInforming = [&] { QApplication::setActiveWindow(w.form3); };
    for (const int page : {1, 2}) {
        if (page == 2)
            w.choosePage(2);
        w.clickPicture(w.pictureNamed(w.named()));
        w.clickPicture(w.pictureNamed(w.named()));
        // One message per finished pass, so the count equals the page number: 1, then 2.
        QCOMPARE(w.world.dialogs.informations.size(), page);
        QVERIFY(w.form5->isVisible());
        // The transient parent ties the score window to the picture window, which is itself kept
        // on top and could otherwise cover it.
        QCOMPARE(w.form5->windowHandle()->transientParent(), w.form3->windowHandle());
        QApplication::setActiveWindow(w.form3); // the box's focus came back late
        // focusWidget() names the child that will receive the keys once its window is active, so
        // the editor can be checked while the picture window still has the focus.
        auto* editor = qobject_cast<QLineEdit*>(w.form5->focusWidget());
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), QString());
        QApplication::setActiveWindow(w.form5); // the score window is activated
        QVERIFY(editor->hasFocus());
        QTest::keyClicks(editor, page == 1 ? u"Ida"_s : u"Ole"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets queued events run after Return, before the next page opens an editor in the same
        // cell.
        QCoreApplication::processEvents();
    }
    // The result of page 2 came last and stands in row 1; it pushed Ida with the result of page 1
    // down to row 2.
    QCOMPARE(w.score(4, 1), u"Ole"_s);
    QCOMPARE(w.score(4, 2), u"Ida"_s);
    QCOMPARE(w.score(3, 1), u"31.12.2026, S. 2 - alle richtig!"_s);
}

void TestForm3::aMissMakesNoScoreEntry()
{
    Windows w;
    w.entries(1, 3);
    w.launch();
    w.clickPicture(20); // an empty picture: a try, no hit
    QCOMPARE(w.tries(), u"Versuche: 1"_s);
    QCOMPARE(w.hits(), u"Treffer: 0"_s);
    // The miss has already moved the game on to the next name, so two clicks are left for the
    // three targets: 2 hits in 3 tries. The missed name does not come back, and the closing
    // message appears without a score entry.
    w.clickPicture(w.pictureNamed(w.named()));
    w.clickPicture(w.pictureNamed(w.named()));
    QCOMPARE(w.hits(), u"Treffer: 2"_s);
    QCOMPARE(w.tries(), u"Versuche: 3"_s);
    QCOMPARE(w.world.dialogs.informations.size(), 1);
    QVERIFY(!w.form5->isVisible());
}

void TestForm3::namesShowAsPlainText()
{
    Windows w;
    w.entry(1, u"<b>x</b>"_s);
    w.launch();
    // With the automatic format a QLabel would take this name for markup and show a bold x without
    // the tags.
    QCOMPARE(w.form3->Textanzeiger->textFormat(), Qt::PlainText);
    QCOMPARE(w.named(), u"<b>x</b>"_s);
    w.clickPicture(1);
    QCOMPARE(w.hits(), u"Treffer: 1"_s);
}

void TestForm3::unreadablePictureReportedOnce()
{
    Windows w;
    w.entries(1, 4);
    QVERIFY(testsupport::writeBytes(w.world.path(u"Fotos/Flaggen/kaputt.png"_s), "kein Bild"));
    // Entry 2 keeps its place in the grid but gets a file that exists and holds no picture, so the
    // error appears only when it is decoded.
    w.setCells(2, u"Kaputt"_s, u"Fotos\\Flaggen\\kaputt.png"_s);
    w.launch();
    QCOMPARE(w.world.dialogs.informations.size(), 1);
    QVERIFY(w.world.dialogs.informations[0].contains(u"kaputt.png"_s));
    // Four entries less the unreadable one. The broken entry is no target either, so three hits
    // make a full score.
    QCOMPARE(w.form3->objectCount, 3);
    QVERIFY(!w.form3->image(2)->hasPicture());
    QVERIFY(!w.targets().contains(u"2"_s));
    for (int click = 0; click < 3; ++click) {
        QVERIFY(w.named() != u"Kaputt"_s);
        w.clickPicture(w.pictureNamed(w.named()));
    }
    QCOMPARE(w.hits(), u"Treffer: 3"_s);
    QCOMPARE(w.score(3, 1), u"31.12.2026, S. 1 - alle richtig!"_s);
    // The same showing reports it no more; a new showing does.
    w.world.dialogs.informations.clear();
    // Puts away the score window that the full pass has opened, before the page is loaded again
    // within the same showing.
    w.form5->hide();
    w.choosePage(1);
    QVERIFY(w.world.dialogs.informations.isEmpty());
    // Leaving and opening starts a new showing, and with it the memory of files already reported
    // begins afresh.
    w.click(w.form3->Label6);
    w.launch();
    QCOMPARE(w.world.dialogs.informations.size(), 1);
}

// One message lists a load's unreadable files in picture order, whichever decode ends first; a
// load that the window's closing cut short reports nothing while the window is hidden.
void TestForm3::unreadableFilesOfALoad()
{
    Windows w;
    w.entries(1, 4);
    // The names run against the alphabet: picture 2 has the z file and picture 3 the a file, so a
    // list sorted by name would fail below.
    QVERIFY(testsupport::writeBytes(w.world.path(u"Fotos/Flaggen/z-kaputt.png"_s), "kein Bild"));
    QVERIFY(testsupport::writeBytes(w.world.path(u"Fotos/Flaggen/a-kaputt.png"_s), "auch keins"));
    w.setCells(2, u"Z"_s, u"Fotos\\Flaggen\\z-kaputt.png"_s);
    w.setCells(3, u"A"_s, u"Fotos\\Flaggen\\a-kaputt.png"_s);
    w.launch();
    QCOMPARE(w.world.dialogs.informations.size(), 1);
    const QStringList lines = w.world.dialogs.informations[0].split(u'\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].contains(u"z-kaputt.png"_s));
    QVERIFY(lines[1].contains(u"a-kaputt.png"_s));
    QCOMPARE(w.form3->objectCount, 2);

    w.click(w.form3->Label6);
    w.world.dialogs.informations.clear();
    // Clicked directly, without waiting, so that the load is still open when the window is closed
    // in the next step.
    QTest::mouseClick(w.form1->Button8, Qt::LeftButton); // a new showing: reported again
    w.form3->close();                                    // by the window manager, during the load
    w.settle();
    QVERIFY(!w.form3->isVisible());
    QCOMPARE(w.world.dialogs.informations, QStringList{});
}

void TestForm3::clicksDuringALoadCountNothing()
{
    Windows w;
    w.entries(1, 6);
    QTest::mouseClick(w.form1->Button8, Qt::LeftButton);
    // The decoding may already be done at this point. Then there is no load to click into, and the
    // check is skipped instead of failing by chance.
    if (w.form3->loadingPage()) {
        w.clickPicture(1);
        QCOMPARE(w.tries(), u"Versuche: 0"_s);
    }
    w.settle();
    QVERIFY(!w.form3->loadingPage());
    QCOMPARE(w.form3->objectCount, 6);
    w.clickPicture(1);
    QCOMPARE(w.tries(), u"Versuche: 1"_s);
}

void TestForm3::aNewPageChoiceSupersedesALoad()
{
    Windows w;
    w.entries(1, 24);
    w.entries(49, 51);
    w.launch();
    w.click(w.form3->Label4); // page 2 is empty, but page 1's pictures would fill it
    w.click(w.form3->Label5);
    w.click(w.form3->Label4);
    w.click(w.form3->Label3);
    // Five choices without a wait in between; the last one decides. A late result of an earlier
    // load would show up as extra pictures or as targets beyond 1 to 3.
    w.click(w.form3->Label5);
    w.settle();
    QCOMPARE(w.form3->currentPage, 3);
    QCOMPARE(w.form3->objectCount, 3);
    QCOMPARE(w.emptyPictures(), 21);
    QStringList order = w.targets();
    order.sort();
    QCOMPARE(order, (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QVERIFY(QStringList({Windows::nameOf(49), Windows::nameOf(50), Windows::nameOf(51)}).contains(w.named()));
    // "zurück" during a load: nothing of it arrives later.
    w.click(w.form3->Label3);
    w.click(w.form3->Label6);
    w.settle();
    // Leaving clears the page, and the load of page 1 that was just started must not fill it
    // again.
    QCOMPARE(w.form3->objectCount, 0);
    QCOMPARE(w.emptyPictures(), 24);
}

void TestForm3::showingAgainAfterPage3LoadsPage1()
{
    Windows w;
    w.entries(1, 3);
    w.entries(25, 26);
    w.entries(49, 50);
    w.launch();
    w.choosePage(3);
    QCOMPARE(textColour(w.form3->Label5), QColor(Qt::red));
    QCOMPARE(textColour(w.form3->Label3), QColor(Qt::white));
    // A try on page 3, so that the zero after the next opening shows a real reset.
    w.clickPicture(1);
    w.click(w.form3->Label6);
    QVERIFY(!w.form3->isVisible());
    // A hidden window keeps its page until it is shown again.
    QCOMPARE(w.form3->currentPage, 3);
    w.launch();
    QCOMPARE(w.form3->currentPage, 1);
    QCOMPARE(w.form3->objectCount, 3);
    QCOMPARE(w.tries(), u"Versuche: 0"_s);
    QCOMPARE(textColour(w.form3->Label3), QColor(Qt::red));
    QCOMPARE(textColour(w.form3->Label4), QColor(Qt::white));
    QCOMPARE(textColour(w.form3->Label5), QColor(Qt::white));
    // "Lernspiele" on a shown window only brings it to the front.
    w.choosePage(3);
    w.launch();
    // Nothing was loaded again: a window that is already visible in the find game keeps its page.
    QCOMPARE(w.form3->currentPage, 3);
}

void TestForm3::backAndEnd()
{
    Windows w;
    w.entries(1, 2);
    w.launch();
    w.click(w.form3->Label6);
    QVERIFY(!w.form3->isVisible());
    // Leaving gives the stay-on-top style back to the main window.
    QCOMPARE(formStyle(w.form3), FormStyle::Normal);
    QCOMPARE(formStyle(w.form1), FormStyle::SystemStayOnTop);
    QVERIFY(w.form1->isVisible());
    w.launch();
    w.click(w.form3->Label7);
    QVERIFY(!w.form1->isVisible()); // the main window closed: the program ends
}

void TestForm3::endWithUnsavedChanges_data()
{
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<bool>("memory");
    // The columns decide whether there are changes to save, whether saving them fails, and whether
    // the memory game or the find game is running when the end is chosen.
    QTest::newRow("no changes: ends at once") << false << false << false;
    QTest::newRow("unsaved, No: ends") << true << false << false;
    QTest::newRow("save fails: the find game goes on") << true << true << false;
    QTest::newRow("save fails: the pair check goes on") << true << true << true;
}

// "Programmende" asks through the main window; that question must not open behind the picture
// window, and a close that fails leaves the game as it was.
void TestForm3::endWithUnsavedChanges()
{
    QFETCH(bool, unsaved);
    QFETCH(bool, saveFails);
    QFETCH(bool, memory);
    Windows w;
    // 14 entries are enough for both games; the memory game needs at least 13.
    w.entries(1, 14);
    w.launch();
    if (memory) {
        w.deal();
        w.clickPicture(1);
        w.clickPicture(2);
        // Two cards are up and their check is pending, which is the state that the question has to
        // interrupt and then restore.
        QVERIFY(w.form3->Timer1.isActive());
    } else {
        w.clickPicture(w.pictureNamed(w.named()));
    }
    const QString tries = w.tries();
    w.form1->changesSaved = !unsaved;
    // Queued in each row, but used only if there are unsaved changes; the number of questions is
    // checked after the click.
    w.world.dialogs.askAnswers.enqueue(saveFails ? Answer::Yes : Answer::No);
    const QString folder = w.world.path(u"Dateien/Ordner.ueb"_s);
    QVERIFY(QDir().mkpath(folder));
    w.world.dialogs.files.enqueue(folder); // a folder: the save fails
    QList<FormStyle> asked;                // main window, picture window while the question is open
    // Runs while the question is open. The styles are collected and compared afterwards, because a
    // failing check in here would leave just the lambda. The pair check must be stopped meanwhile,
    // or the cards would turn behind the question.
    w.world.dialogs.whileAsking = [&] {
        asked << formStyle(w.form1) << formStyle(w.form3);
        QVERIFY(!w.form3->Timer1.isActive());
    };

    w.click(w.form3->Label7);

    QCOMPARE(w.world.dialogs.questions.size(), unsaved ? 1 : 0);
    // While the question is open the main window is on top and the picture window is not; after a
    // failed save the two styles are swapped back.
    if (unsaved)
        QCOMPARE(asked, (QList<FormStyle>{FormStyle::SystemStayOnTop, FormStyle::Normal}));
    QCOMPARE(w.form1->isVisible(), saveFails);
    if (!saveFails)
        return;
    QVERIFY(w.form3->isVisible());
    QCOMPARE(formStyle(w.form3), FormStyle::SystemStayOnTop);
    QCOMPARE(formStyle(w.form1), FormStyle::Normal);
    QCOMPARE(w.tries(), tries);
    if (memory) {
        QVERIFY(w.form3->Timer1.isActive());
        // The wait was started again after the failed save; the check is run by hand here, and the
        // game goes on from 2 tries to 3.
        w.form3->Timer1Timer();
        QCOMPARE(w.faceDownCount(), 24); // pictures 1 and 2 hold different cards
        w.clickPicture(12);
        QCOMPARE(w.tries(), u"Versuche: 3"_s);
    } else {
        w.clickPicture(w.pictureNamed(w.named()));
        QCOMPARE(w.hits(), u"Treffer: 2"_s);
    }
}

void TestForm3::endAsksAboveThePictureWindow()
{
    Windows w;
    w.entries(1, 2);
    w.launch();
    w.form1->changesSaved = false;
    // Starts with the value the test must not find, so the check fails as well if the question
    // never comes.
    FormStyle styleWhileAsked = FormStyle::SystemStayOnTop;
    w.world.dialogs.whileAsking = [&] { styleWhileAsked = formStyle(w.form3); };
    w.click(w.form3->Label7); // "Programmende", then "Nein"
    QCOMPARE(w.world.dialogs.questions, QStringList{u"Änderungen speichern?"_s});
    QCOMPARE(styleWhileAsked, FormStyle::Normal);
    QVERIFY(!w.form1->isVisible());
}

void TestForm3::labelsTurnRedAndWhite()
{
    Windows w;
    w.launch();
    TForm3& f = *w.form3;
    // These three turn red under the pointer. The page labels are left out because their colours
    // tell the current and the empty pages.
    for (ClickLabel* l : {f.Label6, f.Label7, f.Label8}) {
        movePointer(l);
        QCOMPARE(textColour(l), QColor(Qt::red));
    }
    // Moving onto the background is what turns the labels white again.
    movePointer(f.Hintergrund);
    for (ClickLabel* l : {f.Label6, f.Label7, f.Label8})
        QCOMPARE(textColour(l), QColor(Qt::white));
}

void TestForm3::shuffleVariants_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<QList<int>>("unmoved");
    // The draw is one less than the variant number. The list names the pictures that keep their
    // place in that variant.
    QTest::newRow("variant 1") << 0 << QList<int>{};
    QTest::newRow("variant 2") << 1 << QList<int>{10, 13, 15, 20, 22};
    QTest::newRow("variant 3") << 2 << QList<int>{10, 11, 22};
}

void TestForm3::shuffleVariants()
{
    QFETCH(int, draw);
    QFETCH(QList<int>, unmoved);
    Windows w;
    w.launch();
    const PicturePlaces start = startPicturePlaces();
    // Queued after the opening, which makes draws of its own for the target order and would use up
    // this one.
    w.world.random.draws << draw;
    const int reseeds = w.world.random.reseeds;
    w.click(w.form3->Label8);
    QCOMPARE(w.world.random.reseeds, reseeds + 1);
    QCOMPARE(w.world.random.bounds.last(), 3);
    QSet<std::pair<int, int>> places;
    for (int n = 1; n <= 24; ++n) {
        const QPoint at = w.form3->image(n)->pos();
        places.insert({at.x(), at.y()});
        // Pictures count from 1 and the start places from 0, hence n - 1. A picture stands where
        // it began exactly if the variant leaves it there.
        QCOMPARE(at == start[n - 1], unmoved.contains(n));
        QCOMPARE(w.form3->image(n)->size(), QSize(150, 145));
    }
    QCOMPARE(places.size(), 24); // every grid place holds one picture
    if (draw == 0) {
        QCOMPARE(w.form3->image(1)->pos(), QPoint(514, 504));
        QCOMPARE(w.form3->image(22)->pos(), QPoint(846, 200));
        // A second shuffle works on the current places.
        w.click(w.form3->Label8);
        // Picture 1 moves on to the start place of picture 11. A shuffle that worked from the
        // start places would put it back at (514, 504).
        QCOMPARE(w.form3->image(1)->pos(), start[11 - 1]);
    }
}

void TestForm3::shuffleInAPassKeepsTheGame()
{
    Windows w;
    w.entries(1, 5);
    w.launch();
    // One hit first, so that a shuffle that restarted the pass would show in the counters.
    w.clickPicture(w.pictureNamed(w.named()));
    const QString name = w.named();
    const QStringList targets = w.targets();
    w.click(w.form3->Label8);
    QCOMPARE(w.named(), name);
    QCOMPARE(w.targets(), targets);
    QCOMPARE(w.tries(), u"Versuche: 1"_s);
    QCOMPARE(w.hits(), u"Treffer: 1"_s);
    // Judged by the entry the picture shows, wherever it stands now.
    w.clickPicture(w.pictureNamed(name));
    // A shuffle moves the picture boxes and not their contents: picture n still shows entry n, so
    // looking it up by number still works.
    QCOMPARE(w.hits(), u"Treffer: 2"_s);
}

void TestForm3::dealFromUsableRowsOnly()
{
    Windows w;
    // Every fifth row from 5 to 70 gives 14 usable entries spread over all three pages.
    for (int n = 5; n <= 70; n += 5)
        w.entry(n, Windows::nameOf(n));
    w.entry(71, QString()); // no name: not usable
    w.launch();
    // Variant 1 for the shuffle; then the deal's first exchange brings 70 to the front.
    w.world.random.draws << 0 << 69;
    w.deal();
    QCOMPARE(w.form3->memoryMode, 1);
    QCOMPARE(w.form3->objectCount, 14);
    QCOMPARE(w.faceDownCount(), 24);
    QVERIFY(w.form3->CheckBox1->isVisible());
    QVERIFY(w.form3->CheckBox2->isVisible());
    for (QWidget* hidden : std::initializer_list<QWidget*>{w.form3->Label3, w.form3->Label4, w.form3->Label5,
                                                           w.form3->Textanzeiger, w.form3->Label9})
        QVERIFY(!hidden->isVisible());
    QVERIFY(w.form3->Label8->isVisible());
    QVERIFY(w.world.dialogs.informations.isEmpty());
    // The shuffle's one draw below 3, then the deal's 109 draws below 110, 109, ..., 2.
    QList<int> bounds{3};
    // The first exchange swaps 1 and 70. From then on each draw is 0, so place i takes the number
    // at the front and the front takes the one from place i: 70, 2, 3 becomes 2, 70, 3 and then 3,
    // 70, 2. In the end 109 stands in front, and 110 is not touched by the 109 exchanges.
    for (int n = 110; n >= 2; --n)
        bounds << n;
    // Only the last 110 bounds are compared, one for the shuffle and 109 for the deal; those
    // before them belong to the opening of the window.
    QCOMPARE(w.world.random.bounds.mid(w.world.random.bounds.size() - bounds.size()), bounds);
    // The shuffled 1..110 is 109, 70, 2, 3, ..., 69, 1, 71, ..., 108, 110: ListBox1 holds its
    // usable rows in that order. Item k lies on its two pictures; the cards are 70, 5, ..., 55.
    QCOMPARE(w.targets(), (QStringList{u"70"_s, u"5"_s, u"10"_s, u"15"_s, u"20"_s, u"25"_s, u"30"_s, u"35"_s, u"40"_s,
                                       u"45"_s, u"50"_s, u"55"_s, u"60"_s, u"65"_s}));
    // The first 12 of the 14 items are dealt; 60 and 65 stay in the list without a card.
    const QList<int> cards{70, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55};
    for (int k = 0; k < 12; ++k) {
        for (int picture : memoryPicturesOfItem(k)) {
            w.clickPicture(picture);
            QCOMPARE(w.entryShownOn(picture), cards[k]);
        }
        w.form3->Timer1Timer();
    }
    QCOMPARE(w.hits(), u"Treffer: 12"_s);
}

void TestForm3::twelveUsableEntriesAreTooFew()
{
    Windows w;
    w.entries(1, 12);
    w.launch();
    w.click(w.form3->Button1);
    QCOMPARE(w.world.dialogs.informations,
             QStringList{u"Ich benötige mindestens 13 Objekte, sonst macht es keinen Spaß!"_s});
    // The refusal hides the window but leaves the memory mode and the stay-on-top style as they
    // are, so the next opening has to put the mode right.
    QVERIFY(!w.form3->isVisible());
    QCOMPARE(w.form3->memoryMode, 1);
    QCOMPARE(formStyle(w.form3), FormStyle::SystemStayOnTop);
    QCOMPARE(formStyle(w.form1), FormStyle::Normal);
    // The next "Lernspiele" resets both.
    w.launch();
    QCOMPARE(w.form3->memoryMode, 0);
    QVERIFY(w.form3->isVisible());
    QVERIFY(w.form3->Label3->isVisible());
    QCOMPARE(w.form3->objectCount, 12);
    QCOMPARE(formStyle(w.form1), FormStyle::Normal);
}

void TestForm3::faceUpCardAndClicksDuringTheWaitDoNothing()
{
    Windows w;
    w.entries(1, 13);
    w.launch();
    w.deal();
    w.clickPicture(1);
    QCOMPARE(w.tries(), u"Versuche: 1"_s);
    QVERIFY(!w.faceDown(1));
    w.clickPicture(1); // already up
    QCOMPARE(w.tries(), u"Versuche: 1"_s);
    w.clickPicture(2);
    QCOMPARE(w.tries(), u"Versuche: 2"_s);
    QVERIFY(w.form3->Timer1.isActive());
    // A face-down card, the partner of picture 1 and a card already up: while the check is
    // pending, none of them may turn or count.
    for (int n : {3, 13, 1})
        w.clickPicture(n);
    QCOMPARE(w.tries(), u"Versuche: 2"_s);
    QCOMPARE(w.faceDownCount(), 22);
}

void TestForm3::twoDifferentCardsTurnBack()
{
    Windows w;
    w.entries(1, 13);
    w.launch();
    w.deal();
    // Pictures 1 and 2 belong to different items, so the check turns them back.
    w.turnPair(1, 2);
    QCOMPARE(w.faceDownCount(), 24);
    QCOMPARE(w.tries(), u"Versuche: 2"_s);
    QCOMPARE(w.hits(), u"Treffer: 0"_s);
    QVERIFY(!w.form3->Timer1.isActive());
    // Only a found pair is followed by a pause; a mismatch ends with the check.
    QVERIFY(w.world.pause.lengths.isEmpty());
    for (int n = 1; n <= 24; ++n)
        QVERIFY(w.form3->image(n)->isEnabled() && w.form3->image(n)->isVisible());
    w.clickPicture(1);
    QCOMPARE(w.tries(), u"Versuche: 3"_s);
}

void TestForm3::twelvePairsIn24Clicks()
{
    Windows w;
    w.entries(1, 13);
    w.launch();
    w.deal();
    for (int k = 0; k < 12; ++k) {
        // Gives the two pictures on which item k lies, so each turn finds a pair and the game
        // takes the smallest possible number of clicks, 2 * 12 = 24.
        const auto pair = memoryPicturesOfItem(k);
        w.turnPair(pair[0], pair[1]);
        QVERIFY(!w.form3->image(pair[0])->isVisible());
        QVERIFY(!w.form3->image(pair[1])->isVisible());
        QCOMPARE(w.hits(), u"Treffer: %1"_s.arg(k + 1));
    }
    QCOMPARE(w.tries(), u"Versuche: 24"_s);
    // Round brackets build a list of twelve values of 1000, one pause of a second for each pair;
    // braces would build a list of two numbers.
    QCOMPARE(w.world.pause.lengths, QList<int>(12, 1000));
    QVERIFY(w.form5->isVisible());
    QCOMPARE(w.score(5, 1), u"24 Klicks!"_s);
    QCOMPARE(w.score(6, 1), QString());
    QCOMPARE(w.form5->StringGrid1->currentRow(), 1);
    QCOMPARE(w.form5->StringGrid1->currentCol(), 6);
    QCOMPARE(w.score(3, 1), QString()); // not the find game's list
}

void TestForm3::samePicturePathPairsAcrossEntries()
{
    Windows w;
    w.entries(1, 13);
    // The entry gets a name of its own but the picture path of entry 1. Pairs are judged by the
    // path, so cards of the two entries match.
    w.setCells(2, u"Zwilling"_s, u"Fotos\\Flaggen\\bild1.png"_s); // entry 2 shares entry 1's picture
    w.launch();
    w.deal();
    // Items 0 and 1 hold entries 1 and 2: pictures 12, 24 and 1, 13 all share one key.
    w.turnPair(12, 1);
    // Picture 12 holds entry 1 and picture 1 holds entry 2, a pair across entries. The two cards
    // left over, 24 and 13, form the next one.
    QCOMPARE(w.hits(), u"Treffer: 1"_s);
    w.turnPair(24, 13);
    QCOMPARE(w.hits(), u"Treffer: 2"_s);
}

void TestForm3::pairWithSoundAndName_data()
{
    QTest::addColumn<bool>("names");
    QTest::addColumn<bool>("sound");
    QTest::newRow("defaults: sound, no name") << false << true;
    QTest::newRow("name, no sound") << true << false;
}

void TestForm3::pairWithSoundAndName()
{
    QFETCH(bool, names);
    QFETCH(bool, sound);
    Windows w;
    w.entries(1, 13);
    // Column 3 holds the sound of an entry, stored with backslashes like the picture; the player
    // is handed the local path in the program folder.
    w.form1->StringGrid1->setCell(3, 2, u"Sound\\Flaggen\\ton2.wav"_s);
    w.form1->StringGrid1->setCell(3, 3, u"Sound\\Flaggen\\ton3.wav"_s);
    w.launch();
    w.deal();
    if (names)
        w.click(w.form3->CheckBox1);
    if (!sound)
        w.click(w.form3->CheckBox2);
    // Names are off and sound is on by default, so each row reaches its setting by clicking just
    // the boxes that differ.
    QCOMPARE(w.form3->CheckBox1->isChecked(), names);
    QCOMPARE(w.form3->CheckBox2->isChecked(), sound);
    w.turnPair(1, 13); // entry 2
    QCOMPARE(w.world.sound.played, sound ? QStringList{w.world.path(u"Sound/Flaggen/ton2.wav"_s)} : QStringList{});
    QCOMPARE(w.world.pause.lengths, QList<int>{1000});
    QCOMPARE(w.world.dialogs.informations, names ? QStringList{u"Gefunden wurde: Name 2"_s} : QStringList{});
    // The next card click stops the sound.
    const int stops = w.world.sound.stops;
    w.clickPicture(2);
    QCOMPARE(w.world.sound.stops, stops + 1);
}

void TestForm3::pairSoundFailureNamesTheEntry()
{
    Windows w;
    w.entries(1, 13);
    w.form1->StringGrid1->setCell(3, 2, u"Sound\\Flaggen\\ton2.wav"_s);
    w.launch();
    w.deal();
    w.turnPair(1, 13); // entry 2
    QVERIFY(w.world.sound.lastFailure);
    // The failure is reported some time after the pair was found. The message must still name the
    // right entry and belong to the picture window.
    w.world.sound.lastFailure(u"Sie ist beschädigt oder keine Ton-Datei."_s);
    QCOMPARE(
        w.world.dialogs.informations,
        QStringList{u"Der Ton zu „Name 2“ kann nicht abgespielt werden: Sie ist beschädigt oder keine Ton-Datei."_s});
    QCOMPARE(w.world.dialogs.parents.constLast(), w.form3);
}

// A pair of a name of 25 000 marks is announced with the name cut, not with all of it.
void TestForm3::pairBoxShowsALongNameCut()
{
    const QString name = u"a"_s + QString(25000, QChar(0x0301));
    Windows w;
    w.entries(1, 13);
    // Replaces the name alone, so entry 2 keeps its picture and is dealt as before.
    w.form1->StringGrid1->setCell(1, 2, name);
    w.launch();
    w.deal();
    w.click(w.form3->CheckBox1);
    w.turnPair(1, 13); // entry 2
    QCOMPARE(w.world.dialogs.informations, QStringList{u"Gefunden wurde: "_s + shownName(name)});
    // A limit that does not rely on shownName(): it fails if that function stops cutting. value(0)
    // gives an empty text instead of failing on an empty list.
    QVERIFY(w.world.dialogs.informations.value(0).size() < 250);
}

void TestForm3::memoryDuringTheWait()
{
    Windows w;
    w.entries(1, 13);
    w.launch();
    w.deal();
    w.clickPicture(1);
    w.clickPicture(2);
    QVERIFY(w.form3->Timer1.isActive());
    // A new deal while two cards wait for their check. The old check must be dropped, or it would
    // turn or remove cards of the new game.
    w.deal();
    QVERIFY(!w.form3->Timer1.isActive()); // no old check spoils the new deal
    QCOMPARE(w.faceDownCount(), 24);
    QCOMPARE(w.tries(), u"Versuche: 0"_s);
    w.clickPicture(1);
    QVERIFY(!w.faceDown(1));
    QCOMPARE(w.tries(), u"Versuche: 1"_s);
    for (int n = 2; n <= 24; ++n)
        QVERIFY(w.form3->image(n)->isEnabled());
}

void TestForm3::memoryAfterPage2CountsOnlyPairs()
{
    Windows w;
    w.entries(1, 13);
    w.entries(25, 30);
    w.launch();
    w.choosePage(2);
    w.clickPicture(w.pictureNamed(w.named()));
    w.clickPicture(w.pictureNamed(w.named()));
    QCOMPARE(w.hits(), u"Treffer: 2"_s);
    w.deal();
    QCOMPARE(w.hits(), u"Treffer: 0"_s);
    // The memory game counts the usable entries of all pages, 13 from page 1 and 6 from page 2,
    // whichever page was open.
    QCOMPARE(w.form3->objectCount, 19);
    // Cards 1 and 2 hold different entries: two clicks, no hit, no find-game naming.
    w.turnPair(1, 2);
    QCOMPARE(w.hits(), u"Treffer: 0"_s);
    QVERIFY(w.world.dialogs.informations.isEmpty());
    w.turnPair(1, 13);
    QCOMPARE(w.hits(), u"Treffer: 1"_s);
}

void TestForm3::inputDuringThePauseIsIgnored()
{
    Windows w;
    w.entries(1, 13);
    w.launch();
    w.deal();
    // The fake now keeps the pause open until fire() is called, so the state in the middle of it
    // can be tested.
    w.world.pause.hold = true;
    w.turnPair(1, 13);
    QVERIFY(w.form3->paused());
    // Both cards are still up and painted.
    QCOMPARE(w.entryShownOn(1), 2);
    QCOMPARE(w.entryShownOn(13), 2);
    const QPoint place = w.form3->image(1)->pos();
    for (QWidget* target : std::initializer_list<QWidget*>{w.form3->image(5), w.form3->Button1, w.form3->Label8,
                                                           w.form3->CheckBox1, w.form3->Label6, w.form3->Label7})
        w.click(target);
    // close() returns false when the window refuses; during the pause it must stay open even if
    // the window manager asks.
    QVERIFY(!w.form3->close());
    QVERIFY(w.form3->isVisible());
    QVERIFY(w.form1->isVisible());
    QCOMPARE(w.tries(), u"Versuche: 2"_s);
    QCOMPARE(w.form3->memoryMode, 1);
    QVERIFY(!w.form3->CheckBox1->isChecked());
    QCOMPARE(w.form3->image(1)->pos(), place); // "mischen" did nothing
    // The hit is counted after the pause, together with hiding the two cards.
    QCOMPARE(w.hits(), u"Treffer: 0"_s);
    w.world.pause.fire();
    QVERIFY(!w.form3->paused());
    QCOMPARE(w.hits(), u"Treffer: 1"_s);
    QVERIFY(!w.form3->image(1)->isVisible());
    QVERIFY(!w.form3->image(13)->isVisible());
    w.clickPicture(5);
    QCOMPARE(w.tries(), u"Versuche: 3"_s);
}

void TestForm3::unreadablePictureIsNotDealt()
{
    Windows w;
    w.entries(1, 14);
    QVERIFY(testsupport::writeBytes(w.world.path(u"Fotos/Flaggen/kaputt.png"_s), "kein Bild"));
    w.setCells(1, u"Kaputt"_s, u"Fotos\\Flaggen\\kaputt.png"_s);
    w.launch();
    // The opening has already reported the broken file. The list is emptied so that the one
    // message counted below is the deal's own.
    w.world.dialogs.informations.clear();
    w.deal();
    QCOMPARE(w.world.dialogs.informations.size(), 1);
    QVERIFY(w.world.dialogs.informations[0].contains(u"kaputt.png"_s));
    QCOMPARE(w.form3->objectCount, 13);
    // Entries 2 to 13 are dealt; every card shows a face.
    for (int k = 0; k < 12; ++k) {
        const auto pair = memoryPicturesOfItem(k);
        w.clickPicture(pair[0]);
        w.clickPicture(pair[1]);
        // Unscripted draws leave the low entries in ascending order, and entry 1 drops out, so
        // item 0 is entry 2 and item k is entry k + 2.
        QCOMPARE(w.entryShownOn(pair[0]), k + 2);
        w.form3->Timer1Timer();
    }
    QCOMPARE(w.score(5, 1), u"24 Klicks!"_s);
}

void TestForm3::cardTurnedBeforeItsFaceIsReady()
{
    Windows w;
    w.entries(1, 13);
    w.launch();
    w.click(w.form3->Button1); // the faces are still decoding
    w.clickPicture(12);
    // The click counts at once although the face is not there yet; the picture follows when it is
    // decoded. Its partner, picture 24, must stay face down when the same face arrives.
    QCOMPARE(w.tries(), u"Versuche: 1"_s);
    w.settle();
    QCOMPARE(w.entryShownOn(12), 1);
    QVERIFY(w.faceDown(24));
}

void TestForm3::leavingDropsThePendingCheck()
{
    Windows w;
    w.entries(1, 13);
    w.launch();
    w.deal();
    w.clickPicture(1);
    w.clickPicture(13);
    w.click(w.form3->Label6);
    // A check that was still running would later act on a hidden window or on the next game.
    QVERIFY(!w.form3->Timer1.isActive());
    QVERIFY(!w.form3->isVisible());
    w.launch();
    QCOMPARE(w.form3->memoryMode, 0);
    QCOMPARE(w.hits(), u"Treffer: 0"_s);
    QCOMPARE(w.form3->objectCount, 13);
}

void TestForm3::lernspieleAfterAFinishedGame()
{
    Windows w;
    w.entries(1, 13);
    w.launch();
    w.deal();
    for (int k = 0; k < 12; ++k) {
        const auto pair = memoryPicturesOfItem(k);
        w.turnPair(pair[0], pair[1]);
    }
    QVERIFY(w.form5->isVisible());
    QVERIFY(w.form3->isVisible()); // open behind, every picture hidden
    w.click(w.form5->Button1);
    // The window is still visible here, but unlike in a running find game the button starts over:
    // the finished memory game gives way to page 1.
    w.launch();
    TForm3& f = *w.form3;
    QCOMPARE(f.memoryMode, 0);
    QCOMPARE(f.currentPage, 1);
    QCOMPARE(f.objectCount, 13);
    QVERIFY(!f.CheckBox1->isVisible());
    QVERIFY(!f.CheckBox2->isVisible());
    for (QWidget* shown : std::initializer_list<QWidget*>{f.Label3, f.Label4, f.Label5, f.Textanzeiger, f.Label9})
        QVERIFY(shown->isVisible());
    // The found pairs had been hidden, so every place has to be made visible and usable again.
    for (int n = 1; n <= 24; ++n)
        QVERIFY(f.image(n)->isVisible() && f.image(n)->isEnabled());
    QCOMPARE(w.emptyPictures(), 11);
    QCOMPARE(formStyle(&f), FormStyle::SystemStayOnTop);
    QCOMPARE(formStyle(w.form1), FormStyle::Normal);
    w.clickPicture(w.pictureNamed(w.named()));
    QCOMPARE(w.hits(), u"Treffer: 1"_s);
}

// ---- Spoken names and the answer ----

namespace {

// The options are built from their defaults, and both switches are set explicitly so that a
// changed default cannot alter a test.
PracticeOptions speaking(bool speak, bool feedback)
{
    PracticeOptions o;
    o.speakNames = speak;
    o.feedback = feedback;
    return o;
}

// Entries from..to with a wave each, "Sound\Flaggen\tonN.wav".
void withSounds(Windows& w, int from, int to)
{
    // Only the path is entered and no wave is written: the tests compare the paths that the fake
    // player was asked to start.
    for (int n = from; n <= to; ++n) {
        w.entry(n, Windows::nameOf(n));
        w.form1->StringGrid1->setCell(3, n, u"Sound\\Flaggen\\ton%1.wav"_s.arg(n));
    }
}

QString soundOf(const Windows& w, const QString& name)
{
    // Rows 1 to 72 are the three pages of 24. The first entry of that name counts, and an unknown
    // name gives an empty path.
    for (int n = 1; n <= 72; ++n)
        if (w.form1->StringGrid1->cell(1, n) == name)
            return w.form1->exercise().soundFile(n);
    return {};
}

} // namespace

void TestForm3::spokenNameAtEachNewTarget()
{
    Windows w;
    withSounds(w, 1, 4);
    QVERIFY(testsupport::choosePracticeOptions(*w.form1, speaking(true, false)));
    w.launch();
    QStringList said{soundOf(w, w.named())};
    QCOMPARE(w.world.sound.started, said);
    // Right or wrong, the next target is said; a click first stops the name still playing.
    for (bool right : {true, false, true}) {
        const int target = w.pictureNamed(w.named());
        const int stops = w.world.sound.stops;
        // target % 4 + 1 is the next of the four pictures, 1 to 2 and 4 back to 1, so it is a
        // wrong one that still holds an entry.
        w.clickPicture(right ? target : target % 4 + 1);
        QVERIFY(w.world.sound.stops > stops);
        // The name is read after the click, when the next target is already shown, and its sound
        // must have been started by then.
        said << soundOf(w, w.named());
        QCOMPARE(w.world.sound.started, said);
    }
    QCOMPARE(w.hits(), u"Treffer: 2"_s);
    // The last click ends the pass: no name is left to say.
    w.clickPicture(1);
    QCOMPARE(w.world.sound.started, said);
    QCOMPARE(w.world.dialogs.informations, QStringList{u"Einmal rum, wähle eine beliebige Seite!"_s});
    // A new page says its first name.
    w.choosePage(1);
    QCOMPARE(w.world.sound.started.size(), said.size() + 1);
    QVERIFY(w.world.desktop.documents.isEmpty());
}

void TestForm3::speakerInTheNamePanelAndKeyR()
{
    Windows w;
    withSounds(w, 1, 3);
    w.launch();
    // Off by default: no speaker, R says nothing.
    QVERIFY(!w.form3->BitBtn1->isVisible());
    QTest::keyClick(w.form3, Qt::Key_R);
    QVERIFY(w.world.sound.started.isEmpty());
    QTest::mouseClick(w.form3->Label6, Qt::LeftButton); // "zurück"

    QVERIFY(testsupport::choosePracticeOptions(*w.form1, speaking(true, false)));
    w.launch();
    QVERIFY(QTest::qWaitForWindowActive(w.form3));
    const QString name = w.named();
    QVERIFY(w.form3->BitBtn1->isVisible());
    QTest::keyClick(w.form3, Qt::Key_R);
    QTest::mouseClick(w.form3->BitBtn1, Qt::LeftButton);
    // Three starts of the same name: at the opening, by the key and by the speaker. Saying it
    // again is no try and does not change the target.
    QCOMPARE(w.world.sound.started, QStringList(3, soundOf(w, name)));
    QCOMPARE(w.tries(), u"Versuche: 0"_s);
    QCOMPARE(w.named(), name);
    // In the panel at its right end, and the name's text keeps clear of it.
    const QRect panel = w.form3->Textanzeiger->rect();
    const QRect speaker = w.form3->BitBtn1->geometry();
    QVERIFY(panel.contains(speaker));
    // The speaker lies inside the panel, so the text area has to end before it, or a long name
    // would run under the button.
    QVERIFY(w.form3->Textanzeiger->contentsRect().right() < speaker.left());
}

void TestForm3::answerFrameAndSound_data()
{
    QTest::addColumn<bool>("right");
    QTest::newRow("right") << true;
    QTest::newRow("wrong") << false;
}

void TestForm3::answerFrameAndSound()
{
    QFETCH(bool, right);
    Windows w;
    withSounds(w, 1, 4);
    QVERIFY(testsupport::choosePracticeOptions(*w.form1, speaking(true, true)));
    w.launch();
    QVERIFY(QTest::qWaitForWindowExposed(w.form3));
    const QString first = w.named();
    const int target = w.pictureNamed(first);
    const int clicked = right ? target : target % 4 + 1;
    // Holds the time in which the frame is shown, so that clicks and keys can be tried while it
    // lasts.
    w.world.pause.hold = true;
    w.clickPicture(clicked);

    const QColor expected = right ? PracticeWindow::rightColour : PracticeWindow::wrongColour;
    QCOMPARE(testsupport::answerFrameColour(*w.form3), expected);
    QVERIFY(testsupport::answerFrameSurrounds(*w.form3, *w.form3->image(clicked)));
    QCOMPARE(w.world.sound.own, QStringList{right ? PracticeWindow::rightSound : PracticeWindow::wrongSound});
    QCOMPARE(w.world.pause.lengths, QList<int>{PracticeWindow::feedbackMs});
    QCOMPARE(w.tries(), u"Versuche: 1"_s);
    // Tries and hits are counted at once, before the frame goes, whereas the name changes only
    // after the pause.
    QCOMPARE(w.hits(), right ? u"Treffer: 1"_s : u"Treffer: 0"_s);

    // Meanwhile nothing counts and the name stays; then the frame goes and the next name is said.
    const int started = w.world.sound.started.size();
    // target % 4 + 2 is neither the target nor the wrong neighbour clicked above: 1 gives 3 and 4
    // gives 2.
    w.clickPicture(target % 4 + 2);
    QTest::keyClick(w.form3, Qt::Key_R);
    w.click(w.form3->Label4); // "Seite 2"
    QCOMPARE(w.tries(), u"Versuche: 1"_s);
    QCOMPARE(w.named(), first);
    QCOMPARE(w.form3->currentPage, 1);
    QCOMPARE(w.world.sound.started.size(), started);
    w.world.pause.fire();
    QVERIFY(!w.form3->feedbackFrame());
    QVERIFY(w.named() != first);
    QCOMPARE(w.world.sound.started.last(), soundOf(w, w.named()));
}

void TestForm3::noSpokenNamesInTheMemoryGame()
{
    Windows w;
    withSounds(w, 1, 4);
    QVERIFY(testsupport::choosePracticeOptions(*w.form1, speaking(true, true)));
    w.launch();
    w.deal();
    const int started = w.world.sound.started.size();
    QVERIFY(!w.form3->BitBtn1->isVisible());
    QTest::keyClick(w.form3, Qt::Key_R);
    w.clickPicture(1);
    // A card turns as it always did: no frame, no answer sound, no name said.
    QVERIFY(!w.form3->feedbackFrame());
    QVERIFY(w.world.sound.own.isEmpty());
    QCOMPARE(w.world.sound.started.size(), started);
}

// QTEST_MAIN creates the QApplication that the windows need. The include after it brings in the
// generated meta-object code, required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestForm3)
#include "tst_form3.moc"
