// The drawing state reader, on any text.
#include "Wspolne.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "errors/Wyjatki.h"
#include "persistence/TWczytywaczStanu.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    PrzygotujFuzzer(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    try {
        auto plan =
            TWczytywaczStanu(QByteArray(reinterpret_cast<const char *>(AData), qsizetype(ASize))).ZwrocStan();
    } catch (const EBlad &) {
        // A refusal with a message is the reader doing its job.
    }
    return 0;
}
