// Plans found in the picture: adding the quadrilateral the search proposes,
// accepting or rejecting it, and snapping a plan's corners onto the picture's
// edges. The search itself runs wherever the window likes (it only needs a
// copy of the picture); everything here runs on the thread of the document.
#include "analysis/SzukaczPlanu.h"
#include "document/IPresenterKontrolera.h"
#include "document/TKontrolerStanu.h"
#include "document/TZmianaDokumentu.h"
#include "drawing/elements/NiepewnoscElementu.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TRysowanieHelpers.h"
#include "persistence/TWczytywaczStanu.h"

#include <QCoreApplication>
#include <QLocale>
#include <QUndoStack>

#include <algorithm>
#include <cmath>

// The view's points are the picture's pixels turned about the origin by the
// view's levelling angle; these go between the two.
TPoint2 TKontrolerStanu::ObrocOKat(TPoint2 APunkt, long double AKat)
{
    // An unlevelled view gets its point back exactly, with no rounding through cosines and the
    // narrowing to float.
    if (AKat == 0.0L)
        return APunkt;
    // A positive angle goes from the picture to the view and its negative goes back: at a quarter
    // turn (2, 0) becomes (0, 2), and minus a quarter turn brings it home. The sums run in long
    // double and are narrowed to float only at the end.
    const long double c = std::cos(AKat);
    const long double s = std::sin(AKat);
    const long double x = APunkt.X;
    const long double y = APunkt.Y;
    return {static_cast<float>(x * c - y * s), static_cast<float>(y * c + x * s)};
}

// The preview first undoes its own mapping of the screen, which gives a point of the levelled
// view; turning that by the negative angle gives the pixel. With no current view the point comes
// back unchanged.
TPoint2 TKontrolerStanu::PunktObrazu(TPoint2 AEkran) const
{
    const TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return AEkran;
    const TStanPodgladu &podglad = *stan->StanPodgladu;
    return ObrocOKat(podglad.EkranDoObrazu(AEkran), -podglad.Rotacja);
}

namespace {

// How sure each corner of a fitted quadrilateral is, in its order: corner i
// stands where side i - 1 and side i cross.
template <typename TDopasowanie>
std::array<float, 4> NiepewnosciNarozy(const std::array<TPoint2, 4> &ANaroza,
                                       const TDopasowanie *ADopasowanie)
{
    std::array<float, 4> sigmy{};
    const auto bok = [&](int AI) {
        const auto i = static_cast<std::size_t>(AI);
        // With no fit given, all four sides are default records, and the sigma follows from those.
        if (!ADopasowanie)
            return TBokDopasowany{};
        return TBokDopasowany{ADopasowanie->BladBoku[i], ADopasowanie->PunktyBoku[i],
                              ADopasowanie->SzerokoscLinii[i]};
    };
    for (int i = 0; i < 4; ++i) {
        const TPoint2 p = ANaroza[static_cast<std::size_t>(i)];
        // Adding 3 before the remainder is a step back that never goes negative: corner 0 gets
        // corner 3 as its neighbour.
        const TPoint2 a = ANaroza[static_cast<std::size_t>((i + 3) % 4)];
        const TPoint2 b = ANaroza[static_cast<std::size_t>((i + 1) % 4)];
        const double ax = a.X - p.X, ay = a.Y - p.Y, bx = b.X - p.X, by = b.Y - p.Y;
        const double dl = std::hypot(ax, ay) * std::hypot(bx, by);
        // The sine of the angle between the two sides, from their cross product over the product
        // of their lengths. For p (0, 0), a (0, 2) and b (3, 0) it is -6 / 6 = -1, a right angle
        // with a sign that depends on the direction round the corner. Corners that coincide give a
        // length of 0, and the sine is then set to 0 instead of dividing.
        const double sinus = dl > 0 ? (ax * by - ay * bx) / dl : 0.0;
        sigmy[static_cast<std::size_t>(i)] =
            static_cast<float>(NiepewnoscNarozaDopasowanego(bok((i + 3) % 4), bok(i), sinus));
    }
    return sigmy;
}

} // namespace

