// The practice options in the settings file: read back as written, and written without
// disturbing anything else a teacher put into the file.
#include "exercise/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Each test builds its own temporary folder, puts exact bytes into a settings file there and
// checks what settings::load, settings::savePractice and the PIN functions make of them. Saving
// tests go both ways: the options are loaded back, or the file's bytes are compared with the
// expected text. Slots ending in _data fill the rows that the slot of the same name fetches one at
// a time, and the declaration here lets PracticeOptions serve as such a column. No state passes
// from one test to another.
Q_DECLARE_METATYPE(PracticeOptions)

namespace {
// Opening with WriteOnly truncates, so a second call on the same path replaces the old text, which
// pinInTheFile relies on. The folder must already exist, or the result is false.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Bytes come back untranslated, so "\r\n" stays visible to the comparisons. A file that cannot be
// opened gives the same empty array as an empty one.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void readsWhatIsTyped_data();
    void readsWhatIsTyped();
    void roundTrip_data();
    void roundTrip();
    void keepsTheRestOfTheFile_data();
    void keepsTheRestOfTheFile();
    void failureLeavesTheFile_data();
    void failureLeavesTheFile();
    void madeInTheUsersNewFolder();
    void firstFileWinsPerKey();
    void pin_data();
    void pin();
    void pinInTheFile();
};

void TestSettings::readsWhatIsTyped_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<PracticeOptions>("expected");
    const PracticeOptions d;
    QTest::newRow("no file") << QByteArray() << d;
    // The values are positional: NamenVorsprechen, Rueckmeldung, NameZeigen, TonAbwarten. The
    // fifth, askPlayer, is left at its default. The row below also spells yes in three ways: ja, 1
    // and true.
    PracticeOptions all{true, true, NameReveal::OnClick, true};
    QTest::newRow("all on") << "NamenVorsprechen=ja\nRueckmeldung=1\nNameZeigen=Klick\nTonAbwarten=true\n"_ba << all;
    PracticeOptions two = d;
    two.nameReveal = NameReveal::AfterTwoSeconds;
    QTest::newRow("two seconds, spaces, caps") << " NameZeigen = 2 \nNamenVorsprechen=NEIN\n"_ba << two;
    // A value that is not understood costs just its own key: neither "vielleicht" nor 5 may stop
    // the load or change an option.
    QTest::newRow("unknown values keep the defaults") << "NamenVorsprechen=vielleicht\nNameZeigen=5\n"_ba << d;
    PracticeOptions players = d;
    players.askPlayer = true;
    QTest::newRow("who plays") << "WerSpielt=ja\n"_ba << players;
    QTest::newRow("other section is not ours") << "[Sonst]\nNamenVorsprechen=ja\n"_ba << d;
    PracticeOptions speak = d;
    speak.speakNames = true;
    // Keys under [General] count like keys before any section, while Rueckmeldung under [Sonst]
    // does not, so speakNames alone differs from the defaults.
    QTest::newRow("General section") << "[General]\nNamenVorsprechen=ja\n[Sonst]\nRueckmeldung=ja\n"_ba << speak;
}

void TestSettings::readsWhatIsTyped()
{
    QFETCH(QByteArray, ini);
    QFETCH(PracticeOptions, expected);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    // An empty text means that no file is made at all, so the "no file" row loads from an empty
    // folder.
    if (!ini.isEmpty())
        QVERIFY(write(folder + settings::fileName, ini));
    QVERIFY(settings::load(folder).practice == expected);
}

void TestSettings::roundTrip_data()
{
    QTest::addColumn<PracticeOptions>("options");
    QTest::newRow("defaults") << PracticeOptions{};
    QTest::newRow("speak") << PracticeOptions{true, false, NameReveal::AfterThreeSeconds, false};
    QTest::newRow("feedback, 2 s") << PracticeOptions{false, true, NameReveal::AfterTwoSeconds, false};
    QTest::newRow("click, wait") << PracticeOptions{false, false, NameReveal::OnClick, true};
    QTest::newRow("all") << PracticeOptions{true, true, NameReveal::OnClick, true};
    QTest::newRow("who plays") << PracticeOptions{false, false, NameReveal::AfterThreeSeconds, false, true};
}

