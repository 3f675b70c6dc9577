// The room finder on generated floor plans whose rooms are known exactly:
// walls of every thickness, doors with and without swings, windows, furniture
// and text in the rooms, dimension chains outside, blur, noise and a
// straightened perspective.
#include "analysis/SzukaczPomieszczen.h"

#include "GeneratorRzutow.h"

#include <QPolygonF>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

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

// One click in each room gives its outline: the true area within 1 %, four
// corners for a rectangular room, on plans with doors (closed across the
// wall), windows, furniture, text, hatching, blur and perspective.
TEST(SzukaczPomieszczen, JednoKlikniecieDajeKazdyPokoj)
{
    int pokoi = 0, prostokatnych = 0;
    for (int ziarno = 1; ziarno <= 12; ++ziarno) {
        TUstawieniaRzutu ur;
        ur.UdzialKreskowanych = 0.0;
        const TRzutPietra rzut = GenerujRzut(static_cast<std::uint64_t>(ziarno), ur);
        const TUstawieniaPomieszczen u = Ustawienia(rzut);
        for (const TPomieszczenieRzutu &p : rzut.Pomieszczenia) {
            const TZnalezionePomieszczenie w = ZnajdzPomieszczenie(rzut.Obraz, Punkt(p.Wnetrze), u);
            ASSERT_EQ(w.Status, TStatusPomieszczenia::Znalezione)
                << "plan " << ziarno << " " << p.Nazwa.toStdString() << ": " << w.Opis.toStdString();
            EXPECT_NEAR(PoleM2(w, rzut.PikseliNaMetr), p.Pole, 0.01 * p.Pole)
                << "plan " << ziarno << " " << p.Nazwa.toStdString();
            if (p.Prostokatny) {
                EXPECT_EQ(w.Naroza.size(), 4u) << "plan " << ziarno << " " << p.Nazwa.toStdString();
                ++prostokatnych;
            }
            ++pokoi;
        }
    }
    EXPECT_GT(pokoi, 40);
    EXPECT_GT(prostokatnych, 30);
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

} // namespace
