#include "drawing/editors/TEdytoryElementow.h"

#include <QCoreApplication>

#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TRysowanieHelpers.h"
#include "geometry/TStanPodgladu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

using H = TRysowanieHelpers;

namespace {

// Point of a list with the index taken round the outline.
TPoint2 PunktModulo(const TListaPunktow &APunkty, int AIndeks)
{
    const int n = APunkty.Count();
    return APunkty.Items(((AIndeks % n) + n) % n);
}

// The edge a-b moved parallel so that its line passes through m: first by the
// distance of m to one side, and to the other side when that took it away.
void PrzesunRownolegle(TPoint2 a, TPoint2 b, TPoint2 m, TPoint2 &Oa, TPoint2 &Ob)
{
    const double x = H::OdlegloscOdProstej(m, a, b);
    Oa = H::PrzesunProstopadle(a, a, b, x);
    Ob = H::PrzesunProstopadle(b, a, b, x);
    if (x < H::OdlegloscOdProstej(m, Oa, Ob)) {
        Oa = H::PrzesunProstopadle(a, a, b, -x);
        Ob = H::PrzesunProstopadle(b, a, b, -x);
    }
}

// Everything a drag of a plan's corner or edge may change: the corners, the
// children's points, the plan transform and the fit flag of the plan's view.
// A refused move puts all of it back exactly as it was.
class TKopiaPlanu
{
public:
    explicit TKopiaPlanu(TElementPlaszczyzna &APlan)
        : _plan(APlan), _naroza(*APlan.Punkty()), _wspolczynniki(APlan.Przeksztalcenie().Wspolczynniki()),
          _prostokat(*APlan.Przeksztalcenie().Punkty()),
          _doDopasowania(APlan.StanWidoku().StanPodgladu->DoDopasowania)
    {
        for (TElement *e : APlan.Podelementy()) {
            _dzieci.emplace_back(e->Punkty(), *e->Punkty());
            if (auto *zagniezdzony = dynamic_cast<TElementPlaszczyzna *>(e))
                _zagniezdzone.emplace_back(zagniezdzony, zagniezdzony->Przeksztalcenie().Wspolczynniki());
        }
    }

    void Przywroc()
    {
        *_plan.Punkty() = _naroza;
        for (auto &[lista, punkty] : _dzieci)
            *lista = punkty;
        TPrzeksztalceniaMacierzowe &t = _plan.Przeksztalcenie();
        PrzywrocWspolczynniki(t, _wspolczynniki);
        if (*t.Punkty() != _prostokat)
            *t.Punkty() = _prostokat;
        for (auto &[zagniezdzony, wspolczynniki] : _zagniezdzone)
            PrzywrocWspolczynniki(zagniezdzony->Przeksztalcenie(), wspolczynniki);
        _plan.StanWidoku().StanPodgladu->DoDopasowania = _doDopasowania;
    }

private:
    static void PrzywrocWspolczynniki(TPrzeksztalceniaMacierzowe &ATransformacja,
                                      const std::array<double, 8> &AStare)
    {
        if (ATransformacja.Wspolczynniki() == AStare)
            return;
        try {
            ATransformacja.UstawWspolczynniki(AStare);
        } catch (const EBlad &) {
            // There was no usable transform before the move either.
        }
    }

