/*
 * Imports PDF pages as temporary PNG files, either one page or a chosen set. Both functions open
 * the document first, ask for pages and resolution through the window made by the caller's
 * factory, render, and fill the outputs last, so a cancel or an error leaves those empty. The
 * single import renders on the calling thread. The set import first creates the files in order,
 * then lets a few threads fill them from a shared counter, joins them, and only then looks at
 * errors, warnings and progress.
 */
#include "pdf/WczytajStronePDF.h"

#include "pdf/TPDFReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

bool WczytajStronePDF(const QString &APlik, const TUtworzPodajStrone &AUtworzOkno, QString &OPlikPNG,
                      QString *OOstrzezenie)
{
    OPlikPNG.clear();
    if (OOstrzezenie)
        OOstrzezenie->clear();
    // Opened before the window is made: a file that cannot be read throws before the user is asked
    // anything, and the window needs the page count.
    const TPDFReader czytnik(APlik);

    int nrStrony = 0;
    int dpi = 0;
    {
        const std::unique_ptr<IPodajStrone> okno = AUtworzOkno();
        okno->UstawMax(czytnik.ZwrocIloscStron());
        okno->UstawWartosc(1);
        if (!okno->PokazModalnie())
            return false;
        // Wartosc counts from 1 and ZapiszStrone from 0, so page 1 is passed as 0.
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
    // Until auto-removal is switched off below, the destructor deletes the file, so a throw from
    // rendering or flushing needs no cleanup here.
    QTemporaryFile plik(folder + QStringLiteral("/tmpXXXXXX.png"));
    if (!plik.open())
        throw EBladPDF(QCoreApplication::translate("WczytajStronePDF",
                                                   "Nie można utworzyć pliku tymczasowego w \"%1\": %2")
                           .arg(folder, plik.errorString()));
    const QString ostrzezenie = czytnik.ZapiszStrone(plik, nrStrony, dpi);
    // Flushed while auto-removal is still on: buffered bytes that fail to reach the file, on a
    // full disk for instance, end as an error and not as a cut picture handed to the caller.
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
        // An empty text gives no pages and no error, so the single page number decides: "" with
        // Wartosc 4 imports page 4. A text that names no valid pages sets blad and throws instead.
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
    // Every page's file is made here, in order, each a fresh name of our own;
    // the pages are then rendered onto them side by side, each worker with
    // its own reader of the file (a reader is one thread's).
    std::vector<TStronaPDF> wynik;
    // Works on whatever wynik holds when called, so it serves a half-built list as well as a full
    // one. Once workers run, it may be called only after they are joined.
    const auto sprzatnij = [&] {
        for (const TStronaPDF &s : wynik)
            QFile::remove(s.PlikPNG);
    };
    try {
        for (int strona : strony) {
            QTemporaryFile plik(folder + QStringLiteral("/tmpXXXXXX.png"));
            if (!plik.open())
                throw EBladPDF(QCoreApplication::translate(
                                   "WczytajStronePDF", "Nie można utworzyć pliku tymczasowego w \"%1\": %2")
                                   .arg(folder, plik.errorString()));
            plik.close();
            // The file must outlive this object, as a worker reopens it by name; from here its
            // removal is up to sprzatnij.
            plik.setAutoRemove(false);
            wynik.push_back({plik.fileName(), strona, dpi});
        }
    } catch (...) {
        sprzatnij();
        throw;
    }
    // One slot a page, sized before any thread starts, so workers write their own slots without a
    // lock.
    std::vector<QString> ostrzezeniaStron(wynik.size());
    std::atomic<size_t> nastepna{0};
    std::atomic<bool> stop{false};
    std::mutex bladMutex;
    std::exception_ptr blad;
    const auto pracuj = [&](const TPDFReader &ACzytnik) {
        // The atomic increment gives each index to one worker only. After a failure stop keeps
        // further pages from being taken, while those already being rendered run to their end.
        for (size_t i; !stop && (i = nastepna++) < wynik.size();) {
            try {
                // A file of our own, made above: no one else writes it, nothing
                // is synced for a picture that is copied at once.
                QFile plik(wynik[i].PlikPNG);
                if (!plik.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    throw EBladPDF(
                        QCoreApplication::translate("WczytajStronePDF", "Nie można zapisać pliku \"%1\": %2")
                            .arg(plik.fileName(), plik.errorString()));
                ostrzezeniaStron[i] = ACzytnik.ZapiszStrone(plik, wynik[i].Strona - 1, dpi);
                if (!plik.flush())
                    throw EBladPDF(
                        QCoreApplication::translate("WczytajStronePDF", "Nie można zapisać pliku \"%1\": %2")
                            .arg(plik.fileName(), plik.errorString()));
            } catch (...) {
                const std::lock_guard<std::mutex> zamek(bladMutex);
                // Only the first error is kept; later ones are dropped.
                if (!blad)
                    blad = std::current_exception();
                stop = true;
            }
        }
    };
    // hardware_concurrency may answer 0, which the lower limit turns into 1. With 8 hardware
    // threads and 3 pages, 4 is cut to 3; with 16, 8 is cut to 4. The upper limit is never below
    // 1, since strony holds at least one page.
    const int robotnikow = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1,
                                      std::min(4, int(wynik.size())));
    {
        std::vector<std::thread> watki;
        // Counts from 1 because the calling thread is itself a worker, using czytnik.
        for (int w = 1; w < robotnikow; ++w)
            watki.emplace_back([&] {
                // Opening the reader can throw outside pracuj's own handler, and an exception
                // leaving a thread's function would end the program.
                try {
                    TPDFReader wlasny(APlik);
                    wlasny.UstawLiczbeWatkow(2);
                    pracuj(wlasny);
                } catch (...) {
                    const std::lock_guard<std::mutex> zamek(bladMutex);
                    if (!blad)
                        blad = std::current_exception();
                    stop = true;
                }
            });
        pracuj(czytnik);
        // After the joins no worker touches the shared locals, so blad and the warnings are read
        // below without the mutex.
        for (std::thread &w : watki)
            w.join();
    }
    if (blad) {
        sprzatnij();
        std::rethrow_exception(blad);
    }
    QStringList ostrzezenia;
    for (size_t i = 0; i < wynik.size(); ++i) {
        const QString &o = ostrzezeniaStron[i];
        // A warning repeated by several pages is shown once.
        if (!o.isEmpty() && !ostrzezenia.contains(o))
            ostrzezenia << o;
        // Called on the calling thread, in page order, with counts such as 1 of 3 up to 3 of 3. A
        // false answer deletes the rendered files, even at the last page.
        if (AOdswiez && !AOdswiez(static_cast<int>(i + 1), static_cast<int>(wynik.size()))) {
            sprzatnij();
            return false;
        }
    }
    OStrony = std::move(wynik);
    if (OOstrzezenie)
        *OOstrzezenie = ostrzezenia.join(QLatin1Char('\n'));
    return true;
}
