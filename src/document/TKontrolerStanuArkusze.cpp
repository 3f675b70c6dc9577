// The controller's sheets: one project, many pictures. The shown sheet's parts
// live in the controller's own fields, the others are parked in their entries
// of the order; showing a sheet swaps them. Adding, renaming, moving and
// removing sheets are undo steps like any change of a drawing.
#include "document/IPresenterKontrolera.h"
#include "document/TArkusz.h"
#include "document/TKontrolerStanu.h"
#include "document/TObrazek.h"
#include "document/TZmianaDokumentu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QRegularExpression>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Numbers start at 1, which leaves 0 free to mean no sheet in IdAktywnego and PokazArkuszWgId. The
// counter is shared by all controllers of the process and does not go back when a sheet is
// removed.
std::uint64_t NoweIdArkusza()
{
    static std::uint64_t licznik = 0;
    return ++licznik;
}

// One lasting empty description, so OpisArkusza can return a reference even for an index out of
// range.
const TOpisArkusza &PustyOpis()
{
    static const TOpisArkusza opis;
    return opis;
}

} // namespace

// One step on the order of sheets: a sheet added or removed (the step holds it
// while it is out), renamed, or moved.
class TPolecenieArkusza : public QUndoCommand
{
public:
    enum TRodzaj { Dodanie, Usuniecie, Nazwa, Przesuniecie };

    // Does nothing to the order yet. QUndoStack::push calls redo() at once, so the fields a kind
    // of step uses must be filled in between construction and push.
    TPolecenieArkusza(TKontrolerStanu &AKontroler, TRodzaj ARodzaj, const QString &ATytul)
        : QUndoCommand(ATytul), _k(AKontroler), _rodzaj(ARodzaj)
    {
    }
    // A step thrown off the stack may still hold a sheet: an undone addition or a removal in
    // force. It is released through the controller, which must therefore outlive its steps.
    ~TPolecenieArkusza() override
    {
        if (_trzymany)
            _k.ZwolnijArkusz(std::move(_trzymany));
    }

    void undo() override { Wykonaj(true); }
    void redo() override { Wykonaj(false); }

    // Indeks is the place of the sheet the step works on; Cel is used by a move alone and is the
    // place where the sheet ends up.
    int Indeks = 0;
    int Cel = 0;
    // A sheet coming back is shown; one of many added at once is not (the
    // first of them is, once all are in).
    bool Pokaz = true;
    // The names before and after a rename; an empty one stands for the numbered default name.
    QString Przed, Po;
    std::unique_ptr<TArkusz> Trzymany() { return std::move(_trzymany); }
    // An addition must be given its sheet here before it is pushed, as its first redo puts the
    // sheet into the order.
    void Trzymaj(std::unique_ptr<TArkusz> AArkusz) { _trzymany = std::move(AArkusz); }

private:
    void Wykonaj(bool ACofnij)
    {
        switch (_rodzaj) {
        case Dodanie:
        case Usuniecie:
            // True for redoing an addition and for undoing a removal: the sheet goes in. The other
            // two pairs take it out, and the step keeps it.
            if ((_rodzaj == Dodanie) != ACofnij)
                _k.WstawArkusz(Indeks, std::move(_trzymany), Pokaz);
            else
                _trzymany = _k.WyjmijArkusz(Indeks);
            break;
        case Nazwa:
            // Relies on steps running in stack order, so that Indeks again points at the sheet it
            // was made for.
            _k._arkusze[size_t(Indeks)]->Opis.Nazwa = ACofnij ? Przed : Po;
            break;
        // The target counts in the order after the sheet is lifted out: moving 0 to 2 in A B C
        // erases A, leaving B C, and inserts it at 2 for B C A. Undo lifts from 2 and inserts at
        // 0. Only the owning pointers move, so _aktywny stays valid.
        case Przesuniecie: {
            const int z = ACofnij ? Cel : Indeks;
            const int na = ACofnij ? Indeks : Cel;
            auto arkusz = std::move(_k._arkusze[size_t(z)]);
            _k._arkusze.erase(_k._arkusze.begin() + z);
            _k._arkusze.insert(_k._arkusze.begin() + na, std::move(arkusz));
            break;
        }
        }
        _k.PowiadomOArkuszach();
        _k.ZaznaczZmiane();
    }

