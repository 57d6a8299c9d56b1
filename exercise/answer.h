// The answer to a Yes/No question whose box may also be closed without an answer (its title bar's
// close button, Escape): that keeps things as they are, it is neither Yes nor No. The rules that
// decide by it live in the core; the boxes that ask are behind the dialogs seam.
#pragma once

enum class Answer { Yes, No, Cancelled };
