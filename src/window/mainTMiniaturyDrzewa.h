#pragma once
// The tree's thumbnails at the size a row shows them, made only for the rows
// on screen. The crop reads a large picture at scattered places, so it runs
// on the thread pool from a copy of what it needs (the picture shared, the
// points copied): the worker never sees a node or an element. A result that
// comes back for a row that was removed or changed meanwhile is dropped.
#include "app/INod.h"

#include <QObject>
#include <QPixmap>
#include <QSize>

#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>

class TMiniaturyDrzewa : public QObject
{
public:
    // APoGotowej runs on this object's thread when a thumbnail is ready.
    TMiniaturyDrzewa(QSize ARozmiar, std::function<void()> APoGotowej, QObject *AParent = nullptr);
    ~TMiniaturyDrzewa() override;

    // The node's thumbnail when it is made from the node as it is now; else
    // null, and it is being made (the row shows the last one meanwhile).
    QPixmap Daj(const INod &ANod);
    // The row is gone: its node's thumbnail and any result on its way too.
    void Zapomnij(const INod *ANod);
    void Wyczysc();
    // Waits for the jobs started (tests, closing).
    void Czekaj();
    int Oczekujace() const { return static_cast<int>(_oczekujace.size()); }

    // At most this many thumbnails are kept (those last shown).
    static constexpr std::size_t Pojemnosc = 600;

private:
    struct TWpis
    {
        std::uint64_t Wersja = 0;
        QPixmap Obraz;
        std::list<const INod *>::iterator Miejsce;
    };
    struct TOczekujace
    {
        std::uint64_t Wersja = 0;
        std::uint64_t Zadanie = 0;
    };
    void Gotowa(const INod *ANod, std::uint64_t AZadanie, std::uint64_t AWersja, const QImage &AObraz);

    QSize _rozmiar;
    std::function<void()> _poGotowej;
    std::unordered_map<const INod *, TWpis> _wpisy;
    std::list<const INod *> _kolejnosc;
    std::unordered_map<const INod *, TOczekujace> _oczekujace;
    std::uint64_t _licznikZadan = 0;
    // Shared with the jobs: a result arriving after this object is gone is dropped.
    std::shared_ptr<bool> _zyje;
};
