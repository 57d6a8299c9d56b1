// Tests of the memory game's other pairs through the picture window's controls: a picture and
// its name, a picture and its sound, the open game, and the names a player misses most.
#include "editor/tform1.h"
#include "pictures/findgame.h"
#include "pictures/memorygame.h"
#include "pictures/tform3.h"
#include "scores/learningrecord.h"
#include "scores/tform5.h"
#include "support/fakes.h"
#include "support/practicesettings.h"
#include "support/programwindows.h"
#include "support/soundbytes.h"
#include "support/testsupport.h"
#include "ui/artwork.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Windows : ProgramWindows
{
    TForm1* const form1 = ProgramWindows::form1();
    TForm3* const form3 = ProgramWindows::form3();
    TForm5* const form5 = ProgramWindows::form5();

    Windows() { setTopic(u"Flaggen"_s); }

    static QString nameOf(int n) { return u"Name %1"_s.arg(n); }
    // Entry N; the width of its picture tells which entry a card shows.
    void entries(int from, int to)
    {
        QDir().mkpath(world.path(u"Fotos/Flaggen"_s));
        for (int n = from; n <= to; ++n) {
            QVERIFY(testsupport::writePicture(world.path(u"Fotos/Flaggen/bild%1.png"_s.arg(n)), 20 + n, 10 + n, "PNG",
                                              QColor::fromHsv(n * 5, 200, 200)));
            form1->StringGrid1->setCell(1, n, nameOf(n));
            form1->StringGrid1->setCell(2, n, u"Fotos\\Flaggen\\bild%1.png"_s.arg(n));
        }
    }
    void sounds(int from, int to)
    {
        QDir().mkpath(world.path(u"Sound/Flaggen"_s));
        for (int n = from; n <= to; ++n) {
            QFile out(world.path(u"Sound/Flaggen/ton%1.wav"_s.arg(n)));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(soundbytes::wave(1, QByteArray(64, '\0')));
            form1->StringGrid1->setCell(3, n, u"Sound\\Flaggen\\ton%1.wav"_s.arg(n));
        }
    }
    void launch()
    {
        QTest::mouseClick(form1->Button8, Qt::LeftButton);
        settle();
    }
    void settle() { form3->finishPictureLoads(); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
    void deal()
    {
        click(form3->Button1);
        settle();
    }
    // The pair choice as a child makes it: the list's arrow keys, one step per press.
    void choosePairs(int steps)
    {
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(form3->ComboBox1, Qt::Key_Down);
        settle();
    }
    void turnPair(int first, int second)
    {
        click(form3->image(first));
        click(form3->image(second));
        form3->Timer1Timer();
    }
    const QImage& shown(int n) const { return form3->image(n)->picture(); }
    bool faceDown(int n) const { return shown(n).cacheKey() == artwork::cardBack().cacheKey(); }
    int faceDownCount() const
    {
        int down = 0;
        for (int n = 1; n <= 24; ++n)
            down += faceDown(n) ? 1 : 0;
        return down;
    }
    int entryShownOn(int n) const { return shown(n).isNull() || faceDown(n) ? 0 : shown(n).width() - 20; }
    QString hits() const { return form3->Label2->text(); }
    QString score(int col, int row) const { return form5->StringGrid1->cell(col, row); }
};

const QSize cardSize = findgame::pictureSize;

} // namespace

class TestMemoryVariantsWindow : public QObject
{
    Q_OBJECT
private slots:
    void init() { artwork::cardBack(); }
    void nameCardShowsTheWholeName_data();
    void nameCardShowsTheWholeName();
    void pictureAndName();
    void twinSidesComeFromTheDraws();
    void pictureAndSound();
    void tooFewSoundsPlayThePicturePairs();
    void openGame();
    void hardNamesFirst_data();
    void hardNamesFirst();
};

void TestMemoryVariantsWindow::nameCardShowsTheWholeName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << u"Gabun"_s;
    QTest::newRow("one long word") << u"Bangladesch"_s;
    QTest::newRow("longer still") << u"Zentralafrikanische"_s;
    QTest::newRow("several words") << u"Vereinigte Arabische Emirate"_s;
}

// No letter is cut at the card's edge: a cut name teaches a wrong one.
void TestMemoryVariantsWindow::nameCardShowsTheWholeName()
{
    QFETCH(QString, name);
    const QImage card = memoryNameCard(name, cardSize);
    QCOMPARE(card.size(), cardSize);
    // The name is drawn clipped to the card less a margin of 10: a cut letter touches that edge.
    const QRgb paper = card.pixel(8, 8);
    int ink = 0;
    for (int y = 8; y < card.height() - 8; ++y) {
        QCOMPARE(card.pixel(10, y), paper);
        QCOMPARE(card.pixel(card.width() - 11, y), paper);
        for (int x = 11; x < card.width() - 11; ++x)
            ink += card.pixel(x, y) == paper ? 0 : 1;
    }
    QVERIFY(ink > 50); // the name is there
}

