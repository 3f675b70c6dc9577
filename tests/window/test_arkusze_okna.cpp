// The help's section on drawing sets followed in the real window with real
// input: a PDF of three pages opened with "wszystkie" in the page question's
// field of sheets, the first sheet calibrated by "Skala rysunku..." at 1:100,
// a room measured with "Prostokąt", the second sheet shown by a click on its
// tab, the set exported. The room is drawn on the page at a known size in
// points, so its area is known from the paper alone.
// Needs an X server: ctest runs it under xvfb-run on the xcb platform.
#include "OknoXcb.h"

#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "reports/Eksport.h"

#include <QFile>
#include <QTabBar>

#include <cmath>

namespace {

// A4 landscape (842 x 595 pt), on each page a room of 400 x 300 pt with its
// lower left corner at (100, 100) pt, as a vector drawing.
QByteArray ZestawPDF()
{
    QList<QByteArray> obiekty;
    obiekty << "<</Type/Catalog/Pages 2 0 R>>" << QByteArray()
            << "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>";
    QByteArray dzieci;
    for (int n = 1; n <= 3; ++n) {
        const QByteArray tresc =
            "2 w 100 100 m 500 100 l 500 400 l 100 400 l h S BT /F1 24 Tf 100 500 Td (Rzut " +
            QByteArray::number(n) + "  1:100) Tj ET";
        obiekty << "<</Length " + QByteArray::number(tresc.size()) + ">>stream\n" + tresc + "\nendstream";
        const int nrTresci = int(obiekty.size());
        obiekty << "<</Type/Page/Parent 2 0 R/MediaBox[0 0 842 595]/Contents " +
                       QByteArray::number(nrTresci) + " 0 R/Resources<</Font<</F1 3 0 R>>>>>>";
        dzieci += QByteArray::number(obiekty.size()) + " 0 R ";
    }
    obiekty[1] = "<</Type/Pages/Kids[" + dzieci + "]/Count 3>>";
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> miejsca;
    for (qsizetype i = 0; i < obiekty.size(); ++i) {
        miejsca << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + obiekty[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(obiekty.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype m : miejsca)
        pdf += QByteArray::number(m).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer<</Size " + QByteArray::number(obiekty.size() + 1) + "/Root 1 0 R>>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

class ArkuszeOkna : public TestOknaXcb
{
protected:
    ArkuszeOkna() : TestOknaXcb(QSize(1800, 1100)) {}
};

TEST_F(ArkuszeOkna, ZestawPDFSkalaPomiarPrzelaczenieEksport)
{
    const QString pdf = dane.filePath(QStringLiteral("zestaw.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ZestawPDF());
    }
    TKontrolerStanu &k = *okno->Kontroler();

    // 1. "Wczytaj..." the PDF; in the page question "wszystkie" goes into
    // "Strony jako arkusze" (after the page and the resolution), 300 DPI stays.
    QProcess::startDetached(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("sleep 1.5 && xdotool key Tab Tab && xdotool type "
                                              "wszystkie && sleep 0.3 && xdotool key Return")});
    ASSERT_TRUE(okno->Presenter()->Otworz(pdf, false));
    ASSERT_EQ(k.LiczbaArkuszy(), 3);
    auto *karty = okno->findChild<QTabBar *>(QStringLiteral("arkusze"));
    ASSERT_NE(karty, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(karty->isVisible(), 3000);
    EXPECT_EQ(karty->count(), 3);
    EXPECT_EQ(karty->tabText(2), QStringLiteral("Strona 3"));

    // 2. "Skala rysunku..." on the ribbon; "1:100" is offered, Enter takes it.
    const QString xdotool = QStringLiteral("xdotool ");
    ASSERT_TRUE(Powloka({xdotool + KlikPrzycisku("actSkalaRysunku").join(QLatin1Char(' ')),
                         QStringLiteral("sleep 1"), xdotool + QStringLiteral("key Return")}));
    TElementPlaszczyzna &plan = *k.PlanGlowny();
    ASSERT_TRUE(plan.CzyZwymiarowana());
    EXPECT_NEAR(1.0 / plan.SkalaX(), 0.0084667, 5e-8);

    // 3. The room by three presses of "Prostokąt": two corners of one wall,
    // then the opposite wall. Points are pixels of the page at 300 DPI.
    const auto strona = [](double AX, double AY) { return QPointF(AX * 300 / 72, (595 - AY) * 300 / 72); };
    ASSERT_TRUE(Xdotool(KlikPrzycisku("actProstokat")));
    QStringList kroki;
    for (const QPointF &p : {strona(100, 400), strona(500, 400), strona(300, 100)})
        kroki << Klik(p);
    ASSERT_TRUE(Xdotool(kroki));
    TElement *pokoj = nullptr;
    for (TElement *e : plan.Podelementy())
        if (dynamic_cast<TElementProstokat *>(e))
            pokoj = e;
    ASSERT_NE(pokoj, nullptr);
    // 400 x 300 pt of paper at 1:100: 14,11 x 10,58 m.
    const double znane = (400 * 0.0254 / 72 * 100) * (300 * 0.0254 / 72 * 100);
    EXPECT_NEAR(pokoj->ZwrocPole(), znane, znane * 0.005);
    const double pole = pokoj->ZwrocPole();

    // 4. A click on the second sheet's tab shows it; nothing of the first changes.
    const QPoint karta = karty->mapToGlobal(karty->tabRect(1).center());
    ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), QString::number(karta.x()), QString::number(karta.y()),
                         QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("click"),
                         QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.3")}));
    QTRY_COMPARE_WITH_TIMEOUT(k.AktywnyArkusz(), 1, 3000);
    EXPECT_FALSE(k.PlanGlowny()->StanWidoku().Bitmapa.isNull());
    EXPECT_EQ(pokoj->ZwrocPole(), pole);
    EXPECT_FALSE(k.PlanArkusza(0)->CzyZwymiarowana() && k.PlanGlowny()->CzyZwymiarowana())
        << "the scale belongs to the first sheet alone";

    // 5. "Eksportuj...": the table of every sheet, each row naming its sheet.
    const QString csv = dane.filePath(QStringLiteral("zestaw.csv"));
    ASSERT_TRUE(okno->EksportujDo(csv, TFormatZestawienia::CSV));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString tekst = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(tekst.section(QStringLiteral("\r\n"), 0, 0).endsWith(QStringLiteral(";Arkusz")));
    EXPECT_TRUE(tekst.contains(QStringLiteral(";Strona 1\r\n")));
    EXPECT_TRUE(tekst.contains(QLocale().toString(pole, 'f', 2))) << tekst.toStdString();
}

} // namespace
