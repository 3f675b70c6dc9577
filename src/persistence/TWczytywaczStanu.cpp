#include "persistence/TWczytywaczStanu.h"

#include "drawing/elements/NiepewnoscElementu.h"
#include "drawing/elements/TElementLicznik.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TStanPodgladu.h"
#include "persistence/PlikiTekstowe.h"
#include "persistence/TZapisywaczStanu.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using nlohmann::ordered_json;

namespace {

// Where a value stands in the document, for the error message:
// "Plaszczyzna.Podelementy[2].Punkty[0].X".
QString Sciezka(const QString &ARodzic, const QString &AKlucz)
{
    return ARodzic.isEmpty() ? AKlucz : ARodzic + QLatin1Char('.') + AKlucz;
}

QString Element(const QString &ATablica, size_t AIndeks)
{
    return QStringLiteral("%1[%2]").arg(ATablica).arg(AIndeks);
}

[[noreturn]] void BrakKlucza(const QString &AKlucz, const QString &ASciezka)
{
    throw EBladStanu(
        QCoreApplication::translate("TWczytywaczStanu", "Błąd danych rysunku: brak klucza „%1” (%2)")
            .arg(AKlucz, ASciezka));
}

[[noreturn]] void ZlyTyp(const QString &AKlucz, const QString &ASciezka, const QString &AOczekiwany)
{
    throw EBladStanu(
        QCoreApplication::translate("TWczytywaczStanu",
                                    "Błąd danych rysunku: klucz „%1” ma zły typ, oczekiwano: %3 (%2)")
            .arg(AKlucz, ASciezka, AOczekiwany));
}

[[noreturn]] void PozaZakresem(const QString &AKlucz, const QString &ASciezka)
{
    throw EBladStanu(QCoreApplication::translate(
                         "TWczytywaczStanu", "Błąd danych rysunku: klucz „%1” ma wartość spoza zakresu (%2)")
                         .arg(AKlucz, ASciezka));
}

// A value together with where it stands: its parent and its key or index.
// The key and the full path, for messages, are spelt out only when a message
// needs them; a value never outlives its parent (each is a parameter or a
// local of a call below its parent's).
struct TWartosc
{
    const ordered_json &J;
    const TWartosc *Rodzic = nullptr;
    const char *Nazwa = nullptr; // the key in the parent object, or none
    size_t Indeks = 0;           // the index in the parent array, when Nazwa is none
    bool WTablicy = false;

    QString Klucz() const
    {
        if (WTablicy)
            return ::Element(Rodzic->Klucz(), Indeks);
        return Nazwa ? QString(QLatin1String(Nazwa)) : QString();
    }
    QString Sciezka() const
    {
        if (WTablicy)
            return ::Element(Rodzic->Sciezka(), Indeks);
        if (!Nazwa)
            return {};
        return ::Sciezka(Rodzic ? Rodzic->Sciezka() : QString(), QLatin1String(Nazwa));
    }

    TWartosc Pole(const char *ANazwa) const
    {
        const auto it = J.find(ANazwa);
        // A key set to null counts as missing, like a key that is not there.
        if (it == J.end() || it->is_null()) {
            const TWartosc brak{J, this, ANazwa};
            BrakKlucza(brak.Klucz(), brak.Sciezka());
        }
        return {*it, this, ANazwa};
    }
    // Null when the key is missing or null.
    const ordered_json *Opcjonalne(const char *ANazwa) const
    {
        const auto it = J.find(ANazwa);
        return it == J.end() || it->is_null() ? nullptr : &*it;
    }
    // A value found with Opcjonalne, with its key and path.
    TWartosc Przy(const ordered_json &AJ, const char *ANazwa) const { return {AJ, this, ANazwa}; }

    const TWartosc &Obiekt() const
    {
        if (!J.is_object())
            ZlyTyp(Klucz(), Sciezka(), QStringLiteral("obiekt"));
        return *this;
    }
    const TWartosc &Tablica() const
    {
        if (!J.is_array())
            ZlyTyp(Klucz(), Sciezka(), QStringLiteral("tablica"));
        return *this;
    }
    TWartosc Pozycja(size_t AIndeks) const { return {J[AIndeks], this, nullptr, AIndeks, true}; }

