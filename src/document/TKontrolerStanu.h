#pragma once
// The document controller: it owns the open drawing and performs every change
// to it. The drawing is looked at through a stack of views: the bottom one
// shows the loaded picture (the root plan's view), each one above it the
// straightened picture of a plan lying in the plan of the view below. The
// top of the stack is the current view.
//
// Commands are no-ops while no drawing is open or when their target is null.
// A change that would leave a plan without a usable transform (its corners on
// one line or in one point) is refused: the plan and its children stay as
// they were and the presenter shows why.
#include "analysis/SzukaczPlanu.h"
#include "document/TObrazek.h"
#include "drawing/editors/TEdytorElementu.h"
#include "geometry/TListaPunktow.h"
#include "persistence/PlikiRobocze.h"
#include "persistence/TKontrolerKopiowania.h"
#include "persistence/TMigawkaProjektu.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class IOpcjeWymiarni;
class QUndoStack;
class TPolecenieZmiany;
class TZapisZmiany;
class IPresenterKontrolera;
class QPainter;
class TElement;
class TElementLinijkaKalibracyjna;
class TElementLinijkaObrotowa;
class TElementLicznik;
class TElementPlaszczyzna;
struct TZnalezionyPlan;
struct TZnalezionePomieszczenie;
class TElementWIelokat;
class TRysownikElementow;
class TStanWidoku;
struct TDaneOpisow;
struct TArkusz;
class TPolecenieArkusza;

// Texts of the warnings the view commands show.
inline QString TytulZmianyWymiarow()
{
    return QCoreApplication::translate("TKontrolerStanu", "Zmiana wymiarów");
}
inline QString TekstZmianyWymiarow()
{
    return QCoreApplication::translate(
        "TKontrolerStanu",
        "Proporcje planu zostały zmienione, więc zmieniły się też kształty narysowanych figur. "
        "W szczególności prostokąty stały się zwykłymi czworokątami.");
}
inline QString TytulObrotu()
{
    return QCoreApplication::translate("TKontrolerStanu", "Obrót");
}
inline QString TekstObrotu()
{
    return QCoreApplication::translate(
        "TKontrolerStanu",
        "Analizowany plan nie jest proporcjonalny, dlatego jego obrót spowoduje zafałszowanie wyników. "
        "Patrz w instrukcji pod hasłem \"Pionuj i poziomuj\".");
}
inline QString TytulZlegoPlanu()
{
    return QCoreApplication::translate("TKontrolerStanu", "Nieprawidłowy plan");
}
inline QString TekstZlegoPlanu()
{
    return QCoreApplication::translate(
        "TKontrolerStanu",
        "Narożniki planu leżą na jednej prostej lub się pokrywają, więc nie wyznaczają prostokąta. "
        "Zmiana nie została wprowadzona.");
}
inline QString TekstZaDuzegoPlanu()
{
    return QCoreApplication::translate(
        "TKontrolerStanu",
        "Wyprostowany obraz planu „%1” miałby %2 x %3 pikseli; największy obsługiwany obraz ma %4 "
        "milionów pikseli.");
}
inline QString TekstZaGlebokiegoPlanu()
{
    return QCoreApplication::translate(
        "TKontrolerStanu", "Plany można zagnieżdżać najwyżej na %1 poziomach. Nowy plan nie został dodany.");
}
inline QString TekstPlanowBezProstokata()
{
    return QCoreApplication::translate(
        "TKontrolerStanu",
        "Narożniki lub wymiary tych planów nie wyznaczają prostokąta: %1. Plany wczytano bez wyprostowanego "
        "obrazu; popraw ich narożniki albo wymiary, zanim zaczniesz w nich mierzyć.");
}

class TKontrolerStanu
{
public:
    // The renderer belongs to the window; it may be null (tests, start-up).
    explicit TKontrolerStanu(TRysownikElementow *ARysownik = nullptr);
    ~TKontrolerStanu();
    TKontrolerStanu(const TKontrolerStanu &) = delete;
    TKontrolerStanu &operator=(const TKontrolerStanu &) = delete;

    // Set once by the presenter; not owned.
    void UstawPrezentera(IPresenterKontrolera *APrezenter) { _prezenter = APrezenter; }

    // ---- the document
    const PObrazek &Obrazek() const { return _obrazek; }
    // Replaces the drawing by a new one over the picture: a root plan whose
    // corners are the picture's corners, with the identity transform, its
    // view as the only one on the stack, fitted into the drawing area. An
    // empty picture is refused with an error and nothing changes.
    void UtworzRysunek(const QImage &AObraz);
    // The plan of the bottom view; null while no drawing is open.
    TElementPlaszczyzna *PlanGlowny() const { return _planGlowny.get(); }

