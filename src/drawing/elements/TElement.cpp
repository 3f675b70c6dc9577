/*
 * Holds the points and parent link that figures share, and turns them into metres, square metres,
 * handles and points ready to draw. A measurement climbs the parent chain to the nearest plan and
 * takes its two scales; perimeters then go through DlugosciKrawedzi and areas through the static
 * RegulaPola. Without a plan, an area is 0 with no formula text and a perimeter description asks
 * for the plan's dimensions. Drawing points come from PunktyDoRysowania, which relies on the
 * parent's transform. The automatic number is a plain int shared by the whole process without a
 * lock, so calls that touch it must not overlap between threads.
 */
#include "drawing/elements/TElement.h"

#include "drawing/elements/FormatN.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "errors/Wyjatki.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TRysowanieHelpers.h"
#include "render/TRysownikElementow.h"

#include <QCoreApplication>
#include <QStringList>
#include <cmath>
#include <vector>

namespace {

// The automatic element number: 0 at start, set to 1 by the controller for
// every new drawing.
int GLicznikElementow = 0;

using H = TRysowanieHelpers;

// Rejects zero, NaN and both infinities before a scale is used as a divisor. A negative scale
// passes.
bool CzySkalaUzyteczna(double ASkala)
{
    return ASkala != 0.0 && std::isfinite(ASkala);
}

} // namespace

int TElement::LicznikElementow()
{
    return GLicznikElementow;
}

void TElement::UstawLicznikElementow(int AWartosc)
{
    GLicznikElementow = AWartosc;
}

// Answers the old value and then advances: with the counter at 5 the caller gets 5 and the next
// one 6. TElementLinijkaObrotowa counts on this when it reads the counter minus 1.
int TElement::PobierzNumer()
{
    return GLicznikElementow++;
}

TElement::TElement(TElement *ARodzic) : _punkty(TListaPunktow::Utworz()), _rodzic(ARodzic) {}

TElement::~TElement() = default;

TPrzeksztalceniaMacierzowe &TElement::Przeksztalcenie() const
{
    // Looks at the direct parent only and does not climb as ZwrocPlaszczyzne does. A null parent
    // also casts to null, so an element without a parent ends in the same exception.
    auto *plan = dynamic_cast<TElementPlaszczyzna *>(_rodzic);
    if (!plan)
        throw EBlad(QCoreApplication::translate("TElement", "Element nie zawiera przekształceń"));
    return plan->Przeksztalcenie();
}

QString TElement::ZwrocNazwe() const
{
    return _nazwa;
}

void TElement::RysujPunkty(TRysownikElementow &ARysownik)
{
    // The red byte is $0F on purpose: handles read as cyan-white over the picture.
    const std::uint32_t kolor = (static_cast<std::uint32_t>(_przezroczystosc) << 24) + 0x0FFFFFu;
    ARysownik.RysujUchwyty(*_punkty, kolor, false);
}

void TElement::RysujPunkt(TRysownikElementow &ARysownik, int AIndeks, bool AWypelniony)
{
    // With no points the upper bound is -1, so every index is refused.
    if (AIndeks < 0 || AIndeks > _punkty->Count() - 1)
        throw EBlad(QCoreApplication::translate("TElement", "Błędny numer punktu: ") +
                    QString::number(AIndeks));
    const TListaPunktow jeden{_punkty->Items(AIndeks)};
    ARysownik.RysujUchwyty(jeden, 0xFF00FF00u, AWypelniony);
}

void TElement::UstawPunkt(int AIndeks, TPoint2 APunkt)
{
    if (AIndeks < 0 || AIndeks >= _punkty->Count())
        throw EBlad(QCoreApplication::translate("TElement", "Błędny numer punktu"));
    _punkty->UstawItem(AIndeks, APunkt);
}

bool TElement::CzyNaKrawedzi(TPoint2 APunkt, const TStanPodgladu &AStan, int &OPoczatek, int &OKoniec) const
{
    // On a miss both output indices keep whatever the caller had in them, so they may be read only
    // after true.
    const auto [i, j] = H::ZnajdzKrawedz(*_punkty, APunkt, AStan, 5.0);
    if (i < 0)
        return false;
    OPoczatek = i;
    OKoniec = j;
    return true;
}

void TElement::DodajPunkt(TPoint2 APunkt)
{
    _punkty->Add(APunkt);
}

void TElement::UsunOstatniPunkt()
{
    if (_punkty->Count() > 0)
        _punkty->Delete(_punkty->Count() - 1);
}

QString TElement::ZwrocWzor() const
{
    return {};
}

QString TElement::ZwrocOpis() const
{
    return {};
}

QString TElement::ZwrocJednostke() const
{
    return QStringLiteral("m2");
}

double TElement::ZwrocPole() const
{
    return RegulaPola().Wartosc;
}

