// A main window on a fresh program folder, with a folder outside it for the user's own files.
#pragma once

#include "editor/tform1.h"
#include "support/fakes.h"
#include "support/testsupport.h"
#include "ui/formregistry.h"

#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

struct EditorFixture
{
    FakeWorld world;
    FormRegistry registry;
    TForm1 form;
    QTemporaryDir elsewhere; // where the user's own files lie, outside the program folder

    // `programFile`, when given, places the program elsewhere than the fresh folder.
    // `microphone`: whether the system has an input device when the window is made.
    explicit EditorFixture(const QString& topic, const QString& programFile = {}, bool microphone = true)
        : form(world.services, registry, placedAt(world, programFile, microphone), world.appSettings(), {})
    {
        form.show();
        form.Edit3->setText(topic);
    }
    static Folders placedAt(FakeWorld& world, const QString& programFile, bool microphone)
    {
        world.audio.device = microphone;
        if (!programFile.isEmpty())
            world.env.programFile = programFile;
        return world.folders();
    }
    void goToEntry(int n)
    {
        while (form.entryIndex < n)
            QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    }
    // A file of the user's, dated back so that a kept modification time shows.
    QString userFile(const QString& name, const QByteArray& bytes, const QDateTime& modified)
    {
        const QString path = elsewhere.filePath(name);
        testsupport::writeBytes(path, bytes);
        QFile f(path);
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(modified, QFileDevice::FileModificationTime);
        return path;
    }
};
