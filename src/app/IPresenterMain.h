#pragma once
// Everything the main window asks of the presenter: each ribbon command, popup
// entry, tree event, key and timer tick becomes one call here. The presenter
// decides which element a command means (AZDrzewa true: the tree's focused
// row; false: the drawing's selection), calls the controller and refreshes the
// window. The controller's own callbacks are the base, so the controller sees
// no more than it needs.
#include "app/INod.h"
#include "document/IPresenterKontrolera.h"

#include <QString>
#include <Qt>

#include <cstdint>
#include <memory>

class QUndoStack;

// The sizes typed for a figure's derived quantities.
enum class TWymiarPochodny {
    Wysokosc, // of the walls along a length: wall area
    Grubosc,  // of an area: volume
};

class IPresenterMain : public IPresenterKontrolera
{
public:
    // ---- commands forwarded to the controller
    virtual void DodajPlaszczyzne() = 0;
    // One typed character.
    virtual void OnKeyPress(QChar AKlawisz) = 0;
    // Key codes as the window system gives them (13 Enter, 17 Ctrl, 27 Esc...).
    virtual void OnKeyDown(std::uint16_t &AKlawisz, Qt::KeyboardModifiers AShift) = 0;
    virtual void OnKeyUp(std::uint16_t AKlawisz) = 0;
    virtual void OnDblClick() = 0;
    virtual void DodajLinijkeH() = 0;
    virtual void DodajLinijkeV() = 0;
    virtual void DodajLinijke() = 0;
    virtual void DodajWielokat() = 0;
    // The plan's real width (height) typed by the user, in the user's locale.
    virtual void UstawSzerokoscPlanu(const QString &ATekst) = 0;
    virtual void UstawWysokoscPlanu(const QString &ATekst) = 0;
    // A new plan's real width and height typed into its prompt.
    virtual void UstawWymiaryPlanu(const QString &ASzerokosc, const QString &AWysokosc) = 0;
    // Opens a picture, a PDF page or a project. ACicho only for a recovery
    // copy: the path stays out of the recent files and a reading error is
    // raised to the caller. False when cancelled, missing or unreadable.
    virtual bool Otworz(const QString &APlik, bool ACicho) = 0;
    // ---- sheets of the project
    // A picture or PDF pages (the page question chooses which) added as
    // sheets after the last; false when cancelled or unreadable (the user is
    // told why).
    virtual bool DodajArkusze(const QString &APlik) = 0;
    // Shows the sheet (0-based); not a step.
    virtual void PokazArkusz(int AIndeks) = 0;
    virtual void ZmienNazweArkusza(int AIndeks, const QString &ANazwa) = 0;
    virtual void PrzesunArkusz(int AZ, int ANa) = 0;
    virtual void UsunArkusz(int AIndeks) = 0;
    // The shown sheet calibrated by the drawing's printed scale ("1:100") at
    // the picture's resolution in DPI; false, with the reason shown, for a
    // scale or resolution that is not a positive number.
    virtual bool UstawSkaleRysunku(const QString &ASkala, double ADpi) = 0;
    virtual void UsunElement(bool AZDrzewa) = 0;
    virtual void DodajProstokat() = 0;
    virtual void Wysrodkuj() = 0;
    virtual void PrzelaczOpisy() = 0;
    virtual void PrzelaczSiatke() = 0;
    virtual void PrzelaczRysowanieCiagle() = 0;
    // True when a path was chosen and the document saved.
    virtual bool ZapiszJako() = 0;
    // Saves a project to its own path, anything else as ZapiszJako.
    virtual bool Zapisz() = 0;
    virtual void DodajObrotPionowy() = 0;
    virtual void DodajObrotPoziomy() = 0;
    virtual void DodajProstaLamana() = 0;
    // The count tool, and counting on with the selected count (or the
    // tree's focused row).
    virtual void DodajLicznik() = 0;
    virtual void LiczDalej(bool AZDrzewa) = 0;
    // The Delete key over a marker of the selected count takes that marker
    // away; false when the pointer is on none.
    virtual bool UsunZnacznikPodKursorem() = 0;
    virtual void Kopiuj(bool AZDrzewa) = 0;
    virtual void Wklej(bool AWMiejscuKursora) = 0;
    virtual void PrzelaczOdejmowanie(bool AZDrzewa) = 0;
    // The scale check of the selected measuring ruler (or the tree's focused
    // row): the stated length as the prompt shows it, and the answer, where
    // 0 clears the check.
    virtual bool CzyMoznaSprawdzicWymiar(bool AZDrzewa) = 0;
    virtual QString WymiarPodany(bool AZDrzewa) = 0;
    virtual void UstawWymiarPodany(bool AZDrzewa, const QString &AWartosc) = 0;
    // The height of the walls along the selected figure (or the tree's
    // focused row) and the depth of an area: whether it takes one, the size
    // as the prompt shows it (empty for none), and the answer, where 0 takes
    // the derived value away. The opening mark of a ruler or polyline.
    virtual bool CzyMoznaUstawicWymiarPochodny(TWymiarPochodny ARodzaj, bool AZDrzewa) = 0;
    virtual QString WymiarPochodny(TWymiarPochodny ARodzaj, bool AZDrzewa) = 0;
    virtual void UstawWymiarPochodny(TWymiarPochodny ARodzaj, bool AZDrzewa, const QString &AWartosc) = 0;
    virtual bool CzyMoznaOdejmowacOdScian(bool AZDrzewa) = 0;
    virtual bool CzyOdejmujeOdScian(bool AZDrzewa) = 0;
    virtual void PrzelaczOdejmowanieOdScian(bool AZDrzewa) = 0;
    // OdswiezKontrolki: IPresenterKontrolera.
    // Toggles the pin of recent-files item AIndeks.
    virtual void PrzypnijHistorie(int AIndeks) = 0;
    // Start-up, on the window's first show: recent files, the recovery copy
    // offer, the first document, the recovery timer.
    virtual void Uruchom() = 0;
    // Label font index 0..4.
    virtual void UstawCzcionke(int AIndeks) = 0;
    // OdswiezDrzewo: IPresenterKontrolera.
    // The descriptions (APole) or perimeters of the selected tree rows to the
    // clipboard, one a line.
    virtual void KopiujWymiar(bool APole) = 0;
    // The same for any line of the rows: a wall area's or a volume's formula
    // too (rows without that quantity give nothing).
    virtual void KopiujWielkosc(TNodWielkosc AWielkosc) = 0;
    virtual void UstawObszarRysowania(int ALewy, int ASzerokosc, int AWysokosc) = 0;

