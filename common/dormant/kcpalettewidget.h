#ifndef KCPALETTEWIDGET_H
#define KCPALETTEWIDGET_H

#include <QColor>
#include <QMap>
#include <QWidget>

class KcColorLabel;

// A named colour palette made of colour labels: a label's change is stored
// under its upper-cased name. GUI thread only.
class KcPaletteWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KcPaletteWidget(QWidget *parent = nullptr);

    // Puts label into the palette and takes its changes and hovers.
    void addLabel(KcColorLabel *label);
    QMap<QString, QColor> palette() const { return m_palette; }

    // Where a palette would be kept: "palettes.data" in the per-user data
    // folder. Nothing reads or writes it yet.
    static QString paletteFilePath();

Q_SIGNALS:
    void paletteColorEnter(const QColor &color, const QColor &defaultColor);
    void paletteColorLeave(const QColor &color, const QColor &defaultColor);

private Q_SLOTS:
    void onPaletteColorChanged(const QColor &oldColor, const QColor &newColor);

private:
    QMap<QString, QColor> m_palette;
};

#endif // KCPALETTEWIDGET_H
