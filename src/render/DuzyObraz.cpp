#include "render/DuzyObraz.h"

#include <sys/mman.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t DuzaStrona = std::size_t(2) << 20;

struct TMapa
{
    void *Poczatek;
    std::size_t Dlugosc;
};

void Zwolnij(void *AMapa)
{
    auto *m = static_cast<TMapa *>(AMapa);
    munmap(m->Poczatek, m->Dlugosc);
    delete m;
}

} // namespace

QImage NowyDuzyObraz(QSize ARozmiar, QImage::Format AFormat)
{
    if (ARozmiar.isEmpty() || AFormat == QImage::Format_Invalid)
        return {};
    const int glebia = QImage::toPixelFormat(AFormat).bitsPerPixel();
    // Lines aligned to 32 bits, as QImage keeps its own.
    const qint64 wiersz = ((qint64(ARozmiar.width()) * glebia + 31) / 32) * 4;
    const qint64 bajty = wiersz * ARozmiar.height();
    if (wiersz > std::numeric_limits<int>::max() || bajty < ProgDuzegoObrazu)
        return QImage(ARozmiar, AFormat);
    // One large page more than needed, so the pixels can start on a boundary.
    const std::size_t dlugosc = std::size_t(bajty) + DuzaStrona;
    void *mapa = mmap(nullptr, dlugosc, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapa == MAP_FAILED)
        return QImage(ARozmiar, AFormat);
    auto *dane = reinterpret_cast<uchar *>((reinterpret_cast<std::uintptr_t>(mapa) + DuzaStrona - 1) &
                                           ~std::uintptr_t(DuzaStrona - 1));
    // Only advice: without large pages the memory is still good.
    madvise(dane, std::size_t(bajty), MADV_HUGEPAGE);
    auto *opis = new TMapa{mapa, dlugosc};
    QImage obraz(dane, ARozmiar.width(), ARozmiar.height(), static_cast<qsizetype>(wiersz), AFormat, Zwolnij,
                 opis);
    if (obraz.isNull())
        Zwolnij(opis);
    return obraz;
}