void TestSettings::roundTrip()
{
    QFETCH(PracticeOptions, options);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    // The backslashes reach the file singly. A reader or writer that took them for escapes, as
    // QSettings does in INI files, would spoil the path checked below.
    QVERIFY(write(folder + settings::fileName, "Homepage=C:\\Lernen\\start.html\nScoreSeed=42\n"));
    QString error;
    QVERIFY2(settings::savePractice(folder + settings::fileName, options, &error), qPrintable(error));
    const AppSettings s = settings::load(folder);
    QVERIFY(s.practice == options);
    QCOMPARE(s.homePage, u"C:\\Lernen\\start.html"_s);
    QCOMPARE(s.scrambleSeed, 42u);
    // Written twice, the file does not grow.
    const QByteArray once = read(folder + settings::fileName);
    // This save meets the keys the first one added and must replace them in place; appending them
    // again would make the file longer than once.
    QVERIFY(settings::savePractice(folder + settings::fileName, options, &error));
    QCOMPARE(read(folder + settings::fileName), once);
}

void TestSettings::keepsTheRestOfTheFile_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // This text belongs to the options that keepsTheRestOfTheFile saves, so the two must change
    // together. The order is that in which missing keys are added. There is no UebersichtPIN line,
    // because no PIN is set and no file here had one.
    const QByteArray ours =
        "NamenVorsprechen=ja\nRueckmeldung=nein\nNameZeigen=Klick\nTonAbwarten=ja\nWerSpielt=nein\n";
    QTest::newRow("no file") << QByteArray() << ours;
    QTest::newRow("other keys, comment, odd spacing")
        << "; von der Lehrerin\nHomepage = C:\\Lernen\\start.html\nScoreSeed=42\n"_ba
        << "; von der Lehrerin\nHomepage = C:\\Lernen\\start.html\nScoreSeed=42\n"_ba + ours;
    // The missing line end has to be supplied first, or the result would run together as
    // "ScoreSeed=42NamenVorsprechen=ja".
    QTest::newRow("no line end at the end") << "ScoreSeed=42"_ba
                                            << "ScoreSeed=42\n"_ba + ours;
    // Added lines take over the line ends the file already uses.
    QTest::newRow("Windows line ends")
        << "Homepage=www.example.org\r\nScoreSeed=7\r\n"_ba
        << "Homepage=www.example.org\r\nScoreSeed=7\r\nNamenVorsprechen=ja\r\nRueckmeldung=nein\r\n"
           "NameZeigen=Klick\r\nTonAbwarten=ja\r\nWerSpielt=nein\r\n"_ba;
    // Keys already present change on their own lines, even in another order than ours; the three
    // missing ones follow at the end.
    QTest::newRow("keys in place, the rest untouched")
        << "Rueckmeldung=ja\nHomepage=a,b\nNamenVorsprechen=nein\n"_ba
        << "Rueckmeldung=nein\nHomepage=a,b\nNamenVorsprechen=ja\nNameZeigen=Klick\nTonAbwarten=ja\nWerSpielt=nein\n"_ba;
    // New keys go above the blank line before [Sonst]. At the end of the file they would belong to
    // that section and be ignored on loading.
    QTest::newRow("before another section, which keeps its own key")
        << "ScoreSeed=42\n\n[Sonst]\nNamenVorsprechen=nein\n"_ba
        << "ScoreSeed=42\n"_ba + ours + "\n[Sonst]\nNamenVorsprechen=nein\n"_ba;
    QTest::newRow("only another section") << "[Sonst]\nx=1\n"_ba << ours + "[Sonst]\nx=1\n"_ba;
}

void TestSettings::keepsTheRestOfTheFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    if (!before.isEmpty())
        QVERIFY(write(folder + settings::fileName, before));
    QString error;
    QVERIFY2(settings::savePractice(folder + settings::fileName, {true, false, NameReveal::OnClick, true}, &error),
             qPrintable(error));
    QCOMPARE(read(folder + settings::fileName), after);
}

void TestSettings::failureLeavesTheFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("settings file is a folder") << u"folder"_s;
    QTest::newRow("a file where its folder would be") << u"blocked"_s;
    QTest::newRow("file too large") << u"large"_s;
}

void TestSettings::failureLeavesTheFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString folder = dir.path() + u'/';
    QByteArray large;
    // Each kind blocks the save differently: a folder has the settings file's name, a plain file
    // stands where the parent folder would have to be made, or the existing file holds 300 * 1024
    // = 307200 bytes.
    if (kind == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(settings::fileName));
    else if (kind == u"blocked") {
        QVERIFY(write(dir.path() + u"/namfindel"_s, "kein Ordner"));
        folder = dir.path() + u"/namfindel/"_s;
    } else {
        large = QByteArray(300 * 1024, ';');
        QVERIFY(write(folder + settings::fileName, large));
    }
    QString error;
    QVERIFY(!settings::savePractice(folder + settings::fileName, {true, true, NameReveal::OnClick, true}, &error));
    QVERIFY2(error.startsWith(u"Die Einstellungen"_s), qPrintable(error));
    // The message must name the file in the platform's own spelling, with backslashes on Windows.
    QVERIFY(error.contains(QDir::toNativeSeparators(folder + settings::fileName)));
    // The other two kinds have no readable settings file whose content could be compared.
    if (kind == u"large")
        QCOMPARE(read(folder + settings::fileName), large);
}

