/*
 * Checks how the editor saves: the option masks and the additional code reach the file byte for
 * byte, the save dialog is set up and answered correctly, and failed or cancelled saves leave
 * files and the editor as they were. Each test opens the editor, acts as a user would through
 * type, paste and check, then hands saveWith a list of dialog steps run in order as the dialogs
 * appear. Results are read back with contents and entries inside a QTemporaryDir, so a stray file
 * from a save also fails a test. The full-disk case runs the fullDiskChild slot in a separate
 * process through runChildTest.
 */
#include "childtest.h"
#include "dialogsteps.h"
#include "editorfixture.h"
#include "filechecks.h"

#include "editor/form1.h"
#include "runtime/textbox.h"
#include "runtime/togglebutton.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

using namespace DialogSteps;

namespace {

// --- what the user does -------------------------------------------------------------

// Types text into the box key by key; a line break is the Enter key.
void type(QWidget *box, const QString &text)
{
    // Ordinary characters go as a text key event with no key code, so any character, non-ASCII
    // included, arrives as typed input.
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\n'))
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void paste(QWidget *box, const QString &text)
{
    // Replaces whatever the clipboard held; unlike type, this sends no Return keys, so a pasted CR
    // LF reaches the box as characters.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// Switches each button by its short name with the mouse, or as "dm14 assistive" through a
// screen reader's action; false if a switch could not be made.
[[nodiscard]] bool check(Form1 &editor, const QStringList &buttons)
{
    for (const QString &button : buttons) {
        // value(1) gives an empty string when no way follows the name, so a bare name such as dm14
        // is toggled with the mouse; any word other than assistive also means the mouse.
        const QStringList nameAndWay = button.split(QLatin1Char(' '));
        const Toggle how = nameAndWay.value(1) == QLatin1String("assistive")
                ? Toggle::ByAssistiveTool
                : Toggle::ByMouse;
        // Stops at the first failed switch, leaving later buttons untouched.
        if (!toggle(optionButton(editor, nameAndWay.first()), how))
            return false;
    }
    return true;
}

} // namespace

class TestSave : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void writesTheFileExactly_data();
    void writesTheFileExactly();
    void assistiveTogglesAreSaved_data();
    void assistiveTogglesAreSaved();
    void dialogOffersOneFilterAndNoSuffix();
    void confirmedSaveReplacesTheWholeFile();
    void nameWithoutExtensionGetsNone();
    void cancelWritesNothingAndKeepsTheName();
    void pathInMissingFolderIsRefused();
    void largeTextIsSavedByteForByte();
    void fullDiskKeepsTheOldFileAndTellsTheUser_data();
    void fullDiskKeepsTheOldFileAndTellsTheUser();
    void fullDiskChild();
};

void TestSave::cleanup()
{
    closeEditor();
}

void TestSave::writesTheFileExactly_data()
{
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QByteArray>("expected");

    // Every file is the two set lines, the text with each line break as CR LF, then one more CR
    // LF: an empty box still ends with a blank line, and text ending in a break ends with two.
    QTest::newRow("nothing checked, empty box")
            << QStringList() << QString() << QString()
            << QByteArray("set dmflags 0\r\nset zvflags 0\r\n\r\n");
    QTest::newRow("Quad Drop and No Homing Rockets")
            << QStringList{"dm14", "zv3"} << QString() << QString()
            << QByteArray("set dmflags 16384\r\nset zvflags 8\r\n\r\n");
    // All nineteen dm bits make 524287 and all eleven zv buttons make 13821.
    QTest::newRow("all thirty") << allOptionButtons() << QString() << QString()
                                << QByteArray("set dmflags 524287\r\nset zvflags 13821\r\n\r\n");
    QTest::newRow("two lines")
            << QStringList() << QStringLiteral("map arena1\nfraglimit 30") << QString()
            << QByteArray("set dmflags 0\r\nset zvflags 0\r\nmap arena1\r\nfraglimit 30\r\n");
    QTest::newRow("text ending with a line break")
            << QStringList() << QStringLiteral("timelimit 20\n") << QString()
            << QByteArray("set dmflags 0\r\nset zvflags 0\r\ntimelimit 20\r\n\r\n");
    QTest::newRow("leading and trailing blanks")
            << QStringList{"zv0"} << QStringLiteral("  set a 1  \n   ") << QString()
            << QByteArray("set dmflags 0\r\nset zvflags 1\r\n  set a 1  \r\n   \r\n");
    QTest::newRow("non-ASCII, non-breaking space kept")
            << QStringList() << QStringLiteral(u"hostname \"Grüße – Ωmega\u00a0Hall\"") << QString()
            << QByteArray("set dmflags 0\r\nset zvflags 0\r\nhostname \"Gr\xc3\xbc\xc3\x9f"
                          "e \xe2\x80\x93 \xce\xa9mega\xc2\xa0Hall\"\r\n");
    // The pasted CR LF is written once, not doubled, and the tab is kept.
    QTest::newRow("pasted CR LF lines and a tab")
            << QStringList() << QString() << QStringLiteral("a\r\nb\tc\r\n")
            << QByteArray("set dmflags 0\r\nset zvflags 0\r\na\r\nb\tc\r\n\r\n");
}

void TestSave::writesTheFileExactly()
{
    QFETCH(QStringList, checked);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QByteArray, expected);

