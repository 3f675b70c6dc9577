#include "document/TKontrolerStanu.h"

#include <QCoreApplication>

#include "document/IPresenterKontrolera.h"
#include "document/TArkusz.h"
#include "document/TKlatkiSceny.h"
#include "document/TZmianaDokumentu.h"
#include "drawing/elements/TElementLicznik.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/Dopasowanie.h"
#include "drawing/view/Prostowanie.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TRysowanieHelpers.h"
#include "persistence/NaglowekObrazu.h"
#include "render/TRysownikElementow.h"

#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

using H = TRysowanieHelpers;

// A straightened picture never has a side longer than 1200; anything far
// beyond that comes from a damaged rectangle and is not worth the memory.
constexpr int NAJWIEKSZY_BOK_PROSTOWANIA = 1 << 15;

// Every point of every child, to put back when a change is refused half-way.
struct TKopiaPunktow
{
    TElement *Element;
    TListaPunktow Punkty;
};

std::vector<TKopiaPunktow> KopiujPunktyDzieci(const TElementPlaszczyzna &APlan)
{
    std::vector<TKopiaPunktow> kopia;
    for (TElement *e : APlan.Podelementy())
        kopia.push_back({e, *e->Punkty()});
    return kopia;
}

void PrzywrocPunkty(const std::vector<TKopiaPunktow> &AKopia)
{
    for (const TKopiaPunktow &k : AKopia)
        *k.Element->Punkty() = k.Punkty;
}

} // namespace

TKontrolerStanu::TKontrolerStanu(TRysownikElementow *ARysownik)
    : _obrazek(std::make_shared<TObrazek>()), _rysownik(ARysownik), _stos(std::make_unique<QUndoStack>())
{
    _stos->setUndoLimit(LimitKrokow);
    QObject::connect(_stos.get(), &QUndoStack::indexChanged, [this](int) {
        ++_wersjaDokumentu;
        OdswiezFlageZmian();
    });
}

TKontrolerStanu::~TKontrolerStanu()
{
    _edytor.reset();
    _zapis.reset();
    _zastapionaLinijka.reset();
    _stos->clear();
    UsunObrazTymczasowy();
    _stany.clear();
    UstawPlanGlowny(nullptr);
}

// ------------------------------------------------------------------ elements freed

std::shared_ptr<void> TKontrolerStanu::NasluchujUsuniec(TObslugaUsuniecia AObsluga)
{
    auto obsluga = std::make_shared<TObslugaUsuniecia>(std::move(AObsluga));
    std::erase_if(_sluchaczeUsuniec, [](const std::weak_ptr<TObslugaUsuniecia> &s) { return s.expired(); });
    _sluchaczeUsuniec.push_back(obsluga);
    return obsluga;
}

void TKontrolerStanu::UstawPlanGlowny(std::unique_ptr<TElementPlaszczyzna> APlan)
{
    // Another document: the steps of this one go with it.
    _zapis.reset();
    _glebokoscZapisu = 0;
    _zastapionaLinijka.reset();
    _zmianaBazowa = false;
    _stos->clear();
    std::unique_ptr<TElementPlaszczyzna> stary = std::exchange(_planGlowny, std::move(APlan));
    if (_planGlowny)
        _planGlowny->UstawObslugeUsuniec([this](TElement *AElement) { PrzedUsunieciem(AElement); });
    if (stary) {
        // Everything inside is announced through the root plan's notice, then
        // the root plan itself here: no list owns it.
        stary->Podelementy().Clear();
        PrzedUsunieciem(stary.get());
        stary->UstawObslugeUsuniec({});
    }
    // The sheets waiting in the order go with the document; the new one has one sheet.
    NoweArkusze();
}

