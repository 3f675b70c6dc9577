#include "document/TKlatkiSceny.h"

#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "persistence/TOpcjeWymiarni.h"
#include "render/TPetlaRysowania.h"
#include "render/TRysownikElementow.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace {

// FNV-1a over every part, eight bytes at a step (a drawing of thousands of
// figures is hashed at every frame), the bytes left over one at a time.
class THasz
{
public:
    template <typename T> void Dodaj(const T &AWartosc)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Bajty(&AWartosc, sizeof(T));
    }
    void Dodaj(const QString &ATekst)
    {
        Dodaj(static_cast<std::int64_t>(ATekst.size()));
        Bajty(ATekst.constData(), static_cast<size_t>(ATekst.size()) * sizeof(QChar));
    }
    void Dodaj(const TListaPunktow &APunkty)
    {
        Dodaj(APunkty.Count());
        for (const TPoint2 &p : APunkty) {
            std::uint32_t x = 0, y = 0;
            std::memcpy(&x, &p.X, sizeof x);
            std::memcpy(&y, &p.Y, sizeof y);
            Slowo(std::uint64_t{x} << 32 | y);
        }
    }
    std::uint64_t Wynik() const { return _h == 0 ? 1 : _h; }

private:
    void Slowo(std::uint64_t ASlowo)
    {
        _h ^= ASlowo;
        _h *= 0x100000001B3ull;
        _h ^= _h >> 29;
    }
    void Bajty(const void *ADane, size_t AIle)
    {
        const auto *b = static_cast<const unsigned char *>(ADane);
        size_t i = 0;
        for (; i + 8 <= AIle; i += 8) {
            std::uint64_t slowo = 0;
            std::memcpy(&slowo, b + i, sizeof slowo);
            Slowo(slowo);
        }
        for (; i < AIle; ++i) {
            _h ^= b[i];
            _h *= 0x100000001B3ull;
        }
    }
    std::uint64_t _h = 0xCBF29CE484222325ull;
};

// What an element's drawing and its labels read of it; of a plan, with
// AZListą, the version of its child list too. Answers the length of its name.
qsizetype DodajElement(THasz &AH, const TElement &AElement, bool AZLista = true)
{
    AH.Dodaj(&AElement);
    AH.Dodaj(typeid(AElement).hash_code());
    AH.Dodaj(*AElement.Punkty());
    AH.Dodaj(AElement.Kolor());
    AH.Dodaj(AElement.Przezroczystosc());
    const QString nazwa = AElement.ZwrocNazwe();
    AH.Dodaj(nazwa);
    // The derived quantities' lines of its label.
    AH.Dodaj(AElement.WysokoscScian());
    AH.Dodaj(AElement.Grubosc());
    AH.Dodaj(AElement.OdejmujOdScian());
    if (const auto *w = dynamic_cast<const TElementWIelokat *>(&AElement))
        AH.Dodaj(w->OdejmujMnie());
    // A checked ruler's label says by how much it is off.
    if (const auto *l = dynamic_cast<const TElementLinijka *>(&AElement))
        AH.Dodaj(l->WymiarPodany());
    if (const auto *k = dynamic_cast<const TElementLinijkaKalibracyjna *>(&AElement)) {
        AH.Dodaj(k->Wartosc().X);
        AH.Dodaj(k->Wartosc().Y);
        AH.Dodaj(k->TypLinijki());
    }
    // Its sweep is not drawn; its direction and target are.
    if (const auto *o = dynamic_cast<const TElementLinijkaObrotowa *>(&AElement)) {
        AH.Dodaj(o->TypLinijkiObrotowej());
        AH.Dodaj(o->KatLinijki());
    }
    if (const auto *p = dynamic_cast<const TElementPlaszczyzna *>(&AElement)) {
        // A plan draws its grid through its rectangle, scales and spacing.
        AH.Dodaj(*p->Przeksztalcenie().Punkty());
        AH.Dodaj(*p->PrzeksztalceniePodgladu().Punkty());
        AH.Dodaj(p->SkalaX());
        AH.Dodaj(p->SkalaY());
        AH.Dodaj(p->StanWidoku().GestoscSiatki);
        if (AZLista)
            AH.Dodaj(p->Podelementy().Wersja());
    }
    return nazwa.size();
}

