// The window's report commands: "Eksportuj..." on the ribbon (the quantities
// table as CSV, JSON or a PDF report, by the file type chosen) and "Zapisz
// wyprostowany obraz..." on the plan's popup menus.
#include "window/mainTFormMain.h"

#include "app/TPresenterMain.h"
#include "dialogs/TFormZadanie.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/view/TStanWidoku.h"
#include "reports/Eksport.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <exception>

namespace {

QString NaglowekEksportu()
{
    return QCoreApplication::translate("TFormMain", "Eksport zestawienia");
}
QString NaglowekObrazu()
{
    return QCoreApplication::translate("TFormMain", "Zapis wyprostowanego obrazu");
}

struct TTypPliku
{
    QString Filtr;
    QString Rozszerzenie;
};

// Asks for a file to write; the file type chosen in the dialog is its index
// in ATypy. False when cancelled.
bool ZapytajOPlik(QWidget *ARodzic, const QString &ATytul, const QString &APoczatkowy,
                  const std::vector<TTypPliku> &ATypy, QString &OPlik, int &OTyp)
{
    QFileDialog d(ARodzic, ATytul);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    QStringList filtry;
    for (const TTypPliku &t : ATypy)
        filtry << t.Filtr;
    d.setNameFilters(filtry);
    d.setDefaultSuffix(ATypy.front().Rozszerzenie);
    d.selectFile(APoczatkowy + QLatin1Char('.') + ATypy.front().Rozszerzenie);
    // The name in the edit follows the type chosen, so the file says what it holds.
    QObject::connect(&d, &QFileDialog::filterSelected, &d, [&d, &ATypy, filtry](const QString &AFiltr) {
        const auto i = filtry.indexOf(AFiltr);
        if (i < 0)
            return;
        d.setDefaultSuffix(ATypy[size_t(i)].Rozszerzenie);
    });
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return false;
    OPlik = d.selectedFiles().constFirst();
    OTyp = std::max<int>(0, static_cast<int>(filtry.indexOf(d.selectedNameFilter())));
    return true;
}

// Writes a file under the wait cursor: a failure is shown under ANaglowek and
// nothing else happens; success is said on the status bar.
template <class FZapis>
bool Wykonaj(TFormMain *AOkno, const QString &ANaglowek, const QString &AStatus, FZapis AZapis)
{
    AOkno->SetCursor(Qt::WaitCursor);
    try {
        AZapis();
    } catch (const std::exception &E) {
        AOkno->RestoreCursor();
        Komunikaty::Blad(AOkno, ANaglowek, QString::fromUtf8(E.what()));
        return false;
    }
    AOkno->RestoreCursor();
    AOkno->UstawStatusBar(AStatus);
    return true;
}

} // namespace

TElementPlaszczyzna *TFormMain::PlanDoZapisu(bool AZDrzewa) const
{
    TKontrolerStanu *k = _kontrolerStanu.get();
    if (!k || !k->AktualnyStan() || !_presenter)
        return nullptr;
    if (AZDrzewa) {
        const PNod nod = _presenter->ZnajdzNod(const_cast<TFormMain *>(this)->ZwrocFocusedNode());
        return nod ? PlanDoProstowania(nod->Element()) : nullptr;
    }
    // The selected plan, or the plan whose straightened view is open.
    if (TElementPlaszczyzna *plan = PlanDoProstowania(k->Zaznaczony()))
        return plan;
    return PlanDoProstowania(k->AktualnyStan()->Plaszczyzna);
}

QString TFormMain::PoczatekNazwy(const QString &ADopisek) const
{
    const QFileInfo projekt(_kontrolerStanu->Obrazek()->PodajSciezkeProjektu());
    return projekt.absoluteDir().filePath(projekt.completeBaseName() + ADopisek);
}

void TFormMain::Eksportuj()
{
    if (!_kontrolerStanu->PlanGlowny())
        return;
    const std::vector<TTypPliku> typy{
        {QCoreApplication::translate("TFormMain", "Arkusz CSV (*.csv)"), QStringLiteral("csv")},
        {QStringLiteral("JSON (*.json)"), QStringLiteral("json")},
        {QCoreApplication::translate("TFormMain", "Raport PDF (*.pdf)"), QStringLiteral("pdf")}};
    static const TFormatZestawienia formaty[] = {TFormatZestawienia::CSV, TFormatZestawienia::JSON,
                                                 TFormatZestawienia::PDF};
    QString plik;
    int typ = 0;
    // A name typed with its own extension says what the file is to hold.
    if (ZapytajOPlik(this, QCoreApplication::translate("TFormMain", "Eksportuj zestawienie"),
                     PoczatekNazwy(QString()), typy, plik, typ))
        EksportujDo(plik, FormatEksportu(plik, formaty[typ]));
}

bool TFormMain::EksportujDo(const QString &APlik, TFormatZestawienia AFormat)
{
    return Wykonaj(this, NaglowekEksportu(),
                   QCoreApplication::translate("TFormMain", "Zapisano zestawienie: %1").arg(APlik),
                   [&] { EksportujZestawienie(*_kontrolerStanu, APlik, AFormat); });
}

void TFormMain::ZapiszWyprostowany(bool AZDrzewa)
{
    TElementPlaszczyzna *plan = PlanDoZapisu(AZDrzewa);
    if (!plan)
        return;
    const std::vector<TTypPliku> typy{
        {QCoreApplication::translate("TFormMain", "Obraz PNG (*.png)"), QStringLiteral("png")},
        {QCoreApplication::translate("TFormMain", "Obraz JPEG (*.jpg *.jpeg)"), QStringLiteral("jpg")}};
    QString plik;
    int typ = 0;
    const QString nazwa =
        PoczatekNazwy(QLatin1Char('-') + plan->ZwrocNazwe().replace(QLatin1Char('/'), u'-'));
    if (!ZapytajOPlik(this, QCoreApplication::translate("TFormMain", "Zapisz wyprostowany obraz"), nazwa,
                      typy, plik, typ))
        return;
    ZapiszWyprostowanyDo(plan, NazwaWyprostowanegoObrazu(plik, typ == 1));
}

bool TFormMain::ZapiszWyprostowanyDo(TElementPlaszczyzna *APlan, const QString &APlik)
{
    return Wykonaj(this, NaglowekObrazu(),
                   QCoreApplication::translate("TFormMain", "Zapisano wyprostowany obraz: %1").arg(APlik),
                   [&] { ZapiszWyprostowanyObraz(*_kontrolerStanu, *APlan, APlik); });
}