QString TElement::ZwrocOpisObwodu() const
{
    std::vector<double> dlugosci;
    return DlugosciKrawedzi(true, dlugosci) ? OpisDlugosci(dlugosci) : OkreslWymiaryPlanu();
}

double TElement::ZwrocObwod() const
{
    std::vector<double> dlugosci;
    return DlugosciKrawedzi(true, dlugosci) ? SumaDlugosci(dlugosci) : 0.0;
}

void TElement::KrokAnimacji() {}

double TElement::WymiarWpisany(double AMetry)
{
    // Comparisons with NaN are false, so it needs the explicit finite test. Sizes above 1e6 metres
    // are dropped to 0, not clamped. Rounding example: 2.7184 becomes 2718 thousandths and is kept
    // as 2.718, while 0.0004 rounds to 0 and so counts as no size.
    if (!std::isfinite(AMetry) || AMetry <= 0 || AMetry > 1e6)
        return 0;
    const double mm = std::round(AMetry * 1000.0) / 1000.0;
    return mm > 0 ? mm : 0;
}

TPoint2 TElement::ZwrocSrodek() const
{
    const int n = _punkty->Count();
    if (n == 0)
        return {};
    long double x = 0, y = 0;
    for (const TPoint2 &p : *_punkty) {
        x += p.X;
        y += p.Y;
    }
    return {static_cast<float>(x / n), static_cast<float>(y / n)};
}

TElementPlaszczyzna *TElement::ZwrocPlaszczyzne() const
{
    // Starts at the element itself, so a plan finds itself here, whereas PlanPrzestrzeni starts at
    // the parent and finds the plan above. The const_cast lets a const element hand out a plan
    // that can be changed.
    for (const TElement *e = this; e; e = e->_rodzic)
        if (auto *plan = dynamic_cast<const TElementPlaszczyzna *>(e))
            return const_cast<TElementPlaszczyzna *>(plan);
    return nullptr;
}

TElementPlaszczyzna *TElement::PlanPrzestrzeni() const
{
    return _rodzic ? _rodzic->ZwrocPlaszczyzne() : nullptr;
}

bool TElement::ZwrocSkale(double &OSkalaX, double &OSkalaY) const
{
    const TElementPlaszczyzna *plan = ZwrocPlaszczyzne();
    if (!plan)
        return false;
    OSkalaX = plan->SkalaX();
    OSkalaY = plan->SkalaY();
    return true;
}

bool TElement::CzyPlanZwymiarowany() const
{
    const TElementPlaszczyzna *plan = ZwrocPlaszczyzne();
    return plan && plan->CzyZwymiarowana();
}

bool TElement::DlugosciKrawedzi(bool AZamkniety, std::vector<double> &ODlugosci) const
{
    double sx = 0, sy = 0;
    if (!CzyPlanZwymiarowany() || !ZwrocSkale(sx, sy))
        return false;
    // The helpers take the Y scale before the X scale, the reverse of ZwrocSkale; swapping them
    // would compile and give wrong lengths on a plan with unequal scales.
    const PListaPunktow p = AZamkniety ? PunktyPomiaru() : _punkty;
    const int n = p->Count();
    // For four points the closed outline gives edges 3-0, 0-1, 1-2, 2-3; the open chain starts at
    // 1 and so leaves out 3-0. Adding n keeps the index from going negative. Lengths are appended
    // without clearing, so callers pass an empty vector.
    for (int i = AZamkniety ? 0 : 1; i < n; ++i)
        ODlugosci.push_back(H::DlugoscWMetrach(p->Items((i - 1 + n) % n), p->Items(i), sy, sx));
    return true;
}

QString TElement::OpisDlugosci(const std::vector<double> &ADlugosci)
{
    QStringList czesci;
    for (const double d : ADlugosci)
        czesci << FormatN(d);
    return czesci.join(QStringLiteral(" + "));
}

double TElement::SumaDlugosci(const std::vector<double> &ADlugosci)
{
    // Two edges of 1.004 m add up to 2.00, not 2.01, so the total agrees with the rounded edges.
    long double suma = 0;
    for (const double d : ADlugosci)
        suma += H::Zaokraglij(d);
    return static_cast<double>(suma);
}

QString TElement::OpisObwoduOtwartego() const
{
    std::vector<double> dlugosci;
    return DlugosciKrawedzi(false, dlugosci) ? OpisDlugosci(dlugosci) : OkreslWymiaryPlanu();
}

double TElement::ObwodOtwarty() const
{
    std::vector<double> dlugosci;
    return DlugosciKrawedzi(false, dlugosci) ? SumaDlugosci(dlugosci) : 0.0;
}

PListaPunktow TElement::PunktyDoRysowania(TTrybRysowania ATryb) const
{
    // Both mapped modes need a plan as the direct parent, otherwise Przeksztalcenie throws; the
    // plain mode works without one. It still answers a copy, so changing the result leaves the
    // element alone.
    switch (ATryb) {
    case TR_DoRodzica:
        return Przeksztalcenie().ZBnaA(*_punkty);
    case TR_DoPlanu:
        return Przeksztalcenie().ZAnaB(*_punkty);
    case TR_Wprost:
        break;
    }
    return _punkty->Kopia();
}