    TElementPlaszczyzna &_plan;
    TListaPunktow _naroza;
    std::vector<std::pair<PListaPunktow, TListaPunktow>> _dzieci;
    std::vector<std::pair<TElementPlaszczyzna *, std::array<double, 8>>> _zagniezdzone;
    std::array<double, 8> _wspolczynniki;
    TListaPunktow _prostokat;
    bool _doDopasowania;
};

// Solves ATransformacja for the corners AA onto the rectangle AB, but only
// when the solution really carries every corner onto its rectangle corner.
// Corners with three in a line or two on one spot have no such mapping; the
// solver may still return a best fit for them, which would put the plan's
// children anywhere. The trial runs on a copy, so a refusal changes nothing.
void ProstujDokladnie(TPrzeksztalceniaMacierzowe &ATransformacja, const TListaPunktow &AA,
                      const TListaPunktow &AB)
{
    TPrzeksztalceniaMacierzowe proba = ATransformacja;
    const bool naWlasny = &AB == ATransformacja.Punkty().get();
    const TListaPunktow &cel = naWlasny ? *proba.Punkty() : AB;
    proba.Prostuj(AA, cel, false);
    double zasieg = 1.0;
    for (const TPoint2 &p : cel)
        zasieg = std::max({zasieg, std::fabs(static_cast<double>(p.X)), std::fabs(static_cast<double>(p.Y))});
    for (int k = 0; k < AA.Count() && k < cel.Count(); ++k) {
        const TPoint2 obraz = proba.ZAnaB(AA[k]);
        if (std::fabs(static_cast<double>(obraz.X) - cel[k].X) > 1e-4 * zasieg ||
            std::fabs(static_cast<double>(obraz.Y) - cel[k].Y) > 1e-4 * zasieg)
            throw EBlad(QCoreApplication::translate(
                "TEdytoryElementow",
                "Nie można wyznaczyć przekształcenia: narożniki planu nie wyznaczają "
                "odwracalnego przekształcenia (leżą na jednej prostej lub się pokrywają)"));
    }
    ATransformacja.Prostuj(AA, AB, false);
}

// A plan is a rectangle seen in perspective, and every such picture of one
// is a convex quadrilateral: corners folded over (the outline crossing
// itself), bent in, or three of them on one line are no rectangle at all.
// The project reader refuses such a plan, so a drag must never make one.
// Convex means the four turns have one sign, none of them nearly nought next
// to the size of the quadrilateral.
bool CzyCzworokatPoprawny(const TListaPunktow &P)
{
    if (P.Count() != 4)
        return false;
    double zasieg = 0.0;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            zasieg = std::max(zasieg, std::hypot(static_cast<double>(P[j].X) - P[i].X,
                                                 static_cast<double>(P[j].Y) - P[i].Y));
    if (!(zasieg > 0) || !std::isfinite(zasieg))
        return false;
    int dodatnie = 0, ujemne = 0;
    for (int i = 0; i < 4; ++i) {
        const TPoint2 a = P[i], b = P[(i + 1) % 4], c = P[(i + 2) % 4];
        const double z = (static_cast<double>(b.X) - a.X) * (static_cast<double>(c.Y) - b.Y) -
                         (static_cast<double>(b.Y) - a.Y) * (static_cast<double>(c.X) - b.X);
        if (std::fabs(z) <= 1e-6 * zasieg * zasieg)
            return false;
        (z > 0 ? dodatnie : ujemne) += 1;
    }
    return dodatnie == 4 || ujemne == 4;
}

// A drag step that would turn a valid plan into one that is none is not
// made: the plan stays where the last valid step left it.
void SprawdzNaroza(const TElementPlaszczyzna &APlan, bool ABylPoprawny)
{
    if (ABylPoprawny && !CzyCzworokatPoprawny(*APlan.Punkty()))
        throw EBlad(QCoreApplication::translate(
            "TEdytoryElementow", "Nie można wyznaczyć przekształcenia: narożniki planu nie wyznaczają "
                                 "odwracalnego przekształcenia (leżą na jednej prostej lub się pokrywają)"));
}

// The plan transform solved again from the corners onto its own rectangle.
void ProstujPlan(TElementPlaszczyzna &APlan)
{
    TPrzeksztalceniaMacierzowe &t = APlan.Przeksztalcenie();
    ProstujDokladnie(t, *APlan.Punkty(), *t.Punkty());
}

// The children are back in the new plan space. A nested plan's corners kept
// their place on the picture, but its transform still starts from the old
// plan space; solved again from the same corners onto the same rectangle, it
// carries the picture onto its space exactly as before, so everything drawn
// inside the nested plan stays where it was too.
void ProstujZagniezdzone(TElementPlaszczyzna &APlan)
{
    for (TElement *e : APlan.Podelementy()) {
        auto *zagniezdzony = dynamic_cast<TElementPlaszczyzna *>(e);
        if (!zagniezdzony)
            continue;
        TPrzeksztalceniaMacierzowe &t = zagniezdzony->Przeksztalcenie();
        if (zagniezdzony->LiczbaPunktow() == 4 && t.Punkty()->Count() == 4)
            ProstujDokladnie(t, *zagniezdzony->Punkty(), *t.Punkty());
    }
}

} // namespace

