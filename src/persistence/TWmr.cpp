#include "persistence/TWmr.h"

#include "persistence/NaglowekObrazu.h"
#include "persistence/PlikiRobocze.h"
#include "persistence/PlikiTekstowe.h"
#include "persistence/TPisarz7z.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <archive.h>
#include <archive_entry.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
const QString g_manifest = QStringLiteral("MANIFEST");
constexpr size_t g_blok = size_t(1) << 20;

QByteArray Natywnie(const QString &ASciezka)
{
    return QFile::encodeName(ASciezka);
}
QString OpisBledu(int ANumer)
{
    return OpisBleduSystemu(ANumer);
}

// A fresh name of 32 upper-case hexadecimal digits.
QString NazwaGuid()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

QString BladArchiwum(archive *AArchiwum)
{
    const char *opis = archive_error_string(AArchiwum);
    return opis ? QString::fromUtf8(opis) : QCoreApplication::translate("TWmr", "nieznany błąd archiwum");
}

QString Mib(qint64 ABajty)
{
    return QString::number(ABajty / (1 << 20));
}

// A table of entries the library cannot read. A damaged count or size in it
// makes the library try an absurd allocation, which it reports as a lack of
// memory; for the user that is a damaged project, not a full machine.
QString BladNaglowka(archive *AArchiwum)
{
    if (archive_errno(AArchiwum) == ENOMEM)
        return QCoreApplication::translate("TWmr", "spis zawartości archiwum jest błędny.");
    return QCoreApplication::translate("TWmr", "spis zawartości archiwum jest błędny (%1).")
        .arg(BladArchiwum(AArchiwum));
}

struct TUsunArchiwumCzytane
{
    void operator()(archive *A) const { archive_read_free(A); }
};
using TCzytnik = std::unique_ptr<archive, TUsunArchiwumCzytane>;

// Only the 7z reader: no other format, and nothing that writes to disk on its own. Every
// pass reads the same open file from its start: a project replaced under its name
// between two passes (another program saving it) is then still the one file it was.
TCzytnik OtworzDoCzytania(int AFd, const QString &APlik)
{
    TCzytnik czytnik(archive_read_new());
    if (!czytnik)
        throw EBladProjektu(QCoreApplication::translate("TWmr", "Brak pamięci na odczyt projektu."));
    archive_read_support_format_7zip(czytnik.get());
    if (::lseek(AFd, 0, SEEK_SET) != 0)
        throw EBladProjektu(QCoreApplication::translate("TWmr", "Nie można otworzyć projektu '%1': %2")
                                .arg(APlik, OpisBledu(errno)));
    if (archive_read_open_fd(czytnik.get(), AFd, g_blok) != ARCHIVE_OK) {
        if (archive_errno(czytnik.get()) == ENOMEM)
            throw EBladProjektu(QCoreApplication::translate("TWmr", "Projekt '%1' jest uszkodzony: %2")
                                    .arg(APlik, BladNaglowka(czytnik.get())));
        // The library's own words ("Unrecognized archive format") mean
        // nothing to a user: they follow ours as the detail.
        throw EBladProjektu(QCoreApplication::translate("TWmr",
                                                        "Nie można otworzyć projektu '%1': plik nie jest "
                                                        "projektem Wymiarni albo jest uszkodzony. "
                                                        "Szczegóły: %2")
                                .arg(APlik, BladArchiwum(czytnik.get())));
    }
    return czytnik;
}

// A name a manifest may use: one plain file name at the root of the archive.
bool CzyZwyklaNazwa(const QString &ANazwa)
{
    return !ANazwa.isEmpty() && ANazwa != QStringLiteral(".") && ANazwa != QStringLiteral("..") &&
           !ANazwa.contains(QLatin1Char('/')) && !ANazwa.contains(QLatin1Char('\\')) &&
           !ANazwa.contains(QChar(u'\0'));
}

bool CzyZwyklyPlik(archive_entry *AWpis)
{
    return archive_entry_filetype(AWpis) == AE_IFREG && archive_entry_hardlink(AWpis) == nullptr &&
           archive_entry_symlink(AWpis) == nullptr;
}

QString NazwaWpisu(archive_entry *AWpis)
{
    const char *nazwa = archive_entry_pathname_utf8(AWpis);
    if (!nazwa)
        nazwa = archive_entry_pathname(AWpis);
    return nazwa ? QString::fromUtf8(nazwa) : QString();
}

// Reads the current entry to its end, handing every block to AOdbiorca. Skipping an
// entry is never left to the library: in a compressed solid archive its skip loses track
// and the next entry reads as truncated; reading also lets every byte be counted.
EBladProjektu Uszkodzony(const QString &APlik, const QString &APowod)
{
    return EBladProjektu(
        QCoreApplication::translate("TWmr", "Projekt '%1' jest uszkodzony: %2").arg(APlik, APowod));
}

