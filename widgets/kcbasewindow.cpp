/*
 * Sizes a window to its skin pictures, paints them, lays its containers out in nested box layouts,
 * and asks the shared docking group about everything that involves other windows. A change of
 * skin, size, state or united sides drops the cached background, and windowPicture paints it again
 * when chooseTranslucency or paintEvent next needs it. Move events go to the group first, which
 * may undo or hold a place before the followers move and the new geometry is signalled. show and
 * hide pass through the virtual showWindow and hideWindow to setVisible, which emits the
 * visibility signal.
 */
#include "widgets/kcbasewindow.h"

#include "skins/kcskinelement.h"
#include "skins/keskinelementid.h"
#include "skins/keskinelementtype.h"
#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "widgets/kcdockinggroup.h"
#include "widgets/kchelperwindow.h"
#include "widgets/kcopaquepicture.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>

namespace
{
// Inserts at a position clamped to the layout's items.
void insertClamped(QBoxLayout *layout, int index, QWidget *widget)
{
    // The clamp lets callers name a rough place: 3 in a layout of one item becomes 1, the end. It
    // also keeps a negative index from meaning "append", as it would for insertWidget; here it
    // means the front.
    layout->insertWidget(qBound(0, index, layout->count()), widget);
}
} // namespace

// outer picks which frame is the window's own layout. With Qt::Vertical the header and footer span
// the full width and the left and right containers sit between them; otherwise left and right span
// the full height. inner is the direction in which the central containers are stacked.
KcBaseWindow::KcBaseWindow(Qt::Orientation outer, Qt::Orientation inner, QWidget *parent)
    : WAbstractSkinWidget(parent), docking(std::make_shared<KcDockingGroup>(this))
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, mouseMoveEvent would run only while a button is held, and the border
    // cursors would not show on a plain hover.
    setAttribute(Qt::WA_MouseTracking);
    // The null size marks a window that no skin has sized yet; applySkin tests for it.
    resize(0, 0);
    verticalFrame = new QVBoxLayout;
    horizontalFrame = new QHBoxLayout;
    central = inner == Qt::Vertical ? static_cast<QBoxLayout *>(new QVBoxLayout)
                                    : static_cast<QBoxLayout *>(new QHBoxLayout);
    for (QBoxLayout *layout : {verticalFrame, horizontalFrame, central}) {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    if (outer == Qt::Vertical) {
        setLayout(verticalFrame);
        verticalFrame->addLayout(horizontalFrame);
        horizontalFrame->addLayout(central);
    } else {
        setLayout(horizontalFrame);
        horizontalFrame->addLayout(verticalFrame);
        verticalFrame->addLayout(central);
    }
}

KcBaseWindow::~KcBaseWindow()
{
    delete helper;
    // The group is shared and may live on with other windows, so this one leaves it while its own
    // members are still intact.
    docking->leave(this);
}

QRect KcBaseWindow::availableGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QList<QRect> KcBaseWindow::screenAreas()
{
    QList<QRect> areas;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        areas << primary->availableGeometry();
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen != primary)
            areas << screen->availableGeometry();
    return areas;
}

void KcBaseWindow::applySkin()
{
    const QPixmap *base = pixmap(SkinPixmapBase);
    // A resizable window without a Base picture has nothing to take a first size from, so it gets
    // a default one. The resize event then runs applySkin again, as applyingSkin is still false
    // here.
    if (size().isNull() && (behaviourBits & Resizable) && !base) {
        resize(300, 300);
        return;
    }
    // The resize below can deliver resizeEvent at once, which would call applySkin again for a
    // resizable window; the flag stops that recursion.
    applyingSkin = true;
    dropBackground();
    if (base) {
        QSize size = base->size();
        // The footer picture holds two variants stacked, of which one is shown, so only half its
        // height counts. A Base of 200 x 100 with a footer 40 high and a header 20 high gives a
        // height of 140, or 120 while united, when the header is left out.
        if (const QPixmap *footer = pixmap(SkinPixmapFooter))
            size.rheight() += footer->height() / 2;
        if (const QPixmap *header = pixmap(SkinPixmapHeader); header && currentState != Gui::StateUnited)
            size.rheight() += header->height();
        if (const QPixmap *left = pixmap(SkinPixmapLeft))
            size.rwidth() += left->width() / 2;
        if (const QPixmap *right = pixmap(SkinPixmapRight))
            size.rwidth() += right->width() / 2;
        resize(size);
    }
    // Must follow the resize: the opacity test looks at the picture painted at the window's
    // current size.
    chooseTranslucency();
    update();
    applyingSkin = false;
}

