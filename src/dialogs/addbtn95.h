#pragma once
// A check box whose button styles are properties: where its text stands across and up-down, on which
// side the box is, a push-button look and word wrap. The set-up dialog uses it for every check box.

#include <QCheckBox>

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TVAlignment { vaTop, vaBottom, vaCenter };

// The button style the properties make, as the bits of a window style.
enum TButtonStyleBit : unsigned {
    bsLeftText = 1u << 0,  // box on the right of the text
    bsLeft = 1u << 1,
    bsRight = 1u << 2,
    bsCenter = bsLeft | bsRight,
    bsTop = 1u << 3,
    bsBottom = 1u << 4,
    bsVCenter = bsTop | bsBottom,
    bsPushLike = 1u << 5,
    bsMultiLine = 1u << 6,
};

class TCheckBox95 : public QCheckBox {
    Q_OBJECT

public:
    explicit TCheckBox95(const QString& text = QString(), QWidget* parent = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    TAlignment AlignmentBtn() const { return FAlignmentBtn; }
    bool LikePushButton() const { return FLikePushButton; }
    TVAlignment VerticalAlignment() const { return FVerticalAlignment; }
    bool WordWrap() const { return FWordWrap; }

    void SetAlignment(TAlignment value);
    // Only taLeftJustify (box on the left) and taRightJustify (box on the right) mean something.
    void SetAlignmentBtn(TAlignment value);
    void SetLikePushButton(bool value);
    void SetVerticalAlignment(TVAlignment value);
    void SetWordWrap(bool value);

    // The style bits in force, made from the properties.
    unsigned ButtonStyle() const { return FStyle; }
    // Where the box and the text are drawn in the current size (the box is empty when push-like).
    QRect IndicatorRect() const;
    QRect TextRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    // Makes the style from the properties and lets it take effect, as re-creating the window would.
    void CreateParams();
    int TextFlags() const;
    QSize IndicatorSize() const;

    TAlignment FAlignment = TAlignment::taLeftJustify;
    TAlignment FAlignmentBtn = TAlignment::taLeftJustify;
    bool FLikePushButton = false;
    TVAlignment FVerticalAlignment = TVAlignment::vaTop;
    bool FWordWrap = false;
    unsigned FStyle = 0;
};
