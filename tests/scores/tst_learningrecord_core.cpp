// Tests of the learning record: what each game adds, the file's names and text, its limits, a
// damaged file, two programs saving at once, and the selection and end of a retry round.
#include "exercise/exercise.h"
#include "scores/learningrecord.h"
#include "scores/retryround.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace lr = learningrecord;

namespace {

// A file that can't be opened gives the same empty array as an empty file, so callers compare
// against bytes that aren't empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing empties an existing file first, and a short write counts as failure. QFile
// doesn't create folders, so the folder must already be there.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The outcome of the read is dropped. Callers look for counts of 1 or 2, which a record left empty
// can't give.
lr::Record readRecord(const QString& path)
{
    lr::Record r;
    lr::read(path, &r);
    return r;
}

// The child side of the two-writers test: `count` updates of one answer each.
int runWriter(const QString& path, int count, const QString& name)
{
    for (int i = 0; i < count; ++i) {
        // A new tally for every pass makes each update add exactly one answer and one round. With
        // the loop variable even, the entry is taken for Drossel, with it odd the answer is right,
        // so 60 passes give 30 mistakes.
        lr::Tally t(u"Multiple Choice"_s, false);
        t.answer(name, i % 2 ? name : u"Drossel"_s);
        // Setting a damaged file aside also ends the child with 1. The parent sees this as an exit
        // code, because a child process can't report through Qt Test.
        if (lr::update(path, t, u"31.12.2026"_s).kind != lr::Outcome::Done)
            return 1;
    }
    return 0;
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data fills the
// table for the slot of the same name, which then runs once per row. Because Q_OBJECT stands in a
// source file, the moc output has to be included at the end of it.
class TestLearningRecord : public QObject
{
    Q_OBJECT
private slots:
    void nameEncoding_data();
    void nameEncoding();
    void decodingRefusesForeignNames_data();
    void decodingRefusesForeignNames();
    void filesBesideTheScoreFile();
    void gamesAdd_data();
    void gamesAdd();
    void roundTripThroughTheFile();
    void limits();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void twoWritersBothCount();
    void retrySelection();
    void retryRoundEnds_data();
    void retryRoundEnds();
};

void TestLearningRecord::nameEncoding_data()
{
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("plain") << u"Anna"_s << u"Anna"_s;
    QTest::newRow("umlaut and space stay") << u"Jörg Müller"_s << u"Jörg Müller"_s;
    QTest::newRow("dash, underscore, digits") << u"Max_2-b"_s << u"Max_2-b"_s;
    QTest::newRow("slash") << u"a/b"_s << u"a%2Fb"_s;
    QTest::newRow("backslash") << u"a\\b"_s << u"a%5Cb"_s;
    // Left as it is, this name would mean the parent folder in a path.
    QTest::newRow("dots") << u".."_s << u"%2E%2E"_s;
    // The escape sign has to be escaped too. Otherwise a player really called a%2Fb would share a
    // file with a/b.
    QTest::newRow("percent itself") << u"100%"_s << u"100%25"_s;
    QTest::newRow("emoji: four bytes") << u"Ben 😀"_s << u"Ben %F0%9F%98%80"_s;
    QTest::newRow("control character") << u"a\nb"_s << u"a%0Ab"_s;
}

// Both directions are checked, since the list of players is read back from the file names and must
// show the name as it was entered.
void TestLearningRecord::nameEncoding()
{
    QFETCH(QString, player);
    QFETCH(QString, encoded);
    QCOMPARE(lr::encodeName(player), encoded);
    QString back;
    QVERIFY(lr::decodeName(encoded, &back));
    QCOMPARE(back, player);
    // Nothing that could lead elsewhere or hide the file.
    QVERIFY(!encoded.contains(u'/') && !encoded.contains(u'\\') && !encoded.contains(u'.'));
}

void TestLearningRecord::decodingRefusesForeignNames_data()
{
    QTest::addColumn<QString>("file");
    // Both %2f and %2F would decode to a slash. Only the spelling that encoding writes is
    // accepted, so a player has one possible file name.
    QTest::newRow("lower-case hex: another spelling of a name") << u"a%2fb"_s;
    // %41 is the letter A, which encoding leaves alone, so this would be a second name for the
    // file of Anna.
    QTest::newRow("kept character encoded") << u"%41nna"_s;
    QTest::newRow("a dot") << u"a.b"_s;
    QTest::newRow("cut escape") << u"a%2"_s;
    // The byte FF can't occur in UTF-8, although the escape itself is well formed.
    QTest::newRow("not UTF-8") << u"%FF"_s;
    QTest::newRow("empty") << QString();
}

void TestLearningRecord::decodingRefusesForeignNames()
{
    QFETCH(QString, file);
    QString name;
    QVERIFY(!lr::decodeName(file, &name));
}

void TestLearningRecord::filesBesideTheScoreFile()
{
    QTemporaryDir dir;
    // Neither the score file nor its folder is created here. The updates below must therefore make
    // the missing folders themselves, and writeAll further down relies on that.
    const QString score = dir.path() + u"/Scores/Vögelschuelerscore"_s;
    QCOMPARE(lr::folderOf(score), score + u".lernstand"_s);
    // The outer blanks are trimmed before encoding, and the dots and the slash become escapes, so
    // the path stays inside the folder.
    QCOMPARE(lr::fileOf(score, u" ../Anna "_s), score + u".lernstand/%2E%2E%2FAnna.txt"_s);
    // Names made only of blanks, or one character over the limit, give an empty path and so no
    // file.
    QVERIFY(lr::fileOf(score, u"   "_s).isEmpty());
    QVERIFY(lr::fileOf(score, QString(lr::maxPlayerNameLength + 1, u'x')).isEmpty());

    lr::Tally t(u"Memory"_s, false);
    t.memoryPair(u"Amsel"_s, 4);
    for (const QString& player : {u"Anna"_s, u"a/b"_s})
        QCOMPARE(lr::update(lr::fileOf(score, player), t, u"1.1.2027"_s).kind, lr::Outcome::Done);
    // A file of another kind in the folder is no player.
    QVERIFY(writeAll(lr::folderOf(score) + u"/notiz.txt.bak"_s, "x"));
    // The ending fits here, but a.b is no name that encoding writes, as a dot would be %2E. The
    // file above already fails by its ending.
    QVERIFY(writeAll(lr::folderOf(score) + u"/a.b.txt"_s, "x"));
    // The names come back decoded, a/b and not a%2Fb.
    QCOMPARE(lr::playersBeside(score), (QStringList{u"Anna"_s, u"a/b"_s}));
}

void TestLearningRecord::gamesAdd_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<int>("kind"); // 0 answers, 1 reveals, 2 memory
    QTest::newRow("multiple choice") << u"Multiple Choice"_s << 0;
    QTest::newRow("find game") << u"Lernspiel"_s << 0;
    QTest::newRow("name board") << QString() << 1;
    QTest::newRow("memory") << u"Memory"_s << 2;
}

void TestLearningRecord::gamesAdd()
{
    QFETCH(QString, game);
    QFETCH(int, kind);
    lr::Record record;
    record.entries[u"Amsel"_s].asked = 3; // earlier games count on
    record.entries[u"Amsel"_s].right = 3;
    lr::Tally t(game, false);
    if (kind == 0) {
        t.answer(u"Amsel"_s, u"Drossel"_s);
        t.answer(u"Amsel"_s, u"Amsel"_s);
        t.answer(u"Meise"_s, u"Drossel"_s);
        t.answer(u"Fink"_s, u"Fink"_s);
        // Amsel stays in the list although its second answer was right: one miss in the round is
        // enough. The order is that of the misses.
        QCOMPARE(t.missed(), (QStringList{u"Amsel"_s, u"Meise"_s}));
    } else if (kind == 1) {
        t.reveal(u"Amsel"_s);
        t.reveal(u"Amsel"_s);
        t.reveal(u"Meise"_s);
        QVERIFY(t.missed().isEmpty());
    } else {
        t.memoryPair(u"Amsel"_s, 6);
        t.memoryPair(u"Meise"_s, 2);
        QVERIFY(t.missed().isEmpty());
    }
    lr::add(record, t, u"31.12.2026"_s);
    // value() returns an empty entry for an unknown name without adding it, so these lookups don't
    // change the record.
    const lr::EntryStats amsel = record.entries.value(u"Amsel"_s);
    const lr::EntryStats meise = record.entries.value(u"Meise"_s);
    QCOMPARE(amsel.lastDate, u"31.12.2026"_s);
    switch (kind) {
    case 0:
        // Three from before plus two now make 5 asked; three plus one make 4 right.
        QCOMPARE(amsel.asked, 5);
        QCOMPARE(amsel.right, 4);
        QCOMPARE(amsel.wrong, 1);
        QCOMPARE(amsel.takenFor, (QMap<QString, int>{{u"Drossel"_s, 1}}));
        QCOMPARE(meise.wrong, 1);
        QCOMPARE(record.entries.value(u"Fink"_s).right, 1);
        // The entry chosen instead is not counted as asked.
        QCOMPARE(record.entries.value(u"Drossel"_s).asked, 0);
        QCOMPARE(record.rounds.size(), 1);
        QCOMPARE(record.rounds[0], (lr::Round{u"31.12.2026"_s, game, false, 4, 2, {u"Amsel"_s, u"Meise"_s}}));
        break;
    case 1:
        QCOMPARE(amsel.revealed, 2);
        // Still the 3 from before: revealing a name doesn't count as asking for it.
        QCOMPARE(amsel.asked, 3);
        QCOMPARE(meise.revealed, 1);
        QVERIFY(record.rounds.isEmpty()); // looking is no round
        break;
    case 2:
        QCOMPARE(amsel.memoryClicks, 6);
        QCOMPARE(amsel.memoryPairs, 1);
        QCOMPARE(meise.memoryClicks, 2);
        QCOMPARE(record.rounds.size(), 1);
        // Each pair found counts as one right, however many clicks it took.
        QCOMPARE(record.rounds[0].right, 2);
        break;
    }
}

void TestLearningRecord::roundTripThroughTheFile()
{
    lr::Record record;
    lr::Tally t(u"Lernspiel"_s, true);
    // Names with everything the file's separators use.
    t.answer(u"Tab\there"_s, u"Back\\slash"_s);
    t.answer(u"Zeile\nzwei"_s, u"Zeile\nzwei"_s);
    // An empty second name stands for a wrong answer where no other entry was chosen.
    t.answer(u"Ölbaum, \"groß\""_s, QString());
    lr::add(record, t, u"31.12.2026"_s);
    const QByteArray bytes = lr::toBytes(record);
    QVERIFY(bytes.startsWith("Namfindel-Lernstand 1\n"));
    QVERIFY(bytes.contains("Ölbaum")); // UTF-8 text, readable
    lr::Record back;
    QVERIFY(lr::fromBytes(bytes, &back));
    QCOMPARE(back, record);
    // Writing what was read must give the same bytes, so that repeated updates don't slowly change
    // the names, for example by escaping them twice.
    QCOMPARE(lr::toBytes(back), bytes);
}

void TestLearningRecord::limits()
{
    lr::Record record;
    // The first entry has a count of 0 and must survive as well, since the entries are compared as
    // a whole below.
    for (int i = 0; i < 72; ++i)
        record.entries[u"Eintrag %1"_s.arg(i)].asked = i;
    // The rounds are numbered from 0, so the last one is maxRounds + 49 and the 50 oldest have to
    // go.
    for (int i = 0; i < lr::maxRounds + 50; ++i)
        record.rounds.append({u"1.1.2027"_s, u"Lernspiel"_s, false, 10, 9, {u"Runde %1"_s.arg(i)}});
    lr::Record back;
    QVERIFY(lr::fromBytes(lr::toBytes(record), &back));
    QCOMPARE(back.rounds.size(), lr::maxRounds);
    QCOMPARE(back.rounds.last().missed, QStringList{u"Runde %1"_s.arg(lr::maxRounds + 49)}); // the newest kept
    QCOMPARE(back.entries, record.entries);

    // Long rounds: the file stays below the size limit by leaving out the oldest.
    record.rounds.clear();
    const QString longName(2000, u'x');
    // Together these names take over 1.6 million bytes. If maxFileBytes is raised, this number and
    // the one for the entries below must still exceed it.
    for (int i = 0; i < 800; ++i)
        record.rounds.append({u"1.1.2027"_s, u"Lernspiel"_s, false, 1, 0, {longName + QString::number(i)}});
    const QByteArray big = lr::toBytes(record);
    QVERIFY(big.size() <= lr::maxFileBytes);
    QVERIFY(lr::fromBytes(big, &back));
    QVERIFY(back.rounds.size() < 800);
    QCOMPARE(back.rounds.last().missed.first(), longName + u"799"_s);

    // Entries alone beyond the limit: nothing to write, and such a file reads as damaged.
    lr::Record huge;
    // The letters repeat after 26 entries, so the number at the end keeps the names distinct. The
    // 40 names come to about 1.2 million bytes, and entries, unlike old rounds, are not dropped to
    // make room.
    for (int i = 0; i < 40; ++i)
        huge.entries[QString(30000, QChar(u'a' + i % 26)) + QString::number(i)].asked = 1;
    QVERIFY(lr::toBytes(huge).isEmpty());
    QVERIFY(!lr::fromBytes("Namfindel-Lernstand 1\n" + QByteArray(lr::maxFileBytes, 'x') + '\n', &back));
}

void TestLearningRecord::damagedFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("another header") << "Lernstand 2\n"_ba;
    // A whole entry line has the name, six counts and a date, and ends with a line break. The rows
    // below spoil one thing each in such lines.
    QTest::newRow("cut in the middle of a line") << "Namfindel-Lernstand 1\nEintrag\tAmsel\t1\t1"_ba;
    QTest::newRow("a count that is no number") << "Namfindel-Lernstand 1\nEintrag\tA\t1\tx\t0\t0\t0\t0\t1.1.\n"_ba;
    QTest::newRow("negative count") << "Namfindel-Lernstand 1\nEintrag\tA\t-1\t0\t0\t0\t0\t0\t1.1.\n"_ba;
    // A Verwechselt line belongs to an entry that an Eintrag line before it has introduced; here
    // there is none for A.
    QTest::newRow("taken for an entry never listed") << "Namfindel-Lernstand 1\nVerwechselt\tA\tB\t1\n"_ba;
    QTest::newRow("not UTF-8") << "Namfindel-Lernstand 1\nEintrag\t\xff\t1\t1\t0\t0\t0\t0\t1.1.\n"_ba;
    QTest::newRow("bad escape") << "Namfindel-Lernstand 1\nRunde\t1.1.\tMemory\t0\t1\t1\ta\\qb\n"_ba;
    // The length is given because the first byte is zero, where a plain literal would end.
    QTest::newRow("binary junk") << QByteArray("\x00\x01\x02\n", 4);
    QTest::newRow("larger than the limit") << QByteArray(lr::maxFileBytes + 10, '\n');
}

