/*
 * Recognises JPEG, PNG and BMP by their first bytes, reads the picture size without decoding, and
 * judges whether the file reaches its end. CzytajNaglowekObrazu picks the format parser, and the
 * TNaglowekObrazu it returns feeds the other functions: the refusal text, the byte limit and the
 * completeness tests. Completeness is judged either on data held in memory (CzyJpegKompletny,
 * CzyBmpKompletny) or by TKontrolaObrazu, which takes the file piece by piece through Dodaj and
 * answers in Kompletny after the last piece. The parsers check the length before they read, and
 * keep "too few bytes yet" (ZaMalo) apart from "damaged" (Uszkodzony).
 */
#include "persistence/NaglowekObrazu.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace {

// Goes through unsigned char because plain char may be signed: 0xFF would otherwise widen to
// 0xFFFFFFFF and spoil the shifts and comparisons built on it. The caller checks that AI lies
// inside the data.
std::uint32_t Bajt(const char *AD, std::size_t AI)
{
    return static_cast<unsigned char>(AD[AI]);
}
std::uint32_t Be16(const char *AD, std::size_t AI)
{
    return Bajt(AD, AI) << 8 | Bajt(AD, AI + 1);
}
std::uint32_t Be32(const char *AD, std::size_t AI)
{
    return Be16(AD, AI) << 16 | Be16(AD, AI + 2);
}
std::uint32_t Le16(const char *AD, std::size_t AI)
{
    return Bajt(AD, AI) | Bajt(AD, AI + 1) << 8;
}
std::uint32_t Le32(const char *AD, std::size_t AI)
{
    return Le16(AD, AI) | Le16(AD, AI + 2) << 16;
}

// Builds the result for the parsers and keeps one rule for them: Gotowy comes only with both sides
// above zero. A BMP with a negative width or a JPEG frame of height 0 therefore turns into
// Uszkodzony here.
TNaglowekObrazu Wynik(TNaglowekObrazu::TStan AStan, TRodzajObrazu ARodzaj, std::int64_t AW = 0,
                      std::int64_t AH = 0)
{
    TNaglowekObrazu n;
    n.Stan = AStan;
    n.Rodzaj = ARodzaj;
    n.Szerokosc = AW;
    n.Wysokosc = AH;
    if (AStan == TNaglowekObrazu::Gotowy && (AW <= 0 || AH <= 0))
        n.Stan = TNaglowekObrazu::Uszkodzony;
    return n;
}

TNaglowekObrazu Png(const char *AD, std::size_t AN)
{
    // 8 bytes of signature, 4 of chunk length, 4 of chunk type, then width and height of 4 each:
    // 24 bytes reach the end of the height.
    if (AN < 24)
        return Wynik(TNaglowekObrazu::ZaMalo, TRO_Png);
    // IHDR must be the first chunk and its data is 13 bytes long; with anything else here, offsets
    // 16 and 20 would not hold the size.
    if (Be32(AD, 8) != 13 || std::memcmp(AD + 12, "IHDR", 4) != 0)
        return Wynik(TNaglowekObrazu::Uszkodzony, TRO_Png);
    const std::uint32_t w = Be32(AD, 16), h = Be32(AD, 20);
    // The format allows at most 2^31 - 1 a side.
    if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)
        return Wynik(TNaglowekObrazu::Uszkodzony, TRO_Png);
    return Wynik(TNaglowekObrazu::Gotowy, TRO_Png, w, h);
}

TNaglowekObrazu Bmp(const char *AD, std::size_t AN)
{
    // The longer header keeps its height in bytes 22 to 25, so 26 bytes are enough for both
    // layouts below.
    if (AN < 26)
        return Wynik(TNaglowekObrazu::ZaMalo, TRO_Bmp);
    const std::uint32_t naglowek = Le32(AD, 14);
    // The 12-byte header stores its sides as unsigned 16-bit numbers, at other offsets than the
    // headers of 40 bytes and more.
    if (naglowek == 12)
        return Wynik(TNaglowekObrazu::Gotowy, TRO_Bmp, Le16(AD, 18), Le16(AD, 20));
    if (naglowek < 40)
        return Wynik(TNaglowekObrazu::Uszkodzony, TRO_Bmp);
    const auto w = static_cast<std::int32_t>(Le32(AD, 18));
    // A negative height is a picture stored top row first.
    const auto h = static_cast<std::int32_t>(Le32(AD, 22));
    // Widened before the sign is changed: -2147483648 has no positive counterpart in 32 bits.
    return Wynik(TNaglowekObrazu::Gotowy, TRO_Bmp, w, h < 0 ? -std::int64_t(h) : h);
}