    TKontrolerStanu &_k;
    TRodzaj _rodzaj;
    // Filled while the sheet is out of the order; renames and moves leave it empty.
    std::unique_ptr<TArkusz> _trzymany;
};

// ------------------------------------------------------------------ queries

int TKontrolerStanu::AktywnyArkusz() const
{
    // The place is found from the pointer each time, so moving sheets about leaves no stored index
    // to correct. With no shown sheet the result is -1.
    for (size_t i = 0; i < _arkusze.size(); ++i)
        if (_arkusze[i].get() == _aktywny)
            return static_cast<int>(i);
    return -1;
}

std::uint64_t TKontrolerStanu::IdAktywnego() const
{
    return _aktywny ? _aktywny->Id : 0;
}

// A sheet without a name is called after its place: index 2 gives "Arkusz 3". Moving it therefore
// changes what it is called, while the stored name stays empty.
QString TKontrolerStanu::NazwaArkusza(int AIndeks) const
{
    if (AIndeks < 0 || AIndeks >= LiczbaArkuszy())
        return {};
    const QString &nazwa = _arkusze[size_t(AIndeks)]->Opis.Nazwa;
    if (!nazwa.isEmpty())
        return nazwa;
    return QCoreApplication::translate("TKontrolerStanu", "Arkusz %1").arg(AIndeks + 1);
}

const TOpisArkusza &TKontrolerStanu::OpisArkusza(int AIndeks) const
{
    if (AIndeks < 0 || AIndeks >= LiczbaArkuszy())
        return PustyOpis();
    return _arkusze[size_t(AIndeks)]->Opis;
}

// The shown sheet's entry does not hold its plan, which is swapped into _planGlowny; the other
// sheets keep theirs in the entry.
TElementPlaszczyzna *TKontrolerStanu::PlanArkusza(int AIndeks) const
{
    if (AIndeks < 0 || AIndeks >= LiczbaArkuszy())
        return nullptr;
    const TArkusz *a = _arkusze[size_t(AIndeks)].get();
    return a == _aktywny ? _planGlowny.get() : a->Plan.get();
}

// Climbs to the root of the element's tree and looks for the sheet with that root. A null element,
// or one in a sheet that an undo step holds, gives -1.
int TKontrolerStanu::ArkuszElementu(const TElement *AElement) const
{
    const TElement *korzen = AElement;
    while (korzen && korzen->Rodzic())
        korzen = korzen->Rodzic();
    for (int i = 0; i < LiczbaArkuszy(); ++i)
        if (korzen && PlanArkusza(i) == korzen)
            return i;
    return -1;
}

// ------------------------------------------------------------------ showing

void TKontrolerStanu::ZamienZAktywnym(TArkusz &AArkusz)
{
    // A swap undoes itself, so the same call serves both ways: on the sheet being left it parks
    // the controller's fields in the entry, on the sheet being shown it brings them out. The two
    // calls must come in that order, or the parts of two sheets get mixed.
    std::swap(_planGlowny, AArkusz.Plan);
    std::swap(_stany, AArkusz.Stany);
    std::swap(_obrazTymczasowy, AArkusz.Obraz);
    std::swap(_obrazJpg, AArkusz.Jpg);
    std::swap(_animowane, AArkusz.Animowane);
}

