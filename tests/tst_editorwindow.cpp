/*
 * Drives the Form1 editor window through Qt Test. Each test opens a fresh editor with openEditor
 * and checks one thing: its start state, its layout, keyboard access to the File menu, or how
 * leaving ends the program. cleanup closes the editor after every test function. The save shortcut
 * is answered by a ModalDriver, and the leaving rows run inside runUntilProgramEnds in an empty
 * temporary working directory.
 */
#include "dialogsteps.h"
#include "editorfixture.h"

#include "editor/form1.h"
#include "runtime/textbox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

class TestEditorWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void opensFresh();
    void clientAreaLiesUnderTheMenuBar();
    void resizingMovesNoControl();
    void altFThenSRunsSave();
    void leavingEndsTheProgramAndWritesNothing_data();
    void leavingEndsTheProgramAndWritesNothing();
};

// Runs after each test function, so the next openEditor never finds an editor left over.
void TestEditorWindow::cleanup()
{
    closeEditor();
}

void TestEditorWindow::opensFresh()
{
    Form1 &editor = openEditor();

    QCOMPARE(editor.dmMask, 0);
    QCOMPARE(editor.zvMask, 0);
    QVERIFY(editor.txtCode->Text().isEmpty());
    QCOMPARE(editor.windowTitle(), QStringLiteral("Server Config Composer by Quillon & Pommel"));
    QVERIFY(!editor.windowIcon().isNull());
}

void TestEditorWindow::clientAreaLiesUnderTheMenuBar()
{
    Form1 &editor = openEditor();

    const QRect menuBar = editor.menuBar()->geometry();
    QVERIFY(menuBar.height() > 0);
    // QRect::bottom is top plus height minus one, so the client area starts on the first pixel row
    // below the menu bar.
    QCOMPARE(editor.centralWidget()->geometry(), QRect(0, menuBar.bottom() + 1, 747, 405));

    QCOMPARE(editor.Image1->geometry(), QRect(0, 0, 744, 448));
    QCOMPARE(editor.Image1->pixmap().size(), QSize(744, 448));
    // Image1 comes first among the children, so it lies lowest and the other controls are drawn
    // over it.
    QCOMPARE(editor.centralWidget()->children().first(), editor.Image1);
    QCOMPARE(editor.txtCode->geometry(), QRect(488, 8, 249, 393));
    QCOMPARE(editor.asd->geometry(), QRect(336, 8, 81, 17));
}

void TestEditorWindow::resizingMovesNoControl()
{
    Form1 &editor = openEditor();
    const QRect textBox = editor.txtCode->geometry();

    editor.resize(1100, 800);
    // The new size reaches the central widget through events, so QTRY_COMPARE waits for it.
    QTRY_COMPARE(editor.centralWidget()->width(), 1100);

    QCOMPARE(editor.txtCode->geometry(), textBox);
    QCOMPARE(editor.Image1->geometry(), QRect(0, 0, 744, 448));
}

void TestEditorWindow::altFThenSRunsSave()
{
    Form1 &editor = openEditor();
    // The driver is set up before the keys are sent, because the modal Save dialog would otherwise
    // block keyClick; its one step cancels the dialog.
    ModalDriver driver({DialogSteps::cancelSaveDialog()});

    QTest::keyClick(&editor, Qt::Key_F, Qt::AltModifier);
    QCOMPARE(QApplication::activePopupWidget(), editor.mnuFile);
    QTest::keyClick(editor.mnuFile, Qt::Key_S);

    QCOMPARE(driver.failure(), QString());
}

void TestEditorWindow::leavingEndsTheProgramAndWritesNothing_data()
{
    QTest::addColumn<bool>("fromTitleBar");
    QTest::newRow("Alt+F then X") << false;
    QTest::newRow("closed from the title bar") << true;
}

void TestEditorWindow::leavingEndsTheProgramAndWritesNothing()
{
    QFETCH(bool, fromTitleBar);
    QTemporaryDir workingDir;
    QVERIFY(workingDir.isValid());
    const QString previousDir = QDir::currentPath();
    // Any file written to a relative path would land in this empty folder, which the last check
    // inspects.
    QDir::setCurrent(workingDir.path());

    Form1 &editor = openEditor();
    QTest::keyClicks(editor.txtCode, QStringLiteral("unsaved text"));
    // The QPointer turns null once the window is destroyed, so its fate can be checked without
    // touching a dead object.
    QPointer<Form1> window = &editor;

    const int status = runUntilProgramEnds([&editor, fromTitleBar] {
        if (fromTitleBar) {
            editor.close();
            return;
        }
        QTest::keyClick(&editor, Qt::Key_F, Qt::AltModifier);
        QTest::keyClick(editor.mnuFile, Qt::Key_X);
    });
    // The old directory is restored before the checks, so a failing QCOMPARE does not leave the
    // process inside the deleted folder.
    QDir::setCurrent(previousDir);

    QCOMPARE(status, 0);
    QVERIFY(window.isNull());
    QVERIFY(Form1::defaultInstanceIsEmpty());
    QVERIFY(QDir(workingDir.path()).isEmpty());
}

QTEST_MAIN(TestEditorWindow)
#include "tst_editorwindow.moc"
