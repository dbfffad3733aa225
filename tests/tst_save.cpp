#include "editorfixture.h"
#include "modaldriver.h"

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
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <csignal>

namespace {

// --- what the user does -------------------------------------------------------------

// Types text into the box key by key; a line break is the Enter key.
void type(QWidget *box, const QString &text)
{
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\n'))
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void paste(QWidget *box, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

void check(Form1 &editor, const QStringList &buttons)
{
    for (const QString &name : buttons)
        QTest::mouseClick(&optionButton(editor, name), Qt::LeftButton);
}

// File > Save from the keyboard; returns once the command has ended.
void chooseSave(Form1 &editor)
{
    QTest::keyClick(&editor, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(editor.mnuFile, Qt::Key_S);
}

// --- how the user answers the dialogs ------------------------------------------------

ModalDriver::Step enterPath(const QString &path)
{
    return [path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    };
}

ModalDriver::Step cancel()
{
    return [](QWidget *modal) {
        QTest::keyClick(modal, Qt::Key_Escape);
    };
}

ModalDriver::Step answer(QMessageBox::StandardButton button, QString *text = nullptr)
{
    return [button, text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        if (text)
            *text = box->text();
        QVERIFY(box->button(button));
        box->button(button)->click();
    };
}

// Saves through the dialog as the user would, answering the dialogs with the steps.
[[nodiscard]] bool saveWith(Form1 &editor, const QList<ModalDriver::Step> &steps)
{
    ModalDriver driver(steps);
    chooseSave(editor);
    return driver.finished() && !QApplication::activeModalWidget();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entries(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestSave : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void writesTheFileExactly_data();
    void writesTheFileExactly();
    void dialogOffersOneFilterAndNoSuffix();
    void confirmedSaveReplacesTheWholeFile();
    void nameWithoutExtensionGetsNone();
    void cancelWritesNothingAndKeepsTheName();
    void pathInMissingFolderIsRefused();
    void largeTextIsSavedByteForByte();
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

    QTest::newRow("nothing checked, empty box")
            << QStringList() << QString() << QString()
            << QByteArray("set dmflags 0\r\nset zvflags 0\r\n\r\n");
    QTest::newRow("Quad Drop and No Homing Rockets")
            << QStringList{"dm14", "zv3"} << QString() << QString()
            << QByteArray("set dmflags 16384\r\nset zvflags 8\r\n\r\n");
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

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.cfg"));
    Form1 &editor = openEditor();
    check(editor, checked);
    type(editor.txtCode, typed);
    if (!pasted.isEmpty())
        paste(editor.txtCode, pasted);

    const QString textBefore = editor.txtCode->Text();
    const qint32 dmBefore = editor.dmMask;
    const qint32 zvBefore = editor.zvMask;

    QVERIFY(saveWith(editor, {enterPath(path)}));

    QCOMPARE(contents(path), expected);
    QCOMPARE(entries(dir), QStringList{"server.cfg"});
    QCOMPARE(editor.dlgEdit.FileName(), path);
    // Saving reads the window; it changes nothing in it.
    QCOMPARE(editor.txtCode->Text(), textBefore);
    QCOMPARE(editor.dmMask, dmBefore);
    QCOMPARE(editor.zvMask, zvBefore);
}

void TestSave::dialogOffersOneFilterAndNoSuffix()
{
    Form1 &editor = openEditor();
    bool inspected = false;
    QVERIFY(saveWith(editor, {[&](QWidget *modal) {
                         auto *dialog = qobject_cast<QFileDialog *>(modal);
                         QVERIFY(dialog);
                         QCOMPARE(dialog->parentWidget(), &editor);
                         QVERIFY(dialog->isModal());
                         QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
                         QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
                         QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
                         QCOMPARE(dialog->nameFilters(), QStringList{"Server Config File(*.cfg)"});
                         QVERIFY(dialog->defaultSuffix().isEmpty());
                         inspected = true;
                         dialog->reject();
                     }}));
    QVERIFY(inspected);
}

void TestSave::confirmedSaveReplacesTheWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.cfg"));
    Form1 &editor = openEditor();
    type(editor.txtCode, QStringLiteral("a long first version of the additional code"));
    QVERIFY(saveWith(editor, {enterPath(path)}));

    editor.txtCode->selectAll();
    type(editor.txtCode, QStringLiteral("short"));
    QString question;
    QVERIFY(saveWith(editor, {enterPath(path), answer(QMessageBox::Yes, &question)}));

    QVERIFY2(question.contains(QLatin1String("server.cfg")), qPrintable(question));
    QCOMPARE(contents(path), QByteArray("set dmflags 0\r\nset zvflags 0\r\nshort\r\n"));
    QCOMPARE(entries(dir), QStringList{"server.cfg"});
}

void TestSave::nameWithoutExtensionGetsNone()
{
    QTemporaryDir dir;
    Form1 &editor = openEditor();
    QVERIFY(saveWith(editor, {enterPath(dir.filePath(QStringLiteral("server")))}));
    QCOMPARE(entries(dir), QStringList{"server"});
}

void TestSave::cancelWritesNothingAndKeepsTheName()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.cfg"));
    Form1 &editor = openEditor();
    QVERIFY(saveWith(editor, {enterPath(first)}));
    QVERIFY(QFile::remove(first));

    QStringList presetInDialog;
    QVERIFY(saveWith(editor, {[&](QWidget *modal) {
                         auto *dialog = qobject_cast<QFileDialog *>(modal);
                         QVERIFY(dialog);
                         presetInDialog = dialog->selectedFiles();
                         QTest::keyClick(dialog, Qt::Key_Escape);
                     }}));

    QCOMPARE(presetInDialog, QStringList{first});
    QVERIFY(entries(dir).isEmpty());
    QCOMPARE(editor.dlgEdit.FileName(), first);
}

void TestSave::pathInMissingFolderIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/server.cfg"));
    Form1 &editor = openEditor();
    QString notice;

    QVERIFY(saveWith(editor, {enterPath(path), answer(QMessageBox::Ok, &notice), cancel()}));

    QVERIFY2(notice.contains(QDir::toNativeSeparators(path)), qPrintable(notice));
    QVERIFY(entries(dir).isEmpty());
    QVERIFY(editor.dlgEdit.FileName().isEmpty());
}

void TestSave::largeTextIsSavedByteForByte()
{
    QString text;
    for (int line = 0; text.size() < 6'000'000; ++line)
        text += QStringLiteral("set var%1 \"%2 Ω\"\n").arg(line).arg(QString(line % 97, u'x'));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.cfg"));
    Form1 &editor = openEditor();
    paste(editor.txtCode, text);
    QVERIFY(saveWith(editor, {enterPath(path)}));

    const QByteArray expected
            = "set dmflags 0\r\nset zvflags 0\r\n" + text.toUtf8().replace("\n", "\r\n") + "\r\n";
    QVERIFY(contents(path) == expected);
}

// A full disk stands in as a file-size limit, which only a process of its own can take.
void TestSave::fullDiskKeepsTheOldFileAndTellsTheUser()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("server.cfg"));
    const QByteArray oldContents = "set dmflags 4\r\nset zvflags 0\r\nthe old file\r\n";
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write(oldContents), oldContents.size());
    }

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FULL_DISK_DIR"), dir.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("fullDiskChild")});
    const bool finished = child.waitForFinished(60000);
    if (!finished)
        child.kill();
    child.waitForFinished();
    const QString output = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(finished, qPrintable(output));

    QVERIFY2(child.exitCode() == 0
                     && output.contains(QLatin1String("PASS   : TestSave::fullDiskChild()")),
             qPrintable(output));
    QCOMPARE(contents(target), oldContents);
    QCOMPARE(entries(dir), (QStringList{"after.cfg", "server.cfg"}));
}

