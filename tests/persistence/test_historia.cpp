/*
 * Checks the list of recently used files: its JSON file, written by ZapiszHistorie and read by
 * WczytajHistorie, and the functions that add, remove, pin and trim entries in place. Lists are
 * written in the tests as plain strings: Lista turns them into entries, the tested function
 * changes the list, and Opisy turns it back into strings with a star for pinned entries. One
 * comparison therefore covers content, order and pinning together.
 */
#include "errors/Wyjatki.h"
#include "persistence/THistoria.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The UTF-8 byte order mark, which stands before the JSON text in the file.
const QByteArray g_bom("\xEF\xBB\xBF");

std::shared_ptr<IHistoriaItem> Pozycja(const QString &AOpis, bool APrzypiety = false)
{
    auto p = std::make_shared<THistoriaItem>();
    // The name is the part after the last slash, so "/d/p1" gets the name "p1".
    p->UstawNazwe(AOpis.section(QLatin1Char('/'), -1));
    p->UstawOpis(AOpis);
    p->UstawPrzyklejony(APrzypiety);
    return p;
}

// "/d/p3*" is a pinned entry for /d/p3.
TListaHistorii Lista(const QStringList &AOpisy)
{
    TListaHistorii lista;
    for (const QString &o : AOpisy)
        lista.append(o.endsWith(QLatin1Char('*')) ? Pozycja(o.chopped(1), true) : Pozycja(o));
    return lista;
}

QStringList Opisy(const TListaHistorii &ALista)
{
    // Only the path and the pin are returned; a wrong name would not show here and has to be
    // checked separately.
    QStringList wynik;
    for (const auto &p : ALista)
        wynik << p->PodajOpis() + (p->CzyPrzyklejony() ? QStringLiteral("*") : QString());
    return wynik;
}

// /d/p1 ... /d/pN
QStringList Kolejne(int AOd, int ADo)
{
    // Both ends are included, so Kolejne(1, 14) gives fourteen paths; a start above the end gives
    // an empty list.
    QStringList wynik;
    for (int i = AOd; i <= ADo; ++i)
        wynik << QStringLiteral("/d/p%1").arg(i);
    return wynik;
}

TEST(Historia, FileHoldsTheListInOrderAndReadsBack)
{
    QTemporaryDir dom;
    const QString plik = dom.filePath(QStringLiteral("historia.cfz"));
    EXPECT_TRUE(WczytajHistorie(plik).isEmpty()) << "a missing file is an empty list";

    TListaHistorii lista = Lista({QStringLiteral("/dom/Plan piętra.wmr*"), QStringLiteral("/dom/a.jpg")});
    ZapiszHistorie(lista, plik);
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Comparing bytes fixes the order of the keys, the absence of spaces and the unescaped UTF-8
    // letters.
    EXPECT_EQ(
        f.readAll(),
        g_bom + QStringLiteral(
                    "[{\"nazwa\":\"Plan piętra.wmr\",\"opis\":\"/dom/Plan piętra.wmr\",\"przyklejony\":true},"
                    "{\"nazwa\":\"a.jpg\",\"opis\":\"/dom/a.jpg\",\"przyklejony\":false}]")
                    .toUtf8());
    const TListaHistorii wczytana = WczytajHistorie(plik);
    EXPECT_EQ(Opisy(wczytana), Opisy(lista));
    EXPECT_EQ(wczytana[0]->PodajNazwe(), QStringLiteral("Plan piętra.wmr"));

    // An empty list must still be saved as readable JSON, since a file with nothing after the mark
    // counts as damaged in the next test.
    ZapiszHistorie({}, plik);
    EXPECT_TRUE(WczytajHistorie(plik).isEmpty());
}

TEST(Historia, DamagedFilesAreErrors)
{
    // Each text breaks one rule: the top level must be an array, its items objects, all three keys
    // present and of the right type. The third text is a correct entry that merely lacks the array
    // around it, and null does not pass for false.
    const QByteArray zle[] = {
        "",
        "nie JSON",
        "{\"nazwa\":\"a\",\"opis\":\"b\",\"przyklejony\":false}",
        "[{\"nazwa\":\"a\",\"opis\":\"b\"}]",
        "[{\"nazwa\":\"a\",\"przyklejony\":false}]",
        "[{\"nazwa\":1,\"opis\":\"b\",\"przyklejony\":false}]",
        "[{\"nazwa\":\"a\",\"opis\":\"b\",\"przyklejony\":\"tak\"}]",
        "[{\"nazwa\":\"a\",\"opis\":\"b\",\"przyklejony\":null}]",
        "[7]",
    };
    QTemporaryDir dom;
    const QString plik = dom.filePath(QStringLiteral("historia.cfz"));
    for (const QByteArray &tresc : zle) {
        SCOPED_TRACE(tresc.toStdString());
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The mark is written properly, so the error can come only from the text after it.
        f.write(g_bom + tresc);
        f.close();
        EXPECT_THROW(WczytajHistorie(plik), EBlad);
    }
}