TWynikPola TElement::RegulaPola(bool AZWzorem) const
{
    const bool prostokat = dynamic_cast<const TElementProstokat *>(this) != nullptr;
    return RegulaPola(*PunktyPomiaru(), prostokat, ZwrocPlaszczyzne(), AZWzorem);
}

TWynikPola TElement::RegulaPola(const TListaPunktow &P, bool AProstokat, const TElementPlaszczyzna *APlan,
                                bool AZWzorem)
{
    const auto wzor = [AZWzorem](const QString &AWzor, std::initializer_list<double> AWartosci) {
        return AZWzorem ? Format(AWzor, AWartosci) : QString();
    };
    if (!APlan)
        return {};
    const double sx = APlan->SkalaX();
    const double sy = APlan->SkalaY();
    // A zero scale (a calibration ruler with both ends on one vertical, a
    // nested plan whose transform is not solved yet) has no metric meaning:
    // the shoelace and the height would divide by it, so there is no value.
    if (!CzySkalaUzyteczna(sx) || !CzySkalaUzyteczna(sy))
        return {};
    const int n = P.Count();
    if (n == 3) {
        const double podstawa = H::DlugoscWMetrach(P[0], P[1], sy, sx);
        const double h = H::Wysokosc(P[0], P[1], sy, sx, P[2]);
        // Base and height are rounded before they are multiplied: 4.004 and 2.996 give 4.00 * 3.00
        // / 2 = 6.00.
        const long double wartosc = H::Zaokraglij(H::Zaokraglij(h) * H::Zaokraglij(podstawa) / 2);
        return {static_cast<double>(wartosc), wzor(QStringLiteral("%n*%n/2"), {podstawa, h})};
    }
    // A figure drawn as a rectangle is measured as one only while its corners
    // are a rectangle in metres: a plan's perspective or calibration changed
    // under it can leave a parallelogram, whose sides multiplied are no area.
    if ((AProstokat && (n != 4 || H::CzyProstokatWMetrach(P, sy, sx))) || H::CzyProstokat(P, sy, sx)) {
        if (!APlan->CzyZwymiarowana())
            return {};
        if (APlan->CzySkaleZgodne()) {
            // A rectangle by class can get here while it has fewer than four corners. The test on
            // n keeps P[3] from being read then, and the area comes out as 0.
            const long double a = n == 4 ? H::Zaokraglij(H::DlugoscWMetrach(P[0], P[1], sy, sx)) : 0.0L;
            const long double b = n == 4 ? H::Zaokraglij(H::DlugoscWMetrach(P[0], P[3], sy, sx)) : 0.0L;
            return {static_cast<double>(H::Zaokraglij(b * a)),
                    wzor(QStringLiteral("%n*%n"), {static_cast<double>(a), static_cast<double>(b)})};
        }
        if (n != 4)
            return {};
        // Right angles in metres are not right angles in plan units here: a parallelogram.
        const double podstawa = H::DlugoscWMetrach(P[0], P[1], sy, sx);
        // The neighbouring side may be slanted in metres, so the height of P[2] above the base is
        // used in place of that side's length.
        const double h = H::Wysokosc(P[0], P[1], sy, sx, P[2]);
        return {static_cast<double>(H::Zaokraglij(H::Zaokraglij(podstawa) * H::Zaokraglij(h))),
                wzor(QStringLiteral("%n*%n"), {podstawa, h})};
    }
    if (n == 0)
        return {0.0, AZWzorem ? FormatN(0.0) : QString()};
    // Shoelace sum over the corners in metres. For (0,0), (4,0), (3,2), (1,2) the terms are 0, -8,
    // -6 and 2, in total -12, so the area is 6. The sign depends only on the drawing direction,
    // hence the absolute value below. One or two points give 0, because the previous and the next
    // point are then the same.
    long double s = 0;
    for (int i = 0; i < n; ++i) {
        const TPoint2 poprzedni = P[(i - 1 + n) % n];
        const TPoint2 nastepny = P[(i + 1) % n];
        s += (static_cast<long double>(P[i].X) / sx) *
             (static_cast<long double>(poprzedni.Y) / sy - static_cast<long double>(nastepny.Y) / sy);
    }
    const long double wartosc = H::Zaokraglij(std::fabs(s) / 2);
    return {static_cast<double>(wartosc), AZWzorem ? FormatN(static_cast<double>(wartosc)) : QString()};
}

bool CzyProstokat(const TElement &AElement)
{
    double sx = 0, sy = 0;
    // The test runs on the stored points, not on PunktyPomiaru as the area rule does.
    if (!AElement.ZwrocSkale(sx, sy))
        return false;
    return TRysowanieHelpers::CzyProstokat(*AElement.Punkty(), sy, sx);
}
