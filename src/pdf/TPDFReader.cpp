#include "pdf/TPDFReader.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QStringList>

#include <memory>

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
template <typename F>
bool Probuj(fz_context *ctx, F &&AKrok)
{
    volatile bool udane = true;
    fz_try(ctx) { AKrok(); }
    fz_catch(ctx) { udane = false; }
    return udane;
}

QString Powod(fz_context *ctx)
{
    return QString::fromUtf8(fz_caught_message(ctx));
}

// The state of a PNG being written into a Qt device by MuPDF's writer.
struct TCelZapisu
{
    QIODevice *urzadzenie;
    bool nieudany;
};

void PiszDoUrzadzenia(fz_context *ctx, void *AStan, const void *ADane, size_t AIle)
{
    auto *cel = static_cast<TCelZapisu *>(AStan);
    if (cel->urzadzenie->write(static_cast<const char *>(ADane), qint64(AIle)) != qint64(AIle)) {
        cel->nieudany = true;
        fz_throw(ctx, FZ_ERROR_GENERIC, "write failed");
    }
}

template <typename T, void (*Zwolnij)(fz_context *, T *)>
struct TZwalniacz
{
    fz_context *ctx;
    void operator()(T *AObiekt) const { Zwolnij(ctx, AObiekt); }
};
using TStrona = std::unique_ptr<fz_page, TZwalniacz<fz_page, fz_drop_page>>;
using TPiksmapa = std::unique_ptr<fz_pixmap, TZwalniacz<fz_pixmap, fz_drop_pixmap>>;
using TUrzadzenie = std::unique_ptr<fz_device, TZwalniacz<fz_device, fz_drop_device>>;
using TWyjscie = std::unique_ptr<fz_output, TZwalniacz<fz_output, fz_drop_output>>;

fz_matrix Skala(int ADPI)
{
    // No rotation beyond the page's own: points (1/72 inch) to pixels.
    const float skala = float(ADPI) / 72.0f;
    return fz_scale(skala, skala);
}

} // namespace

