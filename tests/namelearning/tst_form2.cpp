// Tests of the name board through its controls: which panels show, hovering and the wait, the
// reveal with its sound, the background, clicks, shuffling, showing again, back and end.
#include "editor/tform1.h"
#include "exercise/picturecache.h"
#include "namelearning/boardgrid.h"
#include "namelearning/boardshuffle.h"
#include "namelearning/tform2.h"
#include "platform/formstyle.h"
#include "support/fakes.h"
#include "support/practicesettings.h"
#include "support/testsupport.h"
#include "ui/controls.h"
#include "ui/formregistry.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The main window and the board, created in the program's order, the board shown by the main
// window's "Lerne die Namen".
struct Board
{
    // Members are destroyed in reverse order, so form2 goes first, then form1, then the registry,
    // and the world last. Keep this order: both forms are constructed with the world's services
    // and the registry, and form2 also with form1's exercise.
    FakeWorld world;
    FormRegistry forms;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;

    Board()
    {
        // form1 must exist before form2, since form2 is constructed with form1->exercise(). Each
        // form is added to the registry under its object name, by which forms.find() returns it
        // later.
        form1 = std::make_unique<TForm1>(world.services, forms, world.folders(), world.appSettings(), QStringList{});
        forms.add(form1.get());
        form2 = std::make_unique<TForm2>(world.services, forms, form1->exercise());
        forms.add(form2.get());
        form2->prefetchOnShow = false; // the tests decode in the foreground, see warm()
        form1->Edit3->setText(u"Vögel"_s);
        // The main window has to be on screen because launch() opens the board by a real click on
        // its Button7.
        form1->show();
    }
    // The destructor's body runs before any member is destroyed, so the modal board is taken down
    // while the main window, the registry and the fakes still exist.
    ~Board() { form2->hide(); }

    // Entry N with a picture below Fotos\Vögel and, if given, a sound path.
    void entry(int n, const QString& name, const QString& sound = {})
    {
        // The cell gets a relative path with backslashes while the file is written below the
        // world's folder with forward slashes. The panels show only if the exercise turns one into
        // the other.
        const QString stored = u"Fotos\\Vögel\\b%1.png"_s.arg(n);
        QDir().mkpath(world.path(u"Fotos/Vögel"_s));
        // The width 40 + n tells the entries' pictures apart: entry 2 is 42 wide. A failed QVERIFY
        // in here returns from entry() alone, so the cells stay as they were and the test runs on,
        // already marked as failed.
        QVERIFY(testsupport::writePicture(world.path(u"Fotos/Vögel/b%1.png"_s.arg(n)), 40 + n, 30, "PNG"));
        // Row n of the grid is entry n; column 1 holds the name, column 2 the picture path and
        // column 3 the sound path.
        form1->StringGrid1->setCell(1, n, name);
        form1->StringGrid1->setCell(2, n, stored);
        form1->StringGrid1->setCell(3, n, sound);
    }
    void entries(int count)
    {
        for (int n = 1; n <= count; ++n)
            entry(n, u"Vogel %1"_s.arg(n));
    }
    // Decodes the entries' pictures beforehand, so that a hover shows them at once.
    void warm()
    {
        // Entries without a picture file are skipped. The decode is asked for with the board's own
        // pictureBox(), the same argument with which the prefetch test looks up a cached picture.
        // A picture that cannot be decoded is remembered as a failure as well.
        for (int n = 1; n <= 72; ++n)
            if (form1->exercise().hasPictureFile(n))
                world.pictures.picture(form1->exercise().pictureFile(n), form2->pictureBox());
    }
    // Entries belong before this call: which panels show is settled when the board is shown, so a
    // cell set later takes effect at the next showing. Passing false leaves the decoding to the
    // first hover. The result says whether the window was really exposed, without which pointer
    // moves would not arrive.
    bool launch(bool warmFirst = true)
    {
        if (warmFirst)
            warm();
        QTest::mouseClick(form1->Button7, Qt::LeftButton);
        return QTest::qWaitForWindowExposed(form2.get());
    }
    ClickPanel* panel(int n) const { return form2->panel(n); }
    // A pointer move over a control, delivered through the window like the user's.
    void moveOver(QWidget* w, QPoint at = {-1, -1})
    {
        // (-1, -1) stands for "the centre of the control"; other points are relative to the
        // control's top left corner.
        if (at == QPoint(-1, -1))
            at = w->rect().center();
        // A move to where the pointer already is makes no event: alternate by one pixel.
        static int nudge = 0;
        // The counter is static and so runs on through all boards of the program. A given point
        // (5, 5) may therefore arrive as (5, 5) or (6, 5), and a test must not depend on the exact
        // pixel.
        nudge = 1 - nudge;
        // The event goes to the window, which finds the control under the point itself, so a
        // covered or hidden control gets nothing. windowHandle() exists only once the board has
        // been created as a native window, hence after launch().
        QTest::mouseMove(form2->windowHandle(), w->mapTo(form2.get(), at + QPoint(nudge, 0)));
    }
    void hover(int n) { moveOver(panel(n)); }
    // The second column of panels starts at x = 94 or 95 and is 78 wide, so it ends by 173, and
    // the viewer begins at 197. x = 180, or 181 with the nudge, therefore hits the form itself.
    void overBackground() { moveOver(form2.get(), QPoint(180, 300)); } // left of the viewer, between the columns
    // Calls the timer's handler directly instead of waiting two or three seconds. It runs whether
    // or not Timer1 is active, so a test that cares about the wait has to check isActive() first.
    void reveal() { form2->Timer1Timer(); }
    QList<int> visiblePanels() const
    {
        QList<int> shown;
        // isVisibleTo() asks whether the panel would show together with the form, so the answer
        // does not depend on the board being on screen at the moment.
        for (int n = 1; n <= 72; ++n)
            if (panel(n)->isVisibleTo(form2.get()))
                shown << n;
        return shown;
    }
    std::array<QPoint, 72> places() const
    {
        // Panel n is at index n - 1, the same layout that boardshuffle::shuffleBoard() takes and
        // returns, so both can be compared directly.
        std::array<QPoint, 72> at;
        for (int n = 1; n <= 72; ++n)
            at[n - 1] = panel(n)->pos();
        return at;
    }
};

} // namespace

// Each test builds its own Board, so neither counters nor marks nor cached pictures carry over.
// The usual order is entries, settings if needed, launch, hover, reveal. The end of a wait is
// played by calling the handler; the event loop is waited on for windows and background decoding.
class TestForm2 : public QObject
{
    Q_OBJECT
private slots:
    void controlsAtCreation();
    void launchShowsTheBoardModallyOverTheMainWindow();

    void panelsOfEntriesWithPictureFiles();
    void twentyEntriesShowPanels1To20();

