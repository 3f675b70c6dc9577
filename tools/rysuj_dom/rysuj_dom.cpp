// Draws the bundled sample drawing: the ground-floor plan of a small house
// (12.00 x 9.00 m outside) with its dimension lines, as if photographed at an
// angle lying on a desk: the sheet is warped by a known homography, lit
// unevenly, and saved as a noisy JPEG. Everything is deterministic, so the
// known dimensions and corner positions in tools/README.md stay true.
//
//   rysuj_dom <DejaVuSans.ttf> <output.jpg>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

// The sheet: 140 pixels a metre (1:100 at about 356 dpi), the house's outer
// top-left corner at (X0, Y0).
constexpr double Skala = 140.0;
constexpr double X0 = 300.0;
constexpr double Y0 = 250.0;
constexpr int ArkuszW = 2200;
constexpr int ArkuszH = 1900;
constexpr double Szer = 12.0;
constexpr double Wys = 9.0;
constexpr double ScianaZ = 0.30;
constexpr double ScianaW = 0.12;

// The photograph and where the sheet's corners land in it.
constexpr int ZdjecieW = 2400;
constexpr int ZdjecieH = 1800;
const QPolygonF NarozaArkusza = {QPointF(330, 150), QPointF(2080, 115), QPointF(2300, 1725),
                                 QPointF(120, 1675)};

QString fontFamily;

QPointF P(double AX, double AY)
{
    return {X0 + AX * Skala, Y0 + AY * Skala};
}
QRectF R(double AX1, double AY1, double AX2, double AY2)
{
    return QRectF(P(AX1, AY1), P(AX2, AY2));
}

