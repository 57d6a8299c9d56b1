// What a screen reader finds in each window, walked in-process through QAccessible: every
// control a learner acts on has a name, a quiz picture never names its entry while it is the
// question, the board's revealed name is read out, and the lists kept only in memory
// are not in the tree.
#include "editor/tform1.h"
#include "multiplechoice/tform4.h"
#include "namelearning/tform2.h"
#include "pictures/tform3.h"
#include "scores/tform5.h"
#include "ui/artwork.h"
#include "ui/controls.h"
#include "ui/picturebox.h"

#include "support/programwindows.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every interface below `root` that a screen reader would present: invisible ones are left out
// with all below them, as the reader does.
void walk(QAccessibleInterface* root, QList<QAccessibleInterface*>& out)
{
    // QAccessible hands out a null interface for an object it has none for, so the null test
    // covers the window itself as well as a child.
    if (!root || root->state().invisible)
        return;
    // A parent goes in before its children, so the list reads from the window downwards.
    out << root;
    for (int i = 0; i < root->childCount(); ++i)
        walk(root->child(i), out);
}

// The list is empty when the window itself is invisible, so the window has to be shown and waited
// for first. QAccessible owns the interfaces; callers must not delete them.
QList<QAccessibleInterface*> shownTree(QWidget* window)
{
    QList<QAccessibleInterface*> all;
    walk(QAccessible::queryAccessibleInterface(window), all);
    return all;
}

// A control counts if it offers the press action or has one of four roles. The roles are needed
// for controls such as a text field, which is typed into and not pressed.
bool acts(QAccessibleInterface* i)
{
    const auto* actions = i->actionInterface();
    const bool presses = actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
    const QAccessible::Role role = i->role();
    return presses || role == QAccessible::Button || role == QAccessible::CheckBox ||
           role == QAccessible::RadioButton || role == QAccessible::EditableText;
}

// Used only for failure messages. An interface need not stand for a QObject, hence the "?"; the
// role is printed as its enum number.
QString describe(QAccessibleInterface* i)
{
    return (i->object() ? i->object()->objectName() : u"?"_s) + u" role "_s + QString::number(i->role());
}

// An entry's name, as the test table names them.
const QRegularExpression anEntryName(u"Eintrag \\d+"_s);

// Name and description are joined so that one match finds an entry's name in either of them.
QString readOut(QAccessibleInterface* i)
{
    return i->text(QAccessible::Name) + u" | "_s + i->text(QAccessible::Description);
}

// The program with 14 entries under one topic, and a way to open a game from the main window as a
// learner would, by clicking its launcher.
struct Windows : ProgramWindows
{
    Windows()
    {
        setTopic(u"Vögel"_s);
        fillEntries(1, 14);
        // Entry 1 goes back into the fields after the filling, so that leaving them writes entry
        // 1's own name into the table.
        form1()->Edit1->setText(entryName(1));
        form1()->Button11->click();
    }
    QWidget* open(const QString& which)
    {
        // Any name but Form2 and Form3 ends at Button10. Callers therefore have to translate
        // "memory" and "Form5" before they call.
        QPushButton* launcher = which == u"Form2"_s   ? form1()->Button7
                                : which == u"Form3"_s ? form1()->Button8
                                                      : form1()->Button10;
        // With the prefetch off, the 14 pictures are asked for here, before the click that shows
        // the board.
        if (which == u"Form2"_s) {
            form2()->prefetchOnShow = false;
            for (int n = 1; n <= 14; ++n)
                world.pictures.picture(form1()->exercise().pictureFile(n), form2()->pictureBox());
        }
        QTest::mouseClick(launcher, Qt::LeftButton);
        if (which == u"Form3"_s)
            form3()->finishPictureLoads();
        // Timeouts are dropped in this function. A window that is not ready shows up in the checks
        // of the test that asked for it.
        if (which == u"Form4"_s)
            (void)QTest::qWaitFor([this] { return !form4()->roundPending(); }, 5000);
        (void)QTest::qWaitForWindowActive(forms.find(which));
        return forms.find(which);
    }
};

} // namespace