    // ---- sheets (TKontrolerStanuArkusze.cpp)
    // A project holds one sheet or more, each a picture with its own root plan,
    // views, elements and calibrations, a name and a place in the order. One
    // sheet is shown: everything else here (PlanGlowny, the views, the tools,
    // saving of the picture copy) works on it. Showing another sheet is not a
    // step; adding, renaming, moving and removing sheets are. Undoing a step
    // made on another sheet shows that sheet first. Indexes are 0-based.
    int LiczbaArkuszy() const { return static_cast<int>(_arkusze.size()); }
    int AktywnyArkusz() const;
    // The name given, or "Arkusz n" for a sheet without one.
    QString NazwaArkusza(int AIndeks) const;
    // Name, PDF page and resolution as stored; a default one out of range.
    const TOpisArkusza &OpisArkusza(int AIndeks) const;
    // The sheet's root plan, whether shown or not; null out of range.
    TElementPlaszczyzna *PlanArkusza(int AIndeks) const;
    // The sheet whose root plan holds the element (at any depth), or -1.
    int ArkuszElementu(const TElement *AElement) const;
    // Shows the sheet (its picture decoded now if it waited on disk). An
    // unfinished element is dropped first. A picture that cannot be read
    // throws and the shown sheet stays.
    void PokazArkusz(int AIndeks);
    // Adds the picture as a sheet after the last one and shows it, one step;
    // the open drawing stays as it is when the picture cannot be read. Without
    // a drawing the picture is opened as the first sheet (WczytajObraz).
    void DodajArkusz(const QString &ASciezkaObrazu, const TOpisArkusza &AOpis);
    // Several pictures as sheets after the last one, one step; the first of
    // them is shown. Without ADekoduj the pictures (pages this program
    // rendered) are not decoded now: each waits on disk until it is shown.
    void DodajArkusze(const std::vector<std::pair<QString, TOpisArkusza>> &AObrazy, bool ADekoduj);
    // A new document of these pictures as its sheets, the first shown, as
    // WczytajObraz opens one.
    void WczytajArkusze(const std::vector<std::pair<QString, TOpisArkusza>> &AObrazy, bool ADekoduj);
    // One step each; a name of blanks clears the name.
    void ZmienNazweArkusza(int AIndeks, const QString &ANazwa);
    void PrzesunArkusz(int AZ, int ANa);
    // The last sheet stays: a project has at least one.
    bool UsunArkusz(int AIndeks);
    // The shown sheet's description without a step (an import sets it).
    void UstawOpisAktywnego(const TOpisArkusza &AOpis);
    // The drawing's printed scale 1:AMianownik on a sheet whose picture has
    // ADpi pixels per inch (0 takes the sheet's own): calibrates the root plan
    // in both axes at once, one step. False (nothing changes) without a
    // resolution or for a scale that is not a positive number.
    bool UstawSkaleRysunku(double AMianownik, double ADpi = 0);
    // Metres one pixel of the picture stands for at that scale and resolution.
    static double MetryNaPiksel(double AMianownik, double ADpi);
    // The n of a scale as drawings print it ("1:100", "1 : 50", "M 1:200",
    // "100"); 0 for anything else.
    static double MianownikSkali(const QString &ATekst);

    // ---- elements freed
    // Whoever keeps a pointer to an element past one call listens here: the
    // handler hears of every element of the document just before it is freed
    // (everything inside a plan before the plan, the root plan last when the
    // drawing is replaced or closed). The notice comes from the child list
    // that owns the element; the controller has dropped its own references
    // by then. Listening lasts while the answer is kept.
    using TObslugaUsuniecia = std::function<void(TElement *)>;
    [[nodiscard]] std::shared_ptr<void> NasluchujUsuniec(TObslugaUsuniecia AObsluga);

    // ---- the stack of views
    // The top of the stack, null while no drawing is open.
    TStanWidoku *AktualnyStan() const { return _stany.empty() ? nullptr : _stany.back(); }
    // The root view is shown.
    bool CzyStanGlowny() const { return _stany.size() == 1; }
    // Bottom first.
    const std::vector<TStanWidoku *> &Stany() const { return _stany; }

    // ---- the drawing area: left offset, width and height in window pixels
    // The first call (width still 0) fits the current view into the new area.
    void UstawObszarRysowania(int ALewy, int ASzerokosc, int AWysokosc);
    int ObszarLewy() const { return _obszarLewy; }
    int ObszarSzerokosc() const { return _obszarSzerokosc; }
    int ObszarWysokosc() const { return _obszarWysokosc; }

    // ---- refreshing
    // Hands the renderer the current view's preview state.
    void OdswiezRysownik();
    // The label background the renderer picks label colours from is out of
    // date; it is rendered again when labels are drawn next.
    void OdswiezTloOpisow();
    // Renders the label background for a device of AUrzadzenie pixels now if
    // it is out of date or was made for another size (a labelled scene does).
    void PrzygotujTloOpisow(QSize AUrzadzenie);
    // Refreshes the window's controls and the label background after a
    // command. Whether the document is modified follows the undo stack.
    void ZaznaczZmiane();

    // ---- undo (every change of the document is a step on this stack)
    // The steps kept; older ones are dropped.
    static constexpr int LimitKrokow = 100;
    QUndoStack &StosZmian() const { return *_stos; }
    // Undo while an element is being drawn drops that element; during a drag
    // nothing happens. In continuous drawing, while the next figure has no
    // point yet, undo and redo act on the figures drawn (the last one goes)
    // and the tool goes on.
    void Cofnij();
    void Ponow();
    // Whether undo now drops the element being drawn rather than a step.
    bool CzyCofnieciePorzuciRysowany() const;
    // The document was written: this is its saved state.
    void OznaczZapisany();
    // Counts every change of the document (each step done, undone or redone,
    // a new document): a save that took its snapshot at AWersja and finished
    // later marks the document saved only when nothing changed since. After
    // a change its saved state is no step on the stack any more, so the
    // document stays modified whichever way the user goes.
    std::uint64_t WersjaDokumentu() const { return _wersjaDokumentu; }
    void OznaczZapisany(std::uint64_t AWersja);
    // A change being dragged becomes a step of its own now (a snapshot is
    // about to be taken).
    void ZatwierdzZmianeWToku() { ZatwierdzPrzygotowana(); }
    // The document differs from its file whatever the stack says (a recovery
    // copy was opened in its place).
    void OznaczZmianeBazowa();
    // Bytes the steps on the stack hold, roughly.
    std::size_t PamiecStosu() const;
    // Called by the steps themselves: puts the document into the state before
    // (ACofnij) or after the step, and tells the presenter what changed.
    void ZastosujZmiane(TPolecenieZmiany &APolecenie, bool ACofnij);

