// The recent-file list reader.
#include "Wspolne.h"
#include "errors/Wyjatki.h"
#include "persistence/THistoria.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    PrzygotujFuzzer(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    // An EBlad counts as a refusal and ends the run normally; any other exception escapes and is
    // reported as a crash.
    try {
        const TListaHistorii lista = TWczytywaczHistorii().WczytajCalaHistorie(
            QByteArray(reinterpret_cast<const char *>(AData), qsizetype(ASize)));
        // A list that was accepted must hold no null entries.
        for (const PHistoriaItem &p : lista)
            if (!p)
                abort();
    } catch (const EBlad &) {
    }
    return 0;
}
