// The practice windows and the score window keep the size and place the program gives them: no
// minimise or maximise buttons, and a window manager's maximise or minimise taken back, the front
// window on its level with the focus again.
#include "editor/tform1.h"
#include "multiplechoice/tform4.h"
#include "namelearning/tform2.h"
#include "pictures/tform3.h"
#include "platform/formstyle.h"
#include "scores/tform5.h"
#include "support/programwindows.h"
#include "ui/controls.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

constexpr Qt::WindowStates kLarge = Qt::WindowMaximized | Qt::WindowFullScreen;

struct Program : ProgramWindows
{
    Program()
    {
        fillEntries(1, 3);
        form1()->move(120, 40);
    }
    // Opens the window named as the user does: its button in the main window, the score window
    // by "Score speichern" of the multiple choice.
    QWidget* open(const QString& name)
    {
        TForm1* main = form1();
        if (name == u"Form2"_s)
            QTest::mouseClick(main->Button7, Qt::LeftButton);
        else if (name == u"Form3"_s)
            QTest::mouseClick(main->Button8, Qt::LeftButton);
        else
            QTest::mouseClick(main->Button10, Qt::LeftButton);
        if (name == u"Form5"_s) {
            if (!QTest::qWaitForWindowExposed(form4()))
                return nullptr;
            QTest::mouseClick(form4()->Label6, Qt::LeftButton);
        }
        QWidget* w = forms.find(name);
        return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
    }
    // Where the window belongs: over the main window at its size, or centred on it (within the
    // frame, which is known only once the window is shown).
    bool inPlace(const QWidget* w) const
    {
        const TForm1* main = form1();
        if (w == form5())
            return w->size() == QSize(977, 516) &&
                   (w->frameGeometry().center() - main->frameGeometry().center()).manhattanLength() <= 8;
        return w->size() == main->size() && w->pos() == main->pos();
    }
};

} // namespace

class TestWindowStates : public QObject
{
    Q_OBJECT
private slots:
    void noMinimiseOrMaximiseButtons();
    void maximiseIsTakenBack_data();
    void maximiseIsTakenBack();
    void maximisedOnlyWithTheMainWindow();
    void minimisedComesBack_data();
    void minimisedComesBack();
    void gameMinimisedUnderTheScoreWindow();
};

void TestWindowStates::noMinimiseOrMaximiseButtons()
{
    Program p;
    for (QWidget* w : std::initializer_list<QWidget*>{p.form2(), p.form3(), p.form4(), p.form5()}) {
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY2(flags & Qt::CustomizeWindowHint, qPrintable(w->objectName()));
        QVERIFY2(!(flags & Qt::WindowMinimizeButtonHint), qPrintable(w->objectName()));
        QVERIFY2(!(flags & Qt::WindowMaximizeButtonHint), qPrintable(w->objectName()));
        // The practice windows keep their close button; the score window has none.
        QCOMPARE(bool(flags & Qt::WindowCloseButtonHint), w != p.form5());
    }
}

void TestWindowStates::maximiseIsTakenBack_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("state");
    for (const QString& w : {u"Form2"_s, u"Form3"_s, u"Form4"_s, u"Form5"_s}) {
        QTest::addRow("%s maximised", qPrintable(w)) << w << int(Qt::WindowMaximized);
        QTest::addRow("%s full screen", qPrintable(w)) << w << int(Qt::WindowFullScreen);
    }
}

// The window manager maximises (a double click on the title bar, its keys or menu).
void TestWindowStates::maximiseIsTakenBack()
{
    QFETCH(QString, window);
    QFETCH(int, state);
    Program p;
    QWidget* w = p.open(window);
    QVERIFY(w);
    QVERIFY(p.inPlace(w));
    // As the window manager's change reaches the window: a change of its state.
    w->setWindowState(w->windowState() | Qt::WindowStates(state));
    QVERIFY(!(w->windowState() & kLarge));
    QTRY_VERIFY(p.inPlace(w));
    QVERIFY(w->isVisible());
}

void TestWindowStates::maximisedOnlyWithTheMainWindow()
{
    Program p;
    p.form1()->setWindowState(Qt::WindowMaximized);
    QWidget* w = p.open(u"Form3"_s);
    QVERIFY(w);
    // It takes the main window's state and covers it.
    QVERIFY(w->windowState() & Qt::WindowMaximized);
    QTRY_COMPARE(w->size(), p.form1()->size());
}

void TestWindowStates::minimisedComesBack_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("name board") << u"Form2"_s;
    QTest::newRow("picture window") << u"Form3"_s;
    QTest::newRow("multiple choice") << u"Form4"_s;
    QTest::newRow("score window") << u"Form5"_s;
}

// The window manager minimises one anyway: the program has no taskbar button to bring it back,
// and the modal name board would leave the main window deaf to every click.
void TestWindowStates::minimisedComesBack()
{
    QFETCH(QString, window);
    Program p;
    QWidget* w = p.open(window);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->windowHandle()->showMinimized();
    QTRY_VERIFY(!w->isMinimized());
    QVERIFY(w->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), w);
    QCOMPARE(formStyle(w), FormStyle::SystemStayOnTop);
    QVERIFY(p.inPlace(w));
    if (window == u"Form5"_s) { // the result is still there to be named
        QCOMPARE(p.form5()->StringGrid1->currentRow(), 1);
        QCOMPARE(p.form5()->StringGrid1->currentCol(), 2);
    }
}

// The game minimised under the open score window comes back behind it.
void TestWindowStates::gameMinimisedUnderTheScoreWindow()
{
    Program p;
    QWidget* scores = p.open(u"Form5"_s);
    QVERIFY(scores);
    QVERIFY(QTest::qWaitForWindowActive(scores));
    p.form4()->windowHandle()->showMinimized();
    QTRY_VERIFY(!p.form4()->isMinimized());
    QTRY_COMPARE(QApplication::activeWindow(), scores);
}

QTEST_MAIN(TestWindowStates)
#include "tst_windowstates.moc"