    void hoverShowsPictureAndStartsTheWait();
    void revealShowsNameMarksPanelAndPlaysSound();
    void movingOnOnePanelDoesNotRestartTheWait();
    void fromAToBWithoutBackgroundRevealsB();
    void backgroundCancelsTheWait();
    void controlsWithoutHandlerLeaveTheWaitAlone();
    void waitLengthChangesAfterTheNextReveal();
    void hoverStopsTheSoundBackgroundDoesNot();
    void hoverOverAPanelWhoseFileWentAway();
    void emptyNameEmptiesTheTextViewer();
    void namesAsPlainText();

    void soundRule_data();
    void soundRule();
    void failingSoundReportedOncePerShowing();
    void failedSoundNamesTheEntry_data();
    void failedSoundNamesTheEntry();
    void boxDuringTheRevealDoesNotRevealAgain();

    void unreadablePictureKnownFromTheCache();
    void unreadablePictureFoundWhileWaiting();
    void lateDecodeIsNotShown();
    void showingPrefetchesTheBoardPictures();

    void clickReturnsNormalColourAndRevealsNothing();
    void labelsTurnRedAndWhite();
    void manualShuffleMovesByTheExchanges();
    void automaticShuffleAtTheSeventhReveal_data();
    void automaticShuffleAtTheSeventhReveal();

    void showingAgainClearsMarksKeepsTheRest();
    void backReturnsToTheMainWindow();
    void closeButtonAlsoGivesTheMainWindowItsLevel();
    void endAsksAboveTheBoard_data();
    void endAsksAboveTheBoard();

    // "Name zeigen" and "Ton abwarten", as the settings window chooses them.
    void waitChosenInTheSettings_data();
    void waitChosenInTheSettings();
    void clickReveals();
    void nextWaitAfterTheSound_data();
    void nextWaitAfterTheSound();
};

// Looks at the board before it is ever shown. The interval of 3000 and the checked RadioButton3
// belong together: without a choice in the settings the first wait lasts three seconds.
void TestForm2::controlsAtCreation()
{
    Board b;
    TForm2& f = *b.form2;
    QCOMPARE(f.objectName(), u"Form2"_s);
    QCOMPARE(f.windowTitle(), u"Quillbramen Namfindel"_s);
    QCOMPARE(formStyle(&f), FormStyle::StayOnTop);
    QCOMPARE(f.revealCount, 0);
    QCOMPARE(f.currentEntry, 0);
    QVERIFY(!f.Timer1.isActive());
    QCOMPARE(f.Timer1.interval(), 3000);
    QCOMPARE(f.RadioGroup1->title(), u"Warten auf den Namen"_s);
    QCOMPARE(f.RadioButton2->text(), u"2 Sek."_s);
    QCOMPARE(f.RadioButton3->text(), u"3 Sek."_s);
    QVERIFY(f.RadioButton3->isChecked());
    QCOMPARE(f.CheckBox1->text(), u"Mischomatik"_s);
    QVERIFY(!f.CheckBox1->isChecked());
    QCOMPARE(f.CheckBox1->toolTip(), u"Mischt alle 7 Versuche automatisch"_s);
    QCOMPARE(f.Button3->text(), u"Pos. mischen"_s);
    QCOMPARE(f.Button3->toolTip(), u"Mischt die Positionen, kennst du die Dinge immer noch?"_s);
    QCOMPARE(f.Label2->text(), u"Positionen manuell mischen"_s);
    QCOMPARE(f.Label6->text(), u"zurück"_s);
    QCOMPARE(f.Label7->text(), u"Programmende"_s);
    QCOMPARE(f.Label1->text(), u"Name nicht gewußt, klicke auf den Schalter und versuche es später noch einmal!"_s);
    QCOMPARE(f.Bildanzeiger->geometry(), QRect(197, 64, 613, 422));
    // The picture leaves a margin of 11 on every side of Bildanzeiger: 11 + 591 + 11 = 613 across
    // and 11 + 400 + 11 = 422 down. The text viewer follows 11 below it, as 64 + 422 + 11 = 497.
    QCOMPARE(f.Image1->geometry(), QRect(11, 11, 591, 400));
    QCOMPARE(f.Textanzeiger->geometry(), QRect(197, 497, 612, 48));
    QVERIFY(f.Textanzeiger->text().isEmpty());
    QCOMPARE(f.Textanzeiger->palette().color(QPalette::Window), QColor(150, 200, 250));
    QCOMPARE(f.findChild<PictureBox*>(u"backwiealle"_s), f.backwiealle);
    for (int n = 1; n <= 72; ++n) {
        // The lookup by object name and the accessor panel(n) must give the same control, as a
        // swapped name would send a hover to another entry. Panel 1, for example, starts in cell
        // (1, 1) and so has the rectangle (7, 58, 78, 35).
        ClickPanel* p = f.findChild<ClickPanel*>(u"Panel%1"_s.arg(n));
        QVERIFY(p);
        QCOMPARE(p, f.panel(n));
        QCOMPARE(p->caption(), u"Das ist?"_s);
        QCOMPARE(p->geometry(), QRect(boardgrid::placeOf(boardgrid::startCell(n)), QSize(78, 35)));
    }
}

void TestForm2::launchShowsTheBoardModallyOverTheMainWindow()
{
    Board b;
    // A place and size set by the test itself, so that the comparisons below show that the board
    // takes them over from the main window.
    b.form1->setGeometry(120, 80, 1008, 718);
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    QVERIFY(f.isVisible());
    QCOMPARE(f.windowModality(), Qt::ApplicationModal);
    QCOMPARE(f.size(), b.form1->size());
    QCOMPARE(f.pos(), b.form1->pos());
    // The two windows trade levels: while the board is up it has SystemStayOnTop and the main
    // window Normal, and leaving the board turns this round again.
    QCOMPARE(formStyle(&f), FormStyle::SystemStayOnTop);
    QCOMPARE(formStyle(b.form1.get()), FormStyle::Normal);
    QVERIFY(b.form1->isVisible()); // the main window is never hidden
}

void TestForm2::panelsOfEntriesWithPictureFiles()
{
    Board b;
    b.entry(1, u"Amsel"_s);
    b.entry(2, QString());                             // a picture and no name: the panel shows
    b.form1->StringGrid1->setCell(1, 3, u"Drossel"_s); // a name and no picture
    b.form1->StringGrid1->setCell(1, 4, u"Fink"_s);
    b.form1->StringGrid1->setCell(2, 4, u"Fotos\\Vögel\\fehlt.png"_s);
    // The folder is named like a picture, so a check that merely asks whether the path exists
    // would let panel 5 show.
    QVERIFY(QDir().mkpath(b.world.path(u"Fotos/Vögel/Ordner.png"_s)));
    b.form1->StringGrid1->setCell(1, 5, u"Meise"_s);
    b.form1->StringGrid1->setCell(2, 5, u"Fotos\\Vögel\\Ordner.png"_s); // a folder is no file
    // An absolute stored path stays absolute.
    QTemporaryDir elsewhere;
    QVERIFY(testsupport::writePicture(elsewhere.filePath(u"x.png"_s), 10, 10, "PNG"));
    b.form1->StringGrid1->setCell(1, 6, u"Star"_s);
    b.form1->StringGrid1->setCell(2, 6, elsewhere.filePath(u"x.png"_s));
    QVERIFY(b.launch());
    // The picture file alone decides. Entry 3 has no path, the path of 4 leads nowhere and 5 is a
    // folder, so these stay hidden, while 2 shows without a name and 6 shows by its absolute path.
    QCOMPARE(b.visiblePanels(), (QList<int>{1, 2, 6}));
}

