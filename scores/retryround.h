// "Nochmal die schwierigen": the entries missed in the game just played, asked again until each
// was answered right once.
#pragma once

#include <QList>
#include <QStringList>

class Exercise;

// The rows to ask again: for each missed name, in the order of the misses, the first usable row
// of the exercise that bears it now (the table may have changed); names no longer there are left out.
QList<int> retryRows(const QStringList& missedNames, const Exercise& exercise);

class RetryRound
{
public:
    RetryRound() = default;
    explicit RetryRound(QList<int> rows) : m_pending(std::move(rows)) {}

    bool isActive() const { return !m_pending.isEmpty(); }
    // The entry to name now; 0 when the round is over.
    int current() const { return m_pending.value(0); }
    int remaining() const { return int(m_pending.size()); }
    // Right: the entry is done. Wrong: it comes again after the others still waiting.
    void answer(bool right);
    void clear() { m_pending.clear(); }

private:
    QList<int> m_pending;
};
