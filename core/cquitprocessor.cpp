#include "core/cquitprocessor.h"

#include <QDebug>

CQuitProcessor::CQuitProcessor(std::function<void()> shutdownSteps, QObject *parent)
    : QObject(parent), shutdown(std::move(shutdownSteps))
{
}

void CQuitProcessor::onAboutToQuit()
{
    qDebug("CQuitProcessor::onAboutToQuit: shutting down");
    if (shutdown)
        shutdown();
}
