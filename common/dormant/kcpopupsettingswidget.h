#ifndef KCPOPUPSETTINGSWIDGET_H
#define KCPOPUPSETTINGSWIDGET_H

#include "common/dormant/kcpopupwidget.h"

#include <QPixmap>

// A pop-up that hosts a settings page: while it animates the page is
// disabled and a snapshot of it stands in; accepting or rejecting the page
// hides the pop-up. GUI thread only.
class KcPopupSettingsWidget : public KcPopupWidget
{
    Q_OBJECT
public:
    explicit KcPopupSettingsWidget(QWidget *parent = nullptr);

    // The hosted page (may be null); not owned unless it is a child.
    void setContent(QWidget *givenContent) { this->content = givenContent; }
    QPixmap snapshot() const { return m_snapshot; }

private Q_SLOTS:
    void onAccepted();
    void onRejected();
    void onPopupAnimationBegin();
    void onPopupAnimationEnd();

private:
    void freezeContent();

    QWidget *content = nullptr;
    QPixmap m_snapshot;
};

#endif // KCPOPUPSETTINGSWIDGET_H
