// "Einstellungen" as a teacher uses it: the window's controls, what "Speichern" and "Abbrechen"
// keep, the settings file that the next start reads, and a file that cannot be written.
#include "editor/tform1.h"
#include "editor/tform1_settings.h"
#include "exercise/folders.h"
#include "ui/formregistry.h"

#include "support/fakes.h"
#include "support/practicesettings.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Editor
{
    FakeWorld world;
    FormRegistry forms;
    std::unique_ptr<TForm1> form;
    std::optional<Folders> installed; // the folders of an installed program, when set

    Editor() { start(); }
    // The program as installed: a data folder and a settings file of the user's own.
    explicit Editor(const FolderFacts& facts)
    {
        QString error;
        installed = Folders::choose(facts, &error);
        QVERIFY2(installed, qPrintable(error));
        start();
    }
    Folders folders() const { return installed ? *installed : world.folders(); }
    // A new start of the program over the same folder: the settings file is read again.
    void start()
    {
        form.reset();
        forms = FormRegistry();
        form = std::make_unique<TForm1>(world.services, forms, folders(),
                                        settings::load(folders().settingsFiles(), folders().share()), QStringList{});
        forms.add(form.get());
        form->show();
    }
    SettingsWindow* open()
    {
        QTest::mouseClick(form->Button20, Qt::LeftButton);
        return form->settingsWindow();
    }
    // Where the start decided the settings live.
    QString settingsFile() const { return folders().settingsFiles().first(); }
};

PracticeOptions options(bool speak, bool feedback, NameReveal reveal, bool waitForSound)
{
    PracticeOptions o;
    o.speakNames = speak;
    o.feedback = feedback;
    o.nameReveal = reveal;
    o.waitForSound = waitForSound;
    return o;
}

} // namespace

Q_DECLARE_METATYPE(PracticeOptions)

class TestSettingsWindow : public QObject
{
    Q_OBJECT
private slots:
    void opensWithTheDefaults();
    void savedOptionsHoldAndOutliveTheProgram_data();
    void savedOptionsHoldAndOutliveTheProgram();
    void cancelKeepsWhatWasSaved();
    void otherLinesOfTheFileStay();
    void unwritableFileIsToldAndTheOptionsStillHold();
    void installedProgramKeepsThemInTheUsersConfig();
};

void TestSettingsWindow::opensWithTheDefaults()
{
    Editor ed;
    QVERIFY(ed.form->Button20->isVisible());
    QCOMPARE(ed.form->Button20->text(), u"Einstellungen"_s);
    SettingsWindow* w = ed.open();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowTitle(), u"Einstellungen"_s);
    QCOMPARE(w->minimumSize(), w->maximumSize()); // nothing to gain by making it larger
    // Everything fits, in the order it is read.
    QVERIFY(w->CheckBox3->geometry().bottom() < w->Button1->geometry().top());
    QVERIFY(w->rect().contains(w->Button2->geometry()));
    QCOMPARE(w->CheckBox1->text(), u"Namen vorsprechen"_s);
    QCOMPARE(w->CheckBox2->text(), u"Rückmeldung"_s);
    QCOMPARE(w->RadioGroup1->title(), u"Name zeigen"_s);
    QCOMPARE(w->RadioButton1->text(), u"nach 2 Sek."_s);
    QCOMPARE(w->RadioButton2->text(), u"nach 3 Sek."_s);
    QCOMPARE(w->RadioButton3->text(), u"beim Klicken"_s);
    QCOMPARE(w->CheckBox3->text(), u"Ton abwarten"_s);
    // Today's games: nothing spoken, no answer shown, the name after 3 seconds, no waiting.
    QVERIFY(!w->CheckBox1->isChecked());
    QVERIFY(!w->CheckBox2->isChecked());
    QVERIFY(w->RadioButton2->isChecked());
    QVERIFY(!w->CheckBox3->isChecked());
    QVERIFY(ed.form->practiceOptions() == PracticeOptions());
    // Nothing is written before the teacher saves.
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    QVERIFY(!QFile::exists(ed.settingsFile()));
}

void TestSettingsWindow::savedOptionsHoldAndOutliveTheProgram_data()
{
    QTest::addColumn<PracticeOptions>("chosen");
    QTest::newRow("all on, reveal on click") << options(true, true, NameReveal::OnClick, true);
    QTest::newRow("spoken names, 2 s") << options(true, false, NameReveal::AfterTwoSeconds, false);
    QTest::newRow("feedback, wait for the sound") << options(false, true, NameReveal::AfterThreeSeconds, true);
    QTest::newRow("back to the defaults") << PracticeOptions();
}

void TestSettingsWindow::savedOptionsHoldAndOutliveTheProgram()
{
    QFETCH(PracticeOptions, chosen);
    Editor ed;
    // Something else first, so that "back to the defaults" really changes the file.
    QVERIFY(testsupport::choosePracticeOptions(*ed.form, options(true, true, NameReveal::OnClick, true)));
    QVERIFY(testsupport::choosePracticeOptions(*ed.form, chosen));
    QVERIFY(ed.form->practiceOptions() == chosen);
    QVERIFY(ed.world.dialogs.allMessages().isEmpty());
    QVERIFY(settings::load(ed.folders().settingsFiles(), ed.folders().share()).practice == chosen);

    ed.start();
    QVERIFY(ed.form->practiceOptions() == chosen);
    SettingsWindow* w = ed.open();
    QVERIFY(w);
    QVERIFY(w->chosenOptions() == chosen); // the window opens on what was saved
    QTest::mouseClick(w->Button2, Qt::LeftButton);
}

