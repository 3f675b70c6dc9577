#include "persistence/TPisarz7z.h"

#include <QCoreApplication>

#include "persistence/TWmr.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Property identifiers of the archive header.
enum : char {
    kEnd = 0x00,
    kHeader = 0x01,
    kMainStreamsInfo = 0x04,
    kFilesInfo = 0x05,
    kPackInfo = 0x06,
    kUnpackInfo = 0x07,
    kSubStreamsInfo = 0x08,
    kSize = 0x09,
    kCRC = 0x0A,
    kFolder = 0x0B,
    kCodersUnpackSize = 0x0C,
    kEmptyStream = 0x0E,
    kEmptyFile = 0x0F,
    kName = 0x11,
    kMTime = 0x14,
    kWinAttributes = 0x15,
};

constexpr size_t g_rozmiarStartu = 32;
// The picture passes through a buffer small enough to stay in the core's
// cache: it is read into it, its CRC taken and written out again without
// going back to memory each time.
constexpr size_t g_blok = size_t(256) << 10;
// How much of the picture is handed to the disk at a time while it is written.
constexpr qint64 g_odcinekZapisu = qint64(2) << 20;

// Seconds between 1601-01-01 (the epoch of archive times) and 1970-01-01.
constexpr quint64 g_od1601Do1970 = 11644473600ULL;

// A plain file with the archive bit, and its Unix mode (rw-r--r--) in the upper half
// marked by 0x8000, so tools on Unix restore the permissions.
constexpr quint32 g_atrybuty = 0x20u | 0x8000u | (quint32(S_IFREG | 0644) << 16);

// libdeflate's CRC-32 folds with carry-less multiplication: several times
// zlib's speed, and the picture's CRC was most of a save's own time.
quint32 Crc32(quint32 ACrc, const char *ADane, size_t ADlugosc)
{
    return quint32(libdeflate_crc32(ACrc, ADane, ADlugosc));
}

void DopiszLE(QByteArray &ABufor, quint64 AWartosc, int ABajty)
{
    for (int i = 0; i < ABajty; ++i)
        ABufor.append(char((AWartosc >> (8 * i)) & 0xFF));
}

// A number in the archive's variable length code: the count of leading one bits of the
// first byte says how many little-endian bytes follow; the first byte's remaining low
// bits hold the highest part of the value. Seven bits fit in one byte, fourteen in two...
void DopiszLiczbe(QByteArray &ABufor, quint64 AWartosc)
{
    int dodatkowe = 0;
    while (dodatkowe < 8 && AWartosc >= (quint64(1) << (7 * (dodatkowe + 1))))
        ++dodatkowe;
    const quint8 jedynki = quint8(0xFF00u >> dodatkowe);
    const quint8 gora = dodatkowe < 8 ? quint8(AWartosc >> (8 * dodatkowe)) : 0;
    ABufor.append(char(jedynki | gora));
    DopiszLE(ABufor, AWartosc, dodatkowe);
}

// One bit per item, the first item in the highest bit of the first byte.
QByteArray PoleBitowe(const std::vector<bool> &ABity)
{
    QByteArray pole((qsizetype(ABity.size()) + 7) / 8, '\0');
    for (size_t i = 0; i < ABity.size(); ++i)
        if (ABity[i])
            pole[qsizetype(i / 8)] = char(quint8(pole[qsizetype(i / 8)]) | (0x80u >> (i % 8)));
    return pole;
}

void DopiszWlasciwosc(QByteArray &ABufor, char AId, const QByteArray &ADane)
{
    ABufor.append(AId);
    DopiszLiczbe(ABufor, quint64(ADane.size()));
    ABufor.append(ADane);
}
} // namespace

TPisarz7z::TPisarz7z(int AFd, const QString &ANazwa) : _fd(AFd), _nazwa(ANazwa)
{
    timespec teraz{};
    ::clock_gettime(CLOCK_REALTIME, &teraz);
    _czas = (quint64(teraz.tv_sec) + g_od1601Do1970) * 10000000ULL + quint64(teraz.tv_nsec) / 100;
    // Room for the start header; it needs the position and CRC of the archive header,
    // known only at the end.
    const char zera[g_rozmiarStartu] = {};
    Pisz(zera, sizeof zera);
}

void TPisarz7z::BladZapisu(int ANumer) const
{
    throw EBladProjektu(QCoreApplication::translate("TPisarz7z", "Nie można zapisać projektu '%1': %2")
                            .arg(_nazwa, OpisBleduSystemu(ANumer)));
}

void TPisarz7z::Pisz(const char *ADane, size_t ADlugosc)
{
    while (ADlugosc > 0) {
        const ssize_t n = ::write(_fd, ADane, ADlugosc);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            BladZapisu(errno);
        }
        ADane += n;
        ADlugosc -= size_t(n);
        _zapisane += quint64(n);
    }
}

void TPisarz7z::DodajWpis(const QString &ANazwaWpisu, const QByteArray &ADane)
{
    Pisz(ADane.constData(), size_t(ADane.size()));
    _wpisy.push_back({ANazwaWpisu, quint64(ADane.size()), Crc32(0, ADane.constData(), size_t(ADane.size()))});
}

