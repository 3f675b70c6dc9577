/*
 * Derives names from the document's path by plain string work, without touching the disk. The
 * extension, the project path and the project test share one search for the dot.
 */
#include "document/TObrazek.h"

namespace {

// Position of the extension's dot, or -1 when the last path element has none.
qsizetype KropkaRozszerzenia(const QString &ASciezka)
{
    // In "a/b.c/d" the dot is at 3 and the slash at 5, so there is no extension.
    const qsizetype kropka = ASciezka.lastIndexOf(QLatin1Char('.'));
    const qsizetype ukosnik = ASciezka.lastIndexOf(QLatin1Char('/'));
    return kropka > ukosnik ? kropka : -1;
}

} // namespace

QString TObrazek::Rozszerzenie(const QString &ASciezka)
{
    const qsizetype kropka = KropkaRozszerzenia(ASciezka);
    return kropka < 0 ? QString() : ASciezka.mid(kropka);
}

QString TObrazek::PodajNazwePliku() const
{
    return _sciezka.mid(_sciezka.lastIndexOf(QLatin1Char('/')) + 1);
}

QString TObrazek::PodajSciezkeProjektu() const
{
    const qsizetype kropka = KropkaRozszerzenia(_sciezka);
    return (kropka < 0 ? _sciezka : _sciezka.left(kropka)) + QStringLiteral(".wmr");
}

bool TObrazek::CzyProjekt() const
{
    return !_sciezka.isEmpty() &&
           Rozszerzenie(_sciezka).compare(QStringLiteral(".wmr"), Qt::CaseInsensitive) == 0;
}