// Walks the marker segments to the frame header (SOFn), which holds the size.
TNaglowekObrazu Jpeg(const char *AD, std::size_t AN)
{
    // Starts behind the two bytes FF D8, which the caller has already matched.
    std::size_t i = 2;
    for (;;) {
        if (i >= AN)
            return Wynik(TNaglowekObrazu::ZaMalo, TRO_Jpeg);
        if (Bajt(AD, i) != 0xFF)
            return Wynik(TNaglowekObrazu::Uszkodzony, TRO_Jpeg);
        // Any number of fill bytes may precede a marker.
        while (i < AN && Bajt(AD, i) == 0xFF)
            ++i;
        if (i >= AN)
            return Wynik(TNaglowekObrazu::ZaMalo, TRO_Jpeg);
        const std::uint32_t znacznik = Bajt(AD, i++);
        // These markers stand alone. Reading the next two bytes as a length would throw the walk
        // off the segment boundaries.
        if (znacznik == 0x01 || (znacznik >= 0xD0 && znacznik <= 0xD7))
            continue; // no length
        if (znacznik == 0xD8 || znacznik == 0xD9 || znacznik == 0xDA || znacznik == 0x00)
            return Wynik(TNaglowekObrazu::Uszkodzony, TRO_Jpeg); // image data before any frame header
        if (i + 2 > AN)
            return Wynik(TNaglowekObrazu::ZaMalo, TRO_Jpeg);
        const std::uint32_t dlugosc = Be16(AD, i);
        if (dlugosc < 2)
            return Wynik(TNaglowekObrazu::Uszkodzony, TRO_Jpeg);
        // C4, C8 and CC lie within the range of frame markers but do not start a frame, so their
        // segments are stepped over like metadata.
        const bool ramka =
            znacznik >= 0xC0 && znacznik <= 0xCF && znacznik != 0xC4 && znacznik != 0xC8 && znacznik != 0xCC;
        if (ramka) {
            // Counted from the length field: 2 bytes of length, 1 of precision, 2 of height and 2
            // of width make 7.
            if (i + 7 > AN)
                return Wynik(TNaglowekObrazu::ZaMalo, TRO_Jpeg);
            // length, precision, height, width
            return Wynik(TNaglowekObrazu::Gotowy, TRO_Jpeg, Be16(AD, i + 5), Be16(AD, i + 3));
        }
        // The length counts its own two bytes but not the marker. With FF E0 at offsets 2 and 3, i
        // is 4, and a length of 16 leads to the next marker at 20. A jump past the data ends as
        // ZaMalo on the next turn.
        i += dlugosc;
    }
}

} // namespace

// Decides by signature alone. Data that stops inside a possible signature, or is empty, gives
// ZaMalo, since more bytes could still settle it; a byte that fits no signature gives NieObraz.
// The kind stays TRO_Brak until the signature has matched in full.
TNaglowekObrazu CzytajNaglowekObrazu(const char *ADane, std::size_t ADlugosc)
{
    static const char png[] = "\x89PNG\r\n\x1A\n";
    if (ADlugosc >= 1 && Bajt(ADane, 0) == 0xFF) {
        if (ADlugosc < 3)
            return Wynik(TNaglowekObrazu::ZaMalo, TRO_Brak);
        if (Bajt(ADane, 1) == 0xD8 && Bajt(ADane, 2) == 0xFF)
            return Jpeg(ADane, ADlugosc);
        return Wynik(TNaglowekObrazu::NieObraz, TRO_Brak);
    }
    if (ADlugosc >= 1 && ADane[0] == png[0]) {
        if (ADlugosc < 8)
            return Wynik(TNaglowekObrazu::ZaMalo, TRO_Brak);
        if (std::memcmp(ADane, png, 8) == 0)
            return Png(ADane, ADlugosc);
        return Wynik(TNaglowekObrazu::NieObraz, TRO_Brak);
    }
    if (ADlugosc >= 1 && ADane[0] == 'B') {
        if (ADlugosc < 2)
            return Wynik(TNaglowekObrazu::ZaMalo, TRO_Brak);
        if (ADane[1] == 'M')
            return Bmp(ADane, ADlugosc);
        return Wynik(TNaglowekObrazu::NieObraz, TRO_Brak);
    }
    return Wynik(ADlugosc == 0 ? TNaglowekObrazu::ZaMalo : TNaglowekObrazu::NieObraz, TRO_Brak);
}