TPDFReader::TPDFReader(const QString &APlik)
    : _plik(QFile::encodeName(APlik)), _nazwa(APlik)
{
    // The context lives as long as the reader; the store is unlimited because a
    // reader renders one page and is gone.
    _context = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
    if (!_context)
        throw EBladPDF(QStringLiteral("Nie można uruchomić biblioteki PDF."));
    fz_set_error_callback(_context, Zglos, &_zgloszenia);
    fz_set_warning_callback(_context, Zglos, &_zgloszenia);

    fz_context *ctx = _context;
    try {
        pdf_document *pdf = nullptr;
        if (!Probuj(ctx, [&] { pdf = pdf_open_document(ctx, _plik.constData()); }))
            throw EBladPDF(QStringLiteral("Plik \"%1\" nie jest poprawnym plikiem PDF: %2").arg(_nazwa, Powod(ctx)));
        _doc = &pdf->super;

        int chroniony = 0;
        if (!Probuj(ctx, [&] { chroniony = fz_needs_password(ctx, _doc); }))
            throw EBladPDF(QStringLiteral("Nie można odczytać pliku PDF \"%1\": %2").arg(_nazwa, Powod(ctx)));
        if (chroniony)
            throw EBladPDF(QStringLiteral("Plik PDF \"%1\" jest chroniony hasłem.").arg(_nazwa));

        int ile = 0;
        if (!Probuj(ctx, [&] { ile = fz_count_pages(ctx, _doc); }))
            throw EBladPDF(QStringLiteral("Nie można odczytać stron pliku PDF \"%1\": %2").arg(_nazwa, Powod(ctx)));
        if (ile < 1)
            throw EBladPDF(QStringLiteral("Plik PDF \"%1\" nie zawiera żadnej strony.").arg(_nazwa));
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
        throw EBladPDF(QStringLiteral("Błędny numer strony: %1. Plik PDF \"%2\" ma stron: %3.")
                           .arg(ANrStrony + 1)
                           .arg(_nazwa)
                           .arg(_iloscStron));
    if (ADPI < 1)
        throw EBladPDF(QStringLiteral("Błędna rozdzielczość: %1 DPI.").arg(ADPI));
}

namespace {

TStrona WczytajStrone(fz_context *ctx, fz_document *ADoc, int ANrStrony, const QString &ANazwa)
{
    fz_page *strona = nullptr;
    if (!Probuj(ctx, [&] { strona = fz_load_page(ctx, ADoc, ANrStrony); }))
        throw EBladPDF(QStringLiteral("Nie można wczytać strony %1 pliku PDF \"%2\": %3")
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
        throw EBladPDF(QStringLiteral("Nie można odczytać rozmiaru strony %1 pliku PDF \"%2\": %3")
                           .arg(ANrStrony + 1)
                           .arg(ANazwa, Powod(ctx)));
    const fz_irect obszar = fz_round_rect(fz_transform_rect(granice, Skala(ADPI)));
    const std::int64_t szer = std::int64_t(obszar.x1) - obszar.x0;
    const std::int64_t wys = std::int64_t(obszar.y1) - obszar.y0;
    if (szer <= 0 || wys <= 0)
        throw EBladPDF(QStringLiteral("Strona %1 pliku PDF \"%2\" ma zerowy rozmiar.").arg(ANrStrony + 1).arg(ANazwa));
    // Checked on the box, before any pixel is allocated.
    if (szer * wys > TPDFReader::MaksPikseli)
        throw EBladPDF(QStringLiteral("Strona %1 w rozdzielczości %2 DPI miałaby %3 x %4 pikseli, a obraz może mieć "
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
    const auto nieRenderuje = [&] {
        return EBladPDF(QStringLiteral("Nie można wyrenderować strony %1 pliku PDF \"%2\": %3")
                            .arg(ANrStrony + 1)
                            .arg(_nazwa, Powod(ctx)));
    };

    // Opaque RGB on white: whatever the page leaves empty or transparent is white.
    fz_pixmap *p = nullptr;
    if (!Probuj(ctx, [&] {
            p = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), obszar, nullptr, 0);
            fz_clear_pixmap_with_value(ctx, p, 255);
        })) {
        fz_drop_pixmap(ctx, p);
        throw nieRenderuje();
    }
    const TPiksmapa piksmapa(p, {ctx});

    fz_device *u = nullptr;
    if (!Probuj(ctx, [&] { u = fz_new_draw_device(ctx, skala, piksmapa.get()); }))
        throw nieRenderuje();
    const TUrzadzenie urzadzenie(u, {ctx});
    if (!Probuj(ctx, [&] {
            fz_run_page(ctx, strona.get(), urzadzenie.get(), fz_identity, nullptr);
            fz_close_device(ctx, urzadzenie.get());
        }))
        throw nieRenderuje();

    TCelZapisu cel{&ACel, false};
    fz_output *w = nullptr;
    if (!Probuj(ctx, [&] { w = fz_new_output(ctx, 1 << 16, &cel, PiszDoUrzadzenia, nullptr, nullptr); }))
        throw nieRenderuje();
    const TWyjscie wyjscie(w, {ctx});
    if (!Probuj(ctx, [&] {
            fz_write_pixmap_as_png(ctx, wyjscie.get(), piksmapa.get());
            fz_close_output(ctx, wyjscie.get());
        })) {
        if (cel.nieudany)
            throw EBladPDF(QStringLiteral("Nie można zapisać obrazu strony %1: %2").arg(ANrStrony + 1).arg(ACel.errorString()));
        throw nieRenderuje();
    }

    // A file cut short is repaired on opening and its pages still render,
    // blank or white below the cut. Only a repaired file whose page reported
    // missing or broken parts is called damaged: a file merely missing its
    // table at the end renders whole, and a sound file's notes (a font
    // substituted, say) are no damage.
    fz_flush_warnings(ctx);
    pdf_document *pdf = pdf_specifics(ctx, _doc);
    if (_zgloszenia.isEmpty() || !pdf || !pdf_was_repaired(ctx, pdf))
        return {};
    return QStringLiteral("Plik PDF \"%1\" jest uszkodzony: strona %2 mogła zostać wczytana tylko w części (%3). "
                          "Sprawdź obraz, zanim zaczniesz na nim mierzyć.")
        .arg(_nazwa)
        .arg(ANrStrony + 1)
        .arg(_zgloszenia.first());
}

QString TPDFReader::ZapiszStrone(const QString &APlik, int ANrStrony, int ADPI) const
{
    QSaveFile plik(APlik);
    if (!plik.open(QIODevice::WriteOnly))
        throw EBladPDF(QStringLiteral("Nie można zapisać pliku \"%1\": %2").arg(APlik, plik.errorString()));
    const QString ostrzezenie = ZapiszStrone(plik, ANrStrony, ADPI); // on failure QSaveFile drops what it wrote
    if (!plik.commit())
        throw EBladPDF(QStringLiteral("Nie można zapisać pliku \"%1\": %2").arg(APlik, plik.errorString()));
    return ostrzezenie;
}
