// The error queue file, read as the error dialog reads it at start-up.
#include "Wspolne.h"
#include "errors/TBugLogger.h"
#include "errors/Wyjatki.h"

#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    PrzygotujFuzzer(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    static const QString kolejka = [] {
        const QString sciezka = TPaths::Sciezka(TRodzajSciezki::TRS_KolejkaBledow);
        TBugLogger::UstawKolejke([sciezka] { return sciezka; });
        return sciezka;
    }();
    {
        QFile f(kolejka);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        f.write(reinterpret_cast<const char *>(AData), qint64(ASize));
    }
    try {
        for (const TBWstepnyRaport &raport : TBugLogger::ZwrocRaporty()) {
            // A record that was read is written back whole.
            TBWstepnyRaport znowu;
            if (!TBugLogger::ZLinii(TBugLogger::DoLinii(raport), znowu))
                abort();
        }
    } catch (const EBlad &) {
    }
    return 0;
}
