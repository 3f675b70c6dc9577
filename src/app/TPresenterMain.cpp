// The presenter's commands, queries and the element tree. The file flows and
// the recovery copies are in TPresenterMainPliki.cpp, the bill in
// TPresenterMainPrzedmiar.cpp.
#include "app/TPresenterMain.h"

#include "app/BudowaDrzewa.h"
#include "app/TNod.h"
#include "app/TekstyPowloki.h"
#include "document/TKontrolerStanu.h"
#include "document/TZmianaDokumentu.h"
#include "drawing/elements/FormatN.h"
#include "drawing/elements/TElementLicznik.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/elements/WartosciPochodne.h"
#include "drawing/view/TStanWidoku.h"
#include "persistence/TOpcjeWymiarni.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QLocale>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeinfo>
#include <unordered_set>
#include <utility>

std::unique_ptr<QAbstractTableModel> UtworzPrzedmiarDS();

TPresenterMain::TPresenterMain(IMainView *AView, TKontrolerStanu *AKontrolerStanu)
    : _view(AView), _kontrolerStanu(AKontrolerStanu)
{
    // This object is the context of the timer connection and the receiver of queued notices;
    // destroying it cuts them all off, which the destructor relies on.
    _odbiorca = std::make_unique<QObject>();
    _timer = std::make_unique<QTimer>();
    _timer->setInterval(2000);
    QObject::connect(_timer.get(), &QTimer::timeout, _odbiorca.get(), [this] { OnTimer(); });
    _przedmiarDS = UtworzPrzedmiarDS();
    _kontrolerStanu->UstawPrezentera(this);
    // Rows hold bare element pointers. This listener clears them when an element is about to go,
    // so that no row or index entry is left pointing at it.
    _nasluchUsuniec =
        _kontrolerStanu->NasluchujUsuniec([this](TElement *AElement) { ZapomnijElement(AElement); });
    _view->UstawDSPrzedmiar(_przedmiarDS.get());
}

// Order matters: the timer stops first so that OnTimer starts nothing new, then background work is
// waited for while the members it uses still exist, and the receiver goes last among these.
TPresenterMain::~TPresenterMain()
{
    _timer->stop();
    ZatrzymajKopie();
    CzekajNaPrzedmiar();
    // Every save asked for is written before the presenter goes; nobody is
    // left to be told how it went.
    while (_watekZapisu) {
        // The member is emptied before waiting, so the loop goes on only if UruchomNastepnyZapis
        // puts a new thread there. The entry just written is popped before the next one is
        // started.
        std::exchange(_watekZapisu, nullptr)->wait();
        _zapisy.pop_front();
        UruchomNastepnyZapis();
    }
    // Finished copy threads are children of the receiver and go with it; the
    // queued notices still waiting for it are dropped.
    _odbiorca.reset();
    _timer.reset();
    UsunPlikStronyPDF();
}

void TPresenterMain::UstawSprzatanieTymczasowych(std::function<void()> ASprzatanie)
{
    _sprzatanieTymczasowych = std::move(ASprzatanie);
}

// ---- targets and terms

bool TPresenterMain::CzyDokument() const
{
    return _kontrolerStanu->AktualnyStan() != nullptr;
}

TElement *TPresenterMain::Zaznaczony() const
{
    const TStanWidoku *stan = _kontrolerStanu->AktualnyStan();
    return stan ? stan->Zaznaczony : nullptr;
}

// The command's target: the element of the tree's focused row when the command came from the tree,
// otherwise the element selected in the drawing. It may be null, so callers check it or pass it on
// as it is.
TElement *TPresenterMain::Cel(bool AZDrzewa) const
{
    if (AZDrzewa)
        return _kontrolerStanu->ElementWgIndeksu(_view->ZwrocFocusedNode());
    return Zaznaczony();
}

// Needs a document, Tryb 1 and an element being drawn, in that order, so typeid is applied to a
// real object. A true answer makes a static_cast of NowyElement() to T valid, and the queries on
// ruler direction depend on that.
template <class T> bool TPresenterMain::CzyTworzony() const
{
    const TStanWidoku *stan = _kontrolerStanu->AktualnyStan();
    const TElement *nowy = _kontrolerStanu->NowyElement();
    // Exactly this class: a calibration ruler is not "a ruler being drawn".
    return stan && stan->Tryb == 1 && nowy && typeid(*nowy) == typeid(T);
}

namespace {
// Accepts null, for which the cast gives null and the answer is false. Classes derived from the
// plan count as plans too.
bool CzyPlan(const TElement *AElement)
{
    return dynamic_cast<const TElementPlaszczyzna *>(AElement) != nullptr;
}

bool CzyKalibracyjna(const TElement *AElement)
{
    return dynamic_cast<const TElementLinijkaKalibracyjna *>(AElement) != nullptr;
}

// The text as a number in the user's locale; false when it is none.
bool Liczba(const QString &ATekst, double &OWartosc)
{
    bool ok = false;
    // Reads in the default locale, so under a Polish one "1,5" gives 1.5. OWartosc is overwritten
    // even when the text is no number, so callers must look at the result before using it.
    OWartosc = QLocale().toDouble(ATekst.trimmed(), &ok);
    return ok && std::isfinite(OWartosc);
}
} // namespace

// The full refresh: the tree is rebuilt, the list of sheets is sent anew with the active one, and
// the controls come last so that they are computed from the finished state.
void TPresenterMain::OdswiezDrzewoIWidok()
{
    OdswiezDrzewo();
    QStringList nazwy;
    for (int i = 0; i < _kontrolerStanu->LiczbaArkuszy(); ++i)
        nazwy << _kontrolerStanu->NazwaArkusza(i);
    _view->PokazArkusze(nazwy, _kontrolerStanu->AktywnyArkusz());
    _view->UpdateControls();
}

// ---- controller callbacks

void TPresenterMain::OdswiezKontrolki()
{
    _view->UpdateControls();
}

void TPresenterMain::WyswietlOstrzezenie(const QString &ATytul, const QString &ATekst)
{
    _view->PokazKomunikat(TRodzajKomunikatu::TRK_Ostrzezenie, ATytul, ATekst);
}

void TPresenterMain::OdswiezPoZmianie()
{
    OdswiezDrzewoIWidok();
}

// Tries to touch only the rows named in the change. OdswiezWiersze returns false when there is no
// root plan, and then the full rebuild simply empties the tree.
void TPresenterMain::PoZmianieDokumentu(const TZmianyDokumentu &AZmiany)
{
    if (!OdswiezWiersze(AZmiany))
        OdswiezDrzewo();
    _view->UpdateControls();
}

