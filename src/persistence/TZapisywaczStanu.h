#pragma once
// Writes a drawing as JSON: a view state with its preview state, its plan, the
// plan's figures and, recursively, the view state of every nested plan. Any
// single element can be written on its own too (the element clipboard keeps
// one this way). Keys stand in a fixed order; the reader looks them up by name.
#include "geometry/TPoint2.h"
#include "geometry/TWizytator.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TElement;
struct TKopiaStanuWidoku;

class TZapisywaczStanu : public TWizytator
{
public:
    // Each visit replaces AWynik with a new object describing the visited one.
    void OdwiedzStanWidoku(TStanWidoku &AStan, nlohmann::ordered_json &AWynik) override;
    void OdwiedzStanPodgladu(TStanPodgladu &AStan, nlohmann::ordered_json &AWynik) override;
    void OdwiedzPlaszczyzne(TElementPlaszczyzna &AElement, nlohmann::ordered_json &AWynik) override;
    void OdwiedzProstokat(TElementProstokat &AElement, nlohmann::ordered_json &AWynik) override;
    void OdwiedzWielokat(TElementWIelokat &AElement, nlohmann::ordered_json &AWynik) override;
    void OdwiedzLinijkeKalibracyjna(TElementLinijkaKalibracyjna &AElement,
                                    nlohmann::ordered_json &AWynik) override;
    void OdwiedzLinijke(TElementLinijka &AElement, nlohmann::ordered_json &AWynik) override;
    void OdwiedzLinijkeObrotowa(TElementLinijkaObrotowa &AElement, nlohmann::ordered_json &AWynik) override;
    void OdwiedzLamana(TElementProstaLamana &AElement, nlohmann::ordered_json &AWynik) override;
    void OdwiedzLicznik(TElementLicznik &AElement, nlohmann::ordered_json &AWynik) override;

    // Shorthands: the object of one visitable, and the compact text of a whole
    // view state tree (what a project stores).
    static nlohmann::ordered_json Zapisz(TWizytowalny &AObiekt);
    static std::string ZapiszTekst(TStanWidoku &AStan);

    // A save in two steps: the copy of everything the text holds, taken on the
    // thread that owns the drawing, and the text made from it on any thread.
    // ZapiszTekst(AStan) is ZapiszTekst(Kopiuj(AStan)).
    static std::shared_ptr<const TKopiaStanuWidoku> Kopiuj(const TStanWidoku &AStan);
    static std::string ZapiszTekst(const TKopiaStanuWidoku &AKopia);

    // The version of the stored document, last key of the root object. It goes
    // up only when a change would be misread by a reader that ignores the keys
    // it does not know (a new key with a default does not raise it), so a
    // reader refuses a newer document rather than drop what it cannot read.
    // Documents without the key are version 1. Version 2 brought counts: a
    // reader of version 1 passes an element of a kind it does not know by, so
    // it would open a drawing with its counts gone and could save it over. A
    // document is written as version 2 only when it holds a count; any other
    // is still written as version 1, and older programs open it as before.
    static constexpr int WersjaFormatu = 2;
    // The version a document needs: 1, or 2 when it holds a count.
    static int WersjaDokumentu(const nlohmann::ordered_json &ADokument);
};

// Kind codes of the stored objects.
enum TTypObiektu : int {
    TTO_StanWidoku = 0,
    TTO_StanPodgladu = 1,
    TTO_Plaszczyzna = 2,
    TTO_Linijka = 3,
    TTO_LinijkaKalibracyjna = 4,
    TTO_Prostokat = 5,
    TTO_Wielokat = 6,
    TTO_LinijkaObrotowa = 7,
    TTO_Lamana = 8,
    TTO_Licznik = 9,
};

// A plan's "Kolejnosc": one code for each child it writes, in the order of its
// child list. The children are read back from where they are written and put
// into this order; readers that do not know the key keep their own.
enum TKolejnoscSkladnika : int {
    TKS_Podelement = 0, // the next entry of "Podelementy"
    TKS_Plan = 1,       // the next nested plan of the view state's "PodStany"
    TKS_LinijkaH = 2,   // "LinijkaH"
    TKS_LinijkaV = 3,   // "LinijkaV"
};

// What the writer reads from an element or a view state, copied out as plain
// values: no element objects, nothing shared with the drawing (names are
// implicitly shared strings, copied on write), so the drawing may change
// while the copy is being written.
struct TKopiaElementu
{
    TTypObiektu Typ = TTO_Linijka;
    QString Nazwa; // as ZwrocNazwe gives it
    std::uint32_t Kolor = 0;
    std::vector<TPoint2> Punkty;
    std::vector<float> Niepewnosci;
    bool OdejmujMnie = false;    // plans, rectangles and polygons
    int TypLinijki = 0;          // calibration ruler
    TPoint2 Wartosc;             // calibration ruler
    double WymiarPodany = 0;     // ruler
    int TypLinijkiObrotowej = 0; // levelling ruler
    // Sizes typed for the derived quantities (0: none), and whether a ruler
    // or polyline is an opening in the walls it lies along.
    double WysokoscScian = 0;
    double Grubosc = 0;
    bool OdejmujOdScian = false;
    // A plan: its calibration rulers that are written (two points), its
    // transform's rectangle, the figures written (nested plans and empty
    // figures left out) and where each written child stands in its list.
    std::unique_ptr<TKopiaElementu> LinijkaH, LinijkaV;
    std::vector<TPoint2> PunktyPrzeksztalcenia;
    std::vector<TKopiaElementu> Podelementy;
    std::vector<int> Kolejnosc;
};

struct TKopiaStanuWidoku
{
    double Skala = 1.0;
    double Rotacja = 0.0;
    TPoint2 Przesuniecie;
    TKopiaElementu Plaszczyzna;
    double GestoscSiatki = 1.0;
    // The view states of the nested plans, in the order of the child list.
    std::vector<TKopiaStanuWidoku> PodStany;
};