void TKontrolerStanu::PrzedUsunieciem(TElement *AElement)
{
    if (_nowyElement == AElement)
        _nowyElement = nullptr;
    if (_liczony && static_cast<TElement *>(_liczony) == AElement)
        _liczony = nullptr;
    // Freed, not taken out into an undo step: the open record forgets it.
    if (_zapis && !_wyjmowanie)
        _zapis->Zapomnij(AElement);
    if (_zastapionaLinijka && _zastapionaLinijka->Rodzic() == AElement)
        _zastapionaLinijka.reset();
    // An editor of the element, or of a view the element's end takes with it.
    if (auto *edytor = dynamic_cast<TEdytorElementu *>(_edytor.get());
        edytor && (&edytor->Element() == AElement || edytor->StanWidoku().Plaszczyzna == AElement)) {
        edytor->StanWidoku().Tryb = TrybBezczynny;
        _edytor.reset();
    }
    std::erase(_animowane, AElement);
    // The hit list offered to the user is only good while all of it exists.
    if (std::find(_trafione.begin(), _trafione.end(), AElement) != _trafione.end())
        _trafione.clear();
    if (_propozycja == AElement)
        _propozycja = nullptr;
    std::erase(_propozycjePomieszczen, AElement);
    if (_planOsiowych == AElement) {
        _planOsiowych = nullptr;
        _prostokatyOsiowe.clear();
    }
    std::erase(_prostokatyOsiowe, AElement);
    // A plan's view, and every view above it, close with it.
    if (TElementPlaszczyzna *plan = JakoPlan(AElement)) {
        const auto widok = std::find(_stany.begin(), _stany.end(), &plan->StanWidoku());
        if (widok != _stany.end()) {
            _stany.erase(widok, _stany.end());
            OdswiezRysownik();
        }
        // A nested plan waits in its undo step without its straightened
        // picture, which is made again when the plan is opened: a hundred
        // steps of deleted plans would otherwise hold a hundred pictures.
        if (_wyjmowanie && plan != _planGlowny.get() && JakoPlan(plan->Rodzic()))
            plan->StanWidoku().Bitmapa = QImage();
    }
    // A listener may stop listening (or start) while it hears.
    const std::vector<std::weak_ptr<TObslugaUsuniecia>> sluchacze = _sluchaczeUsuniec;
    for (const std::weak_ptr<TObslugaUsuniecia> &s : sluchacze)
        if (const std::shared_ptr<TObslugaUsuniecia> obsluga = s.lock())
            (*obsluga)(AElement);
}

// ------------------------------------------------------------------ document

void TKontrolerStanu::UtworzRysunek(const QImage &AObraz)
{
    if (AObraz.isNull())
        throw EBlad(
            QCoreApplication::translate("TKontrolerStanu", "Nie można rozpocząć rysunku: obraz jest pusty"));

    // Straightening reads 32-bit pixels; a picture decoded in another format
    // is converted once here rather than at every straightening.
    QImage bitmapa = AObraz;
    if (bitmapa.format() != QImage::Format_RGB32 && bitmapa.format() != QImage::Format_ARGB32 &&
        bitmapa.format() != QImage::Format_ARGB32_Premultiplied)
        bitmapa =
            bitmapa.convertToFormat(bitmapa.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);

    std::unique_ptr<TElementPlaszczyzna> plan = NowyPlanGlowny(bitmapa);

    // Only now, with the new drawing complete, the old one goes.
    _stany.clear();
    UstawPlanGlowny(std::move(plan));
    _stany.push_back(&_planGlowny->StanWidoku());
    OdswiezRysownik();
    Wysrodkuj();
}

std::unique_ptr<TElementPlaszczyzna> TKontrolerStanu::NowyPlanGlowny(const QImage &AObraz)
{
    std::unique_ptr<TElementPlaszczyzna> plan = NowyPlanGlowny(AObraz.size());
    plan->StanWidoku().Bitmapa = AObraz;
    return plan;
}

std::unique_ptr<TElementPlaszczyzna> TKontrolerStanu::NowyPlanGlowny(QSize ARozmiar)
{
    auto stan = std::make_unique<TStanWidoku>();
    auto plan = std::make_unique<TElementPlaszczyzna>(nullptr, std::move(stan));
    const auto w = static_cast<float>(ARozmiar.width());
    const auto h = static_cast<float>(ARozmiar.height());
    *plan->Punkty() = TListaPunktow{{0.0f, h}, {0.0f, 0.0f}, {w, 0.0f}, {w, h}};
    // The root plan's space is the picture itself: the corners onto the
    // corners. Its rectangle gets the default shape all the same.
    TPrzeksztalceniaMacierzowe &t = plan->Przeksztalcenie();
    t.Prostuj(*plan->Punkty(), *plan->Punkty(), false);
    plan->PrzeksztalceniePodgladu().Prostuj(*t.ZAnaB(*plan->Punkty()), *t.Punkty(), false);
    return plan;
}

