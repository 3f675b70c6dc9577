/*
 * Clamps a page number and a resolution to their limits and parses a typed page list into numbers
 * counted from 1. The setters correct bad values silently, while the parser rejects them with a
 * message. The parser uses none of the setters' state; its limit comes in as AMax.
 */
#include "pdf/TPodajStrone.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

void TPodajStrone::UstawWartosc(int AWartosc)
{
    // The limit is the current _max, so set the maximum first: with _max 5, 9 becomes 5 and stays
    // 5 if _max grows later.
    _wartosc = std::clamp(AWartosc, 1, _max);
}

void TPodajStrone::UstawMax(int AMax)
{
    // A document has at least one page; the page spin never offers an empty range.
    _max = std::max(AMax, 1);
    _wartosc = std::clamp(_wartosc, 1, _max);
}

void TPodajStrone::UstawDPI(int ADPI)
{
    _dpi = std::clamp(ADPI, MinDPI, MaxDPI);
}

QString TPodajStrone::EtykietaStrony() const
{
    return QCoreApplication::translate("TPodajStrone", "Podaj numer strony (1-%1):").arg(_max);
}

std::vector<int> CzytajStrony(const QString &ATekst, int AMax, QString *OBlad)
{
    std::vector<int> wynik;
    const QString tekst = ATekst.trimmed();
    const auto blad = [&](const QString &APowod) {
        if (OBlad)
            *OBlad = APowod;
        return std::vector<int>();
    };
    // Blank text also gives an empty list but leaves OBlad untouched; only errors write to it.
    if (tekst.isEmpty())
        return {};
    if (tekst == QLatin1String("*") ||
        tekst.compare(QCoreApplication::translate("TPodajStrone", "wszystkie"), Qt::CaseInsensitive) == 0 ||
        tekst.compare(QLatin1String("wszystkie"), Qt::CaseInsensitive) == 0) {
        for (int i = 1; i <= AMax; ++i)
            wynik.push_back(i);
        return wynik;
    }
    std::vector<bool> jest(size_t(std::max(AMax, 0)) + 1, false);
    for (const QString &czesc : tekst.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts)) {
        const QStringList konce = czesc.trimmed().split(QLatin1Char('-'));
        bool ok1 = false, ok2 = true;
        const int od = konce.value(0).trimmed().toInt(&ok1);
        // "-3" splits into an empty start and "3", so it is rejected as not a number.
        const int do_ = konce.size() == 2 ? konce[1].trimmed().toInt(&ok2) : od;
        if (konce.size() > 2 || !ok1 || !ok2)
            return blad(
                QCoreApplication::translate("TPodajStrone", "„%1” nie jest numerem ani zakresem stron.")
                    .arg(czesc.trimmed()));
        if (od < 1 || do_ < 1 || od > AMax || do_ > AMax)
            return blad(
                QCoreApplication::translate("TPodajStrone", "Dokument ma strony od 1 do %1.").arg(AMax));
        // Ranges may run backwards, and typed order is kept without repeats: "3,4-1" gives 3, 4,
        // 2, 1.
        const int krok = od <= do_ ? 1 : -1;
        for (int i = od;; i += krok) {
            if (!jest[size_t(i)])
                wynik.push_back(i);
            jest[size_t(i)] = true;
            if (i == do_)
                break;
        }
    }
    return wynik;
}
