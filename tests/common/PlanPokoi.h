#pragma once
// A generated floor plan whose outlines are exactly known: a sheet on a dark
// desk, a frame drawn inside the sheet's edge, and rooms drawn apart inside
// it, each its own outline, with strips of paper between them (walls drawn
// as two lines). The envelope of the rooms, which the sides of the outer
// rooms make together, is no outline on the sheet: a click between rooms
// must never get it. All of it seen through a mild perspective.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QTransform>

#include <array>
#include <vector>

struct TPlanPokoi
{
    QImage Obraz;
    // Corners in the picture, in the drawing's order (top-left, top-right,
    // bottom-right, bottom-left): the sheet, the frame's line middle, and each room's.
    std::array<QPointF, 4> Arkusz{};
    std::array<QPointF, 4> Ramka{};
    std::vector<std::array<QPointF, 4>> Pokoje;
    // The envelope of the rooms: no line draws it whole.
    std::array<QPointF, 4> Obwiednia{};
    // Points on the paper strips between rooms, and one inside each room.
    std::vector<QPointF> MiedzyPokojami;
    std::vector<QPointF> WPokojach;
};

// AOdstep: the width of the paper strips between the rooms, in sheet pixels.
inline TPlanPokoi PlanPokoi(double AOdstep = 18.0)
{
    TPlanPokoi p;
    // The sheet's own drawing, 1000 x 760, then into a 1200 x 900 photo.
    const QRectF arkusz(0, 0, 1000, 760);
    const QRectF ramka(40, 40, 920, 680);
    const double x0 = 110, y0 = 110, szer[3] = {300, 220, 250}, wys[2] = {260, 230};
    QTransform t;
    const QPolygonF z({arkusz.topLeft(), arkusz.topRight(), arkusz.bottomRight(), arkusz.bottomLeft()});
    const QPolygonF na(
        {QPointF(130.4, 95.2), QPointF(1090.7, 120.3), QPointF(1060.2, 830.6), QPointF(150.1, 800.9)});
    QTransform::quadToQuad(z, na, t);
    auto rogi = [&](const QRectF &R) {
        return std::array<QPointF, 4>{t.map(R.topLeft()), t.map(R.topRight()), t.map(R.bottomRight()),
                                      t.map(R.bottomLeft())};
    };
    p.Obraz = QImage(1200, 900, QImage::Format_RGB32);
    p.Obraz.fill(QColor(92, 70, 52));
    QPainter g(&p.Obraz);
    g.setRenderHint(QPainter::Antialiasing);
    g.setTransform(t);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(240, 236, 228));
    g.drawRect(arkusz);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor(30, 30, 34), 3.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    g.drawRect(ramka);
    g.setPen(QPen(QColor(30, 30, 34), 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    double y = y0;
    QRectF obwiednia;
    for (int r = 0; r < 2; ++r) {
        double x = x0;
        for (int c = 0; c < 3; ++c) {
            const QRectF pokoj(x, y, szer[c], wys[r]);
            g.drawRect(pokoj);
            p.Pokoje.push_back(rogi(pokoj));
            p.WPokojach.push_back(t.map(pokoj.center()));
            obwiednia = obwiednia.isNull() ? pokoj : obwiednia.united(pokoj);
            if (c < 2)
                p.MiedzyPokojami.push_back(t.map(QPointF(x + szer[c] + AOdstep / 2, y + 0.3 * wys[r])));
            x += szer[c] + AOdstep;
        }
        if (r == 0)
            p.MiedzyPokojami.push_back(t.map(QPointF(x0 + 0.6 * szer[0], y + wys[r] + AOdstep / 2)));
        y += wys[r] + AOdstep;
    }
    g.end();
    p.Arkusz = rogi(arkusz);
    p.Ramka = rogi(ramka);
    p.Obwiednia = rogi(obwiednia);
    return p;
}