// ------------------------------------------------------------------ area and refreshing

void TKontrolerStanu::UstawObszarRysowania(int ALewy, int ASzerokosc, int AWysokosc)
{
    // The first call brings the window's real size: the view opened before it
    // could not be fitted yet. Later resizes keep the user's zoom.
    const bool pierwszy = _obszarSzerokosc == 0;
    _obszarLewy = ALewy;
    _obszarSzerokosc = ASzerokosc;
    _obszarWysokosc = AWysokosc;
    if (pierwszy && AktualnyStan())
        Wysrodkuj();
}

void TKontrolerStanu::OdswiezRysownik()
{
    if (_rysownik && AktualnyStan())
        _rysownik->UstawPodglad(AktualnyStan()->StanPodgladu.get());
}

void TKontrolerStanu::ZaznaczZmiane()
{
    if (_prezenter)
        _prezenter->OdswiezKontrolki();
    OdswiezTloOpisow();
}

void TKontrolerStanu::Ostrzez(const QString &ATytul, const QString &ATekst)
{
    if (_prezenter)
        _prezenter->WyswietlOstrzezenie(ATytul, ATekst);
}

// ------------------------------------------------------------------ zoom

void TKontrolerStanu::Wysrodkuj()
{
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return;
    TStanPodgladu &podglad = *stan->StanPodgladu;
    Dopasuj(podglad, NarozaObrazu(podglad, stan->Bitmapa.width(), stan->Bitmapa.height()), _obszarLewy,
            _obszarSzerokosc, _obszarWysokosc);
}

void TKontrolerStanu::OnMouseWheelUp()
{
    if (!AktualnyStan())
        return;
    PrzyblizKolkiem(*AktualnyStan()->StanPodgladu);
    // Label colours are picked when the labels are drawn next: the window
    // shows quick frames until the wheel stops.
    _tloOpisowNieaktualne = true;
}

void TKontrolerStanu::OnMouseWheelDown()
{
    if (!AktualnyStan())
        return;
    OddalKolkiem(*AktualnyStan()->StanPodgladu);
    // Label colours are picked when the labels are drawn next: the window
    // shows quick frames until the wheel stops.
    _tloOpisowNieaktualne = true;
}

// ------------------------------------------------------------------ straightened views

void TKontrolerStanu::ProstujPlan(TElementPlaszczyzna *APlan)
{
    TStanWidoku *stan = AktualnyStan();
    // Only a finished plan drawn in the current view: the stack always runs
    // from a plan to a plan inside it.
    if (!stan || !APlan || APlan->PlanPrzestrzeni() != stan->Plaszczyzna || APlan->LiczbaPunktow() != 4)
        return;
    // A plan's picture is rendered when its view opens (opening a project
    // renders none): one that cannot be made leaves the view closed. Looking
    // is not editing: nothing stored is worked out again on the way, so no
    // value or uncertainty anywhere moves.
    if (APlan->Przeksztalcenie().Punkty()->Count() != 4) {
        // A plan that never had its rectangle gets it here, as one step.
        TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "prostowanie planu"));
        DotknijPoddrzewa(APlan);
        if (!PrzeliczPrzeksztalcenie(APlan) || !PrzeliczPlan(APlan, true))
            return;
    } else {
        // Corners that give no mapping are refused as before, tried on a copy.
        TPrzeksztalceniaMacierzowe proba = APlan->Przeksztalcenie();
        try {
            proba.Prostuj(*APlan->Punkty(), *proba.Punkty(), false);
        } catch (const EBlad &) {
            Ostrzez(TytulZlegoPlanu(), TekstZlegoPlanu());
            return;
        }
    }
    if (!WyprostujObraz(APlan))
        return;
    _stany.push_back(&APlan->StanWidoku());
    if (APlan->StanWidoku().StanPodgladu->DoDopasowania)
        Wysrodkuj();
    OdswiezRysownik();
}

