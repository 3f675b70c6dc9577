#include "persistence/TZapisywaczStanu.h"

#include <QCoreApplication>

#include "drawing/elements/NiepewnoscElementu.h"
#include "drawing/elements/TElementLicznik.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TStanPodgladu.h"

#include <charconv>
#include <cmath>
#include <vector>

using nlohmann::ordered_json;

namespace {

// A text that could not be read back must never be written: a save that
// "succeeds" with null in place of a number loses the drawing at the next load.
double Skonczona(double AWartosc, const char *AKlucz)
{
    if (!std::isfinite(AWartosc))
        throw EBlad(
            QCoreApplication::translate("TZapisywaczStanu",
                                        "Nie można zapisać rysunku: wartość „%1” nie jest liczbą skończoną")
                .arg(QLatin1String(AKlucz)));
    return AWartosc;
}

// A single-precision coordinate as the shortest decimal that reads back to the
// same single, so the text stays short ("0.1", not "0.10000000149011612") and
// write -> read -> write repeats it exactly.
double JakoLiczba(float AWartosc, const char *AKlucz)
{
    Skonczona(AWartosc, AKlucz);
    char bufor[64];
    const auto wynik = std::to_chars(bufor, bufor + sizeof bufor, AWartosc);
    double d = 0;
    if (wynik.ec == std::errc() && std::from_chars(bufor, wynik.ptr, d).ec == std::errc() &&
        static_cast<float>(d) == AWartosc)
        return d;
    return static_cast<double>(AWartosc);
}

ordered_json Punkt(TPoint2 APunkt)
{
    ordered_json p = ordered_json::object();
    p["X"] = JakoLiczba(APunkt.X, "X");
    p["Y"] = JakoLiczba(APunkt.Y, "Y");
    return p;
}

ordered_json Punkty(const std::vector<TPoint2> &APunkty)
{
    ordered_json tablica = ordered_json::array();
    for (const TPoint2 &p : APunkty)
        tablica.push_back(Punkt(p));
    return tablica;
}

// ---- the copy

TKopiaElementu KopiaElementu(const TElement &AElement);

// Name, colour and points: every element object starts with these.
TKopiaElementu KopiaWspolna(const TElement &AElement, TTypObiektu ATyp)
{
    TKopiaElementu k;
    k.Typ = ATyp;
    k.Nazwa = AElement.ZwrocNazwe();
    k.Kolor = AElement.Kolor();
    k.Punkty = AElement.Punkty()->Punkty();
    k.Niepewnosci = AElement.Punkty()->Niepewnosci();
    k.WysokoscScian = AElement.WysokoscScian();
    k.Grubosc = AElement.Grubosc();
    k.OdejmujOdScian = AElement.OdejmujOdScian();
    return k;
}

TKopiaElementu KopiaPlanu(const TElementPlaszczyzna &AElement)
{
    TKopiaElementu k = KopiaWspolna(AElement, TTO_Plaszczyzna);
    k.OdejmujMnie = AElement.OdejmujMnie();
    // A calibration ruler still being drawn (one point) is not kept.
    if (AElement.LinijkaH() && AElement.LinijkaH()->LiczbaPunktow() == 2)
        k.LinijkaH = std::make_unique<TKopiaElementu>(KopiaElementu(*AElement.LinijkaH()));
    if (AElement.LinijkaV() && AElement.LinijkaV()->LiczbaPunktow() == 2)
        k.LinijkaV = std::make_unique<TKopiaElementu>(KopiaElementu(*AElement.LinijkaV()));
    // Where each written child stands in the plan's list: figures, nested plans
    // (written with their view states) and the calibration rulers travel apart,
    // and subtraction and the tree's numbering depend on the order.
    k.Podelementy.reserve(static_cast<size_t>(AElement.Podelementy().Count()));
    for (const TElement *e : AElement.Podelementy()) {
        switch (e->Rodzaj()) {
        case TRodzajElementu::LinijkaKalibracyjna:
            if (e == AElement.LinijkaH() && k.LinijkaH)
                k.Kolejnosc.push_back(TKS_LinijkaH);
            else if (e == AElement.LinijkaV() && k.LinijkaV)
                k.Kolejnosc.push_back(TKS_LinijkaV);
            continue;
        case TRodzajElementu::Plan:
            k.Kolejnosc.push_back(TKS_Plan);
            continue;
        default:
            break;
        }
        if (e->LiczbaPunktow() == 0)
            continue;
        k.Podelementy.push_back(KopiaElementu(*e));
        k.Kolejnosc.push_back(TKS_Podelement);
    }
    k.PunktyPrzeksztalcenia = AElement.Przeksztalcenie().Punkty()->Punkty();
    return k;
}

TKopiaElementu KopiaElementu(const TElement &AElement)
{
    switch (AElement.Rodzaj()) {
    case TRodzajElementu::Plan:
        return KopiaPlanu(static_cast<const TElementPlaszczyzna &>(AElement));
    case TRodzajElementu::Prostokat:
    case TRodzajElementu::Wielokat: {
        const auto &pole = static_cast<const TElementWIelokat &>(AElement);
        TKopiaElementu k = KopiaWspolna(
            AElement, AElement.Rodzaj() == TRodzajElementu::Prostokat ? TTO_Prostokat : TTO_Wielokat);
        k.OdejmujMnie = pole.OdejmujMnie();
        return k;
    }
    case TRodzajElementu::LinijkaKalibracyjna: {
        const auto &l = static_cast<const TElementLinijkaKalibracyjna &>(AElement);
        TKopiaElementu k = KopiaWspolna(AElement, TTO_LinijkaKalibracyjna);
        k.TypLinijki = static_cast<int>(l.TypLinijki());
        k.Wartosc = l.Wartosc();
        return k;
    }
    case TRodzajElementu::Linijka: {
        TKopiaElementu k = KopiaWspolna(AElement, TTO_Linijka);
        k.WymiarPodany = static_cast<const TElementLinijka &>(AElement).WymiarPodany();
        return k;
    }
    case TRodzajElementu::LinijkaObrotowa: {
        TKopiaElementu k = KopiaWspolna(AElement, TTO_LinijkaObrotowa);
        k.TypLinijkiObrotowej =
            static_cast<int>(static_cast<const TElementLinijkaObrotowa &>(AElement).TypLinijkiObrotowej());
        return k;
    }
    case TRodzajElementu::Lamana:
        return KopiaWspolna(AElement, TTO_Lamana);
    case TRodzajElementu::Licznik:
        return KopiaWspolna(AElement, TTO_Licznik);
    }
    throw EBlad(
        QCoreApplication::translate("TZapisywaczStanu", "Nie można zapisać rysunku: nieznany element"));
}

TKopiaStanuWidoku KopiaStanu(const TStanWidoku &AStan)
{
    TKopiaStanuWidoku k;
    k.Skala = AStan.StanPodgladu->Skala;
    k.Rotacja = static_cast<double>(AStan.StanPodgladu->Rotacja);
    k.Przesuniecie = AStan.StanPodgladu->Przesuniecie;
    if (!AStan.Plaszczyzna)
        throw EBlad(
            QCoreApplication::translate("TZapisywaczStanu", "Nie można zapisać rysunku: widok nie ma planu"));
    k.Plaszczyzna = KopiaPlanu(*AStan.Plaszczyzna);
    k.GestoscSiatki = AStan.GestoscSiatki;
    // Nested plans travel in their own view states, in the order of the child list.
    for (const TElement *e : AStan.Plaszczyzna->Podelementy())
        if (e->Rodzaj() == TRodzajElementu::Plan)
            k.PodStany.push_back(KopiaStanu(static_cast<const TElementPlaszczyzna *>(e)->StanWidoku()));
    return k;
}

// ---- the text

ordered_json JsonPodgladu(double ASkala, double ARotacja, TPoint2 APrzesuniecie)
{
    ordered_json wynik = ordered_json::object();
    wynik["Typ"] = TTO_StanPodgladu;
    wynik["Skala"] = Skonczona(ASkala, "Skala");
    wynik["Rotacja"] = Skonczona(ARotacja, "Rotacja");
    wynik["Przesuniecie"] = Punkt(APrzesuniecie);
    return wynik;
}

ordered_json JsonElementu(const TKopiaElementu &AKopia)
{
    ordered_json w = ordered_json::object();
    w["Nazwa"] = AKopia.Nazwa.toStdString();
    w["Kolor"] = AKopia.Kolor;
    w["Punkty"] = Punkty(AKopia.Punkty);
    // How sure each point is: one sigma in picture pixels per point, from
    // the zoom it was placed at and the picture's sharpness under it. Left
    // out while every point has the default, so that drawings without placed
    // points are written as before; older readers ignore both keys. The model
    // number tells these sigmas from the older ones (half a screen pixel
    // alone), which readers convert.
    if (!AKopia.Niepewnosci.empty()) {
        ordered_json tablica = ordered_json::array();
        for (const float s : AKopia.Niepewnosci)
            tablica.push_back(JakoLiczba(s, "Niepewnosci"));
        w["Niepewnosci"] = std::move(tablica);
        w["ModelNiepewnosci"] = ModelNiepewnosci;
    }
    // Sizes typed for the derived quantities, only where given: a drawing
    // without them is written as before, and older readers, which ignore the
    // keys, show everything they knew.
    if (AKopia.WysokoscScian > 0)
        w["WysokoscScian"] = Skonczona(AKopia.WysokoscScian, "WysokoscScian");
    if (AKopia.Grubosc > 0)
        w["Grubosc"] = Skonczona(AKopia.Grubosc, "Grubosc");
    if (AKopia.OdejmujOdScian)
        w["OdejmujOdScian"] = true;
    const bool pole =
        AKopia.Typ == TTO_Plaszczyzna || AKopia.Typ == TTO_Prostokat || AKopia.Typ == TTO_Wielokat;
    if (pole)
        w["OdejmujMnie"] = AKopia.OdejmujMnie;
    w["Typ"] = AKopia.Typ;
    switch (AKopia.Typ) {
    case TTO_Plaszczyzna: {
        if (AKopia.LinijkaH)
            w["LinijkaH"] = JsonElementu(*AKopia.LinijkaH);
        if (AKopia.LinijkaV)
            w["LinijkaV"] = JsonElementu(*AKopia.LinijkaV);
        ordered_json podelementy = ordered_json::array();
        for (const TKopiaElementu &e : AKopia.Podelementy)
            podelementy.push_back(JsonElementu(e));
        w["PunktyPrzeksztalcenia"] = Punkty(AKopia.PunktyPrzeksztalcenia);
        w["Podelementy"] = std::move(podelementy);
        w["Kolejnosc"] = AKopia.Kolejnosc;
        break;
    }
    case TTO_LinijkaKalibracyjna:
        w["TypLinijki"] = AKopia.TypLinijki;
        w["Wartosc"] = Punkt(AKopia.Wartosc);
        break;
    case TTO_Linijka:
        // Only with a scale check: readers that do not know the key pass it by.
        if (AKopia.WymiarPodany > 0)
            w["WymiarPodany"] = AKopia.WymiarPodany;
        break;
    case TTO_LinijkaObrotowa:
        w["TypLinijkiObrotowej"] = AKopia.TypLinijkiObrotowej;
        break;
    default:
        break;
    }
    return w;
}

ordered_json JsonStanu(const TKopiaStanuWidoku &AKopia)
{
    ordered_json w = ordered_json::object();
    w["Typ"] = TTO_StanWidoku;
    w["StanPodgladu"] = JsonPodgladu(AKopia.Skala, AKopia.Rotacja, AKopia.Przesuniecie);
    w["Plaszczyzna"] = JsonElementu(AKopia.Plaszczyzna);
    w["GestoscSiatki"] = Skonczona(AKopia.GestoscSiatki, "GestoscSiatki");
    ordered_json podStany = ordered_json::array();
    for (const TKopiaStanuWidoku &s : AKopia.PodStany)
        podStany.push_back(JsonStanu(s));
    w["PodStany"] = std::move(podStany);
    return w;
}

} // namespace

