/*
 * Holds the values and texts of one tree row and turns them into what the row shows. UstawDane
 * swaps in newly measured data and reports whether the row would read differently, so the caller
 * knows when to repaint. Thumbnails are cut on demand through a small shared cache keyed by node
 * address and version; ZrodloMiniatury supplies the version, and the destructor must remove the
 * node's entry. TekstyWiersza builds the row's lines from any INod, choosing formula, result, unit
 * and uncertainty, and SkrocTekstWartosci fits such a line to a width while keeping its result.
 */
#include "app/TNod.h"

#include "app/BudowaDrzewa.h"
#include "drawing/elements/FormatN.h"

#include <QCoreApplication>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>

namespace {

// The 256 x 256 pictures last asked for (the preview follows the pointer down
// the rows), at most Pojemnosc of them: 256 KB each, so the tree's memory
// does not grow with the drawing. User-interface thread only.
class TPamiecMiniatur256
{
public:
    static constexpr std::size_t Pojemnosc = 32;

    // Returns the cached picture when the version still matches, moving its entry to the front;
    // otherwise cuts a new one and evicts the entry at the back, the one asked for longest ago.
    // The version is compared for equality only, so its size means nothing.
    QImage Daj(const TNod *ANod, const TZrodloMiniatury &AZrodlo)
    {
        if (auto it = _wpisy.find(ANod); it != _wpisy.end()) {
            if (it->second->Wersja == AZrodlo.Wersja) {
                // Splicing moves the list entry without copying it and leaves iterators valid, so
                // the map needs no update.
                _kolejnosc.splice(_kolejnosc.begin(), _kolejnosc, it->second);
                return it->second->Obraz;
            }
            _kolejnosc.erase(it->second);
            _wpisy.erase(it);
        }
        TWpis w{ANod, AZrodlo.Wersja, {}};
        MiniaturaKadru(w.Obraz, AZrodlo.Bitmapa, AZrodlo.Punkty.data(),
                       static_cast<int>(AZrodlo.Punkty.size()), 256);
        _kolejnosc.push_front(std::move(w));
        _wpisy[ANod] = _kolejnosc.begin();
        if (_kolejnosc.size() > Pojemnosc) {
            // The map key is read from the last list entry, so the map must be cleared before
            // pop_back destroys that entry.
            _wpisy.erase(_kolejnosc.back().Nod);
            _kolejnosc.pop_back();
        }
        return _kolejnosc.front().Obraz;
    }

    void Zapomnij(const TNod *ANod)
    {
        if (auto it = _wpisy.find(ANod); it != _wpisy.end()) {
            _kolejnosc.erase(it->second);
            _wpisy.erase(it);
        }
    }

private:
    struct TWpis
    {
        // Used as a key only and not followed, which is why a node has to be forgotten when it
        // dies.
        const TNod *Nod;
        std::uint64_t Wersja;
        QImage Obraz;
    };
    // Most recently used first. List and map describe the same entries: whatever enters or leaves
    // one must do so in the other.
    std::list<TWpis> _kolejnosc;
    std::unordered_map<const TNod *, std::list<TWpis>::iterator> _wpisy;
};

TPamiecMiniatur256 &Pamiec256()
{
    // Never freed: a node may outlive the statics at exit.
    static auto *pamiec = new TPamiecMiniatur256;
    return *pamiec;
}

} // namespace

namespace {
// Two absent values are equal, one absent and one present are not. Numbers are compared exactly,
// so the smallest change counts as a change.
bool TaSamaPochodna(const std::optional<TWartoscPochodna> &A, const std::optional<TWartoscPochodna> &B)
{
    if (!A || !B)
        return !A && !B;
    return A->Wartosc == B->Wartosc && A->Wzor == B->Wzor && A->Niepewnosc == B->Niepewnosc;
}
} // namespace

// A field added to TDaneNodu and shown in a row must be added here too, or UstawDane will drop a
// change in it and the row will keep its old text.
bool TDaneNodu::TeSame(const TDaneNodu &AInne) const
{
    return Nazwa == AInne.Nazwa && Rodzaj == AInne.Rodzaj && Wartosc == AInne.Wartosc &&
           OpisPola == AInne.OpisPola && Obwod == AInne.Obwod && OpisObwodu == AInne.OpisObwodu &&
           Jednostka == AInne.Jednostka && Element == AInne.Element && Wielkosci == AInne.Wielkosci &&
           Odejmowany == AInne.Odejmowany && PlanSkalibrowany == AInne.PlanSkalibrowany &&
           WymiarPodany == AInne.WymiarPodany && OdchylkaSprawdzenia == AInne.OdchylkaSprawdzenia &&
           SprawdzeniaPlanu.Wszystkie == AInne.SprawdzeniaPlanu.Wszystkie &&
           SprawdzeniaPlanu.Nieudane == AInne.SprawdzeniaPlanu.Nieudane && Niepewnosc == AInne.Niepewnosc &&
           WysokoscScian == AInne.WysokoscScian && Grubosc == AInne.Grubosc &&
           OtworSciany == AInne.OtworSciany && TaSamaPochodna(Sciany, AInne.Sciany) &&
           TaSamaPochodna(Objetosc, AInne.Objetosc);
}

