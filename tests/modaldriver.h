#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

class QWidget;

// One answer of the user to one dialog: which dialog it is meant for, and what the user
// does there.
struct DialogStep
{
    QString dialog; // how a failure names it: "the Save dialog"
    std::function<bool(QWidget *modal)> recognises;
    std::function<void(QWidget *modal)> act;
};

// Answers the modal dialogs that the code under test opens, as a user would. Each step
// waits until its own dialog is the active window and then acts on it; any other dialog
// that is active meanwhile (one that is about to close, say) is left alone. Steps run
// queued, so a step whose action opens a further dialog does not stop the driver.
//
// A step that waits longer than the deadline fails the driver, and so does a dialog that
// no step expects, or one still open a deadline after the last step: the driver then
// closes every modal dialog as it comes, so that the code under test returns and the
// test fails on its own instead of hanging.
class ModalDriver : public QObject
{
public:
#ifdef COMPOSER_SANITIZE
    // Under the sanitizers a first dialog takes several times as long to come up.
    static constexpr std::chrono::milliseconds DefaultDeadline{15000};
#else
    static constexpr std::chrono::milliseconds DefaultDeadline{5000};
#endif

    explicit ModalDriver(QList<DialogStep> steps,
                         std::chrono::milliseconds deadline = DefaultDeadline);

    // Empty once every step ran and nothing unexpected opened; otherwise what went
    // wrong, with the windows that were open at that moment.
    [[nodiscard]] QString failure() const;

private:
    void poll();
    void runStep(QWidget *modal);
    void deadlinePassed();
    void fail(const QString &what);
    [[nodiscard]] bool actedOn(const QWidget *modal) const;

    QList<DialogStep> m_steps;
    qsizetype m_next = 0;
    bool m_stepQueued = false;
    // Dialogs a step acted on; a dialog closing after its answer may be active a moment
    // longer, and is not a dialog of its own.
    QList<QPointer<QWidget>> m_answered;
    QString m_failure;
    std::chrono::milliseconds m_deadlineLength;
    QTimer m_poll;
    QTimer m_deadline;
};