void TKontrolerStanu::CofnijProstowanie()
{
    if (_stany.size() >= 2)
        _stany.pop_back();
    OdswiezRysownik();
}

bool TKontrolerStanu::PrzeliczPrzeksztalcenie(TElementPlaszczyzna *APlan)
{
    if (!APlan || !_planGlowny)
        return false;
    TPrzeksztalceniaMacierzowe &t = APlan->Przeksztalcenie();
    try {
        // The root plan's space is the picture: its corners map onto themselves.
        if (APlan == _planGlowny.get())
            t.Prostuj(*APlan->Punkty(), *APlan->Punkty(), false);
        else
            t.Prostuj(*APlan->Punkty(), *t.Punkty(), false);
    } catch (const EBlad &) {
        Ostrzez(TytulZlegoPlanu(), TekstZlegoPlanu());
        return false;
    }
    return true;
}

bool TKontrolerStanu::PrzeliczPlan(TElementPlaszczyzna *APlan, bool AZachowajElementy)
{
    // The root plan keeps the identity: its space is the picture's pixels.
    if (!APlan || !_planGlowny || APlan == _planGlowny.get() || APlan->LiczbaPunktow() != 4)
        return false;

    TPrzeksztalceniaMacierzowe &t = APlan->Przeksztalcenie();
    const TPrzeksztalceniaMacierzowe stare = t;
    const std::vector<TKopiaPunktow> stareDzieci = KopiujPunktyDzieci(*APlan);
    try {
        APlan->PrzeliczProporcje(AZachowajElementy);
    } catch (const EBlad &) {
        // Whatever stage failed (the new transform, or a child without an
        // image in it), the plan goes back to exactly what it was. The
        // rectangle list is shared with others, so it is refilled in place.
        const PListaPunktow prostokat = t.Punkty();
        t = stare;
        *prostokat = *stare.Punkty();
        t.UstawPunkty(prostokat);
        PrzywrocPunkty(stareDzieci);
        Ostrzez(TytulZlegoPlanu(), TekstZlegoPlanu());
        return false;
    }
    // Plans inside had their corners remapped into the new space: their own
    // transforms follow, so what is drawn in them stays in place too.
    for (TElement *e : APlan->Podelementy())
        if (TElementPlaszczyzna *wewnetrzny = JakoPlan(e); wewnetrzny && wewnetrzny->LiczbaPunktow() == 4) {
            TPrzeksztalceniaMacierzowe &tw = wewnetrzny->Przeksztalcenie();
            try {
                tw.Prostuj(*wewnetrzny->Punkty(), *tw.Punkty(), false);
            } catch (const EBlad &) {
                // A projective image of a valid quadrilateral stays valid; if
                // rounding ever says otherwise the old mapping is kept.
            }
        }
    return true;
}

bool TKontrolerStanu::WyprostujObraz(TElementPlaszczyzna *APlan)
{
    if (!APlan || !_planGlowny)
        return false;
    TElementPlaszczyzna *rodzic = APlan->PlanPrzestrzeni();
    const TPrzeksztalceniaMacierzowe &t = APlan->Przeksztalcenie();
    const PListaPunktow &prostokat = t.Punkty();
    if (!rodzic || prostokat->Count() < 4)
        return false;
    // In double: a damaged rectangle may hold any float, and its area is
    // compared before a single pixel is allocated.
    const double w = std::nearbyint(static_cast<double>(prostokat->Items(2).X));
    const double h = std::nearbyint(static_cast<double>(prostokat->Items(0).Y));
    QImage &bitmapa = APlan->StanWidoku().Bitmapa;
    if (!(w >= 1 && h >= 1 && w <= NAJWIEKSZY_BOK_PROSTOWANIA && h <= NAJWIEKSZY_BOK_PROSTOWANIA)) {
        bitmapa = QImage();
        return false;
    }
    // The same bound as for any picture: a rectangle stored in a file could
    // otherwise ask for gigabytes (32000 x 32000 pixels is 4 GB).
    if (w * h > static_cast<double>(NajwiecejPikseliObrazu)) {
        bitmapa = QImage();
        Ostrzez(TytulZlegoPlanu(), TekstZaDuzegoPlanu()
                                       .arg(APlan->ZwrocNazwe())
                                       .arg(static_cast<qint64>(w))
                                       .arg(static_cast<qint64>(h))
                                       .arg(NajwiecejPikseliObrazu / 1'000'000));
        return false;
    }
    const TStanWidoku &zrodlo = rodzic->StanWidoku();
    bitmapa = WyprostujBitmape(zrodlo.Bitmapa, zrodlo.StanPodgladu->Rotacja, t, static_cast<int>(w),
                               static_cast<int>(h));
    return true;
}

