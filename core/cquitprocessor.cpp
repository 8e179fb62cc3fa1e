#include "core/cquitprocessor.h"

#include <QDebug>

CQuitProcessor::CQuitProcessor(QObject *parent) : QObject(parent) {}

void CQuitProcessor::onAboutToQuit()
{
    // The subsystems' disposal joins here as they are built, in shutdown order.
    qDebug("CQuitProcessor::onAboutToQuit: shutting down");
}
