#include "estimate/bill/TPrzedmiarDS.h"

#include "estimate/bill/TJSON2Przedmiar.h"

#include <algorithm>

namespace {
struct TKolumna
{
    const char16_t *Naglowek;
    Qt::Alignment Wyrownanie;
};

// Ordinals and values line up on their digits, units sit in the middle.
constexpr TKolumna g_kolumny[TKP_Ilosc] = {
    {u"Lp", Qt::AlignRight | Qt::AlignVCenter},      {u"Podstawa", Qt::AlignLeft | Qt::AlignVCenter},
    {u"Opis", Qt::AlignLeft | Qt::AlignVCenter},     {u"j.m.", Qt::AlignHCenter | Qt::AlignVCenter},
    {u"Wartość", Qt::AlignRight | Qt::AlignVCenter},
};
} // namespace

TPrzedmiarDS::TPrzedmiarDS(QObject *AParent) : QAbstractTableModel(AParent) {}

void TPrzedmiarDS::UstawWiersze(const TWiersze &AWiersze)
{
    beginResetModel();
    _wiersze = AWiersze;
    endResetModel();
}

void TPrzedmiarDS::WyczyscWiersze()
{
    beginResetModel();
    _wiersze.clear();
    endResetModel();
}

void TPrzedmiarDS::Wczytaj(const QString &AJSON)
{
    // Read first: a failure throws before the shown rows are touched.
    UstawWiersze(TJSON2Przedmiar(AJSON).ZwrocWiersze());
}

Qt::Alignment TPrzedmiarDS::WyrownanieOpisu(int ARekord) const
{
    if (ARekord >= 0 && ARekord < rowCount() &&
        _wiersze[static_cast<size_t>(ARekord)]->Typ() == TW_ObmiarRazem)
        return Qt::AlignRight | Qt::AlignVCenter;
    return g_kolumny[TKP_Opis].Wyrownanie;
}

int TPrzedmiarDS::rowCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : static_cast<int>(_wiersze.size());
}

int TPrzedmiarDS::columnCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : TKP_Ilosc;
}

QVariant TPrzedmiarDS::data(const QModelIndex &AIndex, int ARola) const
{
    if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (ARola) {
    case Qt::DisplayRole:
        return Skrocony(_wiersze[static_cast<size_t>(AIndex.row())]->Cell(AIndex.column()));
    case Qt::ToolTipRole: {
        // Only a cell that is shown shortened has one.
        const QString tekst = _wiersze[static_cast<size_t>(AIndex.row())]->Cell(AIndex.column());
        if (Skrocony(tekst).size() == tekst.size())
            return {};
        return tekst.size() > NajdluzszaPodpowiedz ? tekst.left(NajdluzszaPodpowiedz) + QChar(0x2026) : tekst;
    }
    case Qt::TextAlignmentRole:
        // As an int: every Qt view reads the alignment role that way.
        return static_cast<int>(AIndex.column() == TKP_Opis ? WyrownanieOpisu(AIndex.row())
                                                            : g_kolumny[AIndex.column()].Wyrownanie);
    default:
        return {};
    }
}

QString TPrzedmiarDS::Skrocony(const QString &ATekst)
{
    qsizetype koniec = std::min(ATekst.size(), NajdluzszyTekstKomorki);
    qsizetype linie = 0;
    for (qsizetype i = 0; i < koniec; ++i)
        if (ATekst[i] == QLatin1Char('\n') && ++linie == NajwiecejLiniiKomorki) {
            koniec = i;
            break;
        }
    if (koniec == ATekst.size())
        return ATekst;
    return ATekst.left(koniec) + QChar(0x2026);
}

QVariant TPrzedmiarDS::headerData(int ASekcja, Qt::Orientation AOrientacja, int ARola) const
{
    if (AOrientacja != Qt::Horizontal || ASekcja < 0 || ASekcja >= TKP_Ilosc)
        return QAbstractTableModel::headerData(ASekcja, AOrientacja, ARola);
    if (ARola == Qt::DisplayRole)
        return QString::fromUtf16(g_kolumny[ASekcja].Naglowek);
    return {};
}

Qt::ItemFlags TPrzedmiarDS::flags(const QModelIndex &AIndex) const
{
    // Whole rows are selected and nothing is edited; dropping onto a row is the
    // presenter's decision, made where the drop happens.
    return AIndex.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
