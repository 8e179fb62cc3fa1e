/*
 * Keeps a tab bar and a page stack in step by index: the bar's currentChanged drives showWidget,
 * which switches the page between two signals.
 */
#include "common/dormant/kcfancytabwidget.h"

#include "common/dormant/kcfancytabbar.h"

#include <QStackedLayout>
#include <QVBoxLayout>

KcFancyTabWidget::KcFancyTabWidget(QWidget *parent)
    : QWidget(parent), tabBar(new KcFancyTabBar(this)), pages(new QStackedLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabBar);
    layout->addLayout(pages);
    connect(tabBar, &QTabBar::currentChanged, this, &KcFancyTabWidget::showWidget);
}

void KcFancyTabWidget::addTab(QWidget *page, const QString &label)
{
    // The page goes in first: the first tab added becomes current at once, and showWidget(0) then
    // needs its page.
    pages->addWidget(page);
    tabBar->addTab(label);
}

int KcFancyTabWidget::currentIndex() const
{
    return pages->currentIndex();
}

void KcFancyTabWidget::setCurrentIndex(int index)
{
    // Goes through the bar, so that showWidget switches the page and emits.
    tabBar->setCurrentIndex(index);
}

void KcFancyTabWidget::showWidget(int index)
{
    Q_EMIT currentAboutToShow(index);
    pages->setCurrentIndex(index);
    Q_EMIT currentChanged(index);
}