    // A fresh temporary folder per row, so entries can demand exactly one file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.cfg"));
    Form1 &editor = openEditor();
    QVERIFY(check(editor, checked));
    type(editor.txtCode, typed);
    if (!pasted.isEmpty())
        paste(editor.txtCode, pasted);

    // Captured before saving so the comparisons below show the save changed nothing in the window.
    const QString textBefore = editor.txtCode->Text();
    const qint32 dmBefore = editor.dmMask;
    const qint32 zvBefore = editor.zvMask;

    QCOMPARE(saveWith(editor, {saveAs(path)}), QString());

    QCOMPARE(contents(path), expected);
    QCOMPARE(entries(dir.path()), QStringList{"server.cfg"});
    // After a successful save the dialog remembers the chosen path.
    QCOMPARE(editor.dlgEdit.FileName(), path);
    // Saving reads the window; it changes nothing in it.
    QCOMPARE(editor.txtCode->Text(), textBefore);
    QCOMPARE(editor.dmMask, dmBefore);
    QCOMPARE(editor.zvMask, zvBefore);
}

void TestSave::assistiveTogglesAreSaved_data()
{
    // Each toggle: the button's short name, then "mouse" or "assistive", a screen reader's
    // default action.
    QTest::addColumn<QStringList>("toggles");
    QTest::addColumn<qint32>("dmMask");
    QTest::addColumn<qint32>("zvMask");
    QTest::addColumn<QByteArray>("expected");

    // Assistive toggles must update the masks exactly as mouse clicks do, and the two ways may be
    // mixed on one button.
    QTest::newRow("No Player Classes on by an assistive tool")
            << QStringList{"zv13 assistive"} << 0 << 8192
            << QByteArray("set dmflags 0\r\nset zvflags 8192\r\n\r\n");
    QTest::newRow("on by an assistive tool, off with the mouse")
            << QStringList{"zv13 assistive", "zv13 mouse"} << 0 << 0
            << QByteArray("set dmflags 0\r\nset zvflags 0\r\n\r\n");
    QTest::newRow("on with the mouse, off by an assistive tool")
            << QStringList{"dm14 mouse", "dm14 assistive"} << 0 << 0
            << QByteArray("set dmflags 0\r\nset zvflags 0\r\n\r\n");
    QTest::newRow("Quad Drop by an assistive tool, No Homing Rockets with the mouse")
            << QStringList{"dm14 assistive", "zv3 mouse"} << 16384 << 8
            << QByteArray("set dmflags 16384\r\nset zvflags 8\r\n\r\n");
}

void TestSave::assistiveTogglesAreSaved()
{
    QFETCH(QStringList, toggles);
    QFETCH(qint32, dmMask);
    QFETCH(qint32, zvMask);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.cfg"));
    Form1 &editor = openEditor();
    QVERIFY(check(editor, toggles));

    QCOMPARE(editor.dmMask, dmMask);
    QCOMPARE(editor.zvMask, zvMask);
    QCOMPARE(saveWith(editor, {saveAs(path)}), QString());
    QCOMPARE(contents(path), expected);
}

