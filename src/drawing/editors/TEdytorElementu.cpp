#include "drawing/editors/TEdytorElementu.h"

#include "drawing/elements/NiepewnoscElementu.h"
#include "drawing/elements/TElement.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TRysowanieHelpers.h"
#include "geometry/TStanPodgladu.h"

#include <algorithm>
#include <cmath>

using H = TRysowanieHelpers;

TEdytorElementu::TEdytorElementu(TStanWidoku &AStanWidoku, TElement &AElement)
    : _stanWidoku(&AStanWidoku), _element(&AElement)
{
}

TPoint2 TEdytorElementu::Swiat(TPoint2 AEkran) const
{
    return _stanWidoku->StanPodgladu->EkranDoObrazu(AEkran);
}

double TEdytorElementu::Zoom() const
{
    return _stanWidoku->StanPodgladu->Skala;
}

int TEdytorElementu::LiczbaPunktow() const
{
    return _element->LiczbaPunktow();
}

void TEdytorElementu::Powiadom(const TPowiadomienie &APowiadomienie) const
{
    if (APowiadomienie) {
        // A copy: the handler may replace or drop this editor's notifications.
        const TPowiadomienie kopia = APowiadomienie;
        kopia();
    }
}

TPoint2 TEdytorElementu::PodajPunkt(int AIndeks) const
{
    return _element->Punkty()->Items(AIndeks);
}

void TEdytorElementu::DodajPunktWcisniecia()
{
    const TPoint2 p = Swiat(_punktWcisniecia);
    // The point fixed here (and the new one under the pointer) take the zoom
    // of this click, whatever it was when the pointer last moved.
    const float sigma = NiepewnoscKlikniecia(*_stanWidoku->StanPodgladu, _stanWidoku->Plaszczyzna, p,
                                             RozmycieWPlanie(_stanWidoku->Plaszczyzna, p));
    struct TPoDodaniu
    {
        TListaPunktow &L;
        float Sigma;
        ~TPoDodaniu()
        {
            for (int i = std::max(0, L.Count() - 2); i < L.Count(); ++i)
                L.UstawNiepewnosc(i, Sigma);
        }
    } poDodaniu{*_element->Punkty(), sigma};
    if (LiczbaPunktow() == 0)
        _element->DodajPunkt(p);
    // A second press where the moving point still sits (no movement since the
    // last press) would only stack a point on top of it.
    const int n = LiczbaPunktow();
    if (n >= 2 && PodajPunkt(n - 1) == PodajPunkt(n - 2))
        return;
    _element->DodajPunkt(p);
}

void TEdytorElementu::OznaczPrzesuniete(const std::vector<TPoint2> &APrzed)
{
    TListaPunktow &punkty = *_element->Punkty();
    const int n = punkty.Count();
    // The zoom of this drag, the sharpness of the picture where each point
    // now lies.
    const TStanPodgladu &podglad = *_stanWidoku->StanPodgladu;
    const TElementPlaszczyzna *plan = _stanWidoku->Plaszczyzna;
    for (int i = 0; i < n; ++i)
        if (static_cast<size_t>(i) >= APrzed.size() || APrzed[static_cast<size_t>(i)] != punkty[i])
            punkty.UstawNiepewnosc(
                i, NiepewnoscKlikniecia(podglad, plan, punkty[i], RozmycieWPlanie(plan, punkty[i])));
}

void TEdytorElementu::PrzesunOstatniPunkt()
{
    PrzesunPunkt(LiczbaPunktow() - 1);
}

void TEdytorElementu::PrzesunPunkt(int AIndeks)
{
    if (AIndeks >= 0 && AIndeks < LiczbaPunktow())
        _element->UstawPunkt(AIndeks, Kursor());
}

bool TEdytorElementu::KrawedzPrzeciagana(int &OPoczatek, int &OKoniec) const
{
    OPoczatek = _stanWidoku->KrawedzPoczatek;
    OKoniec = _stanWidoku->KrawedzKoniec;
    const int n = LiczbaPunktow();
    return OPoczatek >= 0 && OPoczatek < n && OKoniec >= 0 && OKoniec < n;
}

void TEdytorElementu::PrzesunKrawedz()
{
    int i = 0, j = 0;
    if (!KrawedzPrzeciagana(i, j))
        return;
    const TPoint2 p0 = PodajPunkt(i);
    const TPoint2 p1 = PodajPunkt(j);
    const TPoint2 m = Kursor();
    const double a = H::OdlegloscOdProstej(m, p0, p1);
    const double c = (static_cast<double>(p0.X) - m.X) * (static_cast<double>(p1.Y) - m.Y) -
                     (static_cast<double>(p0.Y) - m.Y) * (static_cast<double>(p1.X) - m.X);
    const double d = c >= 0 ? a : -a;
    // Straight into the list: the edge moves as a whole, without the
    // element's own point constraint (a rectangle would rebuild its corners).
    TListaPunktow &punkty = *_element->Punkty();
    punkty.UstawItem(i, H::PrzesunProstopadle(p0, p0, p1, d));
    punkty.UstawItem(j, H::PrzesunProstopadle(p1, p0, p1, d));
}

void TEdytorElementu::Zakoncz()
{
    _element->UsunOstatniPunkt();
    _stanWidoku->Tryb = TrybBezczynny;
    Powiadom(_onZakonczono);
}

void TEdytorElementu::UsunOstatni()
{
    if (LiczbaPunktow() > 1)
        _element->UsunOstatniPunkt();
}

void TEdytorElementu::Anuluj()
{
    Powiadom(_onAnulowano);
}

