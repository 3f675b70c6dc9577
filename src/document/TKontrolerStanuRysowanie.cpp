// The controller's drawing: the scene of the current view, the label
// background and the labels with their contrast colours.
#include "document/TKontrolerStanu.h"
#include "drawing/elements/FormatN.h"
#include "drawing/elements/NiepewnoscElementu.h"
#include "drawing/elements/TElementLicznik.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/elements/WartosciPochodne.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TRysowanieHelpers.h"
#include "persistence/TOpcjeWymiarni.h"
#include "render/TRysownikElementow.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

using H = TRysowanieHelpers;

// The label background is rendered at this fraction of the screen's
// resolution: it only gives the mean colour under each label, and a quarter
// of the pixels gives the same means.
constexpr double SkalaTlaOpisow = 0.5;
constexpr int SzerokoscPasow = 50;
constexpr std::uint32_t KolorKrzyza = 0x990000FFu;
constexpr std::uint32_t KolorRoguPlanu = 0xEE00FF00u;
constexpr std::uint32_t KolorKrawedziPlanu = 0xFF00FF00u;
// A value less sure than the user's threshold (the tree marks it the same).
constexpr std::uint32_t KolorNiepewnegoOpisu = 0xE65100u;

// The renderer draws on the given painter for one scene only and then goes
// back to what it drew on before, so it never keeps a painter that is gone.
class TPlotnoSceny
{
public:
    TPlotnoSceny(TRysownikElementow &ARysownik, QPainter &APlotno)
        : _rysownik(ARysownik), _poprzednie(ARysownik.Plotno())
    {
        _rysownik.UstawPlotno(&APlotno);
    }
    ~TPlotnoSceny() { _rysownik.UstawPlotno(_poprzednie); }
    TPlotnoSceny(const TPlotnoSceny &) = delete;
    TPlotnoSceny &operator=(const TPlotnoSceny &) = delete;

private:
    TRysownikElementow &_rysownik;
    QPainter *_poprzednie;
};

TPoint2 Srodek(TPoint2 A, TPoint2 B)
{
    return {(A.X + B.X) / 2, (A.Y + B.Y) / 2};
}

// The patterns of value labels.
enum TWzorOpisu : int {
    TWO_Pole,
    TWO_Dlugosc,
    TWO_Wysokosc,
    TWO_Szerokosc,
};

} // namespace

// What the labels of one scene share. The subtracting areas of the scene's
// plan are gathered once per scene, so that a label's net area does not walk
// all its siblings again; they are valid only while that scene is drawn.
// Value texts are kept by pattern and exact value: formatting is a pure
// function of them and of the locale, so the texts are dropped when the
// default locale changes.
struct TDaneOpisow
{
    const TElementPlaszczyzna *Plan = nullptr;
    TElementWIelokat::TOdejmujace Odejmujace;

    // ASigma: the value's one sigma to follow it ("27,04 ± 0,08 m2"),
    // negative for none. The sigma is part of the key, so a label shown
    // with and without it never shares a text.
    const QString &Tekst(TWzorOpisu AWzor, double AWartosc, double ASigma = -1.0)
    {
        const QLocale locale;
        if (locale != _locale) {
            _teksty.clear();
            _locale = locale;
        }
        const TKlucz klucz{Bity(AWartosc), ASigma >= 0 ? Bity(ZaokraglijNiepewnosc(ASigma)) : ~0ull, AWzor};
        if (const auto it = _teksty.find(klucz); it != _teksty.end())
            return it->second;
        // Values change while figures are dragged: old texts go in bulk.
        if (_teksty.size() >= 16384)
            _teksty.clear();
        return _teksty.emplace(klucz, Formatuj(AWzor, AWartosc, ASigma)).first->second;
    }

private:
    struct TKlucz
    {
        std::uint64_t Bity;
        std::uint64_t BitySigmy;
        int Wzor;
        bool operator==(const TKlucz &) const = default;
    };
    struct THash
    {
        size_t operator()(const TKlucz &K) const noexcept
        {
            return std::hash<std::uint64_t>{}(K.Bity ^ (K.BitySigmy * 0x9E3779B97F4A7C15ull)) ^
                   static_cast<size_t>(K.Wzor);
        }
    };

