#include "drawing/elements/FormatN.h"

#include <QLocale>
#include <cmath>

QString FormatN(double AWartosc)
{
    // Grouped by thousands in every number: QLocale on its own leaves a
    // four-digit head ungrouped in some locales ("1234 567,89").
    const QLocale locale;
    if (!std::isfinite(AWartosc))
        return locale.toString(AWartosc, 'f', 2);
    const QString cyfry = QLocale::c().toString(std::fabs(AWartosc), 'f', 2);
    const qsizetype kropka = cyfry.indexOf(QLatin1Char('.'));
    const QString calkowite = cyfry.left(kropka);
    const QString ulamek = cyfry.mid(kropka + 1);
    const bool grupuj = !(locale.numberOptions() & QLocale::OmitGroupSeparator);
    QString wynik;
    for (qsizetype i = 0; i < calkowite.size(); ++i) {
        if (grupuj && i > 0 && (calkowite.size() - i) % 3 == 0)
            wynik += locale.groupSeparator();
        wynik += calkowite[i];
    }
    wynik += locale.decimalPoint() + ulamek;
    // No "-0,00": a value that shows as zero shows without a sign.
    const bool zero = calkowite == QLatin1String("0") && ulamek == QLatin1String("00");
    if (AWartosc < 0 && !zero)
        wynik.prepend(locale.negativeSign());
    return wynik;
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