namespace {

// The first side of a rectangle (P0-P1) lies along an axis to within the
// given tangent of the angle.
bool CzyBokOsiowy(const TListaPunktow &P, double ATangens)
{
    const double dx = std::fabs(static_cast<double>(P[1].X) - P[0].X);
    const double dy = std::fabs(static_cast<double>(P[1].Y) - P[0].Y);
    return dx <= ATangens * dy || dy <= ATangens * dx;
}

// Rectangles squared after a drag of their plan had right angles before it,
// exactly along the axes when drawn so; this much drift in the first side
// still counts as lying along an axis.
constexpr double TangensOsiowyPrzedRuchem = 1e-4;
// Without a record from before the change, a first side within about 5
// degrees of an axis is taken for an axis-aligned rectangle.
constexpr double TangensOsiowy = 0.0875;

} // namespace

void TKontrolerStanu::ZapamietajProstokatyOsiowe(TElementPlaszczyzna *APlan)
{
    _planOsiowych = APlan;
    _prostokatyOsiowe.clear();
    if (!APlan)
        return;
    for (TElement *e : APlan->Podelementy())
        if (dynamic_cast<TElementProstokat *>(e) && e->LiczbaPunktow() >= 4 &&
            CzyBokOsiowy(*e->Punkty(), TangensOsiowyPrzedRuchem))
            _prostokatyOsiowe.push_back(e);
}

void TKontrolerStanu::WyrownajElementy(TElementPlaszczyzna *APlan)
{
    if (!APlan)
        return;
    // What the rectangles were before the drag that brought us here, when it
    // was recorded; the record serves this one squaring only.
    const bool zapisane = _planOsiowych == APlan;
    const std::vector<TElement *> osiowe = zapisane ? _prostokatyOsiowe : std::vector<TElement *>{};
    _planOsiowych = nullptr;
    _prostokatyOsiowe.clear();
    for (TElement *e : APlan->Podelementy()) {
        TListaPunktow &p = *e->Punkty();
        if (dynamic_cast<TElementProstokat *>(e) && p.Count() >= 4) {
            const bool osiowy = zapisane ? std::find(osiowe.begin(), osiowe.end(), e) != osiowe.end()
                                         : CzyBokOsiowy(p, TangensOsiowy);
            const double ux = static_cast<double>(p[1].X) - p[0].X;
            const double uy = static_cast<double>(p[1].Y) - p[0].Y;
            const double du = std::hypot(ux, uy);
            if (osiowy || !(du > 0)) {
                p.UstawItem(1, TPoint2(p[0].X, p[2].Y));
                p.UstawItem(3, TPoint2(p[2].X, p[0].Y));
            } else {
                // A rectangle along a slanted wall keeps its own orientation:
                // corners 0 and 1 stay, so the first side keeps its direction
                // and length, and the other side runs square to it towards
                // where corner 3 lies, as long as it takes for the area to
                // stay what the four corners enclose. Boxing it onto the axes
                // instead would collapse it (to nothing at 45 degrees), and
                // boxing it between corners 0 and 2 in its own frame would
                // take off area with every drag that shears it.
                const double ex = ux / du, ey = uy / du;
                long double podwojne = 0;
                for (int i = 0; i < 4; ++i) {
                    const TPoint2 a = p[i], b = p[(i + 1) % 4];
                    podwojne += static_cast<long double>(a.X) * b.Y - static_cast<long double>(b.X) * a.Y;
                }
                const auto strona = [&](int i) {
                    return (static_cast<double>(p[i].X) - p[0].X) * -ey +
                           (static_cast<double>(p[i].Y) - p[0].Y) * ex;
                };
                const double kierunek = strona(3) != 0 ? strona(3) : strona(2);
                const double b =
                    static_cast<double>(std::fabs(podwojne) / 2) / du * (kierunek < 0 ? -1.0 : 1.0);
                p.UstawItem(
                    2, TPoint2(static_cast<float>(p[1].X - ey * b), static_cast<float>(p[1].Y + ex * b)));
                p.UstawItem(
                    3, TPoint2(static_cast<float>(p[0].X - ey * b), static_cast<float>(p[0].Y + ex * b)));
            }
        } else if (auto *linijka = dynamic_cast<TElementLinijkaKalibracyjna *>(e);
                   linijka && p.Count() >= 2) {
            if (linijka->TypLinijki() == 0)
                p.UstawItem(1, TPoint2(p[1].X, p[0].Y));
            else if (linijka->TypLinijki() == 1)
                p.UstawItem(1, TPoint2(p[0].X, p[1].Y));
        }
    }
}

