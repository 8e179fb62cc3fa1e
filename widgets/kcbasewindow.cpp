#include "widgets/kcbasewindow.h"

#include "skins/kcskinelement.h"
#include "skins/keskinelementid.h"
#include "skins/keskinelementtype.h"
#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "widgets/kchelperwindow.h"
#include "widgets/kcopaquepicture.h"
#include "widgets/kcwindowsnap.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cstdlib>

namespace
{
constexpr int TearOffDistance = 5;

bool isBorderContainerId(int id)
{
    return id >= SkinIdContainerHeader && id <= SkinIdContainerRight;
}

// Inserts at a position clamped to the layout's items.
void insertClamped(QBoxLayout *layout, int index, QWidget *widget)
{
    layout->insertWidget(qBound(0, index, layout->count()), widget);
}
} // namespace

KcBaseWindow::KcBaseWindow(Qt::Orientation outer, Qt::Orientation inner, QWidget *parent)
    : WAbstractSkinWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MouseTracking);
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
    setMasterWindow(nullptr);
    for (KcBaseWindow *slave : std::as_const(slaves))
        slave->master = nullptr;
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
    if (size().isNull() && (behaviourBits & Resizable) && !base) {
        resize(300, 300);
        return;
    }
    applyingSkin = true;
    dropBackground();
    if (base) {
        QSize size = base->size();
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
    chooseTranslucency();
    update();
    applyingSkin = false;
}

void KcBaseWindow::chooseTranslucency()
{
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
    if (background.isNull() || background.size() != size()) {
        background = QPixmap(size());
        background.fill(Qt::transparent);
        paintWindowPixmaps(&background);
    }
    return background;
}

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
        const int from = (sides & UniteBelow) ? footer->height() / 2 : 0;
        painter.drawPixmap(x, y, *footer, 0, from, footer->width(), half);
    }
}

void KcBaseWindow::paintEvent(QPaintEvent *event)
{
    const QPixmap &picture = windowPicture();
    {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(event->rect(), picture, event->rect());
    }
    drawSkinSelection(this);
}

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
    if (window && !snapWindows.contains(window))
        snapWindows.append(window);
}

void KcBaseWindow::addMasterCandidate(KcBaseWindow *window)
{
    if (window && !masterCandidates.contains(window))
        masterCandidates.append(window);
}

void KcBaseWindow::setMasterWindow(KcBaseWindow *window)
{
    if (master)
        master->slaves.removeAll(this);
    master = window;
    if (master && !master->slaves.contains(this))
        master->slaves.append(this);
}

void KcBaseWindow::changeSides(int newSides)
{
    sides = newSides;
    dropBackground();
    applySkin();
    repaint();
}

void KcBaseWindow::addUniteSide(int side)
{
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
    if (currentState == Gui::StateUnited)
        updateUnitedGeometry();
    else if (currentState == Gui::StateDocked)
        updateDockedPosition();
}

void KcBaseWindow::calcDockPos()
{
    if (master)
        dockOffset = pos() - master->pos();
    else
        qDebug() << "KcBaseWindow::calcDockPos: window " << objectName();
}

void KcBaseWindow::updateDockedPosition()
{
    if (dockOffset.isNull())
        calcDockPos();
    if (!master) {
        qDebug() << "KcBaseWindow::updateDockedPosition: window " << objectName();
        return;
    }
    move(master->pos() + dockOffset);
    // A hidden window gets no move event: its place is told all the same,
    // so that the place stored for it stays by its master.
    if (!isVisible())
        Q_EMIT signalGeometryChanged(id, geometry());
}

int KcBaseWindow::borderAt(const QPoint &point) const
{
    return KcWindowSnap::borderAt(point, size(), currentState == Gui::StateUnited, id == Gui::WindowPlaylist);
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
    if (!isVisible() && master && (currentState == Gui::StateDocked || currentState == Gui::StateUnited))
        master->keepGroupInside(geometry());
    setVisible(true);
}

void KcBaseWindow::keepGroupInside(const QRect &extra)
{
    if (!isVisible() || !(behaviourBits & Master))
        return;
    const QPoint shift = KcWindowSnap::shiftInside(groupAt(pos()) | extra, screenAreas());
    if (!shift.isNull())
        move(pos() + shift);
}

