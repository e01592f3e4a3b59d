#pragma once
// The print service as a test has it, in place of the system's: a default printer or none, with the
// paper and orientation its queue gives, changed at will between prints, the printer objects it
// makes, and whether its queue takes the jobs handed to it. Printer objects start on A4 portrait, as
// a new printer object does: PDF printers writing a file, or queue printers that take no page without
// their hardware margins and end their job in a given state.

#include <QHash>
#include <QList>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/report/TReportPrinter.h"

struct TStandInPrintService {
    std::optional<TDefaultPrinter> defaultPrinter;
    // The printer object of each print; none (or a maker that returns none): the printer cannot be
    // reached.
    std::function<std::unique_ptr<QPrinter>()> makePrinter;
    // Whether the queue takes the jobs handed to it.
    bool takesJobs = true;
    // Names of the printers asked for, in turn.
    QStringList opened;
    // The name and paper of each job handed over, in turn.
    QList<std::pair<QString, QPageSize>> submitted;
};

class TStandInPrinterInfo : public TPrinterInfo {
public:
    explicit TStandInPrinterInfo(std::shared_ptr<const TStandInPrintService> service) : service_(std::move(service)) {}
    std::optional<TDefaultPrinter> DefaultPrinter() const override { return service_->defaultPrinter; }

private:
    std::shared_ptr<const TStandInPrintService> service_;
};

// Printer takes its printers from Service from now on.
inline void UseStandInPrintService(TReportPrinter& printer, const std::shared_ptr<TStandInPrintService>& service)
{
    printer.SetInfo(std::make_unique<TStandInPrinterInfo>(service));
    printer.SetSource([service](const QString& name) {
        service->opened << name;
        TReportPrinter::TJob job;
        job.printer = service->makePrinter ? service->makePrinter() : nullptr;
        job.submit = [service](const QString& title, const QPageSize& paper) {
            service->submitted.append({title, paper});
            return service->takesJobs;
        };
        return job;
    });
}

// Printer objects that write PDF files to Path.
inline std::function<std::unique_ptr<QPrinter>()> PdfPrinters(const QString& path)
{
    return [path] {
        auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
        pdf->setOutputFormat(QPrinter::PdfFormat);
        pdf->setOutputFileName(path);
        return pdf;
    };
}

// What a queue printer saw of its last job.
struct TQueueJob {
    int jobs = 0;                // painters begun
    int marks = 0;               // texts, shapes and pictures painted
    std::optional<QPageLayout> page;  // its page when the job began
    bool fullPage = false;
};

// A printer of a print service's queue as Qt has it: it cannot print to the paper's edge, so a page
// asked for with smaller margins than its own is refused (a page size alone takes its margins), and
// its job ends in EndState. What it is given goes to Job.
class TStandInQueuePrinter : public QPrinter {
public:
    static constexpr int kDotsPerInch = 1200;
    static constexpr double kHardwareMarginPoints = 12.0;