void TKontrolerStanu::ProstokatyNaWielokaty(TElementPlaszczyzna *APlan)
{
    if (!APlan)
        return;
    TListaElementow &lista = APlan->Podelementy();
    for (TElement *e : APlan->Elementy().Kopia()) {
        auto *prostokat = dynamic_cast<TElementProstokat *>(e);
        if (!prostokat)
            continue;
        auto wielokat = std::make_unique<TElementWIelokat>(APlan);
        *wielokat->Punkty() = *prostokat->Punkty();
        wielokat->UstawNazwe(prostokat->ZwrocNazwe());
        wielokat->UstawKolor(prostokat->Kolor());
        wielokat->UstawPrzezroczystosc(prostokat->Przezroczystosc());
        // An opening stays an opening: the user's net areas must not change
        // because the figure's kind did.
        wielokat->UstawOdejmujMnie(prostokat->OdejmujMnie());
        // Its wall height and depth likewise.
        wielokat->PrzejmijWymiaryPochodne(*prostokat);
        // Same place in the drawing order, in the selection and in the hit list.
        TElement *nowy = lista.Insert(lista.IndexOf(prostokat), std::move(wielokat));
        ZapiszDodanie(nowy);
        const bool zaznaczony = APlan->StanWidoku().Zaznaczony == prostokat;
        std::vector<TElement *> trafione = _trafione;
        std::replace(trafione.begin(), trafione.end(), static_cast<TElement *>(prostokat), nowy);
        WyjmijZapisane(prostokat);
        if (zaznaczony)
            APlan->StanWidoku().Zaznaczony = nowy;
        _trafione = std::move(trafione);
    }
}

void TKontrolerStanu::UstawSzerokoscPlanu(double AMetry)
{
    UstawWymiarPlanu(true, AMetry);
}

void TKontrolerStanu::UstawWysokoscPlanu(double AMetry)
{
    UstawWymiarPlanu(false, AMetry);
}

