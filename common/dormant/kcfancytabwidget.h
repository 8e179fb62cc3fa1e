#ifndef KCFANCYTABWIDGET_H
#define KCFANCYTABWIDGET_H

#include <QWidget>

class QStackedLayout;
class QTabBar;

// Pages under a fancy tab bar; choosing a tab announces the page before and
// after it is shown. GUI thread only.
class KcFancyTabWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KcFancyTabWidget(QWidget *parent = nullptr);

    // Appends page (taken over) under a tab labelled label.
    void addTab(QWidget *page, const QString &label);
    int currentIndex() const;

Q_SIGNALS:
    void currentAboutToShow(int index);
    void currentChanged(int index);

public Q_SLOTS:
    void setCurrentIndex(int index);

private Q_SLOTS:
    void showWidget(int index);

private:
    QTabBar *tabBar;
    QStackedLayout *pages;
};

#endif // KCFANCYTABWIDGET_H
