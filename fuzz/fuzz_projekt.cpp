// The project container: any bytes as a project file, unpacked into a working folder.
#include "Wspolne.h"
#include "persistence/TWmr.h"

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
    static const QString plik = FolderFuzzera() + QStringLiteral("/projekt.wmr");
    {
        QFile f(plik);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        f.write(reinterpret_cast<const char *>(AData), qint64(ASize));
    }
    // Small bounds keep each run short; the checks are the same at any size.
    TLimityWmr limity;
    limity.Dane = qint64(1) << 20;
    limity.Bitmapa = qint64(4) << 20;
    try {
        TWmr wmr(limity);
        QString dane, bitmapa;
        TFormat format;
        wmr.Wczytaj(plik, dane, bitmapa, format);
        // Only our own names inside our own folder may come back.
        if (!dane.startsWith(wmr.FolderRoboczy() + QLatin1Char('/')) ||
            !bitmapa.startsWith(wmr.FolderRoboczy() + QLatin1Char('/')))
            abort();
    } catch (const EBlad &) {
    }
    // Nothing may be left in the temporary folder after the container is gone.
    if (!QDir(qEnvironmentVariable("TMPDIR"))
             .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        abort();
    return 0;
}
