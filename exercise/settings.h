// The program's few settings, kept in the optional file Namfindel.ini (in the program folder of a
// portable copy, else the user's and the system's) and read once at start. A missing file or key,
// or a value that cannot be used, means the default. The practice options are also written back,
// from the settings window.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

// When the name board shows a hovered entry's name.
enum class NameReveal { AfterTwoSeconds, AfterThreeSeconds, OnClick };

// How the games help a child who cannot read yet. The defaults are the games as they always were.
struct PracticeOptions
{
    bool speakNames = false; // the named entry's sound plays with each new name
    bool feedback = false;   // a green or red frame and a sound after each choice
    NameReveal nameReveal = NameReveal::AfterThreeSeconds;
    bool waitForSound = false; // the board's next wait starts only once the entry's sound is over
    bool askPlayer = false;    // "Wer spielt?": a player chosen once in a run, with a learning record
    QString overviewPin = {};  // "Übersicht" behind a PIN: its salted hash (pinText), empty for none
    bool operator==(const PracticeOptions&) const = default;
};

struct AppSettings
{
    QString homePage;     // web address, file URL or local path opened by "Homepage"
    quint32 scrambleSeed; // seed of the score file scrambler
    PracticeOptions practice = {};
};

namespace settings {
inline const QString fileName = QStringLiteral("Namfindel.ini");
inline const QString homePageKey = QStringLiteral("Homepage");
inline const QString scrambleSeedKey = QStringLiteral("ScoreSeed");
inline constexpr quint32 defaultScrambleSeed = 8101964u;
inline const QString speakNamesKey = QStringLiteral("NamenVorsprechen");
inline const QString feedbackKey = QStringLiteral("Rueckmeldung");
inline const QString nameRevealKey = QStringLiteral("NameZeigen");
inline const QString waitForSoundKey = QStringLiteral("TonAbwarten");
inline const QString askPlayerKey = QStringLiteral("WerSpielt");
// Written only once a PIN was set; "nein" then stands for none, so the user's file still wins.
inline const QString overviewPinKey = QStringLiteral("UebersichtPIN");
// The manual installed beside the program, so the button works without a network.
inline const QString manualFileName = QStringLiteral("Anleitung.html");

// The defaults, for a program in `programFolder` (with its trailing separator).
AppSettings defaults(const QString& programFolder);
AppSettings load(const QString& programFolder);
// The settings from `files`, the first one winning per key; the defaults for the manual in
// `shareFolder` (with its trailing separator).
AppSettings load(const QStringList& files, const QString& shareFolder);

// Writes the practice options into the settings file `path`, replacing it atomically; its folder
// is made when missing. Every other line stays as it was, byte for byte; a key already there keeps
// its place. False with a German reason when the file cannot be read or written; the file is then
// unchanged.
bool savePractice(const QString& path, const PracticeOptions& options, QString* error);

// The text a value is stored as ("ja", "nein", "2", "3", "Klick") and back; an unknown text gives
// `fallback`.
QString storedText(bool on);
QString storedText(NameReveal reveal);
bool flagFromText(const QString& text, bool fallback);
NameReveal revealFromText(const QString& text, NameReveal fallback);
// The PIN as it is stored: `salt` (16 hexadecimal digits), ':' and the SHA-256 of salt, ':' and
// the PIN, in hexadecimal. A copied settings file does not tell the PIN, nor do two files that
// hold the same one look alike.
QString pinText(const QString& pin, const QString& salt);
bool pinMatches(const QString& pin, const QString& stored);
// A stored PIN, "nein" for none; any other text gives `fallback`.
QString pinFromText(const QString& text, const QString& fallback);

// The address to open for a home page setting: a URL with a scheme as it is, an absolute local
// path as a file URL, "www." + host as an https address, any other relative path as a file below
// the program folder.
QUrl homePageUrl(const QString& homePage, const QString& programFolder);
} // namespace settings
