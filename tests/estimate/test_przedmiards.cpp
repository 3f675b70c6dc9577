// The bill grid's model: columns, captions, cells and alignments, and what a
// new, cleared or unreadable bill does to the rows shown.
#include "common/KomunikatBledu.h"
#include "estimate/bill/TJSON2Przedmiar.h"
#include "estimate/bill/TPrzedmiarDS.h"

#include <gtest/gtest.h>

namespace {

// A position with one set of one line: the estimate row, the position, the line
// and the set's total.
const char *const g_przedmiar =
    R"({"dzieci":[{"Typ":"P","Lp":"1","Podstawa":"KNR 2-02","Opis":"Tynki","Ident":5,"Obmiary":[)"
    R"({"Ident":6,"Opis":"","linie":[{"Podstawa":"pokój","Lin":"3*4","Wartosc":"12,00","JM":"m2","Ident":7}],)"
    R"("JM":"m2","Razem":"12,00"}],"dzieci":[]}]})";

QString Tekst(const TPrzedmiarDS &ADS, int AWiersz, int AKolumna)
{
    return ADS.data(ADS.index(AWiersz, AKolumna)).toString();
}

Qt::Alignment Wyrownanie(const TPrzedmiarDS &ADS, int AWiersz, int AKolumna)
{
    return Qt::Alignment(ADS.data(ADS.index(AWiersz, AKolumna), Qt::TextAlignmentRole).toInt()) &
           Qt::AlignHorizontal_Mask;
}

} // namespace

