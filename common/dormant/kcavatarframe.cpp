/*
 * Only hands the parent to QFrame and adds no drawing.
 */
#include "common/dormant/kcavatarframe.h"

KcAvatarFrame::KcAvatarFrame(QWidget *parent) : QFrame(parent) {}
