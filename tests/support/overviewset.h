// A generated class for the overview: players × topics × entries of learning records beside
// score files, every count a formula of the three numbers so a test can work any cell out.
#pragma once

#include "scores/learningrecord.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace overviewset {

inline QString player(int p)
{
    return QStringLiteral("Kind %1").arg(p, 2, 10, QLatin1Char('0'));
}
inline QString topic(int t)
{
    return QStringLiteral("Thema %1").arg(t, 2, 10, QLatin1Char('0'));
}
inline QString entry(int e)
{
    return QStringLiteral("Eintrag %1").arg(e, 2, 10, QLatin1Char('0'));
}
inline int asked(int p, int t, int e)
{
    return (p + t + e) % 5 + 1;
}
inline int right(int p, int t, int e)
{
    return (p * e + t) % (asked(p, t, e) + 1);
}
inline int rounds(int p, int t)
{
    return (p + t) % 3 + 1;
}

inline learningrecord::Record record(int p, int t, int entries)
{
    learningrecord::Record r;
    for (int e = 1; e <= entries; ++e) {
        learningrecord::EntryStats& s = r.entries[entry(e)];
        s.asked = asked(p, t, e);
        s.right = right(p, t, e);
        s.wrong = s.asked - s.right;
        s.lastDate = QStringLiteral("01.12.2026");
    }
    for (int n = 1; n <= rounds(p, t); ++n)
        r.rounds << learningrecord::Round{QStringLiteral("%1.12.2026").arg(n, 2, 10, QLatin1Char('0')),
                                          QStringLiteral("Lernspiel"),
                                          false,
                                          24,
                                          24 - n,
                                          {}};
    return r;
}

// Into `scores` (the data folder's Scores): a score file per topic for the user part `user`, and
// beside it the records of every player.
inline bool write(const QString& scores, int players, int topics, int entries, const QString& user)
{
    for (int t = 1; t <= topics; ++t) {
        const QString scoreFile = scores + QLatin1Char('/') + topic(t) + user + QStringLiteral("score");
        if (!QDir().mkpath(learningrecord::folderOf(scoreFile)))
            return false;
        QFile score(scoreFile);
        if (!score.open(QIODevice::WriteOnly) || score.write("x\n") != 2)
            return false;
        for (int p = 1; p <= players; ++p) {
            QFile file(learningrecord::fileOf(scoreFile, player(p)));
            const QByteArray bytes = learningrecord::toBytes(record(p, t, entries));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return false;
        }
    }
    return true;
}

} // namespace overviewset
