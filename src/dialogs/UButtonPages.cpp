/*
 * Pairs each added page with a checkable button in an exclusive group, the button's id being the
 * page's index. A click's id goes straight to the stack's setCurrentIndex.
 */
#include "UButtonPages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TButtonPageControl::TButtonPageControl(QSize tabSize, int tabsPerRow, QWidget* parent)
    : QWidget(parent), FTabSize(tabSize), FTabsPerRow(tabsPerRow), FTabs(new QGridLayout), FGroup(new QButtonGroup(this)),
      FPages(new QStackedWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FTabs->setSpacing(2);
    FTabs->setAlignment(Qt::AlignLeft);
    layout->addLayout(FTabs);
    layout->addWidget(FPages, 1);
    FGroup->setExclusive(true);
    // Button ids equal stack indexes only because AddPage appends to both at the same index.
    connect(FGroup, &QButtonGroup::idClicked, FPages, &QStackedWidget::setCurrentIndex);
}

void TButtonPageControl::AddPage(QWidget* page, const QString& caption)
{
    const int index = FPages->count();
    auto* tab = new QPushButton(caption, this);
    tab->setObjectName(page->objectName() + QStringLiteral("Tab"));
    tab->setCheckable(true);
    tab->setFixedSize(FTabSize);
    tab->setFocusPolicy(Qt::TabFocus);
    FGroup->addButton(tab, index);
    // Tab i sits at row i / tabsPerRow, column i % tabsPerRow. With four per row, the sixth tab
    // (index 5) lands at row 1, column 1.
    FTabs->addWidget(tab, index / FTabsPerRow, index % FTabsPerRow);
    FPages->addWidget(page);
    // The stack makes its first page current by itself, so only the first button needs checking to
    // keep the two in step.
    if (index == 0) tab->setChecked(true);
}

int TButtonPageControl::ActivePageIndex() const { return FPages->currentIndex(); }

void TButtonPageControl::SetActivePageIndex(int index)
{
    // An index outside the pages is ignored, which leaves both the tab and the page unchanged.
    if (index < 0 || index >= FPages->count()) return;
    // Checking a button in code emits no idClicked, so the stack is switched here as well.
    FGroup->button(index)->setChecked(true);
    FPages->setCurrentIndex(index);
}

QWidget* TButtonPageControl::Page(int index) const { return FPages->widget(index); }

QAbstractButton* TButtonPageControl::Tab(int index) const { return FGroup->button(index); }

int TButtonPageControl::PageCount() const { return FPages->count(); }
