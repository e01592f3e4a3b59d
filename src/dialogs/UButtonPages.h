#pragma once
// A page control whose tabs are buttons of a fixed size in rows, above the pages.

#include <QWidget>

#include <vector>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QStackedWidget;

class TButtonPageControl : public QWidget {
    Q_OBJECT
public:
    // TabsPerRow buttons of TabSize make a row; further tabs start a new row.
    TButtonPageControl(QSize tabSize, int tabsPerRow, QWidget* parent = nullptr);

    void AddPage(QWidget* page, const QString& caption);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    QWidget* Page(int index) const;
    QAbstractButton* Tab(int index) const;
    int PageCount() const;

private:
    QSize FTabSize;
    int FTabsPerRow;
    QGridLayout* FTabs;
    QButtonGroup* FGroup;
    QStackedWidget* FPages;
};
