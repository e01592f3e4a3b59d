/*
 * Shows one report page as a pixmap in a label inside the scroll area. Render repaints it in full
 * whenever the pages, the page number or the zoom change. Fit and width zooms come from the page's
 * size at zoom 100 and the viewport. SetPages bumps a generation counter, so a queued announcement
 * of older pages stops once newer ones replace them.
 */
#include "TReportPreview.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "TReportPages.h"
#include "TReportUnits.h"

namespace {
constexpr int kMaxZoom = 1000;
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }
}  // namespace

TReportPreview::TReportPreview(QWidget* parent) : QScrollArea(parent)
{
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignCenter);
    image_ = new QLabel;
    image_->setObjectName(QStringLiteral("PageImage"));
    setWidget(image_);
}

void TReportPreview::SetPages(const TReportPages* pages)
{
    pages_ = pages;
    page_ = 1;
    const int generation = ++generation_;
    Render();
    QTimer::singleShot(0, this, [this, generation] {
        // Generation and pages are checked again on every step, since a directly connected slot
        // may call SetPages during the emit.
        for (int number = 1; generation == generation_ && pages_ && number <= pages_->PageCount(); ++number)
            emit PageAvailable(number);
    });
}

int TReportPreview::PageCount() const { return pages_ ? pages_->PageCount() : 0; }

void TReportPreview::SetPageNumber(int number)
{
    page_ = std::clamp(number, 1, std::max(1, PageCount()));
    Render();
}

void TReportPreview::SetZoom(int percent)
{
    zoom_ = std::clamp(percent, 1, kMaxZoom);
    Render();
}

QSize TReportPreview::ClientSize() const { return maximumViewportSize(); }

QSizeF TReportPreview::PageSizeAt100() const
{
    if (!pages_ || PageCount() == 0) return {};
    const QSizeF mm = pages_->PageSizeMm(page_);
    return {MmToDesign(mm.width()), MmToDesign(mm.height())};
}

int TReportPreview::FitZoom() const
{
    const QSizeF page = PageSizeAt100();
    if (page.isEmpty()) return zoom_;
    const QSize client = ClientSize();
    // Example: A4 at zoom 100 is about 793.7 x 1122.5; a 900 x 700 viewport gives min(1.134,
    // 0.624) * 95 = 59.2, so zoom 59.
    return std::clamp(RoundHalfEven(95.0 * std::min(client.width() / page.width(), client.height() / page.height())), 1,
                      kMaxZoom);
}

int TReportPreview::WidthZoom() const
{
    const QSizeF page = PageSizeAt100();
    if (page.isEmpty()) return zoom_;
    return std::clamp(RoundHalfEven(90.0 * ClientSize().width() / page.width()), 1, kMaxZoom);
}

void TReportPreview::Render()
{
    if (!pages_ || PageCount() == 0) {
        image_->clear();
        image_->resize(0, 0);
        return;
    }
    const double ratio = devicePixelRatioF();
    // Devices report whole dots per inch: texts and positions both take that figure.
    const int dotsPerInch = std::max(1, static_cast<int>(std::lround(kDesignDpi * zoom_ / 100.0 * ratio)));
    QImage page = pages_->RenderPage(page_, dotsPerInch);
    page.setDevicePixelRatio(ratio);
    image_->setPixmap(QPixmap::fromImage(std::move(page)));
    image_->resize(image_->pixmap().deviceIndependentSize().toSize());
}
