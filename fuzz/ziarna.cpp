// Writes the seed corpus of every fuzz target with the program's own writers:
// ziarna <folder> makes <folder>/<target>/<seed> files.
#include "common/Fixtury.h"
#include "common/PlikiTestowe.h"
#include "drawing/elements/TElementLinijka.h"
#include "errors/TBugLogger.h"
#include "persistence/PlikiTekstowe.h"
#include "persistence/THistoria.h"
#include "persistence/THistoriaItem.h"
#include "persistence/TOpcjeWymiarni.h"
#include "persistence/TWmr.h"
#include "persistence/TZapisywaczStanu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointF>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
// Set once in main, before the first call of Ziarno, which builds every output path from it.
QString g_korzen;

// Makes the target's folder when needed and replaces a seed of the same name. A file that can't be
// opened or takes fewer bytes than given ends the program with status 1, so a run that returns 0
// got through every seed.
void Ziarno(const char *ACel, const QString &ANazwa, const QByteArray &ADane)
{
    const QString folder = g_korzen + QLatin1Char('/') + QString::fromLatin1(ACel);
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + ANazwa);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(ADane) != ADane.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
}

// A file that can't be opened gives an empty array, the same result as an empty file; callers pass
// it on unchecked.
QByteArray Czytaj(const QString &APlik)
{
    QFile f(APlik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// With APelny false the plan comes back as Plan made it; with true it gets several kinds of
// element, so that the saved state has an entry of each to read.
std::unique_ptr<TElementPlaszczyzna> Rysunek(bool APelny)
{
    using namespace fixtury;
    auto plan = Plan(10, 10);
    if (!APelny)
        return plan;
    Dodaj<TElementWIelokat>(*plan, {{10, 10}, {200, 20}, {150, 300}});
    Otwor(*plan, Prost(40, 40, 80, 80));
    Dodaj<TElementProstokat>(*plan, Prost(300, 300, 500, 450));
    Dodaj<TElementLinijka>(*plan, {{0, 0}, {100, 100}});
    Dodaj<TElementProstaLamana>(*plan, {{5, 5}, {50, 5}, {50, 70}, {90, 70}});
    return plan;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Status 2 means wrong usage, apart from the 1 that Ziarno exits with when writing fails.
    if (argc != 2) {
        std::fprintf(stderr, "usage: ziarna <folder>\n");
        return 2;
    }
    g_korzen = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir tmp;
    // Qt takes its temporary folder from TMPDIR on Unix, so temporary files made through it from
    // here on land in tmp and go away with it. tmp has to exist first.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));

    // Drawing states, and projects holding them with a tiny PNG and JPEG picture.
    for (bool pelny : {false, true}) {
        auto plan = Rysunek(pelny);
        // These bytes serve the plain seeds, the project and the framed parts alike.
        const QByteArray stan = QByteArray::fromStdString(TZapisywaczStanu::ZapiszTekst(plan->StanWidoku()));
        const QString nazwa = pelny ? QStringLiteral("pelny") : QStringLiteral("pusty");
        Ziarno("fuzz_stan", nazwa + QStringLiteral(".json"), stan);
        Ziarno("fuzz_stan", nazwa + QStringLiteral("-bom.json"), DodajBom(stan));
        for (TFormat format : {TFPNG, TFJPG}) {
            QImage obraz(8, 6, QImage::Format_RGB32);
            obraz.fill(Qt::white);
            const QString plikObrazu =
                tmp.filePath(format == TFJPG ? QStringLiteral("o.jpg") : QStringLiteral("o.png"));
            // No format is passed, so Qt picks it from the file name's suffix: the suffix chosen
            // above must agree with the format given to DodajObraz.
            obraz.save(plikObrazu);
            const QString projekt = tmp.filePath(QStringLiteral("p.wmr"));
            {
                // The inner block ends wmr's life before Czytaj opens the project. All four rounds
                // use the same path, so each must read its result back before the next.
                TWmr wmr;
                wmr.DodajObraz(plikObrazu, format);
                wmr.DodajPlik(stan);
                wmr.Zapisz(projekt);
            }
            Ziarno("fuzz_projekt",
                   nazwa + (format == TFJPG ? QStringLiteral("-jpg.wmr") : QStringLiteral("-png.wmr")),
                   Czytaj(projekt));
            // The same parts framed for the target that packs them itself: format,
            // state length, state, picture.
            QByteArray czesci(1, char(format == TFJPG ? 1 : 0));
            const auto dlugosc = quint32(stan.size());
            // Lowest byte first, whatever the machine's own order: a state of 300 bytes (0x12C)
            // gives 2C 01 00 00.
            for (int i = 0; i < 4; ++i)
                czesci.append(char((dlugosc >> (8 * i)) & 0xFF));
            // The picture needs no length, as it runs to the end: after a 300-byte state it starts
            // at offset 1 + 4 + 300 = 305.
            czesci += stan + Czytaj(plikObrazu);
            Ziarno("fuzz_projekt_zawartosc",
                   nazwa + (format == TFJPG ? QStringLiteral("-jpg") : QStringLiteral("-png")), czesci);
        }
    }

    TOpcjeWymiarni opcje(std::make_shared<TSerializerOpcji>());
    Ziarno("fuzz_opcje", QStringLiteral("domyslne"), opcje.ZwrocZserializowane());
    // The same object is changed from here on, so the default seed has to be written before this.
    opcje.UstawRysujCiagle(true);
    opcje.UstawWyswietlajSiatke(true);
    opcje.UstawCzcionka(4);
    Ziarno("fuzz_opcje", QStringLiteral("zmienione"), DodajBom(opcje.ZwrocZserializowane()));

    TListaHistorii historia;
    for (int i = 0; i < 3; ++i) {
        // A new object each round: the list is given pointers, and one shared object would show
        // the last name three times.
        auto p = std::make_shared<THistoriaItem>();
        p->UstawNazwe(QStringLiteral("/home/jan/projekty/dom %1.wmr").arg(i));
        p->UstawOpis(QStringLiteral("Dom jednorodzinny – parter"));
        // Only the middle entry has the flag set, so the seed holds both values.
        p->UstawPrzyklejony(i == 1);
        historia.append(p);
    }
    Ziarno("fuzz_historia", QStringLiteral("trzy"),
           DodajBom(QByteArray::fromStdString(TZapisywaczHistorii().Zapisz(historia).dump())));

    // A table of entries asking the library for gigabytes: refused as a
    // damaged project, also under the sanitizer.
    Ziarno("fuzz_projekt", QStringLiteral("ogromny-spis.wmr"), pliki_testowe::ArchiwumZOgromnymSpisem());

    TBWstepnyRaport raport =
        TBugLogger::GenerujRaport(EBlad(QStringLiteral("Błędny numer punktu")), TBTypBledu::TBTB_FatalCrash);
    raport.Opis = QStringLiteral("Kliknąłem „Zapisz”");
    raport.EMail = QStringLiteral("jan@example.com");
    const std::string linia = TBugLogger::DoLinii(raport);
    Ziarno("fuzz_kolejka_bledow", QStringLiteral("jeden"), QByteArray::fromStdString(linia + "\n"));
    // The same entry twice, first ended by CRLF and then by LF.
    Ziarno("fuzz_kolejka_bledow", QStringLiteral("dwa"),
           QByteArray::fromStdString(linia + "\r\n" + linia + "\n"));

    // The sample bill the estimating program's stand-in publishes.
    Ziarno("fuzz_przedmiar", QStringLiteral("przyklad.json"),
           Czytaj(QStringLiteral(WYMIARNIA_SOURCE_DIR "/data/przedmiar-przyklad.json")));
    Ziarno("fuzz_przedmiar", QStringLiteral("pusty"), QByteArrayLiteral("{}"));

    // Shapes for the fill: flags, colour, the area's corner, then the points
    // in fixed point (1/4 194 304 of a pixel from the image's middle) or as
    // raw doubles.
    const auto ksztalt = [](std::uint8_t AFlagi, std::uint32_t AKolor, const std::vector<QPointF> &APunkty) {
        QByteArray b(1, char(AFlagi));
        // Copied in the machine's own byte order, unlike the state length above.
        b.append(reinterpret_cast<const char *>(&AKolor), 4);
        b.append(char(8));
        b.append(char(8));
        // No count is written. After the 7 bytes of header a point takes 16 bytes as doubles or 8
        // in fixed point, so the triangle below makes 7 + 3 * 8 = 31 bytes.
        for (const QPointF &p : APunkty)
            if (AFlagi & 4) {
                const double xy[2] = {p.x(), p.y()};
                b.append(reinterpret_cast<const char *>(xy), sizeof xy);
            } else {
                // 32 is the middle, so x = 10 becomes -22 * 4194304 = -92274688. An int32 reaches
                // 512 pixels either way; a point further off, or a NaN, must go as doubles.
                const std::int32_t xy[2] = {std::int32_t((p.x() - 32) * 4194304.0),
                                            std::int32_t((p.y() - 32) * 4194304.0)};
                b.append(reinterpret_cast<const char *>(xy), sizeof xy);
            }
        return b;
    };
    Ziarno("fuzz_rasteryzator", QStringLiteral("trojkat"),
           ksztalt(0, 0x98C03020u, {{10.3, 12.7}, {50.6, 20.2}, {30.1, 55.9}}));
    // Two slivers, each 0.6 of a pixel high at x = 5 and narrowing to a point at x = 60.
    Ziarno("fuzz_rasteryzator", QStringLiteral("szczeliny"),
           ksztalt(1, 0xCCFFFFFFu, {{5, 20}, {60, 20.3}, {5, 20.6}, {5, 21.1}, {60, 21.2}, {5, 21.7}}));
    // Flags 3 leave bit 4 clear, so the points are still fixed point. The fourth one dents the
    // outline inwards.
    Ziarno("fuzz_rasteryzator", QStringLiteral("wielokat"),
           ksztalt(3, 0xFF2050A0u, {{10, 10}, {55, 12}, {50, 50}, {30, 30.5}, {12, 48}}));
    // Flag 4 is required here: only the raw doubles can carry the NaN.
    Ziarno("fuzz_rasteryzator", QStringLiteral("nan"),
           ksztalt(4, 0xFF000000u, {{10, 10}, {std::nan(""), 20}, {30, 30}}));
    return 0;
}
