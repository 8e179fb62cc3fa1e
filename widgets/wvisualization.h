#ifndef WVISUALIZATION_H
#define WVISUALIZATION_H

#include "widgets/wdisplay.h"

#include <QList>
#include <QPair>
#include <QUuid>

class KcMenu;

// The display that hosts visualizations. A release with any button opens
// its chooser menu at the pointer: "Disable visulalization" (the null id)
// and one entry per visualization. The first choice switches the display
// from the skin's picture to the host surface for good; the null id also
// drops the host image. The owner activates the chosen visualization.
// GUI thread only.
class WVisualization : public WDisplay
{
    Q_OBJECT
public:
    explicit WVisualization(QWidget *parent = nullptr);

    // The chooser; the owner skins it.
    KcMenu *menu() const { return chooser; }
    bool isActive() const { return active; }

Q_SIGNALS:
    void visualizationSelected(const QUuid &visualizationId);

public Q_SLOTS:
    // An empty list leaves the menu empty.
    void setVisualizationList(const QList<QPair<QUuid, QString>> &list);

private Q_SLOTS:
    void onActivateAction();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    KcMenu *chooser;
    bool active = false;
};

#endif // WVISUALIZATION_H
