#include "persistence/TZapisywaczStanu.h"

#include <QCoreApplication>

#include "drawing/elements/NiepewnoscElementu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TStanPodgladu.h"

#include <charconv>
#include <cmath>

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

ordered_json Punkty(const TListaPunktow &APunkty)
{
    ordered_json tablica = ordered_json::array();
    for (const TPoint2 &p : APunkty)
        tablica.push_back(Punkt(p));
    return tablica;
}

// Name, colour and points: every element object starts with these.
void WspolneKlucze(const TElement &AElement, ordered_json &AWynik)
{
    AWynik = ordered_json::object();
    AWynik["Nazwa"] = AElement.ZwrocNazwe().toStdString();
    AWynik["Kolor"] = AElement.Kolor();
    AWynik["Punkty"] = Punkty(*AElement.Punkty());
    // How sure each point is: one sigma in picture pixels per point, from
    // the zoom it was placed at and the picture's sharpness under it. Left
    // out while every point has the default, so that drawings without placed
    // points are written as before; older readers ignore both keys. The model
    // number tells these sigmas from the older ones (half a screen pixel
    // alone), which readers convert.
    const std::vector<float> &niepewnosci = AElement.Punkty()->Niepewnosci();
    if (!niepewnosci.empty()) {
        ordered_json tablica = ordered_json::array();
        for (const float s : niepewnosci)
            tablica.push_back(JakoLiczba(s, "Niepewnosci"));
        AWynik["Niepewnosci"] = std::move(tablica);
        AWynik["ModelNiepewnosci"] = ModelNiepewnosci;
    }
}

void KluczePola(const TElementWIelokat &AElement, ordered_json &AWynik)
{
    WspolneKlucze(AElement, AWynik);
    AWynik["OdejmujMnie"] = AElement.OdejmujMnie();
}

} // namespace

void TZapisywaczStanu::OdwiedzStanWidoku(TStanWidoku &AStan, ordered_json &AWynik)
{
    AWynik = ordered_json::object();
    AWynik["Typ"] = TTO_StanWidoku;
    ordered_json podglad;
    AStan.StanPodgladu->Akceptuj(*this, podglad);
    AWynik["StanPodgladu"] = std::move(podglad);
    if (!AStan.Plaszczyzna)
        throw EBlad(
            QCoreApplication::translate("TZapisywaczStanu", "Nie można zapisać rysunku: widok nie ma planu"));
    ordered_json plan;
    AStan.Plaszczyzna->Akceptuj(*this, plan);
    AWynik["Plaszczyzna"] = std::move(plan);
    AWynik["GestoscSiatki"] = Skonczona(AStan.GestoscSiatki, "GestoscSiatki");
    // Nested plans travel in their own view states, in the order of the child list.
    ordered_json podStany = ordered_json::array();
    for (TElement *e : AStan.Plaszczyzna->Podelementy())
        if (auto *plan = dynamic_cast<TElementPlaszczyzna *>(e)) {
            ordered_json stan;
            plan->StanWidoku().Akceptuj(*this, stan);
            podStany.push_back(std::move(stan));
        }
    AWynik["PodStany"] = std::move(podStany);
}

void TZapisywaczStanu::OdwiedzStanPodgladu(TStanPodgladu &AStan, ordered_json &AWynik)
{
    AWynik = ordered_json::object();
    AWynik["Typ"] = TTO_StanPodgladu;
    AWynik["Skala"] = Skonczona(AStan.Skala, "Skala");
    AWynik["Rotacja"] = Skonczona(static_cast<double>(AStan.Rotacja), "Rotacja");
    AWynik["Przesuniecie"] = Punkt(AStan.Przesuniecie);
}

