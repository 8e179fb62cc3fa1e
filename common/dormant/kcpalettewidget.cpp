/*
 * Lines up colour labels in a row, records their changed colours by name and passes their hover
 * signals on.
 */
#include "common/dormant/kcpalettewidget.h"

#include "common/dormant/kccolorlabel.h"

#include <QDir>
#include <QHBoxLayout>

KcPaletteWidget::KcPaletteWidget(QWidget *parent) : QWidget(parent)
{
    // The layout installs itself on the widget; addLabel relies on it.
    new QHBoxLayout(this);
}

void KcPaletteWidget::addLabel(KcColorLabel *label)
{
    layout()->addWidget(label);
    connect(label, &KcColorLabel::colorChanged, this, &KcPaletteWidget::onPaletteColorChanged);
    connect(label, &KcColorLabel::enter, this, &KcPaletteWidget::paletteColorEnter);
    connect(label, &KcColorLabel::leave, this, &KcPaletteWidget::paletteColorLeave);
}

QString KcPaletteWidget::paletteFilePath()
{
    static const QString path = QDir::homePath() + "/.Kestrella/palettes.data";
    return path;
}

void KcPaletteWidget::onPaletteColorChanged(const QColor &, const QColor &newColor)
{
    // The label is known only as the signal's sender, so a direct call stores nothing.
    if (auto *label = qobject_cast<KcColorLabel *>(sender()))
        m_palette.insert(label->name().toUpper(), newColor);
}