    // ---- zoom
    // Fits the current view's picture into the drawing area.
    void Wysrodkuj();
    // Zoom in and out about the pointer (PozycjaKursora of the current view).
    void OnMouseWheelUp();
    void OnMouseWheelDown();

    // ---- straightened views
    // The building blocks below (PrzeliczPrzeksztalcenie to
    // ProstokatyNaWielokaty) do not mark the document modified: the command
    // that uses them ends with ZaznaczZmiane. UstawSzerokoscPlanu,
    // UstawWysokoscPlanu and ObrocWgLinijki end with it themselves.
    // Opens the straightened view of a plan lying in the current view's plan:
    // recomputes its transform and proportions, straightens its picture and
    // pushes its view (fitted the first time it is shown).
    void ProstujPlan(TElementPlaszczyzna *APlan);
    // Back to the view below; the root view stays.
    void CofnijProstowanie();
    // The plan transform from the plan's corners onto its rectangle. False
    // (and a warning) when the corners give no transform; nothing changes then.
    bool PrzeliczPrzeksztalcenie(TElementPlaszczyzna *APlan);
    // The plan's rectangle from its calibration rulers (isotropic plan space),
    // or the default rectangle without them. With AZachowajElementy the
    // children keep their place on the picture. False (and a warning) when the
    // result has no transform; the plan and its children stay as they were.
    bool PrzeliczPlan(TElementPlaszczyzna *APlan, bool AZachowajElementy);
    // Renders the plan's straightened picture from the picture of the view
    // the plan is drawn in.
    // False, with the plan's picture cleared, when its rectangle gives no
    // picture or one beyond the picture bound (the user is warned of that).
    bool WyprostujObraz(TElementPlaszczyzna *APlan);
    // Squares the plan's rectangles and levels/plumbs its calibration rulers.
    // A rectangle along the axes is boxed between corners 0 and 2; a slanted
    // one keeps its first side (corners 0 and 1) and gets right angles to it,
    // with the area its four corners enclose.
    // Which were along the axes is taken from the record made when a drag of
    // the plan began (ZapamietajProstokatyOsiowe), else from their first side.
    void WyrownajElementy(TElementPlaszczyzna *APlan);
    // Records which of the plan's rectangles lie along the axes now, before a
    // drag of its corners or edges tilts them a little.
    void ZapamietajProstokatyOsiowe(TElementPlaszczyzna *APlan);
    // Replaces every rectangle of the plan by a polygon with the same points,
    // name and colour.
    void ProstokatyNaWielokaty(TElementPlaszczyzna *APlan);
    // The real width (height) in metres of the plan of the selected element,
    // through its horizontal (vertical) calibration ruler.
    void UstawSzerokoscPlanu(double AMetry);
    void UstawWysokoscPlanu(double AMetry);
    // Calibrates the selected plan in one step: its calibration rulers along
    // the top and left edges of its rectangle, in its own space, standing for
    // the real width and height in metres. False (nothing changes) for sizes
    // that are not positive numbers or without a plan selected.
    bool UstawWymiaryPlanu(double ASzerokosc, double AWysokosc);
    // Moves an element of the current view into a nested plan of it, its
    // points mapped into the plan's space, as one undo step: a rectangle
    // becomes a polygon (perspective does not keep right angles), a
    // calibration ruler takes its axis's slot in the plan, levelled. Answers
    // the element now in the plan, or null.
    TElement *PrzeniesDoPlanu(TElement *AElement, TElementPlaszczyzna *APlan);

    // ---- levelling
    // Turns the current plan's contents (and the picture with them) so that
    // the ruler becomes level or plumb, keeping its first point in place on
    // the screen.
    void ObrocWgLinijki(TElementLinijkaObrotowa *ALinijka);
    // The scene's keys (TKlatkiSceny::KluczSceny) just before and after the
    // last turn: on screen a turn only turns the whole scene, so the window
    // may show it at once by turning its last frame.
    struct TObrotSceny
    {
        std::uint64_t Przed = 0;
        std::uint64_t Po = 0;
    };
    const TObrotSceny &OstatniObrot() const { return _ostatniObrot; }