void TestForm2::twentyEntriesShowPanels1To20()
{
    Board b;
    b.entries(20);
    QVERIFY(b.launch());
    QList<int> expected;
    for (int n = 1; n <= 20; ++n)
        expected << n;
    QCOMPARE(b.visiblePanels(), expected);
    // Spread as the grid gives: 2 in the bottom block's right edge, 9 in the bottom block.
    QCOMPARE(b.panel(2)->pos(), boardgrid::placeOf({10, 9}));
    QCOMPARE(b.panel(9)->pos(), boardgrid::placeOf({10, 7}));
}

void TestForm2::hoverShowsPictureAndStartsTheWait()
{
    Board b;
    b.entries(3);
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    b.hover(2);
    QCOMPARE(f.currentEntry, 2);
    QVERIFY(f.Image1->hasPicture());
    // Entry 2 was written 40 + 2 = 42 pixels wide, so the width proves both that the right picture
    // is shown and that it was not scaled up.
    QCOMPARE(f.Image1->picture().width(), 42); // small pictures keep their size
    QVERIFY(f.Timer1.isActive());
    QCOMPARE(f.Timer1.interval(), 3000);
    QVERIFY(f.Textanzeiger->text().isEmpty()); // the name comes only after the wait
    QCOMPARE(b.panel(2)->colour(), TForm2::normalColour);
}

void TestForm2::revealShowsNameMarksPanelAndPlaysSound()
{
    Board b;
    b.entry(1, u"Amsel"_s, u"Sound\\Vögel\\Amsel.wav"_s);
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    b.hover(1);
    b.reveal();
    QCOMPARE(f.Textanzeiger->text(), u"Amsel"_s);
    QCOMPARE(b.panel(1)->colour(), TForm2::revealedColour);
    // The stored path has become absolute with forward slashes. No such file was written: a wave
    // goes to the player without being looked for first, and a failure comes back later through
    // the report handed over with it.
    QCOMPARE(b.world.sound.played, QStringList{b.world.path(u"Sound/Vögel/Amsel.wav"_s)});
    QVERIFY(!f.Timer1.isActive());
    QCOMPARE(f.revealCount, 1);
    // The next move on the same panel starts a new wait, which reveals and counts again.
    b.moveOver(b.panel(1), QPoint(5, 5));
    // The reveal stopped the timer, and staying on the panel does not block a new wait. The count
    // therefore counts reveals, not different panels.
    QVERIFY(f.Timer1.isActive());
    b.reveal();
    QCOMPARE(f.revealCount, 2);
    QCOMPARE(b.world.sound.played.size(), 2);
}

void TestForm2::movingOnOnePanelDoesNotRestartTheWait()
{
    Board b;
    b.entries(1);
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    b.moveOver(b.panel(1), QPoint(10, 10));
    QVERIFY(f.Timer1.isActive());
    // isActive() and interval() would look the same after a restart, so the timer's id is what
    // tells a wait that runs on from one that began again.
    const int id = f.Timer1.timerId();
    b.moveOver(b.panel(1), QPoint(20, 12));
    b.moveOver(b.panel(1), QPoint(30, 14));
    QCOMPARE(f.Timer1.timerId(), id); // a restart would give the timer a new id
}

void TestForm2::fromAToBWithoutBackgroundRevealsB()
{
    Board b;
    // Panel 31 stands in cell (1, 2), right beside panel 1, but shows only if entry 31 has a
    // picture.
    b.entries(31);
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    // Panels 1 and 31 stand side by side in the first row; the pointer goes straight across.
    b.moveOver(b.panel(1), QPoint(70, 17));
    const int id = f.Timer1.timerId();
    b.moveOver(b.panel(31), QPoint(5, 17));
    b.moveOver(b.panel(31), QPoint(20, 17));
    // One wait runs through from panel 1 to panel 31. What it reveals is decided when it elapses,
    // from currentEntry, and not by the panel on which it began.
    QCOMPARE(f.Timer1.timerId(), id);
    QCOMPARE(f.currentEntry, 31);
    b.reveal();
    QCOMPARE(f.Textanzeiger->text(), u"Vogel 31"_s);
    QCOMPARE(b.panel(31)->colour(), TForm2::revealedColour);
    QCOMPARE(b.panel(1)->colour(), TForm2::normalColour);
}

void TestForm2::backgroundCancelsTheWait()
{
    Board b;
    b.entries(2);
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    b.hover(1);
    b.reveal();
    QCOMPARE(f.Textanzeiger->text(), u"Vogel 1"_s);
    b.hover(2);
    QVERIFY(f.Timer1.isActive());
    b.overBackground();
    QVERIFY(!f.Timer1.isActive());
    QVERIFY(f.Textanzeiger->text().isEmpty());
    QCOMPARE(b.panel(2)->colour(), TForm2::normalColour);
    // The cancelled wait on panel 2 does not count; the 1 comes from the reveal on panel 1.
    QCOMPARE(f.revealCount, 1);
    // The next hover starts a full new wait.
    b.hover(2);
    QVERIFY(f.Timer1.isActive());
    // A fresh wait has close to 3000 ms left. The bound of 2000 leaves a second for a slow
    // machine.
    QCOMPARE(f.Timer1.remainingTime() > 2000, true);
}

void TestForm2::controlsWithoutHandlerLeaveTheWaitAlone()
{
    Board b;
    b.entries(2);
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    b.hover(1);
    b.reveal();
    b.hover(2);
    // The text of panel 1 stays in the viewer while the wait for panel 2 runs. If one of these
    // controls acted like the background, the timer would stop and the text would go, so both are
    // checked after each move.
    const QList<QWidget*> quiet = {f.Image1,       f.Bildanzeiger, f.Textanzeiger, f.Label1,
                                   f.RadioButton2, f.CheckBox1,    f.Label2};
    for (QWidget* w : quiet) {
        // The point near the corner matters for Bildanzeiger: (3, 3) lies in its margin of 11,
        // whereas its centre is covered by Image1.
        b.moveOver(w, QPoint(3, 3));
        QVERIFY2(f.Timer1.isActive(), qPrintable(w->objectName()));
        QCOMPARE(f.Textanzeiger->text(), u"Vogel 1"_s);
    }
}

