// "Pomieszczenie": the window's half of finding a room from one click inside
// it. The search gets its own copy of the picture (shared, not copied) and
// the stop flag of "Znajdź plan"'s worker, runs on a thread of its own, and
// its answer is handed to the controller back on this thread.
#include "analysis/SzukaczPomieszczen.h"
#include "document/TKontrolerStanu.h"
#include "drawing/view/TStanWidoku.h"
#include "window/mainTFormMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThread>

namespace {

QString TytulPomieszczenia()
{
    return QCoreApplication::translate("TFormMain", "Pomieszczenie");
}

} // namespace

// Arms or disarms the tool that waits for one click inside a room. Arming holds only with a
// non-empty picture and a positive scale; otherwise the flag ends up false, whatever was asked
// for.
void TFormMain::UzbrojSzukaniePomieszczenia(bool AWlaczone)
{
    // One worker at a time: while any search runs, a request to arm becomes a disarm.
    if (_watekSzukania)
        AWlaczone = false;
    _szukaniePomieszczeniaUzbrojone =
        AWlaczone && _kontrolerStanu->AktualnyStan() && !_kontrolerStanu->AktualnyStan()->Bitmapa.isNull();
    if (_szukaniePomieszczeniaUzbrojone) {
        _szukaniePlanuUzbrojone = false;
        _kontrolerStanu->AnulujTworzenie();
        // Without metres there is no door width nor wall thickness to go by:
        // the user is told before the click, not after it.
        if (_kontrolerStanu->PikseliNaMetrObrazu() <= 0) {
            // Taken back before UpdateControls below, so the controls are refreshed with the tool
            // already off. The creation cancelled above stays cancelled even though the tool is
            // refused.
            _szukaniePomieszczeniaUzbrojone = false;
            const QString tekst = QCoreApplication::translate(
                "TFormMain",
                "Pomieszczenia szuka się w skalibrowanym planie: otwórz plan o znanych wymiarach "
                "(dwuklik w planie) i wybierz narzędzie jeszcze raz.");
            UstawStatusBar(tekst);
            WyswietlAlert(TytulPomieszczenia(), tekst);
        } else {
            UstawStatusBar(QCoreApplication::translate(
                "TFormMain", "Pomieszczenie: kliknij wewnątrz pomieszczenia na planie (Esc przerywa)"));
        }
    } else if (!_watekSzukania) {
        // Skipped while a worker runs, so its "Esc przerywa" message stays in the status bar.
        WyczyscStatusBar();
    }
    UpdateControls();
}

// Uses up the armed click and starts the worker. The conditions are checked again, because the
// picture or its scale may have changed since arming. The answer arrives later, through
// ZakonczonoSzukanie.
void TFormMain::SzukajPomieszczenia(TPoint2 AEkran)
{
    _szukaniePomieszczeniaUzbrojone = false;
    const TStanWidoku *stan = _kontrolerStanu->AktualnyStan();
    const double ppm = _kontrolerStanu->PikseliNaMetrObrazu();
    if (!stan || stan->Bitmapa.isNull() || _watekSzukania || ppm <= 0) {
        UpdateControls();
        return;
    }
    // An implicitly shared copy: it keeps the pixels alive for the worker even if the view state
    // lets go of its picture, and a later write through either copy detaches it from the other.
    const QImage obraz = stan->Bitmapa;
    // Converted here, before the thread starts, so the worker never has to touch the controller.
    const TPoint2 punkt = _kontrolerStanu->PunktObrazu(AEkran);
    TUstawieniaPomieszczen ustawienia;
    ustawienia.PikseliNaMetr = ppm;
    ustawienia.CzytajNazwy = true;
    // The state's address and the picture's cache key identify what is being searched.
    // ZwolnijSzukanie compares both at the end and drops an answer if either has changed.
    _stanSzukania = stan;
    _obrazSzukania = obraz.cacheKey();
    _przerwijSzukanie = std::make_shared<std::atomic_bool>(false);
    // A non-null pointer here also tells ZakonczonoSzukanie which kind of search has ended, so it
    // is set before the thread starts.
    _wynikPomieszczenia = std::make_shared<TZnalezionePomieszczenie>();
    _watekSzukania = QThread::create(
        [obraz, punkt, ustawienia, przerwij = _przerwijSzukanie, wynik = _wynikPomieszczenia] {
            *wynik = ZnajdzPomieszczenie(obraz, punkt, ustawienia, przerwij.get());
        });
    // The signal comes from the worker thread but the window lives in this one, so Qt queues the
    // call: the slot runs here, after the answer has been written.
    connect(_watekSzukania, &QThread::finished, this, &TFormMain::ZakonczonoSzukanie);
    // Override cursors stack; the one restoreOverrideCursor in ZwolnijSzukanie pairs with this
    // call.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    UstawStatusBar(QCoreApplication::translate("TFormMain", "Szukanie pomieszczenia... (Esc przerywa)"));
    _watekSzukania->start();
    UpdateControls();
}