    // ---- drawing (TKontrolerStanuRysowanie.cpp)
    // The display options the scene reads; never null (defaults until the
    // window hands over the options read from their file).
    void UstawOpcje(std::shared_ptr<IOpcjeWymiarni> AOpcje);
    const std::shared_ptr<IOpcjeWymiarni> &Opcje() const { return _opcje; }
    TRysownikElementow *Rysownik() const { return _rysownik; }
    // The whole current view onto the painter: background bands, picture,
    // elements, selection, grid, cross, hover highlights and, with AZOpisami,
    // the labels. Needs a renderer; without one nothing is drawn.
    void RysujScene(QPainter &APlotno, bool AZOpisami);
    // While set, the labels of a scene keep the colours they had in the last
    // labelled scene, except those of the elements in the set (and any never
    // coloured), which take theirs from the frame as always: for a part of a
    // frame repainted where those elements changed, where the frame around a
    // label is not there to be read. Not owned; null (the default) colours
    // every label from its frame.
    void UstawPrzeliczaneOpisy(const std::unordered_set<const TElement *> *AElementy)
    {
        _przeliczaneOpisy = AElementy;
    }
    // Black or white, whichever stood out more under the element's name when
    // its labels were last drawn (or, before that, against the label
    // background); the alpha is the element's.
    std::uint32_t KolorOpisu(TElement *AElement);
    // The scene without labels at half the device's resolution, that label
    // colours are picked from when the scene is not painted onto an image
    // pixel for pixel (a scaled window). A wheel step leaves it to the next
    // such scene to refresh.
    const QImage &TloOpisow() const { return _tloOpisow; }
    // The corner (-1 none) and the edge (-1, -2 none) of the current plan's
    // rectangle under the pointer, highlighted by the scene.
    void UstawNajechanyRog(int ARog) { _najechanyRog = ARog; }
    void UstawNajechanaKrawedz(int APoczatek, int AKoniec)
    {
        _najechanaKrawedz[0] = APoczatek;
        _najechanaKrawedz[1] = AKoniec;
    }
    int NajechanyRog() const { return _najechanyRog; }
    int NajechanaKrawedzPoczatek() const { return _najechanaKrawedz[0]; }
    int NajechanaKrawedzKoniec() const { return _najechanaKrawedz[1]; }
    // Whether the attached editor reshapes the current plan's rectangle in its
    // own straightened view (the scene then shows the plan's grid).
    bool CzyEdytorPlanuWewnatrz() const;
    // Something still moves on screen: a label fading in or a levelling
    // ruler sweeping in the current view. The frame loop keeps going while
    // this holds.
    bool CzyAnimacja() const;

    // ---- files and element commands (TKontrolerStanuElementy.cpp)
    // Each file command builds the new document completely before it replaces
    // the open one: a picture or project that cannot be read leaves the open
    // drawing as it was. Element numbering starts again at 1.
    void WczytajObraz(const QString &ASciezka);
    // ABezPikseli: the picture is checked in the project (its kind, its size,
    // that it is whole) but neither unpacked nor decoded. Values, the tree and
    // the tables of quantities need no pixels (the report command prints its
    // table so); such a document has no picture to draw and none to save.
    void WczytajProjekt(const QString &ASciezka, bool ABezPikseli = false);
    // Writes the whole drawing with its own copy of the picture; nothing
    // without a drawing. The modified flag is the caller's business. Once the
    // file is written the document's path becomes ASciezka; a failed save
    // leaves it as it was.
    void ZapiszProjekt(const QString &ASciezka);
    // What a project save writes, taken now: the state text and the picture
    // copy held open. Called on the thread that owns the drawing; the snapshot
    // can then be written on any thread (a save in the background) while the
    // drawing keeps changing, and writing it leaves the document alone. Empty
    // without a drawing.
    TMigawkaProjektu Migawka() const;
    // The background picture is stored in projects as JPEG (".jpg") or PNG.
    bool CzyObrazJpg() const { return _obrazJpg; }
    // The controller's private copy of the picture; empty when none.
    QString ObrazTymczasowy() const { return _obrazTymczasowy ? _obrazTymczasowy->Sciezka() : QString(); }

    // Tools: each drops an unfinished element and the selection, then starts
    // drawing a new element of its kind in the current plan.
    void DodajPlaszczyzne();
    void DodajLinijke();
    void DodajLinijkeH();
    void DodajLinijkeV();
    void DodajProstaLamana();
    void DodajProstokat();
    void DodajWielokat();
    void DodajObrotPoziomy();
    void DodajObrotPionowy();
    // Lists the element in the current plan and starts its editor; answers
    // it, or null (and it is freed) without a drawing.
    TElement *RozpocznijTworzenie(std::unique_ptr<TElement> AElement);
    void AnulujTworzenie();
    // The editor reports the new element finished; it stays selected.
    void ZakonczTworzenie();
    TElement *NowyElement() const { return _nowyElement; }
    // The editor of the element being drawn, null when none. Whoever hands it
    // an event keeps a copy of the pointer for the call: the editor's
    // notifications drop the controller's own.
    const PEdytorElementu &Edytor() const { return _edytor; }
    // The levelling rulers of the document, stepped by the animation.
    const std::vector<TElement *> &Animowane() const { return _animowane; }

    // The element at a 1-based index of a depth-first walk over the root
    // plan's children (a nested plan's children follow the plan); null out of range.
    TElement *ElementWgIndeksu(int AIndeks) const;
    TElement *Zaznaczony() const;
    // Colours are given and taken in the window system's order (0x00BBGGRR);
    // elements keep opaque ARGB.
    static std::uint32_t KolorOkna(std::uint32_t AArgb);
    static std::uint32_t KolorArgb(std::uint32_t AKolorOkna);
    // Queries and commands by tree index, and the same for the selected element.
    QString ZwrocNazwe(int AIndeks) const;
    QString ZwrocNazwe() const;
    std::uint32_t ZwrocKolor(int AIndeks) const;
    std::uint32_t ZwrocKolor() const;
    void UsunElement(int AIndeks);
    void UsunElement();
    void ZmienNazwe(int AIndeks, const QString &ANazwa);
    void ZmienNazwe(const QString &ANazwa);
    void UstawKolor(int AIndeks, std::uint32_t AKolorOkna);
    void UstawKolor(std::uint32_t AKolorOkna);
    // A measuring ruler's scale check: the length the drawing states for it
    // (0 clears the check), one undoable step.
    void UstawWymiarPodany(TElement *AElement, double AMetry);
    void PrzelaczOdejmowanie(int AIndeks);
    void PrzelaczOdejmowanie();
    void Kopiuj(int AIndeks);
    void Kopiuj();
    bool CzyElementWSchowku() const { return _schowek->CzyElementWSchowku(); }
    // Pastes the copied element into the current plan as "<name> (kopia n)";
    // ANaKursorze centres it on the pointer, otherwise it keeps its place.
    void Wklej(bool ANaKursorze);
    // Selects an element chosen in the element tree. One outside the current
    // plan (or a plan) is shown by going back to the root view and opening
    // every plan on its path, the element itself when it is a plan.
    void ZaznaczElement(TElement *AElement);

