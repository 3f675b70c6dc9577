// The presenter's commands, queries and the element tree. The file flows and
// the recovery copies are in TPresenterMainPliki.cpp, the bill in
// TPresenterMainPrzedmiar.cpp.
#include "app/TPresenterMain.h"

#include "app/BudowaDrzewa.h"
#include "app/TNod.h"
#include "app/TekstyPowloki.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/FormatN.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "persistence/TOpcjeWymiarni.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QLocale>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <typeinfo>

// Stands between the window and the state controller: commands pass down to the controller, and
// its callbacks come back here to refresh the controls and the element tree. A command or query
// with AZDrzewa true is aimed through the window's focused row id, otherwise through the current
// view's selection. The tree is rebuilt as a whole from the root plan, and an index from element
// to nodes lets the nodes drop their pointers when an element is removed. The current view state
// is null without a document, so queries test for it before they read the view. The constructor
// and destructor fix the order in which the timer, the receiver object and the helpers come and
// go.
std::unique_ptr<QAbstractTableModel> UtworzPrzedmiarDS();

TPresenterMain::TPresenterMain(IMainView *AView, TKontrolerStanu *AKontrolerStanu)
    : _view(AView), _kontrolerStanu(AKontrolerStanu)
{
    // The receiver is the context object of the timer's connection, so it has to exist before the
    // connect below. Destroying it cuts that connection, and the lambda with its captured this can
    // then no longer run.
    _odbiorca = std::make_unique<QObject>();
    _timer = std::make_unique<QTimer>();
    // Milliseconds, so a tick every two seconds once the timer runs; it is only configured here,
    // not started.
    _timer->setInterval(2000);
    QObject::connect(_timer.get(), &QTimer::timeout, _odbiorca.get(), [this] { OnTimer(); });
    _przedmiarDS = UtworzPrzedmiarDS();
    _kontrolerStanu->UstawPrezentera(this);
    // The listener is registered for removed elements, so that no tree node goes on pointing at
    // one. What the registration returns is kept in a member beside the presenter's other state.
    _nasluchUsuniec =
        _kontrolerStanu->NasluchujUsuniec([this](TElement *AElement) { ZapomnijElement(AElement); });
    // The window gets a plain pointer to the bill's model, while the presenter keeps the object
    // itself.
    _view->UstawDSPrzedmiar(_przedmiarDS.get());
}

TPresenterMain::~TPresenterMain()
{
    // The timer stops first, so that no tick can start new work while the copies are being stopped
    // and the bill is waited for. The receiver goes only after both, and the timer object after
    // the receiver.
    _timer->stop();
    ZatrzymajKopie();
    CzekajNaPrzedmiar();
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
    // An open document and a current view state are the same thing here, which is why queries call
    // this before they dereference AktualnyStan.
    return _kontrolerStanu->AktualnyStan() != nullptr;
}

// Null stands both for no document and for nothing selected; callers that must tell the two apart
// ask CzyDokument as well.
TElement *TPresenterMain::Zaznaczony() const
{
    const TStanWidoku *stan = _kontrolerStanu->AktualnyStan();
    return stan ? stan->Zaznaczony : nullptr;
}

TElement *TPresenterMain::Cel(bool AZDrzewa) const
{
    // The focused row's id is the element's position in the document walk, so the controller can
    // find the element without the tree's nodes. The selection plays no part in this branch.
    if (AZDrzewa)
        return _kontrolerStanu->ElementWgIndeksu(_view->ZwrocFocusedNode());
    return Zaznaczony();
}

template <class T> bool TPresenterMain::CzyTworzony() const
{
    // Tryb 1 is the drawing mode. The new element is tested for null before typeid, which throws
    // std::bad_typeid when given a dereferenced null pointer.
    const TStanWidoku *stan = _kontrolerStanu->AktualnyStan();
    const TElement *nowy = _kontrolerStanu->NowyElement();
    // Exactly this class: a calibration ruler is not "a ruler being drawn".
    return stan && stan->Tryb == 1 && nowy && typeid(*nowy) == typeid(T);
}

