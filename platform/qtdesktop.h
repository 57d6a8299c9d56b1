// Other programs opened from this one: the browser, the program registered for a file's type and
// the text editor. While the other program comes up, the program's windows leave their
// stay-on-top levels (formstyle.h); a failure is told in German and the levels come back.
#pragma once

#include "platform/services.h"

class QtDesktop : public Desktop
{
public:
    void openUrl(QWidget& requester, const QUrl& url, FailureReport onFailure) override;
    void openDocument(QWidget& requester, const QString& localPath, FailureReport onFailure) override;
    void openTextEditor(QWidget& requester, const QString& localPath, FailureReport onFailure) override;
};
