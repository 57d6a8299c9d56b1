// The base of the practice windows, through a small window of its own among the program's five:
// the showing hook, covering the main window, the stay-on-top swap and the way back, the
// background, the pause that holds input back, sounds and the way into the score window.
#include "editor/tform1.h"
#include "platform/formstyle.h"
#include "scores/tform5.h"
#include "support/programwindows.h"
#include "support/testsupport.h"
#include "ui/picturebox.h"
#include "ui/practicewindow.h"
#include "ui/stringgrid.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class Probe : public PracticeWindow
{
public:
    Probe(ProgramWindows& p) : PracticeWindow(p.world.services, p.forms, p.form1()->exercise(), u"FormProbe"_s)
    {
        button = new QPushButton(u"weiter"_s, this);
        button->setGeometry(10, 50, 80, 30);
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
        resize(400, 300);
    }
    void FormShow() override { ++showings; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }

    using PracticeWindow::backToMainWindow;
    using PracticeWindow::coverMainWindow;
    using PracticeWindow::endProgram;
    using PracticeWindow::enterResult;
    using PracticeWindow::form;
    using PracticeWindow::mainWindow;
    using PracticeWindow::makeBackground;
    using PracticeWindow::pauseThen;
    using PracticeWindow::playEntrySound;
    using PracticeWindow::stopSound;
    using PracticeWindow::takeMainWindowStateAndSize;
    using PracticeWindow::takeTopLevelFromMainWindow;

    QPushButton* button;
    int showings = 0;
    int clicks = 0;
    int keys = 0;
};

} // namespace

class TestPracticeWindow : public QObject
{
    Q_OBJECT
private slots:
    void formShowOncePerShowing();
    void coverTakesTheMainWindowsPlace();
    void takeStateAndSize();
    void swapAndBack();
    void closedByTheWindowManagerGivesTheMainWindowItsLevel();
    void endProgramClosesTheMainWindow();
    void endProgramAsksBelowNoWindow_data();
    void endProgramAsksBelowNoWindow();
    void typedLookUp();
    void backgroundFillsTheClientArea();
    void pauseHoldsInputBackUntilItRan();
    void pauseOfAClosedWindowNeverRuns();
    void entrySoundByTheRule_data();
    void entrySoundByTheRule();
    void enterResultReachesTheScoreWindow();
};

void TestPracticeWindow::formShowOncePerShowing()
{
    ProgramWindows p;
    Probe w(p);
    w.launch();
    QCOMPARE(w.showings, 1);
    QVERIFY(w.isVisible());
    w.launch(); // shown already: brought to the front only
    w.show();
    QCOMPARE(w.showings, 1);
    setFormStyle(&w, FormStyle::SystemStayOnTop); // re-shown for the new level
    QVERIFY(w.isVisible());
    QCOMPARE(w.showings, 1);
    w.hide();
    w.show();
    QCOMPARE(w.showings, 2);
}

void TestPracticeWindow::coverTakesTheMainWindowsPlace()
{
    ProgramWindows p;
    TForm1* main = p.form1();
    main->resize(900, 700);
    main->move(40, 30);
    Probe w(p);
    w.show();
    w.coverMainWindow();
    QCOMPARE(w.size(), main->size());
    QCOMPARE(w.pos(), main->pos());
    // Again after the main window moved: the place is taken anew each time.
    main->move(70, 20);
    w.coverMainWindow();
    QCOMPARE(w.pos(), QPoint(70, 20));
}

void TestPracticeWindow::takeStateAndSize()
{
    ProgramWindows p;
    TForm1* main = p.form1();
    main->resize(820, 610);
    Probe w(p);
    w.takeMainWindowStateAndSize();
    QCOMPARE(w.size(), QSize(820, 610));
    QCOMPARE(w.windowState(), main->windowState());
    main->setWindowState(Qt::WindowMaximized);
    w.takeMainWindowStateAndSize();
    QVERIFY(w.windowState() & Qt::WindowMaximized);
}

void TestPracticeWindow::swapAndBack()
{
    ProgramWindows p;
    TForm1* main = p.form1();
    QCOMPARE(formStyle(main), FormStyle::SystemStayOnTop);
    Probe w(p);
    w.show();
    w.takeTopLevelFromMainWindow();
    QCOMPARE(formStyle(main), FormStyle::Normal);
    QCOMPARE(formStyle(&w), FormStyle::SystemStayOnTop);
    QVERIFY(w.isVisible());
    QVERIFY(main->isVisible()); // the main window is never hidden
    QCOMPARE(w.showings, 1);

    w.backToMainWindow();
    QCOMPARE(formStyle(&w), FormStyle::Normal);
    QCOMPARE(formStyle(main), FormStyle::SystemStayOnTop);
    QVERIFY(w.isHidden());
    QVERIFY(main->isVisible());
    QCOMPARE(main->focusWidget(), main);
    // Only hidden: shown again, it runs its showing once more with its state kept.
    w.show();
    QCOMPARE(w.showings, 2);
}