// Returns the message for the user, or an empty string when the picture may be loaded. AOpis
// becomes the subject of the sentence. The sizes are compared only for Gotowy, because the other
// states carry no usable size.
QString PowodOdmowyObrazu(const TNaglowekObrazu &ANaglowek, const QString &AOpis)
{
    switch (ANaglowek.Stan) {
    case TNaglowekObrazu::NieObraz:
        return QCoreApplication::translate("NaglowekObrazu", "%1 nie jest obrazem JPEG, PNG ani BMP.")
            .arg(AOpis);
    case TNaglowekObrazu::ZaMalo:
    case TNaglowekObrazu::Uszkodzony:
        return QCoreApplication::translate("NaglowekObrazu",
                                           "%1 jest uszkodzony: nagłówek obrazu jest niepełny albo błędny.")
            .arg(AOpis);
    case TNaglowekObrazu::Gotowy:
        break;
    }
    // Tested before the pixel count, so a JPEG with one side too long is told about the side limit
    // even when its area is also too large.
    if (ANaglowek.Rodzaj == TRO_Jpeg &&
        (ANaglowek.Szerokosc > NajwiekszyBokJpeg || ANaglowek.Wysokosc > NajwiekszyBokJpeg))
        return QCoreApplication::translate(
                   "NaglowekObrazu",
                   "%1 ma %2 x %3 pikseli; obraz JPEG może mieć najwyżej %4 pikseli szerokości i "
                   "wysokości.")
            .arg(AOpis)
            .arg(ANaglowek.Szerokosc)
            .arg(ANaglowek.Wysokosc)
            .arg(NajwiekszyBokJpeg);
    if (ANaglowek.Piksele() > NajwiecejPikseliObrazu)
        return QCoreApplication::translate(
                   "NaglowekObrazu",
                   "%1 ma %2 x %3 pikseli; największy obsługiwany obraz ma %4 milionów pikseli.")
            .arg(AOpis)
            .arg(ANaglowek.Szerokosc)
            .arg(ANaglowek.Wysokosc)
            .arg(NajwiecejPikseliObrazu / 1'000'000);
    return {};
}

// Allows 8 bytes a pixel plus a fixed 64 MiB, so small pictures with much metadata still fit. For
// 1,000,000 pixels that is 8,000,000 + 67,108,864 = 75,108,864 bytes.
std::int64_t NajwiecejBajtowObrazu(const TNaglowekObrazu &ANaglowek)
{
    return ANaglowek.Piksele() * 8 + (std::int64_t(64) << 20);
}

// Needs the file from its first byte, with a JPEG signature already recognised.
bool CzyJpegKompletny(const char *ADane, std::size_t ADlugosc, const TNaglowekObrazu &ANaglowek)
{
    // A cheap lower bound before the walk: a picture of 1,000,000 pixels in fewer than 1953 bytes
    // counts as cut short.
    if (std::int64_t(ADlugosc) < ANaglowek.Piksele() / 512)
        return false;
    // Walk the marker segments to the first scan. Metadata (an embedded
    // thumbnail with its own end marker included) lies inside segments and is
    // stepped over by their lengths.
    std::size_t i = 2;
    for (;;) {
        while (i < ADlugosc && Bajt(ADane, i) == 0xFF)
            ++i;
        if (i >= ADlugosc)
            return false;
        const std::uint32_t znacznik = Bajt(ADane, i++);
        if (znacznik == 0x01 || (znacznik >= 0xD0 && znacznik <= 0xD7))
            continue;
        if (i + 2 > ADlugosc || znacznik == 0xD9)
            return false;
        // A length reaching past the data is caught by the bounds check of the next turn, or by
        // the scan loop's condition after the break. The marker byte is already consumed, so even
        // a length of 0 cannot stall the walk.
        i += Be16(ADane, i);
        if (znacznik == 0xDA)
            break;
    }
    // Inside entropy-coded data every 0xFF is followed by 0x00 or a restart
    // marker, so the first 0xFF 0xD9 after the first scan is the real end.
    for (; i + 1 < ADlugosc; ++i) {
        // The last byte is left out of the search, so the byte after a found 0xFF can be read.
        const void *ff = std::memchr(ADane + i, 0xFF, ADlugosc - i - 1);
        if (!ff)
            return false;
        i = std::size_t(static_cast<const char *>(ff) - ADane);
        if (Bajt(ADane, i + 1) == 0xD9)
            return true;
    }
    return false;
}

