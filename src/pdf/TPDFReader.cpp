#include "pdf/TPDFReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QStringList>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace {

// MuPDF prints its errors and warnings to stderr by default. They are kept
// instead: errors reach the user through our exceptions (with MuPDF's own
// text), and what MuPDF reports while a page of a repaired file is read tells
// whether that page came out whole (see ZapiszStrone).
void Zglos(void *AZgloszenia, const char *AKomunikat)
{
    auto *zgloszenia = static_cast<QStringList *>(AZgloszenia);
    // A file with thousands of broken objects need not fill the memory.
    if (zgloszenia->size() < 20)
        zgloszenia->append(QString::fromUtf8(AKomunikat));
}

// Runs one MuPDF step inside the library's error trap; false when it failed
// (the reason is then in fz_caught_message). A step only calls the library
// with plain pointers: the trap leaves by longjmp, which must skip no C++
// destructor, and no C++ exception may cross it.
template <typename F> bool Probuj(fz_context *ctx, F &&AKrok)
{
    volatile bool udane = true;
    fz_try(ctx)
    {
        AKrok();
    }
    fz_catch(ctx)
    {
        udane = false;
    }
    return udane;
}

QString Powod(fz_context *ctx)
{
    return QString::fromUtf8(fz_caught_message(ctx));
}

template <typename T, void (*Zwolnij)(fz_context *, T *)> struct TZwalniacz
{
    fz_context *ctx;
    void operator()(T *AObiekt) const { Zwolnij(ctx, AObiekt); }
};
using TStrona = std::unique_ptr<fz_page, TZwalniacz<fz_page, fz_drop_page>>;
using TPiksmapa = std::unique_ptr<fz_pixmap, TZwalniacz<fz_pixmap, fz_drop_pixmap>>;
using TUrzadzenie = std::unique_ptr<fz_device, TZwalniacz<fz_device, fz_drop_device>>;

fz_matrix Skala(int ADPI)
{
    // No rotation beyond the page's own: points (1/72 inch) to pixels.
    const float skala = float(ADPI) / 72.0f;
    return fz_scale(skala, skala);
}

} // namespace

TPDFReader::TPDFReader(const QString &APlik)
    : _plik(QFile::encodeName(APlik)), _nazwa(APlik),
      _watki(std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4))
{
    // The context lives as long as the reader; the store is unlimited because a
    // reader renders one page and is gone.
    _context = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
    if (!_context)
        throw EBladPDF(QCoreApplication::translate("TPDFReader", "Nie można uruchomić biblioteki PDF."));
    fz_set_error_callback(_context, Zglos, &_zgloszenia);
    fz_set_warning_callback(_context, Zglos, &_zgloszenia);

    fz_context *ctx = _context;
    try {
        pdf_document *pdf = nullptr;
        if (!Probuj(ctx, [&] { pdf = pdf_open_document(ctx, _plik.constData()); }))
            throw EBladPDF(
                QCoreApplication::translate(
                    "TPDFReader", "Plik \"%1\" nie jest rysunkiem PDF albo jest uszkodzony. Szczegóły: %2")
                    .arg(_nazwa, Powod(ctx)));
        _doc = &pdf->super;

        int chroniony = 0;
        if (!Probuj(ctx, [&] { chroniony = fz_needs_password(ctx, _doc); }))
            throw EBladPDF(QCoreApplication::translate("TPDFReader",
                                                       "Nie można odczytać pliku PDF \"%1\". Szczegóły: %2")
                               .arg(_nazwa, Powod(ctx)));
        if (chroniony)
            throw EBladPDF(QCoreApplication::translate("TPDFReader", "Plik PDF \"%1\" jest chroniony hasłem.")
                               .arg(_nazwa));

        int ile = 0;
        if (!Probuj(ctx, [&] { ile = fz_count_pages(ctx, _doc); }))
            throw EBladPDF(QCoreApplication::translate(
                               "TPDFReader", "Nie można odczytać stron pliku PDF \"%1\". Szczegóły: %2")
                               .arg(_nazwa, Powod(ctx)));
        if (ile < 1)
            throw EBladPDF(
                QCoreApplication::translate("TPDFReader", "Plik PDF \"%1\" nie zawiera żadnej strony.")
                    .arg(_nazwa));
        _iloscStron = ile;
    } catch (...) {
        fz_drop_document(_context, _doc);
        fz_drop_context(_context);
        throw;
    }
}