void TestLearningRecord::damagedFileIsSetAside()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.path() + u"/Anna.txt"_s;
    QVERIFY(writeAll(path, bytes));
    // With this name already taken, the damaged file has to move to the next free one, which ends
    // in 2.
    QVERIFY(writeAll(path + u".beschaedigt"_s, "an older one"));

    lr::Tally t(u"Multiple Choice"_s, false);
    t.answer(u"Amsel"_s, u"Amsel"_s);
    // SetAside still means that the answer was saved, in a new record. The same tally is added
    // again below, which takes the count from 1 to 2.
    const lr::Outcome first = lr::update(path, t, u"2.1.2027"_s);
    QCOMPARE(first.kind, lr::Outcome::SetAside);
    QVERIFY(first.message.contains(u"beschädigt"_s));
    // The damaged bytes kept whole beside the older one; a new record in its place.
    QCOMPARE(readAll(path + u".beschaedigt2"_s), bytes);
    QCOMPARE(readAll(path + u".beschaedigt"_s), "an older one"_ba);
    QCOMPARE(readRecord(path).entries.value(u"Amsel"_s).right, 1);
    // Told once: the next update finds a sound file.
    const lr::Outcome second = lr::update(path, t, u"2.1.2027"_s);
    QCOMPARE(second.kind, lr::Outcome::Done);
    QVERIFY(second.message.isEmpty());
    QCOMPARE(readRecord(path).entries.value(u"Amsel"_s).right, 2);
}

