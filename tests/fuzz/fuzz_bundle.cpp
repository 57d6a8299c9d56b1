// libFuzzer target for the package reader: any bytes as a .uebz file are either refused with a
// reason and nothing written, or unpack only below the data folder, into the topic's three places.
#include "exercise/bundle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTemporaryDir work;
    const QString package = work.filePath(QStringLiteral("p.uebz"));
    {
        QFile f(package);
        check(f.open(QIODevice::WriteOnly) &&
              f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    const QString root = work.filePath(QStringLiteral("daten")) + QLatin1Char('/');
    QString error;
    const auto archive = bundle::Archive::open(package, &error);
    bool unpacked = false;
    if (archive) {
        QString exercise;
        unpacked = archive->unpack(Folders(root, root), false, &exercise, &error);
    }
    check(unpacked || !error.isEmpty());
    QDirIterator it(work.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(work.path()).relativeFilePath(it.next());
        if (rel == QLatin1String("p.uebz") || rel == QLatin1String("daten"))
            continue;
        check(unpacked);
        check(!it.fileInfo().isSymLink());
        check(rel.startsWith(QLatin1String("daten/Dateien")) || rel.startsWith(QLatin1String("daten/Fotos")) ||
              rel.startsWith(QLatin1String("daten/Sound")));
    }
    return 0;
}