// A click on a radio button does not touch the interval; the next reveal takes the choice over.
// After choosing 2 seconds, both hovers before the reveal still wait 3000 and the first one after
// it waits 2000. The way back runs the same, with one more wait of 2000.
void TestForm2::waitLengthChangesAfterTheNextReveal()
{
    Board b;
    b.entries(2);
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    QTest::mouseClick(f.RadioButton2, Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(f.RadioButton2->isChecked());
    b.hover(1);
    QCOMPARE(f.Timer1.interval(), 3000);
    b.overBackground(); // cancelled; the new wait still lasts 3 s
    b.hover(2);
    QCOMPARE(f.Timer1.interval(), 3000);
    b.reveal();
    b.hover(1);
    QCOMPARE(f.Timer1.interval(), 2000);
    // And back: the wait after the next reveal is long again.
    QTest::mouseClick(f.RadioButton3, Qt::LeftButton, {}, QPoint(6, 8));
    b.overBackground();
    b.hover(1);
    QCOMPARE(f.Timer1.interval(), 2000);
    b.reveal();
    b.hover(2);
    QCOMPARE(f.Timer1.interval(), 3000);
}

void TestForm2::hoverStopsTheSoundBackgroundDoesNot()
{
    Board b;
    b.entry(1, u"Amsel"_s, u"Sound\\Vögel\\Amsel.wav"_s);
    b.entry(2, u"Drossel"_s);
    QVERIFY(b.launch());
    b.hover(1);
    b.reveal();
    // The first hover may already have asked for a stop, so the count is taken here and only the
    // difference is checked: none for the background, one for the next panel.
    const int stops = b.world.sound.stops;
    b.overBackground();
    QCOMPARE(b.world.sound.stops, stops);
    b.hover(2);
    QCOMPARE(b.world.sound.stops, stops + 1);
}

void TestForm2::hoverOverAPanelWhoseFileWentAway()
{
    Board b;
    b.entries(2);
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    b.hover(1);
    const int id = f.Timer1.timerId();
    // The picture was decoded by warm() and the panel is already showing. That the image still
    // ends up empty means that a hover looks for the file again before it uses a decoded picture.
    QVERIFY(QFile::remove(b.world.path(u"Fotos/Vögel/b2.png"_s)));
    b.hover(2);
    QCOMPARE(f.currentEntry, 2);
    QVERIFY(!f.Image1->hasPicture());
    QCOMPARE(f.Timer1.timerId(), id); // the wait from panel 1 goes on
    // The background first ends the wait left over from panel 1. Only then does the hover on 2
    // show that a missing file starts no wait of its own.
    b.overBackground();
    b.hover(2);
    QVERIFY(!f.Timer1.isActive()); // and none starts
    QVERIFY(b.world.dialogs.allMessages().isEmpty());
}

void TestForm2::emptyNameEmptiesTheTextViewer()
{
    Board b;
    b.entry(1, u"Amsel"_s);
    b.entry(2, QString());
    QVERIFY(b.launch());
    // Revealing "Amsel" first puts text into the viewer, so that an empty name has something to
    // replace. Otherwise the check would hold even if the reveal left the viewer alone.
    b.hover(1);
    b.reveal();
    b.hover(2);
    b.reveal();
    QVERIFY(b.form2->Textanzeiger->text().isEmpty());
    QCOMPARE(b.panel(2)->colour(), TForm2::revealedColour);
}

void TestForm2::namesAsPlainText()
{
    Board b;
    b.entry(1, u"<b>Amsel</b>"_s);
    QVERIFY(b.launch());
    b.hover(1);
    b.reveal();
    // With automatic format detection the tags would be taken as markup and the name would appear
    // in bold without them.
    QCOMPARE(b.form2->Textanzeiger->textFormat(), Qt::PlainText);
    QCOMPARE(b.form2->Textanzeiger->text(), u"<b>Amsel</b>"_s);
}

void TestForm2::soundRule_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected"); // wave, media, document, nothing
    QTest::addColumn<bool>("makeFile");
    QTest::newRow(".WAV to the wave player") << u"Sound\\Vögel\\a.WAV"_s << u"wave"_s << true;
    QTest::newRow(".wav") << u"Sound\\Vögel\\a.wav"_s << u"wave"_s << true;
    // The endings .wav and .WAV go to the wave player. A mixed spelling such as .wAV does not
    // count as one of them and is played in-process like an mp3, so comparing without regard to
    // case would change this row.
    QTest::newRow(".wAV in-process") << u"Sound\\Vögel\\a.wAV"_s << u"media"_s << true;
    QTest::newRow(".mp3 in-process") << u"Sound\\Vögel\\a.mp3"_s << u"media"_s << true;
    QTest::newRow("midi to the open-document call") << u"Sound\\Vögel\\a.mid"_s << u"document"_s << true;
    QTest::newRow("no extension") << u"Sound\\Vögel\\a"_s << u"nothing"_s << true;
    QTest::newRow("not a sound") << u"Sound\\Vögel\\a.exe"_s << u"nothing"_s << true;
    // No file is made here, since "..\a.mid" would lie outside the test's own folder. The refusal
    // has to come from the path itself.
    QTest::newRow("outside the program folder") << u"..\\a.mid"_s << u"nothing"_s << false;
}

void TestForm2::soundRule()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QFETCH(bool, makeFile);
    Board b;
    // replace() changes the string it is called on, so it works on a copy; the cell below still
    // needs the stored form with backslashes.
    const QString local = b.world.path(QString(stored).replace(u'\\', u'/'));
    if (makeFile)
        QVERIFY(testsupport::writeBytes(local, "RIFF"));
    b.entry(1, u"Amsel"_s, stored);
    QVERIFY(b.launch());
    b.hover(1);
    b.reveal();
    // The three comparisons together prove that the sound goes to exactly one receiver: the other
    // two lists must be empty, and for "nothing" all three are.
    QCOMPARE(b.world.sound.played, expected == u"wave"_s ? QStringList{local} : QStringList{});
    QCOMPARE(b.world.sound.media, expected == u"media"_s ? QStringList{local} : QStringList{});
    QCOMPARE(b.world.desktop.documents, expected == u"document"_s ? QStringList{local} : QStringList{});
    // What is not handed on is said once, naming the entry and not the file.
    QCOMPARE(b.world.dialogs.informations.size(), expected == u"nothing"_s ? 1 : 0);
    if (expected == u"nothing"_s) {
        const QString said = b.world.dialogs.informations.constFirst();
        QVERIFY2(said.startsWith(u"Der Ton zu „Amsel“ kann nicht abgespielt werden: "_s), qPrintable(said));
        QVERIFY2(!said.contains(u"Sound"_s) && !said.contains(u'/') && !said.contains(u'\\'), qPrintable(said));
    }
    // The second reveal of the same entry must not bring a second box, so the count stays at 1 for
    // a refused sound and at 0 for the others.
    b.hover(1);
    b.reveal();
    QCOMPARE(b.world.dialogs.informations.size(), expected == u"nothing"_s ? 1 : 0);
}

