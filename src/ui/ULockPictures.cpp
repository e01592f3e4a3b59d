/*
 * Paints one frame of the padlock on a transparent pixmap of kLockPictureSize logical pixels,
 * either red with a glow or grey. Every coordinate is a fraction of the side s, so the picture
 * keeps its proportions at any size.
 */
#include "ULockPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

QPixmap LockPicture(bool lit, qreal devicePixelRatio)
{
    const qreal s = kLockPictureSize;
    // The backing store is in physical pixels, so a ratio of 2 gives 96 by 96. Once the ratio is
    // set, painting coordinates still run from 0 to 48.
    QPixmap pixmap(QSize(kLockPictureSize, kLockPictureSize) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    if (lit) {
        // The glow is centred on the keyhole at (s/2, 0.62s) with radius s/2. The ellipse's
        // rectangle starts at 0.12s and is s high, so its centre is also 0.62s and the gradient
        // fades out exactly at its edge.
        QRadialGradient glow(QPointF(s / 2, s * 0.62), s / 2);
        glow.setColorAt(0.0, QColor(255, 80, 40, 150));
        glow.setColorAt(1.0, QColor(255, 80, 40, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QRectF(0, s * 0.12, s, s));
    }

    // Shackle: a thick arch over the body.
    QPen shackle(lit ? QColor(90, 90, 90) : QColor(140, 140, 140), s * 0.1, Qt::SolidLine, Qt::FlatCap);
    p.setPen(shackle);
    p.setBrush(Qt::NoBrush);
    QPainterPath arch;
    arch.moveTo(s * 0.3, s * 0.48);
    arch.lineTo(s * 0.3, s * 0.3);
    // Starting at 180 degrees and sweeping -180 runs from the left leg over the top to the right
    // leg, peaking at 0.1s.
    arch.arcTo(QRectF(s * 0.3, s * 0.1, s * 0.4, s * 0.4), 180, -180);
    // The legs end at 0.48s, below the body's top edge at 0.44s, so the body drawn next covers
    // their ends.
    arch.lineTo(s * 0.7, s * 0.48);
    p.drawPath(arch);

    // Body with a keyhole.
    const QRectF body(s * 0.18, s * 0.44, s * 0.64, s * 0.46);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0.0, lit ? QColor(240, 60, 40) : QColor(175, 175, 175));
    fill.setColorAt(1.0, lit ? QColor(170, 20, 10) : QColor(110, 110, 110));
    p.setPen(QPen(lit ? QColor(120, 10, 0) : QColor(80, 80, 80), 1.2));
    p.setBrush(fill);
    p.drawRoundedRect(body, s * 0.06, s * 0.06);
    p.setPen(Qt::NoPen);
    p.setBrush(lit ? QColor(60, 0, 0) : QColor(50, 50, 50));
    // The keyhole is a circle of radius 0.06s with a slot 0.05s wide hanging from its centre to
    // 0.78s; at s = 48 that is radius 2.88 and a slot 2.4 by 7.68.
    p.drawEllipse(QPointF(s / 2, s * 0.62), s * 0.06, s * 0.06);
    p.drawRect(QRectF(s / 2 - s * 0.025, s * 0.62, s * 0.05, s * 0.16));
    return pixmap;
}
