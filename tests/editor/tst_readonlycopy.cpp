// The main window over a copy of the program that cannot be written (a CD, a school share) and
// over an installed one: the copy's exercises are offered and show their own pictures and rights
// notices, whatever is written goes to the data folder, and the manual comes from the program's
// own files.
#include "editor/tform1.h"
#include "exercise/folders.h"
#include "support/fakes.h"
#include "support/testsupport.h"
#include "ui/formregistry.h"
#include "ui/picturebox.h"

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QStringList listing(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        found << QDir(folder).relativeFilePath(file) + u' ' + QString::fromLatin1(testsupport::readBytes(file).toHex());
    }
    found.sort();
    return found;
}

[[nodiscard]] bool click(QAbstractButton* button)
{
    if (!button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// A read-only copy with one exercise, its picture and its rights notice, and a home folder.
struct ReadOnlyCopy
{
    QTemporaryDir cd;
    QTemporaryDir home;
    FakeWorld world;
    FormRegistry forms;
    std::unique_ptr<TForm1> form;
    std::optional<Folders> folders;

    explicit ReadOnlyCopy(bool installed = false)
    {
        world.env.programFile = cd.path() + u"/namfindel"_s;
        testsupport::writeBytes(cd.path() + u"/Dateien/Bäume.ueb"_s,
                                ",Bäume,,\r\n1,Eiche,Fotos\\Bäume\\Eiche.jpg,\r\n2,Linde,Fotos\\Bäume\\Linde.png,\r\n");
        testsupport::writeBytes(cd.path() + u"/Fotos/Bäume/Urheberrechte.txt"_s, "Fotos: Anna\r\n");
        testsupport::writePicture(cd.path() + u"/Fotos/Bäume/Eiche.jpg"_s, 90, 60, "JPG");
        FolderFacts facts;
        facts.programFolder = cd.path();
        facts.dataBesideProgram = !installed;
        facts.installedLayout = installed;
        facts.home = home.path();
        QString error;
        folders = Folders::choose(facts, &error);
        form = std::make_unique<TForm1>(world.services, forms, *folders,
                                        settings::load(folders->settingsFiles(), folders->share()), QStringList());
        forms.add(form.get());
        form->show();
    }
    QString data(const QString& relative) const { return folders->data() + relative; }
};

} // namespace

class TestReadOnlyCopy : public QObject
{
    Q_OBJECT
private slots:
    void loadOffersTheCopysExercises();
    void rightsNoticeOfTheCopyIsShownAndStoredInTheDataFolder();
    void manualComesFromTheInstalledFiles();
};

void TestReadOnlyCopy::loadOffersTheCopysExercises()
{
    ReadOnlyCopy t;
    TForm1& f = *t.form;
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QStringList before = listing(t.cd.path());
    t.world.dialogs.files.enqueue(t.cd.path() + u"/Dateien/Bäume.ueb"_s);
    QVERIFY(click(f.Button3));
    const FileDialogOptions& o = t.world.dialogs.fileDialogs.last();
    QCOMPARE(o.initialFolder, t.data(u"Dateien"_s));
    QCOMPARE(o.alsoReachable, QStringList{t.cd.path() + u"/Dateien"_s});
    // The copy's picture is shown; the entry whose picture the copy lacks has none.
    QCOMPARE(f.Edit3->text(), u"Bäume"_s);
    QVERIFY(f.Panel2->isVisible());
    QCOMPARE(f.Image2->size(), QSize(90, 60));
    QVERIFY(click(f.BitBtn2));
    QVERIFY(!f.Panel2->isVisible());
    QVERIFY(t.world.dialogs.errors.isEmpty());

    // The save goes into the data folder, the copy stays as it was.
    t.world.dialogs.files.enqueue(t.data(u"Dateien/Bäume.ueb"_s));
    QVERIFY(click(f.Button4));
    QCOMPARE(t.world.dialogs.fileDialogs.last().initialFolder, t.data(u"Dateien"_s));
    QVERIFY(QFileInfo(t.data(u"Dateien/Bäume.ueb"_s)).isFile());
    QCOMPARE(listing(t.cd.path()), before);
}

void TestReadOnlyCopy::rightsNoticeOfTheCopyIsShownAndStoredInTheDataFolder()
{
    ReadOnlyCopy t;
    TForm1& f = *t.form;
    const QStringList before = listing(t.cd.path());
    // Before the copy's exercise is loaded the notice is the default one.
    f.Edit3->setText(u"Bäume"_s);
    QVERIFY(click(f.Button15));
    const QString defaultNotice = f.Memo2->toPlainText();
    QVERIFY(!defaultNotice.contains(u"Anna"_s));
    QVERIFY(click(f.Button15));
    QVERIFY(QFile::remove(t.data(u"Fotos/Bäume/Urheberrechte.txt"_s)));

    t.world.dialogs.files.enqueue(t.cd.path() + u"/Dateien/Bäume.ueb"_s);
    QVERIFY(click(f.Button3));
    QVERIFY(click(f.Button15));
    QCOMPARE(f.Memo2->toPlainText(), u"Fotos: Anna"_s);
    f.Memo2->setPlainText(u"Fotos: Anna, Ben"_s);
    QVERIFY(click(f.Button15));
    QVERIFY(testsupport::readBytes(t.data(u"Fotos/Bäume/Urheberrechte.txt"_s)).startsWith("Fotos: Anna, Ben"));
    // Shown again, the stored notice wins over the copy's.
    QVERIFY(click(f.Button15));
    QCOMPARE(f.Memo2->toPlainText(), u"Fotos: Anna, Ben"_s);
    QCOMPARE(listing(t.cd.path()), before);
    QVERIFY(t.world.dialogs.errors.isEmpty());
}

void TestReadOnlyCopy::manualComesFromTheInstalledFiles()
{
    ReadOnlyCopy t(true);
    QCOMPARE(t.folders->kind(), Folders::Kind::PerUser);
    QVERIFY(click(t.form->Button9));
    QCOMPARE(t.world.desktop.urls.size(), 1);
    QCOMPARE(t.world.desktop.urls.constFirst(),
             QUrl::fromLocalFile(QDir::cleanPath(t.cd.path() + u"/../share/namfindel"_s) + u"/Anleitung.html"_s));
}

QTEST_MAIN(TestReadOnlyCopy)
#include "tst_readonlycopy.moc"