    // Any JSON number, which must be finite (the parser already refuses
    // literals beyond the double range; a number is never NaN).
    double Liczba() const
    {
        if (!J.is_number())
            ZlyTyp(Klucz(), Sciezka(), QStringLiteral("liczba"));
        const double d = J.get<double>();
        if (!std::isfinite(d))
            PozaZakresem(Klucz(), Sciezka());
        return d;
    }
    // A coordinate: a double that would overflow a single (1e300 is a fine
    // double but an infinite single) is refused, so no infinity reaches a point.
    float Pojedyncza() const
    {
        const double d = Liczba();
        if (std::fabs(d) > static_cast<double>(FLT_MAX))
            PozaZakresem(Klucz(), Sciezka());
        return static_cast<float>(d);
    }
    std::int64_t Calkowita(std::int64_t AMin, std::int64_t AMax) const
    {
        if (!J.is_number_integer())
            ZlyTyp(Klucz(), Sciezka(), QCoreApplication::translate("TWczytywaczStanu", "liczba całkowita"));
        if (J.is_number_unsigned()) {
            const auto u = J.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(AMax))
                PozaZakresem(Klucz(), Sciezka());
            return static_cast<std::int64_t>(u);
        }
        const auto i = J.get<std::int64_t>();
        if (i < AMin || i > AMax)
            PozaZakresem(Klucz(), Sciezka());
        return i;
    }
    bool Logiczna() const
    {
        if (!J.is_boolean())
            ZlyTyp(Klucz(), Sciezka(), QCoreApplication::translate("TWczytywaczStanu", "wartość logiczna"));
        return J.get<bool>();
    }
    QString Tekst() const
    {
        if (!J.is_string())
            ZlyTyp(Klucz(), Sciezka(), QStringLiteral("tekst"));
        return QString::fromStdString(J.get_ref<const std::string &>());
    }
    TPoint2 Punkt() const
    {
        Obiekt();
        return {Pole("X").Pojedyncza(), Pole("Y").Pojedyncza()};
    }
    std::vector<TPoint2> Punkty() const
    {
        Tablica();
        if (J.size() > size_t(TWczytywaczStanu::MaksymalnaLiczbaPunktow))
            throw EBladStanu(QCoreApplication::translate(
                                 "TWczytywaczStanu",
                                 "Błąd danych rysunku: element ma %1 punktów, a może mieć najwyżej %2 (%3)")
                                 .arg(J.size())
                                 .arg(TWczytywaczStanu::MaksymalnaLiczbaPunktow)
                                 .arg(Sciezka()));
        std::vector<TPoint2> punkty;
        punkty.reserve(J.size());
        for (size_t i = 0; i < J.size(); ++i)
            punkty.push_back(Pozycja(i).Punkt());
        return punkty;
    }
};

std::uint8_t Bajt(const TWartosc &AWartosc)
{
    return static_cast<std::uint8_t>(AWartosc.Calkowita(0, 255));
}

// Colours are written as unsigned 32-bit integers; a signed 32-bit form of the
// same bits is taken as well.
std::uint32_t Kolor(const TWartosc &AWartosc)
{
    return static_cast<std::uint32_t>(AWartosc.Calkowita(std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::uint32_t>::max()));
}

void DodajPunkty(TElement &AElement, const std::vector<TPoint2> &APunkty)
{
    for (const TPoint2 &p : APunkty)
        AElement.Punkty()->Add(p);
}