TPDFReader::~TPDFReader()
{
    fz_drop_document(_context, _doc);
    fz_drop_context(_context);
}

void TPDFReader::SprawdzStrone(int ANrStrony, int ADPI) const
{
    if (ANrStrony < 0 || ANrStrony >= _iloscStron)
        throw EBladPDF(QCoreApplication::translate("TPDFReader",
                                                   "Błędny numer strony: %1. Plik PDF \"%2\" ma stron: %3.")
                           .arg(ANrStrony + 1)
                           .arg(_nazwa)
                           .arg(_iloscStron));
    if (ADPI < 1)
        throw EBladPDF(QCoreApplication::translate("TPDFReader", "Błędna rozdzielczość: %1 DPI.").arg(ADPI));
}

namespace {

TStrona WczytajStrone(fz_context *ctx, fz_document *ADoc, int ANrStrony, const QString &ANazwa)
{
    fz_page *strona = nullptr;
    if (!Probuj(ctx, [&] { strona = fz_load_page(ctx, ADoc, ANrStrony); }))
        throw EBladPDF(QCoreApplication::translate(
                           "TPDFReader", "Nie można wczytać strony %1 pliku PDF \"%2\". Szczegóły: %3")
                           .arg(ANrStrony + 1)
                           .arg(ANazwa, Powod(ctx)));
    return TStrona(strona, {ctx});
}

// The page box in pixels: lower edges down, upper edges up to whole pixels
// (with MuPDF's tolerance for float noise, so 1275.00001 stays 1275).
fz_irect Obszar(fz_context *ctx, fz_page *AStrona, int ANrStrony, int ADPI, const QString &ANazwa)
{
    fz_rect granice{};
    if (!Probuj(ctx, [&] { granice = fz_bound_page(ctx, AStrona); }))
        throw EBladPDF(
            QCoreApplication::translate(
                "TPDFReader", "Nie można odczytać rozmiaru strony %1 pliku PDF \"%2\". Szczegóły: %3")
                .arg(ANrStrony + 1)
                .arg(ANazwa, Powod(ctx)));
    const fz_irect obszar = fz_round_rect(fz_transform_rect(granice, Skala(ADPI)));
    const std::int64_t szer = std::int64_t(obszar.x1) - obszar.x0;
    const std::int64_t wys = std::int64_t(obszar.y1) - obszar.y0;
    if (szer <= 0 || wys <= 0)
        throw EBladPDF(
            QCoreApplication::translate("TPDFReader", "Strona %1 pliku PDF \"%2\" ma zerowy rozmiar.")
                .arg(ANrStrony + 1)
                .arg(ANazwa));
    // Checked on the box, before any pixel is allocated.
    if (szer * wys > TPDFReader::MaksPikseli)
        throw EBladPDF(QCoreApplication::translate(
                           "TPDFReader",
                           "Strona %1 w rozdzielczości %2 DPI miałaby %3 x %4 pikseli, a obraz może mieć "
                           "najwyżej %5 mln pikseli. Wybierz mniejszą rozdzielczość.")
                           .arg(ANrStrony + 1)
                           .arg(ADPI)
                           .arg(szer)
                           .arg(wys)
                           .arg(TPDFReader::MaksPikseli / 1'000'000));
    return obszar;
}

} // namespace

QSize TPDFReader::ZwrocRozmiarStrony(int ANrStrony, int ADPI) const
{
    SprawdzStrone(ANrStrony, ADPI);
    const TStrona strona = WczytajStrone(_context, _doc, ANrStrony, _nazwa);
    const fz_irect obszar = Obszar(_context, strona.get(), ANrStrony, ADPI, _nazwa);
    return QSize(obszar.x1 - obszar.x0, obszar.y1 - obszar.y0);
}

