#pragma once
// The bill grid's data: the current bill rows as a read-only table of five
// columns ("Lp", "Podstawa", "Opis", "j.m.", "Wartość"). One instance lives as
// long as the program; a new bill replaces its rows, losing the estimating
// program clears them.
#include "estimate/bill/TWiersz.h"

#include <QAbstractTableModel>
#include <QString>

class TPrzedmiarDS : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TPrzedmiarDS(QObject *AParent = nullptr);

    const TWiersze &Wiersze() const { return _wiersze; }

    // Shows AWiersze in place of the current rows.
    void UstawWiersze(const TWiersze &AWiersze);
    // No rows.
    void WyczyscWiersze();
    // Reads a received bill and shows it. A bill that cannot be read throws
    // EBladPrzedmiaru and leaves the rows as they were, so the user keeps
    // seeing the last good bill.
    void Wczytaj(const QString &AJSON);

    // How "Opis" sits in row ARekord: a total's "RAZEM" to the right, under the
    // values it sums up; every other row (and a row that is not there) to the left.
    Qt::Alignment WyrownanieOpisu(int ARekord) const;

    // A cell shows at most this many characters and lines of its text, the
    // rest cut off with an ellipsis: the grid measures the height of every row
    // it shows, and a description of megabytes would hold the window. Its
    // tooltip holds the text up to NajdluzszaPodpowiedz characters.
    static constexpr qsizetype NajdluzszyTekstKomorki = 2000;
    static constexpr qsizetype NajwiecejLiniiKomorki = 12;
    static constexpr qsizetype NajdluzszaPodpowiedz = 20000;
    // The text as a cell shows it.
    static QString Skrocony(const QString &ATekst);

    int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &AIndex, int ARola = Qt::DisplayRole) const override;
    QVariant headerData(int ASekcja, Qt::Orientation AOrientacja, int ARola = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &AIndex) const override;

private:
    TWiersze _wiersze;
};
