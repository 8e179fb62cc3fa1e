#include "common/kcdialoglook.h"

#include "common/kcdialogplacer.h"
#include "common/kcdialogstyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace
{
const QColor Window(44, 47, 54);
const QColor Base(24, 26, 31);
const QColor AlternateBase(32, 35, 41);
const QColor Button(60, 64, 72);
const QColor Text(220, 224, 230);
const QColor DisabledText(110, 115, 124);
const QColor Accent(0, 150, 200);
const QColor AccentLight(96, 200, 240);

// Group boxes framed with their titles on the frame's top centre; the
// banner's bar of buttons (about, OK, apply, close) on its picture.
const char StyleSheet[] =
    "QGroupBox {border: 1px solid gray;border-radius: 3px;margin-top: 6px;padding-top: 6px;}"
    "QGroupBox::title {subcontrol-origin: margin;subcontrol-position: top center;margin-left: 5px;"
    "margin-right: 5px;}"
    "#buttonsFrame {background-image: url(:/Images/KestrellaButtonsBar.png);}";

} // namespace

QPalette kcdialoglook::palette()
{
    QPalette p;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        const auto g = QPalette::ColorGroup(group);
        const bool disabled = g == QPalette::Disabled;
        const QColor text = disabled ? DisabledText : Text;
        p.setColor(g, QPalette::Window, Window);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::Base, Base);
        p.setColor(g, QPalette::AlternateBase, AlternateBase);
        p.setColor(g, QPalette::ToolTipBase, Base);
        p.setColor(g, QPalette::ToolTipText, Text);
        p.setColor(g, QPalette::PlaceholderText, DisabledText);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::Button, Button);
        p.setColor(g, QPalette::ButtonText, text);
        p.setColor(g, QPalette::BrightText, Qt::white);
        p.setColor(g, QPalette::Light, Button.lighter(150));
        p.setColor(g, QPalette::Midlight, Button.lighter(120));
        p.setColor(g, QPalette::Mid, Button.darker(130));
        p.setColor(g, QPalette::Dark, Base);
        p.setColor(g, QPalette::Shadow, Qt::black);
        p.setColor(g, QPalette::Highlight, disabled ? Button : Accent);
        p.setColor(g, QPalette::HighlightedText, disabled ? DisabledText : QColor(Qt::white));
        p.setColor(g, QPalette::Link, AccentLight);
        p.setColor(g, QPalette::LinkVisited, AccentLight.darker(120));
    }
    return p;
}

void kcdialoglook::prepareApplication(QApplication &app)
{
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
    app.setStyle(new KcDialogStyle);
    app.setStyleSheet(QString::fromLatin1(StyleSheet));
    // Tooltips are windows of their own, shown over the dialogs and the
    // skinned windows alike: dark, not the platform's light yellow.
    QToolTip::setPalette(palette());
}

void kcdialoglook::apply(QWidget *dialog)
{
    if (!dialog)
        return;
    // Children inherit the palette, also those a dialog adds later (plug-in
    // settings pages); the style's focus frame is drawn in Highlight.
    dialog->setPalette(palette());
    dialog->setAutoFillBackground(true);
    // A completer's list is a window of its own, no child to inherit it:
    // the file name's suggestions of a file dialog.
    // An inline completer has no list.
    for (QCompleter *completer : dialog->findChildren<QCompleter *>())
        if (QAbstractItemView *list = completer->popup())
            list->setPalette(palette());
    // Nor is the list a combo box drops down (a file dialog's "Look in" and
    // "Files of type").
    for (QComboBox *combo : dialog->findChildren<QComboBox *>()) {
        combo->view()->window()->setPalette(palette());
        combo->view()->setPalette(palette());
    }
    // Links take the application's link colour when their text is read,
    // dark blue on the dark ground: their labels get the light one.
    const QString linkStyle = QStringLiteral("<style>a { color: %1; }</style>").arg(AccentLight.name());
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (label->textFormat() == Qt::RichText && label->text().contains(QLatin1String("<a ")) &&
            !label->text().startsWith(linkStyle))
            label->setText(linkStyle + label->text());
}

void kcdialoglook::drawCheckBox(QPainter *painter, const QRect &area, Qt::CheckState state, const QColor &ink)
{
    const int side = std::min(area.width(), area.height()) - 2;
    const QRectF frame(area.x() + (area.width() - side) / 2 + 0.5,
                       area.y() + (area.height() - side) / 2 + 0.5, side - 1, side - 1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(ink, 1));
    painter->drawRect(frame);
    QPainterPath mark;
    if (state == Qt::Checked) {
        mark.moveTo(frame.left() + frame.width() * 0.22, frame.top() + frame.height() * 0.52);
        mark.lineTo(frame.left() + frame.width() * 0.42, frame.top() + frame.height() * 0.74);
        mark.lineTo(frame.left() + frame.width() * 0.80, frame.top() + frame.height() * 0.28);
    } else if (state == Qt::PartiallyChecked) {
        mark.moveTo(frame.left() + frame.width() * 0.25, frame.center().y());
        mark.lineTo(frame.left() + frame.width() * 0.75, frame.center().y());
    }
    painter->setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(mark);
    painter->restore();
}

QRect kcdialoglook::centred(const QSize &size, const QRect &anchor, const QRect &screen)
{
    QRect frame(QPoint(), size);
    frame.moveCenter(anchor.center());
    if (screen.isValid()) {
        frame.moveRight(qMin(frame.right(), screen.right()));
        frame.moveBottom(qMin(frame.bottom(), screen.bottom()));
        frame.moveLeft(qMax(frame.left(), screen.left()));
        frame.moveTop(qMax(frame.top(), screen.top()));
    }
    return frame;
}

QRect kcdialoglook::group(const QRect &player, const QList<QRect> &others)
{
    QRect joined = player;
    QList<QRect> left = others;
    for (bool grown = true; grown;) {
        grown = false;
        for (auto it = left.begin(); it != left.end();) {
            // Edge to edge with a gap of at most 1 px: the group grown by
            // 2 px on each side overlaps the frame.
            if (it->isValid() && joined.adjusted(-2, -2, 2, 2).intersects(*it)) {
                joined = joined.united(*it);
                it = left.erase(it);
                grown = true;
            } else {
                ++it;
            }
        }
    }
    return joined;
}

QWidget *kcdialoglook::ownerOnTop(const QWidget *dialog)
{
    const QWidget *parent = dialog ? dialog->parentWidget() : nullptr;
    if (!parent)
        return nullptr;
    const auto onTop = [dialog](const QWidget *window) {
        const Qt::WindowType type = window->windowType();
        return window != dialog && window->isVisible() &&
               window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
               !window->windowFlags().testFlag(Qt::X11BypassWindowManagerHint) && type != Qt::Popup &&
               type != Qt::ToolTip;
    };
    QWidget *owner = parent->window();
    if (onTop(owner))
        return owner;
    for (QObject *child : owner->children())
        if (auto *held = qobject_cast<QWidget *>(child); held && held->isWindow() && onTop(held))
            return held;
    return nullptr;
}

void kcdialoglook::place(QWidget *dialog, const QRect &anchor)
{
    if (!dialog)
        return;
    if (QWidget *owner = ownerOnTop(dialog); owner && owner->windowHandle()) {
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
        dialog->winId();
        dialog->windowHandle()->setTransientParent(owner->windowHandle());
    }
    new KcDialogPlacer(dialog, anchor);
}