template <typename F> void CzytajWpis(archive *ACzytnik, const QString &APlik, F &&AOdbiorca)
{
    const void *blok = nullptr;
    size_t rozmiar = 0;
    la_int64_t offset = 0;
    int r;
    while ((r = archive_read_data_block(ACzytnik, &blok, &rozmiar, &offset)) == ARCHIVE_OK)
        AOdbiorca(static_cast<const char *>(blok), rozmiar, qint64(offset));
    if (r != ARCHIVE_EOF)
        throw Uszkodzony(APlik, BladArchiwum(ACzytnik));
}

struct TWpis
{
    QString nazwa;
    bool zwykly = false;
    // What the entry's first bytes say; only a picture entry has a size.
    TNaglowekObrazu naglowek;
    // A picture whose data ends before what its header promises.
    bool niepelny = false;
    // The bytes the entry holds, and its first ones (a BMP's header).
    qint64 rozmiar = 0;
    QByteArray poczatek;
};

QString NazwaRodzaju(const TNaglowekObrazu &ANaglowek)
{
    return ANaglowek.Rodzaj == TRO_Jpeg  ? QStringLiteral("JPEG")
           : ANaglowek.Rodzaj == TRO_Png ? QStringLiteral("PNG")
                                         : QStringLiteral("BMP");
}

// A picture header, metadata included, lies within this many first bytes.
constexpr qint64 g_najdluzszyNaglowek = qint64(4) << 20;

void ZapiszWszystko(int AFd, const char *ADane, size_t ADlugosc, qint64 AOffset, const QString &ASciezka)
{
    while (ADlugosc > 0) {
        const ssize_t n = ::pwrite(AFd, ADane, ADlugosc, AOffset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EBladProjektu(QCoreApplication::translate("TWmr", "Nie można zapisać pliku '%1': %2")
                                    .arg(ASciezka, OpisBledu(errno)));
        }
        ADane += n;
        ADlugosc -= size_t(n);
        AOffset += n;
    }
}

// One open file descriptor, closed when it goes out of scope. The close after writing
// can report lost data, so it goes through Zamknij, which raises.
class TDeskryptor
{
public:
    explicit TDeskryptor(int AFd = -1) : _fd(AFd) {}
    ~TDeskryptor()
    {
        if (_fd >= 0)
            ::close(_fd);
    }
    TDeskryptor(TDeskryptor &&AInny) noexcept : _fd(std::exchange(AInny._fd, -1)) {}
    TDeskryptor &operator=(TDeskryptor &&AInny) noexcept
    {
        if (this != &AInny) {
            if (_fd >= 0)
                ::close(_fd);
            _fd = std::exchange(AInny._fd, -1);
        }
        return *this;
    }
    TDeskryptor(const TDeskryptor &) = delete;
    TDeskryptor &operator=(const TDeskryptor &) = delete;

    int Fd() const { return _fd; }
    void Zamknij(const QString &ASciezka)
    {
        if (::close(std::exchange(_fd, -1)) != 0)
            throw EBladProjektu(QCoreApplication::translate("TWmr", "Nie można zapisać pliku '%1': %2")
                                    .arg(ASciezka, OpisBledu(errno)));
    }

private:
    int _fd;
};

// What one load of a project shares between its passes: the file, the bounds, and the
// count of bytes unpacked so far.
struct TOdczyt
{
    const QString &plik;
    const TLimityWmr &limity;
    int fd; // the project, opened once for every pass
    // Whatever the archive holds, this much unpacking is all a project may ask for.
    qint64 limitCalosci =
        limity.Manifest + qint64(std::max(1, limity.Arkusze)) * (limity.Dane + limity.Bitmapa);
    qint64 przeczytane = 0;

    EBladProjektu Uszkodzony(const QString &APowod) const { return ::Uszkodzony(plik, APowod); }
    EBladProjektu ZaDuzy(const QString &ACo, qint64 ALimit) const
    {
        return EBladProjektu(QCoreApplication::translate(
                                 "TWmr", "Projekt '%1' jest zbyt duży do rozpakowania: %2 przekracza %3 MiB.")
                                 .arg(plik, ACo, Mib(ALimit)));
    }
    void Policz(size_t ARozmiar)
    {
        przeczytane += qint64(ARozmiar);
        if (przeczytane > limitCalosci)
            throw ZaDuzy(QCoreApplication::translate("TWmr", "zawartość archiwum"), limitCalosci);
    }
};

// The archive's entries in order, and the manifest's text.
struct TSpis
{
    std::vector<TWpis> wpisy;
    QByteArray manifest;
};