// Name, colour and points. The name read replaces the automatic one that the
// constructor gave.
void WspolneKlucze(TElement &AElement, const TWartosc &AObiekt)
{
    const QString nazwa = AObiekt.Pole("Nazwa").Tekst();
    const std::uint32_t kolor = Kolor(AObiekt.Pole("Kolor"));
    const std::vector<TPoint2> punkty = AObiekt.Pole("Punkty").Punkty();
    AElement.UstawNazwe(nazwa);
    AElement.UstawKolor(kolor);
    DodajPunkty(AElement, punkty);
    // Written only where some point differs from the default; without it
    // every point has the default (a click at 1:1 on a photo).
    if (const ordered_json *n = AObiekt.Opcjonalne("Niepewnosci")) {
        const TWartosc tablica = AObiekt.Przy(*n, "Niepewnosci");
        tablica.Tablica();
        if (n->size() != punkty.size())
            throw EBladStanu(QCoreApplication::translate(
                                 "TWczytywaczStanu", "Błąd danych rysunku: %1 niepewności na %2 punktów (%3)")
                                 .arg(n->size())
                                 .arg(punkty.size())
                                 .arg(tablica.Sciezka()));
        // Older files kept half a screen pixel at the zoom of the click, never
        // under half a picture pixel, and nothing of the picture: that zoom
        // with the present click model and a photo's one-pixel blur.
        const ordered_json *model = AObiekt.Opcjonalne("ModelNiepewnosci");
        const bool stary =
            !model || AObiekt.Przy(*model, "ModelNiepewnosci").Calkowita(0, 1000) < ModelNiepewnosci;
        std::vector<float> sigmy;
        sigmy.reserve(n->size());
        for (size_t i = 0; i < n->size(); ++i) {
            const float s = tablica.Pozycja(i).Pojedyncza();
            sigmy.push_back(stary ? SigmaZeStaregoModelu(s) : s);
        }
        AElement.Punkty()->UstawNiepewnosci(std::move(sigmy));
    }
    if (const ordered_json *w = AObiekt.Opcjonalne("WysokoscScian"))
        AElement.UstawWysokoscScian(AObiekt.Przy(*w, "WysokoscScian").Liczba());
    if (const ordered_json *g = AObiekt.Opcjonalne("Grubosc"))
        AElement.UstawGrubosc(AObiekt.Przy(*g, "Grubosc").Liczba());
    if (const ordered_json *o = AObiekt.Opcjonalne("OdejmujOdScian"))
        AElement.UstawOdejmujOdScian(AObiekt.Przy(*o, "OdejmujOdScian").Logiczna());
}

void KluczePola(TElementWIelokat &AElement, const TWartosc &AObiekt)
{
    WspolneKlucze(AElement, AObiekt);
    AElement.UstawOdejmujMnie(AObiekt.Pole("OdejmujMnie").Logiczna());
}

std::unique_ptr<TElementLinijkaKalibracyjna> LinijkaKalibracyjna(TElement *ARodzic, const TWartosc &AObiekt)
{
    AObiekt.Obiekt();
    auto linijka = std::make_unique<TElementLinijkaKalibracyjna>(ARodzic);
    WspolneKlucze(*linijka, AObiekt);
    linijka->UstawTypLinijki(Bajt(AObiekt.Pole("TypLinijki")));
    linijka->UstawWartosc(AObiekt.Pole("Wartosc").Punkt());
    return linijka;
}

template <class T> std::unique_ptr<TElement> Prosty(TElement *ARodzic, const TWartosc &AObiekt)
{
    auto element = std::make_unique<T>(ARodzic);
    WspolneKlucze(*element, AObiekt);
    return element;
}

template <class T> std::unique_ptr<TElement> Powierzchnia(TElement *ARodzic, const TWartosc &AObiekt)
{
    auto element = std::make_unique<T>(ARodzic);
    KluczePola(*element, AObiekt);
    return element;
}

// One element by its kind code; nothing for kinds that are not single elements.
// Inside a plan's list calibration rulers are skipped too: a plan keeps them
// under their own keys.
std::unique_ptr<TElement> CzytajElement(TElement *ARodzic, const TWartosc &AObiekt, bool AWPlanie)
{
    AObiekt.Obiekt();
    const std::int64_t typ = AObiekt.Pole("Typ").Calkowita(std::numeric_limits<std::int64_t>::min(),
                                                           std::numeric_limits<std::int64_t>::max());
    switch (typ) {
    case TTO_Linijka: {
        auto linijka = std::make_unique<TElementLinijka>(ARodzic);
        WspolneKlucze(*linijka, AObiekt);
        if (const ordered_json *w = AObiekt.Opcjonalne("WymiarPodany"))
            linijka->UstawWymiarPodany(AObiekt.Przy(*w, "WymiarPodany").Liczba());
        return linijka;
    }
    case TTO_LinijkaKalibracyjna:
        if (AWPlanie)
            return nullptr;
        return LinijkaKalibracyjna(ARodzic, AObiekt);
    case TTO_Prostokat:
        return Powierzchnia<TElementProstokat>(ARodzic, AObiekt);
    case TTO_Wielokat:
        return Powierzchnia<TElementWIelokat>(ARodzic, AObiekt);
    case TTO_LinijkaObrotowa: {
        auto linijka =
            std::make_unique<TElementLinijkaObrotowa>(ARodzic, Bajt(AObiekt.Pole("TypLinijkiObrotowej")));
        WspolneKlucze(*linijka, AObiekt);
        // The target point and the sweep are not stored: they follow from the points.
        linijka->PrzeliczCel();
        return linijka;
    }
    case TTO_Lamana:
        return Prosty<TElementProstaLamana>(ARodzic, AObiekt);
    case TTO_Licznik:
        return Prosty<TElementLicznik>(ARodzic, AObiekt);
    default:
        return nullptr;
    }
}