void TZapisywaczStanu::OdwiedzPlaszczyzne(TElementPlaszczyzna &AElement, ordered_json &AWynik)
{
    KluczePola(AElement, AWynik);
    AWynik["Typ"] = TTO_Plaszczyzna;
    // A calibration ruler still being drawn (one point) is not kept.
    if (AElement.LinijkaH() && AElement.LinijkaH()->LiczbaPunktow() == 2) {
        ordered_json linijka;
        AElement.LinijkaH()->Akceptuj(*this, linijka);
        AWynik["LinijkaH"] = std::move(linijka);
    }
    if (AElement.LinijkaV() && AElement.LinijkaV()->LiczbaPunktow() == 2) {
        ordered_json linijka;
        AElement.LinijkaV()->Akceptuj(*this, linijka);
        AWynik["LinijkaV"] = std::move(linijka);
    }
    const bool zapisanaH = AWynik.contains("LinijkaH"), zapisanaV = AWynik.contains("LinijkaV");
    ordered_json podelementy = ordered_json::array();
    // Where each written child stands in the plan's list: figures, nested plans
    // (written with their view states) and the calibration rulers travel apart,
    // and subtraction and the tree's numbering depend on the order.
    ordered_json kolejnosc = ordered_json::array();
    for (TElement *e : AElement.Podelementy()) {
        if (dynamic_cast<TElementLinijkaKalibracyjna *>(e)) {
            if (e == AElement.LinijkaH() && zapisanaH)
                kolejnosc.push_back(TKS_LinijkaH);
            else if (e == AElement.LinijkaV() && zapisanaV)
                kolejnosc.push_back(TKS_LinijkaV);
            continue;
        }
        if (dynamic_cast<TElementPlaszczyzna *>(e)) {
            kolejnosc.push_back(TKS_Plan);
            continue;
        }
        if (e->LiczbaPunktow() == 0)
            continue;
        ordered_json element;
        e->Akceptuj(*this, element);
        podelementy.push_back(std::move(element));
        kolejnosc.push_back(TKS_Podelement);
    }
    AWynik["PunktyPrzeksztalcenia"] = Punkty(*AElement.Przeksztalcenie().Punkty());
    AWynik["Podelementy"] = std::move(podelementy);
    AWynik["Kolejnosc"] = std::move(kolejnosc);
}

void TZapisywaczStanu::OdwiedzProstokat(TElementProstokat &AElement, ordered_json &AWynik)
{
    KluczePola(AElement, AWynik);
    AWynik["Typ"] = TTO_Prostokat;
}

void TZapisywaczStanu::OdwiedzWielokat(TElementWIelokat &AElement, ordered_json &AWynik)
{
    KluczePola(AElement, AWynik);
    AWynik["Typ"] = TTO_Wielokat;
}

void TZapisywaczStanu::OdwiedzLinijkeKalibracyjna(TElementLinijkaKalibracyjna &AElement, ordered_json &AWynik)
{
    WspolneKlucze(AElement, AWynik);
    AWynik["Typ"] = TTO_LinijkaKalibracyjna;
    AWynik["TypLinijki"] = static_cast<int>(AElement.TypLinijki());
    AWynik["Wartosc"] = Punkt(AElement.Wartosc());
}

void TZapisywaczStanu::OdwiedzLinijke(TElementLinijka &AElement, ordered_json &AWynik)
{
    WspolneKlucze(AElement, AWynik);
    AWynik["Typ"] = TTO_Linijka;
    // Only with a scale check: readers that do not know the key pass it by.
    if (AElement.WymiarPodany() > 0)
        AWynik["WymiarPodany"] = AElement.WymiarPodany();
}

void TZapisywaczStanu::OdwiedzLinijkeObrotowa(TElementLinijkaObrotowa &AElement, ordered_json &AWynik)
{
    WspolneKlucze(AElement, AWynik);
    AWynik["Typ"] = TTO_LinijkaObrotowa;
    AWynik["TypLinijkiObrotowej"] = static_cast<int>(AElement.TypLinijkiObrotowej());
}

void TZapisywaczStanu::OdwiedzLamana(TElementProstaLamana &AElement, ordered_json &AWynik)
{
    WspolneKlucze(AElement, AWynik);
    AWynik["Typ"] = TTO_Lamana;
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
    ordered_json wynik = Zapisz(AStan);
    wynik["WersjaFormatu"] = WersjaFormatu;
    return wynik.dump();
}
