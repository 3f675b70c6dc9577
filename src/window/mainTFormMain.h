#pragma once
// The program's main window: the ribbon with its commands, the element tree on
// the left, the bill grid (on the "Przedmiar" tab), the status bar and the
// drawing surface filling the rest. It is the presenter's view: every command,
// popup entry, tree event and key becomes one presenter call, and the
// presenter refreshes the window through IMainView. Pointer events on the
// drawing and the frames go straight to the controller.
#include "app/IMainView.h"
#include "app/IPresenterMain.h"
#include "geometry/TPoint2.h"
#include "window/mainTDragHelper.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <unordered_map>

class QAction;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QMenu;
class QStackedWidget;
class QTabBar;
class QThread;
struct TZnalezionyPlan;
struct TZnalezionePomieszczenie;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TMiniaturyDrzewa;
class IOpcjeWymiarni;
class TFormObrazek;
class TKontrolerStanu;
class TMenuWyboruElementu;
class TMojdxAlertManager;
class TPowierzchniaRysunku;
class TPresenterMain;
class TRysownikElementow;
class TBackstage;
class TElementPlaszczyzna;
class TElement;
class QKeyEvent;
enum class TFormatZestawienia;
class TLacze;

class TFormMain : public QMainWindow, public IMainView
{
    Q_OBJECT
public:
    // The designed caption; a file name and an estimate's name follow it.
    static inline const QString Tytul = QStringLiteral("Wymiarnia");

    // Creates the renderer, the options (read from AOpcje's file, the data
    // folder's when empty), the controller and the presenter. Raises when the
    // label fonts cannot be loaded.
    explicit TFormMain(const QString &APlikOpcji = QString(), QWidget *AParent = nullptr);
    ~TFormMain() override;

    // ---- IMainView
    void UpdateControls() override;
    void WyswietlPopupMenuPlaszczyzny() override;
    void ZapytajOSzerokoscLinijki() override;
    void ZapytajOWysokoscLinijki() override;
    void ZapytajOWymiaryPlanu() override;
    // "Sprawdź wymiar...": the stated length of a measuring ruler.
    void ZapytajOWymiarPochodny(TWymiarPochodny ARodzaj, bool AZDrzewa);
    void ZapytajOWymiarPodany(bool AZDrzewa);
    void UstawPokazywanieNiepewnosci(bool APokazuj);
    // The relative uncertainty (a fraction) beyond which a value is marked,
    // and the user's new choice in percent: kept in the options, every row's
    // mark written again, the labels redrawn.
    double ProgNiepewnosci() const;
    void UstawProgNiepewnosci(double AProcent);
    void ZapytajOElement(const QStringList &ALista) override;
    void ZapytajONazweIKolor(bool AZTreeListy) override;
    void WypelnijDrzewo(const TListaNodow &ANody) override;
    void WstawWiersz(const INod *ARodzic, int AIndeks, const PNod &ANod) override;
    void UsunWiersz(const INod &ANod) override;
    void OdswiezWiersz(const INod &ANod) override;
    QList<int> ZwrocZaznaczoneNody() override;
    int ZwrocTopNode() override;
    void UstawTopNode(int ANod) override;
    int ZwrocFocusedNode() override;
    void UstawFocusedNode(int AFocused) override;
    void UwidocznijFocusowany() override;
    void PrzesunKursor(int AX, int AY) override;
    void SetCursor(Qt::CursorShape ACursor) override;
    void RestoreCursor() override;
    void UstawDSPrzedmiar(QAbstractTableModel *ADS) override;
    void WyslijKomende(const QString &AKomenda) override;
    void UstawFocusedRecordIndex(int ARecordIndex) override;
    bool CzyJestemJedynaWymiarnia() override;
    bool CzyBylamPierwszaWymiarnia() override;
    void WypelnijHistorie(const TListaHistorii &AHistoria) override;
    void UstawStatusBar(const QString &AString) override;
    void WyczyscStatusBar() override;
    void WyswietlAlert(const QString &ATytul, const QString &ATresc) override;
    void UstawNazwePliku(const QString &ANazwaPliku) override;
    int PokazZadanie(const TZadanie &AZadanie) override;
    void PokazKomunikat(TRodzajKomunikatu ARodzaj, const QString &ANaglowek, const QString &ATekst) override;
    bool ZapytajOPlikDoZapisu(const TDialogZapisu &ADialog, QString &OPlik) override;
    std::unique_ptr<IPodajStrone> UtworzPodajStrone() override;
    void PokazArkusze(const QStringList &ANazwy, int AAktywny) override;
    void UstawTekstSchowka(const QString &ATekst) override;