    // ---- state queries (safe without a document)
    virtual bool CzyMoznaDodacLinijkeH() = 0;
    virtual bool CzyMoznaDodacLinijkeV() = 0;
    virtual bool CzyMoznaDodacLinijke() = 0;
    virtual bool CzyMoznaDodacLamana() = 0;
    virtual bool CzyMoznaDodacWielokat() = 0;
    virtual bool CzyMoznaDodacProstokat() = 0;
    virtual bool CzyMoznaDodacPlaszczyzne() = 0;
    virtual bool CzyMoznaWysrodkowac() = 0;
    virtual bool CzyMoznaZapisacJako() = 0;
    virtual bool CzyMoznaZmienicNazwe(bool AZDrzewa) = 0;
    virtual bool CzyMoznaUsunac(bool AZDrzewa) = 0;
    virtual bool CzyDodawanaPlaszczyzna() = 0;
    virtual bool CzyDodawanaLinijkaH() = 0;
    virtual bool CzyDodawanaLinijkaV() = 0;
    virtual bool CzyDodawanaLinijka() = 0;
    virtual bool CzyDodawanyWielokat() = 0;
    virtual bool CzyDodawanyProstokat() = 0;
    virtual bool WyswietlajOpisy() = 0;
    virtual bool WyswietlajSiatke() = 0;
    virtual bool RysujCiagle() = 0;
    virtual bool CzyMoznaPoziomowac() = 0;
    virtual bool CzyMoznaPionowac() = 0;
    virtual bool CzyDodawanyObrotPionowy() = 0;
    virtual bool CzyDodawanyObrotPoziomy() = 0;
    // CzyMoznaKopiowac(AZDrzewa): IPresenterKontrolera.
    virtual bool CzyMoznaWkleic() = 0;
    virtual bool CzyMoznaOdejmowac(bool AZDrzewa) = 0;
    virtual bool CzyOdejmuje(bool AZDrzewa) = 0;
    virtual bool CzyDodawanaLamana() = 0;
    virtual bool CzyMoznaDodacLicznik() = 0;
    virtual bool CzyDodawanyLicznik() = 0;
    virtual bool CzyMoznaLiczycDalej(bool AZDrzewa) = 0;
    virtual bool CzyMoznaZapisac() = 0;
    // The close query: true when the window may close.
    virtual bool ZamknijProgram() = 0;
    // The first selected tree row offers both area and perimeter.
    virtual bool CzyZaznaczonyMaPoleIObwod() = 0;
    virtual bool CzyMoznaProstowac(bool AZDrzewa) = 0;
    virtual bool CzyWyprostowany() = 0;
    virtual int Czcionka() = 0;
    virtual double GestoscSiatki() = 0;