    // Display toggles. Turning labels off hides every label of the current
    // plan but the selected element's; turning them on shows them all.
    void PrzelaczOpisy();
    void PrzelaczSiatke();
    void PrzelaczRysowanieCiagle();
    // Grid spacing in metres: of the selected plan's own view when a plan is
    // selected, else of the current view; 1.0 without a drawing.
    double ZwrocGestoscSiatki() const;
    void UstawGestoscSiatki(double AMetry);
    // The real length in metres (two decimals) of a selected calibration
    // ruler along its axis; 0 otherwise.
    double ZwrocWartoscLinijki() const;
    // The length in metres of a polyline, each segment rounded to the
    // centimetre; 0 for anything else or in a plan without usable calibration.
    static double DlugoscLamanej(const TElement *AElement);
    // One animation step: the selected element's label fades in, levelling
    // rulers sweep.
    void OnTick();

    // ---- counts (TKontrolerStanuLicznik.cpp)
    // The count tool: drops an unfinished element, and the next click in the
    // current plan starts a new count; every further click puts a marker on
    // it, each one undoable step. Enter, Esc, another tool or the right
    // button away from the markers end the counting; the right button on a
    // marker of the count takes that marker away.
    void DodajLicznik();
    // Counting goes on with the markers of an existing count (the selected
    // one), in the view it is drawn in.
    void LiczDalej(TElement *AElement);
    void LiczDalej();
    void ZakonczLiczenie();
    bool CzyLiczenie() const { return _liczenie; }
    // The count being added to; null before the first click of a new one.
    TElementLicznik *Liczony() const { return _liczony; }
    // Takes one marker away as one step; the last one takes the count.
    void UsunZnacznik(TElementLicznik *ALicznik, int AIndeks);
    // The Delete key over a marker of the selected count: that marker goes.
    // False (nothing done) when the pointer is on no marker of it.
    bool UsunZnacznikPodKursorem();

    // ---- sizes for derived quantities (TKontrolerStanuLicznik.cpp)
    // The height of the walls along a ruler, polyline, polygon or rectangle,
    // the depth of a polygon or rectangle, in metres (0 takes the derived
    // value away), and the opening mark of a ruler or polyline drawn along a
    // wall; each one undoable step. Other elements are left alone.
    void UstawWysokoscScian(TElement *AElement, double AMetry);
    void UstawGrubosc(TElement *AElement, double AMetry);
    void PrzelaczOdejmowanieOdScian(TElement *AElement);

    // ---- plans found in the picture (TKontrolerStanuAnaliza.cpp)
    // A screen point of the current view in the pixels of the view's picture
    // (its points live in a frame turned by levelling; the picture does not).
    TPoint2 PunktObrazu(TPoint2 AEkran) const;
    // Adds a plan to the current view with the four corners found in its
    // picture (pixels), selected, as one undo step, and keeps it as a proposal
    // until PrzyjmijPropozycje or OdrzucPropozycje. Null (nothing added) when
    // the corners give no plan or plans nest too deep. Each corner is as sure
    // as the fit of its two sides in ABoki says (its residuals and line
    // widths; a fit of thin lines when null or not reported).
    TElementPlaszczyzna *DodajZnalezionyPlan(const std::array<TPoint2, 4> &ANaroza,
                                             const TPropozycjaPlanu *ABoki = nullptr);
    // The same for the search's answer: its nested quadrilaterals, the
    // innermost first, proposed from its chosen one; Tab (or
    // ZmienPropozycje) puts the next one in its place.
    TElementPlaszczyzna *ZaproponujZnalezionePlany(const std::vector<TPropozycjaPlanu> &AKandydaci,
                                                   int AWybrany);
    // Replaces the proposal with the quadrilateral AKrok places on in the
    // list, round at its ends, as one undo step. False without a proposal or
    // with nothing else to offer.
    bool ZmienPropozycje(int AKrok = 1);
    // The proposal's place in the list (0-based) and the list's length; -1 and
    // 0 without a proposal.
    int NumerPropozycji() const;
    int LiczbaPropozycji() const;
    // What the status bar says of the proposal: which of how many and the
    // keys; and what to check, when the search doubts a corner (else empty).
    QString TekstPropozycji() const;
    QString OstrzezeniePropozycji() const;
    // The proposal while it is still selected in the current view, else null:
    // a plan or a room, the plan, the room.
    TElement *Propozycja() const;
    TElementPlaszczyzna *PropozycjaPlanu() const;
    TElementWIelokat *PropozycjaPomieszczenia() const;

