#include "editor/savefailurereport.h"

#include "runtime/runtimeerror.h"

namespace {

// A label wraps its text only where it may break a line. A path has no blank, and
// unbroken it widens the box past the screen; a longer run of characters without a
// break may break after each separator, or anywhere once it is this long.
constexpr int LongestUnbrokenRun = 40;
constexpr QChar ZeroWidthSpace(0x200B);

bool isLongRun(const QString &text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    return end - from > LongestUnbrokenRun;
}

QString withLineBreaksInLongRuns(const QString &text)
{
    QString broken;
    bool breaking = false;
    int sinceBreak = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        broken += ch;
        if (ch.isSpace()) {
            breaking = false;
            sinceBreak = 0;
            continue;
        }
        if (i == 0 || text.at(i - 1).isSpace())
            breaking = isLongRun(text, i);
        if (breaking && (ch == QLatin1Char('/') || ++sinceBreak == LongestUnbrokenRun)) {
            broken += ZeroWidthSpace;
            sinceBreak = 0;
        }
    }
    return broken;
}

QString descriptionOf(const std::exception &error)
{
    if (const auto *runtimeError = dynamic_cast<const runtime::RuntimeError *>(&error))
        return runtimeError->description();
    return QString::fromLocal8Bit(error.what());
}

bool leftFileIncomplete(const std::exception &error)
{
    const auto *runtimeError = dynamic_cast<const runtime::RuntimeError *>(&error);
    return runtimeError && runtimeError->number() == runtime::RuntimeError::FileLeftIncomplete;
}

} // namespace

SaveFailureReport::SaveFailureReport(const std::exception &error, QWidget *parent) :
    QMessageBox(QMessageBox::Warning, tr("Save"), QString(), QMessageBox::Ok, parent)
{
    const QString headline = leftFileIncomplete(error)
            ? tr("The server configuration file may now be incomplete.")
            : tr("The server configuration file was not saved.");
    // A path may hold characters that rich text would read as markup.
    setTextFormat(Qt::PlainText);
    setText(headline + QLatin1String("\n\n") + withLineBreaksInLongRuns(descriptionOf(error)));
}