// The comparison is exact, so even the smallest move counts as a new view.
bool TeSame(const QTransform &A, const QTransform &B)
{
    return A.m11() == B.m11() && A.m12() == B.m12() && A.m13() == B.m13() && A.m21() == B.m21() &&
           A.m22() == B.m22() && A.m23() == B.m23() && A.m31() == B.m31() && A.m32() == B.m32() &&
           A.m33() == B.m33();
}

} // namespace

// The controller is held by reference and must outlive this object. A null AZegar is replaced by
// the system clock, so Rysuj can use _zegar unchecked.
TKlatkiSceny::TKlatkiSceny(TKontrolerStanu &AKontroler, std::shared_ptr<IZegar> AZegar)
    : _kontroler(AKontroler), _zegar(AZegar ? std::move(AZegar) : std::make_shared<TZegarSystemowy>())
{
}

std::uint64_t TKlatkiSceny::KluczSceny(const TKontrolerStanu &AKontroler)
{
    std::uint64_t ogolny = 0;
    return Zbierz(AKontroler, ogolny, nullptr);
}

std::uint64_t TKlatkiSceny::Zbierz(const TKontrolerStanu &AKontroler, std::uint64_t &OOgolny,
                                   std::vector<TSlad> *OSlady)
{
    OOgolny = 0;
    if (OSlady)
        OSlady->clear();
    const TStanWidoku *stan = AKontroler.AktualnyStan();
    if (!stan)
        return 0;
    // Each figure apart: the selection and the corner under the pointer
    // belong to the selected figure, so selecting another changes two.
    THasz calosc;
    bool zaznaczonyWLiscie = false;
    const TElementPlaszczyzna *plan = stan->Plaszczyzna;
    if (plan) {
        calosc.Dodaj(plan->Podelementy().Wersja());
        if (OSlady)
            OSlady->reserve(static_cast<size_t>(plan->Podelementy().Count()));
        for (const TElement *e : plan->Podelementy()) {
            THasz h;
            const qsizetype dlugoscNazwy = DodajElement(h, *e);
            const bool zaznaczony = e == stan->Zaznaczony;
            h.Dodaj(zaznaczony);
            if (zaznaczony) {
                zaznaczonyWLiscie = true;
                h.Dodaj(stan->ElementPunktu);
                h.Dodaj(stan->IndeksPunktu);
            }
            calosc.Dodaj(h.Wynik());
            if (!OSlady)
                continue;
            TSlad slad;
            slad.Element = e;
            slad.Klucz = h.Wynik();
            const TPoint2 c = e->LiczbaPunktow() > 0 ? e->ZwrocSrodek() : TPoint2(0, 0);
            slad.CX = slad.X1 = slad.X2 = c.X;
            slad.CY = slad.Y1 = slad.Y2 = c.Y;
            for (const TPoint2 &p : *e->Punkty()) {
                slad.X1 = std::min(slad.X1, p.X);
                slad.X2 = std::max(slad.X2, p.X);
                slad.Y1 = std::min(slad.Y1, p.Y);
                slad.Y2 = std::max(slad.Y2, p.Y);
            }
            slad.DlugoscNazwy = static_cast<int>(dlugoscNazwy);
            // Figures whose change changes other figures' values or scale
            // checks: openings (in floors or in walls), calibration and
            // checked rulers, plans.
            switch (e->Rodzaj()) {
            case TRodzajElementu::Plan:
            case TRodzajElementu::LinijkaKalibracyjna:
                slad.Wplywowy = true;
                break;
            case TRodzajElementu::Wielokat:
            case TRodzajElementu::Prostokat:
                slad.Wplywowy = static_cast<const TElementWIelokat *>(e)->OdejmujMnie();
                break;
            case TRodzajElementu::Linijka:
            case TRodzajElementu::LinijkaObrotowa:
                slad.Wplywowy =
                    static_cast<const TElementLinijka *>(e)->WymiarPodany() > 0 || e->OdejmujOdScian();
                break;
            case TRodzajElementu::Lamana:
                slad.Wplywowy = e->OdejmujOdScian();
                break;
            case TRodzajElementu::Licznik:
                break;
            }
            OSlady->push_back(slad);
        }
    }
    THasz h;
    h.Dodaj(stan);
    h.Dodaj(stan->Bitmapa.cacheKey());
    // The corner under the pointer is drawn only on a selected figure (a
    // deleted one leaves it behind).
    const bool zaznaczonyPoza = !zaznaczonyWLiscie && stan->Zaznaczony;
    h.Dodaj(zaznaczonyWLiscie ? nullptr : stan->Zaznaczony);
    h.Dodaj(zaznaczonyPoza ? stan->ElementPunktu : nullptr);
    h.Dodaj(zaznaczonyPoza ? stan->IndeksPunktu : -1);
    h.Dodaj(stan->Tryb);
    h.Dodaj(stan->GestoscSiatki);
    h.Dodaj(AKontroler.NowyElement());
    h.Dodaj(AKontroler.NajechanyRog());
    h.Dodaj(AKontroler.NajechanaKrawedzPoczatek());
    h.Dodaj(AKontroler.NajechanaKrawedzKoniec());
    h.Dodaj(AKontroler.CzyEdytorPlanuWewnatrz());
    h.Dodaj(AKontroler.ObszarLewy());
    h.Dodaj(AKontroler.ObszarSzerokosc());
    h.Dodaj(AKontroler.ObszarWysokosc());
    const IOpcjeWymiarni &opcje = *AKontroler.Opcje();
    h.Dodaj(opcje.WyswietlajOpisy());
    h.Dodaj(opcje.WyswietlajSiatke());
    h.Dodaj(opcje.Czcionka());
    h.Dodaj(opcje.WyswietlajNiepewnosc());
    h.Dodaj(opcje.ProgNiepewnosci());
    // Values are formatted in the default locale.
    h.Dodaj(QLocale().name());
    h.Dodaj(TElementWIelokat::WersjaOdejmowania());
    if (plan)
        DodajElement(h, *plan, false);
    OOgolny = h.Wynik();
    calosc.Dodaj(OOgolny);
    return calosc.Wynik();
}

