#include "app/BudowaDrzewa.h"

#include "app/TNod.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/NiepewnoscElementu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"

#include <QImage>

#include <cmath>

void Miniatura256(QImage &AObraz, const QImage &ABitmapa, const TListaPunktow &APunkty)
{
    constexpr int Bok = 256;
    AObraz = QImage(Bok, Bok, QImage::Format_ARGB32);
    AObraz.fill(0);
    if (APunkty.Count() < 2)
        return;

    auto calkowita = [](double v) { return static_cast<long long>(std::nearbyint(v)); };
    double minX = APunkty[0].X, maxX = minX, minY = APunkty[0].Y, maxY = minY;
    for (int i = 1; i < APunkty.Count(); ++i) {
        minX = std::min<double>(minX, APunkty[i].X);
        maxX = std::max<double>(maxX, APunkty[i].X);
        minY = std::min<double>(minY, APunkty[i].Y);
        maxY = std::max<double>(maxY, APunkty[i].Y);
    }
    long long x0 = calkowita(minX), x1 = calkowita(maxX), y0 = calkowita(minY), y1 = calkowita(maxY);
    const long long d = (x1 - x0) - (y1 - y0);
    const long long k = calkowita(std::fabs(static_cast<double>(d) / 2.0));
    if (d < 0) {
        x1 += k;
        x0 -= k;
    } else if (d >= 1) {
        y0 -= k;
        y1 += k;
    }
    const double sx = static_cast<double>(x1 - x0) / Bok;
    const double sy = static_cast<double>(y1 - y0) / Bok;

    // 32-bit and 24-bit pictures (what pictures load as) are read straight
    // from their rows; converting a whole large picture for 65 536 samples
    // would cost far more than the samples.
    const QImage::Format f = ABitmapa.format();
    const bool rgb32 = f == QImage::Format_RGB32;
    const bool argb32 = f == QImage::Format_ARGB32;
    const bool rgb888 = f == QImage::Format_RGB888;
    const long long w = ABitmapa.width(), h = ABitmapa.height();

    long long kolumny[Bok];
    for (int c = 0; c < Bok; ++c)
        kolumny[c] = calkowita(c * sx + static_cast<double>(x0));
    for (int r = 0; r < Bok; ++r) {
        const long long y = calkowita(r * sy + static_cast<double>(y0));
        auto *cel = reinterpret_cast<QRgb *>(AObraz.scanLine(r));
        if (y < 0 || y >= h) {
            std::fill(cel, cel + Bok, 0xFF000000u);
            continue;
        }
        const uchar *wiersz = ABitmapa.constScanLine(static_cast<int>(y));
        for (int c = 0; c < Bok; ++c) {
            const long long x = kolumny[c];
            if (x < 0 || x >= w)
                cel[c] = 0xFF000000u;
            else if (rgb32)
                cel[c] = reinterpret_cast<const QRgb *>(wiersz)[x] | 0xFF000000u;
            else if (argb32)
                cel[c] = reinterpret_cast<const QRgb *>(wiersz)[x];
            else if (rgb888)
                cel[c] = qRgb(wiersz[3 * x], wiersz[3 * x + 1], wiersz[3 * x + 2]);
            else
                cel[c] = ABitmapa.pixel(static_cast<int>(x), static_cast<int>(y));
        }
    }
}

namespace {

// AOdejmujace: the subtracting areas of the plan the element is measured in.
void DodajNod(TListaNodow &ALista, TElement *AElement, int &ALicznik,
              const TElementWIelokat::TOdejmujace &AOdejmujace, bool AMiniatury)
{
    TElementPlaszczyzna *plan = JakoPlan(AElement);
    // A plan is measured against its own children, as its label is: the
    // subtracting areas of the plan it lies in stand in another space.
    const TElementWIelokat::TOdejmujace wlasne =
        plan ? TElementWIelokat::Odejmujace(*plan) : TElementWIelokat::TOdejmujace{};

    TDaneNodu d;
    d.Id = ALicznik++;
    d.Nazwa = AElement->ZwrocNazwe();
    d.Rodzaj = AElement->Rodzaj();
    d.Element = AElement;
    d.OpisPola = AElement->ZwrocOpis();
    d.Obwod = AElement->ZwrocObwod();
    d.OpisObwodu = AElement->ZwrocOpisObwodu();
    d.Jednostka = AElement->ZwrocJednostke();
    const auto *obszar = dynamic_cast<const TElementWIelokat *>(AElement);
    d.Wielkosci = obszar ? TNodWielkosci::ObwodIPole() : TNodWielkosci::TylkoObwod();
    d.Wartosc = obszar ? TElementWIelokat::ZwrocPoleNetto(AElement, plan ? wlasne : AOdejmujace) : d.Obwod;
    d.Odejmowany = obszar && obszar->OdejmujMnie();
    const TElementPlaszczyzna *przestrzen = AElement->ZwrocPlaszczyzne();
    d.PlanSkalibrowany = przestrzen && przestrzen->CzyZwymiarowana();
    if (TNiepewnosciElementu n; NiepewnosciElementu(*AElement, n))
        d.Niepewnosc = n.Wartosc;
    auto nod = std::make_shared<TNod>(std::move(d));
    ALista.append(nod);

    if (plan) {
        // The plan's subtracting areas are gathered once for all its children.
        for (TElement *dziecko : plan->Podelementy())
            DodajNod(nod->DzieciDoZmiany(), dziecko, ALicznik, wlasne, AMiniatury);
        if (!AMiniatury)
            return;
        const QImage &obraz = plan->StanWidoku().Bitmapa;
        const TElementPlaszczyzna *rodzic = JakoPlan(plan->Rodzic());
        if (obraz.isNull() && rodzic && !rodzic->StanWidoku().Bitmapa.isNull()) {
            // A nested plan's straightened picture is made when its view is first
            // opened; until then its thumbnail is the quadrilateral it covers in
            // the picture it was marked on.
            Miniatura256(nod->MiniaturaDoZmiany(), rodzic->StanWidoku().Bitmapa, *plan->Punkty());
            return;
        }
        const float w = static_cast<float>(obraz.width());
        const float h = static_cast<float>(obraz.height());
        TListaPunktow rogi;
        rogi.Add({0, h});
        rogi.Add({0, 0});
        rogi.Add({w, 0});
        rogi.Add({w, h});
        Miniatura256(nod->MiniaturaDoZmiany(), obraz, rogi);
    } else if (AMiniatury) {
        const TElementPlaszczyzna *wlasny = AElement->ZwrocPlaszczyzne();
        static const QImage brak;
        Miniatura256(nod->MiniaturaDoZmiany(), wlasny ? wlasny->StanWidoku().Bitmapa : brak,
                     *AElement->Punkty());
    }
}

} // namespace

TListaNodow ZbudujNodyDrzewa(TElementPlaszczyzna &APlanGlowny, bool AMiniatury)
{
    TListaNodow nody;
    int licznik = 1;
    const TElementWIelokat::TOdejmujace odejmujace = TElementWIelokat::Odejmujace(APlanGlowny);
    for (TElement *dziecko : APlanGlowny.Podelementy())
        DodajNod(nody, dziecko, licznik, odejmujace, AMiniatury);
    return nody;
}