void TestLearningRecord::twoWritersBothCount()
{
    QTemporaryDir dir;
    // The folder doesn't exist yet, so both children may try to create it at the same time.
    const QString path = dir.path() + u"/Lernstand/Anna.txt"_s;
    constexpr int perWriter = 60;
    QProcess a, b;
    const QStringList argsA{u"--schreiber"_s, path, QString::number(perWriter), u"Amsel"_s};
    const QStringList argsB{u"--schreiber"_s, path, QString::number(perWriter), u"Meise"_s};
    // The test program starts itself twice, and main sends these arguments to runWriter. Both run
    // before the first wait, so that their updates can overlap.
    a.start(QCoreApplication::applicationFilePath(), argsA);
    b.start(QCoreApplication::applicationFilePath(), argsB);
    QVERIFY(a.waitForFinished(60000) && b.waitForFinished(60000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    // One whole file, and no update of either program lost.
    lr::Record record;
    QCOMPARE(lr::read(path, &record).kind, lr::Outcome::Done);
    QCOMPARE(record.entries.value(u"Amsel"_s).asked, perWriter);
    QCOMPARE(record.entries.value(u"Meise"_s).asked, perWriter);
    // Half of the 60 passes, those with an even number, took Meise for Drossel, so 30 are
    // expected.
    QCOMPARE(record.entries.value(u"Meise"_s).takenFor.value(u"Drossel"_s), perWriter / 2);
    // One round per update makes 120. This holds only while maxRounds is at least that, as older
    // rounds are dropped beyond it.
    QCOMPARE(record.rounds.size(), 2 * perWriter);
    // The lock file begins with a dot and counts as hidden on Unix, so it is listed only with the
    // Hidden flag.
    const QStringList left = QDir(dir.path() + u"/Lernstand"_s).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(left, (QStringList{u".sperre"_s, u"Anna.txt"_s})); // no temporary file stays beside the lock
}

void TestLearningRecord::retrySelection()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    Exercise exercise{Folders(folder, folder)};
    QVERIFY(QDir(folder).mkpath(u"Fotos"_s));
    const auto entry = [&](int n, const QString& name, bool picture) {
        exercise.setNumber(n);
        exercise.setName(n, name);
        // The path is stored with a backslash while the image is saved with a slash, so finding
        // the picture has to work with the Windows spelling on other systems too.
        exercise.setPicturePath(n, u"Fotos\\%1.png"_s.arg(n));
        if (picture)
            QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(folder + u"Fotos/%1.png"_s.arg(n)));
    };
    entry(1, u"Amsel"_s, true);
    entry(2, u"Meise"_s, false); // no picture any more: cannot be asked
    entry(3, u"Fink"_s, true);
    entry(4, u"Amsel"_s, true); // the same name again: asked once, by its first row
    entry(30, u"Drossel"_s, true);
    const QStringList missed{u"Drossel"_s, u"Meise"_s, u"Amsel"_s, u"Gone"_s};
    // The rows follow the order of the misses, not of the table: Drossel in row 30 comes before
    // Amsel in row 1. Gone has no row and is skipped.
    QCOMPARE(retryRows(missed, exercise), (QList<int>{30, 1}));
}