namespace {
bool CzyPlan(const TElement *AElement)
{
    // The cast of a null pointer gives null, so a missing element simply counts as no plan and
    // callers need no test of their own.
    return dynamic_cast<const TElementPlaszczyzna *>(AElement) != nullptr;
}

bool CzyKalibracyjna(const TElement *AElement)
{
    return dynamic_cast<const TElementLinijkaKalibracyjna *>(AElement) != nullptr;
}

// The text as a number in the user's locale; false when it is none.
bool Liczba(const QString &ATekst, double &OWartosc)
{
    // With a decimal comma in the locale " 5,28 " gives 5.28; an empty text, a word or an infinity
    // gives false. The output is written even on failure, so callers may use it only when the
    // result is true.
    bool ok = false;
    OWartosc = QLocale().toDouble(ATekst.trimmed(), &ok);
    return ok && std::isfinite(OWartosc);
}
} // namespace

void TPresenterMain::OdswiezDrzewoIWidok()
{
    // The tree comes first because filling it restores the focused row, and answers for AZDrzewa
    // true depend on that row.
    OdswiezDrzewo();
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

// What the notice names is not read: a notice of whatever size rebuilds the whole tree. Commands
// that refresh only the controls rely on this path for their tree rows.
void TPresenterMain::PoZmianieDokumentu(const TZmianyDokumentu &)
{
    OdswiezDrzewoIWidok();
}

QString TPresenterMain::PodpowiedzRysowania()
{
    const TElement *e = _kontrolerStanu->NowyElement();
    if (!e)
        return {};
    const auto t = [](const char *ATekst) { return QCoreApplication::translate("TPresenterMain", ATekst); };
    // After the first press an element holds the points placed and one more
    // that follows the pointer; a rectangle's second press places two.
    const int n = e->LiczbaPunktow();
    // The point that follows the pointer is taken off: no points or one point give 0 placed, three
    // points give 2. The bare subtraction would give -1 for an element not yet started.
    const int postawione = n == 0 ? 0 : n - 1;
    // The leading space joins this ending to the sentence before it, so each hint can be
    // translated without a trailing space of its own.
    const QString wyjscie = QLatin1Char(' ') + t("Prawy przycisk cofa ostatni punkt, Esc przerywa.");
    // There is no default branch; a kind without a case falls out of the switch and gives an empty
    // hint.
    switch (e->Rodzaj()) {
    case TRodzajElementu::Plan: {
        // QT_TRANSLATE_NOOP only marks the texts for the translation tools. The translation
        // happens at each call through t, so the static table does not freeze the language in use
        // at the first call.
        static const char *const Narozniki[] = {
            QT_TRANSLATE_NOOP("TPresenterMain",
                              "Zdefiniuj plan: kliknij pierwszy narożnik prostokąta (z czterech)."),
            QT_TRANSLATE_NOOP("TPresenterMain",
                              "Zdefiniuj plan: kliknij drugi narożnik prostokąta (z czterech)."),
            QT_TRANSLATE_NOOP("TPresenterMain",
                              "Zdefiniuj plan: kliknij trzeci narożnik prostokąta (z czterech)."),
            QT_TRANSLATE_NOOP("TPresenterMain",
                              "Zdefiniuj plan: kliknij czwarty narożnik prostokąta (z czterech).")};
        // Two corners placed give index 2, the third corner's text. The clamp to 3 keeps the index
        // inside the four texts should the element already hold more points.
        return t(Narozniki[std::min(postawione, 3)]) + wyjscie;
    }
    case TRodzajElementu::Prostokat:
        if (n == 0)
            return t("Prostokąt: kliknij pierwszy narożnik.") + wyjscie;
        // The raw count is used here because presses and points do not match. The first press
        // leaves 2 points, asking for the second corner; the second press brings the count to 4,
        // asking for the third.
        if (n <= 2)
            return t("Prostokąt: kliknij drugi narożnik — koniec pierwszego boku.") + wyjscie;
        return t("Prostokąt: kliknij trzeci narożnik — przeciwległy bok prostokąta.") + wyjscie;
    case TRodzajElementu::Wielokat:
        // A polygon needs three corners, so Enter is offered from 3 placed points, that is from a
        // count of 4 with the moving one.
        return (postawione >= 3 ? t("Wielokąt: kliknij kolejny narożnik; Enter kończy wielokąt.")
                                : t("Wielokąt: klikaj kolejne narożniki (co najmniej trzy).")) +
               wyjscie;
    case TRodzajElementu::Lamana:
        return (postawione >= 2 ? t("Łamana: kliknij kolejny punkt; Enter kończy łamaną.")
                                : t("Łamana: klikaj kolejne punkty.")) +
               wyjscie;
    case TRodzajElementu::Linijka:
        return (postawione == 0 ? t("Linijka: kliknij początek odcinka.")
                                : t("Linijka: kliknij koniec odcinka.")) +
               wyjscie;
    case TRodzajElementu::LinijkaKalibracyjna:
        return (postawione == 0 ? t("Wymiar: kliknij początek odcinka o znanej długości (w planie — w jego "
                                    "wyprostowanym widoku).")
                                : t("Wymiar: kliknij koniec odcinka; potem podasz jego długość.")) +
               wyjscie;
    case TRodzajElementu::LinijkaObrotowa:
        return (postawione == 0 ? t("Poziomowanie: kliknij początek linii, która ma być pozioma lub pionowa.")
                                : t("Poziomowanie: kliknij koniec linii; Enter obraca rysunek.")) +
               wyjscie;
    }
    return {};
}

void TPresenterMain::Cofnij()
{
    // Undo while drawing drops the element being drawn, which the tree shows.
    const bool rysowany = _kontrolerStanu->NowyElement() != nullptr;
    // Whether an element was being drawn is read before this call, since afterwards the controller
    // may no longer have it and the choice below would go wrong.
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

bool TPresenterMain::ZapytajOPrzeniesienieDoPlanu(const QString &AElement, const QString &APlan)
{
    TZadanie zadanie;
    zadanie.Tytul = teksty::TytulPomiaruPozaPlanem();
    // Both names go in with one arg call, which replaces the markers in a single pass. With two
    // chained calls an element named "%2" would have the plan's name put inside it.
    zadanie.Instrukcja = teksty::InstrukcjaPomiaruPozaPlanem().arg(AElement, APlan);
    zadanie.Tresc = teksty::TrescPomiaruPozaPlanem();
    zadanie.Przyciski = teksty::PrzyciskiPomiaruPozaPlanem();
    zadanie.Ikona = TIkonaZadania::TIZ_Ostrzezenie;
    // Only answer 100 counts as consent; whatever else the dialog returns leaves the measurement
    // where it is.
    return _view->PokazZadanie(zadanie) == 100;
}

void TPresenterMain::UstawWymiaryPlanu(const QString &ASzerokosc, const QString &AWysokosc)
{
    double szerokosc = 0, wysokosc = 0;
    // Both texts must be numbers before either is used: a width of "5,2" with an empty height
    // changes neither. The controls are refreshed in both cases.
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

// With the default rounding mode nearbyint turns 2.5 into 2 and 3.5 into 4. The cast alone would
// cut the fraction off and turn 3.9 into 3.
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
    // The controls are refreshed after each drawing command because the CzyDodawan... queries
    // depend on the element the controller has just started.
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

void TPresenterMain::OnKeyDown(std::uint16_t &AKlawisz, Qt::KeyboardModifiers AShift)
{
    // Of the modifiers only Ctrl is handed on; Shift and Alt do not reach the controller by this
    // call.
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
    // The plan passed in is not counted itself. One holding a ruler and an inner plan with two
    // polygons gives 4: the ruler, the inner plan and its two polygons.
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
    // The last digit chooses the Polish plural, except for 12 to 14 in the last two digits. So 22
    // takes "elementy", while 112 (remainder 12) and 21 (last digit 1) take "elementów".
    const int d = N % 10, s = N % 100;
    const QString slowo = N == 1 ? QCoreApplication::translate("TPresenterMain", "element")
                          : (d >= 2 && d <= 4 && !(s >= 12 && s <= 14))
                              ? QCoreApplication::translate("TPresenterMain", "elementy")
                              : QCoreApplication::translate("TPresenterMain", "elementów");
    return QStringLiteral("%1 %2").arg(N).arg(slowo);
}

} // namespace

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
        // The question comes before any change, so an answer other than 100 leaves the document
        // and the tree untouched. An empty plan or another kind of element is removed without
        // asking.
        if (_view->PokazZadanie(zadanie) != 100)
            return;
    }
    if (AZDrzewa)
        _kontrolerStanu->UsunElement(_view->ZwrocFocusedNode());
    else
        _kontrolerStanu->UsunElement();
    OdswiezDrzewoIWidok();
}

