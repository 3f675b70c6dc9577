#pragma once
// The presenter between the main window (IMainView) and the document controller:
// every user command runs through here. It resolves which element a command
// means, calls the controller and refreshes the window; it owns the element
// tree's nodes, the document file flows, the recent-files list, the bill model
// and the crash-recovery copies written in the background.
//
// Everything runs on the user-interface thread except the body of a recovery
// copy, which writes a snapshot taken on this thread and never touches the
// document or its path.
#include "app/IMainView.h"
#include "app/IPresenterMain.h"
#include "document/TObrazek.h"
#include "drawing/elements/TElementWIelokat.h"
#include "estimate/bill/TWiersz.h"
#include "persistence/THistoria.h"
#include "persistence/TMigawkaProjektu.h"

#include <QImage>
#include <QJsonObject>
#include <QMutex>
#include <QString>

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class QAbstractTableModel;
class QObject;
class QThread;
class QTimer;
class TElement;
class TElementPlaszczyzna;
class TKontrolerStanu;
class TListaPunktow;
class TNod;

// What a recovery list says: which document the copy was taken of, when, and
// where the copy lies.
struct TListaKopii
{
    QString Orig;
    QString Data; // local time, ISO 8601 without fraction or zone
    QString Akt;
};

class TPresenterMain : public IPresenterMain
{
public:
    // Both must outlive the presenter's use of them; the presenter hands
    // itself to the controller and the bill model to the view.
    TPresenterMain(IMainView *AView, TKontrolerStanu *AKontrolerStanu);
    ~TPresenterMain() override;
    TPresenterMain(const TPresenterMain &) = delete;
    TPresenterMain &operator=(const TPresenterMain &) = delete;

    // ---- IPresenterKontrolera
    void OdswiezKontrolki() override;
    void WyswietlOstrzezenie(const QString &ATytul, const QString &ATekst) override;
    void OdswiezDrzewo() override;
    void OdswiezPoZmianie() override;
    void PoZmianieDokumentu(const TZmianyDokumentu &AZmiany) override;
    QString PodpowiedzRysowania() override;
    void Cofnij() override;
    void Ponow() override;
    QUndoStack *StosZmian() override;
    void PokazZaznaczony() override;
    bool CzyMoznaKopiowac(bool AZDrzewa) override;
    void WyswietlPopupMenuPlaszczyzny() override;
    void ZapytajOSzerokoscLinijki() override;
    void ZapytajOWysokoscLinijki() override;
    void ZapytajOWymiaryPlanu() override;
    bool ZapytajOPrzeniesienieDoPlanu(const QString &AElement, const QString &APlan) override;
    void UstawWymiaryPlanu(const QString &ASzerokosc, const QString &AWysokosc) override;
    void ZapytajOElement(const QStringList &ANazwy) override;
    void ZapytajONazweIKolor() override;
    void PrzesunKursor(TPoint2 APunkt) override;

