#pragma once
// A reviewer's picture of a dialog: the dialog centred over the main window under a title bar with
// its caption, as a window manager would frame it.

#include <QImage>
#include <QPainter>
#include <QWidget>

inline QImage DialogOverWindow(QWidget& window, QWidget& dialog)
{
    QImage image = window.grab().toImage();
    const QImage picture = dialog.grab().toImage();
    const int titleHeight = 26;
    const QPoint at((image.width() - picture.width()) / 2, (image.height() - picture.height() + titleHeight) / 2);
    QPainter painter(&image);
    const QRect title(at.x(), at.y() - titleHeight, picture.width(), titleHeight);
    painter.fillRect(title, QColor(0x3A, 0x5F, 0x8F));
    painter.setPen(Qt::white);
    painter.drawText(title.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, dialog.windowTitle());
    painter.drawImage(at, picture);
    painter.setPen(QColor(0x3A, 0x5F, 0x8F));
    painter.drawRect(QRect(title.topLeft(), QSize(picture.width(), picture.height() + titleHeight)).adjusted(0, 0, -1, -1));
    return image;
}
