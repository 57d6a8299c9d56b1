// The learning record: its file names, its text and its safe replacement.
#include "learningrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <QThread>
#include <QVarLengthArray>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace learningrecord {

namespace {

// First line of each file written. fromBytes compares the whole line, so changing this text makes
// existing files count as damaged and be set aside.
const QByteArray kHeader = "Namfindel-Lernstand 1";
const QString kSuffix = QStringLiteral(".txt");

// Shared by encodeName, which leaves these characters as they are, and decodeName, which accepts
// no others outside %XX. '%' must stay out of the set, since it starts an escape; changing the set
// changes the file names that existing players map to.
bool keptInName(char32_t c)
{
    return QChar::isLetter(c) || QChar::isDigit(c) || c == U' ' || c == U'-' || c == U'_';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1; // lower case is never written, so it cannot be read either: one name, one file
}

// Fields are separated by tabs; a name may hold anything, so backslash, tab and line ends are escaped.
QByteArray escaped(const QString& text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Undoes escaped(). Fails on a backslash at the end of the field, on an unknown escape and on
// invalid UTF-8; after a failure *text may already have been overwritten.
bool unescaped(QByteArrayView field, QString* text)
{
    // Most fields are plain ASCII: no escape to undo, nothing to check.
    if (std::all_of(field.begin(), field.end(), [](char c) { return c != '\\' && uchar(c) < 0x80; })) {
        *text = QString::fromLatin1(field.data(), field.size());
        return true;
    }
    QByteArray raw;
    raw.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c != '\\') {
            raw += c;
            continue;
        }
        // Steps onto the character after the backslash; a backslash in last place has none.
        if (++i == field.size())
            return false;
        switch (field[i]) {
        case '\\':
            raw += '\\';
            break;
        case 't':
            raw += '\t';
            break;
        case 'n':
            raw += '\n';
            break;
        case 'r':
            raw += '\r';
            break;
        default:
            return false;
        }
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = decode(raw);
    return !decode.hasError();
}

// An empty field, other text or a value too large for int leaves ok false. toInt would accept a
// leading plus sign, which the writer never produces, so that is refused separately.
bool number(QByteArrayView field, int* value)
{
    bool ok = false;
    *value = QByteArray(field.data(), field.size()).toInt(&ok);
    return ok && *value >= 0 && !field.startsWith('+');
}

// Each entry line comes before its own "Verwechselt" lines, because readLine looks the entry up
// when it meets them. The order of the fields must match the indexes in readLine.
QByteArray entryLines(const Record& record)
{
    QByteArray out;
    for (auto it = record.entries.cbegin(); it != record.entries.cend(); ++it) {
        const EntryStats& e = it.value();
        out += "Eintrag\t" + escaped(it.key()) + '\t' + QByteArray::number(e.asked) + '\t' +
               QByteArray::number(e.right) + '\t' + QByteArray::number(e.wrong) + '\t' +
               QByteArray::number(e.revealed) + '\t' + QByteArray::number(e.memoryClicks) + '\t' +
               QByteArray::number(e.memoryPairs) + '\t' + escaped(e.lastDate) + '\n';
        for (auto t = e.takenFor.cbegin(); t != e.takenFor.cend(); ++t)
            out += "Verwechselt\t" + escaped(it.key()) + '\t' + escaped(t.key()) + '\t' +
                   QByteArray::number(t.value()) + '\n';
    }
    return out;
}

// The missed names come last because their number varies: six fixed fields, then one field per
// name.
QByteArray roundLine(const Round& r)
{
    QByteArray line = "Runde\t" + escaped(r.date) + '\t' + escaped(r.game) + '\t' + (r.retry ? "1" : "0") + '\t' +
                      QByteArray::number(r.asked) + '\t' + QByteArray::number(r.right);
    for (const QString& name : r.missed)
        line += '\t' + escaped(name);
    return line + '\n';
}

// Takes one line without its line end. An unknown tag, a wrong number of fields, a repeated entry
// or a bad value returns false, and fromBytes then rejects the whole file.
bool readLine(QByteArrayView line, Record* record)
{
    // Splitting at every tab is enough, since escaped() has turned tabs inside names into a
    // backslash and a 't'. For "a<tab>b" the first pass takes "a" and moves to 2, the second finds
    // no tab and takes the rest. A tab at the end yields one more, empty field.
    QVarLengthArray<QByteArrayView, 16> f;
    qsizetype at = 0;
    for (;;) {
        const qsizetype tab = line.indexOf('\t', at);
        f.append(line.sliced(at, (tab < 0 ? line.size() : tab) - at));
        if (tab < 0)
            break;
        at = tab + 1;
    }
    if (f[0] == "Eintrag" && f.size() == 9) {
        QString name;
        EntryStats e;
        if (!unescaped(f[1], &name) || name.isEmpty() || record->entries.contains(name) || !number(f[2], &e.asked) ||
            !number(f[3], &e.right) || !number(f[4], &e.wrong) || !number(f[5], &e.revealed) ||
            !number(f[6], &e.memoryClicks) || !number(f[7], &e.memoryPairs) || !unescaped(f[8], &e.lastDate))
            return false;
        record->entries.insert(name, e);
        return true;
    }
    if (f[0] == "Verwechselt" && f.size() == 4) {
        QString name, other;
        int count = 0;
        if (!unescaped(f[1], &name) || !unescaped(f[2], &other) || !number(f[3], &count))
            return false;
        // The iterator is needed to add to the entry in place; a pair of names listed twice is
        // refused rather than added up.
        const auto it = record->entries.find(name); // always after its entry
        if (it == record->entries.end() || it->takenFor.contains(other))
            return false;
        it->takenFor.insert(other, count);
        return true;
    }
    if (f[0] == "Runde" && f.size() >= 6) {
        Round r;
        if (!unescaped(f[1], &r.date) || !unescaped(f[2], &r.game) || (f[3] != "0" && f[3] != "1") ||
            !number(f[4], &r.asked) || !number(f[5], &r.right))
            return false;
        r.retry = f[3] == "1";
        for (qsizetype i = 6; i < f.size(); ++i) {
            QString name;
            if (!unescaped(f[i], &name))
                return false;
            r.missed << name;
        }
        record->rounds.append(r);
        return true;
    }
    return false;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Held while a record is read, changed and replaced. The system lets go of it when the program
// ends, however it ends, so no stale lock can stop a later save; the file itself stays, since a
// program waiting on a removed one would hold a lock nobody else sees.
class FolderLock
{
public:
    explicit FolderLock(const QString& folder)
    {
        // The lock sits on a file of its own because saving replaces the record's file, and a lock
        // on the replaced one would not hold back a program opening the new one. O_CLOEXEC keeps
        // the descriptor from programs started meanwhile, which could otherwise prolong the lock.
        // The folder must already exist.
        m_fd = ::open(QFile::encodeName(folder + QStringLiteral("/.sperre")).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                      0644);
        if (m_fd < 0)
            return;
        // Another program saving takes a few milliseconds; after two seconds the save goes on
        // without the lock, still atomic.
        for (int waited = 0; ::flock(m_fd, LOCK_EX | LOCK_NB) != 0; waited += 2) {
            // Only a lock held elsewhere or an interrupting signal is worth another try; other
            // errors end the wait at once.
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= 2000)
                break;
            QThread::msleep(2);
        }
    }
    // Closing the descriptor also releases the lock, if one was obtained.
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time and end the lock early.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    // Stays negative when the lock file cannot be opened; the caller then carries on without a
    // lock.
    int m_fd = -1;
};

} // namespace

