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

void TFormMain::ZakonczonoSzukanie()
{
    QThread *watek = _watekSzukania;
    _watekSzukania = nullptr;
    if (watek)
        watek->deleteLater();
    QApplication::restoreOverrideCursor();
    const std::shared_ptr<TZnalezionyPlan> wynik = std::move(_wynikSzukania);
    const bool przerwany = _przerwijSzukanie && _przerwijSzukanie->load();
    _przerwijSzukanie.reset();
    const TStanWidoku *stan = _kontrolerStanu ? _kontrolerStanu->AktualnyStan() : nullptr;
    // The drawing or the view changed under the search: its corners belong
    // to a picture no longer shown.
    const bool aktualny = stan && stan == _stanSzukania && stan->Bitmapa.cacheKey() == _obrazSzukania;
    _stanSzukania = nullptr;
    if (!wynik || !aktualny || przerwany || wynik->Status == TStatusPlanu::Przerwany) {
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
    if (!_kontrolerStanu->DodajZnalezionyPlan(wynik->Naroza, wynik.get())) {
        WyczyscStatusBar();
        UpdateControls();
        return;
    }
    QString tekst = QCoreApplication::translate(
        "TFormMain", "Znaleziony plan: Enter przyjmuje, narożniki można przeciągać, Esc odrzuca");
    if (wynik->Status == TStatusPlanu::ZOstrzezeniem && !wynik->Opis.isEmpty())
        tekst += QStringLiteral(" (") + wynik->Opis + QStringLiteral(")");
    UstawStatusBar(tekst);
    UpdateControls();
}

void TFormMain::DopasujNaroza(bool AZDrzewa)
{
    TElementPlaszczyzna *plan = PlanDoZapisu(AZDrzewa);
    if (!plan)
        return;
    const int dopasowane = _kontrolerStanu->DopasujNarozaPlanu(plan);
    if (dopasowane < 0)
        UstawStatusBar(QCoreApplication::translate("TFormMain", "Nie udało się dopasować narożników planu."));
    else
        UstawStatusBar(
            QCoreApplication::translate("TFormMain", "Dopasowane narożniki: %1 z 4.").arg(dopasowane));
    UpdateControls();
}