void TestSettings::madeInTheUsersNewFolder()
{
    QTemporaryDir dir;
    // Neither config nor namfindel exists yet, so the save has to create both levels.
    const QString file = dir.path() + u"/config/namfindel/"_s + settings::fileName;
    const PracticeOptions options{true, true, NameReveal::AfterTwoSeconds, false};
    QString error;
    QVERIFY2(settings::savePractice(file, options, &error), qPrintable(error));
    QVERIFY(settings::load(QStringList{file}, dir.path() + u'/').practice == options);
}

void TestSettings::firstFileWinsPerKey()
{
    // The user's file names two options; the system's sets all four, and the rest come from it.
    QTemporaryDir dir;
    const QString user = dir.path() + u"/user.ini"_s;
    const QString system = dir.path() + u"/system.ini"_s;
    QVERIFY(write(user, "NamenVorsprechen=nein\nNameZeigen=2\n"));
    QVERIFY(write(system, "NamenVorsprechen=ja\nRueckmeldung=ja\nNameZeigen=Klick\nTonAbwarten=ja\n"));
    const PracticeOptions read = settings::load(QStringList{user, system}, dir.path() + u'/').practice;
    // Traced by key: nein and 2 come from the user's file although the system's says ja and Klick;
    // Rueckmeldung and TonAbwarten come from the system's. The inner parentheses keep the commas
    // in the braces from splitting the macro's argument.
    QVERIFY(read == (PracticeOptions{false, true, NameReveal::AfterTwoSeconds, true}));
}

void TestSettings::pin_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("the PIN") << u"4711"_s << true;
    QTest::newRow("another") << u"4712"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("with a space") << u"4711 "_s << false;
}

void TestSettings::pin()
{
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    // A fixed salt makes the text repeatable. It comes first, followed by a colon and 64 more
    // characters, 81 in all.
    const QString stored = settings::pinText(u"4711"_s, u"0123456789abcdef"_s);
    QVERIFY(stored.startsWith(u"0123456789abcdef:"_s));
    QVERIFY(!stored.contains(u"4711"_s));
    QCOMPARE(stored.size(), 16 + 1 + 64);
    QCOMPARE(settings::pinMatches(typed, stored), matches);
    // Another salt, another text for the same PIN.
    QVERIFY(settings::pinText(u"4711"_s, u"fedcba9876543210"_s) != stored);
    // With nothing stored, even the right PIN does not match.
    QVERIFY(!settings::pinMatches(u"4711"_s, QString()));
}

// Files without a PIN stay as they were (the key only comes with the first PIN); "nein" in the
// user's file wins over a PIN the system's sets.
void TestSettings::pinInTheFile()
{
    QTemporaryDir dir;
    const QString user = dir.path() + u"/user.ini"_s;
    const QString system = dir.path() + u"/system.ini"_s;
    const QString stored = settings::pinText(u"4711"_s, u"0123456789abcdef"_s);
    PracticeOptions options;
    QString error;
    QVERIFY(settings::savePractice(user, options, &error));
    QVERIFY(!read(user).contains("UebersichtPIN"));
    options.overviewPin = stored;
    QVERIFY(settings::savePractice(user, options, &error));
    QVERIFY(read(user).endsWith("UebersichtPIN=" + stored.toLatin1() + '\n'));
    QCOMPARE(settings::load(QStringList{user}, dir.path() + u'/').practice.overviewPin, stored);

    // Once the key is in the file, clearing the PIN writes "nein" instead of removing the line. A
    // missing line would let the system's PIN through.
    options.overviewPin.clear();
    QVERIFY(settings::savePractice(user, options, &error));
    QVERIFY(read(user).endsWith("UebersichtPIN=nein\n"));
    QVERIFY(write(system, "UebersichtPIN=" + stored.toLatin1() + '\n'));
    QCOMPARE(settings::load(QStringList{user, system}, dir.path() + u'/').practice.overviewPin, QString());
    // Read alone, the system's file does give its PIN, so the empty result above comes from the
    // user's "nein".
    QCOMPARE(settings::load(QStringList{system}, dir.path() + u'/').practice.overviewPin, stored);
    // A PIN typed into the file by hand is no hash: no PIN is asked for rather than none accepted.
    QVERIFY(write(system, "UebersichtPIN=4711\n"));
    QCOMPARE(settings::load(QStringList{system}, dir.path() + u'/').practice.overviewPin, QString());
}

// No test here needs a window, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings_core.moc"