    // ---- IPresenterMain
    void DodajPlaszczyzne() override;
    void OnKeyPress(QChar AKlawisz) override;
    void OnKeyDown(std::uint16_t &AKlawisz, Qt::KeyboardModifiers AShift) override;
    void OnKeyUp(std::uint16_t AKlawisz) override;
    void OnDblClick() override;
    void DodajLinijkeH() override;
    void DodajLinijkeV() override;
    void DodajLinijke() override;
    void DodajWielokat() override;
    void UstawSzerokoscPlanu(const QString &ATekst) override;
    void UstawWysokoscPlanu(const QString &ATekst) override;
    bool DodajArkusze(const QString &APlik) override;
    void PokazArkusz(int AIndeks) override;
    void ZmienNazweArkusza(int AIndeks, const QString &ANazwa) override;
    void PrzesunArkusz(int AZ, int ANa) override;
    void UsunArkusz(int AIndeks) override;
    bool UstawSkaleRysunku(const QString &ASkala, double ADpi) override;
    void PoZmianieArkuszy() override;
    bool Otworz(const QString &APlik, bool ACicho) override;
    void UsunElement(bool AZDrzewa) override;
    void DodajProstokat() override;
    void Wysrodkuj() override;
    void PrzelaczOpisy() override;
    void PrzelaczSiatke() override;
    void PrzelaczRysowanieCiagle() override;
    bool ZapiszJako() override;
    bool Zapisz() override;
    void DodajObrotPionowy() override;
    void DodajObrotPoziomy() override;
    void DodajProstaLamana() override;
    void DodajLicznik() override;
    void LiczDalej(bool AZDrzewa) override;
    bool UsunZnacznikPodKursorem() override;
    void Kopiuj(bool AZDrzewa) override;
    void Wklej(bool AWMiejscuKursora) override;
    void PrzelaczOdejmowanie(bool AZDrzewa) override;
    void PrzypnijHistorie(int AIndeks) override;
    void Uruchom() override;
    void UstawCzcionke(int AIndeks) override;
    void KopiujWymiar(bool APole) override;
    void KopiujWielkosc(TNodWielkosc AWielkosc) override;
    void UstawObszarRysowania(int ALewy, int ASzerokosc, int AWysokosc) override;
    bool CzyMoznaDodacLinijkeH() override;
    bool CzyMoznaDodacLinijkeV() override;
    bool CzyMoznaDodacLinijke() override;
    bool CzyMoznaDodacLamana() override;
    bool CzyMoznaDodacWielokat() override;
    bool CzyMoznaDodacProstokat() override;
    bool CzyMoznaDodacPlaszczyzne() override;
    bool CzyMoznaWysrodkowac() override;
    bool CzyMoznaZapisacJako() override;
    bool CzyMoznaZmienicNazwe(bool AZDrzewa) override;
    bool CzyMoznaUsunac(bool AZDrzewa) override;
    bool CzyDodawanaPlaszczyzna() override;
    bool CzyDodawanaLinijkaH() override;
    bool CzyDodawanaLinijkaV() override;
    bool CzyDodawanaLinijka() override;
    bool CzyDodawanyWielokat() override;
    bool CzyDodawanyProstokat() override;
    bool WyswietlajOpisy() override;
    bool WyswietlajSiatke() override;
    bool RysujCiagle() override;
    bool CzyMoznaPoziomowac() override;
    bool CzyMoznaPionowac() override;
    bool CzyDodawanyObrotPionowy() override;
    bool CzyDodawanyObrotPoziomy() override;
    bool CzyMoznaWkleic() override;
    bool CzyMoznaOdejmowac(bool AZDrzewa) override;
    bool CzyOdejmuje(bool AZDrzewa) override;
    bool CzyMoznaSprawdzicWymiar(bool AZDrzewa) override;
    QString WymiarPodany(bool AZDrzewa) override;
    void UstawWymiarPodany(bool AZDrzewa, const QString &AWartosc) override;
    bool CzyDodawanaLamana() override;
    bool CzyMoznaUstawicWymiarPochodny(TWymiarPochodny ARodzaj, bool AZDrzewa) override;
    QString WymiarPochodny(TWymiarPochodny ARodzaj, bool AZDrzewa) override;
    void UstawWymiarPochodny(TWymiarPochodny ARodzaj, bool AZDrzewa, const QString &AWartosc) override;
    bool CzyMoznaOdejmowacOdScian(bool AZDrzewa) override;
    bool CzyOdejmujeOdScian(bool AZDrzewa) override;
    void PrzelaczOdejmowanieOdScian(bool AZDrzewa) override;
    bool CzyMoznaDodacLicznik() override;
    bool CzyDodawanyLicznik() override;
    bool CzyMoznaLiczycDalej(bool AZDrzewa) override;
    bool CzyMoznaZapisac() override;
    bool ZamknijProgram() override;
    bool CzyZaznaczonyMaPoleIObwod() override;
    bool CzyMoznaProstowac(bool AZDrzewa) override;
    bool CzyWyprostowany() override;
    int Czcionka() override;
    double GestoscSiatki() override;
    void WybierzElement(int AIndeks) override;
    void UstawGestoscSiatki(double AWartosc) override;
    QString WartoscLinijki() override;
    std::uint32_t KolorZaznaczonego() override;
    QString NazwaZaznaczonego() override;
    std::uint32_t KolorFocusowanego() override;
    QString NazwaFocusowanego() override;
    void ZmienNazweZaznaczonego(const QString &ANazwa) override;
    void ZmienNazweFocusowanego(const QString &ANazwa) override;
    void ZmienKolorZaznaczonego(std::uint32_t AKolor) override;
    void ZmienKolorFocusowanego(std::uint32_t AKolor) override;
    void OnTick() override;
    void WczytajPrzedmiar(const QString &ATekst) override;
    void WstawDoPrzedmiaru(int ARecordIndex, TNodWielkosc AWielkosc) override;
    void PokazElementZDrzewa() override;
    Qt::Alignment WyrownanieOpisu(int ARecordIndex) override;
    bool CzyMoznaUpuscic(int ARecordIndex) override;
    void WyczyscPrzedmiar() override;
    void ZmienNazweWDrzewie(const QString &ANazwa) override;
    void Prostuj(bool AZDrzewa) override;
    void CofnijProstowanie() override;