void TestSave::dialogOffersOneFilterAndNoSuffix()
{
    Form1 &editor = openEditor();
    QFileDialog *shown = nullptr;
    QWidget *owner = nullptr;
    bool modal = false;
    bool ownWidgets = false;
    bool asksBeforeReplacing = false;
    QStringList filters;
    // Preset to a non-empty marker so an empty suffix afterwards proves the callback ran and read
    // it.
    QString suffix = QStringLiteral("<unread>");
    QCOMPARE(saveWith(editor, {inSaveDialog([&](QFileDialog &dialog) {
                          shown = &dialog;
                          owner = dialog.parentWidget();
                          modal = dialog.isModal();
                          ownWidgets = dialog.testOption(QFileDialog::DontUseNativeDialog);
                          // The overwrite question counts as asked when DontConfirmOverwrite is
                          // off.
                          asksBeforeReplacing
                                  = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
                          filters = dialog.nameFilters();
                          suffix = dialog.defaultSuffix();
                          // Rejecting closes the dialog with nothing chosen, so saveWith returns
                          // without writing.
                          dialog.reject();
                      })}),
             QString());

    QVERIFY(shown);
    QCOMPARE(owner, &editor);
    QVERIFY(modal);
    QVERIFY(ownWidgets);
    QVERIFY(asksBeforeReplacing);
    QCOMPARE(filters, QStringList{"Server Config File(*.cfg)"});
    QCOMPARE(suffix, QString());
}

void TestSave::confirmedSaveReplacesTheWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.cfg"));
    Form1 &editor = openEditor();
    type(editor.txtCode, QStringLiteral("a long first version of the additional code"));
    QCOMPARE(saveWith(editor, {saveAs(path)}), QString());

    // Selecting all first makes the new typing replace the long text, so a file that kept a tail
    // of the first version would fail the check below.
    editor.txtCode->selectAll();
    type(editor.txtCode, QStringLiteral("short"));
    QString question;
    QCOMPARE(saveWith(editor, {saveAs(path), answerReplaceQuestion(QMessageBox::Yes, &question)}),
             QString());

    QVERIFY2(question.contains(QLatin1String("server.cfg")), qPrintable(question));
    QCOMPARE(contents(path), QByteArray("set dmflags 0\r\nset zvflags 0\r\nshort\r\n"));
    QCOMPARE(entries(dir.path()), QStringList{"server.cfg"});
}

void TestSave::nameWithoutExtensionGetsNone()
{
    QTemporaryDir dir;
    Form1 &editor = openEditor();
    // No .cfg is appended even though the only filter is *.cfg.
    QCOMPARE(saveWith(editor, {saveAs(dir.filePath(QStringLiteral("server")))}), QString());
    QCOMPARE(entries(dir.path()), QStringList{"server"});
}

void TestSave::cancelWritesNothingAndKeepsTheName()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.cfg"));
    Form1 &editor = openEditor();
    QCOMPARE(saveWith(editor, {saveAs(first)}), QString());
    // Removing the saved file means any write by the cancelled save would show up in entries.
    QVERIFY(QFile::remove(first));

    QStringList presetInDialog;
    QCOMPARE(saveWith(editor, {inSaveDialog([&](QFileDialog &dialog) {
                          presetInDialog = dialog.selectedFiles();
                          QTest::keyClick(&dialog, Qt::Key_Escape);
                      })}),
             QString());

    // The dialog opens preset to the last saved path, and cancelling keeps that name.
    QCOMPARE(presetInDialog, QStringList{first});
    QVERIFY(entries(dir.path()).isEmpty());
    QCOMPARE(editor.dlgEdit.FileName(), first);
}

void TestSave::pathInMissingFolderIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/server.cfg"));
    Form1 &editor = openEditor();
    QString notice;

    // Steps in order: choose the path, acknowledge the notice about the missing folder, then
    // cancel the dialog.
    QCOMPARE(
            saveWith(editor, {saveAs(path), acknowledgeMissingFolder(&notice), cancelSaveDialog()}),
            QString());

    // The notice shows the path with the platform's native separators.
    QVERIFY2(notice.contains(QDir::toNativeSeparators(path)), qPrintable(notice));
    QVERIFY(entries(dir.path()).isEmpty());
    // A refused path is not remembered as the file name.
    QVERIFY(editor.dlgEdit.FileName().isEmpty());
}

void TestSave::largeTextIsSavedByteForByte()
{
    QString text;
    // Builds at least six million characters; line lengths vary through line % 97 x's and each
    // line carries a non-ASCII Ω.
    for (int line = 0; text.size() < 6'000'000; ++line)
        text += QStringLiteral("set var%1 \"%2 Ω\"\n").arg(line).arg(QString(line % 97, u'x'));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.cfg"));
    Form1 &editor = openEditor();
    paste(editor.txtCode, text);
    QCOMPARE(saveWith(editor, {saveAs(path)}), QString());

    const QByteArray expected
            = "set dmflags 0\r\nset zvflags 0\r\n" + text.toUtf8().replace("\n", "\r\n") + "\r\n";
    QVERIFY(contents(path) == expected);
}

