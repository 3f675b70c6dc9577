// "Znajdź plan" and "Dopasuj narożniki": the window's half of finding a plan
// in the picture. The search gets its own copy of the picture (shared, not
// copied, until someone writes to it) and a stop flag, runs on a thread of its
// own, and its answer is handed to the controller back on this thread.
#include "analysis/SzukaczPlanu.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/view/TStanWidoku.h"
#include "window/mainTFormMain.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QStringList>
#include <QThread>

namespace {

QString TytulSzukania()
{
    return QCoreApplication::translate("TFormMain", "Znajdź plan");
}

} // namespace

void TFormMain::UzbrojSzukaniePlanu(bool AWlaczone)
{
    if (_watekSzukania)
        AWlaczone = false;
    _szukaniePlanuUzbrojone =
        AWlaczone && _kontrolerStanu->AktualnyStan() && !_kontrolerStanu->AktualnyStan()->Bitmapa.isNull();
    if (_szukaniePlanuUzbrojone) {
        _kontrolerStanu->AnulujTworzenie();
        UstawStatusBar(QCoreApplication::translate(
            "TFormMain", "Znajdź plan: kliknij wewnątrz prostokąta na obrazie (Esc przerywa)"));
    } else if (!_watekSzukania) {
        WyczyscStatusBar();
    }
    UpdateControls();
}

bool TFormMain::PrzerwijSzukaniePlanu()
{
    if (_watekSzukania) {
        if (_przerwijSzukanie)
            _przerwijSzukanie->store(true);
        return true;
    }
    if (_szukaniePlanuUzbrojone) {
        UzbrojSzukaniePlanu(false);
        return true;
    }
    if (_szukaniePomieszczeniaUzbrojone) {
        UzbrojSzukaniePomieszczenia(false);
        return true;
    }
    return false;
}

void TFormMain::SzukajPlanu(TPoint2 AEkran)
{
    _szukaniePlanuUzbrojone = false;
    const TStanWidoku *stan = _kontrolerStanu->AktualnyStan();
    if (!stan || stan->Bitmapa.isNull() || _watekSzukania) {
        UpdateControls();
        return;
    }
    const QImage obraz = stan->Bitmapa;
    const TPoint2 punkt = _kontrolerStanu->PunktObrazu(AEkran);
    _stanSzukania = stan;
    _obrazSzukania = obraz.cacheKey();
    _przerwijSzukanie = std::make_shared<std::atomic_bool>(false);
    _wynikSzukania = std::make_shared<TZnalezionyPlan>();
    // The worker sees only its own copies: the picture, the point, the flag
    // and the answer it fills in.
    _watekSzukania = QThread::create([obraz, punkt, przerwij = _przerwijSzukanie, wynik = _wynikSzukania] {
        *wynik = ZnajdzPlan(obraz, punkt, przerwij.get());
    });
    connect(_watekSzukania, &QThread::finished, this, &TFormMain::ZakonczonoSzukanie);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    UstawStatusBar(QCoreApplication::translate("TFormMain", "Szukanie planu... (Esc przerywa)"));
    _watekSzukania->start();
    UpdateControls();
}

bool TFormMain::ZwolnijSzukanie()
{
    QThread *watek = _watekSzukania;
    _watekSzukania = nullptr;
    if (watek)
        watek->deleteLater();
    QApplication::restoreOverrideCursor();
    const bool przerwany = _przerwijSzukanie && _przerwijSzukanie->load();
    _przerwijSzukanie.reset();
    const TStanWidoku *stan = _kontrolerStanu ? _kontrolerStanu->AktualnyStan() : nullptr;
    // The drawing or the view changed under the search: what it found belongs
    // to a picture no longer shown.
    const bool aktualny = stan && stan == _stanSzukania && stan->Bitmapa.cacheKey() == _obrazSzukania;
    _stanSzukania = nullptr;
    return aktualny && !przerwany;
}

void TFormMain::ZakonczonoSzukanie()
{
    if (_wynikPomieszczenia || _wynikPomieszczen) {
        ZakonczonoSzukaniePomieszczenia();
        return;
    }
    const std::shared_ptr<TZnalezionyPlan> wynik = std::move(_wynikSzukania);
    if (!ZwolnijSzukanie() || !wynik || wynik->Status == TStatusPlanu::Przerwany) {
        UstawStatusBar(QCoreApplication::translate("TFormMain", "Szukanie planu przerwane."));
        UpdateControls();
        return;
    }
    if (wynik->Status == TStatusPlanu::NieZnaleziony) {
        const QString tekst =
            QCoreApplication::translate("TFormMain", "Nie znaleziono planu: %1").arg(wynik->Opis);
        UstawStatusBar(tekst);
        WyswietlAlert(TytulSzukania(), wynik->Opis);
        UpdateControls();
        return;
    }
    const bool dodany =
        wynik->Kandydaci.empty()
            ? _kontrolerStanu->DodajZnalezionyPlan(wynik->Naroza) != nullptr
            : _kontrolerStanu->ZaproponujZnalezionePlany(wynik->Kandydaci, wynik->Wybrany) != nullptr;
    if (!dodany) {
        WyczyscStatusBar();
        UpdateControls();
        return;
    }
    UstawStatusBar(
        QCoreApplication::translate("TFormMain", "Znaleziony plan: narożniki można jeszcze przeciągnąć."));
    UpdateControls();
}

void TFormMain::PokazPropozycje()
{
    if (!_panelPropozycji)
        return;
    const QString tekst = _kontrolerStanu ? _kontrolerStanu->TekstPropozycji() : QString();
    if (tekst.isEmpty()) {
        _panelPropozycji->hide();
        _panelPropozycji->clear();
        return;
    }
    const QString ostrzezenie = _kontrolerStanu->OstrzezeniePropozycji();
    // A doubt about a corner is shown beside the keys, marked, for as long as
    // the proposal waits: it is what to look at before Enter.
    if (ostrzezenie.isEmpty()) {
        _panelPropozycji->setStyleSheet(QString());
        _panelPropozycji->setText(tekst);
    } else {
        _panelPropozycji->setStyleSheet(
            QStringLiteral("QLabel { background: #fff0b3; color: #5c3b00; padding: 1px 6px; }"));
        // On a line of its own above the keys: beside them a narrow window
        // cut off the corner's name at the end.
        _panelPropozycji->setText(QStringLiteral("⚠ ") + ostrzezenie + QLatin1Char('\n') + tekst);
    }
    _panelPropozycji->setToolTip(_panelPropozycji->text());
    _panelPropozycji->show();
}

void TFormMain::DopasujNaroza(bool AZDrzewa)
{
    TElementPlaszczyzna *plan = PlanDoZapisu(AZDrzewa);
    if (!plan)
        return;
    std::array<double, 4> przesuniecia{};
    const int dopasowane = _kontrolerStanu->DopasujNarozaPlanu(plan, &przesuniecia);
    if (dopasowane < 0) {
        UstawStatusBar(QCoreApplication::translate("TFormMain", "Nie udało się dopasować narożników planu."));
    } else {
        QStringList odleglosci;
        const QLocale jezyk;
        for (const double d : przesuniecia)
            odleglosci << jezyk.toString(d, 'f', 1);
        UstawStatusBar(
            QCoreApplication::translate("TFormMain", "Dopasowane narożniki: %1 z 4, przesunięte o %2 px.")
                .arg(dopasowane)
                .arg(odleglosci.join(QStringLiteral("; "))));
    }
    UpdateControls();
}
