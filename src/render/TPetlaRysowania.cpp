#include "render/TPetlaRysowania.h"

#include <algorithm>

TPetlaRysowania::TPetlaRysowania(std::shared_ptr<IZegar> AZegar, QObject *AParent)
    : QObject(AParent), _zegar(AZegar ? std::move(AZegar) : std::make_shared<TZegarSystemowy>())
{
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &TPetlaRysowania::Wyzwol);
}

void TPetlaRysowania::ZadajKlatke()
{
    _zadana = true;
    // A timer waiting for a frame asked for ahead is brought forward.
    if (!_timer.isActive() || _chwilaKlatki != 0)
        Uzbroj();
}

void TPetlaRysowania::ZadajKlatkeO(std::int64_t AChwilaNs)
{
    _chwilaKlatki = std::max<std::int64_t>(AChwilaNs, 1);
    // An armed timer brings a frame sooner; that frame asks again if it still must.
    if (!_timer.isActive())
        Uzbroj();
}

void TPetlaRysowania::Zatrzymaj()
{
    _stop = true;
}

void TPetlaRysowania::ResetujCzas()
{
    _ostatniProces = _zegar->TerazNs();
    _nagromadzone = 0;
}

void TPetlaRysowania::Uzbroj()
{
    const std::int64_t teraz = _zegar->TerazNs();
    std::int64_t reszta = _bylaKlatka ? _ostatniaKlatka + OkresKlatkiNs - teraz : 0;
    // Nothing else asked and nothing animates: the frame asked for ahead
    // waits for its time.
    if (CzyCzekaNaChwile())
        reszta = std::max(reszta, _chwilaKlatki - teraz);
    // Rounded up: a timer that fires a little late keeps the rate under 60.
    const std::int64_t czekaj = std::max<std::int64_t>(0, (reszta + 999'999) / 1'000'000);
    _timer.start(static_cast<int>(czekaj));
}

void TPetlaRysowania::Wyzwol()
{
    _timer.stop();
    const std::int64_t teraz = _zegar->TerazNs();
    if ((_bylaKlatka && teraz - _ostatniaKlatka < OkresKlatkiNs) ||
        (CzyCzekaNaChwile() && teraz < _chwilaKlatki)) {
        Uzbroj();
        return;
    }
    _zadana = false;
    _chwilaKlatki = 0;
    // While frames follow one another they keep to the 60 Hz cadence: a timer
    // that fires a little late does not push every later frame back by as
    // much (the rate would settle well under 60), and no frame comes sooner
    // than a whole period after the previous one's slot.
    _ostatniaKlatka =
        _bylaKlatka && teraz - _ostatniaKlatka < 2 * OkresKlatkiNs ? _ostatniaKlatka + OkresKlatkiNs : teraz;
    _bylaKlatka = true;
    ++_klatki;
    try {
        if (_onKlatka)
            _onKlatka();
        if (!_stop)
            Tiki(teraz);
    } catch (...) {
        Blad(std::current_exception());
        return;
    }
    bool dalej = _zadana;
    if (!_stop && !dalej && _czyAnimuje) {
        try {
            dalej = _czyAnimuje();
        } catch (...) {
            Blad(std::current_exception());
            return;
        }
    }
    _bezczynna = !dalej;
    // A frame asked for ahead is no animation: the tick count starts afresh with it.
    if (dalej || (!_stop && _chwilaKlatki != 0))
        Uzbroj();
}

void TPetlaRysowania::Tiki(std::int64_t ATeraz)
{
    if (_bezczynna) {
        // Idle time is no animation time: the count starts with this frame.
        _ostatniProces = ATeraz;
        _nagromadzone = 0;
        _bezczynna = false;
        return;
    }
    _nagromadzone += std::max<std::int64_t>(0, ATeraz - _ostatniProces);
    _ostatniProces = ATeraz;
    std::int64_t ile = _nagromadzone / OkresTikuNs;
    _nagromadzone -= ile * OkresTikuNs;
    ile = std::min<std::int64_t>(ile, NajwiecejTikowNaKlatke);
    for (std::int64_t i = 0; i < ile && !_stop; ++i) {
        ++_tiki;
        if (_onTik)
            _onTik();
    }
}

void TPetlaRysowania::Blad(std::exception_ptr ABlad)
{
    _stop = true;
    _timer.stop();
    _bezczynna = true;
    if (_onBlad)
        _onBlad(ABlad);
    else
        std::rethrow_exception(ABlad);
}