// First pass: the list of entries and the manifest. Everything is read through (the
// manifest usually comes last) and counted, but only the manifest is kept.
TSpis SpiszWpisy(TOdczyt &AOdczyt)
{
    TSpis spis;
    std::optional<QByteArray> tekstManifestu;
    const TLimityWmr &limity = AOdczyt.limity;
    TCzytnik czytnik = OtworzDoCzytania(AOdczyt.fd, AOdczyt.plik);
    qint64 deklarowane = 0;
    archive_entry *wpis = nullptr;
    for (;;) {
        const int r = archive_read_next_header(czytnik.get(), &wpis);
        if (r == ARCHIVE_EOF)
            break;
        if (r < ARCHIVE_WARN)
            throw AOdczyt.Uszkodzony(BladNaglowka(czytnik.get()));
        TWpis opis{NazwaWpisu(wpis), CzyZwyklyPlik(wpis), {}, false, 0, {}};
        // Declared sizes are only a quick first refusal; the real count is below.
        if (archive_entry_size_is_set(wpis))
            deklarowane += std::max<qint64>(0, archive_entry_size(wpis));
        if (deklarowane > AOdczyt.limitCalosci)
            throw AOdczyt.ZaDuzy(QCoreApplication::translate("TWmr", "zawartość archiwum"),
                                 AOdczyt.limitCalosci);
        if (!tekstManifestu && opis.zwykly && opis.nazwa == g_manifest) {
            QByteArray tekst;
            CzytajWpis(czytnik.get(), AOdczyt.plik, [&](const char *ABlok, size_t ARozmiar, qint64 AOffset) {
                AOdczyt.Policz(ARozmiar);
                if (AOffset < 0 || AOffset + qint64(ARozmiar) > limity.Manifest)
                    throw AOdczyt.ZaDuzy(g_manifest, limity.Manifest);
                if (AOffset > tekst.size())
                    tekst.append(AOffset - tekst.size(), '\0');
                tekst.replace(AOffset, qsizetype(ARozmiar), ABlok, qsizetype(ARozmiar));
            });
            tekstManifestu = tekst;
        } else {
            // The first bytes tell a picture from anything else. Every entry stops
            // at the bound of its kind as soon as it passes it: a picture at what
            // its own header allows, anything else at the state's bound. Nothing
            // is written to disk in this pass.
            QByteArray poczatek;
            qint64 limit = limity.Dane;
            opis.naglowek.Stan = TNaglowekObrazu::ZaMalo;
            // Once the header is known, every byte goes through the check of what the
            // header promised: a picture that is not there is refused here, before it
            // is ever written to disk.
            std::optional<TKontrolaObrazu> kontrola;
            qint64 sprawdzone = 0;
            CzytajWpis(czytnik.get(), AOdczyt.plik, [&](const char *ABlok, size_t ARozmiar, qint64 AOffset) {
                AOdczyt.Policz(ARozmiar);
                opis.rozmiar = std::max(opis.rozmiar, AOffset + qint64(ARozmiar));
                if (opis.naglowek.Stan == TNaglowekObrazu::ZaMalo && AOffset == poczatek.size() &&
                    poczatek.size() < g_najdluzszyNaglowek) {
                    poczatek.append(ABlok, qsizetype(std::min<qint64>(
                                               qint64(ARozmiar), g_najdluzszyNaglowek - poczatek.size())));
                    opis.naglowek = CzytajNaglowekObrazu(poczatek.constData(), size_t(poczatek.size()));
                    if (opis.naglowek.Stan == TNaglowekObrazu::Gotowy) {
                        const QString powod = PowodOdmowyObrazu(
                            opis.naglowek,
                            QCoreApplication::translate("TWmr", "Obraz z projektu '%1'").arg(AOdczyt.plik));
                        if (!powod.isEmpty())
                            throw EBladProjektu(powod);
                        limit = std::min<qint64>(limity.Bitmapa, NajwiecejBajtowObrazu(opis.naglowek));
                        if (opis.naglowek.Rodzaj != TRO_Bmp)
                            kontrola.emplace(opis.naglowek);
                    }
                }
                if (kontrola) {
                    // Blocks come in order; a gap (a sparse entry) ends the check as damaged.
                    if (AOffset > sprawdzone)
                        opis.niepelny = true;
                    else if (AOffset + qint64(ARozmiar) > sprawdzone) {
                        kontrola->Dodaj(ABlok + (sprawdzone - AOffset),
                                        size_t(AOffset + qint64(ARozmiar) - sprawdzone));
                        sprawdzone = AOffset + qint64(ARozmiar);
                    }
                    if (kontrola->Zepsuty())
                        throw EBladProjektu(QCoreApplication::translate(
                                                "TWmr",
                                                "Obraz z projektu '%1' jest uszkodzony: plik %2 nie ma "
                                                "budowy, jaką zapowiada jego nagłówek.")
                                                .arg(AOdczyt.plik, NazwaRodzaju(opis.naglowek)));
                }
                if (AOffset < 0 || AOffset + qint64(ARozmiar) > limit) {
                    if (opis.naglowek.Stan == TNaglowekObrazu::Gotowy)
                        throw AOdczyt.ZaDuzy(QStringLiteral("obraz '%1'").arg(opis.nazwa), limit);
                    throw AOdczyt.Uszkodzony(
                        QCoreApplication::translate(
                            "TWmr", "plik '%1' przekracza %2 MiB i nie jest obrazem JPEG, PNG ani BMP.")
                            .arg(opis.nazwa, Mib(limit)));
                }
            });
            if (opis.naglowek.Stan == TNaglowekObrazu::ZaMalo)
                opis.naglowek.Stan =
                    poczatek.isEmpty() ? TNaglowekObrazu::NieObraz : TNaglowekObrazu::Uszkodzony;
            if (opis.naglowek.Rodzaj == TRO_Bmp)
                opis.poczatek = poczatek.left(64);
            if (kontrola && !kontrola->Kompletny())
                opis.niepelny = true;
        }
        spis.wpisy.push_back(opis);
    }
    if (!tekstManifestu)
        throw AOdczyt.Uszkodzony(QCoreApplication::translate("TWmr", "brak pliku MANIFEST."));
    spis.manifest = *tekstManifestu;
    return spis;
}