// A plan with its calibration rulers, its corner rectangle and its figures.
// Nested plans are not here: they come with their own view states.
// OFigury: the element of every "Podelementy" entry, null where it was skipped.
std::unique_ptr<TElementPlaszczyzna> CzytajPlan(TElement *ARodzic, std::unique_ptr<TStanWidoku> AStan,
                                                const TWartosc &AObiekt, std::vector<TElement *> &OFigury)
{
    AObiekt.Obiekt();
    auto plan = std::make_unique<TElementPlaszczyzna>(ARodzic, std::move(AStan));
    KluczePola(*plan, AObiekt);
    if (const ordered_json *h = AObiekt.Opcjonalne("LinijkaH"))
        plan->UstawLinijkeH(LinijkaKalibracyjna(plan.get(), AObiekt.Przy(*h, "LinijkaH")));
    if (const ordered_json *v = AObiekt.Opcjonalne("LinijkaV"))
        plan->UstawLinijkeV(LinijkaKalibracyjna(plan.get(), AObiekt.Przy(*v, "LinijkaV")));
    const std::vector<TPoint2> naroza = AObiekt.Pole("PunktyPrzeksztalcenia").Punkty();
    TListaPunktow &prostokat = *plan->Przeksztalcenie().Punkty();
    prostokat.Clear();
    for (const TPoint2 &p : naroza)
        prostokat.Add(p);
    const TWartosc podelementy = AObiekt.Pole("Podelementy");
    podelementy.Tablica();
    OFigury.clear();
    OFigury.reserve(podelementy.J.size());
    for (size_t i = 0; i < podelementy.J.size(); ++i) {
        auto element = CzytajElement(plan.get(), podelementy.Pozycja(i), true);
        OFigury.push_back(element ? plan->Podelementy().Add(std::move(element)) : nullptr);
    }
    return plan;
}

// Puts the plan's children into the order its "Kolejnosc" stored. A list that
// does not fit what was read (an older writer, a hand-edited file) leaves the
// order as read: figures, then nested plans, rulers where they were attached.
void UstawKolejnosc(TElementPlaszczyzna &APlan, const TWartosc &AObiekt,
                    const std::vector<TElement *> &AFigury, const std::vector<TElement *> &APlany)
{
    const ordered_json *kolejnosc = AObiekt.Opcjonalne("Kolejnosc");
    if (!kolejnosc || !kolejnosc->is_array())
        return;
    std::vector<TElement *> cel;
    cel.reserve(kolejnosc->size());
    size_t figura = 0, plan = 0;
    bool h = false, v = false;
    for (const ordered_json &kod : *kolejnosc) {
        if (!kod.is_number_integer())
            return;
        switch (kod.get<std::int64_t>()) {
        case TKS_Podelement:
            if (figura >= AFigury.size())
                return;
            if (TElement *e = AFigury[figura++])
                cel.push_back(e);
            break;
        case TKS_Plan:
            if (plan >= APlany.size())
                return;
            cel.push_back(APlany[plan++]);
            break;
        case TKS_LinijkaH:
            if (h || !APlan.LinijkaH())
                return;
            h = true;
            cel.push_back(APlan.LinijkaH());
            break;
        case TKS_LinijkaV:
            if (v || !APlan.LinijkaV())
                return;
            v = true;
            cel.push_back(APlan.LinijkaV());
            break;
        default:
            return;
        }
    }
    TListaElementow &lista = APlan.Podelementy();
    if (figura != AFigury.size() || plan != APlany.size() || h != (APlan.LinijkaH() != nullptr) ||
        v != (APlan.LinijkaV() != nullptr) || static_cast<int>(cel.size()) != lista.Count())
        return;
    // Each element is brought forward to its place; what stands there already
    // costs nothing, so a list read in order is not touched.
    for (int i = 0; i < lista.Count(); ++i) {
        if (lista[i] == cel[static_cast<size_t>(i)])
            continue;
        int z = i + 1;
        while (z < lista.Count() && lista[z] != cel[static_cast<size_t>(i)])
            ++z;
        if (z == lista.Count())
            return;
        lista.Move(z, i);
    }
}

