#pragma once
// The notebook page "Default": the received frames of the last acquisition as hexadecimal dumps, one
// per channel (coil voltage, coil current, travel, breaks A1..C4), each with its byte count and the
// checksum the program calculated.

#include <QAbstractScrollArea>
#include <QWidget>

#include <array>
#include <string>

class QLabel;

// A read-only memo for a dump of several hundred thousand characters: it keeps the text and lays out
// only the lines in view, three characters (two digits and a blank) per byte, wrapped at whole bytes.
class THexDumpView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit THexDumpView(QWidget* parent = nullptr);

    void SetText(std::string text);
    const std::string& Text() const { return FText; }
    // Bytes shown on one line at the present width.
    int BytesPerLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateScrollBar();
    int LineCount() const;

    std::string FText;
};

class THexPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChannels = 15;  // 0 voltage, 1 current, 2 travel, 3..14 A1..C4

    explicit THexPage(QWidget* parent = nullptr);

    // Memo1 .. Memo3, MemoA1 .. MemoC4.
    THexDumpView* Memo(int channel) const { return FMemos.at(static_cast<std::size_t>(channel)); }
    // Label62 .. Label64, lblA1Num .. lblC4Num.
    QLabel* CountLabel(int channel) const { return FCounts.at(static_cast<std::size_t>(channel)); }
    // Label65 .. Label67, lblA1Verify .. lblC4Verify.
    QLabel* ChecksumLabel(int channel) const { return FChecksums.at(static_cast<std::size_t>(channel)); }

private:
    std::array<THexDumpView*, kChannels> FMemos{};
    std::array<QLabel*, kChannels> FCounts{};
    std::array<QLabel*, kChannels> FChecksums{};
};