class TestAccessibleNames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { artwork::registerResources(); }
    void everyActionableControlIsNamed_data();
    void everyActionableControlIsNamed();
    void quizPicturesKeepTheirAnswer_data();
    void quizPicturesKeepTheirAnswer();
    void findGameNamesAPictureOnceFound();
    void memoryCardSaysItsFaceOnlyWhenUp();
    void boardRevealIsReadOut();
    void hiddenListsAreNotPublished();
};

void TestAccessibleNames::everyActionableControlIsNamed_data()
{
    // The minimum keeps the test from passing on an empty or half-built tree. Its first term is
    // the number of panels, pictures or cards, the second the controls around them: the board
    // needs 14 + 5 = 19.
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("atLeast");
    QTest::newRow("main window") << u"Form1"_s << 15;
    QTest::newRow("name board") << u"Form2"_s << 14 + 5;
    QTest::newRow("find game") << u"Form3"_s << 14 + 7;
    QTest::newRow("memory") << u"memory"_s << 24 + 5;
    QTest::newRow("multiple choice") << u"Form4"_s << 3 + 3;
    QTest::newRow("score window") << u"Form5"_s << 1;
}

void TestAccessibleNames::everyActionableControlIsNamed()
{
    QFETCH(QString, window);
    QFETCH(int, atLeast);
    Windows w;
    QWidget* shown = w.form1();
    // Memory has no window of its own: it is Form3 after a click on Button1.
    if (window == u"memory"_s) {
        shown = w.open(u"Form3"_s);
        QTest::mouseClick(w.form3()->Button1, Qt::LeftButton);
    } else if (window == u"Form5"_s) {
        // The score window is reached from the multiple choice, so Form4 is opened only on the way
        // and the window walked is Form5.
        w.open(u"Form4"_s);
        QTest::mouseClick(w.form4()->Label6, Qt::LeftButton); // "Score speichern"
        shown = w.form5();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
    } else if (window != u"Form1"_s) {
        shown = w.open(window);
    }
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    int actionable = 0;
    for (QAccessibleInterface* i : shownTree(shown)) {
        if (!acts(i))
            continue;
        ++actionable;
        // Trimmed, because a name of blanks alone tells a listener nothing.
        QVERIFY2(!i->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(describe(i)));
    }
    QVERIFY2(actionable >= atLeast, qPrintable(QString::number(actionable)));
}

void TestAccessibleNames::quizPicturesKeepTheirAnswer_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("name board, a panel hovered") << u"Form2"_s;
    QTest::newRow("find game") << u"Form3"_s;
    QTest::newRow("memory, cards down") << u"memory"_s;
    QTest::newRow("multiple choice") << u"Form4"_s;
}

// Only the name panel, which is the question, and the main window's table may say a name.
void TestAccessibleNames::quizPicturesKeepTheirAnswer()
{
    QFETCH(QString, window);
    Windows w;
    QWidget* shown = w.open(window == u"memory"_s ? u"Form3"_s : window);
    if (window == u"memory"_s)
        QTest::mouseClick(w.form3()->Button1, Qt::LeftButton);
    if (window == u"Form2"_s) {
        // Two moves, the first one pixel beside the centre, so that the pointer really changes its
        // place even if it already stood there.
        QTest::mouseMove(shown->windowHandle(), w.form2()->panel(3)->geometry().center() + QPoint(1, 0));
        QTest::mouseMove(shown->windowHandle(), w.form2()->panel(3)->geometry().center());
        QTRY_COMPARE(w.form2()->currentEntry, 3);
        // Without a picture on the board there would be no question to give away, and the check
        // below would prove nothing.
        QVERIFY(w.form2()->Image1->hasPicture());
    }
    int pictures = 0;
    for (QAccessibleInterface* i : shownTree(shown)) {
        QObject* o = i->object();
        // The name panel and its direct children are skipped; anything nested deeper is still
        // checked.
        const bool question = o && o->objectName() == u"Textanzeiger"_s;
        if (question || (o && o->parent() && o->parent()->objectName() == u"Textanzeiger"_s))
            continue;
        if (qobject_cast<PictureBox*>(o) || qobject_cast<ClickPanel*>(o))
            ++pictures;
        QVERIFY2(!readOut(i).contains(anEntryName), qPrintable(describe(i) + u": "_s + readOut(i)));
    }
    // Three is the smallest case, the multiple choice with its three pictures.
    QVERIFY(pictures >= 3);
}

