#pragma once
// One display row of the bill of quantities: the five column texts, the kind of
// the row and the identifier the estimating program gave the item it shows, so
// that a value dropped onto the row can be addressed back to that item.
#include <QString>

#include <array>
#include <memory>
#include <vector>

enum TTypyWiersza {
    TW_Kosztorys,   // the single top row standing for the whole estimate
    TW_Obmiar,      // heading of a measurement set (only when its item has several)
    TW_ObmiarRazem, // closing row of a measurement set, with its total
    TW_Dzial,       // a section
    TW_Pozycja,     // a position
    TW_Linia,       // one measurement line
    TW_Brak         // no kind; the reader never produces it
};

// Column positions, shared by the reader and the grid.
enum TKolumnaPrzedmiaru {
    TKP_Lp,
    TKP_Podstawa,
    TKP_Opis,
    TKP_JM,
    TKP_Wartosc,
    TKP_Ilosc // number of columns
};

class IWiersz
{
public:
    virtual ~IWiersz() = default;
    // The text of column AItemIndex (0 to 4); empty outside that range.
    virtual QString Cell(int AItemIndex) const = 0;
    virtual TTypyWiersza Typ() const = 0;
    // The estimating program's identifier of the item shown (-1 for the estimate row).
    virtual int Ident() const = 0;
};

// Rows are immutable and shared between the reader's list, the grid's model and
// whoever looks a row up.
using TWiersze = std::vector<std::shared_ptr<const IWiersz>>;

class TWiersz final : public IWiersz
{
public:
    using TCele = std::array<QString, TKP_Ilosc>;

    TWiersz(TTypyWiersza ATyp, int AIdent, TCele ADane) : _cele(std::move(ADane)), _typ(ATyp), _ident(AIdent)
    {
    }

    QString Cell(int AItemIndex) const override
    {
        return AItemIndex >= 0 && AItemIndex < TKP_Ilosc ? _cele[static_cast<size_t>(AItemIndex)] : QString();
    }
    TTypyWiersza Typ() const override { return _typ; }
    int Ident() const override { return _ident; }

private:
    const TCele _cele;
    const TTypyWiersza _typ;
    const int _ident;
};