TEST(Historia, AddingMovesToTheTopAndRemovingIgnoresCase)
{
    struct TPrzypadek
    {
        const char *opis;
        QStringList przed;
        QString plik;
        QStringList po;
    };
    // The added path goes to index 0, even above pinned entries, and the others keep their order.
    // An entry already present moves with its pin. Only unpinned entries count towards the limit
    // of 15: "/x*" and p1 to p15 plus "/nowy" make 16 unpinned, so p15 goes and "/x*" stays.
    const TPrzypadek przypadki[] = {
        {"new file",
         {QStringLiteral("/a")},
         QStringLiteral("/d/Nowy.wmr"),
         {QStringLiteral("/d/Nowy.wmr"), QStringLiteral("/a")}},
        {"same file again",
         {QStringLiteral("/a"), QStringLiteral("/b")},
         QStringLiteral("/b"),
         {QStringLiteral("/b"), QStringLiteral("/a")}},
        {"case differs: a second entry",
         {QStringLiteral("/d/Plan.wmr")},
         QStringLiteral("/d/plan.wmr"),
         {QStringLiteral("/d/plan.wmr"), QStringLiteral("/d/Plan.wmr")}},
        {"pinned one goes above the other pinned",
         {QStringLiteral("/a*"), QStringLiteral("/b*"), QStringLiteral("/c")},
         QStringLiteral("/b"),
         {QStringLiteral("/b*"), QStringLiteral("/a*"), QStringLiteral("/c")}},
        {"sixteenth unpinned drops the oldest", QStringList{QStringLiteral("/x*")} + Kolejne(1, 15),
         QStringLiteral("/nowy"),
         QStringList{QStringLiteral("/nowy"), QStringLiteral("/x*")} + Kolejne(1, 14)},
        {"fifteen unpinned stay", Kolejne(1, 14), QStringLiteral("/nowy"),
         QStringList{QStringLiteral("/nowy")} + Kolejne(1, 14)},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        TListaHistorii lista = Lista(p.przed);
        DodajDoHistorii(lista, p.plik);
        EXPECT_EQ(Opisy(lista), p.po);
    }
    TListaHistorii lista = Lista({QStringLiteral("/d/plan.wmr")});
    // Adding compares letter case, so the list now holds two entries that differ only in "P" and
    // "p".
    DodajDoHistorii(lista, QStringLiteral("/d/Plan.wmr"));
    EXPECT_EQ(lista[0]->PodajNazwe(), QStringLiteral("Plan.wmr"));
    EXPECT_FALSE(lista[0]->CzyPrzyklejony());
    // Only ASCII letters fold: "Ł" and "ł" are different paths.
    lista.append(Pozycja(QStringLiteral("/Łódź/plan.wmr")));
    // Removal ignores ASCII case, so this one call takes out both spellings.
    UsunZHistorii(lista, QStringLiteral("/D/PLAN.WMR"));
    UsunZHistorii(lista, QStringLiteral("/łódź/plan.wmr"));
    EXPECT_EQ(Opisy(lista), QStringList{QStringLiteral("/Łódź/plan.wmr")});
}

TEST(Historia, PinningKeepsPinnedEntriesAtTheTop)
{
    struct TPrzypadek
    {
        const char *opis;
        QStringList przed;
        qsizetype indeks;
        // The expected return value: false when the index lies outside the list, which then stays
        // as it was.
        bool zmiana;
        QStringList po;
    };
    // Twelve entries at indexes 0 to 11, the first two pinned; index 9 is p10, and 12 is the first
    // index outside.
    const QStringList dwaPrzypiete =
        QStringList{QStringLiteral("/d/p1*"), QStringLiteral("/d/p2*")} + Kolejne(3, 12);
    // The call toggles the pin. A newly pinned entry moves up to just below the pinned ones, while
    // an unpinned one keeps its place. In the fourth row p0 to p14 are already 15 unpinned
    // entries, so "/x" becomes the sixteenth and is dropped at once, yet the call still returns
    // true.
    const TPrzypadek przypadki[] = {
        {"10th below two pinned goes to index 2", dwaPrzypiete, 9, true,
         QStringList{QStringLiteral("/d/p1*"), QStringLiteral("/d/p2*"), QStringLiteral("/d/p10*")} +
             Kolejne(3, 9) + Kolejne(11, 12)},
        {"only pinned above: stays", dwaPrzypiete, 2, true,
         QStringList{QStringLiteral("/d/p1*"), QStringLiteral("/d/p2*"), QStringLiteral("/d/p3*")} +
             Kolejne(4, 12)},
        {"unpinning stays in place", dwaPrzypiete, 0, true,
         QStringList{QStringLiteral("/d/p1"), QStringLiteral("/d/p2*")} + Kolejne(3, 12)},
        {"unpinned as the 16th is dropped",
         QStringList{QStringLiteral("/d/p0")} + Kolejne(1, 14) + QStringList{QStringLiteral("/x*")}, 15, true,
         QStringList{QStringLiteral("/d/p0")} + Kolejne(1, 14)},
        {"outside the list", dwaPrzypiete, 12, false, dwaPrzypiete},
        {"negative index", dwaPrzypiete, -1, false, dwaPrzypiete},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        TListaHistorii lista = Lista(p.przed);
        EXPECT_EQ(PrzypnijHistorie(lista, p.indeks), p.zmiana);
        EXPECT_EQ(Opisy(lista), p.po);
    }
}

TEST(Historia, TrimmingDropsUnpinnedFromTheSixteenthDown)
{
    // Pinned entries among the dropped ones stay.
    TListaHistorii lista = Lista(
        Kolejne(1, 15) + QStringList{QStringLiteral("/a"), QStringLiteral("/b*"), QStringLiteral("/c")});
    // Seventeen unpinned entries and one pinned: "/a" and "/c" are the sixteenth and seventeenth
    // unpinned and go.
    PrzytnijHistorie(lista);
    EXPECT_EQ(Opisy(lista), Kolejne(1, 15) + QStringList{QStringLiteral("/b*")});
    // Trimming again changes nothing: 15 unpinned entries and the pinned one make 16.
    PrzytnijHistorie(lista);
    EXPECT_EQ(lista.size(), 16);
}
} // namespace
