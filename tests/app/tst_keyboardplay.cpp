// Every game played from the main window with keys alone, the way a learner without a mouse
// does: Tab and Leertaste to open it, the arrows by screen place, Return or Leertaste to choose,
// the digits in the multiple choice, Escape back, and the score window by keys.
#include "editor/tform1.h"
#include "multiplechoice/tform4.h"
#include "namelearning/tform2.h"
#include "pictures/memorygame.h"
#include "pictures/tform3.h"
#include "scores/scorelist.h"
#include "scores/tform5.h"
#include "ui/artwork.h"
#include "ui/controls.h"
#include "ui/focusframe.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include "support/programwindows.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

struct Keys : ProgramWindows
{
    Keys() { setTopic(u"Vögel"_s); }

    // A key as the window system delivers it: to the control of the active window with the focus.
    static void press(int key)
    {
        QWindow* window = QGuiApplication::focusWindow();
        QVERIFY(window);
        QTest::keyClick(window, Qt::Key(key), Qt::NoModifier);
    }
    static void type(const QString& text)
    {
        QWindow* window = QGuiApplication::focusWindow();
        QVERIFY(window);
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }
    static QWidget* focus() { return QApplication::focusWidget(); }
    // Tab until `target` has the focus; false when a whole round of the Tab order misses it.
    static bool tabTo(QWidget* target)
    {
        for (int i = 0; i < 120 && focus() != target; ++i)
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Tab);
        return focus() == target;
    }
    // The arrows that lead from the focused control to `target`, by their places on the screen.
    static bool arrowTo(QWidget* target)
    {
        for (int i = 0; i < 40 && focus() != target; ++i) {
            const QWidget* now = focus();
            const QPoint to = target->mapToGlobal(target->rect().center());
            const QPoint from = now->mapToGlobal(now->rect().center());
            int key = Qt::Key_Right;
            if (now == now->window())
                key = Qt::Key_Right; // into the family first
            else if (to.y() > from.y() + now->height() / 2)
                key = Qt::Key_Down;
            else if (to.y() < from.y() - now->height() / 2)
                key = Qt::Key_Up;
            else if (to.x() < from.x())
                key = Qt::Key_Left;
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key(key));
        }
        return focus() == target;
    }
    // The main window shows the filled table, so that Tab passing its name field keeps entry 1.
    bool fill(int first, int last)
    {
        const bool made = fillEntries(first, last);
        // As after loading: entry 1 in the fields, whose leaving writes them into the table.
        form1()->Edit1->setText(entryName(1));
        form1()->Button11->click();
        return made;
    }
    bool mainActive() const { return QTest::qWaitForWindowActive(form1()); }
    bool open(QPushButton* launcher, QWidget* window)
    {
        if (!mainActive() || !tabTo(launcher))
            return false;
        press(Qt::Key_Space);
        return QTest::qWaitForWindowActive(window);
    }
};

int pictureOfEntry(TForm3* f, int entry)
{
    return entry - 24 * (f->currentPage - 1);
}

} // namespace

class TestKeyboardPlay : public QObject
{
    Q_OBJECT
private slots:
    void init() { artwork::registerResources(); }
    void multipleChoiceRound_data();
    void multipleChoiceRound();
    void findGamePageAndScoreByKeys();
    void memoryPairByKeys();
    void boardRevealByKeys();
    void boardPointerAndFocusLastEventWins();
    void focusFrameFollowsTheKeysOnly();
};

void TestKeyboardPlay::multipleChoiceRound_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("digits") << u"digits"_s;
    QTest::newRow("arrows and Return") << u"return"_s;
    QTest::newRow("arrows and Leertaste") << u"space"_s;
}

