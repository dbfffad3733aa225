#include "editor/form1.h"
#include "editor/programtitle.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTitle);
    return runtime::WindowRuntime::run<Form1>();
}