// A view state and, recursively, the view states of its nested plans. The
// result is the view's plan, which owns the view state.
std::unique_ptr<TElementPlaszczyzna> CzytajStanWidoku(TElement *ARodzic, const TWartosc &AObiekt,
                                                      int AGlebokosc)
{
    AObiekt.Obiekt();
    auto stan = std::make_unique<TStanWidoku>();
    const TWartosc podglad = AObiekt.Pole("StanPodgladu");
    podglad.Obiekt();
    stan->StanPodgladu->Przesuniecie = podglad.Pole("Przesuniecie").Punkt();
    stan->StanPodgladu->Skala = podglad.Pole("Skala").Liczba();
    stan->StanPodgladu->Rotacja = podglad.Pole("Rotacja").Liczba();

    std::vector<TElement *> figury;
    const TWartosc obiektPlanu = AObiekt.Pole("Plaszczyzna");
    auto plan = CzytajPlan(ARodzic, std::move(stan), obiektPlanu, figury);
    if (const ordered_json *g = AObiekt.Opcjonalne("GestoscSiatki"))
        plan->StanWidoku().GestoscSiatki = AObiekt.Przy(*g, "GestoscSiatki").Liczba();

    const TWartosc podStany = AObiekt.Pole("PodStany");
    podStany.Tablica();
    if (!podStany.J.empty() && AGlebokosc >= TWczytywaczStanu::MaksymalneZagniezdzenie)
        throw EBladStanu(QCoreApplication::translate(
                             "TWczytywaczStanu",
                             "Błąd danych rysunku: plany zagnieżdżone zbyt głęboko, najwyżej %1 poziomy (%2)")
                             .arg(TWczytywaczStanu::MaksymalneZagniezdzenie)
                             .arg(podStany.Sciezka()));
    std::vector<TElement *> plany;
    plany.reserve(podStany.J.size());
    for (size_t i = 0; i < podStany.J.size(); ++i)
        plany.push_back(
            plan->Podelementy().Add(CzytajStanWidoku(plan.get(), podStany.Pozycja(i), AGlebokosc + 1)));
    UstawKolejnosc(*plan, obiektPlanu, figury, plany);
    return plan;
}

// Parses into a document while keeping track of where the parser stands, so
// that a number too large for any field ("1e999") is reported with its key
// like every other damaged value. Everything else is the library's own DOM
// builder.
class TParserZeSciezka
{
public:
    using number_integer_t = ordered_json::number_integer_t;
    using number_unsigned_t = ordered_json::number_unsigned_t;
    using number_float_t = ordered_json::number_float_t;
    using string_t = ordered_json::string_t;
    using binary_t = ordered_json::binary_t;

    explicit TParserZeSciezka(ordered_json &ADokument) : _dom(ADokument, true) {}