    // ---- the element tree
    // The top-level nodes, built when a document is opened and kept in step
    // with the change notices row by row.
    const TListaNodow &Nody() const { return _nody; }
    // The first node (depth-first, each before its children) of the element
    // or with the id; null when none.
    PNod ZnajdzNodElementu(const TElement *AElement) const;
    PNod ZnajdzNod(int AId) const;
    // A square crop of ABitmapa around the points, resampled into a 256 x 256
    // picture; cleared (transparent) with fewer than two points. Pixels
    // outside the bitmap are opaque black.
    static void Miniatura256(QImage &AObraz, const QImage &ABitmapa, const TListaPunktow &APunkty);

    // ---- the bill
    // A received bill is read on a thread of its own and shown when it is read,
    // so a huge bill never holds the window; "{}" (nothing new) changes nothing.
    // A bill that cannot be read goes to ABlad, on this thread; the grid keeps
    // the bill it shows.
    void WczytajPrzedmiarWTle(const QString &ATekst, std::function<void(std::exception_ptr)> ABlad);
    // Waits until the bill being read is read (its result still comes as an event).
    void CzekajNaPrzedmiar();

    // ---- file flows
    const TListaHistorii &Historia() const { return _historia; }
    // Saves to the path in the background: the snapshot of the document is
    // taken now, on this thread (a copy of its values, the picture held
    // open), and written, checked and flushed to disk on a worker, one save
    // after another. The caption says "zapisywanie…" meanwhile. When a save
    // ends (the event loop, or CzekajNaZapisy): the modified flag is cleared
    // if the document has not changed since its snapshot, the path taken,
    // the recent files and the caption updated. A file that cannot be
    // written (no space, no rights, read-only) is told to the user naming the
    // file and the cause; the document stays unsaved and its path as it was.
    // False when nothing was started (no snapshot could be taken: told too).
    bool ZapiszDoPlikuZKomunikatem(const QString &APlik);
    // Blocks until every save started or waiting is written, and ends them
    // as above. True when none of them failed.
    bool CzekajNaZapisy();
    // A save is being written or waits for its turn.
    bool CzyZapisTrwa() const { return !_zapisy.empty(); }
    // Runs on a save's worker just before it writes: lets a test hold a save
    // in the middle while the document goes on.
    std::function<void()> PrzedZapisemWTle;
    // Called first thing by Uruchom (the window sets it): clears what earlier
    // runs left behind in the program's temporary folders. Its errors are ignored.
    void UstawSprzatanieTymczasowych(std::function<void()> ASprzatanie);
    // What Uruchom opens when no recovery copy is loaded: AArgument (the file
    // named on the command line) when given, else the most recent file, else
    // APrzyklad (the sample drawing of the installed program) when given.
    void UstawPlikiStartowe(const QString &AArgument, const QString &APrzyklad);

    // The session ends (a logout, a shutdown: SIGTERM) and nobody can be asked.
    // Unsaved changes go into a recovery copy, which the next start offers;
    // without changes everything ends as a confirmed close ends, so the next
    // start asks about nothing.
    void ZamknijNaKoniecSesji();

    // Start-up found a data folder that cannot be written: no recovery copies,
    // recent files or options are written in this run.
    bool CzyBezFolderuDanych() const { return _bezFolderuDanych; }

