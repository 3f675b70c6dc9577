#include "estimate/bill/TAdresPrzedmiaru.h"

#include <limits>

namespace {
// The identifier after a line's; a line already at the top of the range has
// none (-1: the drop cannot be placed) rather than an overflow.
int Nastepny(int AIdent)
{
    return AIdent < std::numeric_limits<int>::max() ? AIdent + 1 : -1;
}

TTypyWiersza Typ(const TWiersze &AWiersze, qsizetype AIndeks)
{
    return AWiersze[static_cast<size_t>(AIndeks)]->Typ();
}
int Ident(const TWiersze &AWiersze, qsizetype AIndeks)
{
    return AWiersze[static_cast<size_t>(AIndeks)]->Ident();
}
} // namespace

TAdresPrzedmiaru AdresWPrzedmiarze(const TWiersze &AWiersze, int ARekord)
{
    const auto ile = static_cast<qsizetype>(AWiersze.size());
    if (ARekord < 0 || ARekord >= ile)
        return {-1, -1, -1};
    TAdresPrzedmiaru adres;
    for (qsizetype i = ARekord; i >= 0; --i)
        if (Typ(AWiersze, i) == TW_Pozycja) {
            adres.PozycjaIdent = Ident(AWiersze, i);
            break;
        }
    // Downwards: a position without a set of its own addresses the next set in
    // the list, which is what the estimating program expects of such a drop.
    for (qsizetype i = ARekord; i < ile; ++i)
        if (Typ(AWiersze, i) == TW_ObmiarRazem) {
            adres.ObmiarIdent = Ident(AWiersze, i);
            break;
        }
    if (Typ(AWiersze, ARekord) == TW_Linia)
        adres.LiniaIdent = Nastepny(Ident(AWiersze, ARekord));
    else if (Typ(AWiersze, ARekord) == TW_ObmiarRazem && ARekord > 0 &&
             Typ(AWiersze, ARekord - 1) == TW_Linia)
        adres.LiniaIdent = Nastepny(Ident(AWiersze, ARekord - 1));
    return adres;
}

bool CzyWierszPrzyjmujeWartosc(const TWiersze &AWiersze, int ARekord)
{
    if (ARekord < 0 || ARekord >= static_cast<qsizetype>(AWiersze.size()))
        return false;
    switch (Typ(AWiersze, ARekord)) {
    case TW_Obmiar:
    case TW_ObmiarRazem:
    case TW_Pozycja:
    case TW_Linia:
        return true;
    default:
        return false;
    }
}

QString JednostkaWPrzedmiarze(const TWiersze &AWiersze, int ARekord)
{
    const auto ile = static_cast<qsizetype>(AWiersze.size());
    if (ARekord < 0)
        return {};
    for (qsizetype i = ARekord; i < ile; ++i)
        if (Typ(AWiersze, i) == TW_ObmiarRazem)
            return AWiersze[static_cast<size_t>(i)]->Cell(TKP_JM).trimmed();
    return {};
}

TRodzajJednostki RodzajJednostki(const QString &AJednostka)
{
    // Bills write units by hand: "m2", "m²", "M2", "m.kw.", "mb", "m.b.".
    QString j = AJednostka.trimmed().toLower();
    j.remove(QLatin1Char('.'));
    j.remove(QLatin1Char(' '));
    j.replace(QChar(0x00B2), QLatin1Char('2'));
    j.replace(QChar(0x00B3), QLatin1Char('3'));
    if (j.isEmpty())
        return TRodzajJednostki::Brak;
    if (j == QLatin1String("m") || j == QLatin1String("mb"))
        return TRodzajJednostki::Dlugosc;
    if (j == QLatin1String("m2") || j == QLatin1String("mkw"))
        return TRodzajJednostki::Powierzchnia;
    if (j == QLatin1String("szt") || j == QLatin1String("sztuk") || j == QLatin1String("sztuki"))
        return TRodzajJednostki::Sztuki;
    if (j == QLatin1String("m3"))
        return TRodzajJednostki::Objetosc;
    return TRodzajJednostki::Inna;
}