bool TKlatkiSceny::Zmiany(const std::vector<TSlad> &ASlady, double ASkala, QPointF AUlamek,
                          std::vector<QRect> &OObszary,
                          std::unordered_set<const TElement *> &OZmienione) const
{
    const TStanWidoku *stan = _kontroler.AktualnyStan();
    const TRysownikElementow *r = _kontroler.Rysownik();
    if (!stan || !r)
        return false;
    const TStanPodgladu &podglad = *stan->StanPodgladu;
    // Room for the labels about a figure: its name and the value under it
    // centred on its centre (some sixteen characters of a value, or the
    // name's, in the widest glyphs), a checked length under those, the sides
    // of a rectangle at its edges, the handles of a selected figure.
    const QSize znak = r->RozmiarTekstu(QStringLiteral("W"), _kontroler.Opcje()->Czcionka());
    std::vector<QRectF> czesci;
    const double h = znak.height();
    const double boki = 8.0 * znak.width() + 4.0 * ASkala;
    const auto naUrzadzenie = [&](TPoint2 APunkt) {
        const TPoint2 e = podglad.ObrazDoEkranu(APunkt, false);
        return QPointF(e.X * ASkala + AUlamek.x(), e.Y * ASkala + AUlamek.y());
    };
    const auto dodaj = [&](const TSlad &ASlad) {
        const QPointF a = naUrzadzenie({ASlad.X1, ASlad.Y1});
        double x1 = a.x(), y1 = a.y(), x2 = a.x(), y2 = a.y();
        for (const TPoint2 p :
             {TPoint2(ASlad.X2, ASlad.Y1), TPoint2(ASlad.X1, ASlad.Y2), TPoint2(ASlad.X2, ASlad.Y2)}) {
            const QPointF e = naUrzadzenie(p);
            x1 = std::min(x1, e.x());
            x2 = std::max(x2, e.x());
            y1 = std::min(y1, e.y());
            y2 = std::max(y2, e.y());
        }
        QRectF ramka(QPointF(x1 - boki, y1 - h - 14.0 * ASkala), QPointF(x2 + boki, y2 + h + 14.0 * ASkala));
        const QPointF c = naUrzadzenie({ASlad.CX, ASlad.CY});
        const double polowa = std::max(ASlad.DlugoscNazwy, 16) * znak.width() / 2.0 + 4.0 * ASkala;
        ramka = ramka.united(QRectF(QPointF(c.x() - polowa, c.y() - h - 4.0 * ASkala),
                                    QPointF(c.x() + polowa, c.y() + 3.0 * h + 32.0 * ASkala)));
        // Parts that overlap are painted as one.
        for (auto it = czesci.begin(); it != czesci.end();)
            if (it->intersects(ramka)) {
                ramka = ramka.united(*it);
                czesci.erase(it);
                it = czesci.begin();
            } else {
                ++it;
            }
        czesci.push_back(ramka);
    };
    std::unordered_map<const TElement *, size_t> stare;
    stare.reserve(_slady.size());
    for (size_t i = 0; i < _slady.size(); ++i)
        stare.emplace(_slady[i].Element, i);
    std::vector<char> widziane(_slady.size(), 0);
    size_t poprzedni = 0;
    bool pierwszy = true;
    for (const TSlad &nowy : ASlady) {
        const auto it = stare.find(nowy.Element);
        if (it == stare.end()) {
            if (nowy.Wplywowy)
                return false;
            dodaj(nowy);
            OZmienione.insert(nowy.Element);
            continue;
        }
        const size_t i = it->second;
        widziane[i] = 1;
        // The figures that stayed are drawn in the order they were.
        if (!pierwszy && i < poprzedni)
            return false;
        pierwszy = false;
        poprzedni = i;
        const TSlad &stary = _slady[i];
        if (stary.Klucz == nowy.Klucz)
            continue;
        if (stary.Wplywowy || nowy.Wplywowy)
            return false;
        dodaj(stary);
        dodaj(nowy);
        OZmienione.insert(nowy.Element);
    }
    for (size_t i = 0; i < _slady.size(); ++i)
        if (!widziane[i]) {
            if (_slady[i].Wplywowy)
                return false;
            dodaj(_slady[i]);
        }
    // Each part costs a pass over the scene: a few at most.
    if (czesci.size() > 4) {
        QRectF calosc;
        for (const QRectF &c : czesci)
            calosc = calosc.isNull() ? c : calosc.united(c);
        czesci = {calosc};
    }
    const QRect klatka = _obraz.rect();
    OObszary.clear();
    double pole = 0;
    for (const QRectF &c : czesci) {
        const QRect r = klatka.intersected(c.toAlignedRect());
        if (r.isEmpty())
            continue;
        OObszary.push_back(r);
        pole += static_cast<double>(r.width()) * r.height();
    }
    // A large part costs as much as the whole.
    return pole <= 0.5 * static_cast<double>(klatka.width()) * klatka.height();
}