void TestForm2::failingSoundReportedOncePerShowing()
{
    Board b;
    b.entry(1, u"Amsel"_s, u"Sound\\Vögel\\Amsel.wav"_s);
    QVERIFY(b.launch());
    b.hover(1);
    b.reveal();
    QVERIFY(b.world.sound.lastFailure);
    // The report is called after the reveal has returned, as with a player that notices the
    // failure later. The board must still know which entry the sound belonged to.
    b.world.sound.lastFailure(u"Die Datei fehlt."_s);
    QCOMPARE(b.world.dialogs.informations,
             QStringList{u"Der Ton zu „Amsel“ kann nicht abgespielt werden: Die Datei fehlt."_s});
    QCOMPARE(b.world.dialogs.parents.constLast(), b.form2.get());
    // Skipped without a box for the rest of this showing.
    b.hover(1);
    b.reveal();
    // A sound that has failed is not even handed to the player again in this showing, so the
    // number played stays at 1 and no new report can arise.
    QCOMPARE(b.world.sound.played.size(), 1);
    QCOMPARE(b.world.dialogs.informations.size(), 1);
    // Shown again, the sound is tried again.
    QTest::mouseClick(b.form2->Label6, Qt::LeftButton);
    QVERIFY(b.launch());
    b.hover(1);
    b.reveal();
    QCOMPARE(b.world.sound.played.size(), 2);
}

// A child's teacher reads which entry's sound failed and why; the path would tell a child nothing.
void TestForm2::failedSoundNamesTheEntry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("said"); // what the sound layer or the opener reports; empty: nothing asked
    QTest::addColumn<QString>("shown");
    const QString start = u"Der Ton zu „Deutschland“ kann nicht abgespielt werden: "_s;
    QTest::newRow("wave that does not play")
        << u"Deutschland"_s << u"Sound\\Flaggen\\Deutschland.wav"_s << u"Sie ist beschädigt oder keine Ton-Datei."_s
        << start + u"Sie ist beschädigt oder keine Ton-Datei."_s;
    QTest::newRow("mp3 on a machine without sound output")
        << u"Deutschland"_s << u"Sound\\Flaggen\\Deutschland.mp3"_s << u"Dieser Rechner hat keinen Tonausgang."_s
        << start + u"Dieser Rechner hat keinen Tonausgang."_s;
    // The opener's own message contains the full path, so it is replaced by a fixed sentence.
    // Reports of the sound layer, as in the two rows above, are passed on word for word.
    QTest::newRow("midi no program opens")
        << u"Deutschland"_s << u"Sound\\Flaggen\\Deutschland.mid"_s
        << u"„/home/lehrer/Namfindel/Sound/Flaggen/Deutschland.mid“ konnte nicht geöffnet werden."_s
        << start + u"Kein Programm auf diesem Rechner konnte die Datei öffnen."_s;
    // A file for another program is looked for before it is handed over, so nothing is asked and
    // the missing file is reported at once. Fehlt.mid is deliberately not among the files the test
    // writes.
    QTest::newRow("missing midi") << u"Deutschland"_s << u"Sound\\Flaggen\\Fehlt.mid"_s << QString()
                                  << start + u"Die Datei fehlt."_s;
    QTest::newRow("not a sound") << u"Deutschland"_s << u"Sound\\Flaggen\\Deutschland.exe"_s << QString()
                                 << start + u"Die Dateiendung „.exe“ gehört zu keinem bekannten Tonformat. Bitte "
                                            u"eine wav- oder mp3-Datei hinzufügen."_s;
    // A name of blanks counts as none, and the message falls back to the entry's number.
    QTest::newRow("entry without a name") << u" "_s << u"Sound\\Flaggen\\Deutschland.wav"_s << u"Die Datei fehlt."_s
                                          << u"Der Ton zu Eintrag 1 kann nicht abgespielt werden: Die Datei fehlt."_s;
}

void TestForm2::failedSoundNamesTheEntry()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QFETCH(QString, said);
    QFETCH(QString, shown);
    Board b;
    for (const char* file : {"Deutschland.wav", "Deutschland.mp3", "Deutschland.mid", "Deutschland.exe"})
        QVERIFY(testsupport::writeBytes(b.world.path(u"Sound/Flaggen/"_s + QLatin1String(file)), "x"));
    b.entry(1, name, stored);
    QVERIFY(b.launch());
    b.hover(1);
    b.reveal();
    if (!said.isEmpty()) {
        // Midi goes to the desktop's opener and the rest to the sound layer, so the report waits
        // in a different fake. Rows with an empty "said" are refused beforehand and must not look
        // for a report.
        FailureReport& report = stored.endsWith(u".mid"_s) ? b.world.desktop.lastFailure : b.world.sound.lastFailure;
        QVERIFY(report);
        report(said);
    }
    QCOMPARE(b.world.dialogs.informations, QStringList{shown});
    QCOMPARE(b.world.dialogs.parents.constLast(), b.form2.get());
}

// A box runs the event loop: a wait still running then would elapse inside it and reveal and
// count a second time.
void TestForm2::boxDuringTheRevealDoesNotRevealAgain()
{
    Board b;
    b.entry(1, u"Amsel"_s, u"Sound\\Vögel\\Amsel"_s); // no extension: said once, in the reveal
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    QList<bool> waitingDuringTheBox;
    // This runs in place of the box's event loop and plays the elapsing timer by hand. If the
    // reveal stopped the wait only after its message, the list would hold true and the count would
    // reach 2.
    b.world.dialogs.whileInforming = [&] {
        waitingDuringTheBox << f.Timer1.isActive();
        if (f.Timer1.isActive())
            f.Timer1Timer();
    };
    b.hover(1);
    b.reveal();
    QCOMPARE(b.world.dialogs.informations.size(), 1);
    QCOMPARE(waitingDuringTheBox, QList<bool>{false});
    QCOMPARE(f.revealCount, 1);
    QVERIFY(!f.Timer1.isActive());
}

void TestForm2::unreadablePictureKnownFromTheCache()
{
    Board b;
    b.entries(1);
    b.entry(2, u"Kaputt"_s);
    // entry() has written a good picture, which is now overwritten with bytes that are no image.
    // The file still exists, so the panel shows and the failure appears only on decoding.
    QVERIFY(testsupport::writeBytes(b.world.path(u"Fotos/Vögel/b2.png"_s), "kein Bild"));
    QVERIFY(b.launch()); // warm() decoded it: the failure is known
    TForm2& f = *b.form2;
    QVERIFY(b.visiblePanels().contains(2));
    b.hover(1);
    const int id = f.Timer1.timerId();
    b.hover(2);
    QCOMPARE(f.currentEntry, 2);
    QVERIFY(!f.Image1->hasPicture());
    QCOMPARE(f.Timer1.timerId(), id); // the wait from panel 1 goes on
    QCOMPARE(b.world.dialogs.errors.size(), 1);
    QVERIFY(b.world.dialogs.errors.constFirst().contains(u"b2.png"_s));
    b.moveOver(b.panel(2), QPoint(4, 4));
    // The wait still running belongs to panel 1. It has to be cancelled before the next hover can
    // show that a picture known to be unreadable starts none.
    b.overBackground();
    b.hover(2);
    QVERIFY(!f.Timer1.isActive());
    QCOMPARE(b.world.dialogs.errors.size(), 1); // once per showing
    QTest::mouseClick(f.Label6, Qt::LeftButton);
    // A new showing forgets which failures were already reported, so the same hover brings a
    // second message.
    QVERIFY(b.launch());
    b.hover(2);
    QCOMPARE(b.world.dialogs.errors.size(), 2);
}