void KcBaseWindow::hideWindow()
{
    setVisible(false);
}

void KcBaseWindow::show()
{
    showWindow();
}

void KcBaseWindow::hide()
{
    hideWindow();
}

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
        if (windowState() == Qt::WindowMinimized)
            Q_EMIT signalChangeWindowState(id, Gui::StateMinimized);
        else if (windowState() == Qt::WindowNoState)
            Q_EMIT signalChangeWindowState(id, Gui::StateRestored);
    }
    return WAbstractSkinWidget::event(event);
}

void KcBaseWindow::setCursorOnBorders(const QCursor &cursor)
{
    setCursor(cursor);
    for (QWidget *container : std::as_const(containers)) {
        const KaSkinable *skinable = dynamic_cast<KaSkinable *>(container);
        if (skinable && isBorderContainerId(skinable->elementId()))
            container->setCursor(cursor);
    }
}

// Hands the drag over to a new helper frame over this window: the frame
// takes the press and, on X11, the pointer grab.
void KcBaseWindow::startHelper(int type, const QCursor &cursor, QMouseEvent *press)
{
    if (helper)
        helper->deleteLater();
    helper = new KcHelperWindow(this, type);
    helper->setCursor(cursor);
    helper->setColor(helperFill);
    connect(helper, &KcHelperWindow::signalMoveFinish, this, &KcBaseWindow::slotHelperFinished);
    helper->setGeometry(geometry());
    helper->show();
    releaseMouse();
    QCoreApplication::postEvent(helper, new QMouseEvent(QEvent::MouseButtonPress, press->position(),
                                                        press->globalPosition(), press->button(),
                                                        press->buttons(), press->modifiers()));
    QCoreApplication::processEvents();
}

void KcBaseWindow::mousePressEvent(QMouseEvent *event)
{
    WAbstractSkinWidget::mousePressEvent(event);
    if (isEditing())
        dragOffset = event->position().toPoint();
    raise();
    if (behaviourBits & Master) {
        releaseDetachedSlaves();
        for (KcBaseWindow *slave : std::as_const(slaves))
            if (slave->state() == Gui::StateDocked)
                slave->calcDockPos();
    }
    if ((behaviourBits & Resizable) && borderAt(event->position().toPoint())) {
        startHelper(KcHelperWindow::Resize, cursor(), event);
        event->accept();
        return;
    }
    if ((behaviourBits & Movable) && (event->buttons() & moveButtons))
        dragOffset = event->position().toPoint();
    event->accept();
}

void KcBaseWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!(behaviourBits & Movable))
        return;
    const bool moveButtonHeld = event->buttons() & moveButtons;
    if ((behaviourBits & Resizable) && !helper && !moveButtonHeld) {
        setCursorOnBorders(Qt::ArrowCursor);
        const int edges = borderAt(event->position().toPoint());
        using namespace KcWindowSnap;
        if (edges == (Left | Top) || edges == (Right | Bottom))
            setCursorOnBorders(Qt::SizeFDiagCursor);
        else if (edges == (Left | Bottom) || edges == (Right | Top))
            setCursorOnBorders(Qt::SizeBDiagCursor);
        else if (edges == Left || edges == Right)
            setCursorOnBorders(Qt::SizeHorCursor);
        else if (edges == Top || edges == Bottom)
            setCursorOnBorders(Qt::SizeVerCursor);
    }
    if (!moveButtonHeld)
        return;
    const QPoint pos = event->position().toPoint();
    if (currentState == Gui::StateUnited && (behaviourBits & TearsOff) && !dragOffset.isNull() &&
        (std::abs(pos.x() - dragOffset.x()) > TearOffDistance ||
         std::abs(pos.y() - dragOffset.y()) > TearOffDistance)) {
        if (helper) {
            helper->deleteLater();
            helper = nullptr;
        }
        QCoreApplication::postEvent(this, new QMouseEvent(QEvent::MouseButtonRelease, event->position(),
                                                          event->globalPosition(), event->button(),
                                                          event->buttons(), event->modifiers()));
        QCoreApplication::processEvents();
        startHelper(KcHelperWindow::Move, Qt::SizeAllCursor, event);
        return;
    }
    if (!dragOffset.isNull() && currentState != Gui::StateUnited)
        dragTo(event);
    if (currentState != Gui::StateUnited)
        previewUnion(event->globalPosition().toPoint());
}

