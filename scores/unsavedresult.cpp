// The rule of an unsaved result.
#include "unsavedresult.h"

void UnsavedResult::added(ScoreList list)
{
    m_pending = true;
    m_list = list;
}

void UnsavedResult::matchesFile()
{
    m_pending = false;
}

WayOut wayOut(bool pending, Answer answer)
{
    if (!pending)
        return WayOut::Go;
    return answer == Answer::No ? WayOut::DropAndGo : WayOut::Stay;
}