// ---------------------------------------------------------------- ruler

TEdytorElementuLinijka::TEdytorElementuLinijka(TStanWidoku &AStanWidoku, TElementLinijka &ALinijka)
    : TEdytorElementu(AStanWidoku, ALinijka), _linijka(&ALinijka)
{
}

void TEdytorElementuLinijka::DodajPunktWcisniecia()
{
    TEdytorElementu::DodajPunktWcisniecia();
    if (LiczbaPunktow() > 2)
        Zakoncz();
}

void TEdytorElementuLinijka::PrzesunPunkt(int AIndeks)
{
    const int n = LiczbaPunktow();
    if (AIndeks < 0 || AIndeks >= n)
        return;
    TPoint2 r = Kursor();
    if (n > 1) {
        // Both neighbours are the other end; no corner to snap to.
        const TPoint2 inny = PunktModulo(*_linijka->Punkty(), AIndeks - 1);
        r = PrzyciagnijDoOsi(inny, inny, 0, r);
    }
    _linijka->UstawPunkt(AIndeks, r);
}

void TEdytorElementuLinijka::Cofnij()
{
    Anuluj();
}

// ---------------------------------------------------------------- levelling ruler

TEdytorElementuLinijkaObrotowa::TEdytorElementuLinijkaObrotowa(TStanWidoku &AStanWidoku,
                                                               TElementLinijkaObrotowa &ALinijka)
    : TEdytorElementuLinijka(AStanWidoku, ALinijka)
{
}

void TEdytorElementuLinijkaObrotowa::PrzesunPunkt(int AIndeks)
{
    TEdytorElementuLinijka::PrzesunPunkt(AIndeks);
    static_cast<TElementLinijkaObrotowa *>(_linijka)->PrzeliczCel();
}

// ---------------------------------------------------------------- calibration ruler

TEdytorElementuLinijkaKalibracyjna::TEdytorElementuLinijkaKalibracyjna(TStanWidoku &AStanWidoku,
                                                                       TElementLinijkaKalibracyjna &ALinijka)
    : TEdytorElementuLinijka(AStanWidoku, ALinijka), _linijkaKalibracyjna(&ALinijka)
{
}

void TEdytorElementuLinijkaKalibracyjna::PrzesunPunkt(int AIndeks)
{
    const int n = LiczbaPunktow();
    if (AIndeks < 0 || AIndeks >= n)
        return;
    if (n != 2) {
        TEdytorElementuLinijka::PrzesunPunkt(AIndeks);
        return;
    }
    const TListaPunktow &p = *_linijkaKalibracyjna->Punkty();
    TPoint2 m = Kursor();
    TPoint2 w = _linijkaKalibracyjna->Wartosc();
    const TPoint2 drugi = p[(AIndeks + 1) % 2];
    const TElementPlaszczyzna *plan = _linijkaKalibracyjna->ZwrocPlaszczyzne();
    const bool zwymiarowany = plan && plan->CzyZwymiarowana();
    // The real length follows the drawn one at the scale the plan has before
    // this move, taken from the ruler's points after it: the plan's scales
    // stay exactly where they were, and a drag gives the same value whether
    // it came in one pointer move or in many. (A length from before the move
    // would lag one move behind and shift the scale with every move.)
    const auto wartosc = [](double ADlugosc, double ASkala, float AStara) {
        const double v = ADlugosc / ASkala;
        return std::isfinite(v) && v > 0 ? static_cast<float>(v) : AStara;
    };
    if (_linijkaKalibracyjna->TypLinijki() == 0) {
        m.Y = drugi.Y;
        if (zwymiarowany)
            w.X = wartosc(std::fabs(static_cast<double>(m.X) - drugi.X), plan->SkalaX(), w.X);
    } else if (_linijkaKalibracyjna->TypLinijki() == 1) {
        m.X = drugi.X;
        if (zwymiarowany)
            w.Y = wartosc(std::fabs(static_cast<double>(m.Y) - drugi.Y), plan->SkalaY(), w.Y);
    }
    _linijkaKalibracyjna->UstawWartosc(w);
    _linijkaKalibracyjna->UstawPunkt(AIndeks, m);
}

// ---------------------------------------------------------------- polygon