void TKontrolerStanu::UstawWymiarPlanu(bool APoziomo, double AMetry)
{
    TStanWidoku *stan = AktualnyStan();
    if (!stan || !stan->Zaznaczony)
        return;
    TElementPlaszczyzna *plan = stan->Zaznaczony->ZwrocPlaszczyzne();
    if (!plan)
        return;
    TElementLinijkaKalibracyjna *linijka = APoziomo ? plan->LinijkaH() : plan->LinijkaV();
    if (!linijka)
        return;

    TZakresZmiany zmiana(*this,
                         APoziomo ? QCoreApplication::translate("TKontrolerStanu", "zmiana szerokości planu")
                                  : QCoreApplication::translate("TKontrolerStanu", "zmiana wysokości planu"));
    Dotknij(linijka);
    if (TElementLinijkaKalibracyjna *d = APoziomo ? plan->LinijkaV() : plan->LinijkaH())
        Dotknij(d);
    if (!CzyStanGlowny())
        DotknijPoddrzewa(plan);
    const TPoint2 poprzednia = linijka->Wartosc();
    const auto metry = static_cast<float>(AMetry);
    // In the root view the picture's pixels are square: when the two scales
    // agreed before this correction, the other ruler's real size follows in
    // the same ratio, so they still agree (its scale moves with this one's).
    // Scales that already disagreed were set so by the user and stay.
    TElementLinijkaKalibracyjna *druga = APoziomo ? plan->LinijkaV() : plan->LinijkaH();
    const bool pociagnijDruga =
        CzyStanGlowny() && druga && druga != linijka && plan->CzyZwymiarowana() && plan->CzySkaleZgodne();
    linijka->UstawWartosc(APoziomo ? TPoint2(metry, 0.0f) : TPoint2(0.0f, metry));
    if (pociagnijDruga) {
        const double stara = APoziomo ? poprzednia.X : poprzednia.Y;
        const TPoint2 w = druga->Wartosc();
        const double nowa = (APoziomo ? w.Y : w.X) * (static_cast<double>(metry) / stara);
        if (std::isfinite(nowa) && nowa > 0)
            druga->UstawWartosc(APoziomo ? TPoint2(w.X, static_cast<float>(nowa))
                                         : TPoint2(static_cast<float>(nowa), w.Y));
    }
    if (!CzyStanGlowny()) {
        const QSize przed = plan->StanWidoku().Bitmapa.size();
        if (!PrzeliczPlan(plan, true)) {
            // A size the plan cannot take (a side rounding to nothing) is
            // refused as a whole, the ruler's value included.
            linijka->UstawWartosc(poprzednia);
            return;
        }
        WyprostujObraz(plan);
        // Calibration may make the straightened picture grow past the
        // window: it is fitted again rather than left with one corner shown.
        const QSize po = plan->StanWidoku().Bitmapa.size();
        if (stan->Plaszczyzna == plan && (po.width() > przed.width() || po.height() > przed.height()))
            Wysrodkuj();
        TElementPlaszczyzna *biezacy = stan->Plaszczyzna;
        if (biezacy->CzyZwymiarowana() && biezacy->CzySkaleZgodne() && biezacy->CzyMaElementy()) {
            ProstokatyNaWielokaty(plan);
            Ostrzez(TytulZmianyWymiarow(), TekstZmianyWymiarow());
        }
    }
    ZaznaczZmiane();
}

bool TKontrolerStanu::UstawWymiaryPlanu(double ASzerokosc, double AWysokosc)
{
    TStanWidoku *stan = AktualnyStan();
    TElementPlaszczyzna *plan = stan ? JakoPlan(stan->Zaznaczony) : nullptr;
    const auto dobry = [](double AMetry) { return std::isfinite(AMetry) && AMetry > 0 && AMetry < 1e6; };
    if (!plan || plan == _planGlowny.get() || plan->LiczbaPunktow() != 4 || !dobry(ASzerokosc) ||
        !dobry(AWysokosc))
        return false;
    TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "wymiary planu"));
    DotknijPoddrzewa(plan);
    // The rectangle runs (0, h), (0, 0), (w, 0), (w, h): the rulers go along
    // its top edge and down its left edge from the top-left corner.
    const TListaPunktow r = *plan->Przeksztalcenie().Punkty();
    const auto linijka = [&](bool APozioma) {
        auto l = std::make_unique<TElementLinijkaKalibracyjna>(plan);
        l->DodajPunkt(r[1]);
        l->DodajPunkt(APozioma ? r[2] : r[0]);
        l->UstawWartosc(APozioma ? TPoint2(static_cast<float>(ASzerokosc), 0.0f)
                                 : TPoint2(0.0f, static_cast<float>(AWysokosc)));
        l->UstawTypLinijki(APozioma ? 0 : 1);
        return l;
    };
    WymienLinijkeZapisane(plan, true, linijka(true));
    WymienLinijkeZapisane(plan, false, linijka(false));
    if (!PrzeliczPlan(plan, true))
        return false;
    PrzeliczPodglad(plan);
    return true;
}

// ------------------------------------------------------------------ levelling