// Counting is handled first because it goes on without an element from NowyElement(). Otherwise
// the hint follows the kind of element being drawn and how many points it has; an empty text means
// there is nothing to say.
QString TPresenterMain::PodpowiedzRysowania()
{
    if (_kontrolerStanu->CzyLiczenie()) {
        const TElementLicznik *licznik = _kontrolerStanu->Liczony();
        return licznik ? QCoreApplication::translate("TPresenterMain",
                                                     "Licznik „%1”: %2 szt. Kliknij kolejne miejsce; prawy "
                                                     "przycisk na znaczniku go usuwa, Enter lub Esc kończy.")
                             .arg(licznik->ZwrocNazwe())
                             .arg(licznik->Liczba())
                       : QCoreApplication::translate("TPresenterMain",
                                                     "Licznik: kliknij pierwsze liczone miejsce; każde "
                                                     "kliknięcie dodaje znacznik.");
    }
    const TElement *e = _kontrolerStanu->NowyElement();
    if (!e)
        return {};
    const auto t = [](const char *ATekst) { return QCoreApplication::translate("TPresenterMain", ATekst); };
    // After the first press an element holds the points placed and one more
    // that follows the pointer; a rectangle's second press places two.
    const int n = e->LiczbaPunktow();
    // Points really placed, without the one following the pointer: 0 points give 0, 2 points give
    // 1, 4 points give 3.
    const int postawione = n == 0 ? 0 : n - 1;
    const QString wyjscie =
        QLatin1Char(' ') +
        QCoreApplication::translate("TPresenterMain", "Prawy przycisk cofa ostatni punkt, Esc przerywa.");
    switch (e->Rodzaj()) {
    case TRodzajElementu::Plan: {
        // The texts are only marked for translation here; the lambda t looks them up when the hint
        // is shown, so a language set later is respected.
        static const char *const Narozniki[] = {
            QT_TRANSLATE_NOOP("TPresenterMain",
                              "Zdefiniuj plan: kliknij pierwszy narożnik prostokąta (z czterech)."),
            QT_TRANSLATE_NOOP("TPresenterMain",
                              "Zdefiniuj plan: kliknij drugi narożnik prostokąta (z czterech)."),
            QT_TRANSLATE_NOOP("TPresenterMain",
                              "Zdefiniuj plan: kliknij trzeci narożnik prostokąta (z czterech)."),
            QT_TRANSLATE_NOOP("TPresenterMain",
                              "Zdefiniuj plan: kliknij czwarty narożnik prostokąta (z czterech).")};
        // The index is clamped to the last text, so a plan that already has all four corners and a
        // fifth point still reads a valid entry.
        return t(Narozniki[std::min(postawione, 3)]) + wyjscie;
    }
    case TRodzajElementu::Prostokat:
        // Compares n itself rather than the placed count. The first press leaves 2 points, which
        // asks for the second corner; the second press places two at once, so anything above 2
        // asks for the opposite side.
        if (n == 0)
            return QCoreApplication::translate("TPresenterMain", "Prostokąt: kliknij pierwszy narożnik.") +
                   wyjscie;
        if (n <= 2)
            return QCoreApplication::translate(
                       "TPresenterMain", "Prostokąt: kliknij drugi narożnik — koniec pierwszego boku.") +
                   wyjscie;
        return QCoreApplication::translate("TPresenterMain",
                                           "Prostokąt: kliknij przeciwległy bok, w dowolnym jego miejscu.") +
               wyjscie;
    case TRodzajElementu::Wielokat:
        return (postawione >= 3
                    ? QCoreApplication::translate(
                          "TPresenterMain", "Wielokąt: kliknij kolejny narożnik; Enter kończy wielokąt.")
                    : QCoreApplication::translate("TPresenterMain",
                                                  "Wielokąt: klikaj kolejne narożniki (co najmniej trzy).")) +
               wyjscie;
    case TRodzajElementu::Lamana:
        return (postawione >= 2
                    ? QCoreApplication::translate("TPresenterMain",
                                                  "Łamana: kliknij kolejny punkt; Enter kończy łamaną.")
                    : QCoreApplication::translate("TPresenterMain", "Łamana: klikaj kolejne punkty.")) +
               wyjscie;
    case TRodzajElementu::Linijka:
        return (postawione == 0
                    ? QCoreApplication::translate("TPresenterMain", "Linijka: kliknij początek odcinka.")
                    : QCoreApplication::translate("TPresenterMain", "Linijka: kliknij koniec odcinka.")) +
               wyjscie;
    case TRodzajElementu::LinijkaKalibracyjna:
        return (postawione == 0
                    ? QCoreApplication::translate("TPresenterMain",
                                                  "Wymiar: kliknij początek odcinka o znanej długości (w "
                                                  "planie — w jego wyprostowanym widoku).")
                    : QCoreApplication::translate(
                          "TPresenterMain", "Wymiar: kliknij koniec odcinka; potem podasz jego długość.")) +
               wyjscie;
    case TRodzajElementu::LinijkaObrotowa:
        return (postawione == 0
                    ? QCoreApplication::translate(
                          "TPresenterMain",
                          "Poziomowanie: kliknij początek linii, która ma być pozioma lub pionowa.")
                    : QCoreApplication::translate(
                          "TPresenterMain", "Poziomowanie: kliknij koniec linii; Enter obraca rysunek.")) +
               wyjscie;
    // Markers are described by the counting branch at the top, so this case has no hint of its
    // own.
    case TRodzajElementu::Licznik:
        break;
    }
    return {};
}

void TPresenterMain::Cofnij()
{
    // Undo while drawing drops the element being drawn, which the tree shows.
    const bool rysowany = _kontrolerStanu->NowyElement() != nullptr;
    // Whether something was being drawn had to be read before this call, since undo may remove
    // that very element. An ordinary undo of the document needs no rebuild here, because its
    // change notice updates the rows.
    _kontrolerStanu->Cofnij();
    if (rysowany)
        OdswiezDrzewoIWidok();
    else
        _view->UpdateControls();
}

void TPresenterMain::Ponow()
{
    _kontrolerStanu->Ponow();
    _view->UpdateControls();
}

QUndoStack *TPresenterMain::StosZmian()
{
    return &_kontrolerStanu->StosZmian();
}

void TPresenterMain::WyswietlPopupMenuPlaszczyzny()
{
    _view->WyswietlPopupMenuPlaszczyzny();
}

void TPresenterMain::ZapytajOSzerokoscLinijki()
{
    _view->ZapytajOSzerokoscLinijki();
}

void TPresenterMain::ZapytajOWysokoscLinijki()
{
    _view->ZapytajOWysokoscLinijki();
}

void TPresenterMain::ZapytajOWymiaryPlanu()
{
    _view->ZapytajOWymiaryPlanu();
}

// Asks the user and returns true only for the answer 100; every other result of the dialog counts
// as no.
bool TPresenterMain::ZapytajOPrzeniesienieDoPlanu(const QString &AElement, const QString &APlan)
{
    TZadanie zadanie;
    zadanie.Tytul = teksty::TytulPomiaruPozaPlanem();
    zadanie.Instrukcja = teksty::InstrukcjaPomiaruPozaPlanem().arg(AElement, APlan);
    zadanie.Tresc = teksty::TrescPomiaruPozaPlanem();
    zadanie.Przyciski = teksty::PrzyciskiPomiaruPozaPlanem();
    zadanie.Ikona = TIkonaZadania::TIZ_Ostrzezenie;
    return _view->PokazZadanie(zadanie) == 100;
}

// Both texts must be numbers, otherwise neither dimension is applied. The controls are refreshed
// either way.
void TPresenterMain::UstawWymiaryPlanu(const QString &ASzerokosc, const QString &AWysokosc)
{
    double szerokosc = 0, wysokosc = 0;
    if (Liczba(ASzerokosc, szerokosc) && Liczba(AWysokosc, wysokosc))
        _kontrolerStanu->UstawWymiaryPlanu(szerokosc, wysokosc);
    _view->UpdateControls();
}

void TPresenterMain::ZapytajOElement(const QStringList &ANazwy)
{
    _view->ZapytajOElement(ANazwy);
}

void TPresenterMain::ZapytajONazweIKolor()
{
    _view->ZapytajONazweIKolor(false);
}

// With the default rounding mode 2.5 goes to 2 and 3.5 to 4.
void TPresenterMain::PrzesunKursor(TPoint2 APunkt)
{
    // Halves to even, as everywhere else on screen.
    _view->PrzesunKursor(static_cast<int>(std::nearbyint(APunkt.X)),
                         static_cast<int>(std::nearbyint(APunkt.Y)));
}