TEdytorElementuWielokat::TEdytorElementuWielokat(TStanWidoku &AStanWidoku, TElementWIelokat &AWielokat)
    : TEdytorElementu(AStanWidoku, AWielokat), _wielokat(&AWielokat)
{
}

void TEdytorElementuWielokat::PrzesunPunkt(int AIndeks)
{
    PrzesunDoKursoraMiedzySasiadami(AIndeks);
}

void TEdytorElementuWielokat::OnKlawisz(int AKlawisz)
{
    const auto zywy = Zatrzymaj();
    if (!EnterKonczy(AKlawisz, 4))
        TEdytorElementu::OnKlawisz(AKlawisz);
}

// ---------------------------------------------------------------- polyline

TEdytorElementuProstaLamana::TEdytorElementuProstaLamana(TStanWidoku &AStanWidoku,
                                                         TElementProstaLamana &ALamana)
    : TEdytorElementu(AStanWidoku, ALamana)
{
}

void TEdytorElementuProstaLamana::PrzesunPunkt(int AIndeks)
{
    PrzesunDoKursoraMiedzySasiadami(AIndeks);
}

void TEdytorElementuProstaLamana::OnKlawisz(int AKlawisz)
{
    const auto zywy = Zatrzymaj();
    if (!EnterKonczy(AKlawisz, 3))
        TEdytorElementu::OnKlawisz(AKlawisz);
}

// ---------------------------------------------------------------- rectangle

void TEdytorElementuProstokat::OnWcisnieto(TPoint2 APunkt, std::uint8_t APrzycisk)
{
    const auto zywy = Zatrzymaj();
    // A press fixes what the preview shows for the press's own position: the
    // pointer may have moved on since the last movement event, or not at all.
    if (_stanWidoku->Tryb == TrybTworzenie && _stanWidoku->LewyWcisniety && LiczbaPunktow() >= 2) {
        const std::vector<TPoint2> przed = _element->Punkty()->Punkty();
        _punktKursora = APunkt;
        PrzesunOstatniPunkt();
        OznaczPrzesuniete(przed);
    }
    TEdytorElementuWielokat::OnWcisnieto(APunkt, APrzycisk);
}

void TEdytorElementuProstokat::DodajPunktWcisniecia()
{
    const int n = LiczbaPunktow();
    if (n == 4) {
        // The third press: the four corners are where the pointer left them;
        // the point added here is taken off again by Zakoncz.
        _wielokat->DodajPunkt(PodajPunkt(3));
        Zakoncz();
        return;
    }
    if (n == 2) {
        // The first side is fixed where the moving corner stands. A side of no
        // length has no direction to measure the depth from.
        const TPoint2 koniec = PodajPunkt(1);
        if (koniec == PodajPunkt(0))
            return;
        _wielokat->DodajPunkt(koniec);
        _wielokat->DodajPunkt(koniec);
        UstawGlebokosc(Kursor());
        return;
    }
    const TPoint2 p = Swiat(_punktWcisniecia);
    _wielokat->DodajPunkt(p);
    _wielokat->DodajPunkt(p);
}

void TEdytorElementuProstokat::PrzesunOstatniPunkt()
{
    if (LiczbaPunktow() == 4)
        UstawGlebokosc(Kursor());
    else
        TEdytorElementu::PrzesunOstatniPunkt();
}

