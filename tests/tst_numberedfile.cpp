#include "runtime/numberedfile.h"
#include "runtime/runtimeerror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using runtime::NumberedFile;
using runtime::RuntimeError;

namespace {

QStringList entries(const QTemporaryDir &dir)
{
    return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The writer below the Save dialog, for the paths the dialog itself would not let through.
class TestNumberedFile : public QObject
{
    Q_OBJECT

private slots:
    void unwritablePathRaisesAndLeavesNoTrace_data();
    void unwritablePathRaisesAndLeavesNoTrace();
    void leavingWithoutCloseKeepsTheOldFile();
    void numberIsInUseUntilTheFileGoes();
};

void TestNumberedFile::unwritablePathRaisesAndLeavesNoTrace_data()
{
    QTest::addColumn<QString>("target"); // relative to a fresh folder that holds "dir/" and "file"
    QTest::newRow("target is a folder") << QStringLiteral("dir");
    QTest::newRow("parent is a file") << QStringLiteral("file/server.cfg");
    QTest::newRow("parent is missing") << QStringLiteral("missing/server.cfg");
}

void TestNumberedFile::unwritablePathRaisesAndLeavesNoTrace()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dir")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("file")), "a plain file"));
    const QString path = dir.filePath(target);

    try {
        NumberedFile file(1, path);
        file.Print(QStringLiteral("set dmflags 0"));
        file.Close();
        QFAIL("no error was raised");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.number(), RuntimeError::PathFileAccess);
        QVERIFY2(error.description().contains(QDir::toNativeSeparators(path)),
                 qPrintable(error.description()));
    }

    QCOMPARE(entries(dir), (QStringList{"dir", "file"}));
    QVERIFY(QDir(dir.filePath(QStringLiteral("dir"))).isEmpty());
    QVERIFY(!NumberedFile::isOpen(1));
}

void TestNumberedFile::leavingWithoutCloseKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.cfg"));
    QVERIFY(writeFile(path, "old"));

    {
        NumberedFile file(1, path);
        file.Print(QStringLiteral("new contents that must not land"));
        // An error leaves here, before Close.
    }

    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    QCOMPARE(entries(dir), QStringList{"server.cfg"});
}

void TestNumberedFile::numberIsInUseUntilTheFileGoes()
{
    QTemporaryDir dir;
    {
        NumberedFile first(1, dir.filePath(QStringLiteral("a.cfg")));
        try {
            NumberedFile second(1, dir.filePath(QStringLiteral("b.cfg")));
            QFAIL("the number was taken twice");
        } catch (const RuntimeError &error) {
            QCOMPARE(error.number(), RuntimeError::FileAlreadyOpen);
        }
        first.Close();
    }
    NumberedFile again(1, dir.filePath(QStringLiteral("b.cfg")));
    again.Close();
    QCOMPARE(entries(dir), (QStringList{"a.cfg", "b.cfg"}));
}

QTEST_GUILESS_MAIN(TestNumberedFile)
#include "tst_numberedfile.moc"
