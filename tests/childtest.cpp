#include "childtest.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

namespace {

const QString ChildMarker = QStringLiteral("COMPOSER_CHILD_TEST");

// Long enough for a child under the sanitizers on a loaded machine, well short of
// CTest's own timeout; a child's dialog steps have deadlines of their own anyway.
constexpr int ChildDeadlineMs = 45000;

} // namespace

ChildTest runChildTest(const QString &testFunction, const QProcessEnvironment &additions)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(additions);
    environment.insert(ChildMarker, QStringLiteral("1"));

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {testFunction});
    const bool finished = child.waitForFinished(ChildDeadlineMs);
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }

    ChildTest result;
    result.output = QString::fromLocal8Bit(child.readAll());
    if (!finished)
        result.output += QStringLiteral("\n(killed after %1 ms)").arg(ChildDeadlineMs);
    // A child that skipped its function, or ran none, passes nothing.
    const QRegularExpression passLine(QStringLiteral("^PASS   : \\w+::%1\\(\\)$").arg(testFunction),
                                      QRegularExpression::MultilineOption);
    result.passed = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
            && passLine.match(result.output).hasMatch();
    return result;
}

bool isChildTest()
{
    return qEnvironmentVariableIsSet(qPrintable(ChildMarker));
}