    static std::uint64_t Bity(double A)
    {
        std::uint64_t bity = 0;
        std::memcpy(&bity, &A, sizeof bity);
        return bity;
    }

    static QString Formatuj(TWzorOpisu AWzor, double AWartosc, double ASigma)
    {
        switch (AWzor) {
        case TWO_Pole:
            return ASigma >= 0 ? WartoscZNiepewnoscia(AWartosc, ASigma) + QStringLiteral(" m2")
                               : Format(QStringLiteral("%n m2"), {AWartosc});
        case TWO_Dlugosc:
            return ASigma >= 0 ? WartoscZNiepewnoscia(AWartosc, ASigma) + QStringLiteral(" m")
                               : Format(QStringLiteral("%n m"), {AWartosc});
        case TWO_Wysokosc:
            return Format(QCoreApplication::translate("TKontrolerStanuRysowanie", "Wys: %n m"), {AWartosc});
        case TWO_Szerokosc:
            return Format(QCoreApplication::translate("TKontrolerStanuRysowanie", "Szer: %n m"), {AWartosc});
        }
        return {};
    }

    QLocale _locale;
    std::unordered_map<TKlucz, QString, THash> _teksty;
};

namespace {

// The scene's plan and its subtracting areas for the labels of one scene.
class TOpisySceny
{
public:
    TOpisySceny(TDaneOpisow &ADane, const TElementPlaszczyzna *APlan) : _dane(ADane)
    {
        _dane.Plan = APlan;
        _dane.Odejmujace.clear();
        if (APlan)
            _dane.Odejmujace = TElementWIelokat::Odejmujace(*APlan);
    }
    ~TOpisySceny()
    {
        _dane.Plan = nullptr;
        _dane.Odejmujace.clear();
    }
    TOpisySceny(const TOpisySceny &) = delete;
    TOpisySceny &operator=(const TOpisySceny &) = delete;

private:
    TDaneOpisow &_dane;
};

// Device pixels that the picture, drawn straight onto four corners, covers
// with its own opaque pixels: the background bands there are never seen. Its
// border pixels are only partly covered and a smoothly resampled edge may be
// translucent, so a margin of two pixels is left out. Empty when the picture
// has transparency or the view is turned.
QRect ZakrytePrzezObraz(const QImage &AObraz, const std::array<TPoint2, 4> &ARogi)
{
    if (AObraz.isNull() || AObraz.hasAlphaChannel())
        return {};
    const auto [a, b, c, d] = ARogi;
    if (a.Y != b.Y || c.Y != d.Y || a.X != d.X || b.X != c.X || !(b.X > a.X) || !(d.Y > a.Y))
        return {};
    constexpr double Margines = 2.0;
    constexpr double Daleko = 1e9;
    const double x1 = std::ceil(std::max(static_cast<double>(a.X), -Daleko)) + Margines;
    const double y1 = std::ceil(std::max(static_cast<double>(a.Y), -Daleko)) + Margines;
    const double x2 = std::floor(std::min(static_cast<double>(b.X), Daleko)) - Margines;
    const double y2 = std::floor(std::min(static_cast<double>(d.Y), Daleko)) - Margines;
    if (!(x2 > x1) || !(y2 > y1))
        return {};
    return QRect(QPoint(static_cast<int>(x1), static_cast<int>(y1)),
                 QPoint(static_cast<int>(x2) - 1, static_cast<int>(y2) - 1));
}

} // namespace

std::shared_ptr<IOpcjeWymiarni> TKontrolerStanu::OpcjeDomyslne()
{
    return std::make_shared<TOpcjeWymiarni>(std::make_shared<TSerializerOpcji>());
}

void TKontrolerStanu::UstawOpcje(std::shared_ptr<IOpcjeWymiarni> AOpcje)
{
    _opcje = AOpcje ? std::move(AOpcje) : OpcjeDomyslne();
}

