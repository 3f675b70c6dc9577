#pragma once
// One change of the document as an undo step. The controller makes the
// change as it always has, and a record (TZapisZmiany) notes around it what
// the change touched: the state of every element before and after, and each
// element added, taken out or put in a calibration ruler's slot. Undo puts
// back the elements taken out (the very same objects, kept by the step) and
// the states from before, bit for bit; redo does the reverse. Nothing is
// recomputed on the way, so squaring, remapping and every other side effect
// comes back exactly as it was.
#include "drawing/elements/TElement.h"
#include "geometry/TListaPunktow.h"
#include "geometry/TPoint2.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"

#include <QString>
#include <QUndoCommand>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class TElementLinijkaKalibracyjna;
class TElementPlaszczyzna;
class TKontrolerStanu;

// What one element holds that a change may alter: its points and properties,
// and for a plan its transforms and what its view stores.
struct TStanElementu
{
    // The points with the uncertainty each was placed with.
    TListaPunktow Punkty;
    QString Nazwa;
    std::uint32_t Kolor = 0;
    bool OdejmujMnie = false;
    // A calibration ruler's real size.
    TPoint2 Wartosc;
    std::uint8_t TypLinijki = 0;
    // A measuring ruler's stated length (its scale check).
    double WymiarPodany = 0;
    // The sizes typed for the derived quantities and the opening mark.
    double WysokoscScian = 0;
    double Grubosc = 0;
    bool OdejmujOdScian = false;
    // A plan's transform (with its rectangle) and preview transform, the turn
    // and grid of its view. The view's offset is put back with a turn only.
    std::optional<TPrzeksztalceniaMacierzowe> Przeksztalcenie;
    std::optional<TPrzeksztalceniaMacierzowe> Podglad;
    long double Rotacja = 0;
    TPoint2 Przesuniecie;
    double GestoscSiatki = 1.0;

    static TStanElementu Odczytaj(const TElement &AElement);
    // Puts the state back into the element. A plan's shared rectangle list is
    // refilled in place.
    void Przywroc(TElement &AElement) const;
    // The same state as far as the document is concerned (the view offset
    // does not count).
    bool operator==(const TStanElementu &AInny) const;
    // Bytes held, roughly: the undo stack's memory is reported from it.
    std::size_t Rozmiar() const;
};

// Which elements a step added, removed and changed, and in which plans:
// the tree, the caches and the recovery copy follow these notices.
struct TZmianyDokumentu
{
    std::vector<TElement *> Dodane;
    std::vector<TElement *> Usuniete;
    std::vector<TElement *> Zmienione;
    std::vector<TElementPlaszczyzna *> Plany;
    bool CzyPuste() const { return Dodane.empty() && Usuniete.empty() && Zmienione.empty(); }
};

// A step of the structure, in the order it was made.
struct TOperacjaStruktury
{
    enum TRodzaj : std::uint8_t {
        // Element listed in Plan at Indeks.
        Dodanie,
        // Element taken out of Plan from Indeks.
        Usuniecie,
        // The ruler slot of the axis went from Stary to Element (either may be null).
        Linijka,
    };
    TRodzaj Rodzaj = Dodanie;
    TElementPlaszczyzna *Plan = nullptr;
    int Indeks = 0;
    bool Pozioma = true;
    TElement *Element = nullptr;
    TElementLinijkaKalibracyjna *Stary = nullptr;
    // Whichever of the two is out of the document at the moment.
    std::unique_ptr<TElement> Trzymany;
};

struct TWpisStanu
{
    TElement *Element = nullptr;
    TStanElementu Przed;
    TStanElementu Po;
};

// Gathers one change while the controller makes it.
class TZapisZmiany
{
public:
    explicit TZapisZmiany(QString ANazwa) : _nazwa(std::move(ANazwa)) {}

    const QString &Nazwa() const { return _nazwa; }
    // The element's state before it changes; only the first call counts.
    void Dotknij(TElement *AElement);
    void DodajOperacje(TOperacjaStruktury AOperacja) { _operacje.push_back(std::move(AOperacja)); }
    // An element freed during the change (never one taken out) is forgotten.
    void Zapomnij(const TElement *AElement);
    // States after; the elements that did not change are dropped.
    void Zamknij();
    bool CzyPusty() const { return _wpisy.empty() && _operacje.empty(); }

    std::vector<TWpisStanu> &Wpisy() { return _wpisy; }
    std::vector<TOperacjaStruktury> &Operacje() { return _operacje; }

private:
    QString _nazwa;
    std::vector<TWpisStanu> _wpisy;
    std::unordered_map<const TElement *, std::size_t> _indeksy;
    std::vector<TOperacjaStruktury> _operacje;
};

class TPolecenieZmiany : public QUndoCommand
{
public:
    // The change is made already: the first redo, which the stack calls on
    // push, does nothing.
    TPolecenieZmiany(TKontrolerStanu &AKontroler, TZapisZmiany &&AZapis);
    ~TPolecenieZmiany() override;

    void undo() override;
    void redo() override;

    std::vector<TWpisStanu> &Wpisy() { return _wpisy; }
    std::vector<TOperacjaStruktury> &Operacje() { return _operacje; }
    std::size_t Rozmiar() const { return _rozmiar; }
    // The sheet the step was made on (0 none): it is shown before the step goes back or forth.
    std::uint64_t Arkusz() const { return _arkusz; }
    void UstawArkusz(std::uint64_t AArkusz) { _arkusz = AArkusz; }

private:
    TKontrolerStanu &_kontroler;
    std::vector<TWpisStanu> _wpisy;
    std::vector<TOperacjaStruktury> _operacje;
    std::size_t _rozmiar = 0;
    bool _pierwszy = true;
    std::uint64_t _arkusz = 0;
};
