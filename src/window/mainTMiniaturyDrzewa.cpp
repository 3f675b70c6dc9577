/*
 * Thumbnails are served from a cache keyed by node address and ordered by last use. When a node's
 * version has moved on, a pool job crops a new image while the last picture stands in. The job
 * posts its result to the application's thread, where it is stored only if its job number is still
 * the one awaited, and then the owner's callback runs. No lock guards the maps, so calls belong on
 * that same thread.
 */
#include "window/mainTMiniaturyDrzewa.h"

#include "app/BudowaDrzewa.h"

#include <QCoreApplication>
#include <QImage>
#include <QThreadPool>

TMiniaturyDrzewa::TMiniaturyDrzewa(QSize ARozmiar, std::function<void()> APoGotowej, QObject *AParent)
    : QObject(AParent), _rozmiar(ARozmiar), _poGotowej(std::move(APoGotowej)),
      _zyje(std::make_shared<bool>(true))
{
}

// Jobs hold their own share of the flag, so a result delivered later reads false and never touches
// the dead object.
TMiniaturyDrzewa::~TMiniaturyDrzewa()
{
    *_zyje = false;
}

QPixmap TMiniaturyDrzewa::Daj(const INod &ANod)
{
    TZrodloMiniatury zrodlo = ANod.ZrodloMiniatury();
    QPixmap ostatnia;
    if (auto it = _wpisy.find(&ANod); it != _wpisy.end()) {
        // Even a stale entry moves to the front, since its picture is still on show; splicing
        // keeps the stored list position valid.
        _kolejnosc.splice(_kolejnosc.begin(), _kolejnosc, it->second.Miejsce);
        if (it->second.Wersja == zrodlo.Wersja)
            return it->second.Obraz;
        ostatnia = it->second.Obraz;
    }
    // One job per version is enough. A newer version falls through and takes over the entry: if
    // job 7 was making version 3 and version 4 starts job 8, the result of job 7 no longer
    // matches.
    if (auto it = _oczekujace.find(&ANod); it != _oczekujace.end() && it->second.Wersja == zrodlo.Wersja)
        return ostatnia;

    const std::uint64_t zadanie = ++_licznikZadan;
    const std::uint64_t wersja = zrodlo.Wersja;
    _oczekujace[&ANod] = {wersja, zadanie};
    const INod *nod = &ANod;
    const QSize rozmiar = _rozmiar;
    TMiniaturyDrzewa *ten = this;
    std::shared_ptr<bool> zyje = _zyje;
    QThreadPool::globalInstance()->start(
        [zrodlo = std::move(zrodlo), rozmiar, nod, zadanie, wersja, ten, zyje] {
            // Cut at twice the side and scaled down smoothly: a nearest-pixel
            // crop at the row's size would shimmer.
            const int bok = 2 * std::min(rozmiar.width(), rozmiar.height());
            QImage obraz;
            MiniaturaKadru(obraz, zrodlo.Bitmapa, zrodlo.Punkty.data(),
                           static_cast<int>(zrodlo.Punkty.size()), bok);
            obraz = obraz.scaled(rozmiar, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            // Posted to the application, which outlives every tree; whether the
            // tree is still there is asked on its own thread.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [ten, zyje = std::move(zyje), nod, zadanie, wersja, obraz] {
                    if (*zyje)
                        ten->Gotowa(nod, zadanie, wersja, obraz);
                },
                Qt::QueuedConnection);
        });
    return ostatnia;
}

void TMiniaturyDrzewa::Gotowa(const INod *ANod, std::uint64_t AZadanie, std::uint64_t AWersja,
                              const QImage &AObraz)
{
    const auto o = _oczekujace.find(ANod);
    if (o == _oczekujace.end() || o->second.Zadanie != AZadanie)
        return;
    _oczekujace.erase(o);
    auto it = _wpisy.find(ANod);
    if (it == _wpisy.end()) {
        _kolejnosc.push_front(ANod);
        it = _wpisy.emplace(ANod, TWpis{0, {}, _kolejnosc.begin()}).first;
        // The new entry stands at the front, so the 601st thumbnail pushes out the one asked for
        // longest ago, never itself.
        if (_wpisy.size() > Pojemnosc) {
            _wpisy.erase(_kolejnosc.back());
            _kolejnosc.pop_back();
        }
    }
    it->second.Wersja = AWersja;
    // The conversion waits until here because a pixmap belongs to the GUI thread, while the worker
    // may use only QImage.
    it->second.Obraz = QPixmap::fromImage(AObraz);
    if (_poGotowej)
        _poGotowej();
}

void TMiniaturyDrzewa::Zapomnij(const INod *ANod)
{
    if (auto it = _wpisy.find(ANod); it != _wpisy.end()) {
        _kolejnosc.erase(it->second.Miejsce);
        _wpisy.erase(it);
    }
    _oczekujace.erase(ANod);
}

void TMiniaturyDrzewa::Wyczysc()
{
    _wpisy.clear();
    _kolejnosc.clear();
    // The job counter is not reset, so a late result cannot match a job started after the
    // clearing.
    _oczekujace.clear();
}

void TMiniaturyDrzewa::Czekaj()
{
    QThreadPool::globalInstance()->waitForDone();
}
