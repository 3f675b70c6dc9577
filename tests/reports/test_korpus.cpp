// Projects made by earlier releases open with the values they had when they
// were made. tests/data/wmr/<version>/ holds, for each release, projects saved
// by that release's program and the table its report command printed for each
// (<project>.csv, Polish desktop). Every later build opens them and prints the
// same quantities: a change in reading, rounding or measuring that moves a
// stored project's number shows here, not on a customer's bill.
//
// A new release adds its own folder: run build/tests/test_reports with
// WYMIARNIA_KORPUS=tests/data/wmr/<version> and the options
// --gtest_also_run_disabled_tests --gtest_filter='Korpus.DISABLED_ZbudujKorpus',
// and commit what it wrote. Folders of earlier releases are never rewritten.
#include "common/Fixtury.h"
#include "common/TestKontrolera.h"
#include "drawing/elements/TElementLinijka.h"
#include "pdf/WczytajStronePDF.h"
#include "reports/KomendaZestawienia.h"
#include "reports/ProjektRaportu.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringList>

#include <map>

namespace {

using namespace fixtury;

// The ± follows the program's current error model (docs/niepewnosc.md), which
// may be refined from release to release; the quantities themselves may not.
bool CzyKolumnaNiepewnosci(const QString &AKolumna)
{
    return AKolumna.startsWith(QStringLiteral("Niepewn"));
}

// A CSV of the report command read into rows of named cells. The corpus holds
// no name with a separator or a quote, so a plain split reads it.
std::vector<std::map<QString, QString>> Wiersze(const QByteArray &ACsv)
{
    QString tekst = QString::fromUtf8(ACsv);
    if (tekst.startsWith(QChar(0xFEFF)))
        tekst.remove(0, 1);
    const QStringList linie = tekst.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    std::vector<std::map<QString, QString>> wynik;
    if (linie.isEmpty())
        return wynik;
    const QStringList naglowek = linie.front().split(u';');
    for (qsizetype i = 1; i < linie.size(); ++i) {
        const QStringList komorki = linie[i].split(u';');
        std::map<QString, QString> wiersz;
        for (qsizetype j = 0; j < naglowek.size(); ++j)
            wiersz[naglowek[j]] = j < komorki.size() ? komorki[j] : QString();
        wynik.push_back(std::move(wiersz));
    }
    return wynik;
}

QByteArray TabelaProjektu(const QString &AProjekt, QString &OKomunikaty)
{
    QByteArray wyjscie;
    const int kod = UruchomZestawienie({QStringLiteral("--format"), QStringLiteral("csv"), AProjekt}, wyjscie,
                                       OKomunikaty);
    return kod == KodZestawieniaOk ? wyjscie : QByteArray();
}

class Korpus : public TestKontrolera
{
protected:
    // A drawing with lines and text, not one flat colour, so the picture's
    // coding matters as it does in a real project.
    QImage Rysunek(int AW, int AH) const
    {
        QImage obraz(AW, AH, QImage::Format_RGB32);
        obraz.fill(qRgb(246, 244, 236));
        QPainter p(&obraz);
        p.setPen(QPen(QColor(40, 40, 40), 4));
        p.drawRect(AW / 10, AH / 10, AW * 8 / 10, AH * 8 / 10);
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawLine(AW / 2, AH / 10, AW / 2, AH * 9 / 10);
        p.drawLine(AW / 10, AH / 2, AW / 2, AH / 2);
        p.drawText(AW / 5, AH / 3, QStringLiteral("Pokój 1"));
        p.drawText(AW * 3 / 5, AH / 3, QStringLiteral("Salon"));
        return obraz;
    }

    QString ZapiszRysunek(const QString &ANazwa, int AW, int AH)
    {
        const QString sciezka = pliki.filePath(ANazwa);
        EXPECT_TRUE(Rysunek(AW, AH).save(sciezka, nullptr, 85));
        return sciezka;
    }

    // Every kind of element in a calibrated root plan: rooms as polygons and
    // rectangles, openings of both kinds, a polyline, a ruler with its stated
    // length, an unused levelling ruler.
    void WszystkieRodzaje(TElementPlaszczyzna &APlan)
    {
        Dodaj<TElementWIelokat>(APlan,
                                {{100, 100}, {430, 100}, {430, 260}, {250, 260}, {250, 330}, {100, 330}})
            ->UstawNazwe(QStringLiteral("Salon w L"));
        Dodaj<TElementProstokat>(APlan, Prost(460, 100, 700, 330))->UstawNazwe(QStringLiteral("Kuchnia"));
        Otwor(APlan, Prost(480, 120, 540, 180))->UstawNazwe(QStringLiteral("Komin"));
        Otwor<TElementWIelokat>(APlan, {{120, 120}, {170, 120}, {145, 160}})
            ->UstawNazwe(QStringLiteral("Słup"));
        Dodaj<TElementProstaLamana>(APlan, {{100, 400}, {350, 400}, {350, 520}, {610, 560}})
            ->UstawNazwe(QStringLiteral("Cokół"));
        auto *linijka = Dodaj<TElementLinijka>(APlan, {{100, 600}, {700, 600}});
        linijka->UstawNazwe(QStringLiteral("Sprawdzenie skali"));
        linijka->UstawWymiarPodany(6.02);
        Dodaj<TElementLinijkaObrotowa>(APlan, {{720, 100}, {740, 500}}, std::uint8_t{1});
    }