// One quadrilateral is offered as a list of one candidate. ABoki, when given, brings the errors of
// the sides, but its corners are overwritten by ANaroza.
TElementPlaszczyzna *TKontrolerStanu::DodajZnalezionyPlan(const std::array<TPoint2, 4> &ANaroza,
                                                          const TPropozycjaPlanu *ABoki)
{
    TPropozycjaPlanu jedyna = ABoki ? *ABoki : TPropozycjaPlanu{};
    jedyna.Naroza = ANaroza;
    return ZaproponujZnalezionePlany({jedyna}, 0);
}

TElementPlaszczyzna *
TKontrolerStanu::ZaproponujZnalezionePlany(const std::vector<TPropozycjaPlanu> &AKandydaci, int AWybrany)
{
    // This also refuses an empty list, whatever the number.
    if (AWybrany < 0 || AWybrany >= static_cast<int>(AKandydaci.size()))
        return nullptr;
    const TPropozycjaPlanu &wybrany = AKandydaci[static_cast<std::size_t>(AWybrany)];
    TElementPlaszczyzna *plan = DodajPropozycje(wybrany.Naroza, &wybrany);
    // The list and the number are stored only once the plan stands, so they describe a proposal
    // that exists.
    if (plan) {
        _kandydaciPlanu = AKandydaci;
        _numerPropozycji = AWybrany;
    }
    return plan;
}

// Moves to another proposal, forwards or backwards by the sign of AKrok. Proposed rooms are all in
// the drawing already, so only the selection moves; of the plan candidates just one is in the
// drawing, so it is rejected and another is added in its place.
bool TKontrolerStanu::ZmienPropozycje(int AKrok)
{
    if (PropozycjaPomieszczenia() && !_edytor) {
        const int n = static_cast<int>(_propozycjePomieszczen.size());
        if (n < 2)
            return false;
        // The remainder of a negative number is negative in C++, hence the second round: with
        // three rooms, number 0 and a step of -1, -1 % 3 is -1, adding 3 gives 2, the last room.
        const int numer = ((NumerPropozycji() + AKrok) % n + n) % n;
        TStanWidoku *stan = AktualnyStan();
        stan->Zaznaczony = _propozycjePomieszczen[static_cast<size_t>(numer)];
        _propozycja = stan->Zaznaczony;
        if (_prezenter)
            _prezenter->PokazZaznaczony();
        ZaznaczZmiane();
        return true;
    }
    const int n = static_cast<int>(_kandydaciPlanu.size());
    if (!PropozycjaPlanu() || _edytor || n < 2 || _numerPropozycji < 0)
        return false;
    // The candidates are tried in turn from the next one: one whose corners
    // give no plan is passed over.
    // The next one keeps the name: it is the same proposal, another outline.
    std::vector<TPropozycjaPlanu> kandydaci = _kandydaciPlanu;
    // The number and the name are read before OdrzucPropozycje, which resets the one and takes
    // away the plan holding the other. The list is copied above for the same reason.
    const int od = _numerPropozycji;
    const QString nazwa = PropozycjaPlanu()->Nazwa();
    OdrzucPropozycje();
    // Running up to n inclusive makes the last try the candidate just rejected: from number 1 of
    // three, a step of 1 tries 2, 0 and then 1 again. If all the others fail, the old outline can
    // still come back.
    for (int i = 1; i <= n; ++i) {
        const int numer = ((od + AKrok * i) % n + n) % n;
        const TPropozycjaPlanu &kandydat = kandydaci[static_cast<std::size_t>(numer)];
        if (DodajPropozycje(kandydat.Naroza, &kandydat, nazwa)) {
            _kandydaciPlanu = std::move(kandydaci);
            _numerPropozycji = numer;
            return true;
        }
    }
    // Not one candidate gave a plan, so the rejected proposal is not replaced.
    return false;
}

// Counts from 0, with -1 for no proposal. A room's number is looked up from the selection instead
// of being stored; a single proposed room that has no list is number 0.
int TKontrolerStanu::NumerPropozycji() const
{
    if (const TElement *pokoj = PropozycjaPomieszczenia()) {
        const auto i = std::find(_propozycjePomieszczen.begin(), _propozycjePomieszczen.end(), pokoj);
        return i == _propozycjePomieszczen.end() ? 0 : static_cast<int>(i - _propozycjePomieszczen.begin());
    }
    return PropozycjaPlanu() ? _numerPropozycji : -1;
}