void TPresenterMain::Kopiuj(bool AZDrzewa)
{
    if (AZDrzewa)
        _kontrolerStanu->Kopiuj(_view->ZwrocFocusedNode());
    else
        _kontrolerStanu->Kopiuj();
    // Copying can change what the clipboard holds, and with it the answer of CzyMoznaWkleic.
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

void TPresenterMain::Prostuj(bool AZDrzewa)
{
    if (!CzyDokument())
        return;
    // Anything but a plan gives null here, and the command then ends with no more than a refresh
    // of the controls.
    TElementPlaszczyzna *cel = JakoPlan(Cel(AZDrzewa));
    if (cel) {
        // Taken before any view is closed, because the walk below compares the target's ancestors
        // with the plan the user is looking at now.
        TElementPlaszczyzna *aktualny = _kontrolerStanu->AktualnyStan()->Plaszczyzna;
        // From the target up to (not including) the current view's plan.
        std::vector<TElementPlaszczyzna *> sciezka{cel};
        bool wewnatrz = false;
        // The walk starts at the parent, so a target that is itself the current plan is never met
        // and takes the way through the root view. With plans R > A > B > C, view A and target C,
        // the path becomes C, B and the walk stops at A.
        for (TElementPlaszczyzna *rodzic = JakoPlan(cel->Rodzic()); rodzic;
             rodzic = JakoPlan(rodzic->Rodzic())) {
            if (rodzic == aktualny) {
                wewnatrz = true;
                break;
            }
            sciezka.push_back(rodzic);
        }
        // With view C and target A the path is A, R and C is not met. The views are closed down to
        // the root one, R is taken out, and only A is opened.
        if (!wewnatrz) {
            // The target is the current view's plan, one above it or in another
            // branch: start again from the root view. The root plan has no
            // straightened view of its own.
            while (!_kontrolerStanu->CzyStanGlowny())
                _kontrolerStanu->CofnijProstowanie();
            // The state is asked for again, since closing views has changed which one is current.
            // If the target is the root plan itself, the removal empties the path and the root
            // view simply stays open.
            const TElementPlaszczyzna *glowny = _kontrolerStanu->AktualnyStan()->Plaszczyzna;
            sciezka.erase(std::remove(sciezka.begin(), sciezka.end(), glowny), sciezka.end());
        }
        // The path was gathered from the inside out, but the views must open from the outside in:
        // C, B becomes B, C, so each plan opens from the view of the plan around it.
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
    // A local copy of the default locale, so leaving out group separators affects this text alone:
    // 1234.5 reads "1234,5" with a decimal comma.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits keep the value practically exact yet hide binary noise: 0.1 shows
    // as 0.1, where seventeen digits would show 0.10000000000000001.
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
    // This query and the ones after it down to CzyMoznaZapisacJako ask for nothing but an open
    // document; neither the mode nor the kind of view matters.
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
    // The document is tested first, so the picture's modified flag is read only when there is a
    // document.
    return CzyDokument() && _kontrolerStanu->Obrazek()->CzyZmodyfikowany();
}

bool TPresenterMain::CzyMoznaPoziomowac()
{
    // Levelling is offered only in the root view, not in a plan's straightened one.
    return CzyDokument() && _kontrolerStanu->CzyStanGlowny();
}

bool TPresenterMain::CzyMoznaPionowac()
{
    return CzyMoznaPoziomowac();
}

bool TPresenterMain::CzyDodawanaPlaszczyzna()
{
    const TStanWidoku *stan = _kontrolerStanu->AktualnyStan();
    // A cast rather than CzyTworzony, so a class derived from the plan counts too. The mode
    // matters as well: a new element outside mode 1 does not count as being drawn.
    return stan && stan->Tryb == 1 && CzyPlan(_kontrolerStanu->NowyElement());
}

bool TPresenterMain::CzyDodawanaLinijka()
{
    return CzyTworzony<TElementLinijka>();
}

bool TPresenterMain::CzyDodawanaLinijkaH()
{
    // The static_cast is valid because CzyTworzony has just proved the exact class, so the order
    // of the two tests must stay. Type 0 is the H ruler and type 1 the V one.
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
    // The same order of tests as for the calibration rulers: first the exact class, then the type,
    // where 0 is the horizontal and 1 the vertical rotation.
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

bool TPresenterMain::CzyMoznaKopiowac(bool AZDrzewa)
{
    // The document test has to stand first, because the mode is read through the current state.
    // Mode 0 is required, so nothing can be copied while an element is being drawn.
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
    // The cast lets in the polygon class and whatever derives from it, and a plan is ruled out by
    // its own test. A null target fails the cast.
    return dynamic_cast<const TElementWIelokat *>(cel) && !CzyPlan(cel);
}

bool TPresenterMain::CzyOdejmuje(bool AZDrzewa)
{
    if (!CzyDokument())
        return false;
    const auto *obszar = dynamic_cast<const TElementWIelokat *>(Cel(AZDrzewa));
    // Asks only about the element's flag, not the mode, so the state can still be shown while
    // drawing, when CzyMoznaOdejmowac answers false.
    return obszar && obszar->OdejmujMnie();
}

bool TPresenterMain::CzyMoznaSprawdzicWymiar(bool AZDrzewa)
{
    if (!CzyDokument() || _kontrolerStanu->AktualnyStan()->Tryb != 0)
        return false;
    const TElement *cel = Cel(AZDrzewa);
    return cel && cel->Rodzaj() == TRodzajElementu::Linijka;
}

QString TPresenterMain::WymiarPodany(bool AZDrzewa)
{
    const TElement *cel = Cel(AZDrzewa);
    // The kind is checked before the static_cast below, which does no checking itself. No target
    // gives an empty text, as does a ruler without a stated length.
    if (!cel || cel->Rodzaj() != TRodzajElementu::Linijka)
        return {};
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
    // Zero is let through because it clears the check; a negative number or a text that is no
    // number changes nothing.
    if (Liczba(AWartosc, metry) && metry >= 0)
        _kontrolerStanu->UstawWymiarPodany(Cel(AZDrzewa), metry);
    // The tree follows the change's notice.
    _view->UpdateControls();
}

bool TPresenterMain::CzyMoznaZmienicNazwe(bool AZDrzewa)
{
    if (!CzyDokument())
        return false;
    const TElement *cel = Cel(AZDrzewa);
    // Plans may be renamed; calibration rulers are the one kind refused.
    return cel && !CzyKalibracyjna(cel);
}

bool TPresenterMain::CzyMoznaUsunac(bool AZDrzewa)
{
    return CzyDokument() && Cel(AZDrzewa);
}

bool TPresenterMain::CzyWyprostowany()
{
    if (!CzyDokument())
        return false;
    const TElementPlaszczyzna *plan = _kontrolerStanu->AktualnyStan()->Plaszczyzna;
    // A plan with a parent means the view is a straightened one, as the root plan has none. A
    // selected plan turns the answer to false, since the command would then concern that plan and
    // not the view.
    return plan && plan->Rodzic() && !CzyPlan(Zaznaczony());
}

bool TPresenterMain::CzyMoznaProstowac(bool AZDrzewa)
{
    if (!CzyDokument())
        return false;
    // From the tree only the focused row decides. From the drawing the command is also offered in
    // a straightened view where no plan is selected.
    if (AZDrzewa)
        return CzyPlan(Cel(true));
    return CzyWyprostowany() || CzyPlan(Zaznaczony());
}

// ---- the element tree

void TPresenterMain::OdswiezDrzewo()
{
    // The scroll position and the focus are read before the rows are replaced, or there would be
    // nothing left to restore them from.
    const int top = _view->ZwrocTopNode();
    const int focus = _view->ZwrocFocusedNode();
    TListaNodow nowe;
    // Drops index entries whose nodes are gone. The tree about to be replaced is still alive at
    // this point, so its entries stay until a later refresh or until their element is removed.
    std::erase_if(_nodyElementow, [](const auto &AWpis) { return AWpis.second.expired(); });
    if (CzyDokument()) {
        TElementPlaszczyzna *glowny = _kontrolerStanu->AktualnyStan()->Plaszczyzna;
        // The current view may show an inner plan, but the tree covers the whole document, so the
        // climb goes on to the plan without a parent. The view must have a plan, as it is
        // dereferenced at once.
        while (TElementPlaszczyzna *rodzic = JakoPlan(glowny->Rodzic()))
            glowny = rodzic;
        nowe = ZbudujNodyDrzewa(*glowny, true);
    }
    _nody = std::move(nowe);
    IndeksujNody(_nody);
    _view->WypelnijDrzewo(_nody);
    // Negative means there was none. Ids are positions, so after a change the same number may mean
    // another element: with row 5 focused, deleting a childless row 3 leaves the focus on what was
    // row 6.
    if (top >= 0)
        _view->UstawTopNode(top);
    if (focus >= 0)
        _view->UstawFocusedNode(focus);
}

void TPresenterMain::Miniatura256(QImage &AObraz, const QImage &ABitmapa, const TListaPunktow &APunkty)
{
    ::Miniatura256(AObraz, ABitmapa, APunkty);
}

namespace {
PNod Szukaj(const TListaNodow &ANody, const std::function<bool(const INod &)> &AWarunek)
{
    // Depth first, with a parent tried before its children, and the first match ends the search;
    // null when no node matches.
    for (const PNod &nod : ANody) {
        if (AWarunek(*nod))
            return nod;
        if (PNod w = Szukaj(nod->Dzieci(), AWarunek))
            return w;
    }
    return nullptr;
}
} // namespace

void TPresenterMain::IndeksujNody(const TListaNodow &ANody)
{
    for (const PNod &nod : ANody) {
        // A node without an element is left out, but its children are still visited. The static
        // cast relies on the tree holding only TNod objects.
        if (TElement *e = nod->Element())
            _nodyElementow.emplace(e, std::static_pointer_cast<TNod>(nod));
        IndeksujNody(nod->Dzieci());
    }
}

void TPresenterMain::ZapomnijElement(const TElement *AElement)
{
    // One element may have several nodes, for instance one of the present tree and one of an
    // earlier tree that is still held somewhere; all of them must lose the pointer.
    const auto [od, do_] = _nodyElementow.equal_range(AElement);
    for (auto it = od; it != do_; ++it)
        if (const std::shared_ptr<TNod> nod = it->second.lock())
            nod->ZapomnijElement();
    // The entries go as well, because a later element could be created at the same address and
    // would otherwise be tied to these old nodes.
    _nodyElementow.erase(od, do_);
}

PNod TPresenterMain::ZnajdzNodElementu(const TElement *AElement) const
{
    // Without this test a null argument would match the first node whose element has been
    // forgotten, since such nodes answer null too.
    if (!AElement)
        return nullptr;
    return Szukaj(_nody, [AElement](const INod &n) { return n.Element() == AElement; });
}

PNod TPresenterMain::ZnajdzNod(int AId) const
{
    return Szukaj(_nody, [AId](const INod &n) { return n.Id() == AId; });
}

void TPresenterMain::PokazZaznaczony()
{
    if (const TStanWidoku *stan = _kontrolerStanu->AktualnyStan()) {
        // With nothing selected, the row of the plan shown in the view is focused instead.
        const TElement *element = stan->Zaznaczony ? stan->Zaznaczony : stan->Plaszczyzna;
        if (PNod nod = ZnajdzNodElementu(element)) {
            // The focus is set first, since the next call scrolls to whatever row has it. If no
            // node is found, both are skipped and the tree stays as it is.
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
    if (PNod nod = ZnajdzNod(ids.first()))
        _kontrolerStanu->ZaznaczElement(nod->Element());
}

void TPresenterMain::ZmienNazweWDrzewie(const QString &ANazwa)
{
    _kontrolerStanu->ZmienNazwe(_view->ZwrocFocusedNode(), ANazwa);
    // Rebuilt outright, so the edited row shows the element's name as it now stands, even if the
    // controller did not take the typed one.
    OdswiezDrzewo();
}

void TPresenterMain::KopiujWymiar(bool APole)
{
    QString tekst;
    PNod ostatni;
    for (int id : _view->ZwrocZaznaczoneNody()) {
        // The line break goes in front of a row's text, and only once there is some text, so the
        // result neither starts nor ends with one when each row has a description.
        if (!tekst.isEmpty())
            tekst += QLatin1Char('\n');
        ostatni = ZnajdzNod(id);
        if (ostatni)
            tekst += APole ? ostatni->OpisPola() : ostatni->OpisObwodu();
    }
    // With no rows selected, or nothing but empty descriptions, the clipboard keeps what it had
    // and no message appears.
    if (tekst.isEmpty())
        return;
    _view->UstawTekstSchowka(tekst);
    // The message names the last row looked up, even when several were copied; if that id had no
    // node, the text is still copied but no message is shown.
    if (ostatni)
        _view->WyswietlAlert(teksty::TytulWymiaru(), teksty::TekstWymiaru().arg(ostatni->Nazwa()));
}