void TEdytorElementuProstokat::UstawGlebokosc(TPoint2 AGlebokosc)
{
    TListaPunktow &punkty = *_wielokat->Punkty();
    if (punkty.Count() != 4)
        return;
    // In metres, each axis divided by its own scale: the room must be a
    // rectangle in reality, also where a plan unit across is not a plan unit
    // down. Without usable scales the plan's units are all there is.
    double sx = 1.0, sy = 1.0;
    if (!_element->ZwrocSkale(sx, sy) || !(sx > 0.0) || !(sy > 0.0) || !std::isfinite(sx) ||
        !std::isfinite(sy))
        sx = sy = 1.0;
    const TPoint2 p0 = punkty[0];
    const TPoint2 p1 = punkty[1];
    const double ux = (static_cast<double>(p1.X) - p0.X) / sx;
    const double uy = (static_cast<double>(p1.Y) - p0.Y) / sy;
    const double dlugosc = std::hypot(ux, uy);
    if (dlugosc == 0.0)
        return;
    // The unit normal of the first side and the signed distance of the
    // pointer from its line: either side of the first side is a room.
    const double nx = -uy / dlugosc;
    const double ny = ux / dlugosc;
    const double glebokosc = (static_cast<double>(AGlebokosc.X) - p0.X) / sx * nx +
                             (static_cast<double>(AGlebokosc.Y) - p0.Y) / sy * ny;
    const auto przesuniety = [&](TPoint2 P) {
        return TPoint2(static_cast<float>(P.X + glebokosc * nx * sx),
                       static_cast<float>(P.Y + glebokosc * ny * sy));
    };
    // Straight into the list: the rectangle's own constraint is for dragging
    // a finished corner, which keeps the opposite one.
    punkty.UstawItem(2, przesuniety(p1));
    punkty.UstawItem(3, przesuniety(p0));
}

void TEdytorElementuProstokat::PrzesunPunkt(int AIndeks)
{
    const int n = LiczbaPunktow();
    if (AIndeks < 0 || AIndeks >= n)
        return;
    TPoint2 r = Kursor();
    if (n == 2) {
        const TPoint2 inny = PunktModulo(*_wielokat->Punkty(), AIndeks + 1);
        r = PrzyciagnijDoOsi(inny, inny, 0, r);
    }
    // A dragged corner of a finished rectangle: corner AIndeks follows the
    // pointer, the opposite one stays and the neighbours keep the right angles.
    _wielokat->UstawPunkt(AIndeks, r);
}

void TEdytorElementuProstokat::Cofnij()
{
    Anuluj();
}

void TEdytorElementuProstokat::OnKlawisz(int AKlawisz)
{
    const auto zywy = Zatrzymaj();
    if (AKlawisz == KlawiszEnter) {
        if (_stanWidoku->Tryb == TrybTworzenie && LiczbaPunktow() == 4)
            DodajPunktWcisniecia();
        return;
    }
    TEdytorElementuWielokat::OnKlawisz(AKlawisz);
}

// ---------------------------------------------------------------- plan

TEdytorElementuPlaszczyzna::TEdytorElementuPlaszczyzna(TStanWidoku &AStanWidoku, TElementPlaszczyzna &APlan)
    : TEdytorElementuWielokat(AStanWidoku, APlan)
{
}

TElementPlaszczyzna &TEdytorElementuPlaszczyzna::Plan() const
{
    return *static_cast<TElementPlaszczyzna *>(_wielokat);
}

bool TEdytorElementuPlaszczyzna::CzyPrzeciaganie() const
{
    return _stanWidoku->Tryb == TrybPunkt || _stanWidoku->Tryb == TrybKrawedz;
}

void TEdytorElementuPlaszczyzna::DodajPunktWcisniecia()
{
    TEdytorElementu::DodajPunktWcisniecia();
    if (LiczbaPunktow() > 4)
        Zakoncz();
}

void TEdytorElementuPlaszczyzna::OnKlawisz(int AKlawisz)
{
    const auto zywy = Zatrzymaj();
    if (AKlawisz == KlawiszEnter) {
        // Three placed corners and the moving one: the fourth stays where the
        // pointer last moved (the point added here is taken off by Zakoncz).
        if (_stanWidoku->Tryb == TrybTworzenie && LiczbaPunktow() == 4) {
            _wielokat->DodajPunkt(Kursor());
            Zakoncz();
        }
        return;
    }
    TEdytorElementu::OnKlawisz(AKlawisz);
}

void TEdytorElementuPlaszczyzna::PrzesunPunkt(int AIndeks)
{
    if (AIndeks < 0 || AIndeks >= LiczbaPunktow())
        return;
    if (!CzyPrzeciaganie()) {
        TEdytorElementuWielokat::PrzesunPunkt(AIndeks);
        return;
    }
    ZmienNaroza(true, [&] { TEdytorElementuWielokat::PrzesunPunkt(AIndeks); });
}

void TEdytorElementuPlaszczyzna::PrzesunKrawedz()
{
    int i = 0, j = 0;
    if (!KrawedzPrzeciagana(i, j))
        return;
    ZmienNaroza(CzyPrzeciaganie(),
                [&] { PrzesunKrawedzWPlanie(i, j, Plan().Przeksztalcenie().ZAnaB(Kursor())); });
}