// Lets go of what belongs to the shown sheet alone before another takes its place: an element
// being drawn, the editor, a proposal, hover state and cached layers. Several of these point into
// the sheet's elements and would otherwise be used with the next sheet.
void TKontrolerStanu::OpuscArkusz()
{
    AnulujTworzenie();
    // A record left pending outside any change is closed into a step while its sheet is still
    // shown. Inside a change it is left alone.
    if (_glebokoscZapisu == 0 && _zapis)
        ZatwierdzZapis();
    // The view goes back to idle before the editor goes, so it is not left in a mode that needs
    // one.
    if (_edytor) {
        if (TStanWidoku *stan = AktualnyStan())
            stan->Tryb = TrybBezczynny;
        _edytor.reset();
    }
    _trafione.clear();
    _propozycja = nullptr;
    _indeksPropozycji = -1;
    _kandydaciPlanu.clear();
    _numerPropozycji = -1;
    _planOsiowych = nullptr;
    _prostokatyOsiowe.clear();
    _koloryOpisow.clear();
    _opisywane.clear();
    _warstwaPrzeciagania = QImage();
    _kluczWarstwy.clear();
    _kontynuowany = nullptr;
    _najechanyRog = -1;
    _najechanaKrawedz[0] = -1;
    _najechanaKrawedz[1] = -2;
}

// Parks the shown sheet and brings out another; an index out of range or the sheet already shown
// does nothing. Showing makes no undo step of its own, though OpuscArkusz may close a pending one.
void TKontrolerStanu::PokazArkusz(int AIndeks)
{
    if (AIndeks < 0 || AIndeks >= LiczbaArkuszy())
        return;
    TArkusz *cel = _arkusze[size_t(AIndeks)].get();
    if (cel == _aktywny)
        return;
    // The picture is decoded before anything changes: one that cannot be read
    // leaves the shown sheet shown.
    QImage obraz;
    if (cel->Plan && cel->Plan->StanWidoku().Bitmapa.isNull() && cel->Obraz)
        obraz = WczytajObrazArkusza(cel->Obraz->Sciezka());
    OpuscArkusz();
    if (_aktywny) {
        // A sheet that has been on screen comes back with its view as it was left; only the first
        // showing centres it.
        _aktywny->Dopasowany = true;
        ZamienZAktywnym(*_aktywny);
        // A sheet waiting in the order keeps its picture on disk only.
        if (_aktywny->Plan && _aktywny->Obraz)
            _aktywny->Plan->StanWidoku().Bitmapa = QImage();
    }
    _aktywny = cel;
    ZamienZAktywnym(*cel);
    // The decoded picture goes in after the swap, since only then is the sheet's plan in
    // _planGlowny.
    if (!obraz.isNull())
        _planGlowny->StanWidoku().Bitmapa = std::move(obraz);
    // The views above the root were straightened from the picture just let go.
    for (size_t i = 1; i < _stany.size(); ++i)
        if (_stany[i]->Bitmapa.isNull())
            WyprostujObraz(_stany[i]->Plaszczyzna);
    OdswiezRysownik();
    if (!cel->Dopasowany)
        Wysrodkuj();
    OdswiezTloOpisow();
    PowiadomOArkuszach();
    if (_prezenter)
        _prezenter->OdswiezKontrolki();
}

// An Id stays with its sheet when the order changes, so a caller can keep it where an index would
// go stale. An unknown Id, 0 or the shown sheet's own does nothing.
void TKontrolerStanu::PokazArkuszWgId(std::uint64_t AId)
{
    if (AId == 0 || AId == IdAktywnego())
        return;
    for (int i = 0; i < LiczbaArkuszy(); ++i)
        if (_arkusze[size_t(i)]->Id == AId) {
            PokazArkusz(i);
            return;
        }
}

void TKontrolerStanu::PowiadomOArkuszach()
{
    if (_prezenter)
        _prezenter->PoZmianieArkuszy();
}

// ------------------------------------------------------------------ the order

void TKontrolerStanu::NoweArkusze()
{
    // Starts the order afresh around the plan now in _planGlowny. The old list is moved aside and
    // the fields are emptied first, so the order is already empty while the old sheets are being
    // released.
    std::vector<std::unique_ptr<TArkusz>> stare = std::move(_arkusze);
    _arkusze.clear();
    _aktywny = nullptr;
    // The entry of the sheet that was shown has no plan, since the controller's fields hold it;
    // only parked sheets are released here.
    for (auto &a : stare)
        if (a->Plan)
            ZwolnijArkusz(std::move(a));
    // Without a plan the order stays empty and there is no shown sheet.
    if (_planGlowny) {
        auto arkusz = std::make_unique<TArkusz>();
        arkusz->Id = NoweIdArkusza();
        _aktywny = arkusz.get();
        _arkusze.push_back(std::move(arkusz));
    }
}