    // ---- rooms found in the picture (TKontrolerStanuPomieszczenia.cpp)
    // The current view's picture pixels to the metre, for the room finder: 0
    // while the view's plan has no calibration.
    double PikseliNaMetrObrazu() const;
    // Adds the room found in the current view's picture (corners in its
    // pixels) as a polygon of the view's plan, selected, as one undo step,
    // kept as a proposal until PrzyjmijPropozycje or OdrzucPropozycje. Each
    // corner is as sure as the fit of its two sides. Null when nothing was found.
    TElementWIelokat *ZaproponujPomieszczenie(const TZnalezionePomieszczenie &APokoj);
    // Every room found at once, as one undo step: the first selected, Tab
    // (ZmienPropozycje) selects the next, one deleted leaves the others
    // proposed, Enter keeps all that are left, Esc takes all that are left
    // away. Answers how many were added.
    int ZaproponujPomieszczenia(const std::vector<TZnalezionePomieszczenie> &APokoje);
    // The proposal becomes a plan like one drawn by hand: the size prompt,
    // then its straightened view; a room is simply kept. False without a proposal.
    bool PrzyjmijPropozycje();
    // The proposal goes (undoing its step while nothing came after it).
    void OdrzucPropozycje();
    // Snaps the plan's corners onto the straight edges of the picture it is
    // marked on, as one undo step; what is drawn in the plan keeps its place
    // on the picture. Answers how many corners sit on two fitted edges, or -1
    // when the plan cannot be snapped (the root plan, no picture, an unusable
    // result); nothing changes when no corner moves. OPrzesuniecia, when
    // given, gets how far each corner moved (picture pixels, in the plan's
    // order of corners).
    int DopasujNarozaPlanu(TElementPlaszczyzna *APlan, std::array<double, 4> *OPrzesuniecia = nullptr);

    // ---- pointer and keys (TKontrolerStanuInterakcja.cpp)
    // Screen points are in window client pixels; buttons 0 left, 1 right,
    // 2 middle. Each does nothing while no drawing is open.
    //
    // Phase 0: a press on a point or the outline of the selected element
    // starts dragging it; otherwise the press selects (asking the presenter
    // when several elements lie under it). In a straightened view with nothing
    // selected, the plan's own rectangle can be grabbed by a corner or an
    // edge. Dragging with the left button pans, with Ctrl held it moves the
    // selected element; the middle button always pans. While an element is
    // drawn or dragged, the events go to its editor.
    void OnMouseDown(TPoint2 APunkt, std::uint8_t APrzycisk);
    void OnMouseMove(TPoint2 APunkt);
    void OnMouseUp(TPoint2 APunkt, std::uint8_t APrzycisk);
    // Acts on the element under the last press: the size prompt of a
    // calibration ruler, the straightened view of a plan, levelling by a
    // levelling ruler, the name and colour dialog of anything else. On empty
    // space it leaves a straightened view.
    void OnDblClick();
    // Key codes as the window system gives them (13 Enter, 17 Ctrl, 27 Esc,
    // 67 'C', 86 'V'); ACtrl tells whether the shift state holds Ctrl.
    void OnKeyDown(std::uint16_t AKlawisz, bool ACtrl);
    void OnKeyUp(std::uint16_t AKlawisz);
    void OnKeyPress(int AZnak);
    // The user chose an element from the list offered for an ambiguous click.
    void ZaznaczZListy(int AIndeks);
    // The elements under the pointer at the last selecting click.
    const std::vector<TElement *> &ListaTrafien() const { return _trafione; }
    // The editor reports a drag of the selected element's point or edge over.
    void ZakonczPrzeciaganie();
    // The editor reports a drag of the plan's rectangle in its own view over.
    void ZakonczEdycjePlanu();
    bool CzyCtrl() const { return _ctrl; }

private:
    friend class TPolecenieArkusza;
    static std::shared_ptr<IOpcjeWymiarni> OpcjeDomyslne();

    // ---- sheets
    // Swaps the shown sheet's parts (root plan, views, picture copy) with
    // those the parked sheet holds.
    void ZamienZAktywnym(TArkusz &AArkusz);
    // Drops what belongs to the shown sheet only: the element being drawn, the
    // editor, hit lists, proposals, cached layers.
    void OpuscArkusz();
    // The sheet of an undo step is shown before the step is made.
    void PokazArkuszWgId(std::uint64_t AId);
    std::uint64_t IdAktywnego() const;
    // Puts a sheet at AIndeks of the order and shows it; takes one out
    // (showing a neighbour when it was shown).
    void WstawArkusz(int AIndeks, std::unique_ptr<TArkusz> AArkusz, bool APokaz = true);
    std::unique_ptr<TArkusz> WyjmijArkusz(int AIndeks);
    // Frees a sheet out of the order with everything on it, each element announced.
    void ZwolnijArkusz(std::unique_ptr<TArkusz> AArkusz);
    // A new document of one sheet (or none).
    void NoweArkusze();
    void PowiadomOArkuszach();
    // Decodes a sheet's picture file.
    static QImage WczytajObrazArkusza(const QString &ASciezka);
    // A root plan over the picture (its corners the picture's corners).
    static std::unique_ptr<TElementPlaszczyzna> NowyPlanGlowny(const QImage &AObraz);
    static std::unique_ptr<TElementPlaszczyzna> NowyPlanGlowny(QSize ARozmiar);
    // A sheet over the picture, parked, its picture copy held.
    std::unique_ptr<TArkusz> NowyArkusz(const QString &ASciezkaObrazu, const TOpisArkusza &AOpis,
                                        bool ADekoduj);
    // The picture of a new sheet decoded (a turned photo kept as shown) and
    // its locked copy among the picture copies.
    static std::unique_ptr<TPlikZBlokada> PrzygotujObrazArkusza(const QString &ASciezka, QImage &OObraz,
                                                                bool &OJpg);

    // ---- labels
    // Whether the element's labels can show on the device painted now.
    bool CzyOpisWidoczny(TElement *AElement) const;
    // The label colour from the frame painted so far (every other pixel
    // each way under the name), or with no frame from the label background;
    // remembered for KolorOpisu.
    std::uint32_t KolorOpisu(TElement *AElement, const QImage *AKlatka);
    // KolorOpisu from the frame, or the colour kept while UstawPrzeliczaneOpisy
    // leaves the element out.
    std::uint32_t KolorOpisuSceny(TElement *AElement, const QImage *AKlatka);
    // The element's name and value labels in the given colour.
    void RysujOpis(TElement *AElement, std::uint32_t AKolor);

