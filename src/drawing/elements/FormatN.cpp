#include "drawing/elements/FormatN.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
thread_local int GFormatPrzedmiaru = 0;
}

TFormatPrzedmiaruZakres::TFormatPrzedmiaruZakres()
{
    ++GFormatPrzedmiaru;
}

TFormatPrzedmiaruZakres::~TFormatPrzedmiaruZakres()
{
    --GFormatPrzedmiaru;
}

QString FormatN(double AWartosc)
{
    if (GFormatPrzedmiaru > 0)
        return FormatPrzedmiaru(AWartosc);
    // Grouped by thousands in every number: QLocale on its own leaves a
    // four-digit head ungrouped in some locales ("1234 567,89").
    const QLocale locale;
    if (!std::isfinite(AWartosc))
        return locale.toString(AWartosc, 'f', 2);
    // The digits as the C locale writes them; the locale's signs are asked
    // for once (a tree of 100 000 rows formats half a million numbers).
    const QString cyfry = QLocale::c().toString(std::fabs(AWartosc), 'f', 2);
    const qsizetype kropka = cyfry.indexOf(QLatin1Char('.'));
    const QStringView calkowite = QStringView(cyfry).left(kropka);
    const QStringView ulamek = QStringView(cyfry).mid(kropka + 1);
    const bool grupuj = !(locale.numberOptions() & QLocale::OmitGroupSeparator);
    const QString separator = grupuj ? locale.groupSeparator() : QString();
    // No "-0,00": a value that shows as zero shows without a sign.
    const bool zero = calkowite == QLatin1String("0") && ulamek == QLatin1String("00");
    QString wynik;
    wynik.reserve(cyfry.size() + (calkowite.size() / 3) * separator.size() + 4);
    if (AWartosc < 0 && !zero)
        wynik += locale.negativeSign();
    for (qsizetype i = 0; i < calkowite.size(); ++i) {
        if (grupuj && i > 0 && (calkowite.size() - i) % 3 == 0)
            wynik += separator;
        wynik += calkowite[i];
    }
    wynik += locale.decimalPoint();
    wynik += ulamek;
    return wynik;
}

double ZaokraglijJakFormatN(double AWartosc)
{
    if (!std::isfinite(AWartosc))
        return AWartosc;
    // The digits FormatN prints, taken as a number: our own C-locale text,
    // never a display text.
    // Read back exactly (both ways are correctly rounded) without the
    // locale's parser, which is made for texts people type.
    const QByteArray tekst = QLocale::c().toString(AWartosc, 'f', 2).toLatin1();
    double wynik = 0;
    std::from_chars(tekst.constData(), tekst.constData() + tekst.size(), wynik);
    return wynik + 0.0;
}

QString FormatPrzedmiaru(double AWartosc)
{
    if (!std::isfinite(AWartosc))
        AWartosc = 0.0;
    QString t = QLocale::c().toString(ZaokraglijJakFormatN(AWartosc), 'f', 2);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

QString Format(const QString &AWzor, std::initializer_list<double> AWartosci)
{
    QString wynik;
    wynik.reserve(AWzor.size() + 8 * static_cast<qsizetype>(AWartosci.size()));
    auto wartosc = AWartosci.begin();
    for (qsizetype i = 0; i < AWzor.size(); ++i) {
        if (AWzor[i] == QLatin1Char('%') && i + 1 < AWzor.size() && AWzor[i + 1] == QLatin1Char('n') &&
            wartosc != AWartosci.end()) {
            wynik += FormatN(*wartosc++);
            ++i;
        } else {
            wynik += AWzor[i];
        }
    }
    return wynik;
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
