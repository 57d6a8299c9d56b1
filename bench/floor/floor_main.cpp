// The floor of the start-up benchmark: a minimal widgets program with a window of the main
// window's size, 30 buttons and a 73 x 4 table, measured with the same probe as the program.
#include "app/startupprobe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.resize(1010, 730);
    for (int i = 0; i < 30; ++i) {
        auto* b = new QPushButton(QStringLiteral("Knopf %1").arg(i + 1), &window);
        b->setGeometry(12 + (i % 3) * 150, 12 + (i / 3) * 40, 140, 32);
    }
    auto* table = new QTableWidget(73, 4, &window);
    table->setGeometry(476, 12, 520, 700);
    for (int row = 0; row < 73; ++row)
        for (int col = 0; col < 4; ++col)
            table->setItem(row, col, new QTableWidgetItem(QStringLiteral("%1/%2").arg(row).arg(col)));

    startupprobe::watch(&window, sinceMain);
    window.show();
    return app.exec();
}