void TestLearningRecord::retryRoundEnds_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("answers"); // r = right, w = wrong, in order
    QTest::addColumn<QList<int>>("asked");
    QTest::newRow("all right at once") << QList<int>{5, 7} << u"rr"_s << QList<int>{5, 7};
    // Row 5 is missed and goes to the end of the queue, so 7 and 9 come first and 5 is asked a
    // second time.
    QTest::newRow("a miss comes again after the others") << QList<int>{5, 7, 9} << u"wrrr"_s << QList<int>{5, 7, 9, 5};
    QTest::newRow("one entry missed twice") << QList<int>{5} << u"wwr"_s << QList<int>{5, 5, 5};
}

void TestLearningRecord::retryRoundEnds()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, answers);
    QFETCH(QList<int>, asked);
    RetryRound round(rows);
    QList<int> seen;
    for (const QChar a : answers) {
        QVERIFY(round.isActive());
        // The row has to be noted before answering, because answer() moves on to the next one.
        seen << round.current();
        round.answer(a == u'r');
    }
    QCOMPARE(seen, asked);
    QVERIFY(!round.isActive());
    // 0 means that no row is left to ask.
    QCOMPARE(round.current(), 0);
    round.answer(false); // after the end nothing comes back
    QVERIFY(!round.isActive());
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Program name, switch, path, count and entry name make five arguments. This check comes
    // before the tests, as a child that ran them would start children of its own.
    if (args.size() == 5 && args[1] == u"--schreiber"_s)
        return runWriter(args[2], args[3].toInt(), args[4]);
    TestLearningRecord test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_learningrecord_core.moc"