void TKlatkiSceny::RysujCzesc(const QRect &AObszar, QPointF AUlamek,
                              const std::unordered_set<const TElement *> &AZmienione, const QColor &ATlo)
{
    if (AObszar.isEmpty())
        return;
    QImage czesc(AObszar.size(), QImage::Format_ARGB32_Premultiplied);
    czesc.fill(ATlo);
    TRysownikElementow &r = *_kontroler.Rysownik();
    // Both go back whatever the drawing throws.
    struct TPrzywroc
    {
        TKontrolerStanu &Kontroler;
        TRysownikElementow &Rysownik;
        QPointF Poczatek;
        ~TPrzywroc()
        {
            Rysownik.UstawPoczatekUrzadzenia(Poczatek);
            Kontroler.UstawPrzeliczaneOpisy(nullptr);
        }
    } przywroc{_kontroler, r, r.PoczatekUrzadzenia()};
    r.UstawPoczatekUrzadzenia(QPointF(AObszar.topLeft()) - AUlamek);
    _kontroler.UstawPrzeliczaneOpisy(&AZmienione);
    {
        QPainter p(&czesc);
        _kontroler.RysujScene(p, true);
    }
    QPainter p(&_obraz);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(AObszar.topLeft(), czesc);
}

QTransform TKlatkiSceny::MapowanieWidoku(const TKontrolerStanu &AKontroler)
{
    const TStanWidoku *stan = AKontroler.AktualnyStan();
    if (!stan)
        return {};
    const TStanPodgladu &p = *stan->StanPodgladu;
    // As TStanPodgladu::ObrazDoEkranu with the rotation.
    const double c = static_cast<double>(std::cos(p.Rotacja)) * p.Skala;
    const double s = static_cast<double>(std::sin(p.Rotacja)) * p.Skala;
    // Points are scaled and turned first, then shifted. With Skala 2, no rotation and shifts
    // adding up to (100, 50), picture pixel (10, 5) lands on (120, 60).
    return QTransform(c, s, -s, c, static_cast<double>(p.Poczatek.X) + p.Przesuniecie.X,
                      static_cast<double>(p.Poczatek.Y) + p.Przesuniecie.Y);
}