// ---- commands

void TPresenterMain::DodajPlaszczyzne()
{
    _kontrolerStanu->DodajPlaszczyzne();
    _view->UpdateControls();
}

void TPresenterMain::DodajLinijkeH()
{
    _kontrolerStanu->DodajLinijkeH();
    _view->UpdateControls();
}

void TPresenterMain::DodajLinijkeV()
{
    _kontrolerStanu->DodajLinijkeV();
    _view->UpdateControls();
}

void TPresenterMain::DodajLinijke()
{
    _kontrolerStanu->DodajLinijke();
    _view->UpdateControls();
}

void TPresenterMain::DodajWielokat()
{
    _kontrolerStanu->DodajWielokat();
    _view->UpdateControls();
}

void TPresenterMain::DodajProstokat()
{
    _kontrolerStanu->DodajProstokat();
    _view->UpdateControls();
}

void TPresenterMain::DodajProstaLamana()
{
    _kontrolerStanu->DodajProstaLamana();
    _view->UpdateControls();
}

void TPresenterMain::DodajLicznik()
{
    _kontrolerStanu->DodajLicznik();
    _view->UpdateControls();
}

// The target may be null or of another kind here; CzyMoznaLiczycDalej is the query that tells
// whether the command makes sense.
void TPresenterMain::LiczDalej(bool AZDrzewa)
{
    _kontrolerStanu->LiczDalej(Cel(AZDrzewa));
    _view->UpdateControls();
}

// Returns true only when a marker was really removed, so the caller can tell whether the click has
// been used up.
bool TPresenterMain::UsunZnacznikPodKursorem()
{
    if (!CzyDokument() || !_kontrolerStanu->UsunZnacznikPodKursorem())
        return false;
    _view->UpdateControls();
    return true;
}

void TPresenterMain::DodajObrotPoziomy()
{
    _kontrolerStanu->DodajObrotPoziomy();
    _view->UpdateControls();
}

void TPresenterMain::DodajObrotPionowy()
{
    _kontrolerStanu->DodajObrotPionowy();
    _view->UpdateControls();
}

// Of the modifiers only Ctrl is passed on; Shift and Alt do not reach the controller from here.
void TPresenterMain::OnKeyDown(std::uint16_t &AKlawisz, Qt::KeyboardModifiers AShift)
{
    _kontrolerStanu->OnKeyDown(AKlawisz, AShift.testFlag(Qt::ControlModifier));
}

void TPresenterMain::OnKeyPress(QChar AKlawisz)
{
    _kontrolerStanu->OnKeyPress(AKlawisz.unicode());
}

void TPresenterMain::OnKeyUp(std::uint16_t AKlawisz)
{
    _kontrolerStanu->OnKeyUp(AKlawisz);
}

void TPresenterMain::OnDblClick()
{
    _kontrolerStanu->OnDblClick();
    _view->UpdateControls();
}

namespace {

// Everything inside the plan, at any depth.
int LiczbaWnetrza(const TElementPlaszczyzna &APlan)
{
    int n = 0;
    for (const TElement *e : APlan.Podelementy()) {
        ++n;
        if (const auto *plan = dynamic_cast<const TElementPlaszczyzna *>(e))
            n += LiczbaWnetrza(*plan);
    }
    return n;
}

// "1 element", "3 elementy", "12 elementów".
QString Elementow(int N)
{
    // Polish plural forms: 1 alone takes the singular; last digits 2 to 4 take "elementy" unless
    // the last two digits are 12 to 14. So 22 gives "elementy", while 12, 21 and 112 give
    // "elementów".
    const int d = N % 10, s = N % 100;
    const QString slowo = N == 1 ? QCoreApplication::translate("TPresenterMain", "element")
                          : (d >= 2 && d <= 4 && !(s >= 12 && s <= 14))
                              ? QCoreApplication::translate("TPresenterMain", "elementy")
                              : QCoreApplication::translate("TPresenterMain", "elementów");
    return QStringLiteral("%1 %2").arg(N).arg(slowo);
}

} // namespace

// An empty plan and any other element go without a question. For a plan with contents, any answer
// but 100 leaves the document untouched.
void TPresenterMain::UsunElement(bool AZDrzewa)
{
    // A plan goes with everything drawn in it: the user says so first.
    if (const auto *plan = JakoPlan(Cel(AZDrzewa)); plan && !plan->Podelementy().CzyPusta()) {
        TZadanie zadanie;
        zadanie.Tytul = teksty::TytulUsuwaniaPlanu();
        zadanie.Instrukcja = teksty::InstrukcjaUsuwaniaPlanu().arg(plan->ZwrocNazwe());
        zadanie.Tresc = teksty::TrescUsuwaniaPlanu().arg(Elementow(LiczbaWnetrza(*plan)));
        zadanie.Przyciski = teksty::PrzyciskiUsuwaniaPlanu();
        zadanie.Ikona = TIkonaZadania::TIZ_Ostrzezenie;
        if (_view->PokazZadanie(zadanie) != 100)
            return;
    }
    // The controller is given the focused row's number, not an element, so the tree's numbering
    // has to agree with the controller's. PrzenumerujNody restores that after each change of
    // structure.
    if (AZDrzewa)
        _kontrolerStanu->UsunElement(_view->ZwrocFocusedNode());
    else
        _kontrolerStanu->UsunElement();
    // The removal's notice has already taken the rows out.
    _view->UpdateControls();
}

void TPresenterMain::Kopiuj(bool AZDrzewa)
{
    if (AZDrzewa)
        _kontrolerStanu->Kopiuj(_view->ZwrocFocusedNode());
    else
        _kontrolerStanu->Kopiuj();
    _view->UpdateControls();
}

void TPresenterMain::Wklej(bool AWMiejscuKursora)
{
    _kontrolerStanu->Wklej(AWMiejscuKursora);
    // The tree follows the change's notice.
    _view->UpdateControls();
}

void TPresenterMain::PrzelaczOdejmowanie(bool AZDrzewa)
{
    if (AZDrzewa)
        _kontrolerStanu->PrzelaczOdejmowanie(_view->ZwrocFocusedNode());
    else
        _kontrolerStanu->PrzelaczOdejmowanie();
    // The tree follows the change's notice.
    _view->UpdateControls();
}

void TPresenterMain::Wysrodkuj()
{
    _kontrolerStanu->Wysrodkuj();
    _view->UpdateControls();
}

void TPresenterMain::PrzelaczOpisy()
{
    _kontrolerStanu->PrzelaczOpisy();
    _view->UpdateControls();
}

void TPresenterMain::PrzelaczSiatke()
{
    _kontrolerStanu->PrzelaczSiatke();
    _view->UpdateControls();
}

void TPresenterMain::PrzelaczRysowanieCiagle()
{
    _kontrolerStanu->PrzelaczRysowanieCiagle();
}

// Text that is not a number is ignored, but the controls are still refreshed so that they show the
// value in force.
void TPresenterMain::UstawSzerokoscPlanu(const QString &ATekst)
{
    // The value prompt lets only numbers through; anything else changes nothing.
    double metry = 0;
    if (Liczba(ATekst, metry))
        _kontrolerStanu->UstawSzerokoscPlanu(metry);
    // The tree follows the change's notice.
    _view->UpdateControls();
}

