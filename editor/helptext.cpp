// Texts, fonts and file form of the information panels.
#include "helptext.h"

#include "exercise/programfolder.h"

#include <QStringDecoder>
#include <QStringList>

namespace helptext {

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
    return QColor(0xBF, 0xCD, 0xDB); // the Windows default for inactive captions
}

QString rightsFolder(const QString& programFolder, const QString& topic)
{
    return programfolder::resolve(programFolder, programfolder::picturesFolder + topic);
}

QString rightsFilePath(const QString& programFolder, const QString& topic)
{
    QString folder = rightsFolder(programFolder, topic);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + rightsFileName;
}

QByteArray systemLineBreak()
{
#ifdef Q_OS_WIN
    return QByteArrayLiteral("\r\n");
#else
    return QByteArrayLiteral("\n");
#endif
}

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

QString rightsTextFromFile(const QByteArray& bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    auto decode = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(b);
    if (decode.hasError())
        text = QString::fromLatin1(b);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace helptext