void TKontrolerStanu::ObrocWgLinijki(TElementLinijkaObrotowa *ALinijka)
{
    TStanWidoku *stan = AktualnyStan();
    if (!stan || !ALinijka || ALinijka->Rodzic() != stan->Plaszczyzna)
        return;
    // A ruler without a direction (fewer than two points, or both in one
    // place) would turn the drawing by an arbitrary quarter.
    if (ALinijka->LiczbaPunktow() != 2 || ALinijka->Punkty()->Items(0) == ALinijka->Punkty()->Items(1))
        return;
    TElementPlaszczyzna *plan = stan->Plaszczyzna;

    constexpr long double pi = std::numbers::pi_v<long double>;
    const long double b = ALinijka->Kat();
    long double e = 0;
    if (ALinijka->TypLinijkiObrotowej() == 0)
        e = (pi / 2 <= b && b <= 3 * pi / 2) ? b + pi : b;
    else
        e = (0 <= b && b <= pi) ? b - pi / 2 : b - 3 * pi / 2;
    const auto kat = static_cast<double>(-e);
    const TPoint2 zero(0.0f, 0.0f);

    if (plan->CzyZwymiarowana() && !plan->CzySkaleZgodne())
        Ostrzez(TytulObrotu(), TekstObrotu());
    TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "poziomowanie"));
    DotknijPoddrzewa(plan);
    const std::uint64_t kluczPrzed = TKlatkiSceny::KluczSceny(*this);

    // Every child's new points first, and every inner plan's new transform
    // tried on a copy: the turn is made as a whole or not at all.
    std::vector<TKopiaPunktow> nowe;
    for (TElement *el : plan->Podelementy()) {
        const TListaPunktow &p = *el->Punkty();
        TListaPunktow q;
        if (dynamic_cast<TElementLinijkaKalibracyjna *>(el) && p.Count() > 0) {
            // A calibration ruler keeps its direction and length: only its
            // first point goes round, the rest follow it.
            const TPoint2 q0 = H::Obroc(p[0], zero, kat);
            q.Add(q0);
            for (int i = 1; i < p.Count(); ++i)
                q.Add(TPoint2(static_cast<float>(q0.X + (static_cast<double>(p[i].X) - p[0].X)),
                              static_cast<float>(q0.Y + (static_cast<double>(p[i].Y) - p[0].Y))));
        } else {
            for (const TPoint2 &punkt : p)
                q.Add(H::Obroc(punkt, zero, kat));
        }
        if (TElementPlaszczyzna *wewnetrzny = JakoPlan(el); wewnetrzny && q.Count() == 4) {
            TPrzeksztalceniaMacierzowe proba = wewnetrzny->Przeksztalcenie();
            try {
                proba.Prostuj(q, *proba.Punkty(), false);
            } catch (const EBlad &) {
                Ostrzez(TytulZlegoPlanu(), TekstZlegoPlanu());
                return;
            }
        }
        nowe.push_back({el, std::move(q)});
    }

    const TPoint2 p0 = ALinijka->Punkty()->Items(0);
    PrzywrocPunkty(nowe);
    for (TElement *el : plan->Podelementy()) {
        if (auto *obrotowa = dynamic_cast<TElementLinijkaObrotowa *>(el))
            obrotowa->PrzeliczCel();
        else if (TElementPlaszczyzna *wewnetrzny = JakoPlan(el);
                 wewnetrzny && wewnetrzny->LiczbaPunktow() == 4)
            PrzeliczPrzeksztalcenie(wewnetrzny);
    }

    // The ruler's first point stays where it was on the screen.
    TStanPodgladu &podglad = *stan->StanPodgladu;
    const TPoint2 q0 = H::Obroc(p0, zero, kat);
    podglad.Przesuniecie = TPoint2(
        static_cast<float>(podglad.Przesuniecie.X - (static_cast<double>(q0.X) - p0.X) * podglad.Skala),
        static_cast<float>(podglad.Przesuniecie.Y - (static_cast<double>(q0.Y) - p0.Y) * podglad.Skala));
    podglad.Rotacja = podglad.Rotacja - e;
    ZaznaczZmiane();
    _ostatniObrot = {kluczPrzed, TKlatkiSceny::KluczSceny(*this)};
}
