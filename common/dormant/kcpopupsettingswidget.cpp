/*
 * Keeps the hosted page inert while the base class fades the pop-up, and wakes it when the fade
 * ends. The page is disabled before it is grabbed, so the snapshot shows its disabled look.
 */
#include "common/dormant/kcpopupsettingswidget.h"

KcPopupSettingsWidget::KcPopupSettingsWidget(QWidget *parent) : KcPopupWidget(parent)
{
    connect(this, &KcPopupWidget::popupAnimationBegin, this, &KcPopupSettingsWidget::onPopupAnimationBegin);
    connect(this, &KcPopupWidget::popupAnimationEnd, this, &KcPopupSettingsWidget::onPopupAnimationEnd);
}

void KcPopupSettingsWidget::freezeContent()
{
    if (!content)
        return;
    content->setEnabled(false);
    m_snapshot = content->grab();
}

void KcPopupSettingsWidget::onAccepted()
{
    freezeContent();
    smoothHide();
}

void KcPopupSettingsWidget::onRejected()
{
    freezeContent();
    smoothHide();
}

void KcPopupSettingsWidget::onPopupAnimationBegin()
{
    freezeContent();
}

void KcPopupSettingsWidget::onPopupAnimationEnd()
{
    if (!content)
        return;
    // Still true after a fade-in, because the base class emits before clearing the flag.
    if (isShowing()) {
        content->setVisible(true);
        activateWindow();
    }
    content->setEnabled(true);
}