// A whole round: the named picture chosen by keys counts a try and a hit, a wrong one a try;
// Escape goes back to the main window.
void TestKeyboardPlay::multipleChoiceRound()
{
    QFETCH(QString, how);
    Keys k;
    QVERIFY(k.fill(1, 5));
    TForm4* f = k.form4();
    QVERIFY(k.open(k.form1()->Button10, f));
    QVERIFY(QTest::qWaitFor([f] { return !f->roundPending(); }, 5000));

    // The pictures from the left, and which of them shows the named entry.
    QList<PictureBox*> byPlace{f->Image2, f->Image3, f->Image4};
    std::sort(byPlace.begin(), byPlace.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    const auto choose = [&](bool right) {
        int place = -1;
        for (int i = 0; i < 3; ++i) {
            PictureBox* box = byPlace[i];
            const int item = box == f->Image2 ? 0 : box == f->Image3 ? 1 : 2;
            const bool isNamed = ProgramWindows::entryName(f->choiceList()[item]) == f->Textanzeiger->caption();
            if (isNamed == right)
                place = i;
        }
        QVERIFY(place >= 0);
        if (how == u"digits"_s) {
            Keys::press(Qt::Key_1 + place);
        } else {
            QVERIFY(Keys::arrowTo(byPlace[place]));
            Keys::press(how == u"return"_s ? Qt::Key_Return : Qt::Key_Space);
        }
        QVERIFY(QTest::qWaitFor([f] { return !f->roundPending(); }, 5000));
    };
    choose(true);
    QCOMPARE(f->Label1->text(), u"Versuche: 1"_s);
    QCOMPARE(f->Label2->text(), u"Treffer: 1"_s);
    choose(false);
    QCOMPARE(f->Label1->text(), u"Versuche: 2"_s);
    QCOMPARE(f->Label2->text(), u"Treffer: 1"_s);

    Keys::press(Qt::Key_Escape);
    QTRY_VERIFY(!f->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(k.form1()));
}

// A page of the find game by keys: each named picture reached by the arrows and chosen with
// Return; the result goes to the score window, where the name is typed, Tab leads to "Speichern
// und schließen" and Leertaste saves and returns to the main window.
void TestKeyboardPlay::findGamePageAndScoreByKeys()
{
    Keys k;
    QVERIFY(k.fill(1, 3));
    TForm3* f = k.form3();
    QVERIFY(k.open(k.form1()->Button8, f));
    f->finishPictureLoads();
    QTRY_VERIFY(!f->loadingPage());

    for (int round = 0; round < 3; ++round) {
        int target = 0;
        for (int e = 1; e <= 3; ++e)
            if (ProgramWindows::entryName(e) == f->Textanzeiger->text())
                target = pictureOfEntry(f, e);
        QVERIFY(target > 0);
        QVERIFY2(Keys::arrowTo(f->image(target)), qPrintable(f->image(target)->accessibleName()));
        Keys::press(Qt::Key_Return);
    }
    QCOMPARE(f->Label2->text(), u"Treffer: 3"_s);
    TForm5* scores = k.form5();
    QVERIFY(QTest::qWaitForWindowActive(scores));
    Keys::type(u"Ida"_s);
    QVERIFY(Keys::tabTo(scores->Button1));
    Keys::press(Qt::Key_Space);
    QTRY_VERIFY(!scores->isVisible());
    QCOMPARE(scores->StringGrid1->cell(scorelist::nameColumn(ScoreList::FindGame), 1), u"Ida"_s);
    QVERIFY(QTest::qWaitForWindowActive(k.form1()));

    // Back in the game behind the main window: open it again by keys, page 2 by Tab and
    // Leertaste, and Escape leaves.
    QVERIFY(k.open(k.form1()->Button8, f));
    QVERIFY(Keys::tabTo(f->Label4));
    Keys::press(Qt::Key_Space);
    f->finishPictureLoads();
    QTRY_COMPARE(f->currentPage, 2);
    Keys::press(Qt::Key_Escape);
    QTRY_VERIFY(!f->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(k.form1()));
}

// "Memory spielen" by keys, a pair turned by the arrows and Leertaste, a miss turned back with
// the focus on the card the keys chose last, and the arrows going on after a pair is gone.
void TestKeyboardPlay::memoryPairByKeys()
{
    Keys k;
    QVERIFY(k.fill(1, 14));
    TForm3* f = k.form3();
    QVERIFY(k.open(k.form1()->Button8, f));
    f->finishPictureLoads();
    QCOMPARE(Keys::focus(), f->Button1); // where the window always began
    Keys::press(Qt::Key_Space);
    QCOMPARE(f->memoryMode, 1);

    // Into the cards: the first one read is the top left one.
    Keys::press(Qt::Key_Down);
    PictureBox* first = qobject_cast<PictureBox*>(Keys::focus());
    QVERIFY(first);
    int topLeft = 0;
    for (int n = 1; n <= 24; ++n)
        if (f->image(n) == first)
            topLeft = n;
    for (int n = 1; n <= 24; ++n)
        QVERIFY(f->image(n)->pos().y() > first->pos().y() - 5 || f->image(n)->pos().x() >= first->pos().x());

    const auto partner = [](int n) {
        const auto both = memoryPicturesOfItem(memoryItemOfPicture(n));
        return both[0] == n ? both[1] : both[0];
    };
    // A miss: the first card and a card that is not its partner.
    int other = 0;
    for (int n = 1; n <= 24 && !other; ++n)
        if (n != topLeft && n != partner(topLeft))
            other = n;
    Keys::press(Qt::Key_Space);
    QCOMPARE(f->tries, 1);
    QVERIFY(f->image(topLeft)->picture().cacheKey() != artwork::cardBack().cacheKey());
    QVERIFY(f->image(topLeft)->accessibleName().contains(u"aufgedeckt"_s));
    QVERIFY(Keys::arrowTo(f->image(other)));
    Keys::press(Qt::Key_Space);
    QCOMPARE(f->tries, 2);
    f->Timer1Timer();
    QCOMPARE(f->hits, 0);
    QCOMPARE(Keys::focus(), f->image(other));
    QVERIFY(f->image(other)->accessibleName().endsWith(u"verdeckt"_s));

    // The pair.
    QVERIFY(Keys::arrowTo(f->image(topLeft)));
    Keys::press(Qt::Key_Return);
    QVERIFY(Keys::arrowTo(f->image(partner(topLeft))));
    Keys::press(Qt::Key_Return);
    f->Timer1Timer();
    QCOMPARE(f->hits, 1);
    QVERIFY(!f->image(topLeft)->isVisible());
    // The pair is gone; the arrows go on from where it was, to a card still on the table.
    Keys::press(Qt::Key_Right);
    auto* next = qobject_cast<PictureBox*>(Keys::focus());
    QVERIFY(next);
    QVERIFY(next->isVisible());

    // The check boxes by Tab and Leertaste.
    QVERIFY(Keys::tabTo(f->CheckBox1));
    Keys::press(Qt::Key_Space);
    QVERIFY(f->CheckBox1->isChecked());
    Keys::press(Qt::Key_Escape);
    QTRY_VERIFY(!f->isVisible());
}

// The name board: Tab leads onto the panels, the focused panel shows its picture and the wait
// reveals its name; the arrows follow the panels' places after a shuffle made by keys.
void TestKeyboardPlay::boardRevealByKeys()
{
    Keys k;
    QVERIFY(k.fill(1, 72));
    TForm2* f = k.form2();
    f->prefetchOnShow = false;
    for (int n = 1; n <= 72; ++n)
        k.world.pictures.picture(k.form1()->exercise().pictureFile(n), f->pictureBox());
    QVERIFY(k.open(k.form1()->Button7, f));
    QVERIFY(!f->Timer1.isActive()); // nothing hovered by the start's focus

    QVERIFY(Keys::tabTo(f->panel(1)));
    QCOMPARE(f->currentEntry, 1);
    QVERIFY(f->Image1->hasPicture());
    QVERIFY(f->Timer1.isActive());
    f->Timer1Timer();
    QCOMPARE(f->Textanzeiger->text(), ProgramWindows::entryName(1));
    QVERIFY(f->panel(1)->accessibleName().endsWith(ProgramWindows::entryName(1)));

    // A shuffle by keys, then Right goes to the panel that now stands right of the focused one.
    QVERIFY(Keys::tabTo(f->Label2));
    Keys::press(Qt::Key_Space);
    QVERIFY(Keys::tabTo(f->panel(1)));
    ClickPanel* right = nullptr;
    for (int n = 1; n <= 72; ++n) {
        ClickPanel* p = f->panel(n);
        if (p->y() == f->panel(1)->y() && p->x() > f->panel(1)->x() && (!right || p->x() < right->x()))
            right = p;
    }
    if (!right) {
        // Panel 1 stands at the row's end: Left instead.
        for (int n = 1; n <= 72; ++n) {
            ClickPanel* p = f->panel(n);
            if (p->y() == f->panel(1)->y() && p->x() < f->panel(1)->x() && (!right || p->x() > right->x()))
                right = p;
        }
        Keys::press(Qt::Key_Left);
    } else {
        Keys::press(Qt::Key_Right);
    }
    QVERIFY(right);
    QCOMPARE(Keys::focus(), right);
    QCOMPARE(f->currentEntry, right->objectName().mid(5).toInt());

    Keys::press(Qt::Key_Escape);
    QTRY_VERIFY(!f->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(k.form1()));
}

// Focus on one panel, the pointer then on another: the reveal names the pointer's panel; a key
// after that names the focused one again.
void TestKeyboardPlay::boardPointerAndFocusLastEventWins()
{
    Keys k;
    QVERIFY(k.fill(1, 10));
    TForm2* f = k.form2();
    f->prefetchOnShow = false;
    for (int n = 1; n <= 10; ++n)
        k.world.pictures.picture(k.form1()->exercise().pictureFile(n), f->pictureBox());
    QVERIFY(k.open(k.form1()->Button7, f));
    QVERIFY(Keys::tabTo(f->panel(1)));
    QTest::mouseMove(f->windowHandle(), f->panel(4)->geometry().center());
    QTRY_COMPARE(f->currentEntry, 4);
    f->Timer1Timer();
    QCOMPARE(f->Textanzeiger->text(), ProgramWindows::entryName(4));
    QCOMPARE(Keys::focus(), f->panel(1));

    // Below panel 1 at the start stands 52, without a picture here, then 3.
    Keys::press(Qt::Key_Down);
    QCOMPARE(Keys::focus(), f->panel(3));
    QCOMPARE(f->currentEntry, 3);
    f->Timer1Timer();
    QCOMPARE(f->Textanzeiger->text(), ProgramWindows::entryName(3));
}

// The frame shows around the control the keys reached, follows it and is not there before.
void TestKeyboardPlay::focusFrameFollowsTheKeysOnly()
{
    Keys k;
    QVERIFY(k.fill(1, 5));
    TForm4* f = k.form4();
    QVERIFY(k.open(k.form1()->Button10, f));
    QVERIFY(QTest::qWaitFor([f] { return !f->roundPending(); }, 5000));
    QVERIFY(!f->focusFrame()->isVisible());
    // A click leaves no frame: the pictures take the focus from the keys only.
    QTest::mouseClick(f->Image2, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(QTest::qWaitFor([f] { return !f->roundPending(); }, 5000));
    QVERIFY(!f->focusFrame()->isVisible());

    Keys::press(Qt::Key_Right);
    QWidget* framed = f->focusFrame()->framed();
    QVERIFY(framed == f->Image2); // the left one first
    QVERIFY(f->focusFrame()->isVisible());
    QVERIFY(f->focusFrame()->geometry().contains(f->Image2->geometry()));
    Keys::press(Qt::Key_Right);
    QCOMPARE(f->focusFrame()->framed(), f->Image4);
    QVERIFY(f->focusFrame()->geometry().contains(f->Image4->geometry()));
    QVERIFY(Keys::tabTo(f->Label3));
    QVERIFY(f->focusFrame()->geometry().contains(f->Label3->geometry()));
    // A press of the mouse takes the frame away until the next key.
    QTest::mousePress(f->windowHandle(), Qt::LeftButton, {}, QPoint(500, 100));
    QVERIFY(!f->focusFrame()->isVisible());
    QTest::mouseRelease(f->windowHandle(), Qt::LeftButton, {}, QPoint(500, 100));
    Keys::press(Qt::Key_Escape);
    QTRY_VERIFY(!f->isVisible());

    // The main window's buttons, framed the same way when the keys reach them.
    QVERIFY(k.mainActive());
    QVERIFY(Keys::tabTo(k.form1()->Button8));
    QVERIFY(k.form1()->focusFrame()->isVisible());
    QCOMPARE(k.form1()->focusFrame()->framed(), k.form1()->Button8);
}

QTEST_MAIN(TestKeyboardPlay)
#include "tst_keyboardplay.moc"