TNod::~TNod()
{
    // A later node may be allocated at this address with the same version, and would then be given
    // this node's picture.
    Pamiec256().Zapomnij(this);
}

bool TNod::UstawDane(TDaneNodu ADane)
{
    if (_d.TeSame(ADane))
        return false;
    // The id belongs to the row's place in the tree, not to the measurement, so the node's own
    // number survives the new data.
    ADane.Id = _d.Id;
    _d = std::move(ADane);
    return true;
}

TZrodloMiniatury TNod::ZrodloMiniatury() const
{
    TZrodloMiniatury z;
    // Without an element the source stays empty, but it still gets a version below.
    if (_d.Element)
        z = ::ZrodloMiniatury(*_d.Element);
    // The node's own count tells a changed element, the picture's key a
    // picture that came or was rendered again (a project just opened, a plan
    // straightened anew).
    z.Wersja = _wersja * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(z.Bitmapa.cacheKey());
    return z;
}

QImage TNod::Miniatura() const
{
    return Pamiec256().Daj(this, ZrodloMiniatury());
}

QString INod::WartoscPola() const
{
    return FormatN(Wartosc());
}

QString INod::WartoscObwodu() const
{
    return FormatN(Obwod());
}

// Multiplying instead of dividing keeps a zero value usable. With a threshold of 0.02, a value of
// 20 with sigma 0.5 is uncertain because 0.5 > 0.4; a value of 0 is uncertain with any positive
// sigma. A negative sigma means none and gives false.
bool CzyNiepewny(double AWartosc, double ASigma, double AProg)
{
    return ASigma >= 0 && std::isfinite(ASigma) && ASigma > AProg * std::fabs(AWartosc);
}

QString OpisNiepewnosci(double AWzgledna, double AProg)
{
    // A value of nought with any sigma at all: no percentage to give.
    if (!std::isfinite(AWzgledna))
        return QCoreApplication::translate("TNod", "niepewność > próg %1 % — zmierz dokładniej")
            .arg(FormatN(AProg * 100.0));
    return QCoreApplication::translate("TNod", "niepewność %1 % > próg %2 % — zmierz dokładniej")
        .arg(FormatN(AWzgledna * 100.0), FormatN(AProg * 100.0));
}

