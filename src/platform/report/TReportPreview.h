#pragma once
// The preview control: one page of a report at a time, on grey, at a zoom in percent (100 shows a
// design pixel as a screen pixel: the page at its true size on a 96 dpi screen). Once given its pages
// it announces each as available from the event loop, as a report that is still being generated would.

#include <QScrollArea>

class QLabel;
class TReportPages;

class TReportPreview : public QScrollArea {
    Q_OBJECT
public:
    explicit TReportPreview(QWidget* parent = nullptr);

    // The pages to show, from page 1; null shows nothing. The pages must outlive the preview or be
    // replaced first.
    void SetPages(const TReportPages* pages);
    int PageCount() const;

    int PageNumber() const { return page_; }
    // Shows page Number (kept within 1..PageCount), painted anew.
    void SetPageNumber(int number);

    int Zoom() const { return zoom_; }
    // Zoom in percent, at least 1.
    void SetZoom(int percent);
    // The zooms at which the whole page fits in the preview, 95 % of it, and at which its width fits,
    // 90 % of it; rounded half to even.
    int FitZoom() const;
    int WidthZoom() const;

    // The area the page is shown in, without scroll bars.
    QSize ClientSize() const;
    // The shown page at zoom 100, in screen pixels.
    QSizeF PageSizeAt100() const;

signals:
    void PageAvailable(int number);

private:
    void Render();

    const TReportPages* pages_ = nullptr;
    QLabel* image_ = nullptr;
    int page_ = 1;
    int zoom_ = 100;
    int generation_ = 0;  // announcements of pages given earlier are dropped
};