    bool null() { return Wartosc() && _dom.null(); }
    bool boolean(bool AWartosc) { return Wartosc() && _dom.boolean(AWartosc); }
    bool number_integer(number_integer_t AWartosc) { return Wartosc() && _dom.number_integer(AWartosc); }
    bool number_unsigned(number_unsigned_t AWartosc) { return Wartosc() && _dom.number_unsigned(AWartosc); }
    bool number_float(number_float_t AWartosc, const string_t &ATekst)
    {
        return Wartosc() && _dom.number_float(AWartosc, ATekst);
    }
    bool string(string_t &AWartosc) { return Wartosc() && _dom.string(AWartosc); }
    bool binary(binary_t &AWartosc) { return Wartosc() && _dom.binary(AWartosc); }
    bool start_object(std::size_t ARozmiar)
    {
        Wartosc();
        _stos.push_back({false, {}, 0});
        return _dom.start_object(ARozmiar);
    }
    bool key(string_t &AKlucz)
    {
        _stos.back().Klucz = AKlucz;
        return _dom.key(AKlucz);
    }
    bool end_object()
    {
        _stos.pop_back();
        return _dom.end_object();
    }
    bool start_array(std::size_t ARozmiar)
    {
        Wartosc();
        _stos.push_back({true, {}, 0});
        return _dom.start_array(ARozmiar);
    }
    bool end_array()
    {
        _stos.pop_back();
        return _dom.end_array();
    }
    template <class TWyjatek> bool parse_error(std::size_t, const std::string &, const TWyjatek &AWyjatek)
    {
        // 406: a number literal beyond the range of a double.
        if (AWyjatek.id == 406 && !_stos.empty()) {
            // "Plaszczyzna", "Punkty[0]", "X": an array position joins the key before it.
            QStringList czesci;
            for (size_t i = 0; i < _stos.size(); ++i) {
                const TPoziom &p = _stos[i];
                if (!p.Tablica) {
                    czesci.append(QString::fromStdString(p.Klucz));
                    continue;
                }
                // The failing number of the innermost array has not been counted
                // yet; every outer array already counts the value being read.
                const size_t indeks = i + 1 == _stos.size() ? p.Licznik : p.Licznik - 1;
                const QString poprzedni = czesci.isEmpty() ? QString() : czesci.takeLast();
                czesci.append(::Element(poprzedni, indeks));
            }
            PozaZakresem(czesci.last(), czesci.join(QLatin1Char('.')));
        }
        throw EBladStanu(
            QCoreApplication::translate("TWczytywaczStanu",
                                        "Błąd danych rysunku: to nie jest poprawny dokument JSON (%1)")
                .arg(QString::fromUtf8(AWyjatek.what())));
    }

private:
    struct TPoziom
    {
        bool Tablica;
        std::string Klucz;
        size_t Licznik;
    };

    // A value starts: inside an array it takes the next position.
    bool Wartosc()
    {
        if (!_stos.empty() && _stos.back().Tablica)
            ++_stos.back().Licznik;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<ordered_json> _dom;
    std::vector<TPoziom> _stos;
};

// A first pass over the text that builds nothing: what the parsed document
// would take in memory, allocation by allocation as the library lays it out
// (a value is 16 bytes in its parent's buffer, an object member 48, every
// container and every text a block of its own, buffers growing by doubling).
// Text of a real drawing parses to seven to ten times its size (a point is a
// small object of its own, and whole-number points are the densest text);
// junk such as "["","",...]" or "[{"":0},...]" would take sixteen to twenty
// times or more, and is refused before it is built.
class TSzacunekPamieci
{
public:
    using number_integer_t = ordered_json::number_integer_t;
    using number_unsigned_t = ordered_json::number_unsigned_t;
    using number_float_t = ordered_json::number_float_t;
    using string_t = ordered_json::string_t;
    using binary_t = ordered_json::binary_t;

    explicit TSzacunekPamieci(std::uint64_t AGranica) : _granica(AGranica) {}

    bool null() { return Wartosc(0); }
    bool boolean(bool) { return Wartosc(0); }
    bool number_integer(number_integer_t) { return Wartosc(0); }
    bool number_unsigned(number_unsigned_t) { return Wartosc(0); }
    bool number_float(number_float_t, const string_t &) { return Wartosc(0); }
    bool string(string_t &AWartosc) { return Wartosc(Blok(32) + Tekst(AWartosc)); }
    bool binary(binary_t &AWartosc) { return Wartosc(Blok(24) + Blok(AWartosc.size())); }
    bool start_object(std::size_t) { return Otworz(); }
    bool key(string_t &AKlucz) { return Dodaj(Tekst(AKlucz)); }
    bool end_object() { return Zamknij(48); }
    bool start_array(std::size_t) { return Otworz(); }
    bool end_array() { return Zamknij(16); }
    template <class TWyjatek> bool parse_error(std::size_t, const std::string &, const TWyjatek &)
    {
        // The real parse reports it, with its place; what came before it was
        // counted and found small enough.
        return false;
    }

    bool ZaDuzo() const { return _zaDuzo; }
    bool ZaGleboko() const { return _zaGleboko; }
    std::uint64_t Bajty() const { return _bajty; }

private:
    // A container opens; the parser itself keeps no stack of ours, but the
    // document built afterwards is walked and copied by code that would
    // follow a deep nesting all the way down.
    bool Otworz()
    {
        if (!Wartosc(Blok(24)))
            return false;
        if (_liczniki.size() >= size_t(TWczytywaczStanu::MaksymalneZagniezdzenieJson)) {
            _zaGleboko = true;
            return false;
        }
        _liczniki.push_back(0);
        return true;
    }

