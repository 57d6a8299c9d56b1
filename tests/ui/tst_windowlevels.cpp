// The levels of the main window and of the four windows that leave it, and who holds the focus,
// after each step a learner takes: one table, so a change to the window base that moves a level
// or the focus shows up as the row it broke.
#include "editor/tform1.h"
#include "exercise/answer.h"
#include "multiplechoice/tform4.h"
#include "namelearning/tform2.h"
#include "pictures/tform3.h"
#include "platform/formstyle.h"
#include "scores/tform5.h"
#include "support/programwindows.h"
#include "ui/controls.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(FormStyle)

namespace {

struct Program : ProgramWindows
{
    Program() { fillEntries(1, 3); }

    QWidget* window(const QString& name) const { return forms.find(name); }

    // Opens the window as the learner does: its button in the main window, the score window by
    // "Score speichern" of the multiple choice.
    bool open(const QString& name)
    {
        TForm1* main = form1();
        if (name == u"Form2"_s)
            QTest::mouseClick(main->Button7, Qt::LeftButton);
        else if (name == u"Form3"_s)
            QTest::mouseClick(main->Button8, Qt::LeftButton);
        else
            QTest::mouseClick(main->Button10, Qt::LeftButton);
        if (name == u"Form3"_s)
            form3()->finishPictureLoads();
        if (name == u"Form5"_s) {
            if (!QTest::qWaitForWindowExposed(form4()))
                return false;
            QTest::mouseClick(form4()->Label6, Qt::LeftButton);
        }
        return QTest::qWaitForWindowActive(window(name));
    }

    // The "zurück" and "Programm beenden" labels of each practice window.
    QWidget* backControl(const QString& name) const
    {
        if (name == u"Form2"_s)
            return form2()->Label6;
        if (name == u"Form3"_s)
            return form3()->Label6;
        if (name == u"Form4"_s)
            return form4()->Label3;
        return form5()->Button1; // "Speichern und schließen"
    }
    QWidget* endControl(const QString& name) const
    {
        if (name == u"Form2"_s)
            return form2()->Label7;
        if (name == u"Form3"_s)
            return form3()->Label7;
        return form4()->Label4;
    }

    // False when the step's set-up could not be made.
    bool step(const QString& name, const QString& step)
    {
        QWidget* w = window(name);
        const QString scoreFile = world.path(u"Scores/Vögelschuelerscore"_s);
        if (step == u"back"_s) {
            QTest::mouseClick(backControl(name), Qt::LeftButton, {}, QPoint(5, 5));
        } else if (step == u"closed"_s) {
            w->close(); // by the window manager
        } else if (step == u"end"_s || step == u"end refused"_s) {
            form1()->changesSaved = false;
            // "Änderungen speichern?" Nein ends; Ja with the save dialog cancelled stays.
            world.dialogs.askAnswers << (step == u"end"_s ? Answer::No : Answer::Yes);
            world.dialogs.files << QString();
            QTest::mouseClick(endControl(name), Qt::LeftButton, {}, QPoint(5, 5));
        } else if (step == u"memory refused"_s) {
            form3()->Button1->click(); // too few entries for the memory game
        } else if (step == u"save fails"_s) {
            if (!QDir().mkpath(scoreFile)) // a folder where the file goes
                return false;
            QTest::mouseClick(form5()->Button1, Qt::LeftButton);
        } else if (step == u"folder refused"_s) {
            QFile blocker(world.path(u"Scores"_s)); // a file where the folder goes
            if (!QDir(blocker.fileName()).removeRecursively() || !blocker.open(QIODevice::WriteOnly))
                return false;
            blocker.close();
            QTest::mouseClick(form5()->Button1, Qt::LeftButton);
        }
        return true;
    }
};

// The active window and the control in it that takes the keys: none named when the window
// itself has the focus; in the score window, the name cell's editor.
QString focusOwner()
{
    const QWidget* window = QApplication::activeWindow();
    if (!window)
        return u"none"_s;
    const QWidget* focus = window->focusWidget();
    if (!focus || focus == window)
        return window->objectName();
    if (qobject_cast<const QLineEdit*>(focus) && qobject_cast<const StringGrid*>(focus->parentWidget()->parentWidget()))
        return window->objectName() + u" name cell"_s;
    return window->objectName() + u" "_s + focus->objectName();
}

} // namespace

class TestWindowLevels : public QObject
{
    Q_OBJECT
private slots:
    void levelsAndFocus_data();
    void levelsAndFocus();
    void reshownAboveAnotherGameIsNoNewShowing();
};