// Goes by code points, so a letter outside the 16-bit range is judged whole. Everything not kept
// becomes the %XX form of its UTF-8 bytes: "A/B" gives "A%2FB", and "€" gives "%E2%82%AC". The
// result therefore contains neither a slash nor a dot.
QString encodeName(const QString& player)
{
    QString out;
    for (const char32_t c : player.toUcs4()) {
        if (keptInName(c)) {
            out += QString::fromUcs4(&c, 1);
            continue;
        }
        // The cast to uchar keeps bytes above 0x7F from turning negative; the padding gives two
        // digits even for small values, as in "%09". Upper case is what hexValue accepts.
        for (const char byte : QString::fromUcs4(&c, 1).toUtf8())
            out += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

// Strict inverse of encodeName: it accepts only what encodeName would write, and leaves *player
// alone on failure.
bool decodeName(const QString& encoded, QString* player)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < encoded.size();) {
        if (encoded[i] != QLatin1Char('%')) {
            // A kept character; anything else would have been written as %XX.
            const char32_t c = encoded.at(i).isHighSurrogate() && i + 1 < encoded.size()
                                   ? QChar::surrogateToUcs4(encoded[i], encoded[i + 1])
                                   : encoded[i].unicode();
            if (!keptInName(c))
                return false;
            // A character above 0xFFFF takes up two QChars, and both must be copied and passed
            // over together.
            const qsizetype width = c > 0xFFFF ? 2 : 1;
            bytes += encoded.mid(i, width).toUtf8();
            i += width;
            continue;
        }
        // Both digits must be there: for "%4", 0 + 2 reaches the size 2 and the name is refused.
        if (i + 2 >= encoded.size())
            return false;
        const int hi = hexValue(encoded[i + 1]);
        const int lo = hexValue(encoded[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        // "C3" gives 12 * 16 + 3 = 195. Bytes are only collected here, since one character may be
        // spread over several %XX groups; decoding waits until all are there.
        bytes += char(hi * 16 + lo);
        i += 3;
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = decode(bytes);
    // Encoding the result again rejects second spellings: "%41" decodes to "A", but "A" is written
    // as "A", so the two differ.
    if (decode.hasError() || name.isEmpty() || encodeName(name) != encoded)
        return false;
    *player = name;
    return true;
}

QString folderOf(const QString& scoreFile)
{
    return scoreFile + QStringLiteral(".lernstand");
}

// Spaces around the name are dropped, so " Anna " and "Anna" share one file. An empty or overlong
// name gives an empty path. The length is measured before encoding, which can turn one character
// into nine or more.
QString fileOf(const QString& scoreFile, const QString& player)
{
    const QString name = player.trimmed();
    if (name.isEmpty() || name.size() > maxPlayerNameLength)
        return {};
    return folderOf(scoreFile) + QLatin1Char('/') + encodeName(name) + kSuffix;
}

QStringList playersBeside(const QString& scoreFile)
{
    QStringList players;
    const QDir folder(folderOf(scoreFile));
    // The pattern passes over the lock file and records set aside, as neither ends in the suffix.
    // The order is that of the encoded file names, and a missing folder gives an empty list.
    for (const QString& file : folder.entryList({QLatin1Char('*') + kSuffix}, QDir::Files, QDir::Name)) {
        QString name;
        if (decodeName(file.chopped(kSuffix.size()), &name))
            players << name;
    }
    return players;
}

// The steps are only noted in order here; add() later turns them into counts, an answer being
// right when chosen equals target.
void Tally::answer(const QString& target, const QString& chosen)
{
    m_steps.append({Step::Answer, target, chosen, 0});
}

void Tally::reveal(const QString& name)
{
    m_steps.append({Step::Reveal, name, {}, 0});
}

void Tally::memoryPair(const QString& name, int clicks)
{
    m_steps.append({Step::MemoryPair, name, {}, clicks});
}

// Each name appears once, in the order of its first wrong answer, even if it was answered
// correctly later.
QStringList Tally::missed() const
{
    QStringList out;
    for (const Step& s : m_steps)
        if (s.kind == Step::Answer && s.chosen != s.name && !out.contains(s.name))
            out << s.name;
    return out;
}

// Example: A answered with A, A answered with B, then B revealed. Entry A gets asked 2, right 1,
// wrong 1 and B once in takenFor; entry B gets revealed 1; the round gets asked 2, right 1 and A
// as missed.
void add(Record& record, const Tally& tally, const QString& date)
{
    Round round{date, tally.game(), tally.retry(), 0, 0, tally.missed()};
    bool answered = false;
    for (const Tally::Step& s : tally.steps()) {
        if (s.name.isEmpty())
            continue;
        // Creates the entry on first mention. A name that was merely chosen by mistake gets none,
        // only a count in the target's takenFor.
        EntryStats& e = record.entries[s.name];
        e.lastDate = date;
        switch (s.kind) {
        case Tally::Step::Answer:
            answered = true;
            ++e.asked;
            ++round.asked;
            if (s.chosen == s.name) {
                ++e.right;
                ++round.right;
            } else {
                ++e.wrong;
                ++e.takenFor[s.chosen];
            }
            break;
        case Tally::Step::Reveal:
            ++e.revealed;
            break;
        case Tally::Step::MemoryPair:
            answered = true;
            // A pair counts as asked and right in the round, but in the entry it touches only the
            // memory counts, so a round's totals need not match the asked counts of its entries.
            e.memoryClicks += s.clicks;
            ++e.memoryPairs;
            ++round.asked;
            ++round.right;
            break;
        }
    }
    // A tally with nothing but reveals still updates the entries, but leaves no round behind.
    if (answered)
        record.rounds.append(round);
}

// Entries are never dropped: if they alone exceed the limit, the result is empty and update()
// reports a failed save. Rounds fill the remaining space. fromBytes enforces the same two limits,
// so both sides must change together.
QByteArray toBytes(const Record& record)
{
    QByteArray out = kHeader + '\n' + entryLines(record);
    if (out.size() > maxFileBytes)
        return {};
    // The newest rounds that fit, in their order.
    QList<QByteArray> kept;
    qsizetype size = out.size();
    for (qsizetype i = record.rounds.size() - 1; i >= 0 && kept.size() < maxRounds; --i) {
        QByteArray line = roundLine(record.rounds[i]);
        // Stops instead of trying shorter, older rounds, so what is kept is an unbroken run of the
        // newest ones.
        if (size + line.size() > maxFileBytes)
            break;
        size += line.size();
        kept.append(std::move(line));
    }
    // The lines were gathered newest first; the file holds them oldest first.
    std::reverse(kept.begin(), kept.end());
    out.reserve(size);
    for (const QByteArray& line : std::as_const(kept))
        out += line;
    return out;
}

// All or nothing: the lines are read into a local record, and *record changes only once everything
// has passed.
bool fromBytes(const QByteArray& bytes, Record* record)
{
    // A missing final line end points to a file cut short. The check also guarantees that each
    // search for a line end below finds one.
    if (bytes.size() > maxFileBytes || !bytes.endsWith('\n'))
        return false;
    Record r;
    const QByteArrayView all(bytes);
    qsizetype at = all.indexOf('\n');
    if (all.first(at) != kHeader)
        return false;
    ++at;
    while (at < all.size()) {
        const qsizetype end = all.indexOf('\n', at);
        if (!readLine(all.sliced(at, end - at), &r))
            return false;
        at = end + 1;
    }
    if (r.rounds.size() > maxRounds)
        return false;
    *record = std::move(r);
    return true;
}

// *record is filled only with Done; otherwise it comes back empty. After NotRead the file still
// lies at its path and must not be overwritten, whereas after NoFile and SetAside the path is free
// for a new record.
Outcome read(const QString& path, Record* record)
{
    *record = {};
    const QFileInfo info(path);
    if (!info.exists())
        return {Outcome::NoFile, {}};
    QByteArray bytes;
    // Checking the size first avoids loading a huge file; a folder at this path counts as damaged
    // too.
    bool damaged = !info.isFile() || info.size() > maxFileBytes;
    if (!damaged) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {
                Outcome::NotRead,
                QStringLiteral("Der Lernstand „%1“ lässt sich nicht lesen. Er wird nicht verändert.").arg(shown(path))};
        bytes = file.readAll(); // one grown meanwhile beyond the limit reads as damaged
        damaged = !fromBytes(bytes, record);
    }
    if (!damaged)
        return {Outcome::Done, {}};
    *record = {};
    // Kept for whoever wants to look at it; the next number when an older one lies there.
    QString aside = path + QStringLiteral(".beschaedigt");
    for (int n = 2; QFileInfo::exists(aside) && n < 1000; ++n)
        aside = path + QStringLiteral(".beschaedigt%1").arg(n);
    // QFile::rename does not overwrite an existing file, so if every number up to 999 is taken it
    // fails and the damaged file stays in place.
    if (!QFile::rename(path, aside))
        return {Outcome::NotRead,
                QStringLiteral("Der Lernstand „%1“ ist beschädigt und lässt sich nicht beiseitelegen. "
                               "Er wird nicht verändert.")
                    .arg(shown(path))};
    return {Outcome::SetAside, QStringLiteral("Der Lernstand „%1“ war beschädigt. Er wurde als „%2“ beiseitegelegt; "
                                              "ein neuer Lernstand beginnt.")
                                   .arg(shown(path), shown(aside))};
}

// The folder comes first, because the lock file lies in it. The lock is held from before the read
// until the function returns, so another program's save cannot slip in between read and commit and
// be lost.
Outcome update(const QString& path, const Tally& tally, const QString& date)
{
    const QString notWritten = QStringLiteral("Der Lernstand „%1“ kann nicht gespeichert werden.").arg(shown(path));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return {Outcome::NotWritten, notWritten};
    const FolderLock lock(folder);
    Record record;
    Outcome outcome = read(path, &record);
    // Going on would replace a file whose contents could not be read or set aside.
    if (outcome.kind == Outcome::NotRead)
        return outcome;
    add(record, tally, date);
    const QByteArray bytes = toBytes(record);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that takes the record's place only on commit, so a
    // failure at any of these steps leaves the previous record as it was.
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {Outcome::NotWritten, notWritten};
    // A first save is an ordinary success. SetAside is passed on unchanged, so that its message
    // reaches the caller even though the new record was written.
    if (outcome.kind == Outcome::NoFile)
        outcome.kind = Outcome::Done;
    return outcome;
}

} // namespace learningrecord
