// The rule of an unsaved result.
#include "unsavedresult.h"

WayOut wayOut(bool pending, Answer answer)
{
    if (!pending)
        return WayOut::Go;
    return answer == Answer::No ? WayOut::DropAndGo : WayOut::Stay;
}