void TKontrolerStanu::RysujScene(QPainter &APlotno, bool AZOpisami)
{
    if (!_rysownik)
        return;
    // Labels take their colour from what lies under them once every figure
    // is drawn: on an image that is the frame itself; anything else needs the
    // scene without labels rendered apart first.
    const bool zKlatki = AZOpisami && TRysownikElementow::ObrazWprost(APlotno);
    if (AZOpisami && !zKlatki && APlotno.device())
        PrzygotujTloOpisow(QSize(APlotno.device()->width(), APlotno.device()->height()));
    TRysownikElementow &r = *_rysownik;
    if (AZOpisami)
        r.PamiecRastrow().NowaKlatka();
    TPlotnoSceny plotno(r, APlotno);
    // Nested plans draw their grid only when the user asked for grids (or
    // while the plan's own rectangle is being reshaped).
    r.UstawSiatke(_opcje->WyswietlajSiatke() || CzyEdytorPlanuWewnatrz());

    TStanWidoku *stan = AktualnyStan();
    if (!stan) {
        r.RysujTlo(SzerokoscPasow);
        return;
    }
    const TStanPodgladu &podglad = *stan->StanPodgladu;
    r.UstawPodglad(&podglad);

    // The picture turns with the view's rotation; the figures are already in
    // the turned frame. Its corners in device pixels, as the renderer maps.
    const auto w = static_cast<float>(stan->Bitmapa.width());
    const auto h = static_cast<float>(stan->Bitmapa.height());
    const double skalaUrzadzenia = r.SkalaUrzadzenia();
    const auto naUrzadzenie = [&](TPoint2 APunkt) {
        return r.NaUrzadzenie(podglad.ObrazDoEkranu(APunkt, true));
    };
    const std::array<TPoint2, 4> rogi{naUrzadzenie({0, 0}), naUrzadzenie({w, 0}), naUrzadzenie({w, h}),
                                      naUrzadzenie({0, h})};

    TElementPlaszczyzna *plan = stan->Plaszczyzna;
    if (!_daneOpisow)
        _daneOpisow = std::make_shared<TDaneOpisow>();
    const TOpisySceny opisy(*_daneOpisow, AZOpisami ? plan : nullptr);
    TElement *zaznaczony = stan->Zaznaczony;
    const bool opisyWszystkich = AZOpisami && _opcje->WyswietlajOpisy();

    // Everything under the selected figure: the bands, the picture, every
    // other figure with its label.
    const auto rysujSpod = [&](QPainter &APlotnoSpodu) {
        const TPlotnoSceny spod(r, APlotnoSpodu);
        // An opaque picture hides the bands under it: they are not painted there.
        const bool prosto = APlotnoSpodu.deviceTransform().isIdentity();
        r.RysujTlo(SzerokoscPasow, prosto ? ZakrytePrzezObraz(stan->Bitmapa, rogi) : QRect());
        r.RysujObraz(stan->Bitmapa, rogi);
        if (!plan)
            return;
        for (TElement *e : plan->Podelementy())
            if (e != zaznaczony)
                e->Rysuj(r, false, TR_Wprost);
        if (!opisyWszystkich)
            return;
        // Every label over every fill: a label is never covered by a figure
        // drawn after it. The colours are all picked before the first label
        // is drawn, so labels that overlap do not colour one another. They
        // are kept from scene to scene (overwritten, not allocated again);
        // those of figures gone are let go in bulk.
        if (_koloryOpisow.size() > 2 * static_cast<size_t>(plan->Podelementy().Count()) + 64)
            _koloryOpisow.clear();
        const QImage *klatka = zKlatki ? TRysownikElementow::ObrazWprost(APlotnoSpodu) : nullptr;
        _opisywane.clear();
        for (TElement *e : plan->Podelementy())
            if (e != zaznaczony && CzyOpisWidoczny(e))
                _opisywane.emplace_back(e, KolorOpisuSceny(e, klatka));
        for (const auto &[e, kolor] : _opisywane)
            RysujOpis(e, kolor);
        _opisywane.clear();
    };

    // While a figure is dragged nothing else moves: the first frame of the
    // drag keeps what lies under the figure, and every later frame copies it
    // and paints the figure alone. Not for a figure that others depend on (an
    // opening, a calibration ruler, a plan, a ruler whose stated length
    // checks the plan's scale and so every value's uncertainty), nor on a
    // painter that is turned
    // or clipped; the key holds everything the layer was painted from.
    //
    // When the drag ends the layer stays for as long as nothing it was painted
    // from changes, so the frame that shows the figure dropped costs no more
    // than a frame of the drag. Label colours are left out of the key: those
    // of the figures next to the dropped one are picked again at the next
    // full frame.
    std::vector<std::uint64_t> klucz;
    const bool przeciagany = stan->LewyWcisniety && (stan->Tryb == 2 || stan->Tryb == 3);
    if (AZOpisami && zaznaczony && plan && (przeciagany || !_kluczWarstwy.empty()) && !JakoPlan(zaznaczony) &&
        !dynamic_cast<TElementLinijkaKalibracyjna *>(zaznaczony) &&
        !(dynamic_cast<TElementWIelokat *>(zaznaczony) &&
          static_cast<TElementWIelokat *>(zaznaczony)->OdejmujMnie()) &&
        !(dynamic_cast<TElementLinijka *>(zaznaczony) &&
          static_cast<TElementLinijka *>(zaznaczony)->WymiarPodany() > 0) &&
        !zaznaczony->OdejmujOdScian() && APlotno.device() && APlotno.device()->devicePixelRatioF() == 1.0 &&
        APlotno.deviceTransform().isIdentity() && !APlotno.hasClipping() &&
        APlotno.compositionMode() == QPainter::CompositionMode_SourceOver && APlotno.opacity() == 1.0) {
        const auto dodaj = [&klucz](auto AWartosc) {
            std::uint64_t bity = 0;
            std::memcpy(&bity, &AWartosc, std::min(sizeof AWartosc, sizeof bity));
            klucz.push_back(bity);
        };
        dodaj(stan);
        dodaj(stan->Bitmapa.cacheKey());
        dodaj(APlotno.device()->width());
        dodaj(APlotno.device()->height());
        dodaj(skalaUrzadzenia);
        dodaj(r.PoczatekUrzadzenia().x());
        dodaj(r.PoczatekUrzadzenia().y());
        dodaj(zaznaczony);
        dodaj(opisyWszystkich);
        dodaj(_opcje->Czcionka());
        dodaj(_opcje->WyswietlajNiepewnosc());
        dodaj(_opcje->ProgNiepewnosci());
        for (const bool obrot : {false, true})
            for (const TPoint2 p : {TPoint2(0, 0), TPoint2(1000, 0), TPoint2(0, 1000)}) {
                const TPoint2 e = podglad.ObrazDoEkranu(p, obrot);
                dodaj(e.X);
                dodaj(e.Y);
            }
        klucz.reserve(klucz.size() + 4 * static_cast<size_t>(plan->Podelementy().Count()));
        for (TElement *e : plan->Podelementy()) {
            if (e == zaznaczony)
                continue;
            dodaj(e);
            dodaj(e->Punkty()->Znacznik());
            dodaj(e->Kolor());
            dodaj(e->Przezroczystosc());
        }
    }
    if (!AZOpisami) {
        // The label background: the layer belongs to the screen.
        rysujSpod(APlotno);
    } else if (klucz.empty() || (!przeciagany && (klucz != _kluczWarstwy || _warstwaPrzeciagania.isNull()))) {
        _warstwaPrzeciagania = QImage();
        _kluczWarstwy.clear();
        rysujSpod(APlotno);
    } else {
        if (klucz != _kluczWarstwy || _warstwaPrzeciagania.isNull()) {
            const QSize rozmiar(APlotno.device()->width(), APlotno.device()->height());
            if (_warstwaPrzeciagania.size() != rozmiar)
                _warstwaPrzeciagania = QImage(rozmiar, QImage::Format_ARGB32_Premultiplied);
            _warstwaPrzeciagania.fill(Qt::transparent);
            {
                QPainter warstwa(&_warstwaPrzeciagania);
                rysujSpod(warstwa);
            }
            _kluczWarstwy = std::move(klucz);
        }
        APlotno.drawImage(QPoint(0, 0), _warstwaPrzeciagania);
    }

    if (zaznaczony) {
        zaznaczony->Rysuj(r, false, TR_Wprost);
        zaznaczony->Rysuj(r, true, TR_Wprost);
        zaznaczony->RysujPunkty(r);
        if (stan->ElementPunktu && stan->IndeksPunktu >= 0 &&
            stan->IndeksPunktu < zaznaczony->LiczbaPunktow())
            zaznaczony->RysujPunkt(r, stan->IndeksPunktu, false);
        // The selected element is labelled whatever the option says.
        if (AZOpisami && CzyOpisWidoczny(zaznaczony))
            RysujOpis(
                zaznaczony,
                KolorOpisuSceny(zaznaczony, zKlatki ? TRysownikElementow::ObrazWprost(APlotno) : nullptr));
    }

    if (plan && (_opcje->WyswietlajSiatke() || CzyEdytorPlanuWewnatrz())) {
        plan->Rysuj(r, false, TR_DoPlanu);
        plan->Rysuj(r, true, TR_DoPlanu);
    }

    // While something is drawn or dragged a cross follows the pointer across
    // the whole drawing area.
    if (stan->Tryb >= 1 && stan->Tryb <= 3) {
        const TPoint2 k = podglad.PozycjaKursora;
        const auto prawo = static_cast<float>(_obszarLewy + _obszarSzerokosc);
        const auto dol = static_cast<float>(_obszarWysokosc);
        r.RysujLinie(podglad.EkranDoObrazu({0, k.Y}), podglad.EkranDoObrazu({prawo, k.Y}), KolorKrzyza);
        r.RysujLinie(podglad.EkranDoObrazu({k.X, 0}), podglad.EkranDoObrazu({k.X, dol}), KolorKrzyza);
    }

    if (plan && plan->LiczbaPunktow() == 4 && (_najechanyRog >= 0 || _najechanaKrawedz[0] >= 0)) {
        // The plan's rectangle as it lies in its own straightened view.
        const PListaPunktow rogi = plan->Przeksztalcenie().ZAnaB(*plan->Punkty());
        const int n = rogi->Count();
        if (_najechanyRog >= 0 && _najechanyRog < n)
            r.RysujUchwyty(TListaPunktow{rogi->Items(_najechanyRog)}, KolorRoguPlanu, false);
        const int a = _najechanaKrawedz[0], b = _najechanaKrawedz[1];
        if (a >= 0 && b >= 0 && a < n && b < n)
            r.RysujLinie(rogi->Items(a), rogi->Items(b), KolorKrawedziPlanu);
    }
}

