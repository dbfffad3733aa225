#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

// Answers the modal dialogs that the code under test opens, as a user would: each step
// acts on the next modal widget that becomes active. Steps run queued, so a step that
// opens a further modal dialog, or closes one into another, does not stop the driver.
class ModalDriver : public QObject
{
public:
    using Step = std::function<void(QWidget *modal)>;

    explicit ModalDriver(QList<Step> steps);

    [[nodiscard]] bool finished() const { return m_steps.isEmpty() && m_running == 0; }

private:
    void poll();

    QList<Step> m_steps;
    QPointer<QWidget> m_lastModal;
    int m_running = 0;
    QTimer m_poll;
};