void TestSettingsWindow::cancelKeepsWhatWasSaved()
{
    Editor ed;
    const PracticeOptions saved = options(true, false, NameReveal::AfterTwoSeconds, false);
    QVERIFY(testsupport::choosePracticeOptions(*ed.form, saved));
    const QByteArray file = testsupport::readBytes(ed.settingsFile());
    SettingsWindow* w = ed.open();
    QVERIFY(w);
    QTest::mouseClick(w->CheckBox2, Qt::LeftButton, {}, QPoint(8, w->CheckBox2->height() / 2));
    QTest::mouseClick(w->RadioButton3, Qt::LeftButton, {}, QPoint(8, w->RadioButton3->height() / 2));
    QVERIFY(w->chosenOptions() != saved);
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(ed.form->practiceOptions() == saved);
    QCOMPARE(testsupport::readBytes(ed.settingsFile()), file);
    w = ed.open();
    QVERIFY(w->chosenOptions() == saved);
    QTest::mouseClick(w->Button2, Qt::LeftButton);
}

void TestSettingsWindow::otherLinesOfTheFileStay()
{
    Editor ed;
    const QByteArray before = "; Schule am Bach\r\nHomepage=www.example.org\r\nScoreSeed=4711\r\n"_ba;
    QVERIFY(testsupport::writeBytes(ed.settingsFile(), before));
    QVERIFY(testsupport::choosePracticeOptions(*ed.form, options(true, true, NameReveal::AfterThreeSeconds, false)));
    const QByteArray after = testsupport::readBytes(ed.settingsFile());
    QVERIFY2(after.startsWith(before), after.constData());
    const AppSettings read = settings::load(ed.folders().settingsFiles(), ed.folders().share());
    QCOMPARE(read.homePage, u"www.example.org"_s);
    QCOMPARE(read.scrambleSeed, 4711u);
    QVERIFY(read.practice.speakNames && read.practice.feedback);
}

void TestSettingsWindow::unwritableFileIsToldAndTheOptionsStillHold()
{
    Editor ed;
    // A folder under the file's name: it can be neither read nor replaced.
    QVERIFY(QDir().mkpath(ed.settingsFile()));
    const PracticeOptions chosen = options(true, true, NameReveal::OnClick, false);
    QVERIFY(testsupport::choosePracticeOptions(*ed.form, chosen));
    QCOMPARE(ed.world.dialogs.informations.size(), 1);
    QVERIFY2(ed.world.dialogs.informations.first().startsWith(u"Die Einstellungen können nicht gespeichert werden"_s),
             qPrintable(ed.world.dialogs.informations.first()));
    QVERIFY(ed.world.dialogs.informations.first().endsWith(u"Die Einstellungen gelten, bis das Programm endet."_s));
    QVERIFY(ed.form->practiceOptions() == chosen);
}

void TestSettingsWindow::installedProgramKeepsThemInTheUsersConfig()
{
    QTemporaryDir root;
    const QString prefix = root.path();
    QVERIFY(QDir().mkpath(prefix + u"/usr/bin"_s));
    QVERIFY(QDir().mkpath(prefix + u"/usr/share/namfindel"_s));
    QVERIFY(testsupport::writeBytes(prefix + u"/etc/xdg/namfindel/Namfindel.ini"_s, "NameZeigen=2\nScoreSeed=9\n"));
    FolderFacts facts;
    facts.programFolder = prefix + u"/usr/bin"_s;
    facts.installedLayout = true;
    facts.home = prefix + u"/home/kind"_s;
    facts.xdgConfigDirs = prefix + u"/etc/xdg"_s;
    Editor ed(facts);
    QVERIFY(!QTest::currentTestFailed());
    // The system's file is read, never written; the user's is made on the first save.
    QCOMPARE(ed.form->practiceOptions().nameReveal, NameReveal::AfterTwoSeconds);
    const QString userFile = prefix + u"/home/kind/.config/namfindel/Namfindel.ini"_s;
    QCOMPARE(ed.settingsFile(), userFile);
    QVERIFY(testsupport::choosePracticeOptions(*ed.form, options(true, false, NameReveal::AfterTwoSeconds, true)));
    QVERIFY(ed.world.dialogs.allMessages().isEmpty());
    QVERIFY(QFile::exists(userFile));
    QCOMPARE(testsupport::readBytes(prefix + u"/etc/xdg/namfindel/Namfindel.ini"_s), "NameZeigen=2\nScoreSeed=9\n"_ba);
    ed.start();
    QVERIFY(ed.form->practiceOptions() == options(true, false, NameReveal::AfterTwoSeconds, true));
    QCOMPARE(ed.form->appSettings().scrambleSeed, 9u); // the rest still comes from the system's
}

QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