// Searches the whole picture at once, so it needs no click and no arming, and fills a vector in
// place of a single room. The stop flag, the staleness check and the finishing slot are the same
// as for one room.
void TFormMain::SzukajWszystkichPomieszczen()
{
    _szukaniePomieszczeniaUzbrojone = false;
    _szukaniePlanuUzbrojone = false;
    const TStanWidoku *stan = _kontrolerStanu->AktualnyStan();
    const double ppm = _kontrolerStanu->PikseliNaMetrObrazu();
    if (!stan || stan->Bitmapa.isNull() || _watekSzukania)
        return;
    if (ppm <= 0) {
        const QString tekst = QCoreApplication::translate(
            "TFormMain", "Pomieszczenia szuka się w skalibrowanym planie: otwórz plan o znanych wymiarach "
                         "(dwuklik w planie) i wybierz narzędzie jeszcze raz.");
        UstawStatusBar(tekst);
        WyswietlAlert(QCoreApplication::translate("TFormMain", "Znajdź pomieszczenia"), tekst);
        return;
    }
    _kontrolerStanu->AnulujTworzenie();
    const QImage obraz = stan->Bitmapa;
    TUstawieniaPomieszczen ustawienia;
    ustawienia.PikseliNaMetr = ppm;
    ustawienia.CzytajNazwy = true;
    _stanSzukania = stan;
    _obrazSzukania = obraz.cacheKey();
    _przerwijSzukanie = std::make_shared<std::atomic_bool>(false);
    _wynikPomieszczen = std::make_shared<std::vector<TZnalezionePomieszczenie>>();
    _watekSzukania =
        QThread::create([obraz, ustawienia, przerwij = _przerwijSzukanie, wynik = _wynikPomieszczen] {
            *wynik = ZnajdzPomieszczenia(obraz, ustawienia, przerwij.get());
        });
    connect(_watekSzukania, &QThread::finished, this, &TFormMain::ZakonczonoSzukanie);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    UstawStatusBar(QCoreApplication::translate("TFormMain", "Szukanie pomieszczeń... (Esc przerywa)"));
    _watekSzukania->start();
    UpdateControls();
}

// Moving the answer out empties its member. Left set, it would send the end of a later plan search
// here too.
void TFormMain::ZakonczonoSzukaniePomieszczenia()
{
    if (_wynikPomieszczen) {
        const std::shared_ptr<std::vector<TZnalezionePomieszczenie>> wynik = std::move(_wynikPomieszczen);
        // ZwolnijSzukanie stands first so that short-circuiting can't skip it: it also releases
        // the thread and restores the cursor. A picture changed during the search is reported as
        // an interruption too.
        if (!ZwolnijSzukanie() || !wynik) {
            UstawStatusBar(QCoreApplication::translate("TFormMain", "Szukanie pomieszczeń przerwane."));
        } else if (_kontrolerStanu->ZaproponujPomieszczenia(*wynik) == 0) {
            UstawStatusBar(
                QCoreApplication::translate("TFormMain", "Nie znaleziono pomieszczeń w tym planie."));
        } else {
            UstawStatusBar(QCoreApplication::translate("TFormMain", "Znalezione pomieszczenia: %1.")
                               .arg(static_cast<qint64>(wynik->size())));
        }
        UpdateControls();
        return;
    }
    const std::shared_ptr<TZnalezionePomieszczenie> wynik = std::move(_wynikPomieszczenia);
    // A stop requested after the worker had already finished still discards the room, since
    // ZwolnijSzukanie reads the flag itself.
    if (!ZwolnijSzukanie() || !wynik || wynik->Status == TStatusPomieszczenia::Przerwany) {
        UstawStatusBar(QCoreApplication::translate("TFormMain", "Szukanie pomieszczenia przerwane."));
        UpdateControls();
        return;
    }
    if (wynik->Status == TStatusPomieszczenia::NieZnalezione) {
        // Nothing is proposed; the reason goes to the status bar only, so
        // that a click beside the room costs no dialog to dismiss.
        UstawStatusBar(
            QCoreApplication::translate("TFormMain", "Nie znaleziono pomieszczenia: %1").arg(wynik->Opis));
        UpdateControls();
        return;
    }
    if (!_kontrolerStanu->ZaproponujPomieszczenie(*wynik)) {
        WyczyscStatusBar();
        UpdateControls();
        return;
    }
    UstawStatusBar(QCoreApplication::translate(
        "TFormMain", "Znalezione pomieszczenie: narożniki można jeszcze przeciągnąć."));
    UpdateControls();
}