void KcBaseWindow::chooseTranslucency()
{
    // Compares the picture's real opacity with the attribute in force, so the costly remaking of
    // the native window happens only on a change.
    const bool translucent = !isOpaquePicture(windowPicture());
    if (translucent == testAttribute(Qt::WA_TranslucentBackground))
        return;
    // The alpha channel is fixed when the native window is made. A made
    // window that could go opaque stays as it is (it looks the same); one
    // that needs transparency is made again.
    const bool made = testAttribute(Qt::WA_WState_Created);
    if (made && !translucent)
        return;
    const bool shown = isVisible();
    if (made) {
        // The base class's setVisible is called here and below so that the brief hiding emits no
        // signalVisibleChanged.
        WAbstractSkinWidget::setVisible(false);
        destroy();
    }
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    setAttribute(Qt::WA_NoSystemBackground, translucent);
    // The window picture covers every pixel: nothing needs filling first.
    setAttribute(Qt::WA_OpaquePaintEvent, !translucent);
    if (shown)
        WAbstractSkinWidget::setVisible(true);
}

const QPixmap &KcBaseWindow::windowPicture()
{
    // The size is the only change noticed here; whatever else alters the picture has to call
    // dropBackground first.
    if (background.isNull() || background.size() != size()) {
        background = QPixmap(size());
        background.fill(Qt::transparent);
        paintWindowPixmaps(&background);
    }
    return background;
}

// Starts from full transparency, so whatever the pictures leave uncovered stays see-through.
// Without a Base nothing else is drawn, not even the side pictures.
void KcBaseWindow::paintWindowPixmaps(QPaintDevice *device) const
{
    QPainter painter(device);
    const QRect all(0, 0, device->width(), device->height());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(all, QColor(0, 0, 0, 0));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPixmap *base = pixmap(SkinPixmapBase);
    if (!base)
        return;
    // A Base as large as the window is taken as the whole picture; the other parts are skipped.
    if (base->size() == all.size()) {
        painter.drawPixmap(0, 0, *base);
        return;
    }
    int x = 0, y = 0;
    if (const QPixmap *left = pixmap(SkinPixmapLeft)) {
        painter.drawPixmap(0, 0, *left);
        x = left->width();
    }
    if (const QPixmap *right = pixmap(SkinPixmapRight))
        painter.drawPixmap(all.width() - right->width(), 0, *right);
    if (const QPixmap *header = pixmap(SkinPixmapHeader); header && currentState != Gui::StateUnited) {
        painter.drawPixmap(x, 0, *header);
        y = header->height();
    }
    painter.drawPixmap(x, y, *base);
    y += base->height();
    if (const QPixmap *footer = pixmap(SkinPixmapFooter)) {
        const int half = footer->height() / 2;
        // The upper half of the footer picture is for a free bottom edge, the lower half for one
        // united below. With a height of 40, rows 0-19 or 20-39 are drawn.
        const int from = (sides & UniteBelow) ? footer->height() / 2 : 0;
        painter.drawPixmap(x, y, *footer, 0, from, footer->width(), half);
    }
}

void KcBaseWindow::paintEvent(QPaintEvent *event)
{
    const QPixmap &picture = windowPicture();
    {
        QPainter painter(this);
        // Source mode replaces the old pixels together with their alpha; blending over them would
        // let translucent parts build up with each repaint. The inner block ends this painter
        // before drawSkinSelection is given the same widget.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(event->rect(), picture, event->rect());
    }
    drawSkinSelection(this);
}

