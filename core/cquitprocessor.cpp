/*
 * Runs a stored callback at quit.
 */
#include "core/cquitprocessor.h"

#include "core/kccorelog.h"

CQuitProcessor::CQuitProcessor(std::function<void()> shutdownSteps, QObject *parent)
    : QObject(parent), shutdown(std::move(shutdownSteps))
{
}

void CQuitProcessor::onAboutToQuit()
{
    qCDebug(lcCore, "CQuitProcessor::onAboutToQuit: shutting down");
    // Calling an empty std::function would throw std::bad_function_call.
    if (shutdown)
        shutdown();
}
