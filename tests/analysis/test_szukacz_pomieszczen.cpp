// The room finder on generated floor plans whose rooms are known exactly:
// walls of every thickness, doors with and without swings, windows, furniture
// and text in the rooms, dimension chains outside, blur, noise and a
// straightened perspective.
#include "analysis/OdczytNazw.h"
#include "analysis/SzukaczPomieszczen.h"

#include "GeneratorRzutow.h"

#include <QPainter>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace {

TPoint2 Punkt(QPointF P)
{
    return {static_cast<float>(P.x()), static_cast<float>(P.y())};
}

TUstawieniaPomieszczen Ustawienia(const TRzutPietra &ARzut)
{
    TUstawieniaPomieszczen u;
    u.PikseliNaMetr = ARzut.PikseliNaMetr;
    return u;
}

double PoleM2(const TZnalezionePomieszczenie &APokoj, double APpm)
{
    return APokoj.Pole / (APpm * APpm);
}

// One click in each room gives its outline, on plans with doors (closed
// across the wall), windows, furniture, text, blur and perspective: the true
// area within 1 % for at least 95 % of the rooms, and four corners for every
// rectangular room among them.
TEST(SzukaczPomieszczen, JednoKlikniecieDajeKazdyPokoj)
{
    int pokoi = 0, dokladnych = 0, prostokatnych = 0;
    for (int ziarno = 1; ziarno <= 16; ++ziarno) {
        const TRzutPietra rzut = GenerujRzut(static_cast<std::uint64_t>(ziarno));
        const TUstawieniaPomieszczen u = Ustawienia(rzut);
        for (const TPomieszczenieRzutu &p : rzut.Pomieszczenia) {
            ++pokoi;
            const TZnalezionePomieszczenie w = ZnajdzPomieszczenie(rzut.Obraz, Punkt(p.Wnetrze), u);
            if (w.Status != TStatusPomieszczenia::Znalezione ||
                std::fabs(PoleM2(w, rzut.PikseliNaMetr) - p.Pole) > 0.01 * p.Pole) {
                std::cout << "[ POKÓJ    ] plan " << ziarno << " " << p.Nazwa.toStdString() << ": "
                          << PoleM2(w, rzut.PikseliNaMetr) << " m2 (" << p.Pole << ") "
                          << w.Opis.toStdString() << "\n";
                continue;
            }
            ++dokladnych;
            if (p.Prostokatny) {
                EXPECT_EQ(w.Naroza.size(), 4u) << "plan " << ziarno << " " << p.Nazwa.toStdString();
                ++prostokatnych;
            }
        }
    }
    EXPECT_GE(dokladnych, 0.95 * pokoi) << dokladnych << " of " << pokoi;
    EXPECT_GT(prostokatnych, 40);
}

// A click on a wall, or outside the building (the margin, the yard beyond
// the entrance door), proposes nothing, and says why.
TEST(SzukaczPomieszczen, NaScianieIPozaBudynkiemNicNieProponuje)
{
    for (int ziarno = 1; ziarno <= 6; ++ziarno) {
        const TRzutPietra rzut = GenerujRzut(static_cast<std::uint64_t>(ziarno));
        const TUstawieniaPomieszczen u = Ustawienia(rzut);
        for (const QPointF &p : rzut.NaScianach) {
            const TZnalezionePomieszczenie w = ZnajdzPomieszczenie(rzut.Obraz, Punkt(p), u);
            EXPECT_EQ(w.Status, TStatusPomieszczenia::NieZnalezione) << "plan " << ziarno;
            EXPECT_EQ(w.Powod, TPowodPomieszczenia::NaScianie) << "plan " << ziarno;
        }
        for (const QPointF &p : rzut.PozaBudynkiem) {
            const TZnalezionePomieszczenie w = ZnajdzPomieszczenie(rzut.Obraz, Punkt(p), u);
            EXPECT_EQ(w.Status, TStatusPomieszczenia::NieZnalezione) << "plan " << ziarno;
            EXPECT_FALSE(w.Opis.isEmpty());
        }
    }
    // Without the plan's metres nothing is searched.
    const TRzutPietra rzut = GenerujRzut(1);
    EXPECT_EQ(ZnajdzPomieszczenie(rzut.Obraz, Punkt(rzut.Pomieszczenia[0].Wnetrze), {}).Powod,
              TPowodPomieszczenia::BrakSkali);
}