void TPresenterMain::UstawWysokoscPlanu(const QString &ATekst)
{
    double metry = 0;
    if (Liczba(ATekst, metry))
        _kontrolerStanu->UstawWysokoscPlanu(metry);
    // The tree follows the change's notice.
    _view->UpdateControls();
}

void TPresenterMain::UstawGestoscSiatki(double AWartosc)
{
    _kontrolerStanu->UstawGestoscSiatki(AWartosc);
}

// Does nothing when there is no controller, so a size notice may come without one.
void TPresenterMain::UstawObszarRysowania(int ALewy, int ASzerokosc, int AWysokosc)
{
    if (_kontrolerStanu)
        _kontrolerStanu->UstawObszarRysowania(ALewy, ASzerokosc, AWysokosc);
}

void TPresenterMain::UstawCzcionke(int AIndeks)
{
    _kontrolerStanu->Opcje()->UstawCzcionka(AIndeks);
}

void TPresenterMain::WybierzElement(int AIndeks)
{
    _kontrolerStanu->ZaznaczZListy(AIndeks);
    _view->UpdateControls();
}

void TPresenterMain::ZmienNazweZaznaczonego(const QString &ANazwa)
{
    _kontrolerStanu->ZmienNazwe(ANazwa);
    // The tree follows the change's notice.
    _view->UpdateControls();
}

void TPresenterMain::ZmienNazweFocusowanego(const QString &ANazwa)
{
    _kontrolerStanu->ZmienNazwe(_view->ZwrocFocusedNode(), ANazwa);
    // The tree follows the change's notice.
    _view->UpdateControls();
}

void TPresenterMain::ZmienKolorZaznaczonego(std::uint32_t AKolor)
{
    _kontrolerStanu->UstawKolor(AKolor);
    // The tree follows the change's notice.
    _view->UpdateControls();
}

void TPresenterMain::ZmienKolorFocusowanego(std::uint32_t AKolor)
{
    _kontrolerStanu->UstawKolor(_view->ZwrocFocusedNode(), AKolor);
    // The tree follows the change's notice.
    _view->UpdateControls();
}

void TPresenterMain::OnTick()
{
    _kontrolerStanu->OnTick();
}

void TPresenterMain::CofnijProstowanie()
{
    _kontrolerStanu->CofnijProstowanie();
    _view->UpdateControls();
}

// Leads the view to the target plan through every plan around it. With root R holding A and A
// holding B, asking for B from R straightens A and then B; asking for B from A straightens B only.
// A target that is not a plan changes nothing but the controls.
void TPresenterMain::Prostuj(bool AZDrzewa)
{
    if (!CzyDokument())
        return;
    TElementPlaszczyzna *cel = JakoPlan(Cel(AZDrzewa));
    if (cel) {
        TElementPlaszczyzna *aktualny = _kontrolerStanu->AktualnyStan()->Plaszczyzna;
        // From the target up to (not including) the current view's plan.
        std::vector<TElementPlaszczyzna *> sciezka{cel};
        bool wewnatrz = false;
        // The walk starts at the target's parent, so a target equal to the current plan is not
        // found and takes the branch that returns to the root.
        for (TElementPlaszczyzna *rodzic = JakoPlan(cel->Rodzic()); rodzic;
             rodzic = JakoPlan(rodzic->Rodzic())) {
            if (rodzic == aktualny) {
                wewnatrz = true;
                break;
            }
            sciezka.push_back(rodzic);
        }
        if (!wewnatrz) {
            // The target is the current view's plan, one above it or in another
            // branch: start again from the root view. The root plan has no
            // straightened view of its own.
            while (!_kontrolerStanu->CzyStanGlowny())
                _kontrolerStanu->CofnijProstowanie();
            const TElementPlaszczyzna *glowny = _kontrolerStanu->AktualnyStan()->Plaszczyzna;
            // The walk ran up to the top, so the path may contain the root plan. If the target was
            // the root itself, the path becomes empty and the result is just the root view.
            sciezka.erase(std::remove(sciezka.begin(), sciezka.end(), glowny), sciezka.end());
        }
        // The path was gathered from the inside out, while straightening has to go from the
        // outside in, each plan being opened from the view of the one around it.
        std::reverse(sciezka.begin(), sciezka.end());
        for (TElementPlaszczyzna *plan : sciezka)
            _kontrolerStanu->ProstujPlan(plan);
    }
    _view->UpdateControls();
}

// ---- values for the view

bool TPresenterMain::WyswietlajOpisy()
{
    return _kontrolerStanu->Opcje()->WyswietlajOpisy();
}

bool TPresenterMain::WyswietlajSiatke()
{
    return _kontrolerStanu->Opcje()->WyswietlajSiatke();
}

bool TPresenterMain::RysujCiagle()
{
    return _kontrolerStanu->Opcje()->RysujCiagle();
}

int TPresenterMain::Czcionka()
{
    return _kontrolerStanu->Opcje()->Czcionka();
}

double TPresenterMain::GestoscSiatki()
{
    return _kontrolerStanu->ZwrocGestoscSiatki();
}

QString TPresenterMain::WartoscLinijki()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits give back a typed decimal such as 0.1 without binary noise. Group
    // separators are left out so that the text is plain to edit and Liczba can read it back.
    return locale.toString(_kontrolerStanu->ZwrocWartoscLinijki(), 'g', 15);
}

std::uint32_t TPresenterMain::KolorZaznaczonego()
{
    return _kontrolerStanu->ZwrocKolor();
}

QString TPresenterMain::NazwaZaznaczonego()
{
    return _kontrolerStanu->ZwrocNazwe();
}

std::uint32_t TPresenterMain::KolorFocusowanego()
{
    return _kontrolerStanu->ZwrocKolor(_view->ZwrocFocusedNode());
}

QString TPresenterMain::NazwaFocusowanego()
{
    return _kontrolerStanu->ZwrocNazwe(_view->ZwrocFocusedNode());
}

// ---- state queries

bool TPresenterMain::CzyMoznaDodacLinijkeH()
{
    return CzyDokument();
}
bool TPresenterMain::CzyMoznaDodacLinijkeV()
{
    return CzyDokument();
}
bool TPresenterMain::CzyMoznaDodacLinijke()
{
    return CzyDokument();
}
bool TPresenterMain::CzyMoznaDodacLamana()
{
    return CzyDokument();
}
bool TPresenterMain::CzyMoznaDodacWielokat()
{
    return CzyDokument();
}
bool TPresenterMain::CzyMoznaDodacProstokat()
{
    return CzyDokument();
}
bool TPresenterMain::CzyMoznaDodacPlaszczyzne()
{
    return CzyDokument();
}
bool TPresenterMain::CzyMoznaWysrodkowac()
{
    return CzyDokument();
}
bool TPresenterMain::CzyMoznaZapisacJako()
{
    return CzyDokument();
}

bool TPresenterMain::CzyMoznaZapisac()
{
    // The document test comes first so that the drawing is asked about changes only when there is
    // one.
    return CzyDokument() && _kontrolerStanu->Obrazek()->CzyZmodyfikowany();
}

bool TPresenterMain::CzyMoznaPoziomowac()
{
    return CzyDokument() && _kontrolerStanu->CzyStanGlowny();
}

bool TPresenterMain::CzyMoznaPionowac()
{
    return CzyMoznaPoziomowac();
}

// Unlike CzyTworzony, this accepts classes derived from the plan as well, through CzyPlan.
bool TPresenterMain::CzyDodawanaPlaszczyzna()
{
    const TStanWidoku *stan = _kontrolerStanu->AktualnyStan();
    return stan && stan->Tryb == 1 && CzyPlan(_kontrolerStanu->NowyElement());
}