// A room proposed without a list still counts as one, so the text for it is shown.
int TKontrolerStanu::LiczbaPropozycji() const
{
    if (PropozycjaPomieszczenia())
        return std::max<int>(1, static_cast<int>(_propozycjePomieszczen.size()));
    return PropozycjaPlanu() ? static_cast<int>(_kandydaciPlanu.size()) : 0;
}

QString TKontrolerStanu::TekstPropozycji() const
{
    // The numbers in the texts count from 1, the fields from 0, hence the + 1 below.
    const int n = LiczbaPropozycji();
    if (n <= 0)
        return {};
    // The second of three rooms reads "Pomieszczenie 2 z 3", followed by its area with two
    // decimals written as the default locale does.
    if (const TElementWIelokat *pokoj = PropozycjaPomieszczenia(); pokoj && n > 1)
        return QCoreApplication::translate("TKontrolerStanu",
                                           "Pomieszczenie %1 z %2: %3 m² — Tab: następne, Delete: usuń, "
                                           "Enter: przyjmij wszystkie, Esc: odrzuć wszystkie")
            .arg(NumerPropozycji() + 1)
            .arg(n)
            .arg(QLocale().toString(pokoj->ZwrocPole(), 'f', 2));
    if (const TElementWIelokat *pokoj = PropozycjaPomieszczenia())
        return QCoreApplication::translate("TKontrolerStanu",
                                           "Pomieszczenie %1 m² — Enter: przyjmij, Esc: odrzuć")
            .arg(QLocale().toString(pokoj->ZwrocPole(), 'f', 2));
    if (n == 1)
        return QCoreApplication::translate("TKontrolerStanu",
                                           "Propozycja 1 z 1 — Enter: przyjmij, Esc: odrzuć");
    return QCoreApplication::translate("TKontrolerStanu",
                                       "Propozycja %1 z %2 — Tab: następna, Enter: przyjmij, Esc: odrzuć")
        .arg(_numerPropozycji + 1)
        .arg(n);
}

QString TKontrolerStanu::OstrzezeniePropozycji() const
{
    if (NumerPropozycji() < 0 || _numerPropozycji >= static_cast<int>(_kandydaciPlanu.size()))
        return {};
    const TPropozycjaPlanu &p = _kandydaciPlanu[static_cast<std::size_t>(_numerPropozycji)];
    // The description is passed on just for the warning status; a candidate of another status
    // gives an empty text.
    return p.Status == TStatusPlanu::ZOstrzezeniem ? p.Opis : QString();
}