TEST(PrzedmiarDS, KolumnyNaglowkiIWyrownania)
{
    TPrzedmiarDS ds;
    EXPECT_EQ(ds.rowCount(), 0);
    EXPECT_EQ(ds.columnCount(), 5);
    ds.Wczytaj(QString::fromUtf8(g_przedmiar));
    ASSERT_EQ(ds.rowCount(), 4);

    struct TKolumna
    {
        const char *Naglowek;
        Qt::Alignment Zwykle;
    };
    const TKolumna kolumny[] = {{"Lp", Qt::AlignRight},
                                {"Podstawa", Qt::AlignLeft},
                                {"Opis", Qt::AlignLeft},
                                {"j.m.", Qt::AlignHCenter},
                                {"Wartość", Qt::AlignRight}};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ds.headerData(k, Qt::Horizontal).toString(), QString::fromUtf8(kolumny[k].Naglowek));
        for (int w = 0; w < ds.rowCount(); ++w) {
            // Only "Opis" of a total moves, to the right, under the values it sums.
            const bool razem = k == TKP_Opis && ds.Wiersze()[static_cast<size_t>(w)]->Typ() == TW_ObmiarRazem;
            EXPECT_EQ(Wyrownanie(ds, w, k), razem ? Qt::AlignRight : kolumny[k].Zwykle) << "wiersz " << w;
        }
    }

    // The estimate row shows its text under "Opis"; a total its text, unit and value.
    EXPECT_EQ(Tekst(ds, 0, TKP_Opis), QStringLiteral("Kosztorys"));
    EXPECT_EQ(Tekst(ds, 0, TKP_Lp), QString());
    EXPECT_EQ(Tekst(ds, 2, TKP_Podstawa), QStringLiteral("pokój"));
    EXPECT_EQ(Tekst(ds, 3, TKP_Opis), QStringLiteral("RAZEM"));
    EXPECT_EQ(Tekst(ds, 3, TKP_JM), QStringLiteral("m2"));
    EXPECT_EQ(Tekst(ds, 3, TKP_Wartosc), QStringLiteral("12,00"));

    EXPECT_EQ(ds.WyrownanieOpisu(3) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    for (int poza : {-1, 4, 1000})
        EXPECT_EQ(ds.WyrownanieOpisu(poza) & Qt::AlignHorizontal_Mask, Qt::AlignLeft) << poza;
    EXPECT_FALSE(ds.data(ds.index(4, 0)).isValid());
    EXPECT_FALSE(ds.flags(ds.index(1, 1)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(ds.flags(ds.index(1, 1)).testFlag(Qt::ItemIsSelectable));
}

TEST(PrzedmiarDS, NowyWyczyszczonyINieczytelnyPrzedmiar)
{
    TPrzedmiarDS ds;
    int resety = 0;
    QObject::connect(&ds, &QAbstractItemModel::modelReset, [&resety] { ++resety; });
    ds.Wczytaj(QString::fromUtf8(g_przedmiar));
    const TWiersze pokazane = ds.Wiersze();
    ASSERT_EQ(pokazane.size(), 4u);

    // Damaged or hostile bills: an error, and the rows, shared row objects
    // included, stay exactly as they were; views are not told of any change.
    const QString zle[] = {QStringLiteral("{\"dzieci\":["), QStringLiteral("{}"),
                           QStringLiteral("{\"dzieci\":[{\"Typ\":\"P\"}]}"), QString(300, QLatin1Char('['))};
    for (const QString &json : zle) {
        SCOPED_TRACE(json.toStdString());
        EXPECT_FALSE(KomunikatBledu<EBladPrzedmiaru>([&] { ds.Wczytaj(json); }).isEmpty());
        EXPECT_EQ(ds.Wiersze(), pokazane);
    }
    EXPECT_EQ(resety, 1);

    ds.WyczyscWiersze();
    EXPECT_EQ(ds.rowCount(), 0);
    ds.UstawWiersze(TJSON2Przedmiar(QStringLiteral("{\"dzieci\":[]}")).ZwrocWiersze());
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(Tekst(ds, 0, TKP_Opis), QStringLiteral("Kosztorys"));
    EXPECT_EQ(resety, 3);
}

// A description of megabytes (a valid bill may carry one) is shown shortened:
// the grid measures every row it shows, and measuring that text held the
// window for a minute. The tooltip holds the text; short cells have none.
TEST(PrzedmiarDS, DlugiOpisPokazanySkrocony)
{
    const QString dlugi = QStringLiteral("Tynk ") + QString(3 << 20, QLatin1Char('x'));
    const QString wieleLinii = QStringLiteral("linia\n").repeated(50);
    QString bill = QString::fromUtf8(g_przedmiar);
    bill.replace(QStringLiteral("\"Tynki\""), QLatin1Char('"') + dlugi + QLatin1Char('"'));
    bill.replace(
        QStringLiteral("\"pokój\""),
        QStringLiteral("\"%1\"").arg(QString(wieleLinii).replace(QLatin1Char('\n'), QStringLiteral("\\n"))));
    TPrzedmiarDS ds;
    ds.Wczytaj(bill);
    const QString opis = Tekst(ds, 1, TKP_Opis);
    EXPECT_EQ(opis.size(), TPrzedmiarDS::NajdluzszyTekstKomorki + 1);
    EXPECT_TRUE(opis.startsWith(QStringLiteral("Tynk xxx")));
    EXPECT_EQ(opis.back(), QChar(0x2026));
    const QString podpowiedz = ds.data(ds.index(1, TKP_Opis), Qt::ToolTipRole).toString();
    EXPECT_EQ(podpowiedz.left(TPrzedmiarDS::NajdluzszaPodpowiedz),
              dlugi.left(TPrzedmiarDS::NajdluzszaPodpowiedz));

    const QString linie = Tekst(ds, 2, TKP_Podstawa);
    EXPECT_EQ(linie.count(QLatin1Char('\n')), TPrzedmiarDS::NajwiecejLiniiKomorki - 1);
    EXPECT_EQ(ds.data(ds.index(2, TKP_Podstawa), Qt::ToolTipRole).toString(), wieleLinii);
    // Short cells are shown whole, without a tooltip.
    EXPECT_EQ(Tekst(ds, 3, TKP_Opis), QStringLiteral("RAZEM"));
    EXPECT_FALSE(ds.data(ds.index(3, TKP_Opis), Qt::ToolTipRole).isValid());
}