bool TPresenterMain::CzyDodawanaLinijka()
{
    return CzyTworzony<TElementLinijka>();
}

// The exact-class test runs first and stops the expression when it fails, so the static_cast is
// reached only for a calibration ruler that exists. The other direction and the two rotation
// queries are built the same way.
bool TPresenterMain::CzyDodawanaLinijkaH()
{
    return CzyTworzony<TElementLinijkaKalibracyjna>() &&
           static_cast<const TElementLinijkaKalibracyjna *>(_kontrolerStanu->NowyElement())->TypLinijki() ==
               0;
}

bool TPresenterMain::CzyDodawanaLinijkaV()
{
    return CzyTworzony<TElementLinijkaKalibracyjna>() &&
           static_cast<const TElementLinijkaKalibracyjna *>(_kontrolerStanu->NowyElement())->TypLinijki() ==
               1;
}

bool TPresenterMain::CzyDodawanyObrotPoziomy()
{
    return CzyTworzony<TElementLinijkaObrotowa>() &&
           static_cast<const TElementLinijkaObrotowa *>(_kontrolerStanu->NowyElement())
                   ->TypLinijkiObrotowej() == 0;
}

bool TPresenterMain::CzyDodawanyObrotPionowy()
{
    return CzyTworzony<TElementLinijkaObrotowa>() &&
           static_cast<const TElementLinijkaObrotowa *>(_kontrolerStanu->NowyElement())
                   ->TypLinijkiObrotowej() == 1;
}

bool TPresenterMain::CzyDodawanyWielokat()
{
    return CzyTworzony<TElementWIelokat>();
}

bool TPresenterMain::CzyDodawanyProstokat()
{
    return CzyTworzony<TElementProstokat>();
}

bool TPresenterMain::CzyDodawanaLamana()
{
    return CzyTworzony<TElementProstaLamana>();
}

bool TPresenterMain::CzyMoznaDodacLicznik()
{
    return CzyDokument();
}

bool TPresenterMain::CzyDodawanyLicznik()
{
    return CzyDokument() && _kontrolerStanu->CzyLiczenie();
}

// The document test guards the state being dereferenced. Tryb must be 0, so counting cannot be
// resumed in the middle of drawing another element.
bool TPresenterMain::CzyMoznaLiczycDalej(bool AZDrzewa)
{
    if (!CzyDokument() || _kontrolerStanu->AktualnyStan()->Tryb != 0)
        return false;
    const TElement *cel = Cel(AZDrzewa);
    return cel && cel->Rodzaj() == TRodzajElementu::Licznik;
}

// Plans and calibration rulers cannot be copied; every other kind can, as long as nothing is being
// drawn.
bool TPresenterMain::CzyMoznaKopiowac(bool AZDrzewa)
{
    if (!CzyDokument() || _kontrolerStanu->AktualnyStan()->Tryb != 0)
        return false;
    const TElement *cel = Cel(AZDrzewa);
    return cel && !CzyPlan(cel) && !CzyKalibracyjna(cel);
}

bool TPresenterMain::CzyMoznaWkleic()
{
    return CzyDokument() && _kontrolerStanu->AktualnyStan()->Tryb == 0 &&
           _kontrolerStanu->CzyElementWSchowku();
}

bool TPresenterMain::CzyMoznaOdejmowac(bool AZDrzewa)
{
    if (!CzyDokument() || _kontrolerStanu->AktualnyStan()->Tryb != 0)
        return false;
    const TElement *cel = Cel(AZDrzewa);
    // A plan is excluded explicitly, because the cast to an area alone would not be enough to keep
    // it out. A null target fails the cast and gives false.
    return dynamic_cast<const TElementWIelokat *>(cel) && !CzyPlan(cel);
}

bool TPresenterMain::CzyOdejmuje(bool AZDrzewa)
{
    if (!CzyDokument())
        return false;
    const auto *obszar = dynamic_cast<const TElementWIelokat *>(Cel(AZDrzewa));
    return obszar && obszar->OdejmujMnie();
}

bool TPresenterMain::CzyMoznaSprawdzicWymiar(bool AZDrzewa)
{
    if (!CzyDokument() || _kontrolerStanu->AktualnyStan()->Tryb != 0)
        return false;
    const TElement *cel = Cel(AZDrzewa);
    return cel && cel->Rodzaj() == TRodzajElementu::Linijka;
}

// Returns the stated length as editable text, or an empty one when the target is no ruler or has
// no positive length stated. A missing length is thus shown as an empty field and not as "0".
QString TPresenterMain::WymiarPodany(bool AZDrzewa)
{
    const TElement *cel = Cel(AZDrzewa);
    if (!cel || cel->Rodzaj() != TRodzajElementu::Linijka)
        return {};
    // The cast relies on the Rodzaj() test above: only a target that reports itself as Linijka
    // gets here.
    const double metry = static_cast<const TElementLinijka *>(cel)->WymiarPodany();
    if (metry <= 0)
        return {};
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(metry, 'g', 15);
}

void TPresenterMain::UstawWymiarPodany(bool AZDrzewa, const QString &AWartosc)
{
    double metry = 0;
    // Zero is let through because it stands for "nothing stated", which WymiarPodany shows as an
    // empty text. Negative numbers are ignored.
    if (Liczba(AWartosc, metry) && metry >= 0)
        _kontrolerStanu->UstawWymiarPodany(Cel(AZDrzewa), metry);
    // The tree follows the change's notice.
    _view->UpdateControls();
}

// One query serves both derived dimensions: a height is allowed for elements that can have walls,
// a thickness for those that can have a volume.
bool TPresenterMain::CzyMoznaUstawicWymiarPochodny(TWymiarPochodny ARodzaj, bool AZDrzewa)
{
    if (!CzyDokument() || _kontrolerStanu->AktualnyStan()->Tryb != 0)
        return false;
    const TElement *cel = Cel(AZDrzewa);
    return cel &&
           (ARodzaj == TWymiarPochodny::Wysokosc ? CzyMozeMiecWysokosc(*cel) : CzyMozeMiecGrubosc(*cel));
}

// Zero or less means the dimension is not set and gives an empty text, the same convention as for
// a ruler's stated length.
QString TPresenterMain::WymiarPochodny(TWymiarPochodny ARodzaj, bool AZDrzewa)
{
    const TElement *cel = Cel(AZDrzewa);
    if (!cel)
        return {};
    const double metry = ARodzaj == TWymiarPochodny::Wysokosc ? cel->WysokoscScian() : cel->Grubosc();
    if (metry <= 0)
        return {};
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(metry, 'g', 15);
}

// Accepts zero, which clears the dimension as WymiarPochodny reads it. Anything negative or not a
// number leaves the element as it was.
void TPresenterMain::UstawWymiarPochodny(TWymiarPochodny ARodzaj, bool AZDrzewa, const QString &AWartosc)
{
    double metry = 0;
    if (Liczba(AWartosc, metry) && metry >= 0) {
        if (ARodzaj == TWymiarPochodny::Wysokosc)
            _kontrolerStanu->UstawWysokoscScian(Cel(AZDrzewa), metry);
        else
            _kontrolerStanu->UstawGrubosc(Cel(AZDrzewa), metry);
    }
    // The tree follows the change's notice.
    _view->UpdateControls();
}

bool TPresenterMain::CzyMoznaOdejmowacOdScian(bool AZDrzewa)
{
    if (!CzyDokument() || _kontrolerStanu->AktualnyStan()->Tryb != 0)
        return false;
    const TElement *cel = Cel(AZDrzewa);
    return cel && CzyMozeBycOtworemSciany(*cel);
}