    TStandInQueuePrinter(std::shared_ptr<TQueueJob> job, QPrinter::PrinterState endState)
        : printEngine_(job, endState), paintEngine_(job, printEngine_)
    {
        setEngines(&printEngine_, &paintEngine_);
    }

private:
    class TPrintEngine : public QPrintEngine {
    public:
        TPrintEngine(std::shared_ptr<TQueueJob> job, QPrinter::PrinterState endState)
            : job_(std::move(job)), endState_(endState)
        {
        }
        void setProperty(PrintEnginePropertyKey key, const QVariant& value) override
        {
            switch (key) {
            case PPK_QPageLayout: {
                const QPageLayout page = value.value<QPageLayout>();
                const QMarginsF margins = page.margins(QPageLayout::Point);
                const double least = std::min({margins.left(), margins.top(), margins.right(), margins.bottom()});
                if (least >= kHardwareMarginPoints) page_ = page;
                break;
            }
            case PPK_QPageSize:
                page_.setPageSize(value.value<QPageSize>(), HardwareMargins());
                break;
            case PPK_Orientation:
                page_.setOrientation(QPageLayout::Orientation(value.toInt()));
                break;
            case PPK_FullPage:
                fullPage_ = value.toBool();
                break;
            default:
                others_[key] = value;
            }
        }
        QVariant property(PrintEnginePropertyKey key) const override
        {
            switch (key) {
            case PPK_QPageLayout:
                return QVariant::fromValue(page_);
            case PPK_QPageSize:
                return QVariant::fromValue(page_.pageSize());
            case PPK_Orientation:
                return int(page_.orientation());
            case PPK_FullPage:
                return fullPage_;
            case PPK_Resolution:
                return kDotsPerInch;
            default:
                return others_.value(key);
            }
        }
        bool newPage() override { return true; }
        bool abort() override { return false; }
        int metric(QPaintDevice::PaintDeviceMetric id) const override
        {
            const QRect area = fullPage_ ? page_.fullRectPixels(kDotsPerInch) : page_.paintRectPixels(kDotsPerInch);
            switch (id) {
            case QPaintDevice::PdmWidth:
                return area.width();
            case QPaintDevice::PdmHeight:
                return area.height();
            case QPaintDevice::PdmWidthMM:
                return qRound(area.width() * 25.4 / kDotsPerInch);
            case QPaintDevice::PdmHeightMM:
                return qRound(area.height() * 25.4 / kDotsPerInch);
            case QPaintDevice::PdmDpiX:
            case QPaintDevice::PdmDpiY:
            case QPaintDevice::PdmPhysicalDpiX:
            case QPaintDevice::PdmPhysicalDpiY:
                return kDotsPerInch;
            case QPaintDevice::PdmNumColors:
                return INT_MAX;
            case QPaintDevice::PdmDepth:
                return 32;
            case QPaintDevice::PdmDevicePixelRatio:
                return 1;
            case QPaintDevice::PdmDevicePixelRatioScaled:
                return qRound(QPaintDevice::devicePixelRatioFScale());
            }
            return 0;
        }
        QPrinter::PrinterState printerState() const override { return state_; }

        void Begin()
        {
            ++job_->jobs;
            job_->page = page_;
            job_->fullPage = fullPage_;
            state_ = QPrinter::Active;
        }
        void End() { state_ = endState_; }

    private:
        static QMarginsF HardwareMargins()
        {
            return {kHardwareMarginPoints, kHardwareMarginPoints, kHardwareMarginPoints, kHardwareMarginPoints};
        }
        std::shared_ptr<TQueueJob> job_;
        QPrinter::PrinterState endState_;
        QPrinter::PrinterState state_ = QPrinter::Idle;
        QPageLayout page_{QPageSize(QPageSize::A4), QPageLayout::Portrait, HardwareMargins(), QPageLayout::Point};
        bool fullPage_ = false;
        QHash<PrintEnginePropertyKey, QVariant> others_;
    };

    // Counts what is painted and paints it nowhere.
    class TPaintEngine : public QPaintEngine {
    public:
        TPaintEngine(std::shared_ptr<TQueueJob> job, TPrintEngine& print) : QPaintEngine(AllFeatures), job_(std::move(job)), print_(print) {}
        bool begin(QPaintDevice*) override
        {
            print_.Begin();
            return true;
        }
        bool end() override
        {
            print_.End();
            return true;
        }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++job_->marks; }
        void drawPath(const QPainterPath&) override { ++job_->marks; }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++job_->marks; }
        void drawTextItem(const QPointF&, const QTextItem&) override { ++job_->marks; }
        Type type() const override { return User; }

    private:
        std::shared_ptr<TQueueJob> job_;
        TPrintEngine& print_;
    };

    TPrintEngine printEngine_;
    TPaintEngine paintEngine_;
};
