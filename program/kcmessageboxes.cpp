#include "program/kcmessageboxes.h"

#include <QMessageBox>

void KcMessageBoxes::critical(const QString &title, const QString &text)
{
    QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
}