// What the manifest points at for one sheet, checked against the list of entries.
struct TManifestArkusza
{
    TOpisArkusza opis;
    QString nazwaDanych;
    QString nazwaBitmapy;
    size_t indeksDanych = 0;
    size_t indeksBitmapy = 0;
    TFormat format = TFPNG;
    qint64 limitBitmapy = 0;
};

// The manifest: the first sheet under the three keys every release reads, and, in
// projects of more sheets, every sheet listed again in order under "arkusze".
struct TManifest
{
    std::vector<TManifestArkusza> arkusze;
};

TManifest CzytajManifest(const TOdczyt &AOdczyt, const TSpis &ASpis)
{
    nlohmann::ordered_json manifest;
    try {
        manifest = nlohmann::ordered_json::parse(UsunBom(ASpis.manifest).toStdString());
    } catch (const nlohmann::json::exception &e) {
        throw AOdczyt.Uszkodzony(QCoreApplication::translate("TWmr", "MANIFEST nie jest poprawnym JSON (%1).")
                                     .arg(QString::fromUtf8(e.what())));
    }
    const auto tekst = [&](const nlohmann::ordered_json &AObiekt, const char *AKlucz) {
        if (!AObiekt.is_object() || !AObiekt.contains(AKlucz) || !AObiekt[AKlucz].is_string())
            throw AOdczyt.Uszkodzony(QCoreApplication::translate("TWmr", "w pliku MANIFEST brak tekstu '%1'.")
                                         .arg(QString::fromUtf8(AKlucz)));
        return QString::fromStdString(AObiekt[AKlucz].get<std::string>());
    };
    // Both names must be plain files at the root of this archive; the first entry of a
    // name counts. Whatever else the archive holds is never unpacked.
    const auto znajdz = [&](const QString &ANazwa) {
        if (!CzyZwyklaNazwa(ANazwa))
            throw AOdczyt.Uszkodzony(
                QCoreApplication::translate("TWmr", "MANIFEST wskazuje niedozwoloną nazwę pliku '%1'.")
                    .arg(ANazwa));
        for (size_t i = 0; i < ASpis.wpisy.size(); ++i)
            if (ASpis.wpisy[i].nazwa == ANazwa) {
                if (!ASpis.wpisy[i].zwykly)
                    throw AOdczyt.Uszkodzony(
                        QCoreApplication::translate(
                            "TWmr", "'%1' wskazany w pliku MANIFEST nie jest zwykłym plikiem.")
                            .arg(ANazwa));
                return i;
            }
        throw AOdczyt.Uszkodzony(
            QCoreApplication::translate("TWmr", "brak pliku '%1' wskazanego w pliku MANIFEST.").arg(ANazwa));
    };
    const auto arkusz = [&](const nlohmann::ordered_json &AObiekt) {
        TManifestArkusza wynik;
        wynik.nazwaDanych = tekst(AObiekt, "plikDanych");
        wynik.nazwaBitmapy = tekst(AObiekt, "plikBitmapy");
        if (!AObiekt.contains("formatBitmapy") || !AObiekt["formatBitmapy"].is_number_integer())
            throw AOdczyt.Uszkodzony(
                QCoreApplication::translate("TWmr", "w pliku MANIFEST brak liczby 'formatBitmapy'."));
        const auto format = AObiekt["formatBitmapy"].get<qint64>();
        if (format != TFPNG && format != TFJPG)
            throw AOdczyt.Uszkodzony(
                QCoreApplication::translate("TWmr", "nieznany format obrazu %1.").arg(format));
        wynik.format = TFormat(format);
        wynik.indeksDanych = znajdz(wynik.nazwaDanych);
        wynik.indeksBitmapy = znajdz(wynik.nazwaBitmapy);
        const TNaglowekObrazu &naglowek = ASpis.wpisy[wynik.indeksBitmapy].naglowek;
        const QString powod = PowodOdmowyObrazu(
            naglowek, QCoreApplication::translate("TWmr", "Obraz z projektu '%1'").arg(AOdczyt.plik));
        if (!powod.isEmpty())
            throw EBladProjektu(powod);
        // The same words as when the decoder finds it: the user sees one message for one fault.
        if (ASpis.wpisy[wynik.indeksBitmapy].niepelny)
            throw EBladProjektu(
                QCoreApplication::translate(
                    "TWmr", "Obraz z projektu '%1' jest uszkodzony: plik %2 urywa się przed końcem obrazu.")
                    .arg(AOdczyt.plik, NazwaRodzaju(naglowek)));
        wynik.limitBitmapy = std::min<qint64>(AOdczyt.limity.Bitmapa, NajwiecejBajtowObrazu(naglowek));
        return wynik;
    };
    TManifest wynik;
    wynik.arkusze.push_back(arkusz(manifest));
    if (!manifest.contains("arkusze"))
        return wynik;
    const nlohmann::ordered_json &lista = manifest["arkusze"];
    const auto zlaLista = [&] {
        return AOdczyt.Uszkodzony(
            QCoreApplication::translate("TWmr", "lista arkuszy w pliku MANIFEST jest błędna."));
    };
    if (!lista.is_array() || lista.empty())
        throw zlaLista();
    if (lista.size() > size_t(std::max(1, AOdczyt.limity.Arkusze)))
        throw AOdczyt.Uszkodzony(QCoreApplication::translate("TWmr", "projekt ma więcej niż %1 arkuszy.")
                                     .arg(AOdczyt.limity.Arkusze));
    std::vector<TManifestArkusza> arkusze;
    for (const nlohmann::ordered_json &pozycja : lista) {
        TManifestArkusza a = arkusz(pozycja);
        if (pozycja.contains("nazwa")) {
            if (!pozycja["nazwa"].is_string())
                throw zlaLista();
            a.opis.Nazwa = QString::fromStdString(pozycja["nazwa"].get<std::string>());
        }
        if (pozycja.contains("stronaPdf")) {
            if (!pozycja["stronaPdf"].is_number_integer() || pozycja["stronaPdf"].get<qint64>() < 0 ||
                pozycja["stronaPdf"].get<qint64>() > 1000000)
                throw zlaLista();
            a.opis.StronaPdf = int(pozycja["stronaPdf"].get<qint64>());
        }
        if (pozycja.contains("dpi")) {
            if (!pozycja["dpi"].is_number() || !(pozycja["dpi"].get<double>() >= 0) ||
                pozycja["dpi"].get<double>() > 100000)
                throw zlaLista();
            a.opis.Dpi = pozycja["dpi"].get<double>();
        }
        // Two sheets never share an entry: each owns its state and its picture.
        for (const TManifestArkusza &b : arkusze)
            if (b.indeksDanych == a.indeksDanych || b.indeksBitmapy == a.indeksBitmapy ||
                b.indeksDanych == a.indeksBitmapy || b.indeksBitmapy == a.indeksDanych)
                throw zlaLista();
        if (a.indeksDanych == a.indeksBitmapy)
            throw zlaLista();
        arkusze.push_back(std::move(a));
    }
    // The list starts with the sheet the three keys name, as older releases see it.
    if (arkusze.front().indeksDanych != wynik.arkusze.front().indeksDanych ||
        arkusze.front().indeksBitmapy != wynik.arkusze.front().indeksBitmapy ||
        arkusze.front().format != wynik.arkusze.front().format)
        throw zlaLista();
    wynik.arkusze = std::move(arkusze);
    return wynik;
}

