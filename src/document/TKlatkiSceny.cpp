#include "document/TKlatkiSceny.h"

#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "persistence/TOpcjeWymiarni.h"
#include "render/TPetlaRysowania.h"

#include <QLocale>
#include <QPainter>

#include <cmath>
#include <type_traits>
#include <typeinfo>

namespace {

// 64-bit FNV-1a over the bytes of every part.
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
            Dodaj(p.X);
            Dodaj(p.Y);
        }
    }
    std::uint64_t Wynik() const { return _h == 0 ? 1 : _h; }

private:
    void Bajty(const void *ADane, size_t AIle)
    {
        const auto *b = static_cast<const unsigned char *>(ADane);
        for (size_t i = 0; i < AIle; ++i) {
            _h ^= b[i];
            _h *= 0x100000001B3ull;
        }
    }
    std::uint64_t _h = 0xCBF29CE484222325ull;
};

// What an element's drawing and its labels read of it.
void DodajElement(THasz &AH, const TElement &AElement)
{
    AH.Dodaj(&AElement);
    AH.Dodaj(typeid(AElement).hash_code());
    AH.Dodaj(*AElement.Punkty());
    AH.Dodaj(AElement.Kolor());
    AH.Dodaj(AElement.Przezroczystosc());
    AH.Dodaj(AElement.ZwrocNazwe());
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
        AH.Dodaj(p->Podelementy().Wersja());
    }
}

bool TeSame(const QTransform &A, const QTransform &B)
{
    return A.m11() == B.m11() && A.m12() == B.m12() && A.m13() == B.m13() && A.m21() == B.m21() &&
           A.m22() == B.m22() && A.m23() == B.m23() && A.m31() == B.m31() && A.m32() == B.m32() &&
           A.m33() == B.m33();
}

} // namespace

TKlatkiSceny::TKlatkiSceny(TKontrolerStanu &AKontroler, std::shared_ptr<IZegar> AZegar)
    : _kontroler(AKontroler), _zegar(AZegar ? std::move(AZegar) : std::make_shared<TZegarSystemowy>())
{
}

std::uint64_t TKlatkiSceny::KluczSceny(const TKontrolerStanu &AKontroler)
{
    const TStanWidoku *stan = AKontroler.AktualnyStan();
    if (!stan)
        return 0;
    THasz h;
    h.Dodaj(stan);
    h.Dodaj(stan->Bitmapa.cacheKey());
    h.Dodaj(stan->Zaznaczony);
    h.Dodaj(stan->ElementPunktu);
    h.Dodaj(stan->IndeksPunktu);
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
    if (const TElementPlaszczyzna *plan = stan->Plaszczyzna) {
        DodajElement(h, *plan);
        for (const TElement *e : plan->Podelementy())
            DodajElement(h, *e);
    }
    return h.Wynik();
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
    return QTransform(c, s, -s, c, static_cast<double>(p.Poczatek.X) + p.Przesuniecie.X,
                      static_cast<double>(p.Poczatek.Y) + p.Przesuniecie.Y);
}

void TKlatkiSceny::Zapomnij()
{
    _obraz = QImage();
    _klucz = 0;
}

bool TKlatkiSceny::CzyPasuje(std::uint64_t AKlucz, const QTransform &AMapowanie, QSize ARozmiar) const
{
    if (_obraz.isNull() || _obraz.size() != ARozmiar || AKlucz == 0 || TeSame(AMapowanie, _mapowanie))
        return false;
    // A levelling turn changes the drawing's points together with its view:
    // on screen the whole scene only turns about the ruler.
    const auto &obrot = _kontroler.OstatniObrot();
    if (AKlucz != _klucz && !(obrot.Przed == _klucz && obrot.Po == AKlucz))
        return false;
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
    // lies at an offset in the window's buffer).
    const QTransform urzadzenie = APlotno.deviceTransform();
    const bool prosto = urzadzenie.type() <= QTransform::TxTranslate &&
                        urzadzenie.dx() == std::round(urzadzenie.dx()) &&
                        urzadzenie.dy() == std::round(urzadzenie.dy());
    const std::uint64_t klucz = prosto ? KluczSceny(_kontroler) : 0;
    const TStanWidoku *stan = _kontroler.AktualnyStan();
    // While something is drawn or dragged the frame follows the pointer.
    const bool edycja = !stan || (stan->Tryb >= 1 && stan->Tryb <= 3);
    // Nothing has changed since the last full frame (the pointer moved over
    // the drawing, the window was uncovered): it is shown again as it is.
    if (!edycja && klucz != 0 && klucz == _klucz && !_obraz.isNull() && _obraz.size() == ARozmiar &&
        TeSame(mapowanie, _mapowanie)) {
        ++_powtorzone;
        APlotno.drawImage(QPoint(0, 0), _obraz);
        return 0;
    }
    if (!edycja && teraz - _odKiedy < SpoczynekNs && CzyPasuje(klucz, mapowanie, ARozmiar)) {
        ++_szybkie;
        APlotno.save();
        APlotno.fillRect(QRect(QPoint(0, 0), ARozmiar), ATlo);
        const QTransform ruch = _mapowanie.inverted() * mapowanie;
        APlotno.setTransform(ruch, true);
        // A zoom is smoothed; a turned frame is resampled to the nearest pixel,
        // which costs a fraction of smoothing and shows for a moment only.
        APlotno.setRenderHint(QPainter::SmoothPixmapTransform, ruch.type() <= QTransform::TxScale);
        APlotno.drawImage(QPointF(0, 0), _obraz);
        APlotno.restore();
        return _odKiedy + SpoczynekNs;
    }

    ++_pelne;
    if (!prosto) {
        // A scaled device (a high-density screen) is drawn as it is, not kept.
        APlotno.fillRect(QRect(QPoint(0, 0), ARozmiar), ATlo);
        _kontroler.RysujScene(APlotno, true);
        Zapomnij();
        return 0;
    }
    if (_obraz.size() != ARozmiar)
        _obraz = QImage(ARozmiar, QImage::Format_ARGB32_Premultiplied);
    _obraz.fill(ATlo);
    {
        QPainter p(&_obraz);
        _kontroler.RysujScene(p, true);
    }
    APlotno.drawImage(QPoint(0, 0), _obraz);
    _mapowanie = mapowanie;
    _klucz = klucz;
    return 0;
}
