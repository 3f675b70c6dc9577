/*
 * Picks an output type from the file's extension, builds the quantities table across the sheets,
 * and passes table, PDF report or straightened picture to one routine that commits a QSaveFile at
 * the end. Table data and pictures are complete in memory before that routine opens the target,
 * while the PDF is laid out straight into it. Row ids are shifted by the row counts of the
 * preceding sheets, in the table and on the drawing pages alike, so that a label on a drawing
 * leads to its row.
 */
#include "reports/Eksport.h"

#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "persistence/TOpcjeWymiarni.h"
#include "reports/RaportPDF.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <vector>

namespace {

// Takes what follows the last dot, in lower case: "Plan.v2.PDF" gives "pdf". A name without a dot
// gives an empty string, which matches none of the formats compared below.
QString Rozszerzenie(const QString &APlik)
{
    return QFileInfo(APlik).suffix().toLower();
}

} // namespace

std::optional<TFormatZestawienia> FormatZestawienia(const QString &APlik)
{
    const QString r = Rozszerzenie(APlik);
    if (r == QLatin1String("csv"))
        return TFormatZestawienia::CSV;
    if (r == QLatin1String("json"))
        return TFormatZestawienia::JSON;
    if (r == QLatin1String("pdf"))
        return TFormatZestawienia::PDF;
    return std::nullopt;
}

TFormatZestawienia FormatEksportu(const QString &APlik, TFormatZestawienia AFiltr)
{
    return FormatZestawienia(APlik).value_or(AFiltr);
}

QString NazwaWyprostowanegoObrazu(const QString &APlik, bool AJpegWFiltrze)
{
    const QString r = Rozszerzenie(APlik);
    if (r == QLatin1String("png") || r == QLatin1String("jpg") || r == QLatin1String("jpeg"))
        return APlik;
    // The typed ending stays in place: "plan.bmp" becomes "plan.bmp.png", or "plan.bmp.jpg" with
    // the JPEG filter.
    return APlik + (AJpegWFiltrze ? QStringLiteral(".jpg") : QStringLiteral(".png"));
}

QString NazwaProjektu(const TKontrolerStanu &AKontroler)
{
    return AKontroler.Obrazek() ? QFileInfo(AKontroler.Obrazek()->PodajSciezke()).fileName() : QString();
}

void ZapiszAtomowo(const QString &APlik, const std::function<void(QIODevice &)> &AZapisz)
{
    QSaveFile plik(APlik);
    if (!plik.open(QIODevice::WriteOnly))
        throw EBlad(QCoreApplication::translate("Eksport", "Nie można zapisać pliku '%1': %2")
                        .arg(APlik, plik.errorString()));
    // An exception thrown here skips commit(), and a QSaveFile destroyed uncommitted drops its
    // temporary file, so the old target survives.
    AZapisz(plik);
    if (!plik.commit())
        throw EBlad(QCoreApplication::translate("Eksport", "Nie można zapisać pliku '%1': %2")
                        .arg(APlik, plik.errorString()));
}

double ProgNiepewnosci(const TKontrolerStanu &AKontroler)
{
    // The option is held in percent: 5 gives 0.05. Without options the default constant applies,
    // already a fraction.
    return AKontroler.Opcje() ? AKontroler.Opcje()->ProgNiepewnosci() / 100.0 : DomyslnyProgNiepewnosci;
}

TZestawienie ZestawienieProjektu(TKontrolerStanu &AKontroler, int AArkusz)
{
    TZestawienie wynik;
    int przesuniecie = 0;
    for (int i = 0; i < AKontroler.LiczbaArkuszy(); ++i) {
        TElementPlaszczyzna *plan = AKontroler.PlanArkusza(i);
        if (!plan)
            continue;
        // The sheet is tabulated even when another one was asked for, because its row count is
        // still needed to shift the ids after it.
        TZestawienie arkusz = Zestawienie(*plan, ProgNiepewnosci(AKontroler));
        const QString nazwa = AKontroler.NazwaArkusza(i);
        if (AArkusz < 0 || AArkusz == i)
            for (TWierszZestawienia &w : arkusz) {
                // With 5 rows on the first sheet, row 2 of the second becomes 7.
                w.Id += przesuniecie;
                // A parent of 0 means no parent row and must stay 0; shifted, it would point at a
                // row of an earlier sheet.
                if (w.IdRodzica)
                    w.IdRodzica += przesuniecie;
                w.Arkusz = nazwa;
                wynik.append(std::move(w));
            }
        // Moving the rows out leaves the list's size unchanged, so the count still holds here.
        przesuniecie += static_cast<int>(arkusz.size());
    }
    return wynik;
}

