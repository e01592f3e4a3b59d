#pragma once
// The status bar's one panel: the link state, red while the instrument is not linked, green once it is.

#include <QWidget>

inline constexpr const char* kLinkedText = "联机状态：已联机！";
inline constexpr const char* kNotLinkedText = "联机状态：未联机！";

class TStatusPanel : public QWidget {
    Q_OBJECT
public:
    explicit TStatusPanel(QWidget* parent = nullptr);
    void SetText(const QString& text);
    QString Text() const { return FText; }
    QColor TextColour() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FText;
};