    // ---- recording a change
    // Opens (or, nested, joins) the record of a change; the outermost end
    // pushes it as one undo step. A change prepared by a drag is made part of
    // it with AKontynuuj, and otherwise pushed first on its own.
    void ZacznijZmiane(const QString &ANazwa, bool AKontynuuj = false);
    void ZakonczZmiane();
    // A drag's record, begun when the drag grabs and pushed when it ends.
    void PrzygotujZmiane(const QString &ANazwa);
    void ZatwierdzPrzygotowana();
    void ZatwierdzZapis();
    class TZakresZmiany;
    // The element's state before the change (the element being drawn does
    // not count: its adding is the step). The subtree: the plan and
    // everything inside it, at any depth.
    void Dotknij(TElement *AElement);
    void DotknijPoddrzewa(TElementPlaszczyzna *APlan);
    // The element has just been listed.
    void ZapiszDodanie(TElement *AElement);
    // Takes the element out of the document into the record (a calibration
    // ruler out of its slot).
    void WyjmijZapisane(TElement *AElement);
    // Puts a calibration ruler (or nothing) in its plan's slot, keeping the
    // old one in the record.
    void WymienLinijkeZapisane(TElementPlaszczyzna *APlan, bool APozioma,
                               std::unique_ptr<TElementLinijkaKalibracyjna> ALinijka);
    void OdswiezFlageZmian();
    std::uint64_t _wersjaDokumentu = 0;
    // Tells the presenter what a step changed.
    void PowiadomOZmianach(const std::vector<TElement *> &ADodane, const std::vector<TElement *> &AUsuniete,
                           const std::vector<TElement *> &AZmienione);

    void UstawWymiarPlanu(bool APoziomo, double AMetry);
    // Selects among the current plan's children at the last press point.
    void ZaznaczWPunkcie(bool APytaj);
    // Acts on an element double-clicked.
    void Dzialaj(TElement *AElement);
    // Attaches an editor for a drag with its completion notification.
    void PodlaczEdytor(PEdytorElementu AEdytor, void (TKontrolerStanu::*AOnZakonczono)());
    // A finished or reshaped plan: its transform from its corners, its
    // straightened picture, its preview and its squared children. False when
    // the corners give no transform.
    bool OdswiezPlan(TElementPlaszczyzna *APlan);
    void PrzeliczPodglad(TElementPlaszczyzna *APlan);
    // Creates the missing calibration ruler of the root view from the one
    // just drawn: the picture's pixels are square there.
    void UzupelnijKalibracje(TElementLinijkaKalibracyjna *ALinijka);
    // Continuous drawing: the tool of the element just finished starts again.
    void Kontynuuj(TElement *AUkonczony);
    // Continuous drawing between two figures: the next figure was started by
    // the tool itself and has no point yet.
    bool CzyCzekaNaKolejnaFigure() const;
    // Undo (ACofnij) or redo one step between two figures of continuous
    // drawing: the waiting figure goes, the step is taken, the tool starts again.
    void KrokMiedzyFigurami(bool ACofnij);
    // The nested plan of the element's plan whose outline holds every point
    // of the element, or null.
    TElementPlaszczyzna *PlanObejmujacy(const TElement &AElement) const;
    // A Ctrl-move is over (button or Ctrl released): tree, modified flag.
    void ZakonczPrzesuwanieZCtrl();
    void Ostrzez(const QString &ATytul, const QString &ATekst);
    // Names of the plans whose rectangle could not be recomputed go to OZle.
    void OdbudujPlany(TElementPlaszczyzna *APlan, QStringList &OZle);
    // A press while counting: a marker put or taken away, or the counting
    // ended. False when the press is not the count's (a marker grabbed to be
    // moved, the middle button).
    bool ObsluzLiczenie(TPoint2 APunkt, std::uint8_t APrzycisk);
    // Copies the picture to a fresh file in the program's "tmp" folder, held
    // locked while the copy lives; the previous copy is the caller's to drop.
    static std::unique_ptr<TPlikZBlokada> KopiujObrazTymczasowo(const QString &AZrodlo);
    void UsunObrazTymczasowy();
    void DodajLinijkeKalibracyjna(bool APozioma);
    // Frees the element through the list that owns it.
    void UsunElementZ(TElement *AElement);
    // The editor for an element just listed in the current plan.
    void EdytujNowy(TElement *AElement);
    // The commands by tree index and for the selection, on their element.
    void UsunZDrzewa(TElement *AElement);
    void NazwijElement(TElement *AElement, const QString &ANazwa);
    void KolorujElement(TElement *AElement, std::uint32_t AKolorOkna);
    void OdwrocOdejmowanie(TElement *AElement);
    // The new document's root plan; the old one (if any) is freed with
    // everything in it, each element announced.
    void UstawPlanGlowny(std::unique_ptr<TElementPlaszczyzna> APlan);
    // The removal notice of the document: every reference the controller
    // keeps to the element goes, then the listeners hear of it.
    void PrzedUsunieciem(TElement *AElement);

