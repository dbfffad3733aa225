// The least a Qt Widgets program can do to put a window on the screen: what the program's
// start-up is measured against.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    return QApplication::exec();
}
