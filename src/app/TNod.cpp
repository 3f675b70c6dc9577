#include "app/TNod.h"

#include "drawing/elements/FormatN.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

QString INod::WartoscPola() const
{
    return FormatN(Wartosc());
}

QString INod::WartoscObwodu() const
{
    return FormatN(Obwod());
}

bool CzyNiepewny(double AWartosc, double ASigma, double AProg)
{
    return ASigma >= 0 && std::isfinite(ASigma) && ASigma > AProg * std::fabs(AWartosc);
}

double ZaokraglijNiepewnosc(double ASigma)
{
    // The tiny margin keeps a sigma of exactly 0,08 (give or take a last
    // bit) from showing as 0,09.
    return std::max(std::ceil(ASigma * 100.0 - 1e-9) / 100.0, 0.01);
}

QString WartoscZNiepewnoscia(double AWartosc, double ASigma)
{
    return QStringLiteral("%1 \u00B1 %2").arg(FormatN(AWartosc), FormatN(ZaokraglijNiepewnosc(ASigma)));
}

TTekstyWiersza TekstyWiersza(const INod &ANod, bool ANiepewnosc)
{
    // "formula = value unit", or "value unit" when the formula is the value;
    // with its uncertainty the value is followed by "± sigma".
    const auto tekst = [&](const QString &AOpis, const QString &AWartosc, double ALiczba, bool ANiepewna,
                           const QString &AJednostka) {
        const QString wartosc = ANiepewna ? WartoscZNiepewnoscia(ALiczba, ANod.Niepewnosc()) : AWartosc;
        return AWartosc != AOpis ? QStringLiteral("%1 = %2 %3").arg(AOpis, wartosc, AJednostka)
                                 : QStringLiteral("%1 %2").arg(ANiepewna ? wartosc : AOpis, AJednostka);
    };
    TTekstyWiersza teksty;
    teksty.Nazwa = ANod.Nazwa();
    const TNodWielkosci wielkosci = ANod.Wielkosci();
    const bool pole = wielkosci.Zawiera(TNW_Pole);
    const bool zNiepewnoscia = ANiepewnosc && ANod.Niepewnosc() >= 0;
    if (pole)
        teksty.PoleDlugosc =
            tekst(ANod.OpisPola(), ANod.WartoscPola(), ANod.Wartosc(), zNiepewnoscia, QStringLiteral("m2"));
    if (wielkosci.Zawiera(TNW_Obowd))
        (pole ? teksty.Obwod : teksty.PoleDlugosc) =
            tekst(ANod.OpisObwodu(), ANod.WartoscObwodu(), ANod.Obwod(), zNiepewnoscia && !pole,
                  QStringLiteral("m"));
    return teksty;
}

QString SkrocTekstWartosci(const QString &ATekst, const QFontMetrics &AMetryka, int ASzerokosc)
{
    if (AMetryka.horizontalAdvance(ATekst) <= ASzerokosc)
        return ATekst;
    // The result is what the user prices from: the formula before it gives
    // way, never a digit of the result itself.
    const qsizetype rownasie = ATekst.lastIndexOf(QStringLiteral(" = "));
    if (rownasie < 0)
        return AMetryka.elidedText(ATekst, Qt::ElideRight, ASzerokosc);
    const QString wynik = ATekst.mid(rownasie);
    const int miejsce = ASzerokosc - AMetryka.horizontalAdvance(wynik);
    if (miejsce <= AMetryka.horizontalAdvance(QChar(0x2026)))
        return QChar(0x2026) + wynik.mid(1);
    const QString glowa = AMetryka.elidedText(ATekst.left(rownasie), Qt::ElideRight, miejsce);
    return (glowa.isEmpty() ? QString(QChar(0x2026)) : glowa) + wynik;
}