void TEdytorElementuPlaszczyzna::ZmienNaroza(bool APrzeciaganie, const std::function<void()> &ARuch)
{
    TElementPlaszczyzna &plan = Plan();
    TKopiaPlanu kopia(plan);
    const bool poprawny = !APrzeciaganie || CzyCzworokatPoprawny(*plan.Punkty());
    try {
        // During a drag the children go out to the picture while the plan
        // space changes under them, and come back into the new plan space.
        if (APrzeciaganie) {
            plan.PodelementyDoA();
            plan.StanWidoku().StanPodgladu->DoDopasowania = true;
        }
        ARuch();
        if (APrzeciaganie) {
            SprawdzNaroza(plan, poprawny);
            ProstujPlan(plan);
            plan.PodelementyDoB();
            ProstujZagniezdzone(plan);
        }
    } catch (const EBlad &) {
        // Corners without a transform (three in a line, two on one spot) or a
        // child the new transform cannot map: this move does not happen.
        kopia.Przywroc();
    }
}

void TEdytorElementuPlaszczyzna::PrzesunKrawedzWPlanie(int AI, int AJ, TPoint2 AKursorPlanu)
{
    TElementPlaszczyzna &plan = Plan();
    const TPrzeksztalceniaMacierzowe &t = plan.Przeksztalcenie();
    const TPoint2 a = t.ZAnaB(PodajPunkt(AI));
    const TPoint2 b = t.ZAnaB(PodajPunkt(AJ));
    TPoint2 a2, b2;
    PrzesunRownolegle(a, b, AKursorPlanu, a2, b2);
    const TPoint2 nowyA = t.ZBnaA(a2);
    const TPoint2 nowyB = t.ZBnaA(b2);
    plan.UstawPunkt(AI, nowyA);
    plan.UstawPunkt(AJ, nowyB);
}

// ---------------------------------------------------------------- plan rectangle in its own view

void TEdytorElementuPlaszczyznaWewnatrz::PrzeliczPodglad()
{
    TElementPlaszczyzna &plan = Plan();
    const TPrzeksztalceniaMacierzowe &t = plan.Przeksztalcenie();
    ProstujDokladnie(plan.PrzeksztalceniePodgladu(), *t.ZAnaB(*plan.Punkty()), *t.Punkty());
}

void TEdytorElementuPlaszczyznaWewnatrz::ZmienNarozaPodgladu(const std::function<void()> &ARuch)
{
    TElementPlaszczyzna &plan = Plan();
    const TListaPunktow naroza = *plan.Punkty();
    const bool doDopasowania = plan.StanWidoku().StanPodgladu->DoDopasowania;
    const bool poprawny = CzyCzworokatPoprawny(naroza);
    try {
        ARuch();
        SprawdzNaroza(plan, poprawny);
    } catch (const EBlad &) {
        // The preview keeps its previous transform when it refuses the corners.
        *plan.Punkty() = naroza;
        plan.StanWidoku().StanPodgladu->DoDopasowania = doDopasowania;
    }
}

void TEdytorElementuPlaszczyznaWewnatrz::PrzesunPunkt(int AIndeks)
{
    if (AIndeks < 0 || AIndeks >= LiczbaPunktow())
        return;
    ZmienNarozaPodgladu([&] {
        TElementPlaszczyzna &plan = Plan();
        plan.UstawPunkt(AIndeks, plan.Przeksztalcenie().ZBnaA(Kursor()));
        PrzeliczPodglad();
    });
}

void TEdytorElementuPlaszczyznaWewnatrz::PrzesunKrawedz()
{
    int i = 0, j = 0;
    if (!KrawedzPrzeciagana(i, j))
        return;
    ZmienNarozaPodgladu([&] {
        const bool przeciaganie = CzyPrzeciaganie();
        if (przeciaganie)
            Plan().StanWidoku().StanPodgladu->DoDopasowania = true;
        // The pointer is already in plan space in this view.
        PrzesunKrawedzWPlanie(i, j, Kursor());
        if (przeciaganie)
            PrzeliczPodglad();
    });
}
