// Making many entries at once from a folder of pictures (and sounds of the same names): what a
// folder offers, where its files are copied to, and the copy of one entry, which may run on any
// thread.
#pragma once

#include "exercise/folders.h"

#include <QList>
#include <QString>
#include <QStringList>

class Exercise;

namespace folderimport {

// A picture that can become an entry, with the sound of the same name if there is one.
struct Candidate
{
    QString name;    // from the file name, as the entry is offered
    QString picture; // local, absolute
    QString sound;   // local, absolute; empty when none
};

// A file that is not taken, and why (German).
struct Skipped
{
    QString file; // its name as it lies in the folder
    QString reason;
};

struct Content
{
    QList<Candidate> candidates; // in natural file-name order ("Bild 2" before "Bild 10")
    QList<Skipped> skipped;      // in the same order
};

// Every entry of the folder: each regular file of the picture dialog's formats is a candidate,
// paired with a sound of the sound dialog's types and the same name (letter case ignored).
// Folders, pipes and devices, files that cannot be read and links leading outside the folder are
// skipped with their reason.
Content readFolder(const QString& localFolder);
// The same for files given one by one (dropped onto the table); a sound is paired among them.
Content readFiles(const QStringList& localFiles);

// The entry name of a file: its name without the extension, underscores and hyphens turned into
// spaces, everything else kept.
QString entryName(const QString& fileName);
// Natural order of file names: digit runs compare by value, letter case second.
bool naturallyBefore(const QString& a, const QString& b);

// The first row an import fills: the one after the last row that has a name or a picture.
int firstFreeRow(const Exercise& exercise);
// How many entries still fit from that row on.
int placesLeft(const Exercise& exercise);

enum class Clashes {
    KeepBoth, // the new file gets a new name: "Amsel (2).jpg"
    Replace,  // the new file replaces the one of the same name
};

// One entry to take: its name and, for the picture and the sound, the source, the local target
// and the stored path the cell receives.
struct Job
{
    QString name;
    QString picture, pictureTarget, pictureStored;
    QString sound, soundTarget, soundStored; // empty without a sound
};

// How many candidates' pictures or sounds would meet a file of the same name in the topic's folders.
int clashCount(const QList<Candidate>& candidates, const Folders& folders, const QString& topic);
// Where each candidate's files go. Names that would split a stored path (a backslash) or break its
// line are made harmless; two files of the batch never get the same target.
QList<Job> plan(const QList<Candidate>& candidates, const Folders& folders, const QString& topic, Clashes clashes);

struct Outcome
{
    bool taken = false; // the picture is there: the entry is filled
    bool hasSound = false;
    QString problem; // German; why it was not taken, or what went wrong beside it
};
// Copies the picture (keeping its modification time), rewrites a large JPEG at its target size,
// copies the sound. Touches no shared state: safe on any thread.
Outcome runJob(const Job& job);

// The file names of both copies' extensions the dialogs offer.
bool isPictureFile(const QString& fileName);
bool isSoundFile(const QString& fileName);

} // namespace folderimport