void TestForm2::unreadablePictureFoundWhileWaiting()
{
    Board b;
    b.entry(2, u"Kaputt"_s);
    QVERIFY(testsupport::writeBytes(b.world.path(u"Fotos/Vögel/b2.png"_s), "kein Bild"));
    QVERIFY(b.launch(false));
    TForm2& f = *b.form2;
    // The spy is set up before the hover, so that no arrival can be missed. The signal also comes
    // when the decode fails, and the wait below relies on that.
    QSignalSpy arrived(&f, &TForm2::pictureArrived);
    b.hover(2); // not decoded yet: the wait starts while the decode runs
    QVERIFY(f.Timer1.isActive());
    QVERIFY(arrived.wait());
    QVERIFY(!f.Timer1.isActive()); // this hover's wait is stopped
    QVERIFY(!f.Image1->hasPicture());
    QCOMPARE(b.world.dialogs.errors.size(), 1);
    QVERIFY(b.world.dialogs.errors.constFirst().contains(u"b2.png"_s));
}

void TestForm2::lateDecodeIsNotShown()
{
    Board b;
    b.entries(1);
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    // A large picture that takes a while to decode.
    QImage big(2400, 1800, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    QVERIFY(big.save(b.world.path(u"Fotos/Vögel/gross.png"_s)));
    b.form1->StringGrid1->setCell(1, 40, u"Groß"_s);
    b.form1->StringGrid1->setCell(2, 40, u"Fotos\\Vögel\\gross.png"_s);
    QTest::mouseClick(f.Label6, Qt::LeftButton);
    // Button7 is clicked directly because launch() would by default decode picture 40 beforehand,
    // and then nothing could arrive late.
    QTest::mouseClick(b.form1->Button7, Qt::LeftButton); // shown again: panel 40 appears
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QSignalSpy arrived(&f, &TForm2::pictureArrived);
    b.hover(40);
    QVERIFY(!f.Image1->hasPicture()); // nothing of another panel meanwhile
    b.hover(1);
    // The cache key identifies the image data. If the late picture of panel 40 replaced that of
    // panel 1, the key after the arrival would differ.
    const qint64 shown = f.Image1->picture().cacheKey();
    QVERIFY(arrived.wait());
    QCOMPARE(arrived.constFirst().constFirst().toInt(), 40);
    QCOMPARE(f.Image1->picture().cacheKey(), shown);
    // But it was kept: the next hover shows it at once.
    b.hover(40);
    // The picture is fitted into 591 by 400 with its proportions kept. Height is the tighter
    // limit, 400 / 1800 against 591 / 2400, so the width becomes 2400 * 400 / 1800 = 533.
    QCOMPARE(f.Image1->picture().size(), QSize(533, 400));
}

void TestForm2::showingPrefetchesTheBoardPictures()
{
    Board b;
    b.entries(5);
    b.form2->prefetchOnShow = true;
    // The cache is emptied and launch() is avoided, since warm() would fill it. No panel is
    // hovered either, so what turns up in the cache comes from the showing itself.
    b.world.pictures.clear();
    QTest::mouseClick(b.form1->Button7, Qt::LeftButton);
    for (int n = 1; n <= 5; ++n) {
        const QString path = b.form1->exercise().pictureFile(n);
        // The decodes run in the background and finish in no fixed order, so each picture is
        // polled for until it is there or the time limit is reached.
        QTRY_VERIFY(b.world.pictures.cached(path, b.form2->pictureBox()).has_value());
    }
}

// With the reveal set to a wait, a click only takes the mark off a panel: it neither shows a name
// nor counts. Under NameReveal::OnClick the same click reveals, see clickReveals().
void TestForm2::clickReturnsNormalColourAndRevealsNothing()
{
    Board b;
    b.entries(2);
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    b.hover(1);
    b.reveal();
    QTest::mouseClick(b.panel(1), Qt::LeftButton);
    QCOMPARE(b.panel(1)->colour(), TForm2::normalColour);
    b.overBackground();
    QTest::mouseClick(b.panel(2), Qt::LeftButton);
    QCOMPARE(b.panel(2)->colour(), TForm2::normalColour);
    QVERIFY(f.Textanzeiger->text().isEmpty());
    QCOMPARE(f.revealCount, 1);
}

void TestForm2::labelsTurnRedAndWhite()
{
    Board b;
    b.entries(1);
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    for (ClickLabel* label : {f.Label2, f.Label6, f.Label7}) {
        QVERIFY(!label->isHot());
        b.moveOver(label);
        QVERIFY(label->isHot());
    }
    // Leaving a label does not turn it white; the move over the form's background does so for all
    // three at once.
    b.hover(1); // a panel does not turn them white
    QVERIFY(f.Label6->isHot());
    b.overBackground();
    for (ClickLabel* label : {f.Label2, f.Label6, f.Label7})
        QVERIFY(!label->isHot());
}

void TestForm2::manualShuffleMovesByTheExchanges()
{
    Board b;
    b.entries(3);
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    QVERIFY(f.Button3->isHidden());
    // An arbitrary count between 0 and 6, set by hand so that a manual shuffle that reset or
    // advanced it would be noticed.
    f.revealCount = 4;
    const auto before = b.places();
    QTest::mouseClick(f.Label2, Qt::LeftButton);
    // All 72 panels are compared although three show. The hidden ones take part in the exchanges
    // too, or a visible panel could not move to the place of a hidden one.
    QCOMPARE(b.places(), boardshuffle::shuffleBoard(before));
    QCOMPARE(b.panel(1)->pos(), boardgrid::placeOf({9, 9})); // where 22 stood
    QCOMPARE(b.panel(34)->pos(), boardgrid::placeOf(boardgrid::startCell(34)));
    QCOMPARE(f.revealCount, 4);
    QVERIFY(f.Button3->isHidden());
}

void TestForm2::automaticShuffleAtTheSeventhReveal_data()
{
    QTest::addColumn<int>("checkAfter"); // reveals before "Mischomatik" is checked, -1: never
    QTest::addColumn<QList<int>>("shuffledAt");
    QTest::newRow("checked from the start") << 0 << QList<int>{7, 14};
    // Reveals are counted whether or not the box is checked. Checked after five, the board
    // shuffles two reveals later, at the seventh, and not seven reveals later.
    QTest::newRow("checked after five reveals") << 5 << QList<int>{7, 14};
    QTest::newRow("never checked") << -1 << QList<int>{};
    QTest::newRow("checked after the seventh") << 7 << QList<int>{14};
}

void TestForm2::automaticShuffleAtTheSeventhReveal()
{
    QFETCH(int, checkAfter);
    QFETCH(QList<int>, shuffledAt);
    Board b;
    b.entries(2);
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    QList<int> shuffles;
    for (int reveal = 1; reveal <= 14; ++reveal) {
        // reveal - 1 is the number of reveals done so far and never goes below 0, so -1 leaves the
        // box unchecked throughout.
        if (reveal - 1 == checkAfter)
            QTest::mouseClick(f.CheckBox1, Qt::LeftButton, {}, QPoint(f.CheckBox1->width() - 8, 13));
        const auto before = b.places();
        // The remainder alternates the panels, 2 for the first reveal, 1 for the second and so on,
        // so each move enters another panel. The point is worked out from the panel's current
        // position and stays right after a shuffle.
        b.moveOver(b.panel(reveal % 2 + 1));
        b.reveal();
        QCOMPARE(f.Textanzeiger->text(), u"Vogel %1"_s.arg(reveal % 2 + 1));
        if (b.places() != before) {
            // Compared with the arrangement just before this reveal, because the second shuffle
            // starts from the result of the first and not from the start grid.
            QCOMPARE(b.places(), boardshuffle::shuffleBoard(before));
            shuffles << reveal;
        }
    }
    QCOMPARE(f.CheckBox1->isChecked(), checkAfter >= 0);
    QCOMPARE(shuffles, shuffledAt);
    // The count returns to 0 at every seventh reveal, so after 14 it is 0 in every row, even where
    // nothing was shuffled.
    QCOMPARE(f.revealCount, 0);
}

void TestForm2::showingAgainClearsMarksKeepsTheRest()
{
    Board b;
    b.entries(3);
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    b.hover(1);
    b.reveal();
    b.hover(2);
    b.reveal();
    QTest::mouseClick(f.RadioButton2, Qt::LeftButton, {}, QPoint(6, 8));
    QTest::mouseClick(f.Label2, Qt::LeftButton);
    // Taken after the shuffle, so the comparison after the new showing would notice panels put
    // back to their start cells.
    const auto places = b.places();
    const qint64 picture = f.Image1->picture().cacheKey();
    QTest::mouseClick(f.Label6, Qt::LeftButton);
    QVERIFY(b.launch());
    QCOMPARE(b.panel(1)->colour(), TForm2::normalColour);
    QCOMPARE(b.panel(2)->colour(), TForm2::normalColour);
    QCOMPARE(b.places(), places);
    QCOMPARE(f.Image1->picture().cacheKey(), picture);
    QCOMPARE(f.Textanzeiger->text(), u"Vogel 2"_s);
    QCOMPARE(f.revealCount, 2);
    QCOMPARE(f.currentEntry, 2);
    QVERIFY(f.RadioButton2->isChecked());
}

void TestForm2::backReturnsToTheMainWindow()
{
    Board b;
    b.entries(1);
    QVERIFY(b.launch());
    // Kept as a plain pointer to compare with the registry's entry at the end; form2 still owns
    // the window.
    TForm2* board = b.form2.get();
    QTest::mouseClick(b.form2->Label6, Qt::LeftButton);
    QVERIFY(!board->isVisible());
    QCOMPARE(formStyle(board), FormStyle::Normal);
    QCOMPARE(formStyle(b.form1.get()), FormStyle::SystemStayOnTop);
    // The change of the active window arrives through the event loop, so it has to run once before
    // activeWindow() can be asked.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), b.form1.get());
    QCOMPARE(b.forms.find(u"Form2"_s), board); // hidden, not destroyed
}

void TestForm2::closeButtonAlsoGivesTheMainWindowItsLevel()
{
    Board b;
    b.entries(1);
    QVERIFY(b.launch());
    // Closing by the window's own button does not pass through Label6, yet it must hand the level
    // back too. Otherwise the main window would be left at Normal.
    b.form2->close();
    QVERIFY(!b.form2->isVisible());
    QCOMPARE(formStyle(b.form1.get()), FormStyle::SystemStayOnTop);
}

void TestForm2::endAsksAboveTheBoard_data()
{
    QTest::addColumn<int>("answer");     // Answer
    QTest::addColumn<QString>("saveTo"); // "" cancels the save dialog
    QTest::addColumn<bool>("ends");
    QTest::newRow("Nein") << int(Answer::No) << QString() << true;
    QTest::newRow("Ja, save cancelled: the board goes on") << int(Answer::Yes) << QString() << false;
    QTest::newRow("Ja, saved") << int(Answer::Yes) << u"Dateien/Vögel.ueb"_s << true;
    // "Dateien" already exists as a folder, made by the test, so the save cannot write there. A
    // failed save must keep the program open, or the changes would be lost.
    QTest::newRow("Ja, save fails") << int(Answer::Yes) << u"Dateien"_s << false; // a folder
    QTest::newRow("box closed: the board goes on") << int(Answer::Cancelled) << QString() << false;
}

void TestForm2::endAsksAboveTheBoard()
{
    QFETCH(int, answer);
    QFETCH(QString, saveTo);
    QFETCH(bool, ends);
    Board b;
    b.entries(1);
    QVERIFY(QDir().mkpath(b.world.path(u"Dateien"_s)));
    // Without unsaved changes there would be no question to answer.
    b.form1->changesSaved = false;
    QVERIFY(b.launch());
    QList<FormStyle> boardStyleWhileAsking;
    // Notes the board's level at the moment the question is up. The box belongs to the main
    // window, so the board must have stepped down to Normal by then or it could cover the
    // question.
    b.world.dialogs.whileAsking = [&] { boardStyleWhileAsking << formStyle(b.form2.get()); };
    b.world.dialogs.askAnswers << Answer(answer);
    b.world.dialogs.files << (saveTo.isEmpty() ? QString() : b.world.path(saveTo));
    QSignalSpy closed(b.form1.get(), &TForm1::closed);
    QTest::mouseClick(b.form2->Label7, Qt::LeftButton);
    QCOMPARE(b.world.dialogs.questions, QStringList{u"Änderungen speichern?"_s});
    QCOMPARE(b.world.dialogs.parents.constFirst(), b.form1.get());
    QCOMPARE(boardStyleWhileAsking, QList<FormStyle>{FormStyle::Normal});
    QCOMPARE(closed.size(), ends ? 1 : 0);
    QCOMPARE(b.form1->isVisible(), !ends);
    // If the program goes on, the level given up for the question has to come back, the changes
    // still count as unsaved, and the board reacts to a hover as before.
    if (!ends) { // the program and the board stay as they were
        QVERIFY(b.form2->isVisible());
        QCOMPARE(formStyle(b.form2.get()), FormStyle::SystemStayOnTop);
        QCOMPARE(formStyle(b.form1.get()), FormStyle::Normal);
        QVERIFY(!b.form1->changesSaved);
        b.hover(1); // and it still answers: the wait starts
        QVERIFY(b.form2->Timer1.isActive());
    }
}

// ---- Name reveal and waiting for the sound ----

namespace {

// Sets just the two options the board tests vary; the others keep the defaults of PracticeOptions.
// Not to be confused with Board::reveal(), which plays the end of a wait.
PracticeOptions reveal(NameReveal how, bool waitForSound = false)
{
    PracticeOptions o;
    o.nameReveal = how;
    o.waitForSound = waitForSound;
    return o;
}

} // namespace

void TestForm2::waitChosenInTheSettings_data()
{
    // The enum travels as an int, so its type need not be known to Qt's meta-type system, and the
    // test casts it back.
    QTest::addColumn<int>("choice"); // NameReveal
    QTest::addColumn<int>("wait");
    QTest::newRow("nach 2 Sek.") << int(NameReveal::AfterTwoSeconds) << 2000;
    QTest::newRow("nach 3 Sek.") << int(NameReveal::AfterThreeSeconds) << 3000;
}

void TestForm2::waitChosenInTheSettings()
{
    QFETCH(int, choice);
    QFETCH(int, wait);
    Board b;
    b.entries(2);
    QVERIFY(testsupport::choosePracticeOptions(*b.form1, reveal(NameReveal(choice))));
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    QVERIFY(f.RadioGroup1->isVisible());
    QCOMPARE(f.RadioButton2->isChecked(), wait == 2000);
    QCOMPARE(f.RadioButton3->isChecked(), wait == 3000);
    b.hover(1);
    // A wait chosen in the settings holds from the very first hover, unlike a click on the board's
    // radio button, which waits for the next reveal.
    QCOMPARE(f.Timer1.interval(), wait);
    // The child's own choice on the board stays over a new showing while the settings stay.
    QRadioButton* other = wait == 2000 ? f.RadioButton3 : f.RadioButton2;
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(4, other->height() / 2));
    QTest::mouseClick(f.Label6, Qt::LeftButton); // "zurück"
    QVERIFY(b.launch());
    QVERIFY(other->isChecked());
}