void TKlatkiSceny::Zapomnij()
{
    _obraz = QImage();
    _klucz = 0;
    _kluczOgolny = 0;
    _slady.clear();
}

bool TKlatkiSceny::CzyPasuje(std::uint64_t AKlucz, const QTransform &AMapowanie, QSize ARozmiar) const
{
    // A key of 0 never matches, which is how Rysuj rules out painters it cannot use. A view equal
    // to the stored one is also refused and drawn in full.
    if (_obraz.isNull() || _obraz.size() != ARozmiar || AKlucz == 0 || TeSame(AMapowanie, _mapowanie))
        return false;
    // A levelling turn changes the drawing's points together with its view:
    // on screen the whole scene only turns about the ruler.
    const auto &obrot = _kontroler.OstatniObrot();
    // Only the exact pair of keys recorded for the last turn passes; another edit on top of the
    // turn changes AKlucz and forces a full frame.
    if (AKlucz != _klucz && !(obrot.Przed == _klucz && obrot.Po == AKlucz))
        return false;
    // The determinant measures area, so its root is the zoom factor. Going from scale 1 to 2 gives
    // sqrt(4) = 2 and passes; scale 5 exceeds 4, and scale 0.2 fails because 0.2 * 4 is below 1. A
    // stored view that cannot be inverted gives no finite ratio, so Rysuj never inverts one.
    const double zmiana = std::sqrt(std::abs(AMapowanie.determinant() / _mapowanie.determinant()));
    return std::isfinite(zmiana) && zmiana <= NajwiekszaZmianaSkali && zmiana * NajwiekszaZmianaSkali >= 1.0;
}

