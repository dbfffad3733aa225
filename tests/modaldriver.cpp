#include "modaldriver.h"

#include <QApplication>
#include <QWidget>

ModalDriver::ModalDriver(QList<Step> steps) : m_steps(std::move(steps))
{
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &ModalDriver::poll);
    m_poll.start();
}

void ModalDriver::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == m_lastModal || m_steps.isEmpty())
        return;
    m_lastModal = modal;
    ++m_running;
    QMetaObject::invokeMethod(
            this,
            [this, step = m_steps.takeFirst(), target = QPointer<QWidget>(modal)] {
                if (target)
                    step(target);
                --m_running;
            },
            Qt::QueuedConnection);
}