void KcBaseWindow::dragTo(QMouseEvent *event)
{
    if (!moving) {
        setCursorOnBorders(Qt::SizeAllCursor);
        grabMouse();
        moving = true;
    }
    const QPoint global = event->globalPosition().toPoint();
    QRect r(global - dragOffset, size());
    // The window moves with the windows that follow it as one group: the
    // group snaps to the edges of the screen holding most of it and stays
    // inside the screens as a whole, so that none of them is pushed out of
    // its place.
    const QList<QRect> areas = screenAreas();
    const QRect group = groupAt(r.topLeft());
    bool snapped = false;
    QRect placed = KcWindowSnap::toScreen(group, KcWindowSnap::mostOf(group, areas), &snapped);
    placed.translate(KcWindowSnap::shiftInside(placed, areas));
    if (snapped || placed != group) {
        setGeometry(r.translated(placed.topLeft() - group.topLeft()));
        return;
    }
    for (KcBaseWindow *window : std::as_const(snapWindows)) {
        if (!window || slaves.contains(window) || !window->isVisible())
            continue;
        setGeometry(KcWindowSnap::toWindow(r, window->geometry()));
        return;
    }
    if (mode() == KeSkinMode::Editing && parentWidget())
        WAbstractSkinWidget::mouseMoveEvent(event);
    else
        move(global - dragOffset);
}

QRect KcBaseWindow::groupAt(const QPoint &topLeft) const
{
    QRect group(topLeft, size());
    if (!(behaviourBits & Master))
        return group;
    for (const KcBaseWindow *slave : std::as_const(slaves)) {
        if (!slave->isVisible())
            continue;
        if (slave->state() == Gui::StateDocked)
            group |= QRect(topLeft + slave->dockOffset, slave->size());
        else if (slave->state() == Gui::StateUnited)
            group |= slave->geometry().translated(topLeft - pos());
    }
    return group;
}

void KcBaseWindow::previewUnion(const QPoint &globalPos)
{
    KcBaseWindow *target = nullptr;
    for (KcBaseWindow *candidate : std::as_const(masterCandidates))
        if (candidate && candidate->isVisible() && candidate->geometry().contains(globalPos))
            target = candidate;
    if (!target) {
        if (helper) {
            helper->deleteLater();
            helper = nullptr;
        }
        return;
    }
    if (!helper) {
        helper = new KcHelperWindow(this, KcHelperWindow::Move);
        helper->setColor(helperFill);
        helper->show();
    }
    helper->setGeometry(unitedGeometry(target, globalPos));
}

void KcBaseWindow::mouseReleaseEvent(QMouseEvent *event)
{
    WAbstractSkinWidget::mouseReleaseEvent(event);
    dragOffset = QPoint();
    if (moving)
        releaseMouse();
    setCursorOnBorders(Qt::ArrowCursor);
    if (helper) {
        const QPoint global = event->globalPosition().toPoint();
        setGeometry(helper->geometry());
        helper->deleteLater();
        helper = nullptr;
        moving = false;
        for (KcBaseWindow *candidate : std::as_const(masterCandidates)) {
            if (candidate && candidate->isVisible() && candidate->geometry().contains(global)) {
                checkUniteSide(candidate, global);
                uniteWith(candidate);
                break;
            }
        }
    } else if (moving) {
        dockingCheck();
        moving = false;
        placeDockedSlavesAgain();
    }
    event->accept();
}

void KcBaseWindow::placeDockedSlavesAgain()
{
    if (!(behaviourBits & Master))
        return;
    // A window manager confirms the moves of a drag late, each in turn; a
    // docked window that followed a late confirmation was last asked to go
    // to a stale place while believing it stands where it belongs, so a
    // plain move would ask nothing. The nudge makes both requests real.
    for (KcBaseWindow *slave : std::as_const(slaves)) {
        if (slave->state() != Gui::StateDocked || !slave->isVisible())
            continue;
        const QPoint target = pos() + slave->dockOffset;
        slave->move(target + QPoint(1, 0));
        slave->move(target);
    }
}

void KcBaseWindow::uniteWith(KcBaseWindow *window)
{
    setMasterWindow(window);
    setState(Gui::StateUnited);
    updateUnitedGeometry();
}

