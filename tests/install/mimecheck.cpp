// Prints what the desktop's MIME database makes of each file name given: the type, whether it
// counts as a CSV file, its icon and its comment, and whether it counts as a ZIP archive, one
// tab-separated line per name.
#include <QMimeDatabase>
#include <QTextStream>

int main(int argc, char** argv)
{
    QTextStream out(stdout);
    const QMimeDatabase db;
    for (int i = 1; i < argc; ++i) {
        const QMimeType type = db.mimeTypeForFile(QString::fromLocal8Bit(argv[i]));
        out << type.name() << '\t' << (type.inherits(QStringLiteral("text/csv")) ? "csv" : "-") << '\t'
            << type.iconName() << '\t' << type.comment() << '\t'
            << (type.inherits(QStringLiteral("application/zip")) ? "zip" : "-") << '\n';
    }
    return 0;
}