// All draws 0: item k holds entry k + 1, its picture on the first of its two places, its name on
// the second (a draw of 1 would swap them).
void TestMemoryVariantsWindow::pictureAndName()
{
    Windows w;
    w.entries(1, 13);
    w.launch();
    w.deal();
    QVERIFY(w.form3->ComboBox1->isVisible());
    QVERIFY(w.form3->CheckBox3->isVisible());
    QVERIFY(!w.form3->CheckBox4->isVisible()); // nobody chose a player
    QCOMPARE(w.form3->ComboBox1->currentText(), u"Bild – Bild"_s);
    w.click(w.form3->image(1));
    QCOMPARE(w.form3->Label1->text(), u"Versuche: 1"_s);

    w.choosePairs(1); // a new choice deals anew
    QCOMPARE(w.form3->ComboBox1->currentText(), u"Bild – Name"_s);
    QCOMPARE(w.form3->Label1->text(), u"Versuche: 0"_s);
    QCOMPARE(w.faceDownCount(), 24);

    w.click(w.form3->image(1));
    QCOMPARE(w.entryShownOn(1), 2);
    w.click(w.form3->image(24)); // the name of entry 1
    QCOMPARE(w.shown(24), memoryNameCard(u"Name 1"_s, w.shown(24).size()));
    QCOMPARE(w.shown(24).size(), cardSize);
    w.form3->Timer1Timer();
    QCOMPARE(w.hits(), u"Treffer: 0"_s);
    QCOMPARE(w.faceDownCount(), 24);

    w.turnPair(13, 1); // name first, then its picture
    QCOMPARE(w.hits(), u"Treffer: 1"_s);
    QVERIFY(!w.form3->image(1)->isVisible());
    QVERIFY(!w.form3->image(13)->isVisible());
    for (int k = 0; k < 12; ++k)
        if (k != 1)
            w.turnPair(memoryPicturesOfItem(k)[0], memoryPicturesOfItem(k)[1]);
    QCOMPARE(w.hits(), u"Treffer: 12"_s);
    QVERIFY(w.form5->isVisible());
    QCOMPARE(w.score(5, 1), u"26 Klicks! (Bild – Name)"_s);
}

// Each deal draws the picture shuffle (1) and the order shuffle (109); a pair other than the
// pictures' then one side per item (12). A 1 for item 0 puts entry 1's name on picture 12, its
// picture on 24.
void TestMemoryVariantsWindow::twinSidesComeFromTheDraws()
{
    Windows w;
    w.entries(1, 13);
    w.launch();
    w.world.random.draws.clear();
    w.world.random.bounds.clear();
    for (int i = 0; i < 2 * 110; ++i)
        w.world.random.draws << 0;
    w.world.random.draws << 1;
    w.deal();
    w.choosePairs(1);
    QCOMPARE(w.world.random.bounds.size(), 2 * 110 + 12);
    QCOMPARE(w.world.random.bounds.mid(2 * 110), QList<int>(12, 2));
    w.click(w.form3->image(12));
    QCOMPARE(w.shown(12), memoryNameCard(u"Name 1"_s, cardSize));
    w.click(w.form3->image(24));
    QCOMPARE(w.entryShownOn(24), 1);
    w.form3->Timer1Timer();
    QCOMPARE(w.hits(), u"Treffer: 1"_s);
    // Item 1 drew 0: its picture on 1, its name on 13.
    w.click(w.form3->image(13));
    QCOMPARE(w.shown(13), memoryNameCard(u"Name 2"_s, cardSize));
}

void TestMemoryVariantsWindow::pictureAndSound()
{
    Windows w;
    w.entries(1, 15);
    w.sounds(2, 14); // thirteen with a sound: entries 1 and 15 are not dealt
    w.launch();
    w.deal();
    w.choosePairs(2);
    QCOMPARE(w.form3->ComboBox1->currentText(), u"Bild – Ton"_s);
    QVERIFY(w.world.dialogs.informations.isEmpty());
    // Item 0 holds entry 2 now: its picture on 12, its speaker on 24.
    w.click(w.form3->image(24));
    QCOMPARE(w.shown(24), memorySpeakerCard(cardSize));
    QCOMPARE(w.world.sound.played, QStringList{w.world.path(u"Sound/Flaggen/ton2.wav"_s)});
    w.click(w.form3->image(12));
    QCOMPARE(w.entryShownOn(12), 2);
    w.form3->Timer1Timer();
    QCOMPARE(w.hits(), u"Treffer: 1"_s);
    for (int n = 1; n <= 24; ++n)
        if (w.form3->image(n)->isVisible()) {
            w.click(w.form3->image(n));
            QVERIFY(w.entryShownOn(n) != 1 && w.entryShownOn(n) != 15);
            w.form3->Timer1Timer();
        }
}