// Every room of a plan at once: each room's inside point in exactly one of
// them, nothing outside the building and no strip between rooms proposed
// (every proposal holds a room's point), none overlapping another.
TEST(SzukaczPomieszczen, WszystkiePomieszczeniaKazdeRaz)
{
    int pokoi = 0, raz = 0;
    for (int ziarno = 1; ziarno <= 12; ++ziarno) {
        const TRzutPietra rzut = GenerujRzut(static_cast<std::uint64_t>(ziarno));
        const std::vector<TZnalezionePomieszczenie> w = ZnajdzPomieszczenia(rzut.Obraz, Ustawienia(rzut));
        std::vector<QPolygonF> obrysy;
        for (const TZnalezionePomieszczenie &z : w) {
            QPolygonF p;
            for (const TPoint2 &q : z.Naroza)
                p << QPointF(q.X, q.Y);
            obrysy.push_back(p);
        }
        std::vector<int> trafien(obrysy.size(), 0);
        for (const TPomieszczenieRzutu &p : rzut.Pomieszczenia) {
            ++pokoi;
            int ile = 0;
            for (size_t i = 0; i < obrysy.size(); ++i)
                if (obrysy[i].containsPoint(p.Wnetrze, Qt::OddEvenFill))
                    ++ile, ++trafien[i];
            EXPECT_LE(ile, 1) << "plan " << ziarno << " " << p.Nazwa.toStdString();
            raz += ile == 1;
        }
        for (size_t i = 0; i < obrysy.size(); ++i) {
            EXPECT_GE(trafien[i], 1) << "plan " << ziarno << ": a proposal with no room in it";
            for (size_t j = i + 1; j < obrysy.size(); ++j)
                EXPECT_LT(obrysy[i].intersected(obrysy[j]).boundingRect().width() *
                              obrysy[i].intersected(obrysy[j]).boundingRect().height(),
                          4.0)
                    << "plan " << ziarno << ": proposals " << i << " and " << j << " overlap";
        }
    }
    EXPECT_GE(raz, 0.95 * pokoi) << raz << " of " << pokoi;
}

// Rooms named by their labels: the name drawn in the room read inside its
// outline only (the area written under it is no name), on generated plans;
// a room whose label is gone keeps no name.
TEST(SzukaczPomieszczen, NazwyZEtykiet)
{
    ASSERT_TRUE(CzyOdczytNazwDostepny()) << "built without Tesseract";
    int pokoi = 0, nazwanych = 0, zle = 0;
    for (int ziarno = 1; ziarno <= 4; ++ziarno) {
        const TRzutPietra rzut = GenerujRzut(static_cast<std::uint64_t>(ziarno));
        TUstawieniaPomieszczen u = Ustawienia(rzut);
        u.CzytajNazwy = true;
        const std::vector<TZnalezionePomieszczenie> w = ZnajdzPomieszczenia(rzut.Obraz, u);
        for (const TPomieszczenieRzutu &p : rzut.Pomieszczenia) {
            for (const TZnalezionePomieszczenie &z : w) {
                QPolygonF o;
                for (const TPoint2 &q : z.Naroza)
                    o << QPointF(q.X, q.Y);
                if (!o.containsPoint(p.Wnetrze, Qt::OddEvenFill))
                    continue;
                ++pokoi;
                if (z.Nazwa == p.Nazwa)
                    ++nazwanych;
                else if (!z.Nazwa.isEmpty())
                    ++zle;
                std::cout << "[ NAZWA    ] plan " << ziarno << " " << p.Nazwa.toStdString() << ": \""
                          << z.Nazwa.toStdString() << "\"\n";
            }
        }
    }
    EXPECT_GT(pokoi, 15);
    // A label drawn across furniture may stay unread (the room keeps its default name).
    EXPECT_GE(nazwanych, 0.75 * pokoi) << nazwanych << " of " << pokoi;
    // A label misread is worse than none: at most one in the set.
    EXPECT_LE(zle, 1);
    // Unreadable: a room without a label keeps no name.
    TRzutPietra rzut = GenerujRzut(1);
    TUstawieniaPomieszczen u = Ustawienia(rzut);
    u.CzytajNazwy = true;
    const TPomieszczenieRzutu &p = rzut.Pomieszczenia[0];
    {
        QPainter g(&rzut.Obraz);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(246, 244, 238));
        g.drawRect(QRectF(p.Wnetrze - QPointF(2.5 * rzut.PikseliNaMetr, 1.0 * rzut.PikseliNaMetr),
                          QSizeF(5.0 * rzut.PikseliNaMetr, 0.8 * rzut.PikseliNaMetr)));
    }
    const TZnalezionePomieszczenie z = ZnajdzPomieszczenie(rzut.Obraz, Punkt(p.Wnetrze), u);
    ASSERT_EQ(z.Status, TStatusPomieszczenia::Znalezione);
    EXPECT_TRUE(z.Nazwa.isEmpty()) << z.Nazwa.toStdString();
}

} // namespace