namespace {

// The page is drawn whole, straight from the page, as it always was (drawing
// it in bands from a display list gives slightly different edge pixels), and
// the PNG's compression, which took more than half of an import, is done in
// horizontal bands on several threads at the fastest level.
constexpr int WysokoscPasa = 256;

// One band's share of the PNG's compressed data: a run of raw deflate blocks
// that ends on a byte boundary (or ends the stream, for the last band), so the
// bands join into one zlib stream; with the Adler-32 checksum of its
// uncompressed bytes, which the bands combine into the stream's.
struct TPas
{
    QByteArray Dane;
    uLong Adler = 0;
    uLong Dlugosc = 0;
    QString Blad;
};

void DodajFragment(QByteArray &OPlik, const char ATyp[4], const QByteArray &ADane)
{
    const auto be32 = [&OPlik](quint32 A) {
        const char b[4] = {char(A >> 24), char(A >> 16), char(A >> 8), char(A)};
        OPlik.append(b, 4);
    };
    be32(quint32(ADane.size()));
    const qsizetype poczatek = OPlik.size();
    OPlik.append(ATyp, 4);
    OPlik.append(ADane);
    be32(quint32(crc32(0, reinterpret_cast<const Bytef *>(OPlik.constData() + poczatek),
                       uInt(OPlik.size() - poczatek))));
}

// Rows APierwszy.. of an RGB pixmap as PNG scanlines (the Sub filter: each byte less the
// byte of the pixel to its left, so runs of one colour become runs of zeros),
// raw-deflated at the fastest level. False when zlib fails.
bool KompresujPas(const fz_pixmap *APiksmapa, int APierwszy, int AWiersze, int ASzer, bool AOstatni,
                  TPas &OPas)
{
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    const size_t bajtyWiersza = size_t(ASzer) * 3;
    std::vector<unsigned char> wiersz(bajtyWiersza + 1);
    OPas.Adler = adler32(0, nullptr, 0);
    OPas.Dane.resize(qsizetype(deflateBound(&z, uLong((bajtyWiersza + 1) * size_t(AWiersze))) + 64));
    z.next_out = reinterpret_cast<Bytef *>(OPas.Dane.data());
    z.avail_out = uInt(OPas.Dane.size());
    bool udane = true;
    const unsigned char *zrodlo = APiksmapa->samples + std::ptrdiff_t(APierwszy) * APiksmapa->stride;
    for (int y = 0; y < AWiersze && udane; ++y, zrodlo += APiksmapa->stride) {
        wiersz[0] = 1; // Sub
        std::memcpy(&wiersz[1], zrodlo, std::min<size_t>(3, bajtyWiersza));
        for (size_t i = 3; i < bajtyWiersza; ++i)
            wiersz[i + 1] = static_cast<unsigned char>(zrodlo[i] - zrodlo[i - 3]);
        OPas.Adler = adler32(OPas.Adler, wiersz.data(), uInt(wiersz.size()));
        OPas.Dlugosc += uLong(wiersz.size());
        z.next_in = wiersz.data();
        z.avail_in = uInt(wiersz.size());
        const bool koniec = y + 1 == AWiersze;
        const int tryb = !koniec ? Z_NO_FLUSH : AOstatni ? Z_FINISH : Z_SYNC_FLUSH;
        const int wynik = deflate(&z, tryb);
        udane = wynik == (tryb == Z_FINISH ? Z_STREAM_END : Z_OK) && z.avail_in == 0;
    }
    OPas.Dane.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return udane;
}

} // namespace

