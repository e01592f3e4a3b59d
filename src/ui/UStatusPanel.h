#pragma once
// The status bar's one panel: the link state, red while the instrument is not linked, green once it is.

#include <QWidget>

class QLabel;
class QMainWindow;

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

// The status bar of a main window: the link-state panel first and, beside it, the hints of the tool
// buttons and menu items under the pointer. A hint never takes the panel's place, as the status bar's
// own messages would.
class TStatusHints : public QObject {
    Q_OBJECT
public:
    TStatusHints(QMainWindow* window, TStatusPanel* panel);
    QLabel* Hint() const { return FHint; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* FHint;
};