void TKontrolerStanu::OdswiezTloOpisow()
{
    // Rendered when labels are drawn next: a change with labels off, or
    // several changes between two frames, cost nothing.
    _tloOpisowNieaktualne = true;
}

void TKontrolerStanu::PrzygotujTloOpisow(QSize AUrzadzenie)
{
    if (!_rysownik || !AktualnyStan())
        return;
    const QSize rozmiar(std::max(1, static_cast<int>(std::ceil(AUrzadzenie.width() * SkalaTlaOpisow))),
                        std::max(1, static_cast<int>(std::ceil(AUrzadzenie.height() * SkalaTlaOpisow))));
    TStanPodgladu &podglad = *AktualnyStan()->StanPodgladu;
    const TWidokTlaOpisow widok{AktualnyStan(), podglad.Skala, podglad.Rotacja, podglad.Poczatek,
                                podglad.Przesuniecie};
    if (!_tloOpisowNieaktualne && _tloOpisow.size() == rozmiar && widok == _widokTlaOpisow)
        return;
    _tloOpisowNieaktualne = false;
    _widokTlaOpisow = widok;
    if (_tloOpisow.size() != rozmiar)
        _tloOpisow = QImage(rozmiar, QImage::Format_RGB32);
    _tloOpisow.fill(Qt::black);
    // The scene as the screen shows it, every length halved: the view itself
    // is scaled, not the painter, so the picture and the figures take their
    // usual quick paths. The view and the picture's memory are put back
    // whatever the drawing throws.
    struct TPrzywroc
    {
        TStanPodgladu &Podglad;
        const TStanPodgladu Ekran;
        TPamiecObrazu &Pamiec;
        ~TPrzywroc()
        {
            Podglad = Ekran;
            Pamiec.UstawBezNowychPoziomow(false);
        }
    } przywroc{podglad, podglad, _rysownik->PamiecObrazu()};
    podglad.Skala = przywroc.Ekran.Skala * SkalaTlaOpisow;
    podglad.Poczatek = przywroc.Ekran.Poczatek * static_cast<float>(SkalaTlaOpisow);
    podglad.Przesuniecie = przywroc.Ekran.Przesuniecie * static_cast<float>(SkalaTlaOpisow);
    przywroc.Pamiec.UstawBezNowychPoziomow(true);
    {
        QPainter plotno(&_tloOpisow);
        RysujScene(plotno, false);
    }
    _rysownik->WyczyscPamiecKolorow();
}