bool TPresenterMain::CzyOdejmujeOdScian(bool AZDrzewa)
{
    const TElement *cel = CzyDokument() ? Cel(AZDrzewa) : nullptr;
    return cel && cel->OdejmujOdScian();
}

// Asks its own query first, so calling it for an unsuitable target does no more than refresh the
// controls.
void TPresenterMain::PrzelaczOdejmowanieOdScian(bool AZDrzewa)
{
    if (CzyMoznaOdejmowacOdScian(AZDrzewa))
        _kontrolerStanu->PrzelaczOdejmowanieOdScian(Cel(AZDrzewa));
    _view->UpdateControls();
}

bool TPresenterMain::CzyMoznaZmienicNazwe(bool AZDrzewa)
{
    if (!CzyDokument())
        return false;
    const TElement *cel = Cel(AZDrzewa);
    return cel && !CzyKalibracyjna(cel);
}

bool TPresenterMain::CzyMoznaUsunac(bool AZDrzewa)
{
    return CzyDokument() && Cel(AZDrzewa);
}

// A view whose plan has a parent is a straightened view of that plan. With another plan selected
// the answer is false, because the command then concerns the selected plan.
bool TPresenterMain::CzyWyprostowany()
{
    if (!CzyDokument())
        return false;
    const TElementPlaszczyzna *plan = _kontrolerStanu->AktualnyStan()->Plaszczyzna;
    return plan && plan->Rodzic() && !CzyPlan(Zaznaczony());
}

// From the tree only the focused row counts. From the drawing, either a selected plan or an
// already straightened view is enough.
bool TPresenterMain::CzyMoznaProstowac(bool AZDrzewa)
{
    if (!CzyDokument())
        return false;
    if (AZDrzewa)
        return CzyPlan(Cel(true));
    return CzyWyprostowany() || CzyPlan(Zaznaczony());
}

// ---- the element tree

TElementPlaszczyzna *TPresenterMain::PlanGlowny() const
{
    if (!CzyDokument())
        return nullptr;
    TElementPlaszczyzna *glowny = _kontrolerStanu->AktualnyStan()->Plaszczyzna;
    while (TElementPlaszczyzna *rodzic = JakoPlan(glowny->Rodzic()))
        glowny = rodzic;
    return glowny;
}

// Rebuilds the whole tree and puts the scroll position and focus back by row number. Every node is
// replaced, so pointers to rows from before the call must not be used after it.
void TPresenterMain::OdswiezDrzewo()
{
    // Both are read before the view is refilled, which would lose them; a negative number means
    // there was none.
    const int top = _view->ZwrocTopNode();
    const int focus = _view->ZwrocFocusedNode();
    TListaNodow nowe;
    std::erase_if(_nodyElementow, [](const auto &AWpis) { return AWpis.second.expired(); });
    // This index holds bare node pointers, so it is emptied before the assignment below lets the
    // old nodes go.
    _nodElementu.clear();
    if (TElementPlaszczyzna *glowny = PlanGlowny())
        nowe = ZbudujNodyDrzewa(*glowny);
    _nody = std::move(nowe);
    IndeksujNody(_nody);
    _view->WypelnijDrzewo(_nody);
    if (top >= 0)
        _view->UstawTopNode(top);
    if (focus >= 0)
        _view->UstawFocusedNode(focus);
}

// Makes the rows under one plan match its list of elements, in two passes: first rows that are
// gone or out of order are removed, then missing rows are built and inserted. Rows that stay keep
// their node, so the view need not rebuild them.
void TPresenterMain::UzgodnijDzieci(TElementPlaszczyzna *APlan, TElementPlaszczyzna *AGlowny)
{
    TNod *rodzic = nullptr;
    if (APlan != AGlowny) {
        // The root plan has no row, its children are the top-level rows. For any other plan the
        // row is found through the index.
        const auto it = _nodElementu.find(APlan);
        // A plan without a row is itself out of the tree, or comes in whole
        // with its parent's row.
        if (it == _nodElementu.end())
            return;
        rodzic = it->second;
    }
    TListaNodow &nody = rodzic ? rodzic->DzieciDoZmiany() : _nody;
    const TListaElementow &elementy = APlan->Podelementy();

    // Rows of elements no longer listed here go first (from the end, so the
    // view's indices stay right); what is left keeps the list's order.
    std::unordered_map<const TElement *, int> pozycje;
    pozycje.reserve(static_cast<std::size_t>(elementy.Count()));
    for (int i = 0; i < elementy.Count(); ++i)
        pozycje.emplace(elementy[i], i);
    // The largest list position among the rows kept so far. With elements B, A, C and rows A, B,
    // C: A is kept at position 1, B at 0 is not above it and goes, C at 2 stays. The second pass
    // then inserts B at the front.
    int ostatnia = -1;
    for (qsizetype i = 0; i < nody.size();) {
        // A row whose element has already been forgotten holds null, finds no position and is
        // removed with the others.
        const auto it = pozycje.find(nody[i]->Element());
        // An element still listed but now before one it followed has been
        // moved: its row goes and comes back at its place.
        if (it != pozycje.end() && it->second > ostatnia) {
            ostatnia = it->second;
            ++i;
            continue;
        }
        // This copy keeps the node alive while the view and the index let go of it. The view is
        // told while the row is still in its list, and only then is it taken out; i stays, since
        // the next row has moved into its place.
        const PNod usuwany = nody[i];
        _view->UsunWiersz(*usuwany);
        ZapomnijNody({usuwany});
        nody.removeAt(i);
    }

    // Worked out at most once per call, and only if a row has to be built; removals alone do not
    // pay for it.
    std::optional<TElementWIelokat::TOdejmujace> odejmujace;
    qsizetype j = 0;
    for (int i = 0; i < elementy.Count(); ++i) {
        TElement *e = elementy[i];
        // After the first pass the remaining rows follow the list's order, so comparing with the
        // row at j is enough to tell an existing row from a missing one.
        if (j < nody.size() && nody[j]->Element() == e) {
            ++j;
            continue;
        }
        if (const auto it = _nodElementu.find(e); it != _nodElementu.end()) {
            // Listed under another row still (moved between plans and that
            // plan not yet gone through): it leaves there first.
            TNod *stary = it->second;
            // The old row is looked for in its parent's list, or among the top-level rows when it
            // has no parent.
            TListaNodow &tam = stary->Rodzic() ? stary->Rodzic()->DzieciDoZmiany() : _nody;
            for (qsizetype k = 0; k < tam.size(); ++k)
                if (tam[k].get() == stary) {
                    const PNod usuwany = tam[k];
                    _view->UsunWiersz(*usuwany);
                    ZapomnijNody({usuwany});
                    tam.removeAt(k);
                    break;
                }
        }
        if (!odejmujace)
            odejmujace = TElementWIelokat::Odejmujace(*APlan);
        // The new node may bring a whole subtree. It gets its parent, its place in the list and
        // its index entries before the view hears of it, so the view can ask about it at once.
        PNod nod = ZbudujNod(e, *odejmujace);
        static_cast<TNod &>(*nod).UstawRodzica(rodzic);
        nody.insert(j, nod);
        IndeksujNody({nod});
        _view->WstawWiersz(rodzic, static_cast<int>(j), nod);
        ++j;
    }
}