// Every visit goes through the copy: one description of what is written,
// whether it is written at once or later on another thread.
void TZapisywaczStanu::OdwiedzStanWidoku(TStanWidoku &AStan, ordered_json &AWynik)
{
    AWynik = JsonStanu(KopiaStanu(AStan));
}

void TZapisywaczStanu::OdwiedzStanPodgladu(TStanPodgladu &AStan, ordered_json &AWynik)
{
    AWynik = JsonPodgladu(AStan.Skala, static_cast<double>(AStan.Rotacja), AStan.Przesuniecie);
}

void TZapisywaczStanu::OdwiedzPlaszczyzne(TElementPlaszczyzna &AElement, ordered_json &AWynik)
{
    AWynik = JsonElementu(KopiaElementu(AElement));
}

void TZapisywaczStanu::OdwiedzProstokat(TElementProstokat &AElement, ordered_json &AWynik)
{
    AWynik = JsonElementu(KopiaElementu(AElement));
}

void TZapisywaczStanu::OdwiedzWielokat(TElementWIelokat &AElement, ordered_json &AWynik)
{
    AWynik = JsonElementu(KopiaElementu(AElement));
}

void TZapisywaczStanu::OdwiedzLinijkeKalibracyjna(TElementLinijkaKalibracyjna &AElement, ordered_json &AWynik)
{
    AWynik = JsonElementu(KopiaElementu(AElement));
}