    void Zapisz(const QString &AFolder, const QString &ANazwa)
    {
        const QString projekt = QDir(AFolder).filePath(ANazwa + QStringLiteral(".wmr"));
        QFile::remove(projekt);
        k.ZapiszProjekt(projekt);
        QString komunikaty;
        const QByteArray csv = TabelaProjektu(projekt, komunikaty);
        ASSERT_FALSE(csv.isEmpty()) << komunikaty.toStdString();
        QFile plik(QDir(AFolder).filePath(ANazwa + QStringLiteral(".csv")));
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly | QIODevice::Truncate));
        plik.write(csv);
    }
};

// Stands in for the page question: the first page at 100 dpi.
class TStronaPierwsza : public TPodajStrone
{
public:
    bool PokazModalnie() override
    {
        UstawDPI(100);
        return true;
    }
};

} // namespace

TEST_F(Korpus, KazdyProjektOtwieraSieZTymiSamymiIloscami)
{
    const QString korzen = QStringLiteral(WYMIARNIA_TEST_DATA "/wmr");
    QDirIterator it(korzen, {QStringLiteral("*.wmr")}, QDir::Files, QDirIterator::Subdirectories);
    int projektow = 0;
    while (it.hasNext()) {
        const QString projekt = it.next();
        SCOPED_TRACE(QDir(korzen).relativeFilePath(projekt).toStdString());
        ++projektow;
        QFile oczekiwany(projekt.chopped(4) + QStringLiteral(".csv"));
        ASSERT_TRUE(oczekiwany.open(QIODevice::ReadOnly));
        const auto maBy = Wiersze(oczekiwany.readAll());
        QString komunikaty;
        const auto jest = Wiersze(TabelaProjektu(projekt, komunikaty));
        ASSERT_EQ(jest.size(), maBy.size()) << komunikaty.toStdString();
        for (size_t i = 0; i < maBy.size(); ++i)
            for (const auto &[kolumna, wartosc] : maBy[i]) {
                if (CzyKolumnaNiepewnosci(kolumna))
                    continue;
                const auto komorka = jest[i].find(kolumna);
                ASSERT_NE(komorka, jest[i].end()) << "brak kolumny " << kolumna.toStdString();
                EXPECT_EQ(komorka->second.toStdString(), wartosc.toStdString())
                    << "wiersz " << i + 1 << ", kolumna " << kolumna.toStdString();
            }
    }
    // The folder of the release that started the corpus is always there.
    EXPECT_GE(projektow, 4);
}

