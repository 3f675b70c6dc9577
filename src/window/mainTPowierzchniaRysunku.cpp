#include "window/mainTPowierzchniaRysunku.h"

#include "document/TKontrolerStanu.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {
// The colour every frame starts from; the scene's own bands and the picture
// cover it wherever there is something to show.
const QColor KolorTla(0x22, 0x22, 0x22);
} // namespace

TPowierzchniaRysunku::TPowierzchniaRysunku(QWidget *AParent) : QWidget(AParent)
{
    // The frame covers every pixel: Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(100, 100);
    _petla.UstawOnKlatka([this] { repaint(); });
}

void TPowierzchniaRysunku::UstawKontroler(TKontrolerStanu *AKontroler)
{
    _kontroler = AKontroler;
    _klatki = AKontroler ? std::make_unique<TKlatkiSceny>(*AKontroler, _petla.Zegar()) : nullptr;
}

void TPowierzchniaRysunku::Zatrzymaj()
{
    _petla.Zatrzymaj();
    update();
}

void TPowierzchniaRysunku::paintEvent(QPaintEvent *)
{
    ++_namalowane;
    QPainter plotno(this);
    if (!_kontroler || !_klatki || _petla.CzyZatrzymana()) {
        plotno.fillRect(rect(), KolorTla);
        return;
    }
    // While the view changes the last full frame is shown moved onto it; the
    // full frame follows once the view rests.
    if (const std::int64_t pelna = _klatki->Rysuj(plotno, size(), KolorTla); pelna != 0)
        _petla.ZadajKlatkeO(pelna);
    if (_kursorKlawiatury) {
        // A cross with a gap at its point, dark with a light edge: seen on
        // any drawing, the point itself left uncovered.
        const QPointF c = *_kursorKlawiatury + QPointF(0.5, 0.5);
        for (const auto &[kolor, grubosc] :
             {std::pair{QColor(255, 255, 255, 220), 3.0}, std::pair{QColor(0xc0, 0x10, 0x60), 1.0}}) {
            plotno.setPen(QPen(kolor, grubosc));
            for (const QPointF k : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
                plotno.drawLine(c + k * 4, c + k * 14);
        }
    }
    if (_onPierwszyRysunek && _kontroler->AktualnyStan()) {
        const auto on = std::move(_onPierwszyRysunek);
        _onPierwszyRysunek = nullptr;
        on();
    }
}

void TPowierzchniaRysunku::UstawKursorKlawiatury(std::optional<QPointF> AKursor)
{
    if (AKursor == _kursorKlawiatury)
        return;
    _kursorKlawiatury = AKursor;
    // The cross moves over a still scene: the whole surface is painted again
    // from the frame cache, so no trace of the old cross stays.
    update();
}

void TPowierzchniaRysunku::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    // The controller learns the new area first, then the new size is filled
    // at once; the time spent resizing does not turn into animation ticks.
    emit ZmienionoRozmiar();
    _petla.ResetujCzas();
    update();
}
