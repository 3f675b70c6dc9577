#include "app/TNod.h"

#include "drawing/elements/FormatN.h"

#include <QCoreApplication>
#include <QFontMetrics>

#include <cmath>

QString INod::WartoscPola() const
{
    return FormatN(Wartosc());
}

QString INod::WartoscObwodu() const
{
    return FormatN(Obwod());
}

TTekstyWiersza TekstyWiersza(const INod &ANod)
{
    TTekstyWiersza teksty;
    teksty.Nazwa = ANod.Nazwa();
    if (ANod.WymiarPodany() > 0) {
        const std::optional<double> odchylka = ANod.OdchylkaSprawdzenia();
        teksty.Sprawdzenie = OpisSprawdzenia(ANod.WymiarPodany(), odchylka);
        teksty.SprawdzenieZgodne = odchylka && std::fabs(*odchylka) <= TElementLinijka::DopuszczalnaOdchylka;
    } else if (const TSprawdzeniaPlanu s = ANod.SprawdzeniaPlanu(); s.Nieudane > 0) {
        teksty.Sprawdzenie = QCoreApplication::translate("TNod", "skala: %1 z %2 sprawdzeń poza %3 %")
                                 .arg(s.Nieudane)
                                 .arg(s.Wszystkie)
                                 .arg(FormatN(TElementLinijka::DopuszczalnaOdchylka));
        teksty.SprawdzenieZgodne = false;
    }
    const TNodWielkosci wielkosci = ANod.Wielkosci();
    if (!ANod.PlanSkalibrowany() && ANod.Rodzaj() == TRodzajElementu::Plan) {
        // Nothing measured yet: no formula, no nought to price from.
        teksty.PoleDlugosc = PlanBezWymiarow();
        return teksty;
    }
    const bool pole = wielkosci.Zawiera(TNW_Pole);
    if (pole) {
        const QString wartosc = ANod.WartoscPola();
        teksty.PoleDlugosc = wartosc != ANod.OpisPola()
                                 ? QStringLiteral("%1 = %2 m2").arg(ANod.OpisPola(), wartosc)
                                 : ANod.OpisPola() + QStringLiteral(" m2");
    }
    if (wielkosci.Zawiera(TNW_Obowd)) {
        const QString wartosc = ANod.WartoscObwodu();
        const QString obwod = wartosc != ANod.OpisObwodu()
                                  ? QStringLiteral("%1 = %2 m").arg(ANod.OpisObwodu(), wartosc)
                                  : ANod.OpisObwodu() + QStringLiteral(" m");
        (pole ? teksty.Obwod : teksty.PoleDlugosc) = obwod;
    }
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
