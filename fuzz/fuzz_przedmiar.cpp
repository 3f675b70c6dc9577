// The bill of quantities as it arrives over the estimate link: any bytes must
// either be refused with EBladPrzedmiaru or give rows the grid and the drop
// addressing can take, without a crash, a hang or unbounded memory.
#include "Wspolne.h"
#include "estimate/bill/TAdresPrzedmiaru.h"
#include "estimate/bill/TJSON2Przedmiar.h"
#include "estimate/bill/TPrzedmiarDS.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    PrzygotujFuzzer(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    TWiersze wiersze;
    try {
        wiersze = TJSON2Przedmiar(QByteArray(reinterpret_cast<const char *>(AData), qsizetype(ASize)))
                      .ZwrocWiersze();
    } catch (const EBladPrzedmiaru &) {
        return 0;
    }
    TPrzedmiarDS ds;
    ds.UstawWiersze(wiersze);
    const int n = int(wiersze.size());
    for (int r = -1; r <= n; ++r) {
        const TAdresPrzedmiaru a = AdresWPrzedmiarze(wiersze, r);
        if (r < 0 || r >= n) {
            if (a.CzyPelny() || CzyWierszPrzyjmujeWartosc(wiersze, r))
                abort();
        }
        (void)ds.WyrownanieOpisu(r);
        for (int k = 0; k < ds.columnCount(); ++k)
            (void)ds.data(ds.index(r, k), Qt::DisplayRole);
    }
    return 0;
}