    // A heap block of AIle bytes as the allocator hands it out.
    static std::uint64_t Blok(std::uint64_t AIle)
    {
        return std::max<std::uint64_t>(32, (AIle + 8 + 15) / 16 * 16);
    }
    // Short texts live inside the string object itself.
    static std::uint64_t Tekst(const string_t &ATekst)
    {
        return ATekst.size() > 15 ? Blok(ATekst.size() + 1) : 0;
    }

    bool Dodaj(std::uint64_t AIle)
    {
        _bajty += AIle;
        _zaDuzo = _bajty > _granica;
        return !_zaDuzo;
    }
    bool Wartosc(std::uint64_t AIle)
    {
        if (!_liczniki.empty())
            ++_liczniki.back();
        return Dodaj(AIle);
    }
    // The container's buffer: its members, rounded up to the doubling step.
    bool Zamknij(std::uint64_t ARozmiar)
    {
        const std::uint64_t n = _liczniki.back();
        _liczniki.pop_back();
        return n == 0 || Dodaj(Blok(std::bit_ceil(n) * ARozmiar));
    }

    std::uint64_t _granica;
    std::uint64_t _bajty = 16;
    bool _zaDuzo = false;
    bool _zaGleboko = false;
    std::vector<std::uint64_t> _liczniki;
};

} // namespace

TWczytywaczStanu::TWczytywaczStanu(QByteArray ADane) : _dane(UsunBom(ADane)) {}

std::unique_ptr<TElementPlaszczyzna> TWczytywaczStanu::ZwrocStan() const
{
    // Before anything is built: a document that would take more than a few
    // times its size once parsed is not a drawing this program wrote.
    const auto rozmiar = static_cast<std::uint64_t>(_dane.size());
    TSzacunekPamieci szacunek(rozmiar * NajwiecejPamieciNaBajt + (std::uint64_t(1) << 20));
    ordered_json::sax_parse(_dane.constBegin(), _dane.constEnd(), &szacunek);
    if (szacunek.ZaDuzo())
        throw EBladStanu(QCoreApplication::translate(
                             "TWczytywaczStanu",
                             "Błąd danych rysunku: dokument ma budowę, jakiej nie ma żaden rysunek "
                             "(po wczytaniu zająłby ponad %1 MB pamięci przy %2 MB tekstu)")
                             .arg(szacunek.Bajty() >> 20)
                             .arg((rozmiar + (1 << 20) - 1) >> 20));
    if (szacunek.ZaGleboko())
        throw EBladStanu(
            QCoreApplication::translate("TWczytywaczStanu",
                                        "Błąd danych rysunku: dokument zagnieżdżony głębiej niż %1 poziomów "
                                        "(plany zagnieżdżone zbyt głęboko)")
                .arg(TWczytywaczStanu::MaksymalneZagniezdzenieJson));
    ordered_json dokument;
    TParserZeSciezka parser(dokument);
    ordered_json::sax_parse(_dane.constBegin(), _dane.constEnd(), &parser);
    if (!dokument.is_object())
        throw EBladStanu(QCoreApplication::translate(
            "TWczytywaczStanu", "Błąd danych rysunku: dokument nie jest obiektem stanu widoku"));
    // A newer document may hold what this reader would silently drop; the
    // user keeps the file and hears why it did not open.
    const TWartosc korzen{dokument};
    if (const ordered_json *wersja = korzen.Opcjonalne("WersjaFormatu")) {
        const double numer = korzen.Przy(*wersja, "WersjaFormatu").Liczba();
        if (numer > TZapisywaczStanu::WersjaFormatu)
            throw EBladStanu(QCoreApplication::translate(
                                 "TWczytywaczStanu", "Rysunek zapisano nowszą wersją programu (format %1, "
                                                     "ta wersja czyta formaty do %2): zaktualizuj program, "
                                                     "żeby go otworzyć")
                                 .arg(numer)
                                 .arg(TZapisywaczStanu::WersjaFormatu));
    }
    return CzytajStanWidoku(nullptr, korzen, 0);
}

std::unique_ptr<TElement> TWczytywaczStanu::ZwrocElement(TElement *ARodzic, const ordered_json &ADane) const
{
    if (!ADane.is_object())
        throw EBladStanu(QCoreApplication::translate("TWczytywaczStanu",
                                                     "Błąd danych rysunku: element nie jest obiektem"));
    return CzytajElement(ARodzic, TWartosc{ADane}, false);
}