// Visibility of the parts is settled before applySkin, which leaves the header out of the size
// when united. The signal comes last, so receivers find the window in its new shape; setting the
// same state again emits nothing.
void KcBaseWindow::setState(Gui::WindowState state)
{
    if (state == currentState)
        return;
    currentState = state;
    const bool united = state == Gui::StateUnited;
    for (QWidget *container : std::as_const(containers)) {
        const KaSkinable *skinable = dynamic_cast<KaSkinable *>(container);
        if (skinable && skinable->elementId() == SkinIdContainerHeader)
            container->setVisible(!united);
    }
    hideOnUnion(this, united);
    dropBackground();
    applySkin();
    Q_EMIT signalChangeWindowState(id, state);
}

// Walks down the tree of skinned children. A widget with the hide-on-union property is switched as
// a whole and not entered, while the others are searched further. Child windows and children that
// are not skinned are skipped along with all they contain.
void KcBaseWindow::hideOnUnion(QObject *parent, bool hide)
{
    const QObjectList children = parent->children();
    for (QObject *child : children) {
        QWidget *widget = qobject_cast<QWidget *>(child);
        KaSkinable *skinable = dynamic_cast<KaSkinable *>(child);
        if (!widget || !skinable || widget->isWindow())
            continue;
        if (skinable->property(SkinPropertyHideOnUnion).toBool())
            widget->setVisible(!hide);
        else
            hideOnUnion(widget, hide);
    }
}

// Widgets that are not skinned are ignored. Central containers may be added again to move them,
// whereas a border container already in its frame stays where it is.
void KcBaseWindow::addWidget(QWidget *widget, int index)
{
    const KaSkinable *skinable = dynamic_cast<KaSkinable *>(widget);
    if (!skinable)
        return;
    if (skinable->elementType() == SkinTypeContainer && !containers.contains(widget))
        containers.append(widget);
    switch (skinable->elementId()) {
    case SkinIdContainerCustom:
    case SkinIdContainerPlaylist:
        if (index >= 0 && central->indexOf(widget) == index)
            return;
        // Taken out before the insertion, so the index counts the remaining items: moving the
        // first of three to index 2 finds two left and puts it at the end.
        central->removeWidget(widget);
        widget->setParent(this);
        if (index == -1)
            central->addWidget(widget);
        else
            insertClamped(central, index, widget);
        break;
    case SkinIdContainerHeader:
        if (verticalFrame->indexOf(widget) < 0)
            insertClamped(verticalFrame, 0, widget);
        break;
    case SkinIdContainerFooter:
        // Index 3 lies past the frame's other items and is clamped to the end, so header and
        // footer land correctly in whichever order they are added.
        if (verticalFrame->indexOf(widget) < 0)
            insertClamped(verticalFrame, 3, widget);
        break;
    case SkinIdContainerLeft:
        if (horizontalFrame->indexOf(widget) < 0)
            insertClamped(horizontalFrame, 0, widget);
        break;
    case SkinIdContainerRight:
        if (horizontalFrame->indexOf(widget) < 0)
            insertClamped(horizontalFrame, 3, widget);
        break;
    default:
        break;
    }
}

void KcBaseWindow::addSnapWindow(KcBaseWindow *window)
{
    docking->addSnapWindow(this, window);
}

void KcBaseWindow::addMasterCandidate(KcBaseWindow *window)
{
    docking->addMasterCandidate(this, window);
}

QList<KcBaseWindow *> KcBaseWindow::slaveWindows() const
{
    return docking->slaves(this);
}

KcBaseWindow *KcBaseWindow::masterWindow() const
{
    return docking->master(this);
}

void KcBaseWindow::setMasterWindow(KcBaseWindow *window)
{
    docking->setMaster(this, window);
}

// The picture depends on the sides through the footer half. repaint draws at once instead of
// waiting for the event loop.
void KcBaseWindow::changeSides(int newSides)
{
    sides = newSides;
    dropBackground();
    applySkin();
    repaint();
}

void KcBaseWindow::addUniteSide(int side)
{
    // Several bits may be passed: adding acts if one of them is missing, removing if one of them
    // is set. A call that changes nothing costs no repaint.
    if ((sides & side) != side)
        changeSides(sides | side);
}

