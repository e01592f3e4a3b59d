#include "LayoutChecks.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QtMath>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedLayout>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {

// The style options are filled by protected members; a pointer to the member reaches them without a cast.
struct TPushButtonOption : QPushButton {
    using QPushButton::initStyleOption;
};
struct TToolButtonOption : QToolButton {
    using QToolButton::initStyleOption;
};
struct TGroupBoxOption : QGroupBox {
    using QGroupBox::initStyleOption;
};
struct TTabBarOption : QTabBar {
    using QTabBar::initStyleOption;
};

QString Rect(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString Size(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// What a widget shows, for naming one that has no name.
QString ShownText(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    return {};
}

// Class and object name (or, unnamed, its text), and the names of its ancestors up to the window, so
// that a fault can be found.
QString Named(const QWidget& widget)
{
    QStringList path;
    for (const QWidget* w = widget.parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        path.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    const QString text = ShownText(widget);
    const QString name = !widget.objectName().isEmpty() ? QLatin1Char('"') + widget.objectName() + QLatin1Char('"')
                         : text.isEmpty()               ? QStringLiteral("(unnamed)")
                                                        : QStringLiteral("(unnamed, \"%1\")").arg(text);
    const QString named = QString::fromLatin1(widget.metaObject()->className()) + QLatin1Char(' ') + name;
    return path.isEmpty() ? named : named + QStringLiteral(" in ") + path.join(QLatin1Char('/'));
}

// Calls Visit for Root and every widget under it that shows with it, windows of their own excepted.
void ForEachShown(const QWidget& root, const std::function<void(const QWidget&)>& visit)
{
    visit(root);
    for (const QWidget* child : root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !child->isHidden()) ForEachShown(*child, visit);
}

QString TextFault(const QWidget& widget, const QString& text, QSize needed)
{
    if (needed.width() <= widget.width() && needed.height() <= widget.height()) return {};
    return QStringLiteral("text cut: %1 \"%2\" needs %3, has %4 at %5")
        .arg(Named(widget), text, Size(needed), Size(widget.size()), Rect(widget.geometry()));
}

// The size a plain or rich text takes in Font, wrapped at Width when Wrap.
QSize TextSize(const QFont& font, const QString& text, bool rich, bool mnemonic, bool wrap, int width, int alignment)
{
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(font);
        document.setDocumentMargin(0);
        document.setHtml(text);
        if (wrap) document.setTextWidth(width);
        return QSize(qCeil(document.idealWidth()), qCeil(document.size().height()));
    }
    const QFontMetrics metrics(font);
    const int flags = (mnemonic ? Qt::TextShowMnemonic : 0);
    if (wrap)
        return metrics.boundingRect(QRect(0, 0, width, 1 << 20), flags | Qt::TextWordWrap | alignment, text).size();
    return metrics.size(flags, text);
}

QString LabelFault(const QLabel& label)
{
    if (label.text().isEmpty() || !label.pixmap().isNull()) return {};
    // Where the label draws its text: inside frame and margins, and past the indent on its aligned sides.
    QRect area = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = QFontMetrics(label.font()).horizontalAdvance(QLatin1Char('x')) / 2 - label.margin();
    if (indent > 0) {
        const Qt::Alignment align = label.alignment();
        if (align & Qt::AlignLeft) area.setLeft(area.left() + indent);
        if (align & Qt::AlignRight) area.setRight(area.right() - indent);
        if (align & Qt::AlignTop) area.setTop(area.top() + indent);
        if (align & Qt::AlignBottom) area.setBottom(area.bottom() - indent);
    }
    const bool rich =
        label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    // A label shows its mnemonic only when it has a buddy to give the focus to.
    const QSize text = TextSize(label.font(), label.text(), rich, label.buddy() != nullptr, label.wordWrap(),
                                area.width(), static_cast<int>(label.alignment()));
    return TextFault(label, label.text(), text + label.size() - area.size());
}

QSize IconSize(const QIcon& icon, QSize size) { return icon.isNull() ? QSize() : icon.actualSize(size); }

// The content size the style wants around Content, without the least width it gives every text button.
QSize StyleSize(const QWidget& widget, QStyle::ContentsType type, const QStyleOption& option, QSize content)
{
    constexpr int kWide = 1000;  // wider than any least width, so only the margins remain
    const QSize wide = widget.style()->sizeFromContents(type, &option, QSize(kWide, content.height()), &widget);
    return {content.width() + wide.width() - kWide, wide.height()};
}

// Text and icon side by side, as the buttons draw them.
QSize LabelSize(const QAbstractButton& button)
{
    const QSize text = QFontMetrics(button.font()).size(Qt::TextShowMnemonic, button.text());
    const QSize icon = IconSize(button.icon(), button.iconSize());
    if (!icon.isValid()) return text;
    return {icon.width() + 4 + text.width(), std::max(icon.height(), text.height())};
}

QString PushButtonFault(const QPushButton& button)
{
    QStyleOptionButton option;
    (button.*&TPushButtonOption::initStyleOption)(&option);
    return TextFault(button, button.text(), StyleSize(button, QStyle::CT_PushButton, option, LabelSize(button)));
}

// The style's margins across; down, only the frame: the chart's curve buttons are as high as its lanes
// allow (20 pixels at most), which leaves no room for the style's padding above and below the text.
QString ToolButtonFault(const QToolButton& button)
{
    QStyleOptionToolButton option;
    (button.*&TToolButtonOption::initStyleOption)(&option);
    const QSize icon = IconSize(button.icon(), button.iconSize());
    const QSize text = QFontMetrics(button.font()).size(Qt::TextShowMnemonic, button.text());
    QSize content = text;
    switch (icon.isValid() ? option.toolButtonStyle : Qt::ToolButtonTextOnly) {
    case Qt::ToolButtonIconOnly: return {};
    case Qt::ToolButtonTextBesideIcon: content = LabelSize(button); break;
    case Qt::ToolButtonTextUnderIcon:
        content = QSize(std::max(icon.width(), text.width()), icon.height() + 4 + text.height());
        break;
    default: break;
    }
    const int frame = button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
    const QSize needed(StyleSize(button, QStyle::CT_ToolButton, option, content).width(), content.height() + 2 * frame);
    return TextFault(button, button.text(), needed);
}

// A check box or radio button: the indicator, the spacing after it, then the text (and its icon).
QString IndicatorButtonFault(const QAbstractButton& button, QStyle::PixelMetric width, QStyle::PixelMetric height,
                             QStyle::PixelMetric spacing)
{
    const QStyle& style = *button.style();
    const QSize content = LabelSize(button);
    const QSize needed(
        style.pixelMetric(width, nullptr, &button) + style.pixelMetric(spacing, nullptr, &button) + content.width(),
        std::max(style.pixelMetric(height, nullptr, &button), content.height()));
    return TextFault(button, button.text(), needed);
}

QString ButtonFault(const QAbstractButton& button)
{
    if (button.text().isEmpty()) return {};
    if (const auto* push = qobject_cast<const QPushButton*>(&button)) return PushButtonFault(*push);
    if (const auto* tool = qobject_cast<const QToolButton*>(&button)) return ToolButtonFault(*tool);
    if (qobject_cast<const QCheckBox*>(&button))
        return IndicatorButtonFault(button, QStyle::PM_IndicatorWidth, QStyle::PM_IndicatorHeight,
                                    QStyle::PM_CheckBoxLabelSpacing);
    if (qobject_cast<const QRadioButton*>(&button))
        return IndicatorButtonFault(button, QStyle::PM_ExclusiveIndicatorWidth, QStyle::PM_ExclusiveIndicatorHeight,
                                    QStyle::PM_RadioButtonLabelSpacing);
    return TextFault(button, button.text(), button.sizeHint());
}

QString GroupBoxFault(const QGroupBox& box)
{
    if (box.title().isEmpty()) return {};
    QStyleOptionGroupBox option;
    (box.*&TGroupBoxOption::initStyleOption)(&option);
    // The style places the title (and its check box) at a margin from the left edge; the same margin
    // is wanted on the right.
    QRect title = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    if (box.isCheckable())
        title |= box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, &box);
    const QSize needed(title.right() + 1 + title.left(), title.bottom() + 1);
    return TextFault(box, box.title(), needed);
}

QStringList TabFaults(const QTabBar& bar)
{
    QStringList faults;
    for (int i = 0; i < bar.count(); ++i) {
        if (!bar.isTabVisible(i) || bar.tabText(i).isEmpty()) continue;
        QStyleOptionTab option;
        (bar.*&TTabBarOption::initStyleOption)(&option, i);
        const QRect text = bar.style()->subElementRect(QStyle::SE_TabBarTabText, &option, &bar);
        const QSize needed = QFontMetrics(bar.font()).size(Qt::TextShowMnemonic, bar.tabText(i));
        if (needed.width() > text.width() || needed.height() > text.height())
            faults << QStringLiteral("text cut: tab %1 of %2 \"%3\" needs %4, has %5 at %6")
                          .arg(i)
                          .arg(Named(bar), bar.tabText(i), Size(needed), Size(text.size()), Rect(bar.tabRect(i)));
    }
    return faults;
}

bool Meant(const QWidget& a, const QWidget& b, const std::vector<TMeantOverlap>& meant)
{
    const QString x = a.objectName(), y = b.objectName();
    return std::any_of(meant.begin(), meant.end(), [&](const TMeantOverlap& m) {
        const QString first = QString::fromUtf8(m.first), second = QString::fromUtf8(m.second);
        return (x == first && y == second) || (x == second && y == first);
    });
}

// Children that are drawn one over the other by design: the pages of a stack showing all at once.
bool StacksItsChildren(const QWidget& parent)
{
    const auto* stack = qobject_cast<const QStackedLayout*>(parent.layout());
    return stack && stack->stackingMode() == QStackedLayout::StackAll;
}

// The content widget of a scroll area may be larger than the viewport that shows it.
bool Scrolls(const QWidget& parent)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(parent.parentWidget());
    return area && area->viewport() == &parent;
}

