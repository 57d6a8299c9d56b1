// Reading Namfindel.ini, and writing its practice options back without touching the rest.
#include "settings.h"

#include "exercise/programfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStringList>

#include <array>

namespace settings {

namespace {

// A settings file larger than this is not one the program or a teacher wrote.
constexpr qint64 kMaxFileSize = 256 * 1024;

// The text after "key=" in the top-level or [General] section, as typed. QSettings would take
// the backslashes of a Windows path for escapes ("C:\Lernen" loses its "\L").

QString rawValue(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Lines before the first section header count as general, so a file without any header works.
    bool inGeneral = true;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& rawLine : lines) {
        QString line = QString::fromUtf8(rawLine).trimmed();
        // trimmed() does not take this mark for a space, so it would otherwise stick to the key or
        // hide the '[' of a header.
        if (line.startsWith(QChar(0xFEFF))) // a mark left by an editor
            line = line.mid(1).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGeneral = line.compare(QLatin1String("[General]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Keys are compared with letter case, and the first match returns, so a later duplicate
        // has no effect here.
        if (!inGeneral || eq < 0 || line.left(eq).trimmed() != key)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // One enclosing pair of quotes goes, and nothing inside is unescaped. The size test keeps
        // a lone quote from counting as both ends.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

AppSettings defaults(const QString& programFolder)
{
    return AppSettings{QUrl::fromLocalFile(programFolder + manualFileName).toString(), defaultScrambleSeed};
}

namespace {

// Takes the keys that `path` sets with a usable value into `s`.
void takeFrom(const QString& path, AppSettings& s)
{
    // Leaving early keeps what is already in `s`: the defaults or the values of a file with lower
    // rank.
    if (!QFileInfo(path).isFile())
        return;
    const QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return;
    // An unquoted comma makes QSettings split the value into a list; an address may hold commas.
    const QVariant home = ini.value(homePageKey);
    // Joining restores the comma: a value ending in "a,b" arrives as a list and becomes one text
    // again.
    const QString homeText =
        (home.typeId() == QMetaType::QStringList ? home.toStringList().join(QLatin1Char(',')) : home.toString())
            .trimmed();
    const QString typed = rawValue(path, homePageKey);
    // The raw text is used only when it holds a backslash, where QSettings would have read
    // escapes. An empty value leaves the earlier home page in place.
    if (typed.contains(QLatin1Char('\\')))
        s.homePage = typed;
    else if (!homeText.isEmpty())
        s.homePage = homeText;
    bool ok = false;
    // toUInt refuses an empty text, a minus sign, letters and numbers above 4294967295; `ok` is
    // then false and the earlier seed stays.
    const quint32 seed = ini.value(scrambleSeedKey).toString().trimmed().toUInt(&ok, 10);
    if (ok)
        s.scrambleSeed = seed;
    // Each option passes its present value as the fallback. A missing key reads as an empty text,
    // which none of the parsers knows, so a file changes only the options it names.
    PracticeOptions& o = s.practice;
    o.speakNames = flagFromText(rawValue(path, speakNamesKey), o.speakNames);
    o.feedback = flagFromText(rawValue(path, feedbackKey), o.feedback);
    o.nameReveal = revealFromText(rawValue(path, nameRevealKey), o.nameReveal);
    o.waitForSound = flagFromText(rawValue(path, waitForSoundKey), o.waitForSound);
    o.askPlayer = flagFromText(rawValue(path, askPlayerKey), o.askPlayer);
    o.overviewPin = pinFromText(rawValue(path, overviewPinKey), o.overviewPin);
}

} // namespace

AppSettings load(const QString& programFolder)
{
    return load(QStringList{programFolder + fileName}, programFolder);
}

AppSettings load(const QStringList& files, const QString& shareFolder)
{
    AppSettings s = defaults(shareFolder);
    // The last file first, so that each earlier one overrides the keys it sets.
    for (auto it = files.crbegin(); it != files.crend(); ++it)
        takeFrom(*it, s);
    return s;
}

QString storedText(bool on)
{
    return on ? QStringLiteral("ja") : QStringLiteral("nein");
}

QString storedText(NameReveal reveal)
{
    switch (reveal) {
    case NameReveal::AfterTwoSeconds:
        return QStringLiteral("2");
    // Leaves the switch for the return below it, which also serves a value outside the
    // enumeration.
    case NameReveal::AfterThreeSeconds:
        break;
    case NameReveal::OnClick:
        return QStringLiteral("Klick");
    }
    return QStringLiteral("3");
}

bool flagFromText(const QString& text, bool fallback)
{
    const QString t = text.trimmed().toLower();
    if (t == u"ja" || t == u"1" || t == u"true" || t == u"an")
        return true;
    if (t == u"nein" || t == u"0" || t == u"false" || t == u"aus")
        return false;
    return fallback;
}

NameReveal revealFromText(const QString& text, NameReveal fallback)
{
    // Lower case on this side lets the stored "Klick" match "klick" when it is read back.
    const QString t = text.trimmed().toLower();
    if (t == u"2")
        return NameReveal::AfterTwoSeconds;
    if (t == u"3")
        return NameReveal::AfterThreeSeconds;
    if (t == u"klick")
        return NameReveal::OnClick;
    return fallback;
}

namespace {

// One line of the file with its own line end, so that what is not ours is written back as read.
struct Line
{
    QByteArray text;
    QByteArray end;
};

// Joining text and end of every line gives the input back exactly. "a\r\nb" becomes "a" with
// "\r\n" and "b" with an empty end; a final line end adds no empty line after it.
QList<Line> splitLines(const QByteArray& bytes)
{
    QList<Line> lines;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', at);
        if (nl < 0) {
            lines.append({bytes.mid(at), {}});
            break;
        }
        // The test nl > at comes first because on an empty line the byte before nl belongs to the
        // line before, or lies ahead of the buffer.
        const qsizetype textEnd = nl > at && bytes[nl - 1] == '\r' ? nl - 1 : nl;
        lines.append({bytes.mid(at, textEnd - at), bytes.mid(textEnd, nl + 1 - textEnd)});
        at = nl + 1;
    }
    return lines;
}

// Finds the key by the same steps as rawValue, so the lines savePractice replaces are those that
// loading would read. A line without '=' gives an empty key, which equals none of the option keys.
QString keyOf(const QByteArray& line)
{
    QString text = QString::fromUtf8(line).trimmed();
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1).trimmed();
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : text.left(eq).trimmed();
}

bool isSectionHeader(const QByteArray& line)
{
    return line.trimmed().startsWith('[');
}

bool isGeneralHeader(const QByteArray& line)
{
    return QString::fromUtf8(line.trimmed()).compare(QLatin1String("[General]"), Qt::CaseInsensitive) == 0;
}

QString unwritable(const QString& path)
{
    return QStringLiteral("Die Einstellungen können nicht gespeichert werden: Die Datei „%1“ lässt sich nicht "
                          "schreiben.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

bool savePractice(const QString& path, const PracticeOptions& options, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Stays empty when there is no file yet; the steps below then produce a file holding just the
    // options.
    QByteArray bytes;
    if (QFileInfo::exists(path)) {
        QFile in(path);
        if (!QFileInfo(path).isFile() || !in.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("Die Einstellungen können nicht gespeichert werden: Die Datei „%1“ lässt "
                                       "sich nicht lesen.")
                            .arg(QDir::toNativeSeparators(path)));
        if (in.size() > kMaxFileSize)
            return fail(QStringLiteral("Die Einstellungen werden nicht gespeichert: Die Datei „%1“ ist zu groß für "
                                       "eine Einstellungsdatei.")
                            .arg(QDir::toNativeSeparators(path)));
        bytes = in.readAll();
    }
    // The order here is the order in which missing keys are added. The PIN must stay last, because
    // pinIndex is taken from the size.
    const std::array<std::pair<QString, QString>, 6> values = {{
        {speakNamesKey, storedText(options.speakNames)},
        {feedbackKey, storedText(options.feedback)},
        {nameRevealKey, storedText(options.nameReveal)},
        {waitForSoundKey, storedText(options.waitForSound)},
        {askPlayerKey, storedText(options.askPlayer)},
        {overviewPinKey, options.overviewPin.isEmpty() ? QStringLiteral("nein") : options.overviewPin},
    }};
    const size_t pinIndex = values.size() - 1;
    QList<Line> lines = splitLines(bytes);
    // One "\r\n" anywhere makes the added lines use it too. Replaced lines keep their own end.
    const QByteArray newline = bytes.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    std::array<bool, values.size()> written{};
    bool inGeneral = true;
    qsizetype insertAt = -1; // after the last line of a general part
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        if (isSectionHeader(line.text)) {
            inGeneral = isGeneralHeader(line.text);
            if (inGeneral)
                insertAt = i + 1;
            continue;
        }
        if (!inGeneral)
            continue;
        // Blank lines do not move the mark, so new keys land before the gap ahead of the next
        // section. With "[General]", "Homepage=x", a blank line and "[Other]", insertAt ends at 2,
        // right after the home page.
        if (!line.text.trimmed().isEmpty())
            insertAt = i + 1;
        const QString key = keyOf(line.text);
        // Every occurrence of a key is rewritten, duplicates too, so the first one, which loading
        // takes, is sure to hold the new value.
        for (size_t k = 0; k < values.size(); ++k) {
            if (key == values[k].first) {
                line.text = (values[k].first + QLatin1Char('=') + values[k].second).toUtf8();
                written[k] = true;
            }
        }
    }
    // No general part was found: the file is empty or opens with another section. At the very top
    // the new keys still come before any header and so count as general.
    if (insertAt < 0)
        insertAt = 0;
    // A last line without its line end gets one before anything follows it.
    if (insertAt > 0 && lines[insertAt - 1].end.isEmpty())
        lines[insertAt - 1].end = newline;
    QList<Line> added;
    for (size_t k = 0; k < values.size(); ++k)
        if (!written[k] && (k != pinIndex || !options.overviewPin.isEmpty()))
            added.append({(values[k].first + QLatin1Char('=') + values[k].second).toUtf8(), newline});
    for (qsizetype k = 0; k < added.size(); ++k)
        lines.insert(insertAt + k, added[k]);

    QByteArray out;
    for (const Line& line : std::as_const(lines))
        out += line.text + line.end;
    // The user's settings folder does not exist before the first save.
    QSaveFile file(path);
    // The order matters: the folder must exist before QSaveFile can open its temporary file there,
    // and only commit() puts that in place of the old one. Comparing the written count catches a
    // short write before the commit.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(out) != out.size() || !file.commit())
        return fail(unwritable(path));
    return true;
}

QString pinText(const QString& pin, const QString& salt)
{
    const QByteArray hash =
        QCryptographicHash::hash((salt + QLatin1Char(':') + pin).toUtf8(), QCryptographicHash::Sha256);
    // The salt goes in front in plain form because pinMatches needs it to compute the same hash
    // again.
    return salt + QLatin1Char(':') + QString::fromLatin1(hash.toHex());
}

bool pinMatches(const QString& pin, const QString& stored)
{
    const qsizetype colon = stored.indexOf(QLatin1Char(':'));
    // An empty stored text has no colon, so indexOf gives -1 and no PIN matches, not even an empty
    // one. Otherwise the whole text is rebuilt from the salt and compared.
    return colon > 0 && pinText(pin, stored.left(colon)) == stored;
}

QString pinFromText(const QString& text, const QString& fallback)
{
    const QString t = text.trimmed();
    // "nein" returns an empty PIN and not the fallback, so a file of higher rank can switch off a
    // PIN set by a lower one.
    if (t.compare(QLatin1String("nein"), Qt::CaseInsensitive) == 0)
        return {};
    // Lower case only, as toHex() writes it. A damaged or shortened entry does not match and
    // leaves the earlier PIN in force.
    static const QRegularExpression stored(QStringLiteral("^[0-9a-f]{16}:[0-9a-f]{64}$"));
    return stored.match(t).hasMatch() ? t : fallback;
}

QUrl homePageUrl(const QString& homePage, const QString& programFolder)
{
    const QString text = homePage.trimmed();
    // Must come before the URL is parsed: on Windows, "C:\Lernen" would otherwise be read as an
    // address with the scheme "c".
    if (QDir::isAbsolutePath(text))
        return QUrl::fromLocalFile(QDir::fromNativeSeparators(text));
    const QUrl url(text);
    // A scheme of one letter is taken for a drive, so "D:x" is not opened as a web address.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    // Without a scheme, QUrl takes the host for a relative path, so the scheme has to be put in
    // front before parsing.
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("https://") + text);
    return QUrl::fromLocalFile(programfolder::resolve(programFolder, text));
}

} // namespace settings
