// A whole project opened the way the window opens it, built from fuzzed parts: the
// drawing state and the picture bytes are packed by the program's own writer into a
// valid store-mode archive, so the mutations reach what lies behind the container (the
// picture checks and decoders, the state reader, the rebuild of the plans) instead of
// stopping at the archive's checksums.
//
// Input: the first byte picks the manifest's picture format, the next four (little
// endian) give the length of the state text, which follows; the rest is the picture.
#include "Wspolne.h"
#include "document/TKontrolerStanu.h"
#include "errors/Wyjatki.h"
#include "persistence/NaglowekObrazu.h"
#include "persistence/TWmr.h"

#include <QFile>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    FolderFuzzera();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    if (ASize < 5)
        return 0;
    const TFormat format = AData[0] & 1 ? TFJPG : TFPNG;
    std::uint32_t dlugosc = 0;
    std::memcpy(&dlugosc, AData + 1, 4);
    const size_t reszta = ASize - 5;
    const size_t dlugoscStanu = std::min<size_t>(dlugosc, reszta);
    const char *stan = reinterpret_cast<const char *>(AData + 5);
    const char *obraz = stan + dlugoscStanu;
    const size_t dlugoscObrazu = reszta - dlugoscStanu;

    // Pictures that say they are large are refused or decoded the same way as small
    // ones, only slower: kept small, the fuzzer spends its time on the checks.
    const TNaglowekObrazu naglowek = CzytajNaglowekObrazu(obraz, dlugoscObrazu);
    if (naglowek.Stan == TNaglowekObrazu::Gotowy && naglowek.Piksele() > 4'000'000)
        return 0;

    static const QString plikObrazu = FolderFuzzera() + QStringLiteral("/obraz");
    static const QString projekt = FolderFuzzera() + QStringLiteral("/projekt.wmr");
    {
        QFile f(plikObrazu);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        f.write(obraz, qint64(dlugoscObrazu));
    }
    {
        TWmr wmr;
        wmr.DodajObraz(plikObrazu, format);
        wmr.DodajPlik(QByteArray(stan, qsizetype(dlugoscStanu)));
        wmr.Zapisz(projekt);
    }
    try {
        TKontrolerStanu kontroler;
        kontroler.UstawObszarRysowania(0, 800, 600);
        kontroler.WczytajProjekt(projekt);
    } catch (const EBlad &) {
        // A refusal with a message is the reader doing its job.
    }
    return 0;
}