// The order matters. Stany points into the plan, so it is emptied first. The children go while the
// plan still has its removal handler, the root is then reported by hand, and the handler is taken
// off last so that destroying the plan at the end of the function does not report it again.
void TKontrolerStanu::ZwolnijArkusz(std::unique_ptr<TArkusz> AArkusz)
{
    if (!AArkusz || !AArkusz->Plan)
        return;
    std::unique_ptr<TElementPlaszczyzna> plan = std::move(AArkusz->Plan);
    AArkusz->Stany.clear();
    AArkusz->Animowane.clear();
    plan->Podelementy().Clear();
    PrzedUsunieciem(plan.get());
    plan->UstawObslugeUsuniec({});
}

void TKontrolerStanu::WstawArkusz(int AIndeks, std::unique_ptr<TArkusz> AArkusz, bool APokaz)
{
    if (!AArkusz)
        return;
    // An index past the end appends, one below 0 goes to the front.
    AIndeks = std::clamp(AIndeks, 0, LiczbaArkuszy());
    _arkusze.insert(_arkusze.begin() + AIndeks, std::move(AArkusz));
    // Not shown, the sheet simply waits parked in the order.
    if (APokaz)
        PokazArkusz(AIndeks);
}

// Takes a sheet out whole and hands it to the caller. The last sheet cannot be taken, so a project
// with sheets keeps one to show; null is returned then and for a bad index.
std::unique_ptr<TArkusz> TKontrolerStanu::WyjmijArkusz(int AIndeks)
{
    if (AIndeks < 0 || AIndeks >= LiczbaArkuszy() || LiczbaArkuszy() < 2)
        return nullptr;
    // A shown sheet's parts are in the controller, so a neighbour is shown first, which parks them
    // back in the entry. The next sheet is preferred: of three, taking 0 or 1 shows the one after
    // it, taking 2 shows 1.
    if (_arkusze[size_t(AIndeks)].get() == _aktywny)
        PokazArkusz(AIndeks + 1 < LiczbaArkuszy() ? AIndeks + 1 : AIndeks - 1);
    std::unique_ptr<TArkusz> arkusz = std::move(_arkusze[size_t(AIndeks)]);
    _arkusze.erase(_arkusze.begin() + AIndeks);
    // Everyone keeping pointers into the sheet hears of its elements as gone;
    // the step holds them whole and they come back as the same objects.
    if (arkusz->Plan) {
        // Raised just while the listeners are told of elements that are leaving but not being
        // destroyed.
        _wyjmowanie = true;
        std::vector<TElement *> wszystkie;
        // A std::function, because the lambda calls itself for nested plans. Children are gathered
        // before the plan that holds them, and the root is added last, so listeners hear of inner
        // elements first.
        const std::function<void(TElementPlaszczyzna &)> zbierz = [&](TElementPlaszczyzna &APlan) {
            for (TElement *e : APlan.Podelementy()) {
                if (auto *plan = JakoPlan(e))
                    zbierz(*plan);
                wszystkie.push_back(e);
            }
        };
        zbierz(*arkusz->Plan);
        wszystkie.push_back(arkusz->Plan.get());
        // A copy, so a listener that registers or drops another while being called does not
        // disturb the loop. Listeners that no longer exist fail to lock and are skipped.
        const std::vector<std::weak_ptr<TObslugaUsuniecia>> sluchacze = _sluchaczeUsuniec;
        for (TElement *e : wszystkie)
            for (const std::weak_ptr<TObslugaUsuniecia> &s : sluchacze)
                if (const std::shared_ptr<TObslugaUsuniecia> obsluga = s.lock())
                    (*obsluga)(e);
        _wyjmowanie = false;
    }
    return arkusz;
}

