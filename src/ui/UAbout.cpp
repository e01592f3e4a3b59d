/*
 * Builds the about dialog: a bold title eight points larger than the default font, two centred
 * text lines, a sunken horizontal rule and one default button that accepts the dialog, all in a
 * 280 by 200 box that cannot be resized.
 */
#include "UAbout.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmAbout::TFrmAbout(QWidget* parent) : QDialog(parent)
{
    // Closing deletes the dialog, so a caller must not use its pointer once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("关于"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Tavmeter"), this);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 8);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("版本 1.2"), this), 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("2015-08-22"), this), 0, Qt::AlignHCenter);
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(bevel);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    setFixedSize(280, 200);
}