void TestAccessibleNames::findGameNamesAPictureOnceFound()
{
    Windows w;
    TForm3* f = qobject_cast<TForm3*>(w.open(u"Form3"_s));
    const QString named = f->Textanzeiger->text();
    // "Eintrag " has eight characters, so "Eintrag 12" leaves 12. Any other text gives 0, which
    // the next line refuses.
    const int n = named.mid(8).toInt(); // "Eintrag N" on page 1 is picture N
    QVERIFY(n >= 1);
    QVERIFY(f->image(n)->accessibleName().startsWith(u"Bild "_s));
    QVERIFY(f->image(n)->accessibleName().contains(u" von 24"_s));
    QVERIFY(!f->image(n)->accessibleName().contains(named));
    QTest::mouseClick(f->image(n), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f->hits, 1);
    QVERIFY(f->image(n)->accessibleName().endsWith(named));
    // The next target's picture keeps its answer.
    for (int m = 1; m <= 14; ++m)
        if (ProgramWindows::entryName(m) == f->Textanzeiger->text())
            QVERIFY(!f->image(m)->accessibleName().contains(anEntryName));
}

void TestAccessibleNames::memoryCardSaysItsFaceOnlyWhenUp()
{
    Windows w;
    TForm3* f = qobject_cast<TForm3*>(w.open(u"Form3"_s));
    QTest::mouseClick(f->Button1, Qt::LeftButton);
    // Anchored at both ends, so a face added after "verdeckt" would fail too.
    QRegularExpression down(u"^Karte \\d+, verdeckt$"_s);
    for (int n = 1; n <= 24; ++n)
        QVERIFY2(down.match(f->image(n)->accessibleName()).hasMatch(), qPrintable(f->image(n)->accessibleName()));
    QTest::mouseClick(f->image(5), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(QRegularExpression(u"^Karte \\d+, aufgedeckt: Eintrag \\d+$"_s)
                .match(f->image(5)->accessibleName())
                .hasMatch());
    QVERIFY(down.match(f->image(6)->accessibleName()).hasMatch());
}

// At a reveal the text viewer says the name, and so does the panel the keys are on, which is
// what a screen reader reads out when the name of the control with the focus changes.
void TestAccessibleNames::boardRevealIsReadOut()
{
    Windows w;
    TForm2* f = qobject_cast<TForm2*>(w.open(u"Form2"_s));
    // The focus alone must make panel 3 the current entry, at once and without the pointer.
    f->panel(3)->setFocus(Qt::TabFocusReason);
    QCOMPARE(f->currentEntry, 3);
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(f->panel(3));
    QVERIFY(panel->state().focused);
    QVERIFY(!panel->text(QAccessible::Name).contains(anEntryName));
    // The timer's handler is called directly, so the test need not sit out the wait before a
    // reveal.
    f->Timer1Timer();
    QCOMPARE(QAccessible::queryAccessibleInterface(f->Textanzeiger)->text(QAccessible::Name),
             ProgramWindows::entryName(3));
    QVERIFY(panel->text(QAccessible::Name).endsWith(u", "_s + ProgramWindows::entryName(3)));
    // "Name nicht gewußt": the click on the panel makes it a question again.
    QTest::keyClick(f->panel(3), Qt::Key_Space);
    QVERIFY(!panel->text(QAccessible::Name).contains(anEntryName));
}

void TestAccessibleNames::hiddenListsAreNotPublished()
{
    Windows w;
    TForm3* f = qobject_cast<TForm3*>(w.open(u"Form3"_s));
    // The list must hold something, or its having no children below would mean nothing.
    QVERIFY(f->ListBox1->count() > 0);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f->ListBox1);
    QVERIFY(list->state().invisible);
    QCOMPARE(list->childCount(), 0);
    for (QAccessibleInterface* i : shownTree(f)) {
        QVERIFY2(i->role() != QAccessible::List && i->role() != QAccessible::ListItem, qPrintable(describe(i)));
        // Compared by object as well, in case the list turns up under another role.
        QVERIFY(i->object() != f->ListBox1);
    }
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