void TZapisywaczStanu::OdwiedzLinijke(TElementLinijka &AElement, ordered_json &AWynik)
{
    AWynik = JsonElementu(KopiaElementu(AElement));
}

void TZapisywaczStanu::OdwiedzLinijkeObrotowa(TElementLinijkaObrotowa &AElement, ordered_json &AWynik)
{
    AWynik = JsonElementu(KopiaElementu(AElement));
}

void TZapisywaczStanu::OdwiedzLamana(TElementProstaLamana &AElement, ordered_json &AWynik)
{
    AWynik = JsonElementu(KopiaElementu(AElement));
}

void TZapisywaczStanu::OdwiedzLicznik(TElementLicznik &AElement, ordered_json &AWynik)
{
    AWynik = JsonElementu(KopiaElementu(AElement));
}

int TZapisywaczStanu::WersjaDokumentu(const ordered_json &ADokument)
{
    // Walked by hand rather than recursively: nesting is bounded by the
    // reader, but a document handed in need not come from it.
    std::vector<const ordered_json *> doZbadania{&ADokument};
    while (!doZbadania.empty()) {
        const ordered_json *j = doZbadania.back();
        doZbadania.pop_back();
        if (j->is_object()) {
            if (const auto typ = j->find("Typ");
                typ != j->end() && typ->is_number_integer() && typ->get<std::int64_t>() == TTO_Licznik)
                return 2;
            for (const auto &[klucz, wartosc] : j->items())
                if (wartosc.is_structured())
                    doZbadania.push_back(&wartosc);
        } else if (j->is_array()) {
            for (const ordered_json &wartosc : *j)
                if (wartosc.is_structured())
                    doZbadania.push_back(&wartosc);
        }
    }
    return 1;
}

ordered_json TZapisywaczStanu::Zapisz(TWizytowalny &AObiekt)
{
    TZapisywaczStanu zapisywacz;
    ordered_json wynik;
    AObiekt.Akceptuj(zapisywacz, wynik);
    return wynik;
}

std::string TZapisywaczStanu::ZapiszTekst(TStanWidoku &AStan)
{
    return ZapiszTekst(*Kopiuj(AStan));
}

std::shared_ptr<const TKopiaStanuWidoku> TZapisywaczStanu::Kopiuj(const TStanWidoku &AStan)
{
    return std::make_shared<const TKopiaStanuWidoku>(KopiaStanu(AStan));
}

std::string TZapisywaczStanu::ZapiszTekst(const TKopiaStanuWidoku &AKopia)
{
    ordered_json wynik = JsonStanu(AKopia);
    wynik["WersjaFormatu"] = WersjaDokumentu(wynik);
    return wynik.dump();
}
