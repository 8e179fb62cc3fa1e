/*
 * Constructs a QFrame and draws no sample text itself.
 */
#include "common/dormant/kcfontpreviewframe.h"

KcFontPreviewFrame::KcFontPreviewFrame(QWidget *parent) : QFrame(parent) {}