std::uint32_t TKontrolerStanu::KolorOpisu(TElement *AElement)
{
    if (!AElement)
        return 0;
    if (const auto it = _koloryOpisow.find(AElement); it != _koloryOpisow.end())
        return ZAlfa(it->second, AElement->Przezroczystosc());
    return KolorOpisu(AElement, nullptr);
}

std::uint32_t TKontrolerStanu::KolorOpisu(TElement *AElement, const QImage *AKlatka)
{
    if (!AElement || !_rysownik)
        return 0;
    const TRysownikElementow &r = *_rysownik;
    const TPoint2 c = r.Mapuj(AElement->ZwrocSrodek());
    const QSize rozmiar = r.RozmiarTekstu(AElement->ZwrocNazwe(), _opcje->Czcionka());
    const int w = rozmiar.width(), h = rozmiar.height();
    const TPoint2 lg{c.X - static_cast<float>(w / 2), c.Y - static_cast<float>(h / 2)};
    const TPoint2 pd{lg.X + static_cast<float>(w), lg.Y + static_cast<float>(h)};
    // From the frame every other pixel each way, as many as the label
    // background at half resolution would give; from the background, at
    // its scale.
    const auto t = static_cast<float>(SkalaTlaOpisow);
    const std::uint32_t sredni = AKlatka ? TRysownikElementow::SredniKolorCo(lg, pd, *AKlatka, 2)
                                         : _rysownik->SredniKolor(lg * t, pd * t, _tloOpisow);
    // Whichever of black and white contrasts more with the picture there.
    const double l = H::Luminancja(sredni) + 0.05;
    const std::uint32_t kolor = l / 0.05 >= 1.05 / l ? 0x000000u : 0xFFFFFFu;
    _koloryOpisow[AElement] = kolor;
    return ZAlfa(kolor, AElement->Przezroczystosc());
}