void TestWindowLevels::levelsAndFocus_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("step");
    QTest::addColumn<FormStyle>("mainLevel");
    QTest::addColumn<FormStyle>("windowLevel");
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("mainShown");
    QTest::addColumn<QString>("focus");
    constexpr FormStyle normal = FormStyle::Normal;
    constexpr FormStyle top = FormStyle::SystemStayOnTop;
    constexpr bool shown = true;
    constexpr bool hidden = false;
    const auto row = [](const char* tag, const QString& window, const char* step) -> QTestData& {
        return QTest::newRow(tag) << window << QString::fromLatin1(step);
    };

    const QString form2 = u"Form2"_s, form3 = u"Form3"_s, form4 = u"Form4"_s, form5 = u"Form5"_s;
    const QString main = u"Form1"_s, nameCell = u"Form5 name cell"_s;
    // Each row: the window, the step; then the main window's level, the window's level, whether
    // it and the main window are shown, and who holds the focus.
    row("name board shown", form2, "") << normal << top << shown << shown << u"Form2 RadioButton2"_s;
    row("name board back", form2, "back") << top << normal << hidden << shown << main;
    // Activated again, the focus where it was: on the button that opened the window.
    row("name board closed", form2, "closed") << top << normal << hidden << shown << u"Form1 Button7"_s;
    // The main window asks above the game; the game goes on as it was.
    row("name board end refused", form2, "end refused") << normal << top << shown << shown << u"Form2 RadioButton2"_s;
    // The main window closes, which ends the program; it asked above the game, which keeps the
    // focus meanwhile.
    row("name board end", form2, "end") << top << normal << shown << hidden << u"Form2 RadioButton2"_s;

    row("picture window shown", form3, "") << normal << top << shown << shown << u"Form3 Button1"_s;
    row("picture window back", form3, "back") << top << normal << hidden << shown << main;
    row("picture window closed", form3, "closed") << top << normal << hidden << shown << u"Form1 Button8"_s;
    row("picture window end refused", form3, "end refused") << normal << top << shown << shown << u"Form3 Button1"_s;
    row("picture window end", form3, "end") << top << normal << shown << hidden << u"Form3 Button1"_s;
    // Refused before a card is dealt: hidden, the levels as they were.
    row("picture window memory refused", form3, "memory refused") << normal << top << hidden << shown << main;

    row("multiple choice shown", form4, "") << normal << top << shown << shown << form4;
    row("multiple choice back", form4, "back") << top << normal << hidden << shown << main;
    row("multiple choice closed", form4, "closed") << top << normal << hidden << shown << u"Form1 Button10"_s;
    row("multiple choice end refused", form4, "end refused") << normal << top << shown << shown << form4;
    row("multiple choice end", form4, "end") << top << normal << shown << hidden << form4;

    row("score window shown", form5, "") << normal << top << shown << shown << nameCell;
    row("score window saved", form5, "back") << top << normal << hidden << shown << main;
    row("score window closed", form5, "closed") << top << normal << hidden << shown << main;
    // Not written: the table stays open behind the main window.
    row("score window save fails", form5, "save fails") << top << normal << shown << shown << main;
    // No folder for it: nothing else happens.
    row("score window folder refused", form5, "folder refused") << normal << top << shown << shown << nameCell;
}

void TestWindowLevels::levelsAndFocus()
{
    QFETCH(QString, window);
    QFETCH(QString, step);
    QFETCH(FormStyle, mainLevel);
    QFETCH(FormStyle, windowLevel);
    QFETCH(bool, windowShown);
    QFETCH(bool, mainShown);
    QFETCH(QString, focus);
    Program p;
    QVERIFY(QTest::qWaitForWindowActive(p.form1()));
    QVERIFY(p.open(window));
    QWidget* w = p.window(window);
    QVERIFY(p.step(window, step));

    QCOMPARE(formStyle(p.form1()), mainLevel);
    QCOMPARE(formStyle(w), windowLevel);
    QCOMPARE(w->isVisible(), windowShown);
    QCOMPARE(p.form1()->isVisible(), mainShown); // hidden only by the end of the program
    QTRY_COMPARE(focusOwner(), focus);
}

// The open score window is hidden and shown again to stay above the game with the new result:
// a new showing would read the file again and lose the result not saved yet.
void TestWindowLevels::reshownAboveAnotherGameIsNoNewShowing()
{
    Program p;
    QVERIFY(p.open(u"Form5"_s));
    TForm5* scores = p.form5();
    const QString first = scores->StringGrid1->cell(1, 1);
    QVERIFY(!first.isEmpty());
    scores->addResult(ScoreList::Memory, u"30 Klicks!"_s, p.form3());
    QVERIFY(scores->isVisible());
    QCOMPARE(scores->windowHandle()->transientParent(), p.form3()->windowHandle());
    QCOMPARE(scores->StringGrid1->cell(1, 1), first);
    QCOMPARE(scores->StringGrid1->cell(5, 1), u"30 Klicks!"_s);
    QCOMPARE(formStyle(scores), FormStyle::SystemStayOnTop);
}

QTEST_MAIN(TestWindowLevels)
#include "tst_windowlevels.moc"