// Where one entry goes when unpacked.
struct TCelRozpakowania
{
    QString sciezka;
    QString nazwa;
    qint64 limit;
};

// Second pass: unpacks the entries the manifest names to the given paths, counting
// what is actually read. Files it made stay behind on failure; the caller removes them.
void Rozpakuj(TOdczyt &AOdczyt, const TSpis &ASpis, const std::vector<std::vector<TCelRozpakowania>> &ACele)
{
    TCzytnik czytnik = OtworzDoCzytania(AOdczyt.fd, AOdczyt.plik);
    archive_entry *wpis = nullptr;
    size_t ostatni = 0;
    for (size_t i = 0; i < ACele.size(); ++i)
        if (!ACele[i].empty())
            ostatni = i;
    AOdczyt.przeczytane = 0;
    for (size_t i = 0; i <= ostatni; ++i) {
        const int r = archive_read_next_header(czytnik.get(), &wpis);
        if (r == ARCHIVE_EOF)
            throw AOdczyt.Uszkodzony(
                QCoreApplication::translate("TWmr", "archiwum zmieniło się w czasie odczytu."));
        if (r < ARCHIVE_WARN)
            throw AOdczyt.Uszkodzony(BladNaglowka(czytnik.get()));
        if (i >= ACele.size() || ACele[i].empty()) {
            CzytajWpis(czytnik.get(), AOdczyt.plik,
                       [&](const char *, size_t ARozmiar, qint64) { AOdczyt.Policz(ARozmiar); });
            continue;
        }
        if (!CzyZwyklyPlik(wpis) || NazwaWpisu(wpis) != ASpis.wpisy[i].nazwa)
            throw AOdczyt.Uszkodzony(
                QCoreApplication::translate("TWmr", "archiwum zmieniło się w czasie odczytu."));

        struct TCel
        {
            const TCelRozpakowania &cel;
            TDeskryptor fd;
        };
        std::vector<TCel> cele;
        for (const TCelRozpakowania &c : ACele[i]) {
            cele.push_back(
                {c, TDeskryptor(::open(Natywnie(c.sciezka).constData(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600))});
            if (cele.back().fd.Fd() < 0)
                throw EBladProjektu(QCoreApplication::translate("TWmr", "Nie można zapisać pliku '%1': %2")
                                        .arg(c.sciezka, OpisBledu(errno)));
        }
        CzytajWpis(czytnik.get(), AOdczyt.plik, [&](const char *ABlok, size_t ARozmiar, qint64 AOffset) {
            AOdczyt.Policz(ARozmiar);
            for (auto &c : cele) {
                if (AOffset < 0 || AOffset + qint64(ARozmiar) > c.cel.limit)
                    throw AOdczyt.ZaDuzy(QStringLiteral("'%1'").arg(c.cel.nazwa), c.cel.limit);
                ZapiszWszystko(c.fd.Fd(), ABlok, ARozmiar, AOffset, c.cel.sciezka);
            }
        });
        for (auto &c : cele)
            c.fd.Zamknij(c.cel.sciezka);
    }
}

} // namespace