// ADane may hold just the start of the file when ARozmiarPliku gives the full size; a negative
// size means ADane is the whole file. Only headers are read, and the space behind them is compared
// with what the rows need.
bool CzyBmpKompletny(const char *ADane, std::size_t ADlugosc, const TNaglowekObrazu &ANaglowek,
                     std::int64_t ARozmiarPliku)
{
    if (ARozmiarPliku < 0)
        ARozmiarPliku = std::int64_t(ADlugosc);
    if (ADlugosc < 26 || ANaglowek.Rodzaj != TRO_Bmp || ANaglowek.Stan != TNaglowekObrazu::Gotowy)
        return false;
    const std::uint32_t poczatekDanych = Le32(ADane, 10);
    const std::uint32_t naglowek = Le32(ADane, 14);
    std::uint32_t bity = 0;
    std::uint32_t kompresja = 0;
    // The short header has no compression field, so its rows count as uncompressed.
    if (naglowek == 12) {
        bity = Le16(ADane, 24);
    } else {
        if (ADlugosc < 34)
            return false;
        bity = Le16(ADane, 28);
        kompresja = Le32(ADane, 30);
    }
    if (bity == 0 || bity > 64)
        return false;
    // What remains for the pixels; a data offset at or beyond the end of the file leaves nothing.
    const std::int64_t dane = ARozmiarPliku - std::int64_t(poczatekDanych);
    if (dane <= 0)
        return false;
    switch (kompresja) {
    case 0: // rows as they are
    case 3: // rows as they are, with channel masks
    case 6: {
        // Rows are padded to a multiple of 4 bytes. Three pixels of 24 bits: (72 + 31) / 32 = 3,
        // times 4 gives 12 bytes for 9 of data.
        const std::int64_t wiersz = (ANaglowek.Szerokosc * bity + 31) / 32 * 4;
        return dane >= wiersz * ANaglowek.Wysokosc;
    }
    case 1: // RLE8: a run of at most 255 pixels in two bytes
    case 2: // RLE4
        // Only a lower bound: 1000 pixels give 1000 / 255 = 3 runs, so at least 6 bytes. Passing
        // it does not prove that the runs fill the picture.
        return dane >= ANaglowek.Piksele() / 255 * 2;
    default: // JPEG or PNG inside: no decoder of ours reads those
        return false;
    }
}

namespace {
// Where the walk in Dodaj stands, kept in _stan between calls. PNG alternates between its two
// states; JPEG goes round marker, length and segment until a scan header leads to the image data.
enum : int {
    PngNaglowekKawalka = 0, // gathering a chunk's length and type
    PngWKawalku,            // inside a chunk's data and CRC
    JpegZnacznik = 10,      // expecting 0xFF and a marker
    JpegDlugosc,            // gathering a segment's length
    JpegSegment,            // inside a segment
    JpegDaneObrazu,         // inside entropy-coded data: waiting for 0xFF 0xD9
};

bool LiteraTypu(unsigned char AZnak)
{
    return (AZnak >= 'A' && AZnak <= 'Z') || (AZnak >= 'a' && AZnak <= 'z');
}
} // namespace

// A BMP also receives the PNG state, but Dodaj returns before using it.
TKontrolaObrazu::TKontrolaObrazu(const TNaglowekObrazu &ANaglowek) : _naglowek(ANaglowek)
{
    _stan = _naglowek.Rodzaj == TRO_Jpeg ? int(JpegZnacznik) : int(PngNaglowekKawalka);
}

