// Window stay-on-top levels, set in this one place. A level changes without hiding and showing
// the window again, so showing handlers do not run and the focus stays where it is.
#pragma once

class QWidget;

enum class FormStyle { Normal, StayOnTop, SystemStayOnTop };

// The level a window's own steps give it; formStyle tells that level back.
void setFormStyle(QWidget* window, FormStyle style);
FormStyle formStyle(const QWidget* window);

// True while setFormStyle changes a window: that is no new showing, so showing handlers skip it.
bool formStyleRestyling();

// Another program is being opened from this one: every window of the program leaves its
// stay-on-top level, so the other program comes up in front of it. The levels come back when a
// window of the program is activated again after the other program took over, or by
// restoreFormStyles (the other program could not be opened). Levels set meanwhile are kept for then.
void stepBackForOtherProgram();
void restoreFormStyles();
bool formStylesSteppedBack();

// A box or dialog about to be shown: it stays on top while a window of the program does, so it is
// never hidden behind one.
void setDialogStyle(QWidget* dialog);