TEST_F(Korpus, DISABLED_ZbudujKorpus)
{
    const QString folder = qEnvironmentVariable("WYMIARNIA_KORPUS");
    ASSERT_FALSE(folder.isEmpty()) << "WYMIARNIA_KORPUS names the folder to write";
    ASSERT_TRUE(QDir().mkpath(folder));

    // A JPEG photo's worth of drawing, 100 pixels to the metre, every kind of element.
    k.WczytajObraz(ZapiszRysunek(QStringLiteral("rzut.jpg"), 900, 700));
    Kalibruj(*k.PlanGlowny(), 800, 8, 600, 6);
    WszystkieRodzaje(*k.PlanGlowny());
    Zapisz(folder, QStringLiteral("rodzaje-jpg"));

    // A PNG with plans nested three deep, the first in perspective; rooms and
    // openings in each, a checked ruler in the deepest.
    k.WczytajObraz(ZapiszRysunek(QStringLiteral("rzut.png"), 1000, 800));
    TElementPlaszczyzna &root = *k.PlanGlowny();
    Kalibruj(root, 1000, 20, 800, 16);
    TElementPlaszczyzna *dom =
        PlanSkalibrowany(k, root, {{120, 740}, {160, 90}, {900, 130}, {940, 700}}, 12, 9);
    ASSERT_TRUE(dom);
    const TListaPunktow d = *dom->Przeksztalcenie().Punkty();
    const float dw = d[3].X, dh = d[0].Y;
    Dodaj<TElementProstokat>(*dom, Prost(0, 0, dw * 0.45f, dh * 0.5f))->UstawNazwe(QStringLiteral("Pokój 1"));
    Otwor(*dom, Prost(dw * 0.05f, dh * 0.05f, dw * 0.15f, dh * 0.12f))->UstawNazwe(QStringLiteral("Szacht"));
    Dodaj<TElementWIelokat>(*dom, {{dw * 0.5f, 0}, {dw, 0}, {dw, dh * 0.6f}, {dw * 0.5f, dh * 0.4f}})
        ->UstawNazwe(QStringLiteral("Salon"));
    TElementPlaszczyzna *kuchnia =
        PlanSkalibrowany(k, *dom, Prost(dw * 0.1f, dh * 0.55f, dw * 0.45f, dh * 0.95f), 4.2f, 3.6f);
    ASSERT_TRUE(kuchnia);
    const TListaPunktow ku = *kuchnia->Przeksztalcenie().Punkty();
    const float kw = ku[3].X, kh = ku[0].Y;
    Dodaj<TElementWIelokat>(*kuchnia, {{0, 0}, {kw * 0.6f, 0}, {kw * 0.6f, kh * 0.2f}, {0, kh * 0.2f}})
        ->UstawNazwe(QStringLiteral("Blat"));
    Otwor(*kuchnia, Prost(kw * 0.1f, kh * 0.05f, kw * 0.2f, kh * 0.15f))->UstawNazwe(QStringLiteral("Zlew"));
    TElementPlaszczyzna *spizarnia =
        PlanSkalibrowany(k, *kuchnia, Prost(kw * 0.6f, kh * 0.5f, kw * 0.95f, kh * 0.95f), 1.4f, 1.6f);
    ASSERT_TRUE(spizarnia);
    const TListaPunktow sp = *spizarnia->Przeksztalcenie().Punkty();
    Dodaj<TElementProstokat>(*spizarnia, Prost(0, 0, sp[3].X * 0.5f, sp[0].Y))
        ->UstawNazwe(QStringLiteral("Regał"));
    auto *sprawdzenie = Dodaj<TElementLinijka>(*spizarnia, {{0, sp[0].Y}, {sp[3].X, sp[0].Y}});
    sprawdzenie->UstawWymiarPodany(1.41);
    Dodaj<TElementProstaLamana>(*spizarnia, {{0, 0}, {sp[3].X, sp[0].Y * 0.5f}});
    Zapisz(folder, QStringLiteral("plany-zagniezdzone-png"));

    // The whole picture levelled by its levelling ruler, then measured.
    k.WczytajObraz(ZapiszRysunek(QStringLiteral("krzywy.jpg"), 900, 700));
    Kalibruj(*k.PlanGlowny(), 800, 8, 600, 6);
    WszystkieRodzaje(*k.PlanGlowny());
    auto *obrotowa =
        Dodaj<TElementLinijkaObrotowa>(*k.PlanGlowny(), {{100, 650}, {800, 620}}, std::uint8_t{0});
    k.ObrocWgLinijki(obrotowa);
    Dodaj<TElementWIelokat>(*k.PlanGlowny(), {{200, 420}, {500, 430}, {480, 560}, {210, 540}})
        ->UstawNazwe(QStringLiteral("Po poziomowaniu"));
    Zapisz(folder, QStringLiteral("poziomowany-jpg"));

    // One page of a PDF, imported as the program imports it.
    const QString pdf = pliki.filePath(QStringLiteral("rzut.pdf"));
    {
        QPdfWriter pisarz(pdf);
        pisarz.setPageSize(QPageSize(QPageSize::A5));
        pisarz.setPageOrientation(QPageLayout::Landscape);
        pisarz.setResolution(100);
        QPainter p(&pisarz);
        p.drawImage(QRect(0, 0, 800, 550), Rysunek(800, 550));
    }
    QString png;
    ASSERT_TRUE(WczytajStronePDF(
        pdf, [] { return std::make_unique<TStronaPierwsza>(); }, png));
    k.WczytajObraz(png);
    k.Obrazek()->UstawSciezke(pdf);
    Kalibruj(*k.PlanGlowny(), 700, 14, 500, 10);
    Dodaj<TElementProstokat>(*k.PlanGlowny(), Prost(90, 60, 400, 280))->UstawNazwe(QStringLiteral("Pokój 1"));
    Dodaj<TElementWIelokat>(*k.PlanGlowny(), {{420, 60}, {720, 60}, {720, 480}, {420, 480}})
        ->UstawNazwe(QStringLiteral("Salon"));
    Dodaj<TElementLinijka>(*k.PlanGlowny(), {{90, 500}, {720, 500}});
    Zapisz(folder, QStringLiteral("strona-pdf"));
    QFile::remove(png);
}