std::uint32_t TKontrolerStanu::KolorOpisuSceny(TElement *AElement, const QImage *AKlatka)
{
    if (_przeliczaneOpisy && AElement && !_przeliczaneOpisy->count(AElement))
        if (const auto it = _koloryOpisow.find(AElement); it != _koloryOpisow.end())
            return ZAlfa(it->second, AElement->Przezroczystosc());
    return KolorOpisu(AElement, AKlatka);
}

bool TKontrolerStanu::CzyOpisWidoczny(TElement *AElement) const
{
    if (!AElement || !_rysownik || AElement->LiczbaPunktow() == 0)
        return false;
    const TRysownikElementow &r = *_rysownik;
    // A figure far off the device gets no label: its colour, its value and
    // its texts are not worked out at all (a zoomed-in view of a large
    // drawing shows a few of thousands, a part of a frame repainted after an
    // edit a few dozen). The texts lie on the figure: its name and the value
    // under it centred on it (some two dozen characters of a value, or the
    // name's, in the widest glyphs), a checked length under those, a
    // rectangle's sides at its edges.
    if (const QPainter *p = r.Plotno(); p && p->device() && p->deviceTransform().isIdentity()) {
        const TListaPunktow &punkty = *AElement->Punkty();
        const TPoint2 a = r.Mapuj(punkty[0]);
        double x1 = a.X, x2 = a.X, y1 = a.Y, y2 = a.Y;
        for (const TPoint2 &q : punkty) {
            const TPoint2 e = r.Mapuj(q);
            x1 = std::min<double>(x1, e.X);
            x2 = std::max<double>(x2, e.X);
            y1 = std::min<double>(y1, e.Y);
            y2 = std::max<double>(y2, e.Y);
        }
        // The widest glyph, measured once a scene.
        if (_znakOpisu.isEmpty() || _znakOpisuCzcionka != _opcje->Czcionka() ||
            _znakOpisuSkala != r.SkalaUrzadzenia()) {
            _znakOpisu = r.RozmiarTekstu(QStringLiteral("W"), _opcje->Czcionka());
            _znakOpisuCzcionka = _opcje->Czcionka();
            _znakOpisuSkala = r.SkalaUrzadzenia();
        }
        const QSize znak = _znakOpisu;
        const double s = r.SkalaUrzadzenia();
        const auto poza = [&](double AZnaki) {
            const double wPoziomie = AZnaki * znak.width() / 2.0 + znak.height() + 8.0 * s;
            const double wPionie = 4.0 * znak.height() + 32.0 * s;
            return x2 < -wPoziomie || y2 < -wPionie || x1 > p->device()->width() + wPoziomie ||
                   y1 > p->device()->height() + wPionie;
        };
        // The name (which some kinds make up anew each time) only for a
        // figure near the edge.
        if (poza(24.0) && poza(std::max<double>(static_cast<double>(AElement->ZwrocNazwe().size()), 24.0)))
            return false;
    }
    return true;
}