std::int64_t TKlatkiSceny::Rysuj(QPainter &APlotno, QSize ARozmiar, const QColor &ATlo)
{
    const std::int64_t teraz = _zegar->TerazNs();
    const QTransform mapowanie = MapowanieWidoku(_kontroler);
    if (!TeSame(mapowanie, _ostatnieMapowanie)) {
        _ostatnieMapowanie = mapowanie;
        _odKiedy = teraz;
    }
    // The painter may only move onto whole device pixels (a window's surface
    // lies at an offset in the window's buffer) and may scale both ways
    // alike (a high-density screen): the frame is then painted in an image of
    // the device's own pixels, as an unscaled window's is, and shown one
    // image pixel onto one device pixel.
    const QTransform urzadzenie = APlotno.deviceTransform();
    const double skala = urzadzenie.m11();
    const bool prosto = urzadzenie.type() <= QTransform::TxScale && skala > 0 && urzadzenie.m22() == skala &&
                        std::isfinite(skala) && std::isfinite(urzadzenie.dx()) &&
                        std::isfinite(urzadzenie.dy());
    // At a fractional scale the window may start between device pixels: the
    // frame starts on the device pixel before it, the scene moved by the
    // fraction.
    const QPointF ulamek = prosto ? QPointF(urzadzenie.dx() - std::floor(urzadzenie.dx()),
                                            urzadzenie.dy() - std::floor(urzadzenie.dy()))
                                  : QPointF();
    // The device pixels the frame covers.
    const QSize rozmiar =
        !prosto || (skala == 1.0 && ulamek.isNull())
            ? ARozmiar
            : QSize(static_cast<int>(std::ceil(ARozmiar.width() * skala + ulamek.x() - 1e-6)),
                    static_cast<int>(std::ceil(ARozmiar.height() * skala + ulamek.y() - 1e-6)));
    // Where the frame's image lies in the painter's coordinates.
    const QPointF miejsce(-ulamek.x() / skala, -ulamek.y() / skala);
    std::uint64_t ogolny = 0;
    // The traces of this frame, in the buffer of the frame before last.
    std::vector<TSlad> &slady = _noweSlady;
    const std::uint64_t klucz = prosto ? Zbierz(_kontroler, ogolny, &slady) : 0;
    const TStanWidoku *stan = _kontroler.AktualnyStan();
    // While something is drawn or dragged the frame follows the pointer.
    const bool edycja = !stan || (stan->Tryb >= 1 && stan->Tryb <= 3);
    // Nothing has changed since the last full frame (the pointer moved over
    // the drawing, the window was uncovered): it is shown again as it is.
    if (!edycja && klucz != 0 && klucz == _klucz && !_obraz.isNull() && _obraz.size() == rozmiar &&
        _obraz.devicePixelRatio() == skala && ulamek == _ulamek && TeSame(mapowanie, _mapowanie)) {
        ++_powtorzone;
        APlotno.drawImage(miejsce, _obraz);
        return 0;
    }
    if (!edycja && teraz - _odKiedy < SpoczynekNs && _obraz.devicePixelRatio() == skala &&
        ulamek == _ulamek && CzyPasuje(klucz, mapowanie, rozmiar)) {
        ++_szybkie;
        APlotno.save();
        APlotno.fillRect(QRect(QPoint(0, 0), ARozmiar), ATlo);
        const QTransform ruch = _mapowanie.inverted() * mapowanie;
        APlotno.setTransform(ruch, true);
        // A zoom is smoothed; a turned frame is resampled to the nearest pixel,
        // which costs a fraction of smoothing and shows for a moment only.
        APlotno.setRenderHint(QPainter::SmoothPixmapTransform, ruch.type() <= QTransform::TxScale);
        APlotno.drawImage(miejsce, _obraz);
        APlotno.restore();
        return _odKiedy + SpoczynekNs;
    }

    // The renderer goes back to screen pixels whatever the drawing throws.
    TRysownikElementow *rysownik = _kontroler.Rysownik();
    struct TSkala
    {
        TRysownikElementow *Rysownik;
        ~TSkala()
        {
            if (Rysownik) {
                Rysownik->UstawSkaleUrzadzenia(1.0);
                Rysownik->UstawPoczatekUrzadzenia(QPointF());
            }
        }
    } przywroc{rysownik};
    if (rysownik && prosto)
        rysownik->UstawSkaleUrzadzenia(skala);
    if (rysownik)
        rysownik->UstawPoczatekUrzadzenia(-ulamek);

    // An edit in the view as it was: only the part where it changed.
    if (!edycja && rysownik && klucz != 0 && ogolny == _kluczOgolny && !_obraz.isNull() &&
        _obraz.size() == rozmiar && _obraz.devicePixelRatio() == skala && ulamek == _ulamek &&
        TeSame(mapowanie, _mapowanie)) {
        std::vector<QRect> obszary;
        std::unordered_set<const TElement *> zmienione;
        if (Zmiany(slady, skala, ulamek, obszary, zmienione)) {
            ++_czesciowe;
            _ostatniaCzesc = {};
            _ostatniePole = 0;
            _obraz.setDevicePixelRatio(1.0);
            for (const QRect &obszar : obszary) {
                RysujCzesc(obszar, ulamek, zmienione, ATlo);
                _ostatniaCzesc |= obszar;
                _ostatniePole += static_cast<std::int64_t>(obszar.width()) * obszar.height();
            }
            _obraz.setDevicePixelRatio(skala);
            APlotno.drawImage(miejsce, _obraz);
            _klucz = klucz;
            _slady.swap(slady);
            return 0;
        }
    }

    ++_pelne;
    if (!prosto) {
        // A turned or unevenly scaled device is drawn as it is, not kept.
        APlotno.fillRect(QRect(QPoint(0, 0), ARozmiar), ATlo);
        _kontroler.RysujScene(APlotno, true);
        Zapomnij();
        return 0;
    }
    if (_obraz.size() != rozmiar)
        _obraz = QImage(rozmiar, QImage::Format_ARGB32_Premultiplied);
    // Painted pixel for pixel, then shown at the device's scale.
    _obraz.setDevicePixelRatio(1.0);
    _obraz.fill(ATlo);
    {
        QPainter p(&_obraz);
        _kontroler.RysujScene(p, true);
    }
    _obraz.setDevicePixelRatio(skala);
    APlotno.drawImage(miejsce, _obraz);
    _ulamek = ulamek;
    _mapowanie = mapowanie;
    _klucz = klucz;
    _kluczOgolny = ogolny;
    _slady.swap(slady);
    return 0;
}
