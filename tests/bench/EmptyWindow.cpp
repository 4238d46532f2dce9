// An empty window or, given a text, a window that shows only that: yardsticks for the time that a program
// takes to show its first window. The text brings in the fonts, which an empty window never loads.

#include <QApplication>
#include <QLabel>

#include <memory>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    const std::unique_ptr<QWidget> window =
        argc > 1 ? std::make_unique<QLabel>(QString::fromLocal8Bit(argv[1])) : std::make_unique<QWidget>();
    window->show();
    return QApplication::exec();
}
