#ifndef KCEDITABLEWIDGET_H
#define KCEDITABLEWIDGET_H

#include "common/kcplaintext.h"
#include "widgets/kaskinable.h"
#include "widgets/kceditingdrag.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

// What every skinned widget with an editing-mode drag shares: Base (a
// toolkit widget class, or KcSkinLayoutItem over one) with the skin
// contract, the drag and the event handling that runs it. Widget is the
// class deriving from this; it declares the signals signalSelected(),
// signalMoved() and mouseReleased(), which the drag's steps emit.
//
// By default the widget keeps every mouse event, so none reaches the
// window below: in an editing mode the drag takes it, otherwise Base
// handles it. An arrow key in an editing mode moves the widget by a pixel;
// any other key goes to Base. A widget that lets mouse events through
// overrides the handlers and runs the steps itself.
//
// Its tooltip shows as written, never as markup: the skinned widgets'
// tooltips quote titles, tags, file names and skin texts, in which Qt
// would open and read any file an <img> names. GUI thread only.
template <typename Widget, typename Base> class KcEditableWidget : public Base, public KaSkinable
{
public:
    explicit KcEditableWidget(QWidget *parent = nullptr) : Base(parent), editingDrag(this, this) {}

    using Base::property;
    using Base::setProperty;
    using KaSkinable::property;
    using KaSkinable::setProperty;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || Base::toolTip().isEmpty())
            return Base::event(event);
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                           kcplaintext::toolTip(Base::toolTip()), this, QRect(), Base::toolTipDuration());
        return true;
    }

    // The steps of the drag; each emits its signal and answers true when it
    // acted (see KcEditingDrag).
    bool editingPress(const QMouseEvent *event)
    {
        if (!editingDrag.press(event))
            return false;
        Q_EMIT self()->signalSelected();
        return true;
    }
    bool editingMove(const QMouseEvent *event)
    {
        if (!editingDrag.move(event))
            return false;
        Q_EMIT self()->signalMoved();
        return true;
    }
    bool editingRelease()
    {
        if (!editingDrag.release())
            return false;
        Q_EMIT self()->mouseReleased();
        return true;
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (!editingPress(event))
            Base::mousePressEvent(event);
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!isEditing())
            Base::mouseMoveEvent(event);
        else
            editingMove(event);
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!editingRelease())
            Base::mouseReleaseEvent(event);
        event->accept();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (editingDrag.key(event->key()))
            Q_EMIT self()->signalMoved();
        else
            Base::keyPressEvent(event);
    }

    KcEditingDrag editingDrag;

private:
    Widget *self() { return static_cast<Widget *>(this); }
};

#endif // KCEDITABLEWIDGET_H
