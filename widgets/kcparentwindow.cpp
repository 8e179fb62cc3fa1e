#include "widgets/kcparentwindow.h"

KcParentWindow::KcParentWindow(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::Window);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(1, 1);
    setWindowTitle(QStringLiteral("Kestrella"));
}

void KcParentWindow::closeEvent(QCloseEvent *)
{
    emit windowClosed();
}