// Takes corners in pixels of the picture and adds them as a plan inside the shown one, in one undo
// step, selected and remembered as the proposal. Returns null when no plan was added. ABoki is
// needed only for the corners' uncertainties, and an empty ANazwa leaves the plan the name it was
// built with.
TElementPlaszczyzna *TKontrolerStanu::DodajPropozycje(const std::array<TPoint2, 4> &ANaroza,
                                                      const TPropozycjaPlanu *ABoki, const QString &ANazwa)
{
    AnulujTworzenie();
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return nullptr;
    // Counts the parents above the shown plan: 0 for the root, 1 for a plan drawn in it. The limit
    // is the state loader's own constant, so adding and loading are held to the same depth.
    int glebokosc = 0;
    for (const TElement *e = stan->Plaszczyzna; e && e->Rodzic(); e = e->Rodzic())
        ++glebokosc;
    if (glebokosc >= TWczytywaczStanu::MaksymalneZagniezdzenie) {
        Ostrzez(TytulZlegoPlanu(), TekstZaGlebokiegoPlanu().arg(TWczytywaczStanu::MaksymalneZagniezdzenie));
        return nullptr;
    }
    // A corner that is not a number or is infinite ends it here, before anything is created, and
    // without a warning.
    for (const TPoint2 &p : ANaroza)
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return nullptr;
    // The new plan has a view state of its own; the grid density is carried over from the view it
    // is added in.
    auto widok = std::make_unique<TStanWidoku>();
    widok->GestoscSiatki = stan->GestoscSiatki;
    auto nowy = std::make_unique<TElementPlaszczyzna>(stan->Plaszczyzna, std::move(widok));
    if (!ANazwa.isEmpty())
        nowy->UstawNazwe(ANazwa);
    // A plan's points are kept in the levelled view, so the pixels are turned by its angle on the
    // way in.
    const long double kat = stan->StanPodgladu->Rotacja;
    for (const TPoint2 &p : ANaroza)
        nowy->DodajPunkt(ObrocOKat(p, kat));
    TRysowanieHelpers::UporzadkujNaroza(*nowy->Punkty());
    // The corners' sigmas follow them into the plan's order.
    const std::array<float, 4> sigmy = NiepewnosciNarozy(ANaroza, ABoki);
    // Sorting may have shuffled the corners, so index i no longer means the same corner in both
    // arrays. Each sorted corner takes the sigma of the nearest given corner, turned the same way;
    // on a tie the earlier one wins.
    for (int i = 0; i < 4; ++i) {
        const TPoint2 q = nowy->Punkty()->Items(i);
        std::size_t najblizszy = 0;
        double odleglosc = HUGE_VAL;
        for (std::size_t j = 0; j < 4; ++j) {
            const TPoint2 r = ObrocOKat(ANaroza[j], kat);
            const double d = std::hypot(static_cast<double>(r.X) - q.X, static_cast<double>(r.Y) - q.Y);
            if (d < odleglosc) {
                odleglosc = d;
                najblizszy = j;
            }
        }
        nowy->Punkty()->UstawNiepewnosc(i, sigmy[najblizszy]);
    }

    // The list takes over ownership; from here on the plan is held by a plain pointer into it.
    auto *plan = static_cast<TElementPlaszczyzna *>(stan->Plaszczyzna->Podelementy().Add(std::move(nowy)));
    // Corners that give no transform: the user has been told why, nothing stays.
    if (!OdswiezPlan(plan)) {
        UsunElementZ(plan);
        ZaznaczZmiane();
        return nullptr;
    }
    {
        // The addition is recorded only after the plan has proved valid, so a failed one leaves no
        // step. The braces end the change before the stack's index is read below.
        TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "znaleziony plan"));
        ZapiszDodanie(plan);
    }
    _propozycja = plan;
    // OdrzucPropozycje compares this index with the stack's to tell whether the addition is still
    // the latest step.
    _indeksPropozycji = _stos->index();
    // Needed for the proposal to be seen at all: Propozycja() recognises it only while it is
    // selected.
    stan->Zaznaczony = plan;
    stan->Tryb = TrybBezczynny;
    plan->UstawPrzezroczystosc(0);
    if (_prezenter)
        _prezenter->PokazZaznaczony();
    ZaznaczZmiane();
    return plan;
}

TElement *TKontrolerStanu::Propozycja() const
{
    const TStanWidoku *stan = AktualnyStan();
    // Rooms proposed together: whichever of them is selected.
    if (stan && !_propozycjePomieszczen.empty() && stan->Zaznaczony &&
        std::find(_propozycjePomieszczen.begin(), _propozycjePomieszczen.end(), stan->Zaznaczony) !=
            _propozycjePomieszczen.end() &&
        stan->Plaszczyzna->Podelementy().Contains(stan->Zaznaczony))
        return stan->Zaznaczony;
    // A single proposal counts only while it is selected and still a child of the shown plan.
    // Selecting something else hides it without forgetting it, and selecting it again brings it
    // back.
    if (!_propozycja || !stan || stan->Zaznaczony != _propozycja ||
        !stan->Plaszczyzna->Podelementy().Contains(_propozycja))
        return nullptr;
    return _propozycja;
}

TElementPlaszczyzna *TKontrolerStanu::PropozycjaPlanu() const
{
    return JakoPlan(Propozycja());
}

TElementWIelokat *TKontrolerStanu::PropozycjaPomieszczenia() const
{
    TElement *e = Propozycja();
    // Plans are ruled out before the cast, so a plan that is also a polygon is not taken for a
    // room.
    return e && !JakoPlan(e) ? dynamic_cast<TElementWIelokat *>(e) : nullptr;
}

