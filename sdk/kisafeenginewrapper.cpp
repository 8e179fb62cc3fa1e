/*
 * Passes the parent to QObject, which deletes the facade along with it.
 */
#include "sdk/kisafeenginewrapper.h"

KiSafeEngineWrapper::KiSafeEngineWrapper(QObject *parent) : QObject(parent) {}

KiSafeEngineWrapper::~KiSafeEngineWrapper() = default;