void KcBaseWindow::removeUniteSide(int side)
{
    if (sides & side)
        changeSides(sides & ~side);
}

void KcBaseWindow::setUniteSides(int newSides)
{
    if (newSides != sides)
        changeSides(newSides);
}

void KcBaseWindow::clearUniteSides()
{
    if (sides)
        changeSides(0);
}

void KcBaseWindow::updatePosition()
{
    docking->followMaster(this);
}

void KcBaseWindow::calcDockPos()
{
    docking->takeDockOffset(this);
}

void KcBaseWindow::updateDockedPosition()
{
    const std::optional<QPoint> place = docking->dockedPlace(this);
    if (!place)
        return;
    move(*place);
    // A hidden window gets no move event.
    if (!isVisible())
        Q_EMIT signalGeometryChanged(id, geometry());
}

void KcBaseWindow::openWindow()
{
    showWindow();
}

void KcBaseWindow::closeWindow()
{
    hideWindow();
}

void KcBaseWindow::updateUnitedGeometry() {}

void KcBaseWindow::checkUniteSide(KcBaseWindow *, const QPoint &) {}

// Subclasses that unite give the real rectangle: previewUnion places its frame there, and on
// release the window takes over that frame's geometry.
QRect KcBaseWindow::unitedGeometry(KcBaseWindow *, const QPoint &) const
{
    return QRect();
}

void KcBaseWindow::showWindow()
{
    // The toolkit keeps a minimised state through a hide; shown with it, the
    // window would be mapped iconic, and the window manager would iconify
    // its whole group again.
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    // Hidden, it stayed out of its group's bounds while the group moved.
    docking->makeRoomToShow(this);
    setVisible(true);
}

void KcBaseWindow::hideWindow()
{
    setVisible(false);
}

// QWidget::show is not virtual, so this one only hides it. A call through a QWidget pointer
// bypasses showWindow, with its restoring and making room, and arrives directly at setVisible.
void KcBaseWindow::show()
{
    showWindow();
}

void KcBaseWindow::hide()
{
    hideWindow();
}

// Emits on every call, also when the visibility stays the same.
void KcBaseWindow::setVisible(bool visible)
{
    WAbstractSkinWidget::setVisible(visible);
    Q_EMIT signalVisibleChanged(id, visible);
}

bool KcBaseWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        Q_EMIT signalActivated();
    } else if (event->type() == QEvent::WindowStateChange) {
        // Exact comparisons: a window that is both minimised and maximised matches neither branch.
        // The state kept in currentState is not touched; only the signal carries these two values.
        if (windowState() == Qt::WindowMinimized)
            Q_EMIT signalChangeWindowState(id, Gui::StateMinimized);
        else if (windowState() == Qt::WindowNoState)
            Q_EMIT signalChangeWindowState(id, Gui::StateRestored);
    }
    return WAbstractSkinWidget::event(event);
}

void KcBaseWindow::showEvent(QShowEvent *event)
{
    // The group is told before the base class handles the show, so it is ready for the move event
    // that may follow the mapping.
    docking->expectStalePlaceAfterMap(this);
    WAbstractSkinWidget::showEvent(event);
}

void KcBaseWindow::moveEvent(QMoveEvent *event)
{
    // When the group undoes or holds a place, the event ends here: the followers are not moved and
    // the rejected position is not signalled, so it cannot be stored.
    if (docking->undoStalePlaceAfterMap(this, *event))
        return;
    // The window manager's word on a docked window the user does not drag.
    if (event->spontaneous() && !moving && !helper && docking->holdDockedPlace(this))
        return;
    docking->moveFollowers(this);
    Q_EMIT signalGeometryChanged(id, geometry());
}

void KcBaseWindow::resizeEvent(QResizeEvent *)
{
    dropBackground();
    // A size set from outside has the skin applied anew; one set by applySkin itself arrives with
    // the flag up and only drops the picture.
    if ((behaviourBits & Resizable) && !applyingSkin)
        applySkin();
    Q_EMIT signalGeometryChanged(id, geometry());
}

void KcBaseWindow::closeEvent(QCloseEvent *event)
{
    Q_EMIT windowClosed();
    event->accept();
}
