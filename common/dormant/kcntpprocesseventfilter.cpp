/*
 * Passes its parent on and overrides no event handling itself.
 */
#include "common/dormant/kcntpprocesseventfilter.h"

KcNtpProcessEventFilter::KcNtpProcessEventFilter(QObject *parent) : QObject(parent) {}
