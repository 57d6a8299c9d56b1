// Tests of the stay-on-top levels: changed without re-showing, stepped back while another program
// is opened and given back when the program is activated again, and the level of boxes.
#include "platform/formstyle.h"
#include "platform/qtdialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileSystemModel>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Counts how often the window was hidden and shown.
class CountingWindow : public QWidget
{
public:
    int shows = 0;
    int hides = 0;

protected:
    void showEvent(QShowEvent*) override { ++shows; }
    void hideEvent(QHideEvent*) override { ++hides; }
};

// Reads the flag the window really carries, whereas formStyle() tells the level it was given. The
// two differ while the program is stepped back, so tests compare both.
bool onTop(const QWidget& w)
{
    return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Plays the user's switch between programs by emitting the application's own signal. With `leaves`
// false just the Active signal arrives, with no Inactive before it.
void programLeavesAndComesBack(bool leaves)
{
    if (leaves)
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
}

} // namespace

class TestFormStyle : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void levelChangesWithoutShowingAgain_data();
    void levelChangesWithoutShowingAgain();
    void stepBackLowersUntilTheProgramIsActivatedAgain_data();
    void stepBackLowersUntilTheProgramIsActivatedAgain();
    void levelsSetWhileSteppedBackComeBackWithTheOthers();
    void boxesStayOnTopWhileAWindowOfTheProgramDoes();
    void fileColumnsAreGerman();

private:
    std::unique_ptr<CountingWindow> m_main;
    std::unique_ptr<CountingWindow> m_game;
};