// Builds a sheet outside the order, with its own copy of the picture on disk. A picture whose size
// cannot be read throws, and nothing in the controller has changed by then.
std::unique_ptr<TArkusz> TKontrolerStanu::NowyArkusz(const QString &ASciezkaObrazu, const TOpisArkusza &AOpis,
                                                     bool ADekoduj)
{
    auto arkusz = std::make_unique<TArkusz>();
    bool jpg = false;
    if (ADekoduj) {
        // A picture the user chose is read whole now: a damaged one is refused
        // before it becomes a sheet, a turned photo is kept as shown.
        QImage obraz;
        std::unique_ptr<TPlikZBlokada> kopia = PrzygotujObrazArkusza(ASciezkaObrazu, obraz, jpg);
        arkusz->Plan = NowyPlanGlowny(obraz);
        arkusz->Obraz = std::move(kopia);
    } else {
        // A page this program rendered: its size is in its header, its pixels
        // wait on disk until the sheet is shown.
        const QSize rozmiar = QImageReader(ASciezkaObrazu).size();
        if (!rozmiar.isValid() || rozmiar.isEmpty())
            throw EBlad(
                QCoreApplication::translate("TKontrolerStanu", "Nie można odczytać rozmiaru obrazu '%1'.")
                    .arg(ASciezkaObrazu));
        arkusz->Obraz = KopiujObrazTymczasowo(ASciezkaObrazu);
        jpg = TObrazek::Rozszerzenie(ASciezkaObrazu).toLower() == QStringLiteral(".jpg");
        arkusz->Plan = NowyPlanGlowny(rozmiar);
    }
    // Even a picture decoded above is let go: a parked sheet has its pixels on disk only, and
    // PokazArkusz reads them again.
    arkusz->Plan->StanWidoku().Bitmapa = QImage();
    arkusz->Id = NoweIdArkusza();
    arkusz->Opis = AOpis;
    arkusz->Jpg = jpg;
    // The root's view is always the first entry; PokazArkusz counts on it when it straightens the
    // views from index 1 up.
    arkusz->Stany.push_back(&arkusz->Plan->StanWidoku());
    // The handler captures this controller; ZwolnijArkusz takes it off before the plan is
    // destroyed.
    arkusz->Plan->UstawObslugeUsuniec([this](TElement *AElement) { PrzedUsunieciem(AElement); });
    return arkusz;
}

void TKontrolerStanu::DodajArkusz(const QString &ASciezkaObrazu, const TOpisArkusza &AOpis)
{
    DodajArkusze({{ASciezkaObrazu, AOpis}}, true);
}

void TKontrolerStanu::DodajArkusze(const std::vector<std::pair<QString, TOpisArkusza>> &AObrazy,
                                   bool ADekoduj)
{
    if (AObrazy.empty())
        return;
    // With no drawing open there is nothing to add to, so the pictures become a new project.
    if (!_planGlowny) {
        WczytajArkusze(AObrazy, ADekoduj);
        return;
    }
    // Every sheet is made before any is added: one picture that cannot be read
    // adds none.
    std::vector<std::unique_ptr<TArkusz>> nowe;
    for (const auto &[sciezka, opis] : AObrazy)
        nowe.push_back(NowyArkusz(sciezka, opis, ADekoduj));
    // Done before the macro opens, so a record still pending is not closed inside it.
    OpuscArkusz();
    const QString nazwa = nowe.size() == 1
                              ? QCoreApplication::translate("TKontrolerStanu", "Dodanie arkusza")
                              : QCoreApplication::translate("TKontrolerStanu", "Dodanie arkuszy");
    // Many sheets added together are undone and redone as one step.
    if (nowe.size() > 1)
        _stos->beginMacro(nazwa);
    // The first of them is shown at the end.
    const int pierwszy = LiczbaArkuszy();
    for (auto &a : nowe) {
        auto *krok = new TPolecenieArkusza(*this, TPolecenieArkusza::Dodanie, nazwa);
        // Each push inserts its sheet at once, so the count grows with every turn: adding three to
        // two sheets gives places 2, 3 and 4.
        krok->Indeks = LiczbaArkuszy();
        krok->Pokaz = nowe.size() == 1;
        krok->Trzymaj(std::move(a));
        _stos->push(krok);
    }
    if (nowe.size() > 1) {
        _stos->endMacro();
        // Shown outside the macro, so redoing it puts the sheets back without showing any of them.
        PokazArkusz(pierwszy);
    }
}

