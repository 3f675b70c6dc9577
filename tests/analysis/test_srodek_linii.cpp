// Sides fitted to the middle of a drawn line, whatever its width and
// direction: a rectangle outlined with a pen 1 to 12 pixels wide, turned any
// way, found with one click inside it and snapped from corners put on either
// face of the line. The top and left sides must land on the line's middle as
// the bottom and right ones do.
#include "analysis/DopasowanieKrawedzi.h"
#include "analysis/SzukaczPlanu.h"

#include "geometry/TListaPunktow.h"
#include "geometry/TRysowanieHelpers.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TNarozaPlanu PoKolei(const std::array<QPointF, 4> &ANaroza)
{
    TListaPunktow lista;
    for (const QPointF &p : ANaroza)
        lista.Add({static_cast<float>(p.x()), static_cast<float>(p.y())});
    TRysowanieHelpers::UporzadkujNaroza(lista);
    return {lista[0], lista[1], lista[2], lista[3]};
}

double NajwiekszyBlad(const TNarozaPlanu &A, const TNarozaPlanu &B)
{
    double m = 0;
    for (size_t i = 0; i < 4; ++i)
        m = std::max(m,
                     std::hypot(static_cast<double>(A[i].X) - B[i].X, static_cast<double>(A[i].Y) - B[i].Y));
    return m;
}

// A 420 x 300 rectangle centred in a 760 x 640 picture, turned by AKat degrees.
std::array<QPointF, 4> Prostokat(double AKat)
{
    QTransform t;
    t.translate(380.3, 320.6);
    t.rotate(AKat);
    return {t.map(QPointF(-210, -150)), t.map(QPointF(210, -150)), t.map(QPointF(210, 150)),
            t.map(QPointF(-210, 150))};
}

// The outline moved AO pixels outwards.
std::array<QPointF, 4> Odsuniety(const std::array<QPointF, 4> &AOs, double AO)
{
    std::array<QPointF, 4> wynik;
    QPointF srodek;
    for (const QPointF &p : AOs)
        srodek += p / 4.0;
    for (size_t i = 0; i < 4; ++i) {
        auto linia = [&](size_t k) {
            const QPointF a = AOs[k], b = AOs[(k + 1) % 4];
            const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
            QPointF n(d.y(), -d.x());
            const QPointF doSrodka = srodek - a;
            if (n.x() * doSrodka.x() + n.y() * doSrodka.y() > 0)
                n = -n;
            return std::pair{a + n * AO, d};
        };
        const auto [p1, d1] = linia((i + 3) % 4);
        const auto [p2, d2] = linia(i);
        const double t =
            ((p2.x() - p1.x()) * d2.y() - (p2.y() - p1.y()) * d2.x()) / (d1.x() * d2.y() - d1.y() * d2.x());
        wynik[i] = p1 + d1 * t;
    }
    return wynik;
}

QImage Obrys(const std::array<QPointF, 4> &AOs, double ASzerokosc)
{
    QImage obraz(760, 640, QImage::Format_RGB32);
    obraz.fill(QColor(238, 234, 226));
    {
        QPainter p(&obraz);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(35, 35, 40), ASzerokosc, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPolygon(QPolygonF({AOs[0], AOs[1], AOs[2], AOs[3]}));
    }
    // A scanner's or a lens's softness.
    cv::Mat m(obraz.height(), obraz.width(), CV_8UC4, obraz.bits(),
              static_cast<size_t>(obraz.bytesPerLine()));
    cv::GaussianBlur(m, m, cv::Size(0, 0), 0.6);
    return obraz;
}

} // namespace

TEST(SrodekLinii, BokiNaSrodkuKreskiKazdejSzerokosciIKierunku)
{
    const double szerokosci[] = {1.0, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0, 10.0, 12.0};
    const double katy[] = {0.0, 7.0, 30.0, 45.0, 63.0, 90.0, 118.0, 152.0, 171.0};
    double najgorszyFind = 0, najgorszySnap = 0;
    for (const double w : szerokosci)
        for (const double kat : katy) {
            SCOPED_TRACE(testing::Message() << "line " << w << " px, turned " << kat << " degrees");
            const std::array<QPointF, 4> os = Prostokat(kat);
            const QImage obraz = Obrys(os, w);
            const TNarozaPlanu prawda = PoKolei(os);

            const TZnalezionyPlan plan = ZnajdzPlan(obraz, {380, 320});
            ASSERT_EQ(plan.Status, TStatusPlanu::Znaleziony) << plan.Opis.toStdString();
            const double bladFind = NajwiekszyBlad(plan.Naroza, prawda);
            EXPECT_LE(bladFind, 0.5);
            najgorszyFind = std::max(najgorszyFind, bladFind);

            // Corners put on the outer face, on the inner face and a little
            // past each: the side moves to the middle either way.
            for (const double start : {w / 2 + 1.5, w / 2, -w / 2, -w / 2 - 1.5}) {
                SCOPED_TRACE(testing::Message() << "corners " << start << " px outwards");
                TNarozaPlanu reczne = PoKolei(Odsuniety(os, start));
                const TDopasowaneNaroza d = DopasujNaroza(obraz, reczne, w / 2 + 4.0);
                EXPECT_TRUE(d.CzyWszystkie());
                for (size_t i = 0; i < 4; ++i)
                    EXPECT_NEAR(d.SzerokoscLinii[i], w, 0.5 * w + 1.0) << "side " << i;
                const double bladSnap = NajwiekszyBlad(d.Naroza, prawda);
                EXPECT_LE(bladSnap, 0.5);
                najgorszySnap = std::max(najgorszySnap, bladSnap);
            }
        }
    RecordProperty("najgorszy_znaleziony_px", std::to_string(najgorszyFind));
    RecordProperty("najgorszy_dopasowany_px", std::to_string(najgorszySnap));
}