void TestSave::fullDiskChild()
{
    const QString dirPath = qEnvironmentVariable("FULL_DISK_DIR");
    if (dirPath.isEmpty())
        QSKIP("runs in the child process of fullDiskKeepsTheOldFileAndTellsTheUser");
    const QDir dir(dirPath);

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlim_t unlimited = limit.rlim_cur;
    limit.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);

    Form1 &editor = openEditor();
    paste(editor.txtCode, QString(20000, u'z'));
    QString report;
    QVERIFY(saveWith(editor,
                     {enterPath(dir.filePath(QStringLiteral("server.cfg"))),
                      answer(QMessageBox::Yes), answer(QMessageBox::Ok, &report)}));
    QVERIFY2(report.contains(QLatin1String("server.cfg"))
                     && report.contains(QLatin1String("File too large")),
             qPrintable(report));
    QCOMPARE(editor.txtCode->Text(), QString(20000, u'z'));

    // Space is freed; the next save goes through.
    limit.rlim_cur = unlimited;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const QString after = dir.filePath(QStringLiteral("after.cfg"));
    QVERIFY(saveWith(editor, {enterPath(after)}));
    QCOMPARE(contents(after).size(), 30 + 2 + 20000);
}

QTEST_MAIN(TestSave)
#include "tst_save.moc"