void TestPracticeWindow::closedByTheWindowManagerGivesTheMainWindowItsLevel()
{
    ProgramWindows p;
    TForm1* main = p.form1();
    Probe w(p);
    w.show();
    w.takeTopLevelFromMainWindow();
    QVERIFY(w.close()); // the title bar's close button, not "zurück"
    QVERIFY(w.isHidden());
    QCOMPARE(formStyle(main), FormStyle::SystemStayOnTop);
    QVERIFY(main->isVisible());
}

void TestPracticeWindow::endProgramClosesTheMainWindow()
{
    ProgramWindows p;
    Probe w(p);
    w.show();
    w.endProgram();
    QVERIFY(p.form1()->isHidden());
    QVERIFY(p.world.dialogs.questions.isEmpty()); // nothing unsaved, nothing asked
}

// The main window's question must not open behind a stay-on-top practice window; a refused close
// (a save that failed or did not happen, a box closed without an answer) leaves the practice
// window as it was.
void TestPracticeWindow::endProgramAsksBelowNoWindow_data()
{
    QTest::addColumn<int>("answer");     // Answer
    QTest::addColumn<QString>("saveTo"); // "" cancels the save dialog, "fails" fails the save
    QTest::addColumn<bool>("ends");
    QTest::newRow("Nein: the program ends") << int(Answer::No) << QString() << true;
    QTest::newRow("Ja, the save fails: both windows stay") << int(Answer::Yes) << u"fails"_s << false;
    QTest::newRow("Ja, the save dialog cancelled: both windows stay") << int(Answer::Yes) << QString() << false;
    QTest::newRow("box closed without an answer: both windows stay") << int(Answer::Cancelled) << QString() << false;
}

void TestPracticeWindow::endProgramAsksBelowNoWindow()
{
    QFETCH(int, answer);
    QFETCH(QString, saveTo);
    QFETCH(bool, ends);
    ProgramWindows p;
    TForm1* main = p.form1();
    Probe w(p);
    w.show();
    w.takeTopLevelFromMainWindow();
    main->changesSaved = false;
    if (saveTo == u"fails"_s) // a file where the exercises' folder belongs makes the save fail
        testsupport::writeBytes(p.world.path(u"Dateien"_s), "kein Ordner");
    p.world.dialogs.askAnswers.enqueue(Answer(answer));
    FormStyle styleWhileAsked = FormStyle::SystemStayOnTop;
    p.world.dialogs.whileAsking = [&] { styleWhileAsked = formStyle(&w); };
    w.endProgram();
    QCOMPARE(p.world.dialogs.questions, QStringList{u"Änderungen speichern?"_s});
    QCOMPARE(styleWhileAsked, FormStyle::Normal);
    QCOMPARE(main->isVisible(), !ends);
    if (!ends) {
        QVERIFY(w.isVisible());
        QCOMPARE(formStyle(&w), FormStyle::SystemStayOnTop);
        QCOMPARE(formStyle(main), FormStyle::Normal);
        QVERIFY(!main->changesSaved);
    }
}

void TestPracticeWindow::typedLookUp()
{
    ProgramWindows p;
    Probe w(p);
    QCOMPARE(w.mainWindow(), p.form1());
    QCOMPARE(w.form<TForm5>(u"Form5"_s), p.form5());
    QCOMPARE(w.form<TForm5>(u"Form1"_s), nullptr); // by name and by type
    QCOMPARE(w.form<TForm5>(u"Form9"_s), nullptr);
}

void TestPracticeWindow::backgroundFillsTheClientArea()
{
    ProgramWindows p;
    Probe w(p);
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    PictureBox* background = w.makeBackground(u"Image1"_s, picture);
    int moves = 0;
    connect(background, &PictureBox::mouseMoved, &w, [&moves] { ++moves; });
    w.show();
    QCOMPARE(background->objectName(), u"Image1"_s);
    QCOMPARE(background->geometry(), w.rect());
    QCOMPARE(w.findChild<PictureBox*>(u"Image1"_s), background);
    QCOMPARE(w.children().indexOf(background), 0); // behind every other control
    w.resize(640, 480);
    QCOMPARE(background->geometry(), QRect(0, 0, 640, 480));
    QTest::mouseMove(background, QPoint(300, 300));
    QCOMPARE(moves, 1);
    // A click on the button in front of it still reaches the button.
    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(w.clicks, 1);
}