void TKontrolerStanu::WczytajArkusze(const std::vector<std::pair<QString, TOpisArkusza>> &AObrazy,
                                     bool ADekoduj)
{
    if (AObrazy.empty())
        return;
    // The further sheets are built before WczytajObraz touches the open project: if one cannot be
    // read, the exception leaves while the old project is still in place.
    std::vector<std::unique_ptr<TArkusz>> dalsze;
    for (size_t i = 1; i < AObrazy.size(); ++i)
        dalsze.push_back(NowyArkusz(AObrazy[i].first, AObrazy[i].second, ADekoduj));
    WczytajObraz(AObrazy.front().first);
    if (_aktywny)
        _aktywny->Opis = AObrazy.front().second;
    // Put in directly, with no undo steps: they are part of loading, not changes to a drawing.
    for (auto &a : dalsze)
        _arkusze.push_back(std::move(a));
    PowiadomOArkuszach();
}

void TKontrolerStanu::ZmienNazweArkusza(int AIndeks, const QString &ANazwa)
{
    if (AIndeks < 0 || AIndeks >= LiczbaArkuszy())
        return;
    // A name of spaces alone becomes empty and gives the sheet back its numbered name. An
    // unchanged name makes no step.
    const QString nowa = ANazwa.trimmed();
    const QString stara = _arkusze[size_t(AIndeks)]->Opis.Nazwa;
    if (nowa == stara)
        return;
    auto *krok =
        new TPolecenieArkusza(*this, TPolecenieArkusza::Nazwa,
                              QCoreApplication::translate("TKontrolerStanu", "Zmiana nazwy arkusza"));
    krok->Indeks = AIndeks;
    krok->Przed = stara;
    krok->Po = nowa;
    _stos->push(krok);
}

// ANa is the place the sheet has after the move, not a gap between two sheets.
void TKontrolerStanu::PrzesunArkusz(int AZ, int ANa)
{
    if (AZ < 0 || AZ >= LiczbaArkuszy() || ANa < 0 || ANa >= LiczbaArkuszy() || AZ == ANa)
        return;
    auto *krok =
        new TPolecenieArkusza(*this, TPolecenieArkusza::Przesuniecie,
                              QCoreApplication::translate("TKontrolerStanu", "Przesunięcie arkusza"));
    krok->Indeks = AZ;
    krok->Cel = ANa;
    _stos->push(krok);
}

bool TKontrolerStanu::UsunArkusz(int AIndeks)
{
    if (AIndeks < 0 || AIndeks >= LiczbaArkuszy() || LiczbaArkuszy() < 2)
        return false;
    // Closes a pending record of the shown sheet first, so it lies below the removal on the stack
    // and is undone after it.
    OpuscArkusz();
    auto *krok = new TPolecenieArkusza(*this, TPolecenieArkusza::Usuniecie,
                                       QCoreApplication::translate("TKontrolerStanu", "Usunięcie arkusza"));
    krok->Indeks = AIndeks;
    _stos->push(krok);
    return true;
}

// Replaces the description directly, without an undo step, unlike ZmienNazweArkusza.
void TKontrolerStanu::UstawOpisAktywnego(const TOpisArkusza &AOpis)
{
    if (_aktywny)
        _aktywny->Opis = AOpis;
    PowiadomOArkuszach();
}

// ------------------------------------------------------------------ the printed scale