// Runs before each data row too, so every row starts with fresh windows: m_main shown and on top,
// m_game created but not shown.
void TestFormStyle::init()
{
    m_main = std::make_unique<CountingWindow>();
    m_game = std::make_unique<CountingWindow>();
    m_main->show();
    setFormStyle(m_main.get(), FormStyle::SystemStayOnTop);
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

// The levels are given back while both windows still exist, so a step back left over from one test
// does not reach the next.
void TestFormStyle::cleanup()
{
    restoreFormStyles();
    m_main.reset();
    m_game.reset();
}

void TestFormStyle::levelChangesWithoutShowingAgain_data()
{
    QTest::addColumn<bool>("created");
    QTest::newRow("shown window") << true;
    QTest::newRow("window never shown") << false;
}

void TestFormStyle::levelChangesWithoutShowingAgain()
{
    QFETCH(bool, created);
    CountingWindow& w = created ? *m_main : *m_game;
    // init() has already shown m_main, so the count is compared with this starting value and not
    // with zero.
    const int shows = w.shows;
    // Goes through both stay-on-top levels and ends at Normal. The step from StayOnTop to
    // SystemStayOnTop leaves the flag set, so only formStyle() can tell those two apart.
    for (FormStyle style : {FormStyle::Normal, FormStyle::StayOnTop, FormStyle::SystemStayOnTop, FormStyle::Normal}) {
        setFormStyle(&w, style);
        QCOMPARE(formStyle(&w), style);
        QCOMPARE(onTop(w), style != FormStyle::Normal);
    }
    QCOMPARE(w.isVisible(), created);
    QCOMPARE(w.shows, shows);
    // QWidget::setWindowFlags() hides a visible window; a level changed that way would be counted
    // here.
    QCOMPARE(w.hides, 0);
}

void TestFormStyle::stepBackLowersUntilTheProgramIsActivatedAgain_data()
{
    QTest::addColumn<bool>("programLeft");
    QTest::addColumn<bool>("restored");
    QTest::newRow("the other program took the focus, the user came back") << true << true;
    // Still active: the other program has not come up yet, so the levels wait for it.
    QTest::newRow("activated without having left") << false << false;
}

void TestFormStyle::stepBackLowersUntilTheProgramIsActivatedAgain()
{
    QFETCH(bool, programLeft);
    QFETCH(bool, restored);
    // Makes the program count as active from the start, so the row without Inactive tests an
    // activation that follows no leaving.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    stepBackForOtherProgram();
    QVERIFY(formStylesSteppedBack());
    QVERIFY(!onTop(*m_main));
    QCOMPARE(formStyle(m_main.get()), FormStyle::SystemStayOnTop); // the level to come back to
    QVERIFY(m_main->isVisible());
    QCOMPARE(m_main->hides, 0);

    programLeavesAndComesBack(programLeft);
    QCOMPARE(onTop(*m_main), restored);
    QCOMPARE(formStylesSteppedBack(), !restored);

    // Gives the levels back without waiting for an activation. In the first row they are back
    // already and the call must change nothing; in the second it ends the waiting.
    restoreFormStyles(); // the opener failed
    QVERIFY(onTop(*m_main));
    QVERIFY(!formStylesSteppedBack());
}

void TestFormStyle::levelsSetWhileSteppedBackComeBackWithTheOthers()
{
    m_game->show();
    stepBackForOtherProgram();
    // A practice window takes over meanwhile: main normal, the game on top, once the user is back.
    setFormStyle(m_main.get(), FormStyle::Normal);
    // The level is kept but not applied yet: the flag stays off below until the program has left
    // and come back.
    setFormStyle(m_game.get(), FormStyle::SystemStayOnTop);
    QVERIFY(!onTop(*m_main));
    QVERIFY(!onTop(*m_game));
    programLeavesAndComesBack(true);
    QVERIFY(!onTop(*m_main));
    QVERIFY(onTop(*m_game));
}

void TestFormStyle::boxesStayOnTopWhileAWindowOfTheProgramDoes()
{
    // The box takes its level when setDialogStyle() is called, so the call is repeated after each
    // change to the windows.
    QDialog box(m_main.get());
    setDialogStyle(&box);
    QVERIFY(onTop(box));

    setFormStyle(m_main.get(), FormStyle::Normal);
    setDialogStyle(&box);
    QVERIFY(!onTop(box));

    // A hidden stay-on-top window does not count.
    setFormStyle(m_game.get(), FormStyle::SystemStayOnTop);
    setDialogStyle(&box);
    QVERIFY(!onTop(box));
}

void TestFormStyle::fileColumnsAreGerman()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Amsel.jpg")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 3 * 1024 + 154 = 3226 bytes, and 3226 / 1024 = 3.1504, shown with a German comma as 3,15
    // KiB.
    file.write(QByteArray(3 * 1024 + 154, 'x'));
    QVERIFY(file.flush()); // before the time is set, or the write at closing dates it anew
    QVERIFY(file.setFileTime(QDateTime(QDate(2016, 12, 24), QTime(18, 5)), QFileDevice::FileModificationTime));
    file.close();

    QFileSystemModel files;
    // The model reads folders in a thread of its own. The spy must stand before setRootPath(), and
    // the rows are asked for only after the signal.
    QSignalSpy loaded(&files, &QFileSystemModel::directoryLoaded);
    const QModelIndex root = files.setRootPath(dir.path());
    QVERIFY(loaded.wait());
    GermanFileColumns columns;
    columns.setSourceModel(&files);
    const QModelIndex row = columns.mapFromSource(files.index(file.fileName()));
    QVERIFY(row.isValid());
    // QFileSystemModel has the size in column 1 and the change time in column 3; the name in
    // column 0 must come through unchanged.
    QCOMPARE(columns.index(row.row(), 1, columns.mapFromSource(root)).data().toString(), u"3,15 KiB"_s);
    QCOMPARE(columns.index(row.row(), 3, columns.mapFromSource(root)).data().toString(), u"24.12.16 18:05"_s);
    QCOMPARE(columns.index(row.row(), 0, columns.mapFromSource(root)).data().toString(), u"Amsel.jpg"_s);
    QLocale::setDefault(before);
}

QTEST_MAIN(TestFormStyle)
#include "tst_formstyle.moc"