void EksportujZestawienie(TKontrolerStanu &AKontroler, const QString &APlik, TFormatZestawienia AFormat,
                          const QDateTime &AData, int AArkusz)
{
    if (!AKontroler.PlanGlowny())
        throw EBlad(QCoreApplication::translate("Eksport", "Nie ma otwartego rysunku do zestawienia."));
    const TZestawienie zestawienie = ZestawienieProjektu(AKontroler, AArkusz);
    const QString nazwa = NazwaProjektu(AKontroler);
    const auto zapiszDane = [&](const QByteArray &ADane) {
        ZapiszAtomowo(APlik, [&](QIODevice &ACel) {
            // A short write counts as a failure too; throwing keeps the incomplete file from being
            // committed.
            if (ACel.write(ADane) != ADane.size())
                throw EBlad(QCoreApplication::translate("Eksport", "Nie można zapisać pliku '%1': %2")
                                .arg(APlik, ACel.errorString()));
        });
    };
    switch (AFormat) {
    case TFormatZestawienia::CSV:
        zapiszDane(ZestawienieCSV(zestawienie));
        break;
    case TFormatZestawienia::JSON:
        zapiszDane(ZestawienieJSON(zestawienie, nazwa));
        break;
    case TFormatZestawienia::PDF: {
        // Each sheet's pages from the sheet shown for the while; the one the
        // user looks at is shown again after.
        QList<TStronaRysunku> strony;
        const int pokazany = AKontroler.AktywnyArkusz();
        const bool wiele = AKontroler.LiczbaArkuszy() > 1;
        int przesuniecie = 0;
        try {
            for (int i = 0; i < AKontroler.LiczbaArkuszy(); ++i) {
                // Sheets left out of the report are counted as well, so the ids advance as they do
                // in ZestawienieProjektu.
                const int wierszy = static_cast<int>(Zestawienie(*AKontroler.PlanArkusza(i)).size());
                if (AArkusz < 0 || AArkusz == i) {
                    // StronyRysunku takes no sheet index and works from PlanGlowny(), so the sheet
                    // has to be switched first.
                    AKontroler.PokazArkusz(i);
                    strony.append(StronyRysunku(AKontroler, przesuniecie,
                                                wiele ? AKontroler.NazwaArkusza(i) : QString()));
                }
                przesuniecie += wierszy;
            }
        } catch (...) {
            AKontroler.PokazArkusz(pokazany);
            throw;
        }
        AKontroler.PokazArkusz(pokazany);
        const TDaneRaportu dane{nazwa, AData, strony};
        ZapiszAtomowo(APlik, [&](QIODevice &ACel) { ZapiszRaportPDF(ACel, zestawienie, dane); });
        break;
    }
    }
}

TElementPlaszczyzna *PlanDoProstowania(TElement *AElement)
{
    TElementPlaszczyzna *plan = JakoPlan(AElement);
    // A plan without a parent is the root, which lies in no other plan to be cut from; it gives
    // null like an element that is no plan.
    return plan && plan->Rodzic() ? plan : nullptr;
}

QImage WyprostowanyObraz(TKontrolerStanu &AKontroler, TElementPlaszczyzna &APlan)
{
    // A plan's picture is cut from the picture of the plan it lies in, so the
    // plans above it come first; a view already opened keeps its picture.
    std::vector<TElementPlaszczyzna *> droga;
    // Inserting at the front turns the walk upwards into an order from the outside in: for B
    // inside A inside the root the list is A, B. The root has no parent and ends the walk.
    for (TElementPlaszczyzna *p = &APlan; p && p->Rodzic(); p = p->PlanPrzestrzeni())
        droga.insert(droga.begin(), p);
    for (TElementPlaszczyzna *p : droga) {
        if (!p->StanWidoku().Bitmapa.isNull())
            continue;
        // The tests run in this order: four corners, then the rendering, then a check that a
        // bitmap really resulted. The first that fails names the plan in the message, which may be
        // an enclosing plan rather than APlan.
        if (p->LiczbaPunktow() != 4 || !AKontroler.WyprostujObraz(p) || p->StanWidoku().Bitmapa.isNull())
            throw EBlad(QCoreApplication::translate(
                            "Eksport",
                            "Plan „%1” nie ma wyprostowanego obrazu: jego narożniki lub wymiary nie "
                            "wyznaczają prostokąta.")
                            .arg(p->ZwrocNazwe()));
    }
    return APlan.StanWidoku().Bitmapa;
}

void ZapiszWyprostowanyObraz(TKontrolerStanu &AKontroler, TElementPlaszczyzna &APlan, const QString &APlik)
{
    const QString r = Rozszerzenie(APlik);
    QByteArray format;
    // Both JPEG spellings become the one name that the writing step compares against. An unknown
    // extension stops here, before anything is rendered.
    if (r == QLatin1String("png"))
        format = QByteArrayLiteral("png");
    else if (r == QLatin1String("jpg") || r == QLatin1String("jpeg"))
        format = QByteArrayLiteral("jpeg");
    else
        throw EBlad(QCoreApplication::translate(
                        "Eksport", "Nieobsługiwany format obrazu '%1': wybierz plik .png albo .jpg.")
                        .arg(APlik));
    // Rendered before the target is opened, so a plan without a picture never touches the file.
    const QImage obraz = WyprostowanyObraz(AKontroler, APlan);
    ZapiszAtomowo(APlik, [&](QIODevice &ACel) {
        QImageWriter pisarz(&ACel, format);
        if (format == "jpeg")
            pisarz.setQuality(92);
        // JPEG has no alpha: the straightened picture is opaque anyway.
        if (!pisarz.write(format == "jpeg" ? obraz.convertToFormat(QImage::Format_RGB32) : obraz))
            throw EBlad(QCoreApplication::translate("Eksport", "Nie można zapisać obrazu '%1': %2")
                            .arg(APlik, pisarz.errorString()));
    });
}