void TestForm2::clickReveals()
{
    Board b;
    b.entry(1, u"Amsel"_s, u"Sound\\Vögel\\Amsel.wav"_s);
    b.entry(2, u"Drossel"_s, u"Sound\\Vögel\\Drossel.wav"_s);
    QVERIFY(testsupport::choosePracticeOptions(*b.form1, reveal(NameReveal::OnClick)));
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    QVERIFY(!f.RadioGroup1->isVisible()); // no wait to choose
    // The hover shows the picture and starts no wait.
    b.hover(1);
    QVERIFY(f.Image1->hasPicture());
    QVERIFY(!f.Timer1.isActive());
    QVERIFY(f.Textanzeiger->text().isEmpty());
    // The click reveals at once: name, mark, sound, and the reveal counts.
    QTest::mouseClick(b.panel(1), Qt::LeftButton);
    QCOMPARE(f.Textanzeiger->text(), u"Amsel"_s);
    QCOMPARE(b.panel(1)->colour(), TForm2::revealedColour);
    QCOMPARE(b.world.sound.played, QStringList{b.world.path(u"Sound/Vögel/Amsel.wav"_s)});
    QCOMPARE(f.revealCount, 1);
    QVERIFY(!f.Timer1.isActive());
    // The hand moves a little on the same panel: the name is still heard.
    const int stops = b.world.sound.stops;
    b.moveOver(b.panel(1), QPoint(6, 6));
    QCOMPARE(b.world.sound.stops, stops);
    QVERIFY(b.world.sound.playing());
    // Another panel's picture stops it, as a hover always did, and its click says that name.
    b.hover(2);
    QCOMPARE(b.world.sound.stops, stops + 1);
    QVERIFY(!f.Timer1.isActive());
    QTest::mouseClick(b.panel(2), Qt::LeftButton);
    QCOMPARE(f.Textanzeiger->text(), u"Drossel"_s);
    QCOMPARE(b.world.sound.played.last(), b.world.path(u"Sound/Vögel/Drossel.wav"_s));
}

