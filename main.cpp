#include "editor/programtitle.h"
#include "splash/form2.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTitle);
    // Lets the desktop match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("server-config-composer"));
    return runtime::WindowRuntime::run<Form2>();
}