    // ---- controller callbacks (IPresenterKontrolera): WyswietlPopupMenuPlaszczyzny,
    // WyswietlOstrzezenie, ZapytajOSzerokoscLinijki, ZapytajOWysokoscLinijki.

    // The n-th (from 0) name offered by ZapytajOElement was chosen.
    virtual void WybierzElement(int AIndeks) = 0;
    virtual void UstawGestoscSiatki(double AWartosc) = 0;
    // The selected calibration ruler's real length for the value prompt.
    virtual QString WartoscLinijki() = 0;
    // Colours in the window system's order (0x00BBGGRR); white for none.
    virtual std::uint32_t KolorZaznaczonego() = 0;
    virtual QString NazwaZaznaczonego() = 0;
    virtual std::uint32_t KolorFocusowanego() = 0;
    virtual QString NazwaFocusowanego() = 0;
    virtual void ZmienNazweZaznaczonego(const QString &ANazwa) = 0;
    virtual void ZmienNazweFocusowanego(const QString &ANazwa) = 0;
    virtual void ZmienKolorZaznaczonego(std::uint32_t AKolor) = 0;
    virtual void ZmienKolorFocusowanego(std::uint32_t AKolor) = 0;
    // One animation step, once for every rendered frame.
    virtual void OnTick() = 0;

    // ---- controller callbacks (IPresenterKontrolera): ZapytajOElement,
    // ZapytajONazweIKolor, PrzesunKursor, PokazZaznaczony, OdswiezPoZmianie.

    // ---- bill of quantities and element tree
    // A bill received from the estimating program (JSON text).
    virtual void WczytajPrzedmiar(const QString &ATekst) = 0;
    // The first selected tree row's quantity dropped on bill row ARecordIndex.
    virtual void WstawDoPrzedmiaru(int ARecordIndex, TNodWielkosc AWielkosc) = 0;
    // A double click in the tree: the first selected row's element is shown.
    virtual void PokazElementZDrzewa() = 0;
    // Alignment of the "Opis" cell of a bill row.
    virtual Qt::Alignment WyrownanieOpisu(int ARecordIndex) = 0;
    // Whether a tree row may be dropped on that bill row.
    virtual bool CzyMoznaUpuscic(int ARecordIndex) = 0;
    virtual void WyczyscPrzedmiar() = 0;
    // The focused row's name edited in place.
    virtual void ZmienNazweWDrzewie(const QString &ANazwa) = 0;
    // Opens the straightened view of the target plan (from any view).
    virtual void Prostuj(bool AZDrzewa) = 0;
    virtual void CofnijProstowanie() = 0;

    // What the tool in use expects next, for the status bar; empty when no
    // element is being drawn.
    virtual QString PodpowiedzRysowania() = 0;

    // ---- undo
    virtual void Cofnij() = 0;
    virtual void Ponow() = 0;
    // The document's undo stack: the window shows its state and names
    // (never null while the presenter lives).
    virtual QUndoStack *StosZmian() = 0;
};
using PPresenterMain = std::shared_ptr<IPresenterMain>;