QString Metry(double AWartosc)
{
    return QString::number(AWartosc, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QFont Czcionka(int APiksele, bool APogrubiona = false)
{
    QFont f(fontFamily);
    f.setPixelSize(APiksele);
    f.setBold(APogrubiona);
    return f;
}

struct TPokoj
{
    const char *nazwa;
    double x1, y1, x2, y2;
};

const TPokoj Pokoje[] = {
    {"SALON", 0.30, 0.30, 6.30, 4.80},     {"KUCHNIA", 6.42, 0.30, 11.70, 4.80},
    {"SYPIALNIA", 0.30, 4.92, 4.20, 8.70}, {"ŁAZIENKA", 4.32, 4.92, 6.30, 8.70},
    {"POKÓJ", 6.42, 4.92, 11.70, 8.70},
};

// A dimension line from A to B (in metres along one axis), drawn at the offset
// AOdsuniecie outside the wall, with ticks, extension lines and the value.
void Wymiar(QPainter &APainter, bool APoziomy, double AOd, double ADo, double AOdsuniecie, double AKrawedz)
{
    const QPen cienka(QColor(20, 20, 20), 1.6);
    APainter.setPen(cienka);
    const double t = 9; // tick half length in px
    QPointF a, b;
    if (APoziomy) {
        a = P(AOd, AKrawedz + AOdsuniecie);
        b = P(ADo, AKrawedz + AOdsuniecie);
        const double kier = AOdsuniecie < 0 ? -1 : 1;
        for (const QPointF &k : {a, b})
            APainter.drawLine(QPointF(k.x(), P(0, AKrawedz).y() + kier * 12),
                              QPointF(k.x(), k.y() + kier * 14));
    } else {
        a = P(AKrawedz + AOdsuniecie, AOd);
        b = P(AKrawedz + AOdsuniecie, ADo);
        const double kier = AOdsuniecie < 0 ? -1 : 1;
        for (const QPointF &k : {a, b})
            APainter.drawLine(QPointF(P(AKrawedz, 0).x() + kier * 12, k.y()),
                              QPointF(k.x() + kier * 14, k.y()));
    }
    APainter.drawLine(a, b);
    APainter.setPen(QPen(QColor(20, 20, 20), 3.2));
    for (const QPointF &k : {a, b})
        APainter.drawLine(k + QPointF(-t, t), k + QPointF(t, -t));

    const QString tekst = Metry(ADo - AOd);
    APainter.setFont(Czcionka(24));
    APainter.setPen(QColor(15, 15, 15));
    const QPointF srodek = (a + b) / 2;
    APainter.save();
    APainter.translate(srodek);
    if (!APoziomy)
        APainter.rotate(-90);
    const QFontMetricsF fm(APainter.font());
    const double w = fm.horizontalAdvance(tekst);
    const double dlugosc = (ADo - AOd) * Skala;
    // Values of narrow pieces sit further out so they do not run into their neighbours.
    const double dy = dlugosc < w + 8 ? -fm.descent() - 22 : -fm.descent() - 5;
    APainter.drawText(QPointF(-w / 2, dy), tekst);
    APainter.restore();
}

void Lancuch(QPainter &APainter, bool APoziomy, const std::vector<double> &AKawalki, double AOdsuniecie,
             double AKrawedz)
{
    double pos = 0;
    for (double k : AKawalki) {
        Wymiar(APainter, APoziomy, pos, pos + k, AOdsuniecie, AKrawedz);
        pos += k;
    }
}

// An opening in a wall: cleared to white; a window gets the frame's three
// thin lines, a door its leaf and swing.
void Okno(QPainter &APainter, const QRectF &AWneka, bool APoziome)
{
    APainter.fillRect(AWneka, Qt::white);
    APainter.setPen(QPen(QColor(25, 25, 25), 1.6));
    APainter.drawRect(AWneka);
    if (APoziome) {
        for (double f : {1.0 / 3, 0.5, 2.0 / 3})
            APainter.drawLine(QPointF(AWneka.left(), AWneka.top() + AWneka.height() * f),
                              QPointF(AWneka.right(), AWneka.top() + AWneka.height() * f));
    } else {
        for (double f : {1.0 / 3, 0.5, 2.0 / 3})
            APainter.drawLine(QPointF(AWneka.left() + AWneka.width() * f, AWneka.top()),
                              QPointF(AWneka.left() + AWneka.width() * f, AWneka.bottom()));
    }
}

void Drzwi(QPainter &APainter, const QRectF &AWneka, bool APoziome, bool AWDol)
{
    APainter.fillRect(AWneka.adjusted(-0.5, -0.5, 0.5, 0.5), Qt::white);
    APainter.setPen(QPen(QColor(25, 25, 25), 2.0));
    if (APoziome) {
        const double szer = AWneka.width();
        const QPointF zawias = AWDol ? AWneka.bottomLeft() : AWneka.topLeft();
        const double kier = AWDol ? 1 : -1;
        APainter.drawLine(zawias, zawias + QPointF(0, kier * szer));
        QRectF luk(zawias.x() - szer, zawias.y() - szer, 2 * szer, 2 * szer);
        APainter.setPen(QPen(QColor(25, 25, 25), 1.2));
        APainter.drawArc(luk, 0, AWDol ? -90 * 16 : 90 * 16);
    } else {
        const double szer = AWneka.height();
        const QPointF zawias = AWDol ? AWneka.topRight() : AWneka.topLeft();
        const double kier = AWDol ? 1 : -1;
        APainter.drawLine(zawias, zawias + QPointF(kier * szer, 0));
        QRectF luk(zawias.x() - szer, zawias.y() - szer, 2 * szer, 2 * szer);
        APainter.setPen(QPen(QColor(25, 25, 25), 1.2));
        APainter.drawArc(luk, AWDol ? 0 : 180 * 16, AWDol ? -90 * 16 : 90 * 16);
    }
}

QImage RysujArkusz()
{
    QImage arkusz(ArkuszW, ArkuszH, QImage::Format_RGB32);
    arkusz.fill(Qt::white);
    QPainter p(&arkusz);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Sheet border and title block.
    p.setPen(QPen(QColor(30, 30, 30), 2.5));
    p.drawRect(QRectF(40, 40, ArkuszW - 80, ArkuszH - 80));

    // Walls: the outline filled dark, the rooms cut out of it.
    p.fillRect(R(0, 0, Szer, Wys), QColor(55, 55, 55));
    for (const TPokoj &k : Pokoje)
        p.fillRect(R(k.x1, k.y1, k.x2, k.y2), Qt::white);
    p.setPen(QPen(Qt::black, 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(R(0, 0, Szer, Wys));

    // Windows in the outer walls.
    Okno(p, R(1.50, 0, 3.30, ScianaZ), true);
    Okno(p, R(8.00, 0, 9.50, ScianaZ), true);
    Okno(p, R(Szer - ScianaZ, 5.80, Szer, 7.60), false);
    Okno(p, R(1.20, Wys - ScianaZ, 2.70, Wys), true);
    Okno(p, R(4.90, Wys - ScianaZ, 5.50, Wys), true);
    Okno(p, R(8.00, Wys - ScianaZ, 10.00, Wys), true);
    // The entrance and the inner doors.
    Drzwi(p, R(0, 1.50, ScianaZ, 2.50), false, true);
    Drzwi(p, R(6.30, 2.00, 6.42, 2.90), false, true);
    Drzwi(p, R(2.50, 4.80, 3.40, 4.92), true, true);
    Drzwi(p, R(4.80, 4.80, 5.60, 4.92), true, true);
    Drzwi(p, R(8.00, 4.80, 8.90, 4.92), true, true);

    // Room names, sizes and areas.
    for (const TPokoj &k : Pokoje) {
        const double w = k.x2 - k.x1, h = k.y2 - k.y1;
        const double pole = std::nearbyint(w * h * 100) / 100;
        const QRectF pokoj = R(k.x1, k.y1, k.x2, k.y2);
        const QPointF s = pokoj.center();
        p.setPen(QColor(10, 10, 10));
        p.setFont(Czcionka(30, true));
        const QString nazwa = QString::fromUtf8(k.nazwa);
        p.drawText(QRectF(s.x() - 200, s.y() - 60, 400, 40), Qt::AlignCenter, nazwa);
        p.setFont(Czcionka(24));
        p.drawText(QRectF(s.x() - 200, s.y() - 18, 400, 34), Qt::AlignCenter,
                   QStringLiteral("%1 × %2").arg(Metry(w), Metry(h)));
        p.drawText(QRectF(s.x() - 200, s.y() + 16, 400, 34), Qt::AlignCenter,
                   QStringLiteral("%1 m²").arg(Metry(pole)));
    }

    // Dimension lines: chains close to the walls, the overall size further out.
    Lancuch(p, true, {0.30, 6.00, 0.12, 5.28, 0.30}, -0.85, 0);
    Wymiar(p, true, 0, Szer, -1.45, 0);
    Lancuch(p, true, {0.30, 3.90, 0.12, 1.98, 0.12, 5.28, 0.30}, 0.85, Wys);
    Lancuch(p, false, {0.30, 4.50, 0.12, 3.78, 0.30}, -0.85, 0);
    Wymiar(p, false, 0, Wys, -1.45, 0);
    Lancuch(p, false, {0.30, 4.50, 0.12, 3.78, 0.30}, 0.85, Szer);

    // Title block.
    const QRectF tytul(ArkuszW - 40 - 760, ArkuszH - 40 - 130, 760, 130);
    p.setPen(QPen(QColor(30, 30, 30), 2.0));
    p.drawRect(tytul);
    p.drawLine(QPointF(tytul.left(), tytul.top() + 70), QPointF(tytul.right(), tytul.top() + 70));
    p.setFont(Czcionka(32, true));
    p.drawText(tytul.adjusted(16, 0, 0, -60), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("DOM JEDNORODZINNY — RZUT PARTERU"));
    p.setFont(Czcionka(24));
    p.drawText(tytul.adjusted(16, 70, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Skala 1:100     Wymiary w metrach     Arkusz A-01"));

    // North arrow.
    const QPointF polnoc(ArkuszW - 170, 170);
    QPainterPath strzalka;
    strzalka.moveTo(polnoc + QPointF(0, -60));
    strzalka.lineTo(polnoc + QPointF(22, 40));
    strzalka.lineTo(polnoc + QPointF(0, 24));
    strzalka.closeSubpath();
    p.setBrush(QColor(30, 30, 30));
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.drawPath(strzalka);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(polnoc, 70, 70);
    p.setFont(Czcionka(30, true));
    p.drawText(QRectF(polnoc.x() - 30, polnoc.y() - 120, 60, 40), Qt::AlignCenter, QStringLiteral("N"));
    return arkusz;
}

QImage Fotografuj(const QImage &AArkusz, QTransform &OHomografia)
{
    std::mt19937 los(20160305);
    QImage zdjecie(ZdjecieW, ZdjecieH, QImage::Format_RGB32);
    QPainter p(&zdjecie);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // A wooden desk: a warm gradient with long streaks of grain.
    QLinearGradient blat(0, 0, ZdjecieW, ZdjecieH);
    blat.setColorAt(0, QColor(120, 84, 52));
    blat.setColorAt(1, QColor(78, 52, 32));
    p.fillRect(zdjecie.rect(), blat);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 260; ++i) {
        const double y = u(los) * ZdjecieH;
        QColor c = u(los) < 0.5 ? QColor(60, 38, 22) : QColor(140, 100, 64);
        c.setAlpha(int(20 + u(los) * 30));
        p.setPen(QPen(c, 1 + u(los) * 3));
        QPainterPath sloj;
        sloj.moveTo(0, y);
        sloj.cubicTo(ZdjecieW * 0.3, y + (u(los) - 0.5) * 60, ZdjecieW * 0.7, y + (u(los) - 0.5) * 60,
                     ZdjecieW, y + (u(los) - 0.5) * 40);
        p.drawPath(sloj);
    }

    // The sheet's soft shadow on the desk.
    const QPolygonF rogi = QPolygonF(QRectF(0, 0, ArkuszW, ArkuszH)).mid(0, 4);
    for (int i = 14; i >= 1; --i) {
        QTransform t;
        t.translate(18, 22);
        QPolygonF cien = NarozaArkusza;
        const QPointF srodek = cien.boundingRect().center();
        for (QPointF &pt : cien)
            pt = srodek + (pt - srodek) * (1.0 + i * 0.0025);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 12));
        p.drawPolygon(t.map(cien));
    }

    // The sheet, seen through the camera's homography.
    if (!QTransform::quadToQuad(rogi, NarozaArkusza, OHomografia))
        std::abort();
    p.setTransform(OHomografia);
    p.drawImage(QPointF(0, 0), AArkusz);
    // Paper that is not quite white, and light from the upper left fading out.
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.fillRect(QRectF(0, 0, ArkuszW, ArkuszH), QColor(246, 241, 228));
    QRadialGradient swiatlo(QPointF(ArkuszW * 0.32, ArkuszH * 0.25), ArkuszW * 1.05);
    swiatlo.setColorAt(0, QColor(255, 255, 252));
    swiatlo.setColorAt(0.55, QColor(232, 229, 222));
    swiatlo.setColorAt(1, QColor(176, 170, 160));
    p.fillRect(QRectF(0, 0, ArkuszW, ArkuszH), swiatlo);
    // A faint fold across the sheet.
    QLinearGradient zagiecie(QPointF(ArkuszW * 0.5 - 30, 0), QPointF(ArkuszW * 0.5 + 30, 0));
    zagiecie.setColorAt(0, QColor(255, 255, 255));
    zagiecie.setColorAt(0.5, QColor(226, 224, 220));
    zagiecie.setColorAt(1, QColor(255, 255, 255));
    p.fillRect(QRectF(ArkuszW * 0.5 - 30, 0, 60, ArkuszH), zagiecie);
    p.end();

    // Sensor noise.
    std::normal_distribution<double> szum(0.0, 4.5);
    for (int y = 0; y < zdjecie.height(); ++y) {
        auto *linia = reinterpret_cast<QRgb *>(zdjecie.scanLine(y));
        for (int x = 0; x < zdjecie.width(); ++x) {
            const double n = szum(los);
            auto kanal = [n](int c) { return std::clamp(int(std::lround(c + n)), 0, 255); };
            const QRgb px = linia[x];
            linia[x] = qRgb(kanal(qRed(px)), kanal(qGreen(px)), kanal(qBlue(px)));
        }
    }
    return zdjecie;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: rysuj_dom <DejaVuSans.ttf> <output.jpg>\n");
        return 2;
    }
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    if (id < 0) {
        std::fprintf(stderr, "cannot load the font %s\n", argv[1]);
        return 1;
    }
    fontFamily = QFontDatabase::applicationFontFamilies(id).value(0);

    QTransform h;
    const QImage zdjecie = Fotografuj(RysujArkusz(), h);
    if (!zdjecie.save(QString::fromLocal8Bit(argv[2]), "JPEG", 80)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    // The house's outer corners in the photograph: what a user clicks as the plan.
    const QPointF rogi[4] = {P(0, 0), P(Szer, 0), P(Szer, Wys), P(0, Wys)};
    const char *nazwy[4] = {"top left", "top right", "bottom right", "bottom left"};
    for (int i = 0; i < 4; ++i) {
        const QPointF q = h.map(rogi[i]);
        std::printf("house corner %-12s sheet (%6.1f, %6.1f) -> photo (%7.1f, %7.1f)\n", nazwy[i],
                    rogi[i].x(), rogi[i].y(), q.x(), q.y());
    }
    std::printf("homography (sheet -> photo, row vector times matrix):\n"
                "  %.8g %.8g %.8g\n  %.8g %.8g %.8g\n  %.8g %.8g %.8g\n",
                h.m11(), h.m12(), h.m13(), h.m21(), h.m22(), h.m23(), h.m31(), h.m32(), h.m33());
    return 0;
}