// Brings the tree up to date without rebuilding it. Structure comes first, so that the second part
// finds a row for each added element; then values are measured again, and only rows whose data
// really changed are repainted. Returns false when there is no root plan, leaving the caller to
// refresh in full.
bool TPresenterMain::OdswiezWiersze(const TZmianyDokumentu &AZmiany)
{
    TElementPlaszczyzna *glowny = PlanGlowny();
    if (!glowny)
        return false;
    const auto nodElementu = [this](const TElement *AElement) -> TNod * {
        const auto it = _nodElementu.find(AElement);
        return it == _nodElementu.end() ? nullptr : it->second;
    };
    // The plan whose rows list the element: where it is listed now, or, for
    // an element taken out, where its row was.
    const auto planWiersza = [&](const TElement *AElement) -> TElementPlaszczyzna * {
        if (TNod *n = nodElementu(AElement)) {
            if (!n->Rodzic())
                return glowny;
            return JakoPlan(n->Rodzic()->Element());
        }
        return nullptr;
    };

    // 1. Structure: the plans whose child lists may differ from their rows.
    std::vector<TElementPlaszczyzna *> rodzice;
    // Keeps each plan once and skips null, so callers may pass whatever JakoPlan gave them.
    const auto dodajRodzica = [&rodzice](TElementPlaszczyzna *APlan) {
        if (APlan && std::find(rodzice.begin(), rodzice.end(), APlan) == rodzice.end())
            rodzice.push_back(APlan);
    };
    // (An element keeps its parent for life; its row may have lost it
    // already, when the element left the document.)
    for (TElement *e : AZmiany.Usuniete) {
        dodajRodzica(planWiersza(e));
        dodajRodzica(JakoPlan(e->Rodzic()));
    }
    for (TElement *e : AZmiany.Dodane) {
        // An added element can still have a row elsewhere, so the plan it came from is gone
        // through as well.
        dodajRodzica(JakoPlan(e->Rodzic()));
        dodajRodzica(planWiersza(e));
    }
    // Outer plans first: a plan's rows are gone through once it has its own.
    const auto glebokosc = [](const TElement *AElement) {
        int g = 0;
        for (const TElement *e = AElement; e; e = e->Rodzic())
            ++g;
        return g;
    };
    // Depth is the number of ancestors plus one: the root has 1, a plan in it 2. When an outer
    // plan is brought in whole, its nested plans have rows by the time their turn comes.
    std::stable_sort(rodzice.begin(), rodzice.end(),
                     [&](const TElement *A, const TElement *B) { return glebokosc(A) < glebokosc(B); });
    for (TElementPlaszczyzna *plan : rodzice)
        UzgodnijDzieci(plan, glowny);
    // Inserting or removing rows shifts the numbers of those after them. This runs before the
    // values are refreshed, and UstawDane keeps the number given here.
    if (!rodzice.empty())
        PrzenumerujNody(_nody);

    // 2. Values and texts: the rows the change can have touched. An element's
    // own row and its plan's (a plan is measured against its children); every
    // row of a plan whose calibration or subtracting areas changed.
    std::vector<TElementPlaszczyzna *> calePlany;
    std::vector<TNod *> wiersze;
    const auto dodajWiersz = [&wiersze](TNod *ANod) {
        if (ANod)
            wiersze.push_back(ANod);
    };
    const auto dodajPlan = [&](TElementPlaszczyzna *APlan) {
        if (APlan && std::find(calePlany.begin(), calePlany.end(), APlan) == calePlany.end())
            calePlany.push_back(APlan);
    };
    // Looks at both the element as it is now and the row's last measured data. When subtracting is
    // switched off, the element already says no while the row still says yes, and the neighbours
    // must be measured all the same. It therefore has to run before the row gets its new values.
    const auto wplywaNaSasiadow = [](const TElement *AElement, const TNod *ANod) {
        if (dynamic_cast<const TElementLinijkaKalibracyjna *>(AElement))
            return true;
        // A ruler whose length was stated checks the plan's scale, and the
        // check narrows the uncertainty of everything measured in the plan.
        if (const auto *linijka = dynamic_cast<const TElementLinijka *>(AElement);
            linijka && (linijka->WymiarPodany() > 0 || (ANod && ANod->Dane().WymiarPodany > 0)))
            return true;
        const auto *obszar = dynamic_cast<const TElementWIelokat *>(AElement);
        // An opening in a wall changes the wall areas of its plan's figures.
        return (obszar && obszar->OdejmujMnie()) || (ANod && ANod->Dane().Odejmowany) ||
               CzyOtworSciany(*AElement) || (ANod && ANod->Dane().OtworSciany);
    };
    // An added element was measured when its row was built and a removed one has no row left, so
    // only changed elements add their own row. All three kinds concern the row of the plan around
    // them.
    for (const auto *lista : {&AZmiany.Dodane, &AZmiany.Usuniete, &AZmiany.Zmienione})
        for (TElement *e : *lista) {
            TNod *n = nodElementu(e);
            TElementPlaszczyzna *plan = JakoPlan(e->Rodzic());
            if (lista == &AZmiany.Zmienione && n) {
                dodajWiersz(n);
                // The version is raised before the view is told, so a repaint cannot pick up the
                // old thumbnail. The repaint is asked for here because equal values would not
                // cause one later.
                n->ZmienionaMiniatura();
                // Its thumbnail too (a plan's rows notice a picture rendered
                // again by the picture's own key).
                _view->OdswiezWiersz(*n);
            }
            // For the root plan there is no row; dodajWiersz ignores the null.
            if (plan)
                dodajWiersz(nodElementu(plan));
            if (wplywaNaSasiadow(e, n))
                dodajPlan(plan);
            // A plan's corners, rectangle or rulers carry the uncertainty of
            // every point inside it, in plans nested in it too.
            if (TElementPlaszczyzna *zmieniony = JakoPlan(e); zmieniony && lista == &AZmiany.Zmienione)
                dodajPlan(zmieniony);
        }
    for (TElementPlaszczyzna *plan : AZmiany.Plany)
        dodajWiersz(nodElementu(plan));

    std::unordered_map<const TElementPlaszczyzna *, TElementWIelokat::TOdejmujace> odejmujace;
    // One set of subtracting areas per plan for the whole refresh, however many rows it has. The
    // reference stays valid when more plans are added, since unordered_map does not move its
    // elements.
    const auto odejmujacePlanu =
        [&odejmujace](TElementPlaszczyzna *APlan) -> const TElementWIelokat::TOdejmujace & {
        auto it = odejmujace.find(APlan);
        if (it == odejmujace.end())
            it = odejmujace.emplace(APlan, TElementWIelokat::Odejmujace(*APlan)).first;
        return it->second;
    };
    // A row without an element keeps its last values. The others are measured again, and the view
    // hears of a row only when UstawDane reports a difference.
    const auto przelicz = [&](TNod *ANod) {
        TElement *e = ANod->Element();
        if (!e)
            return;
        TElementPlaszczyzna *plan = JakoPlan(e->Rodzic());
        static const TElementWIelokat::TOdejmujace brak;
        if (ANod->UstawDane(DaneNodu(e, plan ? odejmujacePlanu(plan) : brak)))
            _view->OdswiezWiersz(*ANod);
    };
    // Rows already measured in this refresh. A row can be reached through its own change, through
    // its plan and through an outer plan, but is measured once.
    std::unordered_set<const TNod *> przeliczone;
    // Every row under the plan, down through the plans nested in it: their
    // values stand on its calibration, and their uncertainties on its
    // corners and rulers as well.
    const std::function<void(const TListaNodow &)> przeliczWszystkie = [&](const TListaNodow &ANody) {
        for (const PNod &d : ANody) {
            auto *n = static_cast<TNod *>(d.get());
            if (przeliczone.insert(n).second)
                przelicz(n);
            // Goes down even when the row itself was already done, because that does not mean its
            // children were.
            przeliczWszystkie(n->Dzieci());
        }
    };
    for (TElementPlaszczyzna *plan : calePlany) {
        // The root stands for all top-level rows. Any other plan without a row is out of the tree
        // and has nothing to refresh.
        const TNod *wiersz = plan == glowny ? nullptr : nodElementu(plan);
        if (plan != glowny && !wiersz)
            continue;
        przeliczWszystkie(wiersz ? wiersz->Dzieci() : _nody);
    }
    // Whole plans have been handled first, so only rows they did not cover are left; repeated
    // entries fall out here too.
    for (TNod *n : wiersze)
        if (przeliczone.insert(n).second)
            przelicz(n);
    // Replaced rows leave expired entries behind. They are swept only once they clearly outnumber
    // the live ones, so small changes do not pay for a full pass: with 500 indexed elements, above
    // 2024 entries.
    if (_nodyElementow.size() > 2 * _nodElementu.size() + 1024)
        std::erase_if(_nodyElementow, [](const auto &AWpis) { return AWpis.second.expired(); });
    return true;
}