QString TPDFReader::ZapiszStrone(QIODevice &ACel, int ANrStrony, int ADPI) const
{
    SprawdzStrone(ANrStrony, ADPI);
    fz_context *ctx = _context;
    // What MuPDF reports from here on is about this page.
    fz_flush_warnings(ctx);
    _zgloszenia.clear();
    const TStrona strona = WczytajStrone(ctx, _doc, ANrStrony, _nazwa);
    const fz_irect obszar = Obszar(ctx, strona.get(), ANrStrony, ADPI, _nazwa);
    const fz_matrix skala = Skala(ADPI);
    const auto nieRenderuje = [&](const QString &APowod) {
        return EBladPDF(QCoreApplication::translate(
                            "TPDFReader", "Nie można wyrenderować strony %1 pliku PDF \"%2\". Szczegóły: %3")
                            .arg(ANrStrony + 1)
                            .arg(_nazwa, APowod));
    };

    // Opaque RGB on white: whatever the page leaves empty or transparent is white.
    fz_pixmap *p = nullptr;
    if (!Probuj(ctx, [&] {
            p = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), obszar, nullptr, 0);
            fz_clear_pixmap_with_value(ctx, p, 255);
        })) {
        fz_drop_pixmap(ctx, p);
        throw nieRenderuje(Powod(ctx));
    }
    const TPiksmapa piksmapa(p, {ctx});
    fz_device *u = nullptr;
    if (!Probuj(ctx, [&] { u = fz_new_draw_device(ctx, skala, piksmapa.get()); }))
        throw nieRenderuje(Powod(ctx));
    const TUrzadzenie urzadzenie(u, {ctx});
    if (!Probuj(ctx, [&] {
            fz_run_page(ctx, strona.get(), urzadzenie.get(), fz_identity, nullptr);
            fz_close_device(ctx, urzadzenie.get());
        }))
        throw nieRenderuje(Powod(ctx));

    const int szer = obszar.x1 - obszar.x0;
    const int wys = obszar.y1 - obszar.y0;
    const int liczbaPasow = (wys + WysokoscPasa - 1) / WysokoscPasa;
    std::vector<TPas> pasy(static_cast<size_t>(liczbaPasow));
    std::atomic<int> nastepny{0};
    std::atomic<bool> przerwij{false};
    // Each thread takes the next band until none is left or one has failed;
    // only zlib runs here, MuPDF is done with the pixels.
    const auto pracuj = [&] {
        for (int nr = nastepny++; nr < liczbaPasow && !przerwij; nr = nastepny++) {
            TPas &pas = pasy[static_cast<size_t>(nr)];
            const int y0 = nr * WysokoscPasa;
            const int wiersze = std::min(WysokoscPasa, wys - y0);
            bool skompresowany = false;
            try {
                skompresowany = KompresujPas(piksmapa.get(), y0, wiersze, szer, nr + 1 == liczbaPasow, pas);
            } catch (const std::bad_alloc &) {
                // Reported below like any other failure of the band.
            }
            if (!skompresowany) {
                pas.Blad = QCoreApplication::translate("TPDFReader", "Brak pamięci na obraz strony.");
                przerwij = true;
                return;
            }
        }
    };
    std::vector<std::thread> watki;
    try {
        for (int i = 1; i < std::min(_watki, liczbaPasow); ++i)
            watki.emplace_back(pracuj);
    } catch (...) {
        // No thread to spare: the threads already running and this one do the work.
    }
    pracuj();
    for (std::thread &w : watki)
        w.join();
    for (const TPas &pas : pasy)
        if (!pas.Blad.isEmpty())
            throw EBladPDF(QCoreApplication::translate("TPDFReader", "Nie można zapisać obrazu strony %1: %2")
                               .arg(ANrStrony + 1)
                               .arg(pas.Blad));

    // Signature, header, the bands' data behind the zlib header (fastest
    // level), the combined checksum, and the end.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray naglowek(13, '\0');
    const auto be32 = [](char *O, quint32 A) {
        O[0] = char(A >> 24), O[1] = char(A >> 16), O[2] = char(A >> 8), O[3] = char(A);
    };
    be32(naglowek.data(), quint32(szer));
    be32(naglowek.data() + 4, quint32(wys));
    naglowek[8] = 8; // bits per sample
    naglowek[9] = 2; // RGB
    DodajFragment(png, "IHDR", naglowek);
    uLong adler = adler32(0, nullptr, 0);
    qsizetype razem = 2 + 4;
    for (const TPas &pas : pasy) {
        adler = adler32_combine(adler, pas.Adler, z_off_t(pas.Dlugosc));
        razem += pas.Dane.size();
    }
    QByteArray dane;
    dane.reserve(razem);
    dane.append("\x78\x01", 2);
    for (TPas &pas : pasy) {
        dane.append(pas.Dane);
        pas.Dane = {};
    }
    char suma[4];
    be32(suma, quint32(adler));
    dane.append(suma, 4);
    // IDAT chunks of at most 1 MiB, as common readers expect.
    for (qsizetype od = 0; od < dane.size(); od += qsizetype(1) << 20) {
        DodajFragment(png, "IDAT", dane.mid(od, qsizetype(1) << 20));
        if (png.size() > (qsizetype(8) << 20)) {
            if (ACel.write(png) != png.size())
                throw EBladPDF(
                    QCoreApplication::translate("TPDFReader", "Nie można zapisać obrazu strony %1: %2")
                        .arg(ANrStrony + 1)
                        .arg(ACel.errorString()));
            png.clear();
        }
    }
    DodajFragment(png, "IEND", {});
    if (ACel.write(png) != png.size())
        throw EBladPDF(QCoreApplication::translate("TPDFReader", "Nie można zapisać obrazu strony %1: %2")
                           .arg(ANrStrony + 1)
                           .arg(ACel.errorString()));

    // A file cut short is repaired on opening and its pages still render,
    // blank or white below the cut. Only a repaired file whose page reported
    // missing or broken parts is called damaged: a file merely missing its
    // table at the end renders whole, and a sound file's notes (a font
    // substituted, say) are no damage.
    fz_flush_warnings(ctx);
    pdf_document *pdf = pdf_specifics(ctx, _doc);
    if (_zgloszenia.isEmpty() || !pdf || !pdf_was_repaired(ctx, pdf))
        return {};
    return QCoreApplication::translate(
               "TPDFReader",
               "Plik PDF \"%1\" jest uszkodzony: strona %2 mogła zostać wczytana tylko w części (%3). "
               "Sprawdź obraz, zanim zaczniesz na nim mierzyć.")
        .arg(_nazwa)
        .arg(ANrStrony + 1)
        .arg(_zgloszenia.first());
}

