// The options reader: it must never fail and never leave an option out of range.
#include "Wspolne.h"
#include "persistence/TOpcjeWymiarni.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    PrzygotujFuzzer(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    TOpcjeWymiarni opcje(std::make_shared<TSerializerOpcji>());
    opcje.WczytajOpcje(QByteArray(reinterpret_cast<const char *>(AData), qsizetype(ASize)));
    if (opcje.Czcionka() < 0 || opcje.Czcionka() >= LiczbaCzcionek)
        abort();
    return 0;
}