    PObrazek _obrazek;
    TRysownikElementow *_rysownik = nullptr;
    IPresenterKontrolera *_prezenter = nullptr;
    // The whole drawing hangs from the root plan: it owns its view state and
    // every child; the stack only refers to view states.
    std::unique_ptr<TElementPlaszczyzna> _planGlowny;
    std::vector<TStanWidoku *> _stany;
    int _obszarLewy = 0;
    int _obszarSzerokosc = 0;
    int _obszarWysokosc = 0;
    // drawing
    std::shared_ptr<IOpcjeWymiarni> _opcje = OpcjeDomyslne();
    // The label colours (black or white, no alpha) of the last labelled scene,
    // and the figures one scene labels with their colours.
    std::unordered_map<const TElement *, std::uint32_t> _koloryOpisow;
    std::vector<std::pair<TElement *, std::uint32_t>> _opisywane;
    const std::unordered_set<const TElement *> *_przeliczaneOpisy = nullptr;
    // The widest glyph of the label font at a device scale (CzyOpisWidoczny).
    mutable QSize _znakOpisu;
    mutable int _znakOpisuCzcionka = -1;
    mutable double _znakOpisuSkala = 0;
    QImage _tloOpisow;
    // The scene changed since the label background was rendered.
    bool _tloOpisowNieaktualne = true;
    // The view the label background was rendered for: any other zoom, pan,
    // turn or view renders it again.
    struct TWidokTlaOpisow
    {
        const TStanWidoku *Stan = nullptr;
        double Skala = 0;
        long double Rotacja = 0;
        TPoint2 Poczatek, Przesuniecie;
        bool operator==(const TWidokTlaOpisow &) const = default;
    };
    TWidokTlaOpisow _widokTlaOpisow;
    // What the labels of a scene share (the drawing code's own business).
    std::shared_ptr<TDaneOpisow> _daneOpisow;
    // While a figure is dragged, the scene under it (the picture, every other
    // figure and its label) as painted at the first frame of the drag, and
    // what it was painted from; dropped when the drag ends.
    QImage _warstwaPrzeciagania;
    std::vector<std::uint64_t> _kluczWarstwy;
    int _najechanyRog = -1;
    int _najechanaKrawedz[2] = {-1, -2};

    TElement *_nowyElement = nullptr;
    // The count tool is on, and the count it adds to (dropped when freed).
    bool _liczenie = false;
    TElementLicznik *_liczony = nullptr;
    // The figure continuous drawing started by itself and the tool that
    // started it; cleared whenever a drawing starts or is given up.
    TElement *_kontynuowany = nullptr;
    void (TKontrolerStanu::*_narzedzieKontynuacji)() = nullptr;
    PEdytorElementu _edytor;
    std::vector<TElement *> _animowane;
    // interaction
    std::vector<TElement *> _trafione;
    // The rectangles of _planOsiowych that lay along the axes when a drag of
    // that plan began; only compared with, never dereferenced (and dropped
    // when freed, so that a new element at the same address is not taken
    // for one of them).
    TElementPlaszczyzna *_planOsiowych = nullptr;
    std::vector<TElement *> _prostokatyOsiowe;
    TPoint2 _ostatniPunkt;
    bool _ctrl = false;
    // An element was moved by a Ctrl-drag and the tree is not refreshed yet.
    bool _przesunietoZCtrl = false;
    PKontrolerKopiowania _schowek = std::make_shared<TKontrolerKopiowania>();
    std::vector<std::weak_ptr<TObslugaUsuniecia>> _sluchaczeUsuniec;
    bool _obrazJpg = false;
    std::unique_ptr<TPlikZBlokada> _obrazTymczasowy;
    TObrotSceny _ostatniObrot;
    // The sheets in order; the shown one holds only its description, its parts
    // being the fields above. Empty while no drawing is open.
    std::vector<std::unique_ptr<TArkusz>> _arkusze;
    TArkusz *_aktywny = nullptr;
    // undo
    std::unique_ptr<QUndoStack> _stos;
    std::unique_ptr<TZapisZmiany> _zapis;
    int _glebokoscZapisu = 0;
    // Elements are being taken out into an undo step, not freed.
    bool _wyjmowanie = false;
    // The calibration ruler a new one took the place of while it is drawn;
    // put back when the drawing is cancelled.
    std::unique_ptr<TElementLinijkaKalibracyjna> _zastapionaLinijka;
    bool _zastapionaPozioma = true;
    bool _zmianaBazowa = false;
    // The plan (or room) found in the picture and not yet accepted; only compared with
    // (dropped when freed), and the undo index right after its step.
    TElement *_propozycja = nullptr;
    int _indeksPropozycji = -1;
    // The rooms proposed together ("Znajdź pomieszczenia"), in order; empty otherwise.
    std::vector<TElement *> _propozycjePomieszczen;
    TElementWIelokat *DodajPomieszczenie(const TZnalezionePomieszczenie &APokoj);
    // The quadrilaterals the search offers and which of them is proposed.
    std::vector<TPropozycjaPlanu> _kandydaciPlanu;
    int _numerPropozycji = -1;
    // A picture point turned about the origin by a view's levelling angle.
    static TPoint2 ObrocOKat(TPoint2 APunkt, long double AKat);
    TElementPlaszczyzna *DodajPropozycje(const std::array<TPoint2, 4> &ANaroza, const TPropozycjaPlanu *ABoki,
                                         const QString &ANazwa = {});
};

// Records one change for as long as it lives; nested, it joins the change
// around it.
class TKontrolerStanu::TZakresZmiany
{
public:
    TZakresZmiany(TKontrolerStanu &AKontroler, const QString &ANazwa, bool AKontynuuj = false)
        : _k(AKontroler)
    {
        _k.ZacznijZmiane(ANazwa, AKontynuuj);
    }
    ~TZakresZmiany() { _k.ZakonczZmiane(); }
    TZakresZmiany(const TZakresZmiany &) = delete;
    TZakresZmiany &operator=(const TZakresZmiany &) = delete;

private:
    TKontrolerStanu &_k;
};
