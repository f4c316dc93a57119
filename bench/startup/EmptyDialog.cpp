// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the start-up benchmark: the least a Qt program can do to put
// a dialog of a given size on the screen.
#include <QApplication>
#include <QDialog>

#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 640;
    const int height = argc > 2 ? std::atoi(argv[2]) : 480;
    QDialog dialog;
    dialog.setFixedSize(width, height);
    return dialog.exec();
}
