// The texts of the information panels: the built-in help, the default rights notice, their
// fonts and colours, and the rights text file as the notice stores it.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>

class Folders;

namespace helptext {

QString helpText();
QString defaultRightsNotice();

QFont helpFont();   // Arial, 15 pixels
QFont rightsFont(); // Arial, 16 pixels
// The gradient colour of inactive window captions, behind the help text.
QColor helpBackground();

// The rights text file of a topic below the program folder, in local form; with an empty topic
// it lies directly in the picture folder.
QString rightsFolder(const Folders& folders, const QString& topic);
QString rightsFilePath(const Folders& folders, const QString& topic);
inline const QString rightsFileName = QStringLiteral("Urheberrechte.txt");

// The system's line break, which ends every line of the rights text file.
QByteArray systemLineBreak();
// The notice's text as file bytes: UTF-8, one line per line of the text, each ended by
// `lineBreak`; an empty notice is an empty file.
QByteArray rightsFileBytes(const QString& text, const QByteArray& lineBreak = systemLineBreak());
// A rights text file as the notice's text: CR LF, CR or LF end a line, a line end at the very
// end makes no further line; a UTF-8 mark is dropped, and bytes that are not UTF-8 (an older
// file in the Windows code page) are read as Windows-1252.
QString rightsTextFromFile(const QByteArray& bytes);

} // namespace helptext