    // Shows the window as the last run left it; the first time, maximised on
    // a small screen and at four fifths of a larger one, centred.
    void PokazNaStarcie();
    // The size the first start gives a window on a screen's available area.
    static QRect PierwszaGeometria(const QRect &AEkran, bool &OMaksymalizuj);

    // The estimate's name received over the link (empty: none); in the caption.
    void UstawNazwePrzedmiaru(const QString &ANazwa);
    // The application-wide error handler: stops the frames and hands the error
    // to the logger (an input-validation error only shows its message).
    void ObsluzBlad(std::exception_ptr ABlad);
    // The session ends (SIGTERM, SIGHUP, SIGINT): nobody is asked; unsaved
    // changes stay in a recovery copy, anything else closes as a confirmed
    // close does, and the program ends.
    void ZakonczSesje();

    // ---- for the program's own tests and figures
    QAction *Akcja(const QString &ANazwa) const { return _akcje.value(ANazwa); }
    TPowierzchniaRysunku *Powierzchnia() const { return _powierzchnia; }
    QTreeWidget *Drzewo() const { return _drzewo; }
    // The estimate link; null when the session bus could not be joined.
    TLacze *Lacze() const { return _lacze.get(); }
    const TDragHelper &DragHelper() const { return _drag; }
    // "Wstaw pole" / "Wstaw obwód" after a right-button drop on the bill.
    QMenu *MenuWstaw() const { return _menuWstaw; }
    // MIME type of a tree row being dragged (its node id as decimal text).
    static inline const QString TypDragu = QStringLiteral("application/x-wymiarnia-wezel");
    QTableView *SiatkaPrzedmiaru() const { return _siatka; }
    QDockWidget *DokPrzedmiaru() const { return _dokPrzedmiaru; }
    QTabBar *Zakladki() const { return _zakladki; }
    QCheckBox *PoleOpisow() const { return _chkOpisy; }
    QCheckBox *PoleSiatki() const { return _chkSiatka; }
    QCheckBox *PoleRysowaniaCiaglego() const { return _chkCiagle; }
    QDoubleSpinBox *GestoscSiatki() const { return _spinSiatka; }
    QDoubleSpinBox *PoleProguNiepewnosci() const { return _spinProgNiepewnosci; }
    QComboBox *ListaCzcionek() const { return _cbCzcionka; }
    QToolButton *PrzyciskAplikacji() const { return _btnAplikacji; }
    TBackstage *Backstage() const { return _backstage; }
    QMenu *MenuRysunku() const { return _menuRysunku; }
    QMenu *MenuDrzewa() const { return _menuDrzewa; }
    TMenuWyboruElementu *MenuWyboru() const { return _menuWyboru; }
    QLabel *PanelStatusu() const { return _panelStatusu; }
    // A plan found in the picture and waiting for the user's word: which of
    // how many, the keys, and the warning when a corner is doubtful. It stays
    // until the proposal is accepted, rejected or replaced.
    QLabel *PanelPropozycji() const { return _panelPropozycji; }
    QLabel *PodpowiedzNarzedzia() const { return _podpowiedz; }
    TKontrolerStanu *Kontroler() const { return _kontrolerStanu.get(); }
    TPresenterMain *Presenter() const { return _presenter.get(); }
    // The tree row of a node id, null when none.
    QTreeWidgetItem *WierszDrzewa(int AId) const;

