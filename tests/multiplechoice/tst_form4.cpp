// The multiple-choice window as a learner uses it: launched from the main window, clicking the
// real pictures, the counters, the score entry, the way back and out, and pictures that fail.
#include "app/application.h"
#include "editor/tform1.h"
#include "multiplechoice/choiceround.h"
#include "multiplechoice/tform4.h"
#include "platform/formstyle.h"
#include "platform/qtservices.h"
#include "scores/tform5.h"
#include "ui/controls.h"
#include "ui/formregistry.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include "support/fakes.h"
#include "support/practicesettings.h"
#include "support/programwindows.h"
#include "support/testsupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <array>

using namespace Qt::StringLiterals;

namespace {

const QString kTooFew = u"Ich benötige mindestens 3 Objekte!"_s;

// Entry N's picture is filled with a colour of its own, so a place tells which entry it shows.
QColor entryColour(int entry)
{
    return QColor(entry * 3, 255 - entry * 3, 90);
}

// The five windows as the program builds them, over a fresh program folder.
struct Program : ProgramWindows
{
    TForm1* const form1 = ProgramWindows::form1();
    TForm4* const form4 = ProgramWindows::form4();
    TForm5* const form5 = ProgramWindows::form5();

    Program() { setTopic(u"Flaggen"_s); }