double TKontrolerStanu::MetryNaPiksel(double AMianownik, double ADpi)
{
    // Written as negated comparisons so that NaN is refused too; 0 means no usable scale. At 1:100
    // and 254 dpi, a pixel is 0.0254 / 254 * 100 = 0.01 m.
    if (!(AMianownik > 0) || !(ADpi > 0) || !std::isfinite(AMianownik) || !std::isfinite(ADpi))
        return 0;
    // An inch is 0.0254 m of paper; at 1:n every metre of paper is n of the building.
    return 0.0254 / ADpi * AMianownik;
}

// Reads "1:50", "M 1:50" or plain "50" as 50, and "2:100" also as 50, since the result is the
// right number over the left. Text of another form, or with a zero in it, gives 0.
double TKontrolerStanu::MianownikSkali(const QString &ATekst)
{
    static const QRegularExpression wzor(
        QStringLiteral(R"(^\s*(?:[Mm]\.?\s*)?(?:(\d+(?:[.,]\d+)?)\s*:\s*)?(\d+(?:[.,]\d+)?)\s*$)"));
    const QRegularExpressionMatch m = wzor.match(ATekst);
    if (!m.hasMatch())
        return 0;
    const auto liczba = [](QString ATekst) {
        return ATekst.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    };
    const double licznik = m.captured(1).isEmpty() ? 1.0 : liczba(m.captured(1));
    const double mianownik = liczba(m.captured(2));
    // The quotient is checked as well, since dividing by a very small left number can overflow.
    if (!(licznik > 0) || !(mianownik > 0) || !std::isfinite(mianownik / licznik))
        return 0;
    return mianownik / licznik;
}

// Sets the scale by replacing both calibration rulers of the root plan in one undo step. Returns
// false and leaves the rulers alone without a sheet, a usable scale or a root with four corners
// and some size.
bool TKontrolerStanu::UstawSkaleRysunku(double AMianownik, double ADpi)
{
    if (!_planGlowny || !_aktywny)
        return false;
    // Without a resolution given, the one kept in the sheet's description is used.
    const double dpi = ADpi > 0 ? ADpi : _aktywny->Opis.Dpi;
    const double metry = MetryNaPiksel(AMianownik, dpi);
    if (!(metry > 0) || _planGlowny->LiczbaPunktow() != 4)
        return false;
    AnulujTworzenie();
    // The root plan's space is the picture's pixels, its corners the picture's
    // corners: the rulers run along its top and left edges and stand for their
    // pixels at the scale, one scale in both axes.
    TElementPlaszczyzna *plan = _planGlowny.get();
    const TListaPunktow &r = *plan->Punkty();
    const TPoint2 lewyGorny = r[1];
    // The root's corners run bottom left, top left, top right from index 0, so both lengths are
    // measured from corner 1.
    const double w = std::fabs(double(r[2].X) - double(r[1].X));
    const double h = std::fabs(double(r[0].Y) - double(r[1].Y));
    if (!(w > 0) || !(h > 0))
        return false;
    {
        TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "Skala rysunku"));
        const auto linijka = [&](bool APozioma) {
            auto l = std::make_unique<TElementLinijkaKalibracyjna>(plan);
            l->DodajPunkt(lewyGorny);
            l->DodajPunkt(APozioma ? TPoint2(lewyGorny.X + float(w), lewyGorny.Y)
                                   : TPoint2(lewyGorny.X, lewyGorny.Y + float(h)));
            // Each ruler's value is set in its own axis and 0 in the other: 2000 pixels at 0.01 m
            // make the horizontal one 20 m.
            l->UstawWartosc(APozioma ? TPoint2(static_cast<float>(w * metry), 0.0f)
                                     : TPoint2(0.0f, static_cast<float>(h * metry)));
            l->UstawTypLinijki(APozioma ? 0 : 1);
            return l;
        };
        WymienLinijkeZapisane(plan, true, linijka(true));
        WymienLinijkeZapisane(plan, false, linijka(false));
    }
    // Remembered only after the scale has been set, and outside the step above; it then serves
    // later calls that give no resolution.
    if (ADpi > 0)
        _aktywny->Opis.Dpi = ADpi;
    ZaznaczZmiane();
    return true;
}
