// Texts, fonts and file form of the information panels.
#include "helptext.h"

#include "exercise/folders.h"

#include <QStringDecoder>
#include <QStringList>

namespace helptext {

// Supplies the wording, fonts and colour of the help and rights panels, and converts the rights
// notice between panel text and file bytes. In memory lines are separated by a bare \n;
// rightsFileBytes() ends each line with the given break, and rightsTextFromFile() undoes this,
// whichever line breaks it meets. The notice's path is derived from the topic's picture folder. No
// state is kept between calls.
QString helpText()
{
    return QStringLiteral(
        "Was soll diese Programm?\n"
        "\tGute Artenkenntnisse sind bei Kindern sehr erwünscht.\n"
        "\tDieses Programm hilft, solche Kenntnisse für jedes beliebige Gebiet spielerisch zu entwickeln und zu "
        "vertiefen.\n"
        "\n"
        "Wie soll das Programm bedient werden?\n"
        "\tSammle zuerst Bilder der gewünschten Objekte in einem beliebigen, vorläufigen Ordner; diese Dateien\n"
        "\twerden später nicht mehr gebraucht. Am meisten lernst du, wenn du die Objekte selbst fotografierst.\n"
        "\tBei Bildern aus dem Internet achte bitte auf die Urheberrechte.\n"
        "\t25 bis 30 Fotos reichen für eine Übung. Das Programm hat drei Seiten mit je 24 Fotos,\n"
        "\thöchstens 72 Objekte sind also möglich.\n"
        "\tDie Ordner, die das Programm anlegt, dürfen nicht umbenannt oder verschoben werden.\n"
        "\tBilder, die nicht im JPEG-Format vorliegen, wandelst du am besten mit einem Bildbearbeitungsprogramm um.\n"
        "\tJPEG-Bilder werden automatisch verkleinert und brauchen im automatisch angelegten Ordner [Fotos]\n"
        "\tweniger Platz. Besonders schön wirken GIF-Dateien, deren durchsichtiger Hintergrund die Objekte "
        "freistellt.\n"
        "\n"
        "Jetzt geht es aber los:\n"
        "\t1. Das Programm läuft bereits.\n"
        "\t2. Lege das Thema fest, zum Beispiel Bäume, Gräser, Vögel oder Motorräder.\n"
        "\t    Achtung: Das Feld [Thema] ist nur bei der Nummer 1 aktiv.\n"
        "\t3. Gib die Namen ein und lade die passenden Bilder. Wenn du magst, füge Sounddateien hinzu\n"
        "\t    (am besten im wav-Format).\n"
        "\t4. Speichere die Übung als *.ueb-Datei.\n"
        "\t5. Fertig! Viel Spaß und Erfolg beim Üben!\n"
        "\n"
        "\tÜbungsdateien lassen sich speichern, ändern und wieder laden. So dient das Programm zwei Zwecken:\n"
        "\tdem Erstellen von Übungsdateien und dem Üben mit ihnen, klassisch zwischen Lehrer und Schüler.\n"
        "\tBeide können aber auch ein und dieselbe Person sein, etwa beim Lernen von Vokabeln.\n"
        "\tUnd schon beim Erstellen einer Übung lernt man das Thema kennen.\n"
        "\n"
        "Hierarchie des Übens:\n"
        "\t1. [Lerne die Namen]: Sprich oder denke die Namen, bevor sie angezeigt werden.\n"
        "\t2. [Multiple Choice]: Drei Bilder zur Auswahl bringen viele Erfolgserlebnisse.\n"
        "\t3. [Lernspiele]: Hier zeigt sich der wahre Experte.");
}

QString defaultRightsNotice()
{
    // The path in the last sentence is fixed wording: it does not follow rightsFilePath() or
    // rightsFileName, so a change there has to be repeated here.
    return QStringLiteral(
        "Urheberrechte\n"
        "\n"
        "Die Bilder und Sounds dieser Übung stammen aus folgenden Quellen:\n"
        "\n"
        "Bitte hier für jedes Bild und jeden Sound angeben, woher es stammt: eigenes Foto, Name des Urhebers, "
        "Internetadresse und Lizenz (zum Beispiel CC BY-SA 4.0).\n"
        "\n"
        "Bild oder Sound:\n"
        "Quelle:\n"
        "Urheber:\n"
        "Lizenz:\n"
        "\n"
        "Bilder und Sounds aus dem Internet dürfen nur verwendet werden, wenn ihre Lizenz das erlaubt. "
        "Eigene Fotos sind immer die beste Wahl.\n"
        "\n"
        "Dieser Text wird beim Ausblenden im Bilderordner des Themas gespeichert (Fotos\\Thema\\Urheberrechte.txt) "
        "und reist mit den Bildern mit.");
}

// The size is in pixels, not points, so it does not vary with the screen's DPI setting.
static QFont arial(int pixels)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    return f;
}

QFont helpFont()
{
    return arial(15);
}

QFont rightsFont()
{
    return arial(16);
}

QColor helpBackground()
{
    return QColor(0xD7, 0xE4, 0xF2); // the Windows default for the gradient of inactive captions
}

// The notice shares the folder of the topic's pictures, so copying that folder takes it along.
QString rightsFolder(const Folders& folders, const QString& topic)
{
    return folders.picturesOf(topic);
}

QString rightsFilePath(const Folders& folders, const QString& topic)
{
    QString folder = rightsFolder(folders, topic);
    // Adds the separator only when it is missing, so the path is right whether or not the folder
    // comes with a trailing slash.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + rightsFileName;
}

// Chosen when the program is built, not at run time.
QByteArray systemLineBreak()
{
#ifdef Q_OS_WIN
    return QByteArrayLiteral("\r\n");
#else
    return QByteArrayLiteral("\n");
#endif
}

// The last line gets a break too: "a\nb" with \r\n becomes "a\r\nb\r\n". A text ending in \n gives
// an empty last piece and thus one more break, which keeps the round trip exact. Empty text gives
// no bytes at all, not a lone break.
QByteArray rightsFileBytes(const QString& text, const QByteArray& lineBreak)
{
    if (text.isEmpty())
        return {};
    QByteArray bytes;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += lineBreak;
    }
    return bytes;
}

namespace {

// Windows-1252, the code page of a German Windows editor: Latin-1 except for 0x80 to 0x9F, which
// hold quotation marks, dashes, the euro sign and a few letters. The five unused places stay the
// control characters Windows reads them as.
QString fromWindows1252(const QByteArray& bytes)
{
    // Indexed by byte minus 0x80, so the order and the 32 entries must stay: byte 0x93 reads entry
    // 19.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    // Each byte gives exactly one character, so the length is known beforehand and the loop fills
    // every uninitialized place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        // char may be signed; without the cast, bytes from 0x80 up could be negative and miss the
        // range test.
        const uchar b = uchar(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(high[b - 0x80]) : QChar(b);
    }
    return text;
}

} // namespace

QString rightsTextFromFile(const QByteArray& bytes)
{
    QByteArray b = bytes;
    // The mark is removed before decoding, so the Windows-1252 fallback does not turn it into
    // three visible characters.
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a further call.
    auto decode = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(b);
    // Must follow the assignment to text, as that is where the conversion takes place. A
    // Windows-1252 "Gräser" holds 0xE4 followed by "s", which is invalid UTF-8, so all the bytes
    // are decoded again by the fallback.
    if (decode.hasError())
        text = fromWindows1252(b);
    // Pairs go first: replacing single \r beforehand would turn each \r\n into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Takes off only the one break that rightsFileBytes() adds, so blank lines the user left at
    // the end survive.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace helptext