    void setEntry(int entry, const QString& name, bool withPicture = true)
    {
        const QString stored = u"Fotos\\Flaggen\\e%1.png"_s.arg(entry);
        QDir().mkpath(world.path(u"Fotos/Flaggen"_s));
        if (withPicture)
            testsupport::writePicture(world.path(u"Fotos/Flaggen/e%1.png"_s.arg(entry)), 40, 30, "PNG",
                                      entryColour(entry));
        form1->StringGrid1->setCell(1, entry, name);
        form1->StringGrid1->setCell(2, entry, stored);
    }
    void setEntries(const QList<int>& entries)
    {
        for (int e : entries)
            setEntry(e, u"Land %1"_s.arg(e));
    }
    void launch() { QTest::mouseClick(form1->Button10, Qt::LeftButton); }
    // Waits for the round's pictures, decoded on workers.
    bool settle()
    {
        return QTest::qWaitFor([this] { return !form4->roundPending(); }, 5000);
    }
    // The entry a place shows, by its colour; 0 for an empty place.
    int shownEntry(PictureBox* place) const
    {
        if (!place->hasPicture())
            return 0;
        const QColor c = place->picture().pixelColor(0, 0);
        for (int e = 1; e <= 72; ++e)
            if (entryColour(e) == c)
                return e;
        return -1;
    }
    std::array<int, 3> shown() const
    {
        return {shownEntry(form4->Image2), shownEntry(form4->Image3), shownEntry(form4->Image4)};
    }
    QString named() const { return form4->Textanzeiger->caption(); }
    PictureBox* place(int item) const { return item == 0 ? form4->Image2 : item == 1 ? form4->Image3 : form4->Image4; }
    void click(int item) { QTest::mouseClick(place(item), Qt::LeftButton); }
    // Clicks the place whose entry is named (or one that is not) and waits for the next round.
    bool clickChoice(bool right)
    {
        const auto entries = shown();
        for (int item = 0; item < 3; ++item) {
            if ((form1->StringGrid1->cell(1, entries[item]) == named()) == right) {
                click(item);
                return settle();
            }
        }
        return false;
    }
    QString tries() const { return form4->Label1->text(); }
    QString hits() const { return form4->Label2->text(); }
};

// One round of the scripted source: 109 shuffle partners, then the named item.
void scriptRound(FakeRandom& random, const QList<int>& firstDraws, int named)
{
    for (int i = 0; i < 109; ++i)
        random.draws.enqueue(i < firstDraws.size() ? firstDraws[i] : 0);
    random.draws.enqueue(named);
}

void moveOver(QWidget* w)
{
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// A move of the real pointer: the window finds the control under it.
void pointTo(QWidget* w)
{
    QTest::mouseMove(w->window()->windowHandle(), w->mapTo(w->window(), w->rect().center()));
}

// Counts the paints a widget gets.
struct PaintCount : QObject
{
    explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};

bool isRed(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

} // namespace

class TestForm4 : public QObject
{
    Q_OBJECT
private slots:
    // Layout.
    void controlsAsDesigned();

    // Rounds.
    void exactlyThreeUsableEntries();
    void theScriptedRoundOnTheScreen();
    void theFirstRoundDecodesBeforeTheWindowPaints();
    void drawSequences_data();
    void drawSequences();
    void gapsInTheExercise();
    void twoUsableEntriesAtTheFirstShowing();
    void fewerThanThreeAfterARound();

    // Clicks.
    void hitAndMiss_data();
    void hitAndMiss();
    void sameNameIsAHit();
    void clickWhileTheNextRoundIsComing();

    // Showing, back and end.
    void showingCoversTheMainWindow();
    void launchingAnOpenWindowOnlyRaisesIt();
    void backAndNewShowingResetTheCounters();
    void endClosesTheMainWindow();
    void endAsksAboveThisWindowAndAFailedSaveKeepsBoth();
    void hoverColours();
    void theCaptionAboveTheNameLeavesColoursAlone();
    void closeButtonLeavesLikeBack_data();
    void closeButtonLeavesLikeBack();
    void waysOutAskAboutAnUnsavedResult_data();
    void waysOutAskAboutAnUnsavedResult();
    void aSavedResultAsksNothing_data();
    void aSavedResultAsksNothing();

    // Score entry.
    void scoreEntry();
    void scoreEntryWhileTheScoreWindowIsOpen();

    // Pictures that fail.
    void unreadablePicture();
    void unreadablePictureLeavesTooFew();

    // Spoken names and the answer, as the settings window chooses them.
    void spokenNameAtEachRound();
    void spokenNameOnlyWhatTheProgramPlays_data();
    void spokenNameOnlyWhatTheProgramPlays();
    void speakerAndKeyRSayItAgain();
    void answerFrameAndSound_data();
    void answerFrameAndSound();
    void withTheDefaultsNothingIsSpokenNorFramed();
    void closedDuringTheAnswerSaysNothingMore();

    // The real random source.
    void namedPlaceIsUniform();
    void everyUsableRowIsDrawn();
};

void TestForm4::controlsAsDesigned()
{
    Program p;
    TForm4* f = p.form4;
    QCOMPARE(f->windowTitle(), u"Multiple Choice"_s);
    QCOMPARE(f->Image2->geometry(), QRect(16, 400, 310, 258));
    QCOMPARE(f->Image3->geometry(), QRect(672, 400, 310, 258));
    QCOMPARE(f->Image4->geometry(), QRect(344, 400, 310, 258));
    QCOMPARE(f->Textanzeiger->geometry(), QRect(168, 216, 650, 48));
    QCOMPARE(f->Label5->text(), u"Klicke auf, click on:"_s);
    QCOMPARE(f->Label5->pos(), QPoint(272, 184));
    QCOMPARE(f->Label1->pos(), QPoint(80, 8));
    QCOMPARE(f->Label2->pos(), QPoint(208, 8));
    QCOMPARE(f->Label6->text(), u"Score speichern"_s);
    QCOMPARE(f->Label6->pos(), QPoint(328, 8));
    QCOMPARE(f->Label3->text(), u"zurück"_s);
    QCOMPARE(f->Label3->pos(), QPoint(766, 8));
    QCOMPARE(f->Label4->text(), u"Programmende"_s);
    QCOMPARE(f->Label4->pos(), QPoint(848, 8));
    QCOMPARE(f->Textanzeiger->colour(), QColor(182, 233, 252));
    QCOMPARE(f->palette().color(QPalette::Window), QColor(0, 85, 170));
    // The background keeps its margin when the window takes the main window's size.
    p.setEntries({1, 2, 3});
    p.launch();
    QVERIFY(p.settle());
    QCOMPARE(f->Image1->geometry(), f->rect().adjusted(3, 3, -3, -3));
    QVERIFY(!f->Button1->isVisible());
    // A name is plain text, never markup.
    QCOMPARE(f->Textanzeiger->captionLabel()->textFormat(), Qt::PlainText);
}

void TestForm4::exactlyThreeUsableEntries()
{
    Program p;
    p.setEntries({1, 2, 3});
    p.world.random.draws = {};
    p.launch();
    QVERIFY(p.settle());
    for (int round = 0; round < 4; ++round) {
        const auto entries = p.shown();
        QCOMPARE(QSet<int>(entries.begin(), entries.end()), (QSet<int>{1, 2, 3}));
        QVERIFY(QStringList({u"Land 1"_s, u"Land 2"_s, u"Land 3"_s}).contains(p.named()));
        // Places change with the draws: partner 4 first puts 2, 3, 1 in the places.
        scriptRound(p.world.random, {4}, round % 3);
        p.click(0);
        QVERIFY(p.settle());
        QCOMPARE(p.shown(), (std::array<int, 3>{2, 3, 1}));
        QCOMPARE(p.named(), u"Land %1"_s.arg(std::array<int, 3>{2, 3, 1}[round % 3]));
    }
    QVERIFY(p.world.dialogs.informations.isEmpty());
}

void TestForm4::theScriptedRoundOnTheScreen()
{
    Program p;
    p.setEntries({1, 2, 3, 4, 5});
    scriptRound(p.world.random, {4}, 2);
    p.launch();
    QVERIFY(p.settle());
    // Items 0, 1, 2 of 5, 2, 3, 4, 1: left, right, middle.
    QCOMPARE(p.shown(), (std::array<int, 3>{5, 2, 3}));
    QCOMPARE(p.form4->choiceList(), (QList<int>{5, 2, 3, 4, 1}));
    QCOMPARE(p.named(), u"Land 3"_s);
    QCOMPARE(p.world.random.reseeds, 1);
}

// Asked to show, the window sets its first round's pictures decoding at once: they are decoded
// before the window has painted or the event loop has turned again.
void TestForm4::theFirstRoundDecodesBeforeTheWindowPaints()
{
    Program p;
    p.setEntries({1, 2, 3, 4, 5});
    scriptRound(p.world.random, {4}, 2);
    PaintCount paints(p.form4);
    const qint64 before = p.world.pictures.stats().decodes;
    p.launch();
    QVERIFY(p.form4->isVisible());
    QVERIFY(p.form4->roundPending());
    QDeadlineTimer deadline(5000);
    while (p.world.pictures.stats().decodes < before + 3 && !deadline.hasExpired())
        QThread::msleep(1);
    QCOMPARE(p.world.pictures.stats().decodes, before + 3);
    QCOMPARE(paints.count, 0);
    QVERIFY(p.settle());
    QCOMPARE(p.shown(), (std::array<int, 3>{5, 2, 3}));
    QCOMPARE(p.named(), u"Land 3"_s);
}

// Sequences worked out by hand from the order shuffle: for i = 0 .. 108, a[i] <-> a[j] with j
// the scripted partner (0 once the script ends), drawn from the FIRST 110 - i places. Partners
// 0 only rotate, so these put other partners at later steps; a shuffle drawing from the places
// i .. 109 instead would show other rows.
void TestForm4::drawSequences_data()
{
    QTest::addColumn<QList<int>>("usable");
    QTest::addColumn<QList<int>>("partners");
    QTest::addColumn<int>("named");
    QTest::addColumn<QList<int>>("choices");

    // 3 2 1 4 5 | 3 4 1 2 5 | 3 1 4 2 5, then the zeros: 109, 1, 4, 3, 2, 5, 6, ...
    QTest::newRow("partners 2, 3, 1") << QList<int>{1, 2, 3, 4, 5} << QList<int>{2, 3, 1} << 1
                                      << QList<int>{1, 4, 3, 2, 5};
    // 6 2 3 4 5 1 | 2 6 3 4 5 1 | 2 6 5 4 3 1 | 4 6 5 2 3 1 | 4 6 5 3 2 1, then the zeros.
    QTest::newRow("partners 5, 0, 4, 0, 3")
        << QList<int>{1, 2, 3, 4, 5, 6} << QList<int>{5, 0, 4, 0, 3} << 2 << QList<int>{6, 5, 3, 2, 4, 1};
    // Always the last of the first 110 - i places: the first 55 steps reverse the sequence, the
    // rest turn it back but for its ends: 110, 2, 3, ..., 109, 1.
    QList<int> lastPlaces;
    for (int i = 0; i < 109; ++i)
        lastPlaces << 109 - i;
    QTest::newRow("always the last place") << QList<int>{1, 2, 72} << lastPlaces << 0 << QList<int>{2, 72, 1};
    // 72 to the front, 71 to place 1; the rotation keeps 71 first: 109, 71, 72, 3, ..., 5, ..., 2, 1.
    QTest::newRow("gaps, the last rows first")
        << QList<int>{2, 5, 71, 72} << QList<int>{71, 70} << 1 << QList<int>{71, 72, 5, 2};
}

void TestForm4::drawSequences()
{
    QFETCH(QList<int>, usable);
    QFETCH(QList<int>, partners);
    QFETCH(int, named);
    QFETCH(QList<int>, choices);
    Program p;
    p.setEntries(usable);
    // The first round is not scripted; the clicked one is.
    p.launch();
    QVERIFY(p.settle());
    p.world.random.bounds.clear();
    scriptRound(p.world.random, partners, named);
    p.click(0);
    QVERIFY(p.settle());
    QCOMPARE(p.form4->choiceList(), choices);
    // Item 0 left (Image2), item 1 right (Image3), item 2 middle (Image4).
    QCOMPARE(p.shown(), (std::array<int, 3>{choices[0], choices[1], choices[2]}));
    QCOMPARE(p.named(), u"Land %1"_s.arg(choices[named]));
    QVERIFY(p.world.random.draws.isEmpty());
    QCOMPARE(p.world.random.bounds.size(), 110); // 109 partners, then the named item
    QCOMPARE(p.world.random.bounds.constLast(), 3);
}

void TestForm4::gapsInTheExercise()
{
    Program p;
    p.setEntries({2, 5, 71, 72});
    p.setEntry(3, QString());             // a picture without a name
    p.setEntry(4, u"Ohne Bild"_s, false); // a name without a picture
    scriptRound(p.world.random, {}, 2);
    p.launch();
    QVERIFY(p.settle());
    QCOMPARE(p.shown(), (std::array<int, 3>{2, 5, 71}));
    QCOMPARE(p.named(), u"Land 71"_s);
    // The last entry, too: partner 71 first brings 72 to the front (109, 72, 2, 3, ...).
    scriptRound(p.world.random, {71}, 0);
    p.click(1);
    QVERIFY(p.settle());
    QCOMPARE(p.shown(), (std::array<int, 3>{72, 2, 5}));
    QCOMPARE(p.form4->choiceList(), (QList<int>{72, 2, 5, 71}));
    QCOMPARE(p.named(), u"Land 72"_s);
}

void TestForm4::twoUsableEntriesAtTheFirstShowing()
{
    Program p;
    p.setEntries({1, 2});
    p.launch();
    QVERIFY(p.settle());
    QCOMPARE(p.world.dialogs.informations, QStringList{kTooFew});
    QVERIFY(p.form4->isVisible());
    QCOMPARE(p.shown(), (std::array<int, 3>{0, 0, 0}));
    QCOMPARE(p.named(), QString());
    QCOMPARE(p.tries(), u"Versuche: 0"_s);
    QCOMPARE(p.hits(), u"Treffer: 0"_s);
    for (int item = 0; item < 3; ++item)
        p.click(item);
    QCOMPARE(p.tries(), u"Versuche: 0"_s);
    QCOMPARE(p.world.dialogs.informations.size(), 1);
}

void TestForm4::fewerThanThreeAfterARound()
{
    Program p;
    p.setEntries({1, 2, 3});
    p.launch();
    QVERIFY(p.settle());
    const auto before = p.shown();
    const QString name = p.named();
    p.form1->StringGrid1->setCell(1, 3, QString()); // entry 3 loses its name
    QVERIFY(p.clickChoice(true));
    // The click counts; its round cannot be made and the old one stays.
    QCOMPARE(p.tries(), u"Versuche: 1"_s);
    QCOMPARE(p.world.dialogs.informations, QStringList{kTooFew});
    QCOMPARE(p.shown(), before);
    QCOMPARE(p.named(), name);
    p.click(0);
    QVERIFY(p.settle());
    QCOMPARE(p.tries(), u"Versuche: 2"_s);
    QCOMPARE(p.world.dialogs.informations.size(), 2);
}

void TestForm4::hitAndMiss_data()
{
    QTest::addColumn<int>("named");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QString>("hits");
    QTest::newRow("left named, left clicked") << 0 << 0 << u"Treffer: 1"_s;
    QTest::newRow("right named, right clicked") << 1 << 1 << u"Treffer: 1"_s;
    QTest::newRow("middle named, middle clicked") << 2 << 2 << u"Treffer: 1"_s;
    QTest::newRow("left named, middle clicked") << 0 << 2 << u"Treffer: 0"_s;
    QTest::newRow("middle named, right clicked") << 2 << 1 << u"Treffer: 0"_s;
}

void TestForm4::hitAndMiss()
{
    QFETCH(int, named);
    QFETCH(int, clicked);
    QFETCH(QString, hits);
    Program p;
    p.setEntries({1, 2, 3, 4});
    scriptRound(p.world.random, {}, named);
    p.launch();
    QVERIFY(p.settle());
    QCOMPARE(p.named(), u"Land %1"_s.arg(named + 1));
    // The next round: partner 3 first, so 4, 2, 3 are shown.
    scriptRound(p.world.random, {3}, 0);
    p.click(clicked);
    QVERIFY(p.settle());
    QCOMPARE(p.tries(), u"Versuche: 1"_s);
    QCOMPARE(p.hits(), hits);
    QCOMPARE(p.shown(), (std::array<int, 3>{4, 2, 3}));
    QCOMPARE(p.named(), u"Land 4"_s);
    QCOMPARE(p.world.random.reseeds, 2);
}

void TestForm4::sameNameIsAHit()
{
    Program p;
    p.setEntries({1, 2, 3});
    p.setEntry(2, u"Land 1"_s);
    scriptRound(p.world.random, {}, 0); // "Land 1" named; entries 1 and 2 both carry it
    p.launch();
    QVERIFY(p.settle());
    p.click(1);
    QVERIFY(p.settle());
    QCOMPARE(p.hits(), u"Treffer: 1"_s);
    // Letter case counts.
    p.setEntry(1, u"land 1"_s);
    p.setEntry(2, u"Land 2"_s);
    scriptRound(p.world.random, {}, 0);
    p.click(0);
    QVERIFY(p.settle());
    QCOMPARE(p.named(), u"land 1"_s);
    p.setEntry(1, u"Land 1"_s);
    p.click(0);
    QVERIFY(p.settle());
    QCOMPARE(p.tries(), u"Versuche: 3"_s);
    QCOMPARE(p.hits(), u"Treffer: 1"_s);
}

void TestForm4::clickWhileTheNextRoundIsComing()
{
    Program p;
    p.setEntries({1, 2, 3});
    p.launch();
    // Clicks before the pictures are on screen choose nothing.
    p.click(0);
    p.click(1);
    QVERIFY(p.settle());
    QCOMPARE(p.tries(), u"Versuche: 0"_s);
    p.click(0);
    p.click(0); // the second comes while the next round is being made
    QVERIFY(p.settle());
    QCOMPARE(p.tries(), u"Versuche: 1"_s);
}

void TestForm4::showingCoversTheMainWindow()
{
    Program p;
    p.setEntries({1, 2, 3});
    p.form1->setGeometry(120, 90, 1010, 700);
    p.launch();
    QVERIFY(p.settle());
    QCOMPARE(p.form4->size(), p.form1->size());
    QCOMPARE(p.form4->pos(), p.form1->pos());
    QCOMPARE(formStyle(p.form4), FormStyle::SystemStayOnTop);
    QCOMPARE(formStyle(p.form1), FormStyle::Normal);
    QVERIFY(p.form1->isVisible());
}

void TestForm4::launchingAnOpenWindowOnlyRaisesIt()
{
    Program p;
    p.setEntries({1, 2, 3});
    p.launch();
    QVERIFY(p.settle());
    QVERIFY(p.clickChoice(true));
    const auto entries = p.shown();
    const int reseeds = p.world.random.reseeds;
    p.launch();
    QVERIFY(p.settle());
    QCOMPARE(p.world.random.reseeds, reseeds);
    QCOMPARE(p.shown(), entries);
    QCOMPARE(p.tries(), u"Versuche: 1"_s);
    QCOMPARE(p.hits(), u"Treffer: 1"_s);
}

void TestForm4::backAndNewShowingResetTheCounters()
{
    Program p;
    p.setEntries({1, 2, 3, 4});
    p.launch();
    QVERIFY(p.settle());
    QVERIFY(p.clickChoice(true));
    QVERIFY(p.clickChoice(false));
    QCOMPARE(p.tries(), u"Versuche: 2"_s);
    QCOMPARE(p.hits(), u"Treffer: 1"_s);

    QTest::mouseClick(p.form4->Label6, Qt::LeftButton); // "Score speichern" keeps the counts
    QCOMPARE(p.tries(), u"Versuche: 2"_s);
    QCOMPARE(p.hits(), u"Treffer: 1"_s);

    QTest::mouseClick(p.form4->Label3, Qt::LeftButton); // "zurück"
    QVERIFY(!p.form4->isVisible());
    QCOMPARE(formStyle(p.form4), FormStyle::Normal);
    QCOMPARE(formStyle(p.form1), FormStyle::SystemStayOnTop);
    QCOMPARE(p.tries(), u"Versuche: 2"_s); // kept while hidden

    p.launch();
    QVERIFY(p.settle());
    QCOMPARE(p.tries(), u"Versuche: 0"_s);
    QCOMPARE(p.hits(), u"Treffer: 0"_s);
    QVERIFY(p.clickChoice(true));
    QCOMPARE(p.hits(), u"Treffer: 1"_s);
}

void TestForm4::endClosesTheMainWindow()
{
    Program p;
    p.setEntries({1, 2, 3});
    p.launch();
    QVERIFY(p.settle());
    QTest::mouseClick(p.form4->Label4, Qt::LeftButton); // "Programmende"
    QVERIFY(!p.form1->isVisible());
    QVERIFY(p.world.dialogs.questions.isEmpty()); // nothing unsaved
}

void TestForm4::endAsksAboveThisWindowAndAFailedSaveKeepsBoth()
{
    Program p;
    p.setEntries({1, 2, 3});
    p.launch();
    QVERIFY(p.settle());
    p.form1->changesSaved = false;
    // A file where the exercises' folder belongs makes the save fail.
    testsupport::writeBytes(p.world.path(u"Dateien"_s), "kein Ordner");
    p.world.dialogs.askAnswers.enqueue(Answer::Yes);
    FormStyle styleWhileAsked = FormStyle::SystemStayOnTop;
    p.world.dialogs.whileAsking = [&] { styleWhileAsked = formStyle(p.form4); };
    QTest::mouseClick(p.form4->Label4, Qt::LeftButton);
    QCOMPARE(p.world.dialogs.questions, QStringList{u"Änderungen speichern?"_s});
    QCOMPARE(styleWhileAsked, FormStyle::Normal);
    QCOMPARE(p.world.dialogs.errors.size(), 1);
    QVERIFY(p.form1->isVisible());
    QVERIFY(p.form4->isVisible());
    QCOMPARE(formStyle(p.form4), FormStyle::SystemStayOnTop);
    QVERIFY(p.clickChoice(true));
    QCOMPARE(p.hits(), u"Treffer: 1"_s);
}

void TestForm4::hoverColours()
{
    Program p;
    p.setEntries({1, 2, 3});
    p.launch();
    QVERIFY(p.settle());
    const QList<ClickLabel*> labels = {p.form4->Label6, p.form4->Label3, p.form4->Label4};
    for (ClickLabel* label : labels) {
        QVERIFY(!isRed(label));
        moveOver(label);
        QVERIFY(isRed(label));
    }
    QVERIFY(!isRed(p.form4->Label1));
    moveOver(p.form4->Image1);
    for (ClickLabel* label : labels)
        QVERIFY(!isRed(label));
}

void TestForm4::theCaptionAboveTheNameLeavesColoursAlone()
{
    Program p;
    p.setEntries({1, 2, 3});
    p.launch();
    QVERIFY(p.settle());
    QVERIFY(QTest::qWaitForWindowExposed(p.form4));
    pointTo(p.form4->Label3);
    QVERIFY(isRed(p.form4->Label3));
    // "Klicke auf, click on:" has no events of its own; it is no part of the background.
    pointTo(p.form4->Label5);
    pointTo(p.form4->Textanzeiger);
    pointTo(p.form4->Image3);
    QVERIFY(isRed(p.form4->Label3));
    pointTo(p.form4->Image1);
    QVERIFY(!isRed(p.form4->Label3));
}

void TestForm4::closeButtonLeavesLikeBack_data()
{
    QTest::addColumn<bool>("scoreWindowOpen");
    QTest::addColumn<FormStyle>("mainStyle");
    QTest::newRow("game only") << false << FormStyle::SystemStayOnTop;
    // Asked "Ergebnis speichern?" and answered No: the result is dropped with its window.
    QTest::newRow("score window open, result dropped") << true << FormStyle::SystemStayOnTop;
}

void TestForm4::closeButtonLeavesLikeBack()
{
    QFETCH(bool, scoreWindowOpen);
    QFETCH(FormStyle, mainStyle);
    Program p;
    p.setEntries({1, 2, 3});
    p.launch();
    QVERIFY(p.settle());
    if (scoreWindowOpen)
        QTest::mouseClick(p.form4->Label6, Qt::LeftButton);
    p.world.dialogs.askAnswers.enqueue(Answer::No);
    QVERIFY(p.form4->close()); // what the title bar's close button does
    QVERIFY(!p.form4->isVisible());
    QCOMPARE(formStyle(p.form1), mainStyle);
    QVERIFY(!p.form5->isVisible());
    QCOMPARE(p.world.dialogs.questions.size(), scoreWindowOpen ? 1 : 0);
    // A new showing starts afresh.
    p.launch();
    QVERIFY(p.settle());
    QCOMPARE(formStyle(p.form4), FormStyle::SystemStayOnTop);
    QCOMPARE(formStyle(p.form1), FormStyle::Normal);
    QCOMPARE(p.tries(), u"Versuche: 0"_s);
}

// The ways out of the game and of the program.
enum class Leaving { Back, GameEnd, GameClose, End, PictureMenuEnd, MainClose };
Q_DECLARE_METATYPE(Leaving)
Q_DECLARE_METATYPE(Answer)

namespace {

// Takes one way out of the game or of the program, as the user does.
void leave(Program& p, Leaving way)
{
    switch (way) {
    case Leaving::Back:
        QTest::mouseClick(p.form4->Label3, Qt::LeftButton);
        break;
    case Leaving::GameEnd:
        QTest::mouseClick(p.form4->Label4, Qt::LeftButton);
        break;
    case Leaving::GameClose:
        p.form4->close();
        break;
    case Leaving::End:
        QTest::mouseClick(p.form1->Button1, Qt::LeftButton);
        break;
    case Leaving::PictureMenuEnd:
        p.form1->MenuItem2->trigger();
        break;
    case Leaving::MainClose:
        p.form1->close();
        break;
    }
}

bool endsTheProgram(Leaving way)
{
    return way != Leaving::Back && way != Leaving::GameClose;
}

const QList<std::pair<QString, Leaving>> waysOut = {{u"zurück"_s, Leaving::Back},
                                                    {u"Programmende"_s, Leaving::GameEnd},
                                                    {u"game's close button"_s, Leaving::GameClose},
                                                    {u"Ende"_s, Leaving::End},
                                                    {u"picture menu"_s, Leaving::PictureMenuEnd},
                                                    {u"main close button"_s, Leaving::MainClose}};

} // namespace

void TestForm4::waysOutAskAboutAnUnsavedResult_data()
{
    QTest::addColumn<Leaving>("way");
    QTest::addColumn<Answer>("answer");
    const QList<std::pair<QString, Answer>> answers = {
        {u"Ja"_s, Answer::Yes}, {u"Nein"_s, Answer::No}, {u"box closed"_s, Answer::Cancelled}};
    for (const auto& [name, way] : waysOut)
        for (const auto& [said, answer] : answers)
            QTest::newRow(qPrintable(name + u", "_s + said)) << way << answer;
}

// Three rounds, "Score speichern", and then a way out while the result has no name and no file.
void TestForm4::waysOutAskAboutAnUnsavedResult()
{
    QFETCH(Leaving, way);
    QFETCH(Answer, answer);
    Program p;
    p.world.env.date = u"24.12.2016"_s;
    p.setEntries({1, 2, 3, 4});
    p.launch();
    QVERIFY(p.settle());
    for (int i = 0; i < 3; ++i)
        QVERIFY(p.clickChoice(i != 1));
    QTest::mouseClick(p.form4->Label6, Qt::LeftButton);
    QVERIFY(p.form5->isVisible());
    // Meanwhile the cursor went elsewhere: the question puts it back into the name cell.
    p.form5->StringGrid1->setCurrentCell(3, 4);
    QSignalSpy ended(p.form1, &TForm1::closed);
    QWidget* editorWhileAsked = nullptr;
    bool scoresOnTopWhileAsked = false;
    p.world.dialogs.whileAsking = [&] {
        editorWhileAsked = p.form5->focusWidget();
        scoresOnTopWhileAsked = p.form5->isVisible() && formStyle(p.form5) == FormStyle::SystemStayOnTop &&
                                formStyle(p.form1) == FormStyle::Normal;
    };
    p.world.dialogs.askAnswers.enqueue(answer);
    leave(p, way);

    QCOMPARE(p.world.dialogs.questions, QStringList{u"Ergebnis speichern?"_s});
    QCOMPARE(p.world.dialogs.parents.last(), p.form5);
    QVERIFY(scoresOnTopWhileAsked);
    QVERIFY(qobject_cast<QLineEdit*>(editorWhileAsked));
    const QString scoreFile = p.world.path(u"Scores/Flaggen"_s + p.world.env.user + u"score"_s);
    if (answer == Answer::No) {
        // Dropped: the table is what its file holds (none yet), and the way out went on.
        QVERIFY(!p.form5->isVisible());
        QCOMPARE(p.form5->StringGrid1->cell(1, 1), QString());
        QVERIFY(!QFileInfo::exists(scoreFile));
        QCOMPARE(ended.size(), endsTheProgram(way) ? 1 : 0);
        QCOMPARE(p.form1->isVisible(), !endsTheProgram(way));
        QVERIFY(!p.form4->isVisible() || endsTheProgram(way));
        if (!endsTheProgram(way))
            QCOMPARE(formStyle(p.form1), FormStyle::SystemStayOnTop);
        return;
    }
    // Kept: nothing of the way out happened; the child types the name and saves it.
    QCOMPARE(ended.size(), 0);
    QVERIFY(p.form1->isVisible());
    QVERIFY(p.form4->isVisible());
    QVERIFY(p.form5->isVisible());
    QCOMPARE(formStyle(p.form5), FormStyle::SystemStayOnTop);
    QCOMPARE(p.form5->StringGrid1->currentCol(), 2);
    QCOMPARE(p.form5->StringGrid1->currentRow(), 1);
    QWidget* editor = p.form5->focusWidget();
    QVERIFY(qobject_cast<QLineEdit*>(editor));
    QTest::keyClicks(editor, u"Mia"_s);
    QCOMPARE(p.form5->StringGrid1->cell(2, 1), u"Mia"_s);
    QCOMPARE(p.form5->StringGrid1->cell(1, 1), u"24.12.2016, 2 von 3"_s);
    QTest::mouseClick(p.form5->Button1, Qt::LeftButton);
    QVERIFY(!p.form5->isVisible());
    QVERIFY(QFileInfo(scoreFile).isFile());
    // Saved: the same way out now goes without a question.
    leave(p, way);
    QCOMPARE(p.world.dialogs.questions.size(), 1);
    QCOMPARE(ended.size(), endsTheProgram(way) ? 1 : 0);
}

void TestForm4::aSavedResultAsksNothing_data()
{
    QTest::addColumn<Leaving>("way");
    for (const auto& [name, way] : waysOut)
        QTest::newRow(qPrintable(name)) << way;
}

// A score window left by "Speichern und schließen", and one never shown, hold nothing to ask about.
void TestForm4::aSavedResultAsksNothing()
{
    QFETCH(Leaving, way);
    Program p;
    p.setEntries({1, 2, 3});
    p.launch();
    QVERIFY(p.settle());
    QTest::mouseClick(p.form4->Label6, Qt::LeftButton);
    QTest::keyClicks(p.form5->focusWidget(), u"Ole"_s);
    QTest::mouseClick(p.form5->Button1, Qt::LeftButton);
    QVERIFY(!p.form5->isVisible());
    p.launch(); // back in the game, in front of the main window again
    QSignalSpy ended(p.form1, &TForm1::closed);
    leave(p, way);
    QVERIFY(p.world.dialogs.questions.isEmpty());
    QCOMPARE(ended.size(), endsTheProgram(way) ? 1 : 0);
    QVERIFY(!p.form4->isVisible() || endsTheProgram(way));
    QVERIFY(!p.form5->isVisible());
}

void TestForm4::scoreEntry()
{
    Program p;
    p.world.env.date = u"24.12.2016"_s;
    p.setEntries({1, 2, 3, 4, 5});
    p.launch();
    QVERIFY(p.settle());
    for (int i = 0; i < 10; ++i)
        QVERIFY(p.clickChoice(i < 7));
    QCOMPARE(p.tries(), u"Versuche: 10"_s);
    QCOMPARE(p.hits(), u"Treffer: 7"_s);
    QTest::mouseClick(p.form4->Label6, Qt::LeftButton);
    QVERIFY(p.form5->isVisible());
    QCOMPARE(p.form5->StringGrid1->cell(1, 1), u"24.12.2016, 7 von 10"_s);
    const QStringList titles = {u"Multiple Choice"_s, u"Name"_s, u"Lernspiel"_s, u"Name"_s, u"Memory"_s, u"Name"_s};
    for (int col = 1; col <= 6; ++col)
        QCOMPARE(p.form5->StringGrid1->cell(col, 0), titles[col - 1]);
    QCOMPARE(p.form5->StringGrid1->cell(2, 1), QString());
    QCOMPARE(p.form5->StringGrid1->currentRow(), 1);
    QCOMPARE(p.form5->StringGrid1->currentCol(), 2);
}

void TestForm4::scoreEntryWhileTheScoreWindowIsOpen()
{
    Program p;
    p.world.env.date = u"24.12.2016"_s;
    p.setEntries({1, 2, 3});
    p.launch();
    QVERIFY(p.settle());
    QVERIFY(p.clickChoice(true));
    QTest::mouseClick(p.form4->Label6, Qt::LeftButton);
    QVERIFY(p.form5->isVisible());
    // The game goes on beside the open score window.
    QCOMPARE(formStyle(p.form4), FormStyle::SystemStayOnTop);
    QVERIFY(p.clickChoice(false));
    QTest::mouseClick(p.form4->Label6, Qt::LeftButton);
    QCOMPARE(p.form5->StringGrid1->cell(1, 1), u"24.12.2016, 1 von 2"_s);
    QCOMPARE(p.form5->StringGrid1->cell(1, 2), u"24.12.2016, 1 von 1"_s);
}

void TestForm4::unreadablePicture()
{
    Program p;
    p.setEntries({1, 3, 4});
    p.setEntry(2, u"Kaputt"_s, false);
    testsupport::writeBytes(p.world.path(u"Fotos/Flaggen/e2.png"_s), "no picture at all");
    // The first draw holds entry 2 (1, 2, 3, ...); the second, without it, 1, 3, 4.
    p.launch();
    QVERIFY(p.settle());
    QCOMPARE(p.world.dialogs.errors.size(), 1);
    QVERIFY(p.world.dialogs.errors[0].contains(u"e2.png"_s));
    QCOMPARE(p.shown(), (std::array<int, 3>{1, 3, 4}));
    QCOMPARE(p.world.random.reseeds, 2);
    QCOMPARE(p.tries(), u"Versuche: 0"_s);
    QCOMPARE(formStyle(p.form4), FormStyle::SystemStayOnTop);
    for (int i = 0; i < 3; ++i)
        QVERIFY(p.clickChoice(true));
    QCOMPARE(p.world.dialogs.errors.size(), 1); // once per showing
    QCOMPARE(p.hits(), u"Treffer: 3"_s);
    // A new showing tries it again.
    QTest::mouseClick(p.form4->Label3, Qt::LeftButton);
    p.launch();
    QVERIFY(p.settle());
    QCOMPARE(p.world.dialogs.errors.size(), 2);
}

void TestForm4::unreadablePictureLeavesTooFew()
{
    Program p;
    p.setEntries({1, 3});
    p.setEntry(2, u"Kaputt"_s, false);
    testsupport::writeBytes(p.world.path(u"Fotos/Flaggen/e2.png"_s), "no picture at all");
    p.launch();
    QVERIFY(p.settle());
    QCOMPARE(p.world.dialogs.errors.size(), 1);
    QCOMPARE(p.world.dialogs.informations, QStringList{kTooFew});
    QCOMPARE(p.shown(), (std::array<int, 3>{0, 0, 0}));
    QCOMPARE(p.tries(), u"Versuche: 0"_s);
}

void TestForm4::namedPlaceIsUniform()
{
    QtRandom random;
    std::array<int, 3> counts{};
    const int rounds = 3000;
    for (int i = 0; i < rounds; ++i)
        ++counts[drawChoiceRound({1, 2, 3, 4, 5}, random).named];
    double chi2 = 0;
    for (int c : counts)
        chi2 += (c - rounds / 3.0) * (c - rounds / 3.0) / (rounds / 3.0);
    // Two degrees of freedom: above 27.6 in one of a million runs.
    QVERIFY2(chi2 <= 27.6, qPrintable(u"left %1, right %2, middle %3"_s.arg(counts[0]).arg(counts[1]).arg(counts[2])));
}

void TestForm4::everyUsableRowIsDrawn()
{
    QtRandom random;
    const QList<int> usable = {2, 5, 71, 72};
    QSet<int> drawn;
    for (int i = 0; i < 3000; ++i) {
        const ChoiceRound round = drawChoiceRound(usable, random);
        QCOMPARE(round.choices.size(), 4);
        const QSet<int> three{round.choices[0], round.choices[1], round.choices[2]};
        QCOMPARE(three.size(), 3);
        for (int row : three) {
            QVERIFY(usable.contains(row));
            drawn.insert(row);
        }
        QVERIFY(usable.contains(round.namedRow()));
    }
    QCOMPARE(drawn, QSet<int>(usable.begin(), usable.end()));
}

// ---- Spoken names and the answer ----

namespace {

PracticeOptions speaking(bool speak, bool feedback)
{
    PracticeOptions o;
    o.speakNames = speak;
    o.feedback = feedback;
    return o;
}

// Entries 1..count, each with a sound of its own stored as "Sound\Flaggen\eN" + extension.
void withSounds(Program& p, int count, const QString& extension = u".wav"_s)
{
    QDir().mkpath(p.world.path(u"Sound/Flaggen"_s));
    for (int e = 1; e <= count; ++e) {
        p.setEntry(e, u"Land %1"_s.arg(e));
        QVERIFY(testsupport::writeBytes(p.world.path(u"Sound/Flaggen/e%1%2"_s.arg(e).arg(extension)), "RIFF"));
        p.form1->StringGrid1->setCell(3, e, u"Sound\\Flaggen\\e%1%2"_s.arg(e).arg(extension));
    }
}

QString soundOf(const Program& p, int entry)
{
    return p.form1->exercise().soundFile(entry);
}

} // namespace

void TestForm4::spokenNameAtEachRound()
{
    Program p;
    withSounds(p, 4);
    QVERIFY(testsupport::choosePracticeOptions(*p.form1, speaking(true, false)));
    scriptRound(p.world.random, {}, 1); // shows 1, 2, 3 and names "Land 2"
    p.launch();
    QVERIFY(p.settle());
    QCOMPARE(p.named(), u"Land 2"_s);
    QCOMPARE(p.world.sound.started, QStringList{soundOf(p, 2)});
    QVERIFY(p.world.sound.playing());
    QVERIFY(p.form4->BitBtn1->isVisible());
    // The next round's name stops the one still playing, and is said in its turn.
    const int stops = p.world.sound.stops;
    scriptRound(p.world.random, {3}, 0); // 4, 2, 3, naming "Land 4"
    p.click(2);
    QVERIFY(p.settle());
    QCOMPARE(p.named(), u"Land 4"_s);
    QCOMPARE(p.world.sound.started, (QStringList{soundOf(p, 2), soundOf(p, 4)}));
    QVERIFY(p.world.sound.stops > stops);
    QCOMPARE(p.tries(), u"Versuche: 1"_s);
    QCOMPARE(p.hits(), u"Treffer: 0"_s);
    QVERIFY(p.world.desktop.documents.isEmpty());
}

void TestForm4::spokenNameOnlyWhatTheProgramPlays_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("waves");
    QTest::addColumn<int>("others");
    QTest::newRow("wave") << u".wav"_s << 1 << 0;
    QTest::newRow("mp3, played in-process") << u".mp3"_s << 0 << 1;
    QTest::newRow("midi, only another program would play it") << u".mid"_s << 0 << 0;
}

void TestForm4::spokenNameOnlyWhatTheProgramPlays()
{
    QFETCH(QString, extension);
    QFETCH(int, waves);
    QFETCH(int, others);
    Program p;
    withSounds(p, 3, extension);
    QVERIFY(testsupport::choosePracticeOptions(*p.form1, speaking(true, false)));
    scriptRound(p.world.random, {}, 0);
    p.launch();
    QVERIFY(p.settle());
    QCOMPARE(p.named(), u"Land 1"_s); // the written name is there either way
    QCOMPARE(p.world.sound.played.size(), waves);
    QCOMPARE(p.world.sound.media.size(), others);
    // Never another program for a spoken name, and nothing to tell the child.
    QVERIFY(p.world.desktop.documents.isEmpty());
    QVERIFY(p.world.dialogs.allMessages().isEmpty());
}

void TestForm4::speakerAndKeyRSayItAgain()
{
    Program p;
    withSounds(p, 3);
    QVERIFY(testsupport::choosePracticeOptions(*p.form1, speaking(true, false)));
    scriptRound(p.world.random, {}, 2); // "Land 3"
    p.launch();
    QVERIFY(p.settle());
    QVERIFY(QTest::qWaitForWindowActive(p.form4));
    QTest::keyClick(p.form4, Qt::Key_R);
    QTest::mouseClick(p.form4->BitBtn1, Qt::LeftButton);
    QCOMPARE(p.world.sound.started, QStringList(3, soundOf(p, 3)));
    // The speaker sits beside the name panel, clear of it.
    const QRect name = p.form4->Textanzeiger->geometry();
    const QRect speaker = p.form4->BitBtn1->geometry();
    QVERIFY(!speaker.intersects(name));
    QVERIFY(speaker.left() - name.right() < 24 && speaker.center().y() == name.center().y());
    // The counters and the round stay: saying it again is no try.
    QCOMPARE(p.tries(), u"Versuche: 0"_s);
    QCOMPARE(p.named(), u"Land 3"_s);

    // Without the option the key and the speaker are gone.
    QVERIFY(testsupport::choosePracticeOptions(*p.form1, speaking(false, false)));
    QTest::mouseClick(p.form4->Label3, Qt::LeftButton); // "zurück"
    p.launch();
    QVERIFY(p.settle());
    const int started = p.world.sound.started.size();
    QVERIFY(!p.form4->BitBtn1->isVisible());
    QTest::keyClick(p.form4, Qt::Key_R);
    QCOMPARE(p.world.sound.started.size(), started);
}

void TestForm4::answerFrameAndSound_data()
{
    QTest::addColumn<int>("clicked");
    QTest::addColumn<bool>("right");
    QTest::newRow("right") << 1 << true;
    QTest::newRow("wrong") << 2 << false;
}

void TestForm4::answerFrameAndSound()
{
    QFETCH(int, clicked);
    QFETCH(bool, right);
    Program p;
    withSounds(p, 4);
    QVERIFY(testsupport::choosePracticeOptions(*p.form1, speaking(true, true)));
    scriptRound(p.world.random, {}, 1); // 1, 2, 3, naming "Land 2" on the right
    p.launch();
    QVERIFY(p.settle());
    QVERIFY(QTest::qWaitForWindowExposed(p.form4));
    p.world.pause.hold = true;
    scriptRound(p.world.random, {3}, 0); // the next round: 4, 2, 3, naming "Land 4"
    p.click(clicked);

    // The answer: its frame around the chosen picture, its sound, the counters at once.
    const QColor expected = right ? PracticeWindow::rightColour : PracticeWindow::wrongColour;
    QCOMPARE(testsupport::answerFrameColour(*p.form4), expected);
    QVERIFY(testsupport::answerFrameSurrounds(*p.form4, *p.place(clicked)));
    QCOMPARE(p.world.sound.own, QStringList{right ? PracticeWindow::rightSound : PracticeWindow::wrongSound});
    QCOMPARE(p.world.sound.playingNow(), right ? PracticeWindow::rightSound : PracticeWindow::wrongSound);
    QCOMPARE(p.world.pause.lengths, QList<int>{PracticeWindow::feedbackMs});
    QCOMPARE(p.tries(), u"Versuche: 1"_s);
    QCOMPARE(p.hits(), right ? u"Treffer: 1"_s : u"Treffer: 0"_s);

    // Meanwhile clicks, the speaker and the keys do nothing; the round stays on the screen.
    const int started = p.world.sound.started.size();
    p.click(0);
    QTest::mouseClick(p.form4->BitBtn1, Qt::LeftButton);
    QTest::keyClick(p.form4, Qt::Key_R);
    QTest::mouseClick(p.form4->Label3, Qt::LeftButton); // not even "zurück"
    QVERIFY(p.form4->isVisible());
    QCOMPARE(p.tries(), u"Versuche: 1"_s);
    QCOMPARE(p.shown(), (std::array<int, 3>{1, 2, 3}));
    QCOMPARE(p.world.sound.started.size(), started);

    // Then the frame goes and the next round is named and said.
    p.world.pause.fire();
    QVERIFY(p.settle());
    QVERIFY(!p.form4->feedbackFrame());
    QCOMPARE(p.shown(), (std::array<int, 3>{4, 2, 3}));
    QCOMPARE(p.named(), u"Land 4"_s);
    QCOMPARE(p.world.sound.started.last(), soundOf(p, 4));
    p.click(0);
    QCOMPARE(p.tries(), u"Versuche: 2"_s);
    QCOMPARE(testsupport::answerFrameColour(*p.form4), PracticeWindow::rightColour);
}

void TestForm4::withTheDefaultsNothingIsSpokenNorFramed()
{
    Program p;
    withSounds(p, 4);
    scriptRound(p.world.random, {}, 1);
    p.launch();
    QVERIFY(p.settle());
    QVERIFY(!p.form4->BitBtn1->isVisible());
    scriptRound(p.world.random, {3}, 0);
    p.click(1);
    QVERIFY(!p.form4->feedbackFrame());
    QVERIFY(p.settle());
    // The next round at once, as the game always was: no pause, no sound of any kind.
    QCOMPARE(p.named(), u"Land 4"_s);
    QVERIFY(p.world.pause.lengths.isEmpty());
    QVERIFY(p.world.sound.started.isEmpty());
    QTest::keyClick(p.form4, Qt::Key_R);
    QVERIFY(p.world.sound.started.isEmpty());
}

void TestForm4::closedDuringTheAnswerSaysNothingMore()
{
    Program p;
    withSounds(p, 4);
    QVERIFY(testsupport::choosePracticeOptions(*p.form1, speaking(true, true)));
    scriptRound(p.world.random, {}, 1);
    p.launch();
    QVERIFY(p.settle());
    p.world.pause.hold = true;
    p.click(1);
    const int started = p.world.sound.started.size();
    const int reseeds = p.world.random.reseeds;
    // Closed by the window manager while the answer shows: no round and no name behind the main window.
    p.form4->close();
    QVERIFY(!p.form4->isVisible());
    p.world.pause.fire();
    QTest::qWait(50);
    QVERIFY(!p.form4->roundPending());
    QCOMPARE(p.world.sound.started.size(), started);
    QCOMPARE(p.world.random.reseeds, reseeds); // nothing was drawn either
    // The next showing starts afresh with its own name.
    scriptRound(p.world.random, {3}, 0);
    p.launch();
    QVERIFY(p.settle());
    QCOMPARE(p.named(), u"Land 4"_s);
    QCOMPARE(p.world.sound.started.last(), soundOf(p, 4));
    QCOMPARE(p.tries(), u"Versuche: 0"_s);
}

QTEST_MAIN(TestForm4)
#include "tst_form4.moc"