void TKontrolerStanu::RysujOpis(TElement *AElement, std::uint32_t AKolor)
{
    if (!AElement || !_rysownik || AElement->LiczbaPunktow() == 0)
        return;
    TRysownikElementow &r = *_rysownik;
    const int czcionka = _opcje->Czcionka();
    const std::uint32_t kolor = AKolor;
    const TPoint2 srodek = AElement->ZwrocSrodek();
    const TPoint2 pod{srodek.X, static_cast<float>(srodek.Y + (2.0 * czcionka + 12.0) / r.Skala())};

    // A count is counted, not measured: its pieces show in any plan, under
    // its first marker rather than over it.
    if (const auto *licznik = dynamic_cast<const TElementLicznik *>(AElement)) {
        const auto nizej = [&](TPoint2 AP, double APiksele) {
            return TPoint2{AP.X, static_cast<float>(AP.Y + APiksele / r.Skala())};
        };
        const TPoint2 nazwa = nizej(srodek, 2.0 * czcionka + 14.0);
        r.RysujTekst(nazwa, AElement->ZwrocNazwe(), czcionka, kolor);
        r.RysujTekst(nizej(nazwa, 2.0 * czcionka + 12.0),
                     QStringLiteral("%1 %2").arg(licznik->Liczba()).arg(TElementLicznik::Jednostka()),
                     czcionka, kolor);
        return;
    }
    r.RysujTekst(srodek, AElement->ZwrocNazwe(), czcionka, kolor);

    const TElementPlaszczyzna *plan = AElement->ZwrocPlaszczyzne();
    if (!plan || !plan->CzyZwymiarowana()) {
        if (plan == AElement && AElement != _planGlowny.get())
            r.RysujTekst(pod, PlanBezWymiarow(), czcionka, kolor);
        return;
    }
    double sx = 0, sy = 0;
    AElement->ZwrocSkale(sx, sy);
    const TListaPunktow &p = *AElement->Punkty();
    if (!_daneOpisow)
        _daneOpisow = std::make_shared<TDaneOpisow>();
    TDaneOpisow &dane = *_daneOpisow;
    // Within a scene the plan's subtracting areas are gathered already.
    const auto netto = [&] {
        return dane.Plan && dane.Plan == plan ? TElementWIelokat::ZwrocPoleNetto(AElement, dane.Odejmujace)
                                              : TElementWIelokat::ZwrocPoleNetto(AElement);
    };
    // With the option the value is followed by its one sigma; a value less
    // sure than the user's threshold is drawn in orange. Only the first
    // value of a label has a sigma (a rectangle's sides have none).
    double sigma = -1.0;
    if (_opcje->WyswietlajNiepewnosc()) {
        TNiepewnosciElementu n;
        if (NiepewnosciElementu(*AElement, n))
            sigma = n.Wartosc;
    }
    const auto rysujWartosc = [&](TWzorOpisu AWzor, double AWartosc) {
        const bool niepewna = sigma >= 0 && sigma > _opcje->ProgNiepewnosci() / 100.0 * std::fabs(AWartosc);
        r.RysujTekst(pod, dane.Tekst(AWzor, AWartosc, sigma), czcionka,
                     niepewna ? ZAlfa(KolorNiepewnegoOpisu, AElement->Przezroczystosc()) : kolor);
    };

    if (auto *prostokat = dynamic_cast<TElementProstokat *>(AElement); prostokat && sx != 0 && sy != 0) {
        rysujWartosc(TWO_Pole, netto());
        if (p.Count() == 4) {
            r.RysujTekst(Srodek(p[0], p[1]), dane.Tekst(TWO_Wysokosc, prostokat->ZwrocWysokosc()), czcionka,
                         kolor);
            r.RysujTekst(Srodek(p[0], p[3]), dane.Tekst(TWO_Szerokosc, prostokat->ZwrocSzerokosc()), czcionka,
                         kolor);
        }
    } else if (dynamic_cast<TElementProstaLamana *>(AElement)) {
        // The chain's length: every segment rounded to the centimetre, summed.
        rysujWartosc(TWO_Dlugosc, AElement->ZwrocObwod());
    } else if (p.Count() == 4) {
        rysujWartosc(TWO_Pole, netto());
    } else if (auto *linijka = dynamic_cast<TElementLinijka *>(AElement)) {
        if (p.Count() >= 2)
            rysujWartosc(TWO_Dlugosc, H::DlugoscWMetrach(p[0], p[1], sy, sx));
        // The scale check under the length: green within the allowed
        // deviation, red beyond it.
        if (linijka->WymiarPodany() > 0) {
            const std::optional<double> odchylka = linijka->OdchylkaSprawdzenia();
            const bool zgodny = odchylka && std::fabs(*odchylka) <= TElementLinijka::DopuszczalnaOdchylka;
            const TPoint2 nizej{pod.X, static_cast<float>(pod.Y + (czcionka + 8.0) / r.Skala())};
            r.RysujTekst(nizej, linijka->OpisSprawdzenia(), czcionka,
                         ZAlfa(zgodny ? 0x1B7F3Au : 0xC62828u, AElement->Przezroczystosc()));
        }
    } else if (dynamic_cast<TElementWIelokat *>(AElement)) {
        rysujWartosc(TWO_Pole, netto());
    }

    // The derived quantities, one line each under the value (and under a
    // ruler's scale check).
    if (AElement->WysokoscScian() <= 0 && AElement->Grubosc() <= 0)
        return;
    int wiersz = 1;
    if (const auto *l = dynamic_cast<const TElementLinijka *>(AElement); l && l->WymiarPodany() > 0)
        ++wiersz;
    const auto linia = [&](const QString &ATekst) {
        const TPoint2 p{pod.X, static_cast<float>(pod.Y + wiersz++ * (czcionka + 8.0) / r.Skala())};
        r.RysujTekst(p, ATekst, czcionka, kolor);
    };
    if (TWartoscPochodna sc; PoleScian(*AElement, sc, false))
        linia(QStringLiteral("%1: %2 m2")
                  .arg(CzyOtworSciany(*AElement) ? QCoreApplication::translate("TKontrolerStanu", "otwór")
                                                 : QCoreApplication::translate("TKontrolerStanu", "ściany"),
                       FormatN(sc.Wartosc)));
    if (TWartoscPochodna o; Objetosc(*AElement, netto(), -1, o))
        linia(QCoreApplication::translate("TKontrolerStanu", "objętość: %1 m3").arg(FormatN(o.Wartosc)));
}

bool TKontrolerStanu::CzyAnimacja() const
{
    const TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return false;
    if (stan->Zaznaczony && stan->Zaznaczony->Przezroczystosc() < 255)
        return true;
    if (stan->Plaszczyzna)
        for (const TElement *e : stan->Plaszczyzna->Podelementy())
            if (dynamic_cast<const TElementLinijkaObrotowa *>(e) && e->LiczbaPunktow() == 2)
                return true;
    return false;
}
