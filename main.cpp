#include "editor/programtitle.h"
#include "splash/form2.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTitle);
    return runtime::WindowRuntime::run<Form2>();
}