void TestPracticeWindow::pauseHoldsInputBackUntilItRan()
{
    ProgramWindows p;
    p.world.pause.hold = true;
    Probe w(p);
    w.show();
    QStringList steps;
    w.pauseThen(1000, [&] { steps << u"first"_s; });
    w.pauseThen(1500, [&] { steps << u"second"_s; });
    QCOMPARE(p.world.pause.lengths, (QList<int>{1000, 1500}));
    QVERIFY(w.paused());
    QVERIFY(steps.isEmpty()); // the rest of the step waits; the call returned at once

    QTest::mouseClick(w.button, Qt::LeftButton);
    QTest::keyClick(&w, Qt::Key_Space);
    QTest::keyClick(w.button, Qt::Key_Space);
    QCOMPARE(w.clicks, 0);
    QCOMPARE(w.keys, 0);
    // Other windows take input as usual.
    QTest::mouseClick(p.form1()->BitBtn2, Qt::LeftButton);
    QCOMPARE(p.form1()->entryIndex, 2);

    p.world.pause.fire();
    QCOMPARE(steps, (QStringList{u"first"_s, u"second"_s}));
    QVERIFY(!w.paused());
    QTest::mouseClick(w.button, Qt::LeftButton);
    QTest::keyClick(&w, Qt::Key_Space);
    QCOMPARE(w.clicks, 1);
    QCOMPARE(w.keys, 1);
}

void TestPracticeWindow::pauseOfAClosedWindowNeverRuns()
{
    ProgramWindows p;
    p.world.pause.hold = true;
    bool ran = false;
    {
        Probe w(p);
        w.pauseThen(1000, [&ran] { ran = true; });
    }
    p.world.pause.fire();
    QVERIFY(!ran);
}

void TestPracticeWindow::entrySoundByTheRule_data()
{
    QTest::addColumn<QString>("sound");
    QTest::addColumn<QString>("wave");
    QTest::addColumn<QString>("media");
    QTest::newRow("wave") << u"Sound\\Vögel\\Amsel.wav"_s << u"Sound/Vögel/Amsel.wav"_s << QString();
    QTest::newRow("mp3 in-process") << u"Sound\\Vögel\\Amsel.mp3"_s << QString() << u"Sound/Vögel/Amsel.mp3"_s;
    QTest::newRow("no sound") << QString() << QString() << QString();
}

void TestPracticeWindow::entrySoundByTheRule()
{
    QFETCH(QString, sound);
    QFETCH(QString, wave);
    QFETCH(QString, media);
    ProgramWindows p;
    QVERIFY(p.fillEntries(1, 3));
    p.setEntry(2, ProgramWindows::entryName(2), ProgramWindows::picturePath(u"Vögel"_s, 2), sound);
    Probe w(p);
    w.show();
    w.playEntrySound(2);
    QCOMPARE(p.world.sound.played, wave.isEmpty() ? QStringList() : QStringList{p.world.path(wave)});
    QCOMPARE(p.world.sound.media, media.isEmpty() ? QStringList() : QStringList{p.world.path(media)});
    QVERIFY(p.world.desktop.documents.isEmpty()); // no player window thrown over the game
    if (p.world.sound.lastFailure) {
        // A sound that turns out unplayable is told in a box of the window that played it.
        p.world.sound.lastFailure(u"Die Datei fehlt."_s);
        QCOMPARE(p.world.dialogs.informations, QStringList{u"Der Ton zu „"_s + ProgramWindows::entryName(2) +
                                                           u"“ kann nicht abgespielt werden: Die Datei fehlt."_s});
        QCOMPARE(p.world.dialogs.parents.constLast(), &w);
    }
    const int stops = p.world.sound.stops;
    w.stopSound();
    QCOMPARE(p.world.sound.stops, stops + 1);
}

void TestPracticeWindow::enterResultReachesTheScoreWindow()
{
    ProgramWindows p;
    p.setTopic(u"Vögel"_s);
    Probe w(p);
    w.show();
    w.enterResult(ScoreList::Memory, u"24 Klicks!"_s);
    TForm5* scores = p.form5();
    QVERIFY(scores->isVisible());
    QCOMPARE(scores->StringGrid1->cell(5, 1), u"24 Klicks!"_s);
    QCOMPARE(scores->StringGrid1->currentCol(), 6);
    QCOMPARE(scores->StringGrid1->currentRow(), 1);
    QVERIFY(w.isVisible()); // the game stays open behind it
}

QTEST_MAIN(TestPracticeWindow)
#include "tst_practicewindow.moc"
