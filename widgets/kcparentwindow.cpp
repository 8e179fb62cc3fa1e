#include "widgets/kcparentwindow.h"

#include <QCloseEvent>

KcParentWindow::KcParentWindow(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::Window);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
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