// A full disk stands in as a file-size limit, which only a process of its own can take.
void TestSave::fullDiskKeepsTheOldFileAndTellsTheUser_data()
{
    QTest::addColumn<int>("textLength");
    QTest::addColumn<bool>("secondLink");

    // The limit lets 4096 bytes through: the write stops part-way, a little past the limit
    // or far past it.
    QTest::newRow("just past the limit") << 5000 << false;
    QTest::newRow("far past the limit") << 20000 << false;
    // A file with a second name is written in place, not replaced.
    QTest::newRow("just past the limit, file with a second link") << 5000 << true;
    QTest::newRow("far past the limit, file with a second link") << 20000 << true;
}

void TestSave::fullDiskKeepsTheOldFileAndTellsTheUser()
{
    QFETCH(int, textLength);
    QFETCH(bool, secondLink);

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("server.cfg"));
    const QString otherName = dir.filePath(QStringLiteral("linked.cfg"));
    // Written before the child runs; every outcome must still read these bytes.
    const QByteArray oldContents = "set dmflags 4\r\nset zvflags 0\r\nthe old file\r\n";
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write(oldContents), oldContents.size());
    }
    // A hard link gives the same file a second name, so the check below sees whether the save
    // touched the shared contents.
    if (secondLink)
        QCOMPARE(::link(QFile::encodeName(target).constData(),
                        QFile::encodeName(otherName).constData()),
                 0);

    QProcessEnvironment environment;
    environment.insert(QStringLiteral("FULL_DISK_DIR"), dir.path());
    environment.insert(QStringLiteral("FULL_DISK_TEXT_LENGTH"), QString::number(textLength));
    // The child works in the same folder, learning it and the text length through the environment.
    const ChildTest child = runChildTest(QStringLiteral("fullDiskChild"), environment);
    QVERIFY2(child.passed, qPrintable(child.output));

    QCOMPARE(contents(target), oldContents);
    // Sorted names: after.cfg from the child's second save and server.cfg, with linked.cfg between
    // them when present; any leftover file fails the comparison.
    QStringList expectedEntries{"after.cfg", "server.cfg"};
    if (secondLink) {
        QCOMPARE(contents(otherName), oldContents);
        expectedEntries.insert(1, QStringLiteral("linked.cfg"));
    }
    QCOMPARE(entries(dir.path()), expectedEntries);
}

void TestSave::fullDiskChild()
{
    // Outside a child process this slot is skipped, since it lowers a limit on the whole process.
    if (!isChildTest())
        QSKIP("runs in the child process of fullDiskKeepsTheOldFileAndTellsTheUser");
    const QDir dir(qEnvironmentVariable("FULL_DISK_DIR"));
    const QString text(qEnvironmentVariableIntValue("FULL_DISK_TEXT_LENGTH"), u'z');

    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // The current soft limit, kept so it can be restored after the failed save.
    const rlim_t unlimited = limit.rlim_cur;
    // Only the soft limit changes, leaving the hard limit so the process may raise it back later;
    // writes past 4096 bytes fail with EFBIG, reported as File too large.
    limit.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);

    Form1 &editor = openEditor();
    paste(editor.txtCode, text);
    QString report;
    // The replace question is answered Yes because server.cfg already exists; then the failure
    // report is acknowledged and its text captured.
    QCOMPARE(saveWith(editor,
                      {saveAs(dir.filePath(QStringLiteral("server.cfg"))),
                       answerReplaceQuestion(QMessageBox::Yes), acknowledgeSaveFailure(&report)}),
             QString());
    QVERIFY2(report.contains(QLatin1String("server.cfg"))
                     && report.contains(QLatin1String("File too large")),
             qPrintable(report));
    // The failed save leaves the pasted text in the box.
    QCOMPARE(editor.txtCode->Text(), text);

    // Space is freed; the next save goes through.
    limit.rlim_cur = unlimited;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const QString after = dir.filePath(QStringLiteral("after.cfg"));
    QCOMPARE(saveWith(editor, {saveAs(after)}), QString());
    // 30 bytes for the two set lines at 15 each, plus 2 for the closing CR LF, plus one byte per
    // z: a length of 5000 gives 5032.
    QCOMPARE(contents(after).size(), 30 + 2 + text.size());
}

QTEST_MAIN(TestSave)
#include "tst_save.moc"