void TPresenterMain::Miniatura256(QImage &AObraz, const QImage &ABitmapa, const TListaPunktow &APunkty)
{
    ::Miniatura256(AObraz, ABitmapa, APunkty);
}

namespace {
// Depth first, a row before its children, so the first match from the top is returned; null when
// nothing matches.
PNod Szukaj(const TListaNodow &ANody, const std::function<bool(const INod &)> &AWarunek)
{
    for (const PNod &nod : ANody) {
        if (AWarunek(*nod))
            return nod;
        if (PNod w = Szukaj(nod->Dzieci(), AWarunek))
            return w;
    }
    return nullptr;
}
} // namespace

// Fills two indexes for the whole subtree. _nodElementu gives the element's current row, the
// latest one winning; _nodyElementow keeps weak references to every node made for it, including
// those already out of the tree but still held elsewhere.
void TPresenterMain::IndeksujNody(const TListaNodow &ANody)
{
    for (const PNod &nod : ANody) {
        auto *n = static_cast<TNod *>(nod.get());
        if (TElement *e = nod->Element()) {
            _nodyElementow.emplace(e, std::static_pointer_cast<TNod>(nod));
            _nodElementu[e] = n;
        }
        IndeksujNody(nod->Dzieci());
    }
}

// Takes the subtree out of the current-row index only. The weak references stay, because a removed
// node may still be held by the view and must be reached if its element is freed.
void TPresenterMain::ZapomnijNody(const TListaNodow &ANody)
{
    for (const PNod &nod : ANody) {
        // The entry is erased only if it still points to this very node; a newer row of the same
        // element keeps its entry.
        if (const TElement *e = nod->Element())
            if (const auto it = _nodElementu.find(e); it != _nodElementu.end() && it->second == nod.get())
                _nodElementu.erase(it);
        ZapomnijNody(nod->Dzieci());
    }
}

// Called before an element is freed. Every node still alive that was made for it loses its pointer
// but keeps its values, and both indexes drop the address so that a later element allocated there
// is not taken for this one.
void TPresenterMain::ZapomnijElement(const TElement *AElement)
{
    const auto [od, do_] = _nodyElementow.equal_range(AElement);
    for (auto it = od; it != do_; ++it)
        if (const std::shared_ptr<TNod> nod = it->second.lock())
            nod->ZapomnijElement();
    _nodyElementow.erase(od, do_);
    _nodElementu.erase(AElement);
}

PNod TPresenterMain::ZnajdzNodElementu(const TElement *AElement) const
{
    if (!AElement)
        return nullptr;
    const auto it = _nodElementu.find(AElement);
    if (it == _nodElementu.end())
        return nullptr;
    // The shared pointer of the row: from its parent's list.
    const TNod *n = it->second;
    // The index holds a bare pointer, so the owning pointer comes from the list the row stands in.
    // That needs the row's parent to be set correctly.
    for (const PNod &p : n->Rodzic() ? n->Rodzic()->Dzieci() : _nody)
        if (p.get() == n)
            return p;
    return nullptr;
}

// Searches the tree by row number. Numbers change when the structure does, so one should not be
// kept across changes.
PNod TPresenterMain::ZnajdzNod(int AId) const
{
    return Szukaj(_nody, [AId](const INod &n) { return n.Id() == AId; });
}

void TPresenterMain::PokazZaznaczony()
{
    if (const TStanWidoku *stan = _kontrolerStanu->AktualnyStan()) {
        // With nothing selected the current view's plan is meant. For the root plan no row is
        // found and the focus stays where it was.
        const TElement *element = stan->Zaznaczony ? stan->Zaznaczony : stan->Plaszczyzna;
        if (PNod nod = ZnajdzNodElementu(element)) {
            _view->UstawFocusedNode(nod->Id());
            _view->UwidocznijFocusowany();
        }
    }
    _view->UpdateControls();
}

void TPresenterMain::PokazElementZDrzewa()
{
    const QList<int> ids = _view->ZwrocZaznaczoneNody();
    if (ids.isEmpty())
        return;
    // Only the first of the selected rows is shown in the drawing; a number that no longer matches
    // a row is ignored.
    if (PNod nod = ZnajdzNod(ids.first()))
        _kontrolerStanu->ZaznaczElement(nod->Element());
}

void TPresenterMain::ZmienNazweWDrzewie(const QString &ANazwa)
{
    // The rename's notice shows the row again.
    _kontrolerStanu->ZmienNazwe(_view->ZwrocFocusedNode(), ANazwa);
}

void TPresenterMain::KopiujWymiar(bool APole)
{
    KopiujWielkosc(APole ? TNW_Pole : TNW_Obowd);
}

// Copies the formulas of all selected rows, one per line, without their results. A row lacking the
// chosen quantity leaves an empty line once there is text before it: "2*3", nothing, "4*5" becomes
// three lines with the middle one blank.
void TPresenterMain::KopiujWielkosc(TNodWielkosc AWielkosc)
{
    QString tekst;
    PNod ostatni;
    for (int id : _view->ZwrocZaznaczoneNody()) {
        if (!tekst.isEmpty())
            tekst += QLatin1Char('\n');
        ostatni = ZnajdzNod(id);
        if (!ostatni)
            continue;
        switch (AWielkosc) {
        case TNW_Obowd:
            tekst += ostatni->OpisObwodu();
            break;
        case TNW_Sciany:
            if (const std::optional<TWartoscPochodna> s = ostatni->Sciany())
                tekst += s->Wzor;
            break;
        case TNW_Objetosc:
            if (const std::optional<TWartoscPochodna> o = ostatni->Objetosc())
                tekst += o->Wzor;
            break;
        case TNW_Pole:
        case TNW_Sztuki:
            tekst += ostatni->OpisPola();
            break;
        }
    }
    // When no selected row has the quantity, the text is empty or only line breaks, and the
    // clipboard keeps what it held.
    if (tekst.trimmed().isEmpty())
        return;
    if (tekst.isEmpty())
        return;
    _view->UstawTekstSchowka(tekst);
    // The message names the last row of the selection only, however many were copied, and is left
    // out if that row was not found.
    if (ostatni)
        _view->WyswietlAlert(teksty::TytulWymiaru(), teksty::TekstWymiaru().arg(ostatni->Nazwa()));
}