    // ---- reports (mainEksport.cpp)
    // The quantities table into the file; an error is shown and answers false.
    bool EksportujDo(const QString &APlik, TFormatZestawienia AFormat);
    // The plan the popup menu's "Zapisz wyprostowany obraz..." acts on: the
    // tree's focused row, or the selected plan or the open straightened view's.
    TElementPlaszczyzna *PlanDoZapisu(bool AZDrzewa) const;
    bool ZapiszWyprostowanyDo(TElementPlaszczyzna *APlan, const QString &APlik);

protected:
    bool eventFilter(QObject *AObiekt, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;

private:
    void UtworzAkcje();
    // Keys of the commands and the ribbon's tooltips that name them.
    void UstawSkroty();
    bool CzyFokusWDrzewie() const;
    void UtworzWstazke();
    void UtworzDrzewo();
    void UtworzPrzedmiar();
    void UtworzMenu();
    void PierwszePokazanie();
    void PrzebudujTytul();
    void UstawObszarRysowania();
    void ZmienionoZakladke(int AIndeks);
    void OtworzPlik();
    void Zadaj();
    // The drawing's words for a screen reader: the selection and the next step.
    void OpiszRysunek();
    // Keys and pointer; true when the event is consumed.
    bool Klawisz(QObject *AObiekt, QKeyEvent *AEvent);
    bool ZdarzenieRysunku(QEvent *AEvent);
    bool ZdarzenieDrzewa(QObject *AObiekt, QEvent *AEvent);
    bool ZdarzenieSiatki(QEvent *AEvent);
    void RozpocznijDrag();
    // The estimate link: joined at start-up, its news shown in the window.
    void UruchomLacze();
    void OdebranoPrzedmiar(const QString &ATekst);
    void UtraconoKosztorys();
    void UstalCzyBylamPierwsza();
    bool Kolko(QWheelEvent *AEvent);
    // ---- keyboard take-off (mainKlawiatura.cpp); true when the key was theirs
    bool KlawiszRysowania(QKeyEvent *AEvent);
    QPointF PoczatekKursora() const;
    void UstawKursorKlawiatury(std::optional<QPointF> AKursor);
    void PostawPunktKursorem();
    TPoint2 PunktNaEkranie(const TElement &AElement, int AIndeks) const;
    bool WybierzPunkt(int AKierunek);
    bool PrzesunWybranyPunkt(QPointF AO);
    // Alt+letter on every ribbon command and tab, letters picked in order.
    void UstawSkrotyLiter();
    bool CzyWOknie(QObject *AObiekt) const;
    // The node's row with its children's rows, not yet in the tree.
    QTreeWidgetItem *UtworzWiersz(const PNod &ANod);
    // The row and the rows under it leave the lookups.
    void ZapomnijWiersz(QTreeWidgetItem *AWiersz);
    void Eksportuj();
    void ZapiszWyprostowany(bool AZDrzewa);
    // ---- plans found in the picture (mainZnajdzPlan.cpp)
    // "Znajdź plan": the next left press on the drawing starts the search
    // around it, off the user-interface thread; Esc stops it.
    void UzbrojSzukaniePlanu(bool AWlaczone);
    void SzukajPlanu(TPoint2 AEkran);
    void ZakonczonoSzukanie();
    // Ends a search of the worker thread (the thread let go, the cursor back):
    // true when it ran to its end over the picture still shown.
    bool ZwolnijSzukanie();
    // Esc while the tool waits or the search runs; true when it was theirs.
    bool PrzerwijSzukaniePlanu();
    void DopasujNaroza(bool AZDrzewa);
    void PokazPropozycje();
    // ---- rooms found in the picture (mainZnajdzPomieszczenie.cpp)
    // "Pomieszczenie": the next left press inside a room of a calibrated
    // plan's picture searches for the room around it, on the same worker as
    // "Znajdź plan"; Esc stops it.
    void UzbrojSzukaniePomieszczenia(bool AWlaczone);
    void SzukajPomieszczenia(TPoint2 AEkran);
    void ZakonczonoSzukaniePomieszczenia();
    // "Znajdź pomieszczenia": every room of the current view's plan at once.
    void SzukajWszystkichPomieszczen();
    // The project's folder and name without extension, followed by ADopisek.
    QString PoczatekNazwy(const QString &ADopisek) const;

    // ---- controls
    QHash<QString, QAction *> _akcje;
    QToolButton *_btnAplikacji = nullptr;
    TBackstage *_backstage = nullptr;
    QTabBar *_zakladki = nullptr;
    QStackedWidget *_stronyWstazki = nullptr;
    QCheckBox *_chkOpisy = nullptr;
    QCheckBox *_chkSiatka = nullptr;
    QCheckBox *_chkCiagle = nullptr;
    QDoubleSpinBox *_spinSiatka = nullptr;
    QDoubleSpinBox *_spinProgNiepewnosci = nullptr;
    QComboBox *_cbCzcionka = nullptr;
    QDockWidget *_dokDrzewa = nullptr;
    QTreeWidget *_drzewo = nullptr;
    // The row of each node shown.
    std::unordered_map<const INod *, QTreeWidgetItem *> _wiersze;
    TMiniaturyDrzewa *_miniatury = nullptr;
    QDockWidget *_dokPrzedmiaru = nullptr;
    QTableView *_siatka = nullptr;
    QLabel *_panelStatusu = nullptr;
    QLabel *_panelPropozycji = nullptr;
    QLabel *_podpowiedz = nullptr;
    TPowierzchniaRysunku *_powierzchnia = nullptr;
    // The sheet strip above the drawing; shown for a project of several sheets.
    QTabBar *_pasekArkuszy = nullptr;
    bool _wypelnianieArkuszy = false;
    void UtworzPasekArkuszy(QWidget *ARodzic);
    void MenuArkusza(int AIndeks, const QPoint &AGdzie);
    void ZmienNazweArkusza(int AIndeks);
    void DodajArkusze();
    void UstawSkaleRysunku();
    QMenu *_menuRysunku = nullptr;
    QMenu *_menuDrzewa = nullptr;
    TMenuWyboruElementu *_menuWyboru = nullptr;
    TMojdxAlertManager *_alerty = nullptr;
    QMenu *_menuWstaw = nullptr;

    // ---- in the order they are created
    bool _olejMousedownPoDblClick = false;
    std::unique_ptr<TFormObrazek> _formObrazek;
    bool _stop = false;
    int _stosKursorow = 0;
    std::unique_ptr<TRysownikElementow> _rysownik;
    std::shared_ptr<IOpcjeWymiarni> _opcje;
    std::unique_ptr<TKontrolerStanu> _kontrolerStanu;
    std::shared_ptr<TPresenterMain> _presenter;
    QString _caption;
    QString _nazwaPrzedmiaru;
    QString _nazwaPliku;
    bool _bylamPierwsza = false;
    // _bylamPierwsza is taken once the window is shown and the link's first
    // round of discovery is over, whichever comes later.
    bool _pierwszaUstalona = false;
    bool _pokazane = false;
    // The size and place of the last run were found and given to the window.
    bool _geometriaOdtworzona = false;
    // The window's size and place are kept in this file between runs.
    QString _plikOkna;
    // Tree values shown with their uncertainty ("27,04 ± 0,08 m2"); kept with
    // the window's size and place.
    bool _pokazujNiepewnosc = false;
    // Set by a maximise or restore until the drawing surface has its new size.
    bool _dopasujPoZmianieRozmiaru = false;
    TDragHelper _drag;
    // The link's own bus connection (empty name: the shared session bus).
    QString _polaczenieLacza;
    std::unique_ptr<TLacze> _lacze;
    // "Znajdź plan": armed (waiting for the press), the search running, its
    // stop flag and answer (shared with the worker), and the view and picture
    // it was started on: an answer for a view no longer shown is dropped.
    bool _szukaniePlanuUzbrojone = false;
    QThread *_watekSzukania = nullptr;
    std::shared_ptr<std::atomic_bool> _przerwijSzukanie;
    std::shared_ptr<TZnalezionyPlan> _wynikSzukania;
    // "Pomieszczenie": armed, and the answer of its search while it runs.
    bool _szukaniePomieszczeniaUzbrojone = false;
    std::shared_ptr<TZnalezionePomieszczenie> _wynikPomieszczenia;
    std::shared_ptr<std::vector<TZnalezionePomieszczenie>> _wynikPomieszczen;
    const void *_stanSzukania = nullptr;
    qint64 _obrazSzukania = 0;
    // The drawing cursor of the keyboard (drawing-surface pixels), shown from
    // the first arrow key; whether it moved since it last placed a point; the
    // selected element's point that Tab chose (-1 none) and that element.
    std::optional<QPointF> _kursorKlawiatury;
    bool _kursorPrzesuniety = false;
    int _punktKlawiatury = -1;
    const TElement *_elementPunktu = nullptr;
    // The tree line the user last clicked in a row: 0 name, 1 first value, 2 perimeter.
    int _liniaDrzewa = 1;
    // Lines of the tallest tree row (every row is made that tall); never
    // below three, back to three when the tree is filled anew.
    int _linieWierszy = 3;
    void DopasujLinie(int ALinie);
    // What the line pressed in the tree carries onto the bill.
    TNodWielkosc _wielkoscLinii = TNW_Pole;
};
