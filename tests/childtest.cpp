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

ChildTest runChildTest(const QString &testFunction, const QProcessEnvironment &additions,
                       const QString &dataTag)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(additions);
    environment.insert(ChildMarker, QStringLiteral("1"));

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QString selected = dataTag.isEmpty() ? testFunction : testFunction + u':' + dataTag;
    child.start(QCoreApplication::applicationFilePath(), {selected});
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
    const QRegularExpression passLine(
            QStringLiteral("^PASS   : \\w+::%1\\(%2\\)$")
                    .arg(testFunction, QRegularExpression::escape(dataTag)),
            QRegularExpression::MultilineOption);
    result.passed = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
            && passLine.match(result.output).hasMatch();
    return result;
}

bool isChildTest()
{
    return qEnvironmentVariableIsSet(qPrintable(ChildMarker));
}
