#include "pdf/WczytajStronePDF.h"

#include "pdf/TPDFReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryFile>

bool WczytajStronePDF(const QString &APlik, const TUtworzPodajStrone &AUtworzOkno, QString &OPlikPNG,
                      QString *OOstrzezenie)
{
    OPlikPNG.clear();
    if (OOstrzezenie)
        OOstrzezenie->clear();
    const TPDFReader czytnik(APlik);

    int nrStrony = 0;
    int dpi = 0;
    {
        const std::unique_ptr<IPodajStrone> okno = AUtworzOkno();
        okno->UstawMax(czytnik.ZwrocIloscStron());
        okno->UstawWartosc(1);
        if (!okno->PokazModalnie())
            return false;
        nrStrony = okno->Wartosc() - 1;
        dpi = okno->DPI();
    }

    // A new file of our own, created exclusively (never an existing name or a
    // link someone placed in the shared folder) and readable by us alone. It is
    // removed again unless the page was written whole.
    // Qt answers an empty path when TMPDIR names a folder that is not there; the
    // file would then land in the root folder.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty())
        throw EBladPDF(QCoreApplication::translate(
                           "WczytajStronePDF",
                           "Nie można utworzyć pliku tymczasowego: folder tymczasowy \"%1\" nie istnieje.")
                           .arg(qEnvironmentVariable("TMPDIR")));
    QTemporaryFile plik(folder + QStringLiteral("/tmpXXXXXX.png"));
    if (!plik.open())
        throw EBladPDF(QCoreApplication::translate("WczytajStronePDF",
                                                   "Nie można utworzyć pliku tymczasowego w \"%1\": %2")
                           .arg(folder, plik.errorString()));
    const QString ostrzezenie = czytnik.ZapiszStrone(plik, nrStrony, dpi);
    if (!plik.flush())
        throw EBladPDF(QCoreApplication::translate("WczytajStronePDF", "Nie można zapisać pliku \"%1\": %2")
                           .arg(plik.fileName(), plik.errorString()));
    plik.close();
    plik.setAutoRemove(false);
    OPlikPNG = plik.fileName();
    if (OOstrzezenie)
        *OOstrzezenie = ostrzezenie;
    return true;
}

bool WczytajStronyPDF(const QString &APlik, const TUtworzPodajStrone &AUtworzOkno,
                      std::vector<TStronaPDF> &OStrony, QString *OOstrzezenie,
                      const std::function<bool(int, int)> &AOdswiez)
{
    OStrony.clear();
    if (OOstrzezenie)
        OOstrzezenie->clear();
    const TPDFReader czytnik(APlik);
    std::vector<int> strony;
    int dpi = 0;
    {
        const std::unique_ptr<IPodajStrone> okno = AUtworzOkno();
        okno->UstawMax(czytnik.ZwrocIloscStron());
        okno->UstawWartosc(1);
        if (!okno->PokazModalnie())
            return false;
        QString blad;
        strony = CzytajStrony(okno->TekstStron(), czytnik.ZwrocIloscStron(), &blad);
        if (!blad.isEmpty())
            throw EBladPDF(blad);
        if (strony.empty())
            strony.push_back(okno->Wartosc());
        dpi = okno->DPI();
    }
    const QString folder = QDir::tempPath();
    if (folder.isEmpty())
        throw EBladPDF(QCoreApplication::translate(
                           "WczytajStronePDF",
                           "Nie można utworzyć pliku tymczasowego: folder tymczasowy \"%1\" nie istnieje.")
                           .arg(qEnvironmentVariable("TMPDIR")));
    std::vector<TStronaPDF> wynik;
    const auto sprzatnij = [&] {
        for (const TStronaPDF &s : wynik)
            QFile::remove(s.PlikPNG);
    };
    QStringList ostrzezenia;
    try {
        for (int strona : strony) {
            QTemporaryFile plik(folder + QStringLiteral("/tmpXXXXXX.png"));
            if (!plik.open())
                throw EBladPDF(QCoreApplication::translate(
                                   "WczytajStronePDF", "Nie można utworzyć pliku tymczasowego w \"%1\": %2")
                                   .arg(folder, plik.errorString()));
            const QString ostrzezenie = czytnik.ZapiszStrone(plik, strona - 1, dpi);
            if (!plik.flush())
                throw EBladPDF(
                    QCoreApplication::translate("WczytajStronePDF", "Nie można zapisać pliku \"%1\": %2")
                        .arg(plik.fileName(), plik.errorString()));
            plik.close();
            plik.setAutoRemove(false);
            wynik.push_back({plik.fileName(), strona, dpi});
            if (!ostrzezenie.isEmpty() && !ostrzezenia.contains(ostrzezenie))
                ostrzezenia << ostrzezenie;
            if (AOdswiez && !AOdswiez(static_cast<int>(wynik.size()), static_cast<int>(strony.size()))) {
                sprzatnij();
                return false;
            }
        }
    } catch (...) {
        sprzatnij();
        throw;
    }
    OStrony = std::move(wynik);
    if (OOstrzezenie)
        *OOstrzezenie = ostrzezenia.join(QLatin1Char('\n'));
    return true;
}