void TestMemoryVariantsWindow::tooFewSoundsPlayThePicturePairs()
{
    Windows w;
    w.entries(1, 13);
    w.sounds(1, 12);
    w.launch();
    w.deal();
    w.choosePairs(2);
    QCOMPARE(w.world.dialogs.informations,
             QStringList{u"Für „Bild – Ton“ brauche ich mindestens 13 Objekte mit einem Ton, den ich selbst abspielen "
                         "kann. Es wird „Bild – Bild“ gespielt."_s});
    QCOMPARE(w.form3->ComboBox1->currentText(), u"Bild – Bild"_s);
    QVERIFY(w.form3->isVisible());
    w.turnPair(12, 24);
    QCOMPARE(w.hits(), u"Treffer: 1"_s);
}

void TestMemoryVariantsWindow::openGame()
{
    Windows w;
    w.entries(1, 13);
    w.launch();
    w.deal();
    w.click(w.form3->CheckBox3);
    w.settle();
    QVERIFY(w.form3->CheckBox3->isChecked());
    QCOMPARE(w.faceDownCount(), 0);
    QCOMPARE(w.entryShownOn(12), 1);
    QCOMPARE(w.entryShownOn(24), 1);

    w.click(w.form3->image(1));
    w.click(w.form3->image(2));
    const QList<QFrame*> marks = w.form3->findChildren<QFrame*>(u"Auswahl"_s);
    QCOMPARE(marks.size(), 2);
    for (QFrame* mark : marks)
        QVERIFY(mark->isVisible());
    w.form3->Timer1Timer();
    QCOMPARE(w.hits(), u"Treffer: 0"_s);
    QCOMPARE(w.faceDownCount(), 0); // they stay face up
    QCOMPARE(w.entryShownOn(1), 2);
    for (QFrame* mark : marks)
        QVERIFY(!mark->isVisible());

    for (int k = 0; k < 12; ++k)
        w.turnPair(memoryPicturesOfItem(k)[0], memoryPicturesOfItem(k)[1]);
    QCOMPARE(w.score(5, 1), u"26 Klicks! (offen)"_s);
}

void TestMemoryVariantsWindow::hardNamesFirst_data()
{
    QTest::addColumn<bool>("weakFirst");
    QTest::addColumn<int>("entryOn10");
    QTest::addColumn<int>("entryOn11");
    // Draws 0 deal entries 1..20 in table order: the cards hold 1..12.
    QTest::newRow("off: the deal as it falls") << false << 11 << 12;
    // Entries 15 and 20 were missed: they take the last two items' places, in the deal's order.
    QTest::newRow("on: the missed names are dealt") << true << 15 << 20;
}

void TestMemoryVariantsWindow::hardNamesFirst()
{
    QFETCH(bool, weakFirst);
    QFETCH(int, entryOn10);
    QFETCH(int, entryOn11);
    Windows w;
    PracticeOptions o;
    o.askPlayer = true;
    QVERIFY(testsupport::choosePracticeOptions(*w.form1, o));
    w.entries(1, 20);
    const QString scoreFile = w.world.path(u"Scores/Flaggenschuelerscore"_s);
    QVERIFY(QDir().mkpath(learningrecord::folderOf(scoreFile)));
    learningrecord::Tally tally(u"Lernspiel"_s, false);
    tally.answer(Windows::nameOf(20), Windows::nameOf(1));
    tally.answer(Windows::nameOf(20), Windows::nameOf(2));
    tally.answer(Windows::nameOf(15), Windows::nameOf(3));
    QCOMPARE(learningrecord::update(learningrecord::fileOf(scoreFile, u"Ben"_s), tally, u"01.12.2026"_s).kind,
             learningrecord::Outcome::Done);

    w.world.dialogs.playerChoices.enqueue({true, u"Ben"_s});
    w.launch();
    w.deal();
    QVERIFY(w.form3->CheckBox4->isVisible());
    QCOMPARE(w.form3->CheckBox4->text(), u"schwierige zuerst"_s);
    if (weakFirst) {
        w.click(w.form3->CheckBox4);
        w.settle();
    }
    QCOMPARE(w.form3->CheckBox4->isChecked(), weakFirst);
    w.click(w.form3->image(10));
    QCOMPARE(w.entryShownOn(10), entryOn10);
    w.click(w.form3->image(11));
    QCOMPARE(w.entryShownOn(11), entryOn11);
}

QTEST_MAIN(TestMemoryVariantsWindow)
#include "tst_memoryvariants.moc"
