#pragma once
// A presenter for controller tests: it counts what the controller asked for,
// keeps the warnings and the offered names, and answers the prompts with
// whatever the test put into its hooks (as a user typing into the dialog).
#include "document/IPresenterKontrolera.h"
#include "document/TZmianaDokumentu.h"

#include <functional>
#include <vector>

class TPrezenterTestowy : public IPresenterKontrolera
{
public:
    struct TOstrzezenie
    {
        QString Tytul;
        QString Tekst;
    };

    void OdswiezKontrolki() override { ++Odswiezen; }
    void WyswietlOstrzezenie(const QString &ATytul, const QString &ATekst) override
    {
        Ostrzezenia.push_back({ATytul, ATekst});
    }
    void OdswiezDrzewo() override { ++Drzew; }
    void OdswiezPoZmianie() override { ++PoZmianie; }
    void PokazZaznaczony() override { ++Pokazan; }
    bool CzyMoznaKopiowac(bool) override { return MoznaKopiowac; }
    void WyswietlPopupMenuPlaszczyzny() override { ++Menu; }
    void ZapytajOSzerokoscLinijki() override
    {
        ++PytanOSzerokosc;
        if (NaSzerokosc)
            NaSzerokosc();
    }
    void ZapytajOWysokoscLinijki() override
    {
        ++PytanOWysokosc;
        if (NaWysokosc)
            NaWysokosc();
    }
    void ZapytajOElement(const QStringList &ANazwy) override { Zapytania.push_back(ANazwy); }
    void ZapytajONazweIKolor() override { ++PytanONazwe; }
    void PrzesunKursor(TPoint2 APunkt) override { Kursory.push_back(APunkt); }
    // A change's notice refreshes as the presenter's does.
    void PoZmianieDokumentu(const TZmianyDokumentu &AZmiany) override
    {
        Zmiany.push_back(AZmiany);
        OdswiezPoZmianie();
    }

    int Odswiezen = 0;
    int Drzew = 0;
    int PoZmianie = 0;
    int Pokazan = 0;
    int Menu = 0;
    int PytanOSzerokosc = 0;
    int PytanOWysokosc = 0;
    int PytanONazwe = 0;
    bool MoznaKopiowac = true;
    std::vector<TOstrzezenie> Ostrzezenia;
    std::vector<QStringList> Zapytania;
    std::vector<TPoint2> Kursory;
    std::vector<TZmianyDokumentu> Zmiany;
    std::function<void()> NaSzerokosc;
    std::function<void()> NaWysokosc;
};