void TestForm2::nextWaitAfterTheSound_data()
{
    QTest::addColumn<bool>("waitForSound");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<bool>("waits"); // the next wait waits for the sound's end
    QTest::newRow("Ton abwarten, a wave") << true << u"Amsel.wav"_s << true;
    QTest::newRow("Ton abwarten, an mp3") << true << u"Amsel.mp3"_s << true;
    // Once another program has the file the board cannot learn when the sound ends, so the next
    // wait starts at once even though waiting was chosen.
    QTest::newRow("Ton abwarten, opened by another program") << true << u"Amsel.mid"_s << false;
    QTest::newRow("not chosen: the hover stops the sound") << false << u"Amsel.wav"_s << false;
}

void TestForm2::nextWaitAfterTheSound()
{
    QFETCH(bool, waitForSound);
    QFETCH(QString, sound);
    QFETCH(bool, waits);
    Board b;
    QVERIFY(testsupport::writeBytes(b.world.path(u"Sound/Vögel/"_s + sound), "RIFF"));
    b.entry(1, u"Amsel"_s, u"Sound\\Vögel\\"_s + sound);
    b.entry(2, u"Drossel"_s);
    QVERIFY(testsupport::choosePracticeOptions(*b.form1, reveal(NameReveal::AfterThreeSeconds, waitForSound)));
    QVERIFY(b.launch());
    TForm2& f = *b.form2;
    b.hover(1);
    b.reveal();
    QCOMPARE(f.Textanzeiger->text(), u"Amsel"_s);
    const int stops = b.world.sound.stops;
    b.moveOver(b.panel(1), QPoint(5, 5));
    b.hover(2);
    // In these rows the hover has started its wait as usual, and there is no end of a sound to
    // play, so the test stops here.
    if (!waits) {
        QVERIFY(f.Timer1.isActive());
        return;
    }
    // While the name is heard no hover cuts it, and no wait starts.
    QVERIFY(b.world.sound.playing());
    QCOMPARE(b.world.sound.stops, stops);
    QVERIFY(!f.Timer1.isActive());
    QVERIFY(f.waitingForSound());
    // Its end starts the wait for the panel under the pointer.
    b.world.sound.finish();
    QVERIFY(f.Timer1.isActive());
    b.reveal();
    QCOMPARE(f.Textanzeiger->text(), u"Drossel"_s);
    QCOMPARE(f.revealCount, 2);

    // The pointer on the background meanwhile: the end of the sound starts nothing.
    b.hover(1);
    b.reveal();
    // Hovering again during the sound makes panel 1 the one to wait for. The background then has
    // to withdraw it, or the end of the sound would start a wait with no panel under the pointer.
    b.hover(1);
    QVERIFY(!f.Timer1.isActive());
    b.overBackground();
    b.world.sound.finish();
    QVERIFY(!f.Timer1.isActive());
    // Two reveals before and the one just above make 3; the end of the sound has added none.
    QCOMPARE(f.revealCount, 3);
}

QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
