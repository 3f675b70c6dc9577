#pragma once
// A picture whose edges are exactly known: a light quadrilateral drawn
// antialiased by Qt on a dark ground, 900 x 700 pixels.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>

#include <array>

inline QImage Czworokat(const std::array<QPointF, 4> &ANaroza, QImage::Format AFormat = QImage::Format_RGB32)
{
    QImage obraz(900, 700, QImage::Format_RGB32);
    obraz.fill(QColor(70, 60, 50));
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 230, 220));
    p.drawPolygon(QPolygonF({ANaroza[0], ANaroza[1], ANaroza[2], ANaroza[3]}));
    p.end();
    return obraz.convertToFormat(AFormat);
}