void TPisarz7z::DodajWpis(const QString &ANazwaWpisu, int AFdZrodla, qint64 ARozmiar)
{
    TWpis wpis{ANazwaWpisu, quint64(ARozmiar), 0};
    std::vector<char> bufor(g_blok);
    qint64 poslane = 0;
    for (qint64 offset = 0; offset < ARozmiar;) {
        const size_t ile = size_t(std::min<qint64>(qint64(bufor.size()), ARozmiar - offset));
        const ssize_t n = ::pread(AFdZrodla, bufor.data(), ile, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EBladProjektu(QCoreApplication::translate("TPisarz7z", "Nie można odczytać obrazu: %1")
                                    .arg(n < 0 ? OpisBleduSystemu(errno)
                                               : QCoreApplication::translate(
                                                     "TPisarz7z", "plik skrócił się w czasie zapisu")));
        wpis.crc = Crc32(wpis.crc, bufor.data(), size_t(n));
        Pisz(bufor.data(), size_t(n));
        offset += n;
        // The disk starts on what is written while the rest is read and
        // summed: the flush before the rename then has little left to wait for.
        if (offset - poslane >= g_odcinekZapisu || offset == ARozmiar) {
            ::sync_file_range(_fd, off_t(_zapisane) - (offset - poslane), off_t(offset - poslane),
                              SYNC_FILE_RANGE_WRITE);
            poslane = offset;
        }
    }
    _wpisy.push_back(wpis);
}

QByteArray TPisarz7z::Naglowek() const
{
    std::vector<const TWpis *> zDanymi;
    std::vector<bool> puste;
    for (const TWpis &w : _wpisy) {
        puste.push_back(w.rozmiar == 0);
        if (w.rozmiar > 0)
            zDanymi.push_back(&w);
    }

    QByteArray n;
    n.append(kHeader);
    // Entries with bytes: each is one packed stream and one folder decoded by a single
    // copy coder, so the unpacked size equals the packed one.
    if (!zDanymi.empty()) {
        n.append(kMainStreamsInfo);
        n.append(kPackInfo);
        DopiszLiczbe(n, 0); // the first stream starts right after the start header
        DopiszLiczbe(n, zDanymi.size());
        n.append(kSize);
        for (const TWpis *w : zDanymi)
            DopiszLiczbe(n, w->rozmiar);
        n.append(kEnd);

        n.append(kUnpackInfo);
        n.append(kFolder);
        DopiszLiczbe(n, zDanymi.size());
        n.append(char(0)); // folders follow here, not in another stream
        for (size_t i = 0; i < zDanymi.size(); ++i) {
            DopiszLiczbe(n, 1);   // one coder
            n.append(char(0x01)); // a simple coder with a one-byte id and no properties
            n.append(char(0x00)); // id of the copy method
        }
        n.append(kCodersUnpackSize);
        for (const TWpis *w : zDanymi)
            DopiszLiczbe(n, w->rozmiar);
        n.append(kEnd);

        // One unpacked stream per folder (the default), so only the CRCs are given.
        n.append(kSubStreamsInfo);
        n.append(kCRC);
        n.append(char(1)); // all defined
        for (const TWpis *w : zDanymi)
            DopiszLE(n, w->crc, 4);
        n.append(kEnd);
        n.append(kEnd);
    }

    n.append(kFilesInfo);
    DopiszLiczbe(n, _wpisy.size());
    const qsizetype ilePustych = std::count(puste.begin(), puste.end(), true);
    if (ilePustych > 0) {
        DopiszWlasciwosc(n, kEmptyStream, PoleBitowe(puste));
        // Every entry without bytes is an empty file, not a folder.
        DopiszWlasciwosc(n, kEmptyFile, PoleBitowe(std::vector<bool>(size_t(ilePustych), true)));
    }
    QByteArray nazwy(1, '\0'); // names follow here, not in another stream
    for (const TWpis &w : _wpisy) {
        for (const QChar znak : w.nazwa)
            DopiszLE(nazwy, znak.unicode(), 2); // UTF-16LE
        DopiszLE(nazwy, 0, 2);
    }
    DopiszWlasciwosc(n, kName, nazwy);
    QByteArray czasy;
    czasy.append(char(1)); // all defined
    czasy.append(char(0)); // not in another stream
    for (size_t i = 0; i < _wpisy.size(); ++i)
        DopiszLE(czasy, _czas, 8);
    DopiszWlasciwosc(n, kMTime, czasy);
    QByteArray atrybuty;
    atrybuty.append(char(1));
    atrybuty.append(char(0));
    for (size_t i = 0; i < _wpisy.size(); ++i)
        DopiszLE(atrybuty, g_atrybuty, 4);
    DopiszWlasciwosc(n, kWinAttributes, atrybuty);
    n.append(kEnd);

    n.append(kEnd);
    return n;
}

void TPisarz7z::Zakoncz()
{
    const QByteArray naglowek = Naglowek();
    const quint64 offsetNaglowka = _zapisane - g_rozmiarStartu;
    Pisz(naglowek.constData(), size_t(naglowek.size()));

    // Start header: signature, format version 0.4, CRC of the next 20 bytes, then where
    // the archive header lies (counted from the end of the start header), its size and CRC.
    QByteArray koniec;
    DopiszLE(koniec, offsetNaglowka, 8);
    DopiszLE(koniec, quint64(naglowek.size()), 8);
    DopiszLE(koniec, Crc32(0, naglowek.constData(), size_t(naglowek.size())), 4);
    QByteArray start("7z\xBC\xAF\x27\x1C\x00\x04", 8);
    DopiszLE(start, Crc32(0, koniec.constData(), size_t(koniec.size())), 4);
    start.append(koniec);
    for (qsizetype zapisano = 0; zapisano < start.size();) {
        const ssize_t r =
            ::pwrite(_fd, start.constData() + zapisano, size_t(start.size() - zapisano), zapisano);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            BladZapisu(errno);
        }
        zapisano += r;
    }
}
