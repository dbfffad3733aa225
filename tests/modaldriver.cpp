/*
 * Drives the modal dialogs with two timers: a poll every 10 ms that looks at the active modal
 * widget, and a single-shot deadline that restarts with each step. A poll that finds the next
 * step's dialog ready queues runStep instead of calling it. Once a failure is recorded, polls
 * close each modal as it comes. Dialogs that a step answered are remembered, so that after the
 * last step they are not taken for unexpected ones.
 */
#include "modaldriver.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>

namespace {

constexpr std::chrono::milliseconds PollInterval{10};

QString describe(const QWidget *window)
{
    QString text
            = QStringLiteral("%1 \"%2\"")
                      .arg(QLatin1String(window->metaObject()->className()), window->windowTitle());
    if (const auto *box = qobject_cast<const QMessageBox *>(window))
        text += QStringLiteral(" saying \"%1\"").arg(box->text());
    if (window->isModal())
        text += QStringLiteral(", modal");
    if (window == QApplication::activeWindow())
        text += QStringLiteral(", active");
    return text;
}

QString openWindows()
{
    QStringList windows;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            windows << describe(window);
    }
    return windows.isEmpty() ? QStringLiteral("none") : windows.join(QStringLiteral("; "));
}

// reject() makes a dialog's exec() return, so the code under test goes on; other modal widgets are
// just closed.
void closeModal(QWidget *modal)
{
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

// Active, shown and holding the keyboard: a user could answer it now.
bool readyForTheUser(const QWidget *modal)
{
    return modal->isVisible() && QApplication::activeWindow() == modal;
}

} // namespace

// Both timers start here, so the first step's deadline counts from construction and polling begins
// with the next pass of the event loop.
ModalDriver::ModalDriver(QList<DialogStep> steps, std::chrono::milliseconds deadline) :
    m_steps(std::move(steps)), m_deadlineLength(deadline)
{
    m_poll.setInterval(PollInterval);
    connect(&m_poll, &QTimer::timeout, this, &ModalDriver::poll);
    m_poll.start();

    m_deadline.setSingleShot(true);
    m_deadline.setInterval(m_deadlineLength);
    connect(&m_deadline, &QTimer::timeout, this, &ModalDriver::deadlinePassed);
    m_deadline.start();
}

QString ModalDriver::failure() const
{
    if (!m_failure.isEmpty())
        return m_failure;
    if (m_next < m_steps.size()) {
        return QStringLiteral("step %1 of %2, for %3, never ran")
                .arg(m_next + 1)
                .arg(m_steps.size())
                .arg(m_steps[m_next].dialog);
    }
    return {};
}

// m_stepQueued stops a second runStep from being queued for the same dialog while the first one
// waits its turn.
void ModalDriver::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || m_stepQueued)
        return;
    if (!m_failure.isEmpty()) {
        closeModal(modal);
        return;
    }
    if (m_next < m_steps.size()) {
        if (readyForTheUser(modal) && m_steps[m_next].recognises(modal)) {
            m_stepQueued = true;
            // Queued so that the poll returns first: the step's action may block in a nested event
            // loop, and later polls must still run inside it.
            QMetaObject::invokeMethod(
                    this, [this, target = QPointer<QWidget>(modal)] { runStep(target); },
                    Qt::QueuedConnection);
        }
        return;
    }
    if (!actedOn(modal)) {
        fail(QStringLiteral("after the last step a dialog that no step expects opened"));
        closeModal(modal);
    }
}

void ModalDriver::runStep(QWidget *modal)
{
    m_stepQueued = false;
    if (!modal)
        return; // gone before its turn came; the next poll looks again
    // m_next moves on before the action runs, so polls inside any dialog the action opens look for
    // the following step.
    const DialogStep &step = m_steps[m_next++];
    m_answered.append(modal);
    m_deadline.start();
    // The action may open a dialog of its own and only return once that has closed.
    step.act(modal);
}

// With steps left, the current step has timed out. With none left, only a modal that is still open
// counts as a failure; otherwise the deadline passing changes nothing.
void ModalDriver::deadlinePassed()
{
    if (m_next < m_steps.size()) {
        fail(QStringLiteral("step %1 of %2 waited %3 ms for %4")
                     .arg(m_next + 1)
                     .arg(m_steps.size())
                     .arg(m_deadlineLength.count())
                     .arg(m_steps[m_next].dialog));
    } else if (QApplication::activeModalWidget()) {
        fail(QStringLiteral("a dialog was still open %1 ms after the last step")
                     .arg(m_deadlineLength.count()));
    }
}

void ModalDriver::fail(const QString &what)
{
    // Only the first failure is kept, so the message names the cause rather than what followed
    // from it.
    if (!m_failure.isEmpty())
        return;
    m_failure = QStringLiteral("%1; open windows: %2").arg(what, openWindows());
    qWarning("ModalDriver: %s", qPrintable(m_failure));
    if (QWidget *modal = QApplication::activeModalWidget())
        closeModal(modal);
}

bool ModalDriver::actedOn(const QWidget *modal) const
{
    return std::any_of(m_answered.cbegin(), m_answered.cend(),
                       [modal](const QPointer<QWidget> &answered) { return answered == modal; });
}