// Accepting leaves the elements where they are and only forgets that they were proposed; no undo
// step is recorded here. A plan then goes on to be given its sizes.
bool TKontrolerStanu::PrzyjmijPropozycje()
{
    TStanWidoku *stan = AktualnyStan();
    // All proposed rooms are accepted at once, whichever is selected.
    if (PropozycjaPomieszczenia() && stan && !_edytor) {
        _propozycja = nullptr;
        _propozycjePomieszczen.clear();
        _kandydaciPlanu.clear();
        _numerPropozycji = -1;
        if (_prezenter)
            _prezenter->PokazZaznaczony();
        ZaznaczZmiane();
        return true;
    }
    TElementPlaszczyzna *plan = PropozycjaPlanu();
    if (!plan || !stan || _edytor)
        return false;
    // Cleared before the dialog opens, so whatever runs while it is up no longer finds a proposal.
    _propozycja = nullptr;
    _kandydaciPlanu.clear();
    _numerPropozycji = -1;
    stan->LewyWcisniety = 0;
    stan->Tryb = TrybBezczynny;
    // Modal: the sizes given calibrate the selected plan before it returns.
    if (_prezenter)
        _prezenter->ZapytajOWymiaryPlanu();
    if (plan->CzyZwymiarowana() && stan == AktualnyStan() && stan->Zaznaczony == plan)
        ProstujPlan(plan);
    if (_prezenter)
        _prezenter->PokazZaznaczony();
    ZaznaczZmiane();
    // Closing the dialog without sizes still accepts the plan; it is just not straightened.
    return true;
}

void TKontrolerStanu::OdrzucPropozycje()
{
    // Asked for first, because the answer depends on the fields reset below.
    TElement *plan = Propozycja();
    if (plan && !_edytor && _propozycjePomieszczen.size() > 1) {
        // Rooms proposed together go together: straight after their step by
        // undoing it, else each of those left.
        std::vector<TElement *> pokoje = std::move(_propozycjePomieszczen);
        _propozycjePomieszczen.clear();
        _propozycja = nullptr;
        _numerPropozycji = -1;
        if (_stos->index() == _indeksPropozycji && _stos->canUndo()) {
            Cofnij();
        } else {
            for (TElement *e : pokoje)
                if (AktualnyStan() && AktualnyStan()->Plaszczyzna->Podelementy().Contains(e))
                    UsunZDrzewa(e);
        }
        ZaznaczZmiane();
        return;
    }
    // Runs even when nothing proposed is selected: the proposal is then forgotten and its element
    // stays in the drawing.
    _propozycjePomieszczen.clear();
    _propozycja = nullptr;
    _kandydaciPlanu.clear();
    _numerPropozycji = -1;
    if (!plan || _edytor)
        return;
    // Straight after its step the proposal is simply undone; corners dragged
    // since are steps of their own, and then it is deleted like any element.
    if (_stos->index() == _indeksPropozycji && _stos->canUndo())
        Cofnij();
    else
        UsunZDrzewa(plan);
    ZaznaczZmiane();
}

