#include "editorfixture.h"

#include "editor/form1.h"
#include "editor/optionbuttons.h"
#include "runtime/buttonarray.h"
#include "runtime/centring.h"
#include "runtime/twips.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

Form1 &openEditor()
{
    QApplication::setQuitOnLastWindowClosed(false);
    Form1 &editor = Form1::defaultInstance();
    editor.Show();
    if (!QTest::qWaitForWindowActive(&editor))
        qWarning("the editor did not become the active window");
    return editor;
}

void closeEditor()
{
    if (!Form1::defaultInstanceIsEmpty())
        Form1::defaultInstance().Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int runUntilProgramEnds(const std::function<void()> &userAction)
{
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, &start, userAction);
    start.start(0);

    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &deadline, [] { QCoreApplication::exit(-1); });
    deadline.start(10000);

    const int status = QApplication::exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}

QPoint centredOnScreen(const QSize &outerSize)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const auto edge = [](int screenPixels, int windowPixels) {
        return runtime::twipsToPixels(runtime::centredEdge(runtime::pixelsToTwips(screenPixels),
                                                           runtime::pixelsToTwips(windowPixels)));
    };
    return QPoint(edge(screen.width(), outerSize.width()),
                  edge(screen.height(), outerSize.height()));
}

runtime::ToggleButton &optionButton(Form1 &editor, const QString &name)
{
    runtime::ButtonArray *array
            = name.startsWith(QLatin1String("dm")) ? editor.chkButton : editor.chkButton2;
    return array->Item(name.mid(2).toShort());
}

QStringList allOptionButtons()
{
    QStringList names;
    for (const OptionButton &button : OptionButtons::dmflags())
        names << QStringLiteral("dm%1").arg(button.index);
    for (const OptionButton &button : OptionButtons::zvflags())
        names << QStringLiteral("zv%1").arg(button.index);
    return names;
}