TWmr::TWmr(const TLimityWmr &ALimity, const QString &AFolderBazowy) : _limity(ALimity)
{
    const QString baza = AFolderBazowy.isEmpty() ? QDir::tempPath() : AFolderBazowy;
    for (int proba = 0; proba < 100; ++proba) {
        // Our own prefix: the start-up sweep of leftovers touches nothing else there.
        const QString folder = baza + QLatin1Char('/') + PrefiksFolderuRoboczego() + NazwaGuid();
        if (::mkdir(Natywnie(folder).constData(), 0700) == 0) {
            // Held for the object's whole life, so another instance's sweep leaves it alone.
            const int fd =
                ::open(Natywnie(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0 && ZablokujUtworzony(fd, folder)) {
                _tempDir = folder;
                _folderFd = fd;
                return;
            }
            const int blad = errno;
            // Gone before it was held: another instance's start-up sweep took
            // it for a leftover in that instant. A new name is tried.
            if (fd >= 0)
                ::close(fd);
            else if (blad != ENOENT)
                throw EBladProjektu(
                    QCoreApplication::translate("TWmr", "Nie można utworzyć katalogu roboczego '%1': %2")
                        .arg(folder, OpisBledu(blad)));
            continue;
        }
        if (errno != EEXIST)
            throw EBladProjektu(
                QCoreApplication::translate("TWmr", "Nie można utworzyć katalogu roboczego '%1': %2")
                    .arg(folder, OpisBledu(errno)));
    }
    throw EBladProjektu(
        QCoreApplication::translate("TWmr", "Nie można utworzyć katalogu roboczego w '%1'.").arg(baza));
}

TWmr::~TWmr()
{
    if (_bitmapaFd >= 0)
        ::close(_bitmapaFd);
    for (const TDalszyArkusz &a : _dalsze)
        ::close(a.Fd);
    // Removed before the lock goes, so no sweep ever sees it unheld.
    if (!_tempDir.isEmpty())
        QDir(_tempDir).removeRecursively();
    if (_folderFd >= 0)
        ::close(_folderFd);
}

namespace {

// The picture file a project is written from, checked (a known format, a
// regular file) and held by a descriptor of the project's own.
int WlasnyDeskryptorObrazu(int AFdBitmapy, TFormat AFormat, const QString &AOpis)
{
    if (AFormat != TFPNG && AFormat != TFJPG)
        throw EBladProjektu(
            QCoreApplication::translate("TWmr", "Nieznany format obrazu %1.").arg(int(AFormat)));
    struct stat info
    {
    };
    if (AFdBitmapy < 0 || ::fstat(AFdBitmapy, &info) != 0 || !S_ISREG(info.st_mode))
        throw EBladProjektu(
            QCoreApplication::translate("TWmr", "Nie można odczytać obrazu '%1': to nie jest zwykły plik.")
                .arg(AOpis));
    const int fd = ::fcntl(AFdBitmapy, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        throw EBladProjektu(QCoreApplication::translate("TWmr", "Nie można odczytać obrazu '%1': %2")
                                .arg(AOpis, OpisBledu(errno)));
    return fd;
}

} // namespace

void TWmr::DodajObraz(const QString &ASciezkaDoBitmapy, TFormat AFormat)
{
    if (AFormat != TFPNG && AFormat != TFJPG)
        throw EBladProjektu(
            QCoreApplication::translate("TWmr", "Nieznany format obrazu %1.").arg(int(AFormat)));
    const int fd = ::open(Natywnie(ASciezkaDoBitmapy).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EBladProjektu(QCoreApplication::translate("TWmr", "Nie można odczytać obrazu '%1': %2")
                                .arg(ASciezkaDoBitmapy, OpisBledu(errno)));
    try {
        DodajObraz(fd, AFormat, ASciezkaDoBitmapy);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void TWmr::DodajObraz(int AFdBitmapy, TFormat AFormat, const QString &AOpis)
{
    const int fd = WlasnyDeskryptorObrazu(AFdBitmapy, AFormat, AOpis);
    if (_bitmapaFd >= 0)
        ::close(_bitmapaFd);
    _bitmapaFd = fd;
    // Nothing is copied: the archive is written straight from the picture file.
    _plikZBitmapa = NazwaGuid() + (AFormat == TFJPG ? QStringLiteral(".jpg") : QStringLiteral(".png"));
    _formatBitmapy = AFormat;
}

void TWmr::DodajPlik(const QByteArray &ADane)
{
    do
        _plikZDanymi = NazwaGuid();
    while (_plikZDanymi + QStringLiteral(".png") == _plikZBitmapa ||
           _plikZDanymi + QStringLiteral(".jpg") == _plikZBitmapa);
    _dane = DodajBom(ADane);
}

void TWmr::DodajArkusz(int AFdBitmapy, TFormat AFormat, const QString &AOpisPliku, const QByteArray &ADane,
                       const TOpisArkusza &AOpis)
{
    const int fd = WlasnyDeskryptorObrazu(AFdBitmapy, AFormat, AOpisPliku);
    TDalszyArkusz a;
    a.Fd = fd;
    a.Format = AFormat;
    // Fresh names, like the first sheet's: nothing in them tells one sheet from another.
    a.PlikBitmapy = NazwaGuid() + (AFormat == TFJPG ? QStringLiteral(".jpg") : QStringLiteral(".png"));
    a.PlikDanych = NazwaGuid();
    a.Dane = DodajBom(ADane);
    a.Opis = AOpis;
    _dalsze.push_back(std::move(a));
}

void TWmr::Zapisz(const QString &ANazwa)
{
    if (_bitmapaFd < 0 || _plikZDanymi.isEmpty())
        throw EBladProjektu(
            QCoreApplication::translate("TWmr", "Projekt do zapisu nie ma obrazu albo danych."));
    struct stat info
    {
    };
    if (::fstat(_bitmapaFd, &info) != 0)
        throw EBladProjektu(
            QCoreApplication::translate("TWmr", "Nie można odczytać obrazu: %1").arg(OpisBledu(errno)));
    const qint64 rozmiarObrazu = info.st_size;

    nlohmann::ordered_json manifest;
    manifest["plikDanych"] = _plikZDanymi.toStdString();
    manifest["plikBitmapy"] = _plikZBitmapa.toStdString();
    manifest["formatBitmapy"] = int(_formatBitmapy);
    // A project of one sheet with nothing to say of it has the manifest it always had,
    // byte for byte; more sheets are listed, the first again, under a key older
    // releases do not read: they open the first sheet.
    if (!_dalsze.empty() || !_opisPierwszego.CzyPusty()) {
        const auto pozycja = [](const QString &ADane, const QString &ABitmapa, TFormat AFormat,
                                const TOpisArkusza &AOpis) {
            nlohmann::ordered_json p;
            if (!AOpis.Nazwa.isEmpty())
                p["nazwa"] = AOpis.Nazwa.toStdString();
            p["plikDanych"] = ADane.toStdString();
            p["plikBitmapy"] = ABitmapa.toStdString();
            p["formatBitmapy"] = int(AFormat);
            if (AOpis.StronaPdf > 0)
                p["stronaPdf"] = AOpis.StronaPdf;
            if (AOpis.Dpi > 0)
                p["dpi"] = AOpis.Dpi;
            return p;
        };
        nlohmann::ordered_json lista = nlohmann::ordered_json::array();
        lista.push_back(pozycja(_plikZDanymi, _plikZBitmapa, _formatBitmapy, _opisPierwszego));
        for (const TDalszyArkusz &a : _dalsze)
            lista.push_back(pozycja(a.PlikDanych, a.PlikBitmapy, a.Format, a.Opis));
        manifest["arkusze"] = std::move(lista);
    }
    const QByteArray tekstManifestu = DodajBom(QByteArray::fromStdString(manifest.dump()));

    QString tymczasowy;
    const int fd = UtworzPlikObok(ANazwa, tymczasowy);
    try {
        // Pictures are compressed already and the state is small: storing without
        // compression makes a save cost about as much as copying the picture.
        TPisarz7z pisarz(fd, ANazwa);
        pisarz.DodajWpis(_plikZDanymi, _dane);
        pisarz.DodajWpis(_plikZBitmapa, _bitmapaFd, rozmiarObrazu);
        for (const TDalszyArkusz &a : _dalsze) {
            struct stat infoArkusza
            {
            };
            if (::fstat(a.Fd, &infoArkusza) != 0)
                throw EBladProjektu(QCoreApplication::translate("TWmr", "Nie można odczytać obrazu: %1")
                                        .arg(OpisBledu(errno)));
            pisarz.DodajWpis(a.PlikDanych, a.Dane);
            pisarz.DodajWpis(a.PlikBitmapy, a.Fd, infoArkusza.st_size);
        }
        pisarz.DodajWpis(g_manifest, tekstManifestu);
        pisarz.Zakoncz();
    } catch (...) {
        PorzucPlikObok(fd, tymczasowy);
        throw;
    }
    ZakonczPlikObok(fd, tymczasowy, ANazwa);
}

void TWmr::Wczytaj(const QString &APlik, QString &ODane, QString &OBitmapa, TFormat &OFormat, bool ABezObrazu)
{
    ODane.clear();
    _arkusze.clear();
    OBitmapa.clear();
    OFormat = TFPNG;
    TDeskryptor plik(::open(Natywnie(APlik).constData(), O_RDONLY | O_CLOEXEC));
    struct stat info
    {
    };
    if (plik.Fd() < 0)
        throw EBladProjektu(QCoreApplication::translate("TWmr", "Nie można otworzyć projektu '%1': %2")
                                .arg(APlik, OpisBledu(errno)));
    // A pipe or a device would never end or could not be read twice.
    if (::fstat(plik.Fd(), &info) != 0 || !S_ISREG(info.st_mode))
        throw EBladProjektu(
            QCoreApplication::translate("TWmr", "Nie można otworzyć projektu '%1': to nie jest zwykły plik.")
                .arg(APlik));
    TOdczyt odczyt{APlik, _limity, plik.Fd()};
    // An allocation refused on the way (a damaged size asks for an absurd
    // amount, or memory is short) fails the reading, not the program.
    TSpis spis;
    TManifest manifest;
    try {
        spis = SpiszWpisy(odczyt);
        if (MiedzyPrzejsciami)
            MiedzyPrzejsciami();
        manifest = CzytajManifest(odczyt, spis);
    } catch (const std::bad_alloc &) {
        throw EBladProjektu(QCoreApplication::translate("TWmr", "Brak pamięci na odczyt projektu."));
    }
    if (ABezObrazu) {
        // Whether the rows of a BMP are all there is otherwise found out when it
        // is decoded, with the same words.
        for (const TManifestArkusza &m : manifest.arkusze) {
            const TWpis &obraz = spis.wpisy[m.indeksBitmapy];
            if (obraz.naglowek.Rodzaj == TRO_Bmp &&
                !CzyBmpKompletny(obraz.poczatek.constData(), size_t(obraz.poczatek.size()), obraz.naglowek,
                                 obraz.rozmiar))
                throw EBladProjektu(
                    QCoreApplication::translate("TWmr", "Obraz z projektu '%1' jest uszkodzony: plik "
                                                        "BMP jest krótszy, niż zapowiada jego nagłówek.")
                        .arg(APlik));
        }
    }

    // Our own names inside our own folder: nothing in the archive decides where a file goes.
    std::vector<TArkuszWmr> arkusze;
    std::vector<std::vector<TCelRozpakowania>> cele(spis.wpisy.size());
    for (size_t i = 0; i < manifest.arkusze.size(); ++i) {
        const TManifestArkusza &m = manifest.arkusze[i];
        const QString przyrostek = i == 0 ? QString() : QStringLiteral("-%1").arg(i + 1);
        TArkuszWmr a;
        a.Opis = m.opis;
        a.Format = m.format;
        a.Dane = _tempDir + QStringLiteral("/dane") + przyrostek + QStringLiteral(".json");
        // Without pictures only the states are unpacked.
        if (!ABezObrazu)
            a.Bitmapa = _tempDir + QStringLiteral("/obraz") + przyrostek +
                        (m.format == TFJPG ? QStringLiteral(".jpg") : QStringLiteral(".png"));
        cele[m.indeksDanych].push_back({a.Dane, m.nazwaDanych, _limity.Dane});
        if (!ABezObrazu)
            cele[m.indeksBitmapy].push_back({a.Bitmapa, m.nazwaBitmapy, m.limitBitmapy});
        arkusze.push_back(std::move(a));
    }
    try {
        Rozpakuj(odczyt, spis, cele);
    } catch (...) {
        // A failed load leaves the working folder empty.
        for (const TArkuszWmr &a : arkusze) {
            QFile::remove(a.Dane);
            if (!a.Bitmapa.isEmpty())
                QFile::remove(a.Bitmapa);
        }
        try {
            throw;
        } catch (const std::bad_alloc &) {
            throw EBladProjektu(QCoreApplication::translate("TWmr", "Brak pamięci na odczyt projektu."));
        }
    }

    ODane = arkusze.front().Dane;
    OBitmapa = arkusze.front().Bitmapa;
    OFormat = arkusze.front().Format;
    _arkusze = std::move(arkusze);
}
