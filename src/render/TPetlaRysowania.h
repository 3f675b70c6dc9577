#pragma once
// The frame and tick loop a drawing window drives. Frames come at most 60 a
// second and only when something asks for one: a change of the document or
// the view (ZadajKlatke) or a running animation. An idle program has no timer
// armed at all, so it costs no processor time. Animation ticks (the label
// fade-in, the levelling sweep) are counted from the clock, not from frames:
// 60 a second whatever the frame rate, at most two between two frames, so a
// stalled frame does not release a burst of steps afterwards.
//
// After an unhandled error the loop stops for good: frames still come when
// asked (the window shows its background), but no more ticks and no more
// animation frames.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

// Monotonic time in nanoseconds; tests inject their own.
class IZegar
{
public:
    virtual ~IZegar() = default;
    virtual std::int64_t TerazNs() const = 0;
};

class TZegarSystemowy : public IZegar
{
public:
    TZegarSystemowy() { _czas.start(); }
    std::int64_t TerazNs() const override { return _czas.nsecsElapsed(); }

private:
    QElapsedTimer _czas;
};

class TPetlaRysowania : public QObject
{
    Q_OBJECT
public:
    static constexpr std::int64_t NsNaSekunde = 1'000'000'000;
    static constexpr int KlatekNaSekunde = 60;
    static constexpr int TikowNaSekunde = 60;
    static constexpr std::int64_t OkresKlatkiNs = NsNaSekunde / KlatekNaSekunde;
    static constexpr std::int64_t OkresTikuNs = NsNaSekunde / TikowNaSekunde;
    static constexpr int NajwiecejTikowNaKlatke = 2;

    // Without a clock the system's monotonic clock is used.
    explicit TPetlaRysowania(std::shared_ptr<IZegar> AZegar = nullptr, QObject *AParent = nullptr);

    // The frame: the window repaints (draws the scene unless CzyZatrzymana).
    void UstawOnKlatka(std::function<void()> AOnKlatka) { _onKlatka = std::move(AOnKlatka); }
    // One animation step (the controller's OnTick through the presenter).
    void UstawOnTik(std::function<void()> AOnTik) { _onTik = std::move(AOnTik); }
    // Whether anything still animates; asked after every frame.
    void UstawCzyAnimuje(std::function<bool()> ACzyAnimuje) { _czyAnimuje = std::move(ACzyAnimuje); }
    // Receives an error thrown by a frame or a tick after the loop has
    // stopped; without a handler the error goes on to the caller.
    void UstawOnBlad(std::function<void(std::exception_ptr)> AOnBlad) { _onBlad = std::move(AOnBlad); }

    // Something changed: a frame is due, as soon as the rate allows.
    void ZadajKlatke();
    // A frame is due at the clock's AChwilaNs (the view has come to rest by
    // then), or sooner when something else asks for one. A later call moves
    // the time; the frame drops the request.
    void ZadajKlatkeO(std::int64_t AChwilaNs);
    // The clock frames and ticks are counted from.
    const std::shared_ptr<IZegar> &Zegar() const { return _zegar; }
    // After an unhandled error: no scene, no ticks, no animation from now on.
    void Zatrzymaj();
    bool CzyZatrzymana() const { return _stop; }
    // After a resize the window paints at once; the time that piled up
    // meanwhile does not turn into ticks.
    void ResetujCzas();

    // The timer's event: a frame with its ticks when one is due, or the timer
    // armed again for the rest of the frame period when it came too early.
    // Public so that a test with its own clock can drive it.
    void Wyzwol();

    bool CzyZegarUzbrojony() const { return _timer.isActive(); }
    // Milliseconds the armed timer waits; -1 when idle.
    int OpoznienieMs() const { return _timer.isActive() ? _timer.interval() : -1; }
    std::int64_t LiczbaKlatek() const { return _klatki; }
    std::int64_t LiczbaTikow() const { return _tiki; }

private:
    void Uzbroj();
    bool CzyCzekaNaChwile() const { return _chwilaKlatki != 0 && !_zadana && _bezczynna; }
    void Tiki(std::int64_t ATeraz);
    void Blad(std::exception_ptr ABlad);

    std::shared_ptr<IZegar> _zegar;
    QTimer _timer;
    std::function<void()> _onKlatka;
    std::function<void()> _onTik;
    std::function<bool()> _czyAnimuje;
    std::function<void(std::exception_ptr)> _onBlad;
    bool _stop = false;
    // No frame yet, or the last one went idle: the next one starts the tick count afresh.
    bool _bezczynna = true;
    bool _zadana = false;
    // The time of a frame asked for ahead (ZadajKlatkeO); 0 when none.
    std::int64_t _chwilaKlatki = 0;
    bool _bylaKlatka = false;
    std::int64_t _ostatniaKlatka = 0;
    std::int64_t _ostatniProces = 0;
    std::int64_t _nagromadzone = 0;
    std::int64_t _klatki = 0;
    std::int64_t _tiki = 0;
};
