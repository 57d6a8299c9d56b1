// The exercise: its table of 73 rows by 4 columns, the topic as typed, where its files live, and
// the rules around them (the path rule, the usable-entry rule, the copy between the topic and
// the title cell). The editor writes it through the typed setters; the practice windows read it
// live and keep no copy.
#pragma once

#include "exercise/folders.h"
#include "exercise/grid.h"

#include <QList>
#include <QString>

class Exercise
{
public:
    static constexpr int maxEntries = 72;
    static constexpr int titleRow = 0;
    static constexpr int rowCount = maxEntries + 1;
    enum Column { NumberColumn = 0, NameColumn = 1, PictureColumn = 2, SoundColumn = 3 };
    static constexpr int columnCount = 4;

    explicit Exercise(Folders folders);
    Exercise(const Exercise&) = delete;
    Exercise& operator=(const Exercise&) = delete;

    const Folders& folders() const { return m_folders; }

    // The topic as typed into the topic field. It reaches the title cell only by the copy rules
    // below, so the two may differ.
    QString topic() const { return m_topic; }
    void setTopic(const QString& topic) { m_topic = topic; }
    // The topic of the title row (column 1 of row 0), as a file gave it or the copy wrote it.
    QString titleTopic() const { return m_table.cell(NameColumn, titleRow); }
    // A key released in the topic field: the title cell takes the topic.
    void copyTopicToTitle();
    // After a load: the topic takes the title cell.
    void takeTopicFromTitle() { m_topic = titleTopic(); }

    // Entry 1..72; any other number, or an entry beyond the table, reads as empty.
    QString number(int entry) const; // the number cell as stored
    QString name(int entry) const;
    QString picturePath(int entry) const; // stored form
    QString soundPath(int entry) const;   // stored form

    // Writing an entry's cells. A row beyond a short table loaded from a file grows it, so that
    // nothing typed or imported is silently lost; rows beyond 72 of a longer file are written too.
    void setNumber(int entry); // the entry number in decimal
    void setName(int entry, const QString& name);
    void setPicturePath(int entry, const QString& stored);
    void setSoundPath(int entry, const QString& stored);

    // The folder a relative stored path is read against: the tree of a read-only copy the exercise
    // was loaded from when the file is there, else the data folder.
    QString rootFor(const QString& stored) const;
    // A stored path in local form: relative paths below rootFor(), absolute ones as they are.
    QString localPath(const QString& stored) const;
    QString pictureFile(int entry) const { return localPath(picturePath(entry)); }
    QString soundFile(int entry) const { return localPath(soundPath(entry)); }

    // The picture path names an existing regular file (not a folder, pipe or device).
    bool hasPictureFile(int entry) const;
    // A name and a picture file.
    bool isUsable(int entry) const;
    // The usable entries in table order.
    QList<int> usableEntries() const;

    // Reading an exercise file replaces the table (the row count becomes the file's record count);
    // `FourColumns` then sets the column count to 4, `AsInFile` keeps the file's. On failure false
    // with a German reason, and the table stays as it was. The topic is not touched. A file from the
    // "Dateien" of a read-only copy reads its stored paths against that copy first.
    enum class Shape { AsInFile, FourColumns };
    bool load(const QString& localPath, Shape shape, QString* error);
    // A new exercise: an empty table of 73 rows by 4 columns, no topic, read from nowhere.
    void clear();
    // Writes the whole table, replacing the file atomically; false with a German reason.
    bool save(const QString& localPath, QString* error) const;

    Grid& table() { return m_table; }
    const Grid& table() const { return m_table; }

private:
    QString entryCell(int column, int entry) const;
    void setCell(int column, int row, const QString& text);

    Folders m_folders;
    QString m_readTree; // the read-only tree the loaded file came from; empty for any other file
    Grid m_table{columnCount, rowCount};
    QString m_topic;
};
