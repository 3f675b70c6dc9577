/*
 * Shows a thumbnail in a frameless tool-tip window: the constructor sets up a fixed square with
 * one centred label, and UstawObrazek swaps the label's picture.
 */
#include "dialogs/TFormObrazek.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

TFormObrazek::TFormObrazek(QWidget *AParent)
    : QWidget(AParent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("FormObrazek"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    imgObrazek = new QLabel(this);
    imgObrazek->setObjectName(QStringLiteral("imgObrazek"));
    imgObrazek->setAlignment(Qt::AlignCenter);
    imgObrazek->setAutoFillBackground(true);
    imgObrazek->setBackgroundRole(QPalette::Base);
    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(imgObrazek);
    setFixedSize(Bok, Bok);
}

void TFormObrazek::UstawObrazek(const QImage &AObrazek)
{
    // The unscaled original is kept for Obrazek.
    _obrazek = AObrazek;
    if (AObrazek.isNull()) {
        imgObrazek->clear();
        return;
    }
    QImage obraz = AObrazek;
    // Only larger pictures are scaled: 512 x 128 becomes 256 x 64, while a smaller one keeps its
    // size, centred.
    if (obraz.width() > Bok || obraz.height() > Bok)
        obraz = obraz.scaled(Bok, Bok, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    imgObrazek->setPixmap(QPixmap::fromImage(obraz));
}