    // ---- recovery copies
    // One tick of the 2-second timer: every 30th starts a copy when this
    // instance is alone on the link now or was at its first show.
    void OnTimer();
    bool CzyTimerAktywny() const;
    int LicznikTykniec() const { return _licznikTykniec; }
    // Starts a copy in the background when a document is open (a previous
    // copy is waited for first).
    void ZapiszKopieAwaryjne();
    // Waits for a running copy to finish.
    void ZatrzymajKopie();
    bool CzyKopiaTrwa();
    // The recovery list; empty when there is none or it is malformed (a
    // malformed list is removed).
    std::optional<TListaKopii> WczytajListeKopii();
    // The list exists and names a copy lying in the recovery folder.
    bool CzyJestKopia();
    bool ZapytajOKopie();
    // Loads the copy as the document (unsaved, named after the original).
    // False when it could not be loaded (it is then set aside and reported).
    bool WczytajKopie();
    void ZachowajWadliwaKopie(const QString &APlik);
    // Deletes the copy (unless AZachowajKopie) and the list; errors ignored.
    void UsunKopie(bool AZachowajKopie);
    // Deletes the copies this instance wrote, and the list when it names one
    // of them; errors ignored.
    void UsunWlasneKopie();
    // A copy path inside the recovery folder that is a regular file (no
    // link, no folder), else empty.
    static QString KopiaWFolderze(const QString &APlik);

private:
    // The element a command means (tree's focused row or the selection).
    TElement *Cel(bool AZDrzewa) const;
    TElement *Zaznaczony() const;
    bool CzyDokument() const;
    // Creating exactly this class of element.
    template <class T> bool CzyTworzony() const;
    void OdswiezDrzewoIWidok();
    // The removal notice: a node of a freed element keeps no pointer to it.
    void ZapomnijElement(const TElement *AElement);
    // Indexes the tree's nodes by element for the removal notice and the
    // lookups.
    void IndeksujNody(const TListaNodow &ANody);
    void ZapomnijNody(const TListaNodow &ANody);
    // The root plan of the open document; null when none.
    TElementPlaszczyzna *PlanGlowny() const;
    // The tree follows one change notice: rows of elements that came or went
    // are inserted or removed, rows whose values or texts changed are shown
    // again, nothing else is touched. False when the tree cannot follow (no
    // document), and it is built again instead.
    bool OdswiezWiersze(const TZmianyDokumentu &AZmiany);
    // The rows under the plan (the root plan: top-level rows) made to list
    // exactly its children, in their order.
    void UzgodnijDzieci(TElementPlaszczyzna *APlan, TElementPlaszczyzna *AGlowny);
    int ZapytajOZapisPrzedOtwarciem();
    void OtworzOstatni();
    // What OtworzOstatni would open now (full path); empty when nothing.
    QString PlikStartowy() const;
    void UsunPlikStronyPDF();
    void WczytajHistorie();
    void ZapiszHistorieBezpiecznie();
    void PokazHistorie();
    void UstawNazwePliku();
    void ZakonczonoKopie(QThread *AWatek);
    void PokazPrzedmiar(const TWiersze &AWiersze);
    void CzytajNastepnyPrzedmiar();
    // Whether the node's quantity may go into a bill set of that unit; asks the
    // user when the units differ and may switch to the node's quantity that
    // matches (the perimeter for a set in metres).
    bool WielkoscDlaJednostki(const INod &ANod, const QString &AJednostka, TNodWielkosc &OWielkosc);

    IMainView *_view;
    TKontrolerStanu *_kontrolerStanu;
    std::unique_ptr<QAbstractTableModel> _przedmiarDS;
    TListaNodow _nody;
    // The nodes of each element, of the tree and of any earlier one somebody
    // still holds: none of them may keep a freed element.
    std::unordered_multimap<const TElement *, std::weak_ptr<TNod>> _nodyElementow;
    // The tree's node of each element listed in it.
    std::unordered_map<const TElement *, TNod *> _nodElementu;
    // Listening to the controller's removal notice while the presenter lives.
    std::shared_ptr<void> _nasluchUsuniec;
    int _wierszDoZaznaczenia = -1;
    QString _plikStronyPDF;
    QString _plikZArgumentu;
    QString _plikPrzykladu;
    TListaHistorii _historia;
    std::unique_ptr<QTimer> _timer;
    int _licznikTykniec = 0;
    // The recovery copies this instance started.
    QStringList _wlasneKopie;
    // The bill being read in the background, the newest one waiting, and how
    // many times the bill was cleared (a result for an older bill is dropped).
    QThread *_czytaniePrzedmiaru = nullptr;
    QString _oczekujacyPrzedmiar;
    bool _czekaPrzedmiar = false;
    int _pokoleniePrzedmiaru = 0;
    std::function<void(std::exception_ptr)> _bladPrzedmiaru;
    // Queued calls from the copy's thread land on this object's thread (the
    // user-interface thread); pending ones are dropped with it.
    std::unique_ptr<QObject> _odbiorca;
    QThread *_zadanieKopii = nullptr;
    QMutex _sekcjaKopii;
    // Saves of the document: the first one is being written by _watekZapisu,
    // the others wait for their turn.
    struct TZapis
    {
        TMigawkaProjektu Migawka;
        QString Plik;
        PObrazek Obrazek;         // the document it was taken of
        std::uint64_t Wersja = 0; // the document's version at the snapshot
    };
    // What the worker leaves behind for the end of a save.
    struct TWynikZapisu
    {
        std::exception_ptr Wyjatek;
        QString Blad; // set for our own errors (EBlad): told in a message box
    };
    std::deque<TZapis> _zapisy;
    QThread *_watekZapisu = nullptr;
    std::shared_ptr<TWynikZapisu> _wynikZapisu;
    bool _zapisyUdane = true;
    void UruchomNastepnyZapis();
    void ZakonczZapis();
    // Where the next "Zapisz" writes: the file of the newest save asked for,
    // until it ends, else the document's own path.
    QString SciezkaZapisu() const;
    std::function<void()> _sprzatanieTymczasowych;
    bool _bezFolderuDanych = false;
};
