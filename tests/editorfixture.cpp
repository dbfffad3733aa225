/*
 * Drives the editor from tests: opening and closing its default instance, running the event loop
 * around a user action with a deadline, finding option buttons by name, toggling them as a user
 * would, and saving through File > Save with a ModalDriver answering the dialogs. Deferred deletes
 * are flushed after a close or a run so no window outlives the test.
 */
#include "editorfixture.h"

#include "expectedbuttons.h"

#include "editor/form1.h"
#include "runtime/buttonarray.h"
#include "runtime/togglebutton.h"
#include "runtime/windowruntime.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

Form1 &openEditor()
{
    // Prepared as the program is, so the last window closing does not quit the application under
    // test.
    runtime::WindowRuntime::prepare();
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
    // Unload only schedules the deletion; flushing it here removes the widgets before the next
    // test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int runUntilProgramEnds(const std::function<void()> &userAction)
{
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, &start, userAction);
    // A zero timeout runs the action once the event loop is running, so an action that ends the
    // program finds a loop to end.
    start.start(0);

    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &deadline, [] { QCoreApplication::exit(-1); });
    // After ten seconds the loop ends with -1, so a program that never ends fails the test.
    deadline.start(10000);

    const int status = QApplication::exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}

runtime::ToggleButton &optionButton(Form1 &editor, const QString &name)
{
    // A name such as dm12 gives item 12 of chkButton; any other two-letter prefix selects
    // chkButton2.
    runtime::ButtonArray *array
            = name.startsWith(QLatin1String("dm")) ? editor.chkButton : editor.chkButton2;
    return array->Item(name.mid(2).toShort());
}

QStringList allOptionButtons()
{
    QStringList names;
    for (const ExpectedButton &button : ExpectedButtons)
        names << QLatin1String(button.name);
    return names;
}

bool toggle(runtime::ToggleButton &button, Toggle how)
{
    switch (how) {
    case Toggle::ByMouse:
        QTest::mouseClick(&button, Qt::LeftButton);
        return true;
    case Toggle::BySpace:
        button.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&button, Qt::Key_Space);
        return true;
    case Toggle::ByAssistiveTool:
        break;
    }
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&button);
    QAccessibleActionInterface *actions = accessible ? accessible->actionInterface() : nullptr;
    // False tells the test the tool had no action to take, so no toggle happened.
    if (!actions || actions->actionNames().isEmpty())
        return false;
    actions->doAction(actions->actionNames().constFirst());
    return true;
}

QString saveWith(Form1 &editor, const QList<DialogStep> &steps)
{
    ModalDriver driver(steps);
    // Alt+F opens the File menu and S picks Save; the driver answers each dialog that opens
    // meanwhile.
    QTest::keyClick(&editor, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(editor.mnuFile, Qt::Key_S);
    if (const QString failure = driver.failure(); !failure.isEmpty())
        return failure;
    // A modal still open means the save stopped on a dialog the steps did not answer.
    if (QWidget *modal = QApplication::activeModalWidget())
        return QStringLiteral("File > Save returned with a dialog open: %1")
                .arg(modal->windowTitle());
    return {};
}
