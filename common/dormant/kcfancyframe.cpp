/*
 * Constructs a QFrame and adds no behaviour of its own.
 */
#include "common/dormant/kcfancyframe.h"

KcFancyFrame::KcFancyFrame(QWidget *parent) : QFrame(parent) {}
