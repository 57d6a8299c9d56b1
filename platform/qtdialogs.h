// The Qt boxes and dialogs: each belongs to the window that asks, opens above it and above every
// stay-on-top window of the program, and gives the focus back to that window when it closes.
#pragma once

#include "platform/services.h"

#include <QIdentityProxyModel>

#include <memory>

class QMessageBox;

// The file dialogs' columns with sizes and dates in the program's German locale; the file system
// model writes them in the system's locale.
class GermanFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

class QtDialogs : public Dialogs
{
public:
    // `boxTitle` is the title of every message box (the program's name).
    explicit QtDialogs(QString boxTitle);

    void information(QWidget& parent, const QString& text) override;
    bool question(QWidget& parent, const QString& text) override;
    Answer ask(QWidget& parent, const QString& text) override;
    void errorReport(QWidget& parent, const QString& text) override;
    QString openFile(QWidget& parent, const FileDialogOptions& options) override;
    QString saveFile(QWidget& parent, const FileDialogOptions& options) override;
    QString openPicture(QWidget& parent, const FileDialogOptions& options) override;
    bool print(QWidget& parent, QPrinter& printer) override;
    PlayerChoice choosePlayer(QWidget& parent, const QStringList& known) override;
    int choose(QWidget& parent, const QString& text, const QStringList& choices) override;
    QString askPin(QWidget& parent, const QString& text) override;
    bool printPreview(QWidget& parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint) override;
    bool previewPackage(QWidget& parent, const PackagePreview& preview) override;

    // The box as it is shown, before it runs. Its text is plain: messages quote names and paths
    // from exercise files, and markup in them would be rendered and its pictures read.
    std::unique_ptr<QMessageBox> makeMessageBox(QWidget& parent, int icon, const QString& text, int buttons) const;

private:
    int messageBox(QWidget& parent, int icon, const QString& text, int buttons);

    QString m_boxTitle;
};