void TEdytorElementu::Cofnij()
{
    // While drawing, the last point is the one following the pointer: with only
    // the first point placed there is nothing left to take back, so the drawing
    // is given up rather than left with a lone point chasing the pointer.
    if (LiczbaPunktow() > 2) {
        UsunOstatni();
        PrzesunOstatniPunkt();
    } else {
        Anuluj();
    }
}

void TEdytorElementu::OnWcisnieto(TPoint2 APunkt, std::uint8_t APrzycisk)
{
    const auto zywy = Zatrzymaj();
    _punktWcisniecia = APunkt;
    _przycisk = APrzycisk;
    if (_stanWidoku->Tryb != TrybTworzenie)
        return;
    if (_stanWidoku->LewyWcisniety)
        DodajPunktWcisniecia();
    else if (_stanWidoku->PrawyWcisniety)
        Cofnij();
}

void TEdytorElementu::OnPuszczono(TPoint2 APunkt)
{
    const auto zywy = Zatrzymaj();
    switch (_stanWidoku->Tryb) {
    case TrybTworzenie: {
        const TPoint2 w = _stanWidoku->PunktWcisniecia;
        const bool przeciagniety = std::fabs(static_cast<double>(APunkt.X) - w.X) > ProgPrzeciagniecia ||
                                   std::fabs(static_cast<double>(APunkt.Y) - w.Y) > ProgPrzeciagniecia;
        if (_stanWidoku->LewyWcisniety && przeciagniety)
            DodajPunktWcisniecia();
        break;
    }
    case TrybPunkt:
    case TrybKrawedz:
        Powiadom(_onZakonczono);
        break;
    default:
        break;
    }
}

void TEdytorElementu::OnRuch(TPoint2 APunkt)
{
    const auto zywy = Zatrzymaj();
    _punktKursora = APunkt;
    // Every point this move places (the one following the pointer, a dragged
    // corner, both ends of a dragged edge, a rectangle's rebuilt corners) is
    // as sure as a click at the present zoom.
    const std::vector<TPoint2> przed = _element->Punkty()->Punkty();
    struct TPoOznacz
    {
        TEdytorElementu &E;
        const std::vector<TPoint2> &Przed;
        ~TPoOznacz() { E.OznaczPrzesuniete(Przed); }
    } poRuchu{*this, przed};
    switch (_stanWidoku->Tryb) {
    case TrybTworzenie:
        PrzesunOstatniPunkt();
        break;
    case TrybPunkt:
        PrzesunPunkt(_stanWidoku->IndeksPunktu);
        break;
    case TrybKrawedz:
        PrzesunKrawedz();
        break;
    default:
        break;
    }
}

void TEdytorElementu::OnKlawisz(int AKlawisz)
{
    const auto zywy = Zatrzymaj();
    if (AKlawisz == KlawiszEsc && _stanWidoku->Tryb == TrybTworzenie)
        Anuluj();
}

void TEdytorElementu::OnKlawiszWcisniety(int AKlawisz)
{
    if (AKlawisz == KlawiszCtrl && !_ctrl)
        _ctrl = true;
}

void TEdytorElementu::OnKlawiszPuszczony(int AKlawisz)
{
    if (AKlawisz == KlawiszCtrl)
        _ctrl = false;
}

void TEdytorElementu::UstawOnZakonczono(TPowiadomienie AOnZakonczono)
{
    _onZakonczono = std::move(AOnZakonczono);
}

void TEdytorElementu::UstawOnAnulowano(TPowiadomienie AOnAnulowano)
{
    _onAnulowano = std::move(AOnAnulowano);
}

TPoint2 TEdytorElementu::PrzyciagnijDoOsi(TPoint2 A, TPoint2 B, double ATolerancja, TPoint2 AKursor) const
{
    TPoint2 r = AKursor;
    if (!_ctrl)
        return r;
    const double mx = AKursor.X;
    const double my = AKursor.Y;
    const double dA = std::min(std::fabs(my - A.Y), std::fabs(mx - A.X));
    const double dB = std::min(std::fabs(my - B.Y), std::fabs(mx - B.X));
    if (A != B && std::fabs(dA - dB) < ATolerancja) {
        // About as near to both: the corner their axes form.
        r.X = std::fabs(mx - B.X) > std::fabs(mx - A.X) ? A.X : B.X;
        r.Y = std::fabs(my - B.Y) > std::fabs(my - A.Y) ? A.Y : B.Y;
        return r;
    }
    const TPoint2 s = dA < dB ? A : B;
    const double ly = std::fabs(static_cast<double>(s.Y) - my);
    const double lx = std::fabs(static_cast<double>(s.X) - mx);
    // The boundaries lie where one offset is twice the other.
    if (ly > 2 * lx)
        r.X = s.X;
    else if (lx <= 2 * ly)
        r.Y = static_cast<float>(s.Y < my ? s.Y + lx : s.Y - lx);
    else
        r.Y = s.Y;
    return r;
}

void TEdytorElementu::PrzesunDoKursoraMiedzySasiadami(int AIndeks)
{
    const int n = LiczbaPunktow();
    if (AIndeks < 0 || AIndeks >= n)
        return;
    TPoint2 r = Kursor();
    if (n > 1) {
        const TListaPunktow &p = *_element->Punkty();
        r = PrzyciagnijDoOsi(p[(AIndeks - 1 + n) % n], p[(AIndeks + 1) % n], 5.0 / Zoom(), r);
    }
    _element->UstawPunkt(AIndeks, r);
}

bool TEdytorElementu::EnterKonczy(int AKlawisz, int AMinimum)
{
    if (AKlawisz != KlawiszEnter)
        return false;
    if (_stanWidoku->Tryb == TrybTworzenie && LiczbaPunktow() >= AMinimum)
        Zakoncz();
    return true;
}
