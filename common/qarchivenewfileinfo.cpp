/*
 * Passes the parent to QObject, which then owns the description.
 */
#include "common/qarchivenewfileinfo.h"

QArchiveNewFileInfo::QArchiveNewFileInfo(QObject *parent) : QObject(parent) {}