QString TPDFReader::ZapiszStrone(const QString &APlik, int ANrStrony, int ADPI) const
{
    QSaveFile plik(APlik);
    if (!plik.open(QIODevice::WriteOnly))
        throw EBladPDF(QCoreApplication::translate("TPDFReader", "Nie można zapisać pliku \"%1\": %2")
                           .arg(APlik, plik.errorString()));
    const QString ostrzezenie =
        ZapiszStrone(plik, ANrStrony, ADPI); // on failure QSaveFile drops what it wrote
    if (!plik.commit())
        throw EBladPDF(QCoreApplication::translate("TPDFReader", "Nie można zapisać pliku \"%1\": %2")
                           .arg(APlik, plik.errorString()));
    return ostrzezenie;
}

// ---- MuPDF's built-in fonts
//
// MuPDF compiles 163 fonts into its library (about 40 MB, a 26 MB CJK serif
// among them) and its font lookup reaches every one, so a static link carries
// them all. A take-off program needs the drawing's lines, not its text in every
// script of the world: these lookups, defined here, replace the library's own
// (so its font table is never linked) and keep only the fourteen standard PDF
// fonts (URW's, under the SIL Open Font Licence 1.1), which CAD
// drawings name without embedding. Text in other scripts that a PDF does not
// embed is drawn without glyphs, as MuPDF's own font-less builds draw it.
extern "C" {

#define WYMIARNIA_FONT_URW(NAZWA)                                                                            \
    extern const unsigned char _binary_resources_fonts_urw_##NAZWA##_start[];                                \
    extern const unsigned char _binary_resources_fonts_urw_##NAZWA##_end[];
WYMIARNIA_FONT_URW(NimbusMonoPS_Regular_cff)
WYMIARNIA_FONT_URW(NimbusMonoPS_Italic_cff)
WYMIARNIA_FONT_URW(NimbusMonoPS_Bold_cff)
WYMIARNIA_FONT_URW(NimbusMonoPS_BoldItalic_cff)
WYMIARNIA_FONT_URW(NimbusSans_Regular_cff)
WYMIARNIA_FONT_URW(NimbusSans_Italic_cff)
WYMIARNIA_FONT_URW(NimbusSans_Bold_cff)
WYMIARNIA_FONT_URW(NimbusSans_BoldItalic_cff)
WYMIARNIA_FONT_URW(NimbusRoman_Regular_cff)
WYMIARNIA_FONT_URW(NimbusRoman_Italic_cff)
WYMIARNIA_FONT_URW(NimbusRoman_Bold_cff)
WYMIARNIA_FONT_URW(NimbusRoman_BoldItalic_cff)
WYMIARNIA_FONT_URW(StandardSymbolsPS_cff)
WYMIARNIA_FONT_URW(Dingbats_cff)
#undef WYMIARNIA_FONT_URW

#define WYMIARNIA_ZWROC_URW(NAZWA)                                                                           \
    return (*ARozmiar = int(_binary_resources_fonts_urw_##NAZWA##_end -                                      \
                            _binary_resources_fonts_urw_##NAZWA##_start)),                                   \
           _binary_resources_fonts_urw_##NAZWA##_start

namespace {
// One of the three families in its four styles; null for any other name.
const unsigned char *RodzinaUrw(int ARodzina, int APogrubiona, int APochylona, int *ARozmiar)
{
    const int styl = (APogrubiona ? 2 : 0) + (APochylona ? 1 : 0);
    switch (ARodzina * 4 + styl) {
    case 0:
        WYMIARNIA_ZWROC_URW(NimbusMonoPS_Regular_cff);
    case 1:
        WYMIARNIA_ZWROC_URW(NimbusMonoPS_Italic_cff);
    case 2:
        WYMIARNIA_ZWROC_URW(NimbusMonoPS_Bold_cff);
    case 3:
        WYMIARNIA_ZWROC_URW(NimbusMonoPS_BoldItalic_cff);
    case 4:
        WYMIARNIA_ZWROC_URW(NimbusSans_Regular_cff);
    case 5:
        WYMIARNIA_ZWROC_URW(NimbusSans_Italic_cff);
    case 6:
        WYMIARNIA_ZWROC_URW(NimbusSans_Bold_cff);
    case 7:
        WYMIARNIA_ZWROC_URW(NimbusSans_BoldItalic_cff);
    case 8:
        WYMIARNIA_ZWROC_URW(NimbusRoman_Regular_cff);
    case 9:
        WYMIARNIA_ZWROC_URW(NimbusRoman_Italic_cff);
    case 10:
        WYMIARNIA_ZWROC_URW(NimbusRoman_Bold_cff);
    case 11:
        WYMIARNIA_ZWROC_URW(NimbusRoman_BoldItalic_cff);
    default:
        break;
    }
    *ARozmiar = 0;
    return nullptr;
}

const unsigned char *Zaden(int *ARozmiar)
{
    if (ARozmiar)
        *ARozmiar = 0;
    return nullptr;
}
} // namespace

const unsigned char *fz_lookup_base14_font(fz_context *, const char *name, int *ARozmiar)
{
    struct TWzor
    {
        const char *Nazwa;
        int Rodzina, Pogrubiona, Pochylona;
    };
    static const TWzor wzory[] = {
        {"Courier", 0, 0, 0},        {"Courier-Oblique", 0, 0, 1},
        {"Courier-Bold", 0, 1, 0},   {"Courier-BoldOblique", 0, 1, 1},
        {"Helvetica", 1, 0, 0},      {"Helvetica-Oblique", 1, 0, 1},
        {"Helvetica-Bold", 1, 1, 0}, {"Helvetica-BoldOblique", 1, 1, 1},
        {"Times-Roman", 2, 0, 0},    {"Times-Italic", 2, 0, 1},
        {"Times-Bold", 2, 1, 0},     {"Times-BoldItalic", 2, 1, 1},
    };
    for (const TWzor &w : wzory)
        if (!std::strcmp(name, w.Nazwa))
            return RodzinaUrw(w.Rodzina, w.Pogrubiona, w.Pochylona, ARozmiar);
    if (!std::strcmp(name, "Symbol"))
        WYMIARNIA_ZWROC_URW(StandardSymbolsPS_cff);
    if (!std::strcmp(name, "ZapfDingbats"))
        WYMIARNIA_ZWROC_URW(Dingbats_cff);
    return Zaden(ARozmiar);
}

const unsigned char *fz_lookup_builtin_font(fz_context *, const char *name, int bold, int italic,
                                            int *ARozmiar)
{
    if (!std::strcmp(name, "Courier"))
        return RodzinaUrw(0, bold, italic, ARozmiar);
    if (!std::strcmp(name, "Helvetica") || !std::strcmp(name, "Arial"))
        return RodzinaUrw(1, bold, italic, ARozmiar);
    if (!std::strcmp(name, "Times") || !std::strcmp(name, "Times Roman") ||
        !std::strcmp(name, "Times New Roman"))
        return RodzinaUrw(2, bold, italic, ARozmiar);
    if (!std::strcmp(name, "Dingbats") || !std::strcmp(name, "Zapf Dingbats"))
        WYMIARNIA_ZWROC_URW(Dingbats_cff);
    if (!std::strcmp(name, "Symbol"))
        WYMIARNIA_ZWROC_URW(StandardSymbolsPS_cff);
    return Zaden(ARozmiar);
}
#undef WYMIARNIA_ZWROC_URW

const unsigned char *fz_lookup_cjk_font(fz_context *, int, int *ARozmiar, int *AIndeks)
{
    if (AIndeks)
        *AIndeks = 0;
    return Zaden(ARozmiar);
}

const unsigned char *fz_lookup_cjk_font_by_language(fz_context *, const char *, int *ARozmiar, int *APodfont)
{
    if (APodfont)
        *APodfont = 0;
    return Zaden(ARozmiar);
}

int fz_lookup_cjk_ordering_by_language(const char *name)
{
    // The orderings still tell MuPDF how an embedded CJK font encodes its text.
    if (!name)
        return -1;
    for (const char *n : {"zh-Hant", "zh-TW", "zh-HK", "zh-Hant-TW", "zh-Hant-HK"})
        if (!std::strcmp(name, n))
            return FZ_ADOBE_CNS;
    for (const char *n : {"zh-Hans", "zh-CN", "zh-Hans-CN"})
        if (!std::strcmp(name, n))
            return FZ_ADOBE_GB;
    if (!std::strcmp(name, "ja"))
        return FZ_ADOBE_JAPAN;
    if (!std::strcmp(name, "ko"))
        return FZ_ADOBE_KOREA;
    return -1;
}

const unsigned char *fz_lookup_noto_font(fz_context *, int, int, int *ARozmiar, int *APodfont)
{
    if (APodfont)
        *APodfont = 0;
    return Zaden(ARozmiar);
}
const unsigned char *fz_lookup_noto_math_font(fz_context *, int *ARozmiar)
{
    return Zaden(ARozmiar);
}
const unsigned char *fz_lookup_noto_music_font(fz_context *, int *ARozmiar)
{
    return Zaden(ARozmiar);
}
const unsigned char *fz_lookup_noto_symbol1_font(fz_context *, int *ARozmiar)
{
    return Zaden(ARozmiar);
}
const unsigned char *fz_lookup_noto_symbol2_font(fz_context *, int *ARozmiar)
{
    return Zaden(ARozmiar);
}
const unsigned char *fz_lookup_noto_emoji_font(fz_context *, int *ARozmiar)
{
    return Zaden(ARozmiar);
}

} // extern "C"