TTekstyWiersza TekstyWiersza(const INod &ANod, bool ANiepewnosc, double AProg)
{
    // "formula = value unit", or "value unit" when the formula is the value;
    // with its uncertainty the value is followed by "± sigma".
    const auto tekst = [&](const QString &AOpis, const QString &AWartosc, double ALiczba, bool ANiepewna,
                           const QString &AJednostka) {
        // Niepewnosc() belongs to Wartosc(), so ANiepewna may be true only when ALiczba is that
        // same quantity.
        const QString wartosc = ANiepewna ? WartoscZNiepewnoscia(ALiczba, ANod.Niepewnosc()) : AWartosc;
        return AWartosc != AOpis ? QStringLiteral("%1 = %2 %3").arg(AOpis, wartosc, AJednostka)
                                 : QStringLiteral("%1 %2").arg(ANiepewna ? wartosc : AOpis, AJednostka);
    };
    TTekstyWiersza teksty;
    teksty.Nazwa = ANod.Nazwa();
    // A length stated on the element itself takes precedence; the plan's summary of failed checks
    // is used only when there is none. This comes before the early returns below, so those rows
    // keep their check text.
    if (ANod.WymiarPodany() > 0) {
        const std::optional<double> odchylka = ANod.OdchylkaSprawdzenia();
        teksty.Sprawdzenie = OpisSprawdzenia(ANod.WymiarPodany(), odchylka);
        teksty.SprawdzenieZgodne = odchylka && std::fabs(*odchylka) <= TElementLinijka::DopuszczalnaOdchylka;
    } else if (const TSprawdzeniaPlanu s = ANod.SprawdzeniaPlanu(); s.Nieudane > 0) {
        teksty.Sprawdzenie = QCoreApplication::translate("TNod", "skala: %1 z %2 sprawdzeń poza %3 %")
                                 .arg(s.Nieudane)
                                 .arg(s.Wszystkie)
                                 .arg(FormatN(TElementLinijka::DopuszczalnaOdchylka));
        teksty.SprawdzenieZgodne = false;
    }
    const TNodWielkosci wielkosci = ANod.Wielkosci();
    if (!ANod.PlanSkalibrowany() && ANod.Rodzaj() == TRodzajElementu::Plan) {
        // Nothing measured yet: no formula, no nought to price from.
        teksty.PoleDlugosc = PlanBezWymiarow();
        return teksty;
    }
    if (wielkosci.Zawiera(TNW_Sztuki)) {
        // A count is a whole number of pieces, whatever the plan's calibration.
        teksty.PoleDlugosc = QStringLiteral("%1 %2").arg(ANod.OpisObwodu(), ANod.Jednostka());
        return teksty;
    }
    const bool pole = wielkosci.Zawiera(TNW_Pole);
    const bool zNiepewnoscia = ANiepewnosc && ANod.Niepewnosc() >= 0;
    // A zero value has no relative uncertainty; HUGE_VAL leads OpisNiepewnosci to the wording
    // without a percentage.
    if (CzyNiepewny(ANod.Wartosc(), ANod.Niepewnosc(), AProg))
        teksty.Niepewnosc = OpisNiepewnosci(
            ANod.Wartosc() != 0 ? ANod.Niepewnosc() / std::fabs(ANod.Wartosc()) : HUGE_VAL, AProg);
    if (pole)
        teksty.PoleDlugosc =
            tekst(ANod.OpisPola(), ANod.WartoscPola(), ANod.Wartosc(), zNiepewnoscia, QStringLiteral("m2"));
    // The perimeter gets a line of its own beside an area, without a sigma because the sigma is
    // the area's. Without an area it is the row's main line and may carry it.
    if (wielkosci.Zawiera(TNW_Obowd))
        (pole ? teksty.Obwod : teksty.PoleDlugosc) =
            tekst(ANod.OpisObwodu(), ANod.WartoscObwodu(), ANod.Obwod(), zNiepewnoscia && !pole,
                  QStringLiteral("m"));
    // The derived lines: "formula = value unit", their own sigma when shown.
    const auto pochodna = [&](const QString &APrzedrostek, const TWartoscPochodna &AW,
                              const QString &AJednostka) {
        const QString wartosc = ANiepewnosc && AW.Niepewnosc >= 0
                                    ? WartoscZNiepewnoscia(AW.Wartosc, AW.Niepewnosc)
                                    : FormatN(AW.Wartosc);
        return QStringLiteral("%1: %2 = %3 %4").arg(APrzedrostek, AW.Wzor, wartosc, AJednostka);
    };
    if (const std::optional<TWartoscPochodna> s = ANod.Sciany())
        teksty.Sciany = pochodna(ANod.OtworSciany() ? QCoreApplication::translate("TNod", "otwór")
                                                    : QCoreApplication::translate("TNod", "ściany"),
                                 *s, QStringLiteral("m2"));
    if (const std::optional<TWartoscPochodna> o = ANod.Objetosc())
        teksty.Objetosc = pochodna(QCoreApplication::translate("TNod", "objętość"), *o, QStringLiteral("m3"));
    return teksty;
}

// For "2 * 3 + 4 * 5 = 26 m2" the part from the last " = " is kept whole and only the formula is
// elided. Text without " = " is elided as usual.
QString SkrocTekstWartosci(const QString &ATekst, const QFontMetrics &AMetryka, int ASzerokosc)
{
    if (AMetryka.horizontalAdvance(ATekst) <= ASzerokosc)
        return ATekst;
    // The result is what the user prices from: the formula before it gives
    // way, never a digit of the result itself.
    const qsizetype rownasie = ATekst.lastIndexOf(QStringLiteral(" = "));
    if (rownasie < 0)
        return AMetryka.elidedText(ATekst, Qt::ElideRight, ASzerokosc);
    const QString wynik = ATekst.mid(rownasie);
    const int miejsce = ASzerokosc - AMetryka.horizontalAdvance(wynik);
    // Not even an ellipsis fits before the result, so the line becomes "…= 26 m2" and may be wider
    // than ASzerokosc.
    if (miejsce <= AMetryka.horizontalAdvance(QChar(0x2026)))
        return QChar(0x2026) + wynik.mid(1);
    const QString glowa = AMetryka.elidedText(ATekst.left(rownasie), Qt::ElideRight, miejsce);
    return (glowa.isEmpty() ? QString(QChar(0x2026)) : glowa) + wynik;
}