void KcBaseWindow::releaseDetachedSlaves()
{
    QList<KcBaseWindow *> docked;
    QList<QRect> places{geometry()};
    for (KcBaseWindow *slave : std::as_const(slaves)) {
        if (slave->state() == Gui::StateDocked) {
            docked << slave;
            places << slave->geometry();
        }
    }
    const QList<bool> held = KcWindowSnap::joined(places);
    for (qsizetype i = 0; i < docked.size(); ++i) {
        KcBaseWindow *slave = docked.at(i);
        if (held.at(i + 1) || !slave->isVisible())
            continue;
        slave->setMasterWindow(nullptr);
        slave->setState(Gui::StateFree);
    }
}

KcBaseWindow *KcBaseWindow::leader()
{
    // Relations read from a damaged settings file may form a ring.
    QList<KcBaseWindow *> seen{this};
    KcBaseWindow *window = this;
    while (window->master && !seen.contains(window->master) &&
           (window->currentState == Gui::StateDocked || window->currentState == Gui::StateUnited)) {
        window = window->master;
        seen << window;
    }
    return window;
}

void KcBaseWindow::dockTo(KcBaseWindow *leader)
{
    setMasterWindow(leader);
    setState(Gui::StateDocked);
    calcDockPos();
}

void KcBaseWindow::dockingCheck()
{
    if (!(behaviourBits & Docks))
        return;
    for (KcBaseWindow *window : std::as_const(snapWindows)) {
        if (!window || slaves.contains(window) || !window->isVisible())
            continue;
        if (window->slaves.contains(this) && currentState == Gui::StateUnited)
            return;
        if (!KcWindowSnap::touches(geometry(), window->geometry()))
            continue;
        if (behaviourBits & Master)
            window->dockTo(this);
        else
            dockTo(window->leader());
        return;
    }
    if (master) {
        KcBaseWindow *left = master;
        setMasterWindow(nullptr);
        setState(Gui::StateFree);
        left->releaseDetachedSlaves();
    }
}

void KcBaseWindow::slotHelperFinished(bool accepted)
{
    if (!helper || sender() != helper)
        return;
    KcHelperWindow *finished = helper;
    helper = nullptr;
    finished->deleteLater();
    if (!accepted)
        return;
    setGeometry(finished->geometry());
    if (finished->type() == KcHelperWindow::Resize) {
        dockingCheck();
    } else if (finished->type() == KcHelperWindow::Move) {
        setState(Gui::StateFree);
        setMasterWindow(nullptr);
    }
}

void KcBaseWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (behaviourBits & HidesOnDoubleClick)
        hideWindow();
    event->accept();
}

void KcBaseWindow::leaveEvent(QEvent *)
{
    setCursorOnBorders(Qt::ArrowCursor);
}

void KcBaseWindow::showEvent(QShowEvent *event)
{
    confirmPlace = true;
    WAbstractSkinWidget::showEvent(event);
}

void KcBaseWindow::moveEvent(QMoveEvent *event)
{
    // A window mapped again (shown after a hide, or re-created by a change
    // of its flags) may be reported at the screen's origin by the window
    // system while it stays where it was (openbox); believed, that place
    // would open menus at the screen's edge and be stored. The first move
    // the window system reports after a show is answered by asking for the
    // place the window had: where it is, nothing moves, and the toolkit
    // learns the true place again.
    if (!event->spontaneous()) {
        confirmPlace = false;
    } else if (confirmPlace) {
        confirmPlace = false;
        move(event->oldPos());
        return;
    }
    if (behaviourBits & Master) {
        for (KcBaseWindow *slave : std::as_const(slaves)) {
            if (slave->state() == Gui::StateDocked)
                slave->updateDockedPosition();
            else if (slave->state() == Gui::StateUnited)
                slave->updateUnitedGeometry();
        }
    }
    Q_EMIT signalGeometryChanged(id, geometry());
}

void KcBaseWindow::resizeEvent(QResizeEvent *)
{
    dropBackground();
    if ((behaviourBits & Resizable) && !applyingSkin)
        applySkin();
    Q_EMIT signalGeometryChanged(id, geometry());
}

void KcBaseWindow::closeEvent(QCloseEvent *event)
{
    Q_EMIT windowClosed();
    event->accept();
}
