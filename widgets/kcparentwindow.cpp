#include "widgets/kcparentwindow.h"

#include "platform/x11/kcx11taskentry.h"

#include <QCloseEvent>
#include <QWindowStateChangeEvent>

KcParentWindow::KcParentWindow(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(1, 1);
    setWindowTitle(QStringLiteral("Kestrella"));
}

void KcParentWindow::closeEvent(QCloseEvent *event)
{
    // The window stays: closing it asks to exit, which may be declined.
    event->ignore();
    Q_EMIT windowClosed();
}

void KcParentWindow::showEvent(QShowEvent *event)
{
    // Sent before the window is mapped: it is mapped with its states.
    offerWhenMinimised();
    QWidget::showEvent(event);
}

void KcParentWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && testAttribute(Qt::WA_WState_Created))
        offerWhenMinimised();
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange &&
        (static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized) && !isMinimized())
        Q_EMIT restored();
}

void KcParentWindow::offerWhenMinimised()
{
    kcX11SetOffered(winId(), isMinimized());
}
