// Window stay-on-top levels, set in one place that also keeps a shown window shown
// (changing window flags hides a window on most platforms).
#pragma once

class QWidget;

enum class FormStyle { Normal, StayOnTop, SystemStayOnTop };

void setFormStyle(QWidget* window, FormStyle style);
FormStyle formStyle(const QWidget* window);

// True while setFormStyle re-shows a window: that is no new showing, so showing handlers skip it.
bool formStyleRestyling();