// Snaps a plan's four corners to edges in the parent's picture as one undo step. Returns how many
// corners stand on two fitted sides, or -1 when the fit was impossible, interrupted or gave no
// transform; 0 is a success in which no corner had both. OPrzesuniecia receives each corner's
// shift in points of the view.
int TKontrolerStanu::DopasujNarozaPlanu(TElementPlaszczyzna *APlan, std::array<double, 4> *OPrzesuniecia)
{
    if (OPrzesuniecia)
        OPrzesuniecia->fill(0.0);
    // The root is left out, as its corners are those of the picture itself. An open editor or an
    // element being drawn also refuses the fit.
    if (!APlan || APlan == _planGlowny.get() || APlan->LiczbaPunktow() != 4 || _edytor || _nowyElement)
        return -1;
    // The corners lie in the parent's space, so the picture and the levelling angle are the
    // parent's, not the plan's own.
    TElementPlaszczyzna *rodzic = APlan->PlanPrzestrzeni();
    if (!rodzic)
        return -1;
    const TStanWidoku &zrodlo = rodzic->StanWidoku();
    if (zrodlo.Bitmapa.isNull())
        return -1;
    const long double kat = zrodlo.StanPodgladu->Rotacja;
    const TListaPunktow przed = *APlan->Punkty();
    TNarozaPlanu naroza;
    for (int i = 0; i < 4; ++i)
        naroza[static_cast<std::size_t>(i)] = ObrocOKat(przed[i], -kat);
    const TDopasowaneNaroza d = DopasujNaroza(zrodlo.Bitmapa, naroza);
    if (d.Przerwany)
        return -1;
    const std::array<float, 4> sigmy = NiepewnosciNarozy(d.Naroza, &d);
    // New corners are gathered in a copy, so leaving the loop early does not touch the plan.
    TListaPunktow po = przed;
    bool ruch = false;
    int dopasowane = 0;
    for (int i = 0; i < 4; ++i) {
        const auto j = static_cast<std::size_t>(i);
        // A corner moved onto a single side does move below, but is not counted here.
        if (d.Stan[j] == TDopasowanieNaroza::Dopasowany)
            ++dopasowane;
        if (d.Stan[j] == TDopasowanieNaroza::Niedopasowany)
            continue;
        const TPoint2 p = ObrocOKat(d.Naroza[j], kat);
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return -1;
        // Compared exactly: a corner the fit puts back on the same point keeps its old uncertainty
        // and makes no change.
        if (p.X != przed[i].X || p.Y != przed[i].Y) {
            po.UstawItem(i, p);
            // A corner on two fitted sides is as sure as they are; one moved
            // onto a single side keeps what its click gave across the other.
            const float sigma = sigmy[j];
            // With 0.4 from the fit and 2 from the click, a corner on two fitted sides takes 0.4
            // and one on a single side keeps 2.
            po.UstawNiepewnosc(i, d.Stan[j] == TDopasowanieNaroza::Dopasowany
                                      ? sigma
                                      : std::max(sigma, przed.Niepewnosc(i)));
            ruch = true;
            if (OPrzesuniecia)
                (*OPrzesuniecia)[j] =
                    std::hypot(static_cast<double>(p.X) - przed[i].X, static_cast<double>(p.Y) - przed[i].Y);
        }
    }
    // Nothing moved, so no undo step is made.
    if (!ruch)
        return dopasowane;

    bool dobrze = true;
    {
        TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "dopasowanie narożników"));
        // Both calls come before the first corner is set, so they meet the plan as it was before
        // the fit.
        DotknijPoddrzewa(APlan);
        ZapamietajProstokatyOsiowe(APlan);
        // What is drawn in the plan keeps its place on the picture while the
        // corners move under it, as at the end of a drag of the plan.
        APlan->PodelementyDoA();
        for (int i = 0; i < 4; ++i)
            APlan->Punkty()->UstawItem(i, po[i]);
        APlan->Punkty()->UstawNiepewnosci(po.Niepewnosci());
        // Corners that give no transform are put back with their uncertainties, and the transform
        // is worked out again from them; PodelementyDoB needs a valid one to bring the children
        // back.
        if (!PrzeliczPrzeksztalcenie(APlan)) {
            for (int i = 0; i < 4; ++i)
                APlan->Punkty()->UstawItem(i, przed[i]);
            APlan->Punkty()->UstawNiepewnosci(przed.Niepewnosci());
            PrzeliczPrzeksztalcenie(APlan);
            dobrze = false;
        }
        // The other half of PodelementyDoA, run on both paths so that the children return to the
        // plan's space even after a failed fit.
        APlan->PodelementyDoB();
        if (!dobrze && OPrzesuniecia)
            OPrzesuniecia->fill(0.0);
        // Follows only a fit that held, and after the children are back in place.
        if (dobrze) {
            PrzeliczPlan(APlan, true);
            PrzeliczPodglad(APlan);
            WyprostujObraz(APlan);
            WyrownajElementy(APlan);
        }
    }
    ZaznaczZmiane();
    return dobrze ? dopasowane : -1;
}
