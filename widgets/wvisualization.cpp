/*
 * Fills the chooser from a list, storing each id as text in its action; a choice turns that text
 * back into an id, signals it and moves painting to the host surface.
 */
#include "widgets/wvisualization.h"

#include "widgets/kcmenu.h"

#include <QAction>
#include <QCursor>
#include <QMouseEvent>

WVisualization::WVisualization(QWidget *parent) : WDisplay(parent), chooser(new KcMenu(this))
{
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void WVisualization::setVisualizationList(const QList<QPair<QUuid, QString>> &list)
{
    chooser->clear();
    if (list.isEmpty())
        return;
    QAction *disable = chooser->addAction(tr("Disable visulalization"));
    disable->setData(QUuid().toString());
    connect(disable, &QAction::triggered, this, &WVisualization::onActivateAction);
    for (const auto &[id, name] : list) {
        QAction *action = chooser->addAction(name);
        action->setData(id.toString());
        connect(action, &QAction::triggered, this, &WVisualization::onActivateAction);
    }
}

void WVisualization::onActivateAction()
{
    const auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const QString text = action->data().toString();
    // The null id still converts to non-null text, so choosing to disable also sets this flag;
    // once true it stays true, whatever is chosen later.
    active = active || !text.isNull();
    Q_EMIT visualizationSelected(QUuid::fromString(text));
    // Runs after the signal, so an image set by a directly connected slot is replaced too.
    if (text == QUuid().toString())
        setImage(QImage());
    update();
}

void WVisualization::mouseReleaseEvent(QMouseEvent *event)
{
    WDisplay::mouseReleaseEvent(event);
    if (chooser->actions().isEmpty())
        return;
    chooser->popup(QCursor::pos());
}

void WVisualization::paintEvent(QPaintEvent *event)
{
    if (active)
        paintHost();
    else
        WDisplay::paintEvent(event);
}
