#pragma once
// The printer reports go to, as the desktop had one current printer: the system's default printer,
// with whatever paper and orientation the page set-up gave it since. None while no printer is
// installed; it is asked for again each time, so a printer installed meanwhile is found.

#include <QPrinter>

#include <functional>
#include <memory>

class TReportPrinter {
public:
    using TSource = std::function<std::unique_ptr<QPrinter>()>;

    // The system's default printer through the print service; none when there is no printer.
    static std::unique_ptr<QPrinter> SystemDefault();

    explicit TReportPrinter(TSource source = SystemDefault) : source_(std::move(source)) {}

    // The current printer, or nullptr when none is installed.
    QPrinter* Current();
    // Forgets the current printer and takes printers from Source from now on (tests: a PDF printer).
    void SetSource(TSource source);

private:
    TSource source_;
    std::unique_ptr<QPrinter> printer_;
};

// What a report reads of the current printer's settings: A4 paper or another, portrait or landscape.
// Without a printer, A4 portrait.
struct TPrinterPaper {
    bool isA4 = true;
    bool portrait = true;
};
TPrinterPaper PaperOf(const QPrinter* printer);