// Pieces must come in file order and may be cut anywhere, even inside a length or between 0xFF and
// its marker; what is half read waits in the fields for the next call. After damage or the end has
// been found, further bytes are only counted.
void TKontrolaObrazu::Dodaj(const char *ADane, std::size_t ADlugosc)
{
    const std::int64_t poczatek = _przeczytane;
    _przeczytane += std::int64_t(ADlugosc);
    if (_zepsuty || _koniec || _naglowek.Rodzaj == TRO_Bmp)
        return;
    std::size_t i = 0;
    // The signature is not part of the walk: 8 bytes of PNG, 2 of JPEG.
    const std::int64_t sygnatura = _naglowek.Rodzaj == TRO_Png ? 8 : 2;
    // The signature itself may be split: a first piece of 5 bytes of a PNG is skipped whole, then
    // 3 bytes of the second.
    if (poczatek < sygnatura)
        i = std::size_t(std::min<std::int64_t>(sygnatura - poczatek, std::int64_t(ADlugosc)));
    while (i < ADlugosc && !_zepsuty && !_koniec) {
        const auto bajt = static_cast<unsigned char>(ADane[i]);
        switch (_stan) {
        case PngNaglowekKawalka:
            _bufor[_wBuforze++] = bajt;
            ++i;
            if (_wBuforze == 8) {
                _wBuforze = 0;
                const std::uint32_t dlugosc = Be32(reinterpret_cast<const char *>(_bufor), 0);
                // A type that is not four letters, or a length above the format's limit, means the
                // walk is no longer at a chunk boundary.
                if (dlugosc > 0x7FFFFFFFu || !LiteraTypu(_bufor[4]) || !LiteraTypu(_bufor[5]) ||
                    !LiteraTypu(_bufor[6]) || !LiteraTypu(_bufor[7])) {
                    _zepsuty = true;
                    break;
                }
                if (std::memcmp(_bufor + 4, "IEND", 4) == 0)
                    _koniec = true;
                // The CRC's 4 bytes follow the data, so even an empty chunk leaves something to
                // skip; IHDR has 13 + 4 = 17.
                _doPominiecia = std::int64_t(dlugosc) + 4;
                _stan = PngWKawalku;
            }
            break;
        case PngWKawalku: {
            const auto krok = std::min<std::int64_t>(_doPominiecia, std::int64_t(ADlugosc - i));
            i += std::size_t(krok);
            _doPominiecia -= krok;
            if (_doPominiecia == 0)
                _stan = PngNaglowekKawalka;
            break;
        }
        case JpegZnacznik:
            ++i;
            if (bajt == 0xFF) {
                _poFF = true;
                break;
            }
            if (!_poFF) {
                _zepsuty = true;
                break;
            }
            _poFF = false;
            if (bajt == 0x01 || (bajt >= 0xD0 && bajt <= 0xD7))
                break;
            if (bajt == 0xD9) {
                // The end before any picture data.
                _zepsuty = true;
                break;
            }
            // The marker waits in the last byte of the buffer, out of reach of the two length
            // bytes gathered at its start, because it decides what follows the segment.
            _bufor[7] = bajt;
            _wBuforze = 0;
            _stan = JpegDlugosc;
            break;
        case JpegDlugosc:
            _bufor[_wBuforze++] = bajt;
            ++i;
            if (_wBuforze == 2) {
                _wBuforze = 0;
                _doPominiecia = std::int64_t(Be16(reinterpret_cast<const char *>(_bufor), 0)) - 2;
                if (_doPominiecia < 0) {
                    _zepsuty = true;
                    break;
                }
                // A length of 2 means a segment without data, so the state after it is chosen at
                // once.
                _stan = _doPominiecia > 0   ? int(JpegSegment)
                        : _bufor[7] == 0xDA ? int(JpegDaneObrazu)
                                            : int(JpegZnacznik);
            }
            break;
        case JpegSegment: {
            const auto krok = std::min<std::int64_t>(_doPominiecia, std::int64_t(ADlugosc - i));
            i += std::size_t(krok);
            _doPominiecia -= krok;
            if (_doPominiecia == 0)
                _stan = _bufor[7] == 0xDA ? int(JpegDaneObrazu) : int(JpegZnacznik);
            break;
        }
        case JpegDaneObrazu: {
            // Inside entropy-coded data every 0xFF is followed by 0x00 or a
            // restart marker, so the first 0xFF 0xD9 is the real end.
            if (_poFF) {
                // The 0xFF may have been the last byte of the previous piece; its partner is then
                // the first byte of this one.
                _poFF = false;
                if (bajt == 0xD9) {
                    _koniec = true;
                    break;
                }
            }
            // Searches from the current byte, not the one after it: in FF FF D9 the second 0xFF
            // has to be found as well.
            const void *ff = std::memchr(ADane + i, 0xFF, ADlugosc - i);
            if (!ff) {
                i = ADlugosc;
                break;
            }
            i = std::size_t(static_cast<const char *>(ff) - ADane) + 1;
            _poFF = true;
            break;
        }
        default:
            _zepsuty = true;
        }
    }
}

// Meant to be asked after the last piece. A JPEG needs both its end marker and the same minimum
// size as in CzyJpegKompletny, so an early end marker in a tiny file is not enough.
bool TKontrolaObrazu::Kompletny() const
{
    if (_zepsuty)
        return false;
    switch (_naglowek.Rodzaj) {
    case TRO_Png:
        return _koniec;
    case TRO_Jpeg:
        return _koniec && _przeczytane >= _naglowek.Piksele() / 512;
    case TRO_Bmp:
        return true; // its rows are counted when it is decoded
    default:
        return false;
    }
}