QList<const QWidget*> ShownChildren(const QWidget& parent)
{
    QList<const QWidget*> children;
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !child->isHidden() && !child->geometry().isEmpty()) children << child;
    return children;
}

// A caption with nothing to say draws nothing, so it covers nothing (the result table keeps the
// captions of the columns a test lacks, empty).
bool DrawsNothing(const QWidget& widget)
{
    const auto* label = qobject_cast<const QLabel*>(&widget);
    return label && label->text().isEmpty() && label->pixmap().isNull() && label->frameShape() == QFrame::NoFrame &&
           !label->autoFillBackground();
}

}  // namespace

QStringList TextFaults(const QWidget& root)
{
    QStringList faults;
    ForEachShown(root, [&](const QWidget& widget) {
        QString fault;
        if (const auto* label = qobject_cast<const QLabel*>(&widget))
            fault = LabelFault(*label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
            fault = ButtonFault(*button);
        else if (const auto* box = qobject_cast<const QGroupBox*>(&widget))
            fault = GroupBoxFault(*box);
        else if (const auto* bar = qobject_cast<const QTabBar*>(&widget))
            faults << TabFaults(*bar);
        if (!fault.isEmpty()) faults << fault;
    });
    return faults;
}

QStringList OverlapFaults(const QWidget& root, const std::vector<TMeantOverlap>& meant)
{
    QStringList faults;
    ForEachShown(root, [&](const QWidget& parent) {
        if (StacksItsChildren(parent)) return;
        const QList<const QWidget*> children = ShownChildren(parent);
        for (qsizetype i = 0; i < children.size(); ++i)
            for (qsizetype j = i + 1; j < children.size(); ++j) {
                const QWidget& a = *children[i];
                const QWidget& b = *children[j];
                if (!a.geometry().intersects(b.geometry()) || DrawsNothing(a) || DrawsNothing(b) || Meant(a, b, meant))
                    continue;
                faults << QStringLiteral("overlap: %1 at %2 and %3 at %4")
                              .arg(Named(a), Rect(a.geometry()), Named(b), Rect(b.geometry()));
            }
    });
    return faults;
}

QStringList PlacementFaults(const QWidget& root)
{
    QStringList faults;
    ForEachShown(root, [&](const QWidget& parent) {
        if (Scrolls(parent)) return;
        for (const QWidget* child : ShownChildren(parent))
            if (!parent.rect().contains(child->geometry()))
                faults << QStringLiteral("outside: %1 at %2 reaches beyond its parent's %3")
                              .arg(Named(*child), Rect(child->geometry()), Size(parent.size()));
    });
    return faults;
}

QStringList LayoutFaults(const QWidget& root, const std::vector<TMeantOverlap>& meant)
{
    return TextFaults(root) + OverlapFaults(root, meant) + PlacementFaults(root);
}

QStringList ScreenFitFaults(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen) return {QStringLiteral("no screen: %1").arg(Named(window))};
    const QSize available = screen->availableGeometry().size();
    const QSize size = window.frameGeometry().size();
    if (size.width() <= available.width() && size.height() <= available.height()) return {};
    return {QStringLiteral("too large: %1 is %2 with its frame, the screen has %3")
                .arg(Named(window), Size(size), Size(available))};
}

QStringList MinimumSizeFaults(const QWidget& window, QSize limit)
{
    // Set by the window itself, or else by its layout once shown.
    const QSize minimum = window.minimumSize();
    if (minimum.width() <= limit.width() && minimum.height() <= limit.height()) return {};
    return {QStringLiteral("too large: %1 cannot be made smaller than %2, wanted within %3")
                .arg(Named(window), Size(minimum), Size(limit))};
}

QByteArray FaultMessage(const QStringList& faults) { return faults.join(QLatin1Char('\n')).toUtf8(); }
