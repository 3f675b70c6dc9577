// Rooms found in the picture: the room the search proposes becomes a polygon
// of the view's plan, waiting for Enter or Esc like a plan found. The search
// itself runs wherever the window likes; everything here runs on the thread
// of the document.
#include "analysis/SzukaczPomieszczen.h"
#include "document/IPresenterKontrolera.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/NiepewnoscElementu.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"

#include <QCoreApplication>
#include <QUndoStack>

#include <cmath>

double TKontrolerStanu::PikseliNaMetrObrazu() const
{
    const TStanWidoku *stan = AktualnyStan();
    if (!stan || !stan->Plaszczyzna || stan->Bitmapa.isNull() || !stan->Plaszczyzna->CzyZwymiarowana())
        return 0.0;
    // A plan's straightened picture has a pixel to each unit of its space.
    const double sx = stan->Plaszczyzna->SkalaX();
    const double sy = stan->Plaszczyzna->SkalaY();
    const double s = std::sqrt(sx * sy);
    return std::isfinite(s) && s > 0 ? s : 0.0;
}

TElementWIelokat *TKontrolerStanu::DodajPomieszczenie(const TZnalezionePomieszczenie &APokoj)
{
    TStanWidoku *stan = AktualnyStan();
    const size_t n = APokoj.Naroza.size();
    if (!stan || APokoj.Status != TStatusPomieszczenia::Znalezione || n < 3)
        return nullptr;
    for (const TPoint2 &p : APokoj.Naroza)
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return nullptr;
    const long double kat = stan->StanPodgladu->Rotacja;
    auto nowy = std::make_unique<TElementWIelokat>(stan->Plaszczyzna);
    for (const TPoint2 &p : APokoj.Naroza)
        nowy->DodajPunkt(ObrocOKat(p, kat));
    // Corner i stands where side i - 1 and side i cross; both were fitted
    // to the wall faces (step edges), their residuals in the ±.
    const auto bok = [&](size_t AI) {
        if (AI >= APokoj.BladBoku.size() || AI >= APokoj.PunktyBoku.size() || APokoj.PunktyBoku[AI] <= 0)
            return TBokDopasowany{};
        return TBokDopasowany{APokoj.BladBoku[AI], APokoj.PunktyBoku[AI], 0.0};
    };
    for (size_t i = 0; i < n; ++i) {
        const TPoint2 p = APokoj.Naroza[i];
        const TPoint2 a = APokoj.Naroza[(i + n - 1) % n];
        const TPoint2 b = APokoj.Naroza[(i + 1) % n];
        const double ax = a.X - p.X, ay = a.Y - p.Y, bx = b.X - p.X, by = b.Y - p.Y;
        const double dl = std::hypot(ax, ay) * std::hypot(bx, by);
        const double sinus = dl > 0 ? (ax * by - ay * bx) / dl : 0.0;
        nowy->Punkty()->UstawNiepewnosc(static_cast<int>(i), static_cast<float>(NiepewnoscNarozaDopasowanego(
                                                                 bok((i + n - 1) % n), bok(i), sinus)));
    }
    // The label read inside the room names it; without one it keeps the automatic name.
    if (!APokoj.Nazwa.trimmed().isEmpty())
        nowy->UstawNazwe(APokoj.Nazwa.trimmed());
    auto *pokoj = static_cast<TElementWIelokat *>(stan->Plaszczyzna->Podelementy().Add(std::move(nowy)));
    ZapiszDodanie(pokoj);
    return pokoj;
}

TElementWIelokat *TKontrolerStanu::ZaproponujPomieszczenie(const TZnalezionePomieszczenie &APokoj)
{
    AnulujTworzenie();
    TStanWidoku *stan = AktualnyStan();
    if (!stan || APokoj.Status != TStatusPomieszczenia::Znalezione)
        return nullptr;
    TElementWIelokat *pokoj = nullptr;
    {
        TZakresZmiany zmiana(*this,
                             QCoreApplication::translate("TKontrolerStanu", "znalezione pomieszczenie"));
        pokoj = DodajPomieszczenie(APokoj);
    }
    if (!pokoj)
        return nullptr;
    _propozycja = pokoj;
    _propozycjePomieszczen.clear();
    _kandydaciPlanu.clear();
    _numerPropozycji = 0;
    _indeksPropozycji = _stos->index();
    stan->Zaznaczony = pokoj;
    stan->Tryb = TrybBezczynny;
    if (_prezenter)
        _prezenter->PokazZaznaczony();
    ZaznaczZmiane();
    return pokoj;
}

int TKontrolerStanu::ZaproponujPomieszczenia(const std::vector<TZnalezionePomieszczenie> &APokoje)
{
    AnulujTworzenie();
    TStanWidoku *stan = AktualnyStan();
    if (!stan || APokoje.empty())
        return 0;
    std::vector<TElement *> dodane;
    {
        TZakresZmiany zmiana(*this,
                             QCoreApplication::translate("TKontrolerStanu", "znalezione pomieszczenia"));
        for (const TZnalezionePomieszczenie &p : APokoje)
            if (TElementWIelokat *pokoj = DodajPomieszczenie(p))
                dodane.push_back(pokoj);
    }
    if (dodane.empty())
        return 0;
    _propozycja = dodane.front();
    _propozycjePomieszczen = dodane;
    _kandydaciPlanu.clear();
    _numerPropozycji = 0;
    _indeksPropozycji = _stos->index();
    stan->Zaznaczony = dodane.front();
    stan->Tryb = TrybBezczynny;
    if (_prezenter)
        _prezenter->PokazZaznaczony();
    ZaznaczZmiane();
    return static_cast<int>(dodane.size());
}
