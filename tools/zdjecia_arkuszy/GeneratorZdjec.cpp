/*
 * Paints a photo of a printed sheet on a desk from a seed and returns it with its true corners,
 * blur and a click point. GenerujZdjecieArkusza poses the sheet with Rzut, paints the desk, lays
 * the sheet on it with Naloz, puts objects over its edges, and then adds light, shadow, blur,
 * noise and JPEG losses, in the order a camera would meet them. Randomness comes from two
 * TLosowanie generators, R for the ordinary photo and P for the special cases. A draw added,
 * removed or moved changes what is drawn after it from the same generator.
 */
#include "GeneratorZdjec.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// xoshiro256** seeded by splitmix64: the same numbers on every platform and
// library, unlike the standard distributions.
class TLosowanie
{
public:
    // Splitmix64 spreads any seed, 0 included, over the four words. The generator would return
    // zeros for ever from an all-zero state, which cannot arise here, as the four words come from
    // different inputs of a one-to-one mixing.
    explicit TLosowanie(std::uint64_t AZiarno)
    {
        for (auto &s : _stan) {
            AZiarno += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = AZiarno;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            s = z ^ (z >> 31);
        }
    }
    std::uint64_t Nastepna()
    {
        // The result is taken from the state before it moves on. The steps below use words already
        // changed by the steps above them, so their order is part of the algorithm; another order
        // gives other photos for the same seeds.
        const std::uint64_t wynik = Obroc(_stan[1] * 5, 7) * 9;
        // Saved now because _stan[1] is overwritten before t is used.
        const std::uint64_t t = _stan[1] << 17;
        _stan[2] ^= _stan[0];
        _stan[3] ^= _stan[1];
        _stan[1] ^= _stan[2];
        _stan[0] ^= _stan[3];
        _stan[2] ^= t;
        _stan[3] = Obroc(_stan[3], 45);
        return wynik;
    }
    // [0, 1)
    double Jednostajna() { return static_cast<double>(Nastepna() >> 11) * 0x1.0p-53; }
    // Takes one draw even when A equals B, so an empty range does not shift the draws that follow.
    double Z(double A, double B) { return A + (B - A) * Jednostajna(); }
    // Both ends are included: Calkowita(0, 3) turns 0.99 into 3.96 and then 3. Table lookups below
    // rely on this, passing the last index as B.
    int Calkowita(int A, int B) { return A + static_cast<int>(Jednostajna() * (B - A + 1)); }
    // The draw is below 1 and may be 0, so a probability of 0 is never met and one of 1 always is.
    bool Czy(double APrawdopodobienstwo) { return Jednostajna() < APrawdopodobienstwo; }
    // Nearly normal (the sum of four 16-bit uniforms from one draw), cheap
    // enough for every channel of every pixel.
    double Normalna()
    {
        const std::uint64_t x = Nastepna();
        const double suma =
            static_cast<double>((x & 0xFFFF) + (x >> 16 & 0xFFFF) + (x >> 32 & 0xFFFF) + (x >> 48));
        // The scaled sum lies in [0, 4) around 2 with a variance of 4/12, so multiplying by the
        // root of 3 brings the deviation to 1. Values stay within about 3.46 either way, without a
        // normal distribution's long tails.
        return (suma / 65536.0 - 2.0) * 1.7320508;
    }

private:
    // k must be 1 to 63, since a shift by 64 is undefined; the calls use 7 and 45.
    static std::uint64_t Obroc(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t _stan[4]{};
};

// The channels are drawn independently, both limits included, so the hue is arbitrary while the
// brightness stays in the range.
QColor Kolor(TLosowanie &R, int AOd, int ADo)
{
    return QColor(R.Calkowita(AOd, ADo), R.Calkowita(AOd, ADo), R.Calkowita(AOd, ADo));
}

// A desk: a base colour, slow unevenness, sometimes wood grain, and objects on it.
QImage Biurko(TLosowanie &R, int W, int H, const QPolygonF &AArkusz, const QImage *APodloze = nullptr)
{
    // The last two are light: the sheet stands out from them by a few tens of grey levels at most.
    static const QColor Blaty[] = {QColor(120, 80, 45),  QColor(150, 110, 70),  QColor(90, 90, 95),
                                   QColor(60, 60, 65),   QColor(40, 55, 80),    QColor(70, 95, 70),
                                   QColor(30, 28, 26),   QColor(170, 165, 155), QColor(195, 190, 180),
                                   QColor(185, 195, 200)};
    const QColor blat = Blaty[R.Calkowita(0, 9)];
    // Slow unevenness: a coarse grid of brightness, smoothly enlarged.
    QImage siatka(8, 6, QImage::Format_RGB32);
    // These 48 draws are made even when APodloze replaces the grid.
    for (int y = 0; y < siatka.height(); ++y)
        for (int x = 0; x < siatka.width(); ++x) {
            const double m = R.Z(0.8, 1.15);
            siatka.setPixel(x, y,
                            qRgb(std::clamp(static_cast<int>(blat.red() * m), 0, 255),
                                 std::clamp(static_cast<int>(blat.green() * m), 0, 255),
                                 std::clamp(static_cast<int>(blat.blue() * m), 0, 255)));
        }
    // Copying APodloze shares its pixels until the painter below writes to tlo, which then gets
    // its own, so the caller's picture stays as it was.
    QImage tlo = APodloze ? *APodloze : siatka.scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The draw stands before the test of APodloze, so it is made in either case.
    if (R.Czy(0.4) && !APodloze) {
        // Wood grain: faint streaks along one direction.
        const double kat = R.Z(0, Pi), czestosc = R.Z(0.02, 0.08), faza = R.Z(0, 10);
        const double c = std::cos(kat), s = std::sin(kat);
        for (int y = 0; y < H; ++y) {
            auto *wiersz = reinterpret_cast<QRgb *>(tlo.scanLine(y));
            for (int x = 0; x < W; ++x) {
                // u runs across the streaks and v along them.
                const double u = x * c + y * s, v = -x * s + y * c;
                // The brightness swings by 6 % along u. The inner sine shifts the phase by up to 3
                // radians as v changes, which makes the streaks wavy instead of ruled.
                const double m = 1.0 + 0.06 * std::sin(u * czestosc + 3.0 * std::sin(v * 0.004 + faza));
                const QRgb p = wiersz[x];
                // Only the upper limit needs a guard, as m stays between 0.94 and 1.06.
                wiersz[x] = qRgb(std::min(255, static_cast<int>(qRed(p) * m)),
                                 std::min(255, static_cast<int>(qGreen(p) * m)),
                                 std::min(255, static_cast<int>(qBlue(p) * m)));
            }
        }
    }
    QPainter p(&tlo);
    p.setRenderHint(QPainter::Antialiasing);
    const int przedmiotow = R.Calkowita(2, 10);
    for (int i = 0; i < przedmiotow; ++i) {
        // Centres may lie up to a tenth of the photo outside it, so that some objects are cut by
        // its edge. The sheet is laid over the desk later and hides what falls under it.
        const QPointF srodek(R.Z(-0.1, 1.1) * W, R.Z(-0.1, 1.1) * H);
        const double kat = R.Z(0, 360);
        QTransform t;
        // Qt applies the transform added last to a point first, so the shape, built around the
        // origin, turns about its own centre and is then moved to srodek.
        t.translate(srodek.x(), srodek.y());
        t.rotate(kat);
        QPainterPath ksztalt;
        const int rodzaj = R.Calkowita(0, 3);
        if (rodzaj == 0) { // a book, a phone, a card
            const double a = R.Z(0.05, 0.35) * W, b = R.Z(0.05, 0.35) * H;
            ksztalt.addRect(-a / 2, -b / 2, a, b);
        } else if (rodzaj == 1) { // a cup, a roll of tape
            const double a = R.Z(0.03, 0.15) * W;
            ksztalt.addEllipse(QPointF(0, 0), a, a * R.Z(0.6, 1.0));
        } else if (rodzaj == 2) { // a pen, a ruler
            const double a = R.Z(0.1, 0.45) * W, b = R.Z(0.004, 0.02) * W;
            ksztalt.addRoundedRect(-a / 2, -b / 2, a, b, b / 3, b / 3);
        } else { // a crumpled something
            QPolygonF wielokat;
            const int n = R.Calkowita(5, 9);
            const double a = R.Z(0.04, 0.2) * W;
            // The angles rise evenly and only the radius varies, so the outline does not cross
            // itself.
            for (int k = 0; k < n; ++k) {
                const double fi = 2 * Pi * k / n;
                const double r = a * R.Z(0.5, 1.0);
                wielokat << QPointF(r * std::cos(fi), r * std::sin(fi));
            }
            ksztalt.addPolygon(wielokat);
            ksztalt.closeSubpath();
        }
        const QPainterPath naBiurku = t.map(ksztalt);
        // Nothing wider than the sheet lies all round it: that would be a
        // second whole quadrilateral around the click.
        bool obejmuje = true;
        // The object is dropped only if it contains all four corners; covering some of them is
        // allowed. Its colours are then not drawn, so the objects after it use other numbers.
        for (const QPointF &n : AArkusz)
            obejmuje = obejmuje && naBiurku.contains(n);
        if (obejmuje)
            continue;
        p.setPen(Qt::NoPen);
        p.setBrush(Kolor(R, 10, 240));
        p.drawPath(naBiurku);
        if (R.Czy(0.4)) { // a label or a stripe on it
            p.setBrush(Kolor(R, 10, 250));
            QPainterPath pasek;
            pasek.addRect(QRectF(-0.2 * W, -0.01 * W, 0.4 * W, 0.02 * W));
            // The stripe shares the object's transform and is clipped to its outline, so it turns
            // with the object and does not spill onto the desk.
            p.drawPath(naBiurku.intersected(t.map(pasek)));
        }
    }
    return tlo;
}

// The sheet's print, on paper of its own tint. Strokes stay shorter than half
// the sheet and never close a rectangle, so the sheet's own edges are the only
// whole quadrilateral around a point on it.
QImage Arkusz(TLosowanie &R, int W, int H, const QColor *APapier, QColor &OPapier)
{
    QImage a(W, H, QImage::Format_RGB32);
    const int jasnosc = R.Calkowita(215, 250);
    // Green is lowered by up to 8 and blue by up to 15, so the paper is neutral or slightly warm.
    OPapier = QColor(jasnosc, jasnosc - R.Calkowita(0, 8), jasnosc - R.Calkowita(0, 15));
    // Replaced after the draws above, so the print is drawn from the same numbers on any paper.
    if (APapier)
        OPapier = *APapier;
    a.fill(OPapier);
    QPainter p(&a);
    p.setRenderHint(QPainter::Antialiasing);
    const double krotszy = std::min(W, H);
    const double margines = R.Z(0.04, 0.09) * krotszy;
    // The print is kept 4 to 9 % of the shorter side away from the sheet's edges, so that no line
    // of it merges with them.
    const QRectF pole(margines, margines, W - 2 * margines, H - 2 * margines);
    auto punkt = [&] { return QPointF(R.Z(pole.left(), pole.right()), R.Z(pole.top(), pole.bottom())); };
    const QColor tusz = R.Czy(0.7) ? QColor(25, 25, 30) : QColor(30, 40, 120);
    // Lines of words.
    const int wierszy = R.Calkowita(0, 25);
    const double wysokoscWiersza = R.Z(0.012, 0.025) * krotszy;
    double y = pole.top() + R.Z(0, 0.3) * pole.height();
    // Rows are at least 1.6 heights apart while the bars are 0.7 high, so they do not overlap. The
    // last row may pass the bottom of the field, by less than the margin.
    for (int i = 0; i < wierszy && y < pole.bottom(); ++i, y += wysokoscWiersza * R.Z(1.6, 2.4)) {
        double x = pole.left() + R.Z(0, 0.4) * pole.width();
        // At most 45 % of the sheet's width, which keeps a row shorter than half the sheet.
        const double koniec = std::min(pole.right(), x + R.Z(0.1, 0.45) * W);
        while (x < koniec) {
            const double slowo = wysokoscWiersza * R.Z(1.0, 6.0);
            // The last word of a row is cut off at koniec.
            p.fillRect(QRectF(x, y, std::min(slowo, koniec - x), wysokoscWiersza * 0.7),
                       QColor(tusz.red(), tusz.green(), tusz.blue(), R.Calkowita(120, 230)));
            x += slowo + wysokoscWiersza * 0.6;
        }
    }
    // Strokes and open polylines.
    const int kresek = R.Calkowita(0, 14);
    for (int i = 0; i < kresek; ++i) {
        p.setPen(QPen(tusz, R.Z(1.0, 4.0) * krotszy / 1000.0 + 0.8));
        QPointF a1 = punkt();
        // Three segments at most: a rectangle would need four.
        const int odcinkow = R.Calkowita(1, 3);
        for (int k = 0; k < odcinkow; ++k) {
            // Six in ten segments follow the sheet's axes, as lines of a drawing do; the others
            // take any direction.
            const double kat = R.Czy(0.6) ? R.Calkowita(0, 3) * Pi / 2 : R.Z(0, 2 * Pi);
            const double dl = R.Z(0.05, 0.4) * krotszy;
            QPointF a2 = a1 + QPointF(std::cos(kat), std::sin(kat)) * dl;
            // An end outside the field is pulled back onto its border, which may shorten the
            // segment or change its direction.
            a2.setX(std::clamp(a2.x(), pole.left(), pole.right()));
            a2.setY(std::clamp(a2.y(), pole.top(), pole.bottom()));
            p.drawLine(a1, a2);
            a1 = a2;
        }
    }
    const int kol = R.Calkowita(0, 4);
    for (int i = 0; i < kol; ++i) {
        p.setPen(QPen(tusz, R.Z(1.0, 3.0)));
        p.setBrush(Qt::NoBrush);
        const double r = R.Z(0.02, 0.12) * krotszy;
        const QPointF s = punkt();
        // A circle is drawn only if all of it fits in the field. One that does not is skipped, not
        // moved, after its draws are made.
        if (pole.adjusted(r, r, -r, -r).contains(s))
            p.drawEllipse(s, r, r);
    }
    return a;
}

// The corners of an a x b sheet tilted by APochylenie about an axis at AOs in the
// sheet plane, turned by AObrot in its own plane, seen from distance 1.
std::array<QPointF, 4> Rzut(double a, double b, double APochylenie, double AOs, double AObrot)
{
    std::array<QPointF, 4> wynik;
    // The same order as the sheet's picture corners in GenerujZdjecieArkusza, which are paired
    // with these by index. Swapping two here would mirror or twist the print.
    const double rogi[4][2] = {{-a / 2, -b / 2}, {a / 2, -b / 2}, {a / 2, b / 2}, {-a / 2, b / 2}};
    const double co = std::cos(AObrot), so = std::sin(AObrot);
    const double cp = std::cos(APochylenie), sp = std::sin(APochylenie);
    const double ca = std::cos(AOs), sa = std::sin(AOs);
    for (int i = 0; i < 4; ++i) {
        // Turn in the sheet's plane.
        double x = rogi[i][0] * co - rogi[i][1] * so;
        double y = rogi[i][0] * so + rogi[i][1] * co;
        // Into the axis frame, tilt about its x axis, and back.
        const double u = x * ca + y * sa, v = -x * sa + y * ca;
        // The distance v from the tilt axis is split into a part that stays in the plane and a
        // depth: v = 0.4 at 60 degrees gives vy = 0.2 and vz = 0.35.
        const double vy = v * cp, vz = v * sp;
        x = u * ca - vy * sa;
        y = u * sa + vy * ca;
        // Dividing by the depth makes the far part smaller. The sheets made here reach at most
        // about 0.61 from their centre, so z stays above 0.4 even at the steepest tilt and the
        // division is sound.
        const double z = 1.0 + vz;
        wynik[static_cast<size_t>(i)] = QPointF(x / z, y / z);
    }
    return wynik;
}

// M may exceed 1, so the channels are clamped: 200 times 1.3 gives 255.
QRgb Razy(QRgb P, double M)
{
    return qRgb(std::clamp(static_cast<int>(qRed(P) * M), 0, 255),
                std::clamp(static_cast<int>(qGreen(P) * M), 0, 255),
                std::clamp(static_cast<int>(qBlue(P) * M), 0, 255));
}

// Wood: planks along one direction, each of its own tint, with grain rings
// warped by knots and a dark seam between planks (long straight lines the
// sheet's sides must not be taken for).
QImage Drewno(TLosowanie &P, int W, int H)
{
    static const QColor Odcienie[] = {QColor(150, 100, 60),  QColor(185, 135, 85), QColor(110, 70, 40),
                                      QColor(205, 165, 115), QColor(85, 55, 35),   QColor(170, 120, 90)};
    const QColor baza = Odcienie[P.Calkowita(0, 5)];
    const double kat = P.Z(0, Pi), c = std::cos(kat), s = std::sin(kat);
    const double deska = P.Z(0.12, 0.35) * std::min(W, H);
    const double czestosc = P.Z(0.05, 0.2), sila = P.Z(0.06, 0.16);
    double odcienDeski[64], fazaDeski[64];
    // The planks' tints and phases are drawn before the pixel loop, so a plank looks the same
    // wherever it is met.
    for (int i = 0; i < 64; ++i) {
        odcienDeski[i] = P.Z(0.85, 1.12);
        fazaDeski[i] = P.Z(0, 100);
    }
    const bool szwy = P.Czy(0.7);
    QImage tlo(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
        auto *wiersz = reinterpret_cast<QRgb *>(tlo.scanLine(y));
        for (int x = 0; x < W; ++x) {
            // The angle lies in [0, pi), so x * c + y * s can fall to about -W; the added 4 W
            // keeps u positive.
            const double u = x * c + y * s + 4.0 * W, v = -x * s + y * c;
            // Plank number and position within the plank: u = 1000 with planks 300 wide gives
            // plank 3 and wDesce = 100.
            const int nr = static_cast<int>(std::floor(u / deska));
            const double wDesce = u - nr * deska;
            // The mask keeps the index within the 64 entries, so tints would repeat after 64
            // planks.
            const double f = fazaDeski[nr & 63];
            const double sloje =
                std::sin((wDesce + 9.0 * std::sin(v * 0.006 + f) + 3.0 * std::sin(v * 0.031 + f)) * czestosc);
            // Multiplying the sine by its own size keeps its sign but flattens the small values,
            // 0.5 becoming 0.25, so the grain shows as narrower streaks.
            double m = odcienDeski[nr & 63] *
                       (1.0 + sila * sloje * std::fabs(sloje) + 0.03 * std::sin(wDesce * 1.3 + v * 0.01));
            // Darkens 1.2 pixels on either side of a plank's border, so a seam is about 2.4 pixels
            // wide.
            if (szwy && std::min(wDesce, deska - wDesce) < 1.2)
                m *= 0.55;
            wiersz[x] = Razy(baza.rgb(), m);
        }
    }
    return tlo;
}

// Cloth: a weave of a few pixels, slow folds of light and shade, and now and
// then a checked pattern whose stripes run straight across the photo.
QImage Tkanina(TLosowanie &P, int W, int H)
{
    // Three cloths in ten are light, which leaves little contrast between them and pale paper.
    const QColor baza = P.Czy(0.3) ? Kolor(P, 150, 235) : Kolor(P, 30, 200);
    const QColor druga = Kolor(P, 30, 240);
    const bool kratka = P.Czy(0.3);
    const double kat = P.Z(0, Pi), c = std::cos(kat), s = std::sin(kat);
    const double splot = P.Z(2.5, 7.0), silaSplotu = P.Z(0.04, 0.12);
    const double krata = P.Z(0.03, 0.08) * std::min(W, H);
    struct TFalda
    {
        double C, S, Czestosc, Faza, Sila;
    };
    TFalda faldy[3];
    for (TFalda &f : faldy) {
        const double k = P.Z(0, Pi);
        // A fold is a wave with its own direction, a period of 15 to 60 % of the photo's width and
        // a swing of 3 to 10 %. The braces evaluate left to right, so the draws have a fixed
        // order.
        f = {std::cos(k), std::sin(k), 2 * Pi / (P.Z(0.15, 0.6) * W), P.Z(0, 2 * Pi), P.Z(0.03, 0.1)};
    }
    QImage tlo(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
        auto *wiersz = reinterpret_cast<QRgb *>(tlo.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const double u = x * c + y * s, v = -x * s + y * c;
            // The product of two sines gives a chequered weave. It repeats after splot pixels
            // along u and after twice as many along v.
            double m = 1.0 + silaSplotu * std::sin(2 * Pi * u / splot) * std::sin(Pi * v / splot);
            for (const TFalda &f : faldy)
                m += f.Sila * std::sin((x * f.C + y * f.S) * f.Czestosc + f.Faza);
            QRgb kolor = baza.rgb();
            if (kratka) {
                // std::fmod keeps the sign of its dividend, and a negative remainder would pass as
                // a stripe, doubling the stripe's width around zero. The added 8 W keeps the
                // argument positive.
                const bool a = std::fmod(u + 8.0 * W, 2 * krata) < krata;
                const bool b = std::fmod(v + 8.0 * W, 2 * krata) < krata;
                // Where two stripes cross, the second colour shows in full; under a single stripe
                // it is mixed half and half with the base, as in woven checks.
                if (a && b)
                    kolor = druga.rgb();
                else if (a || b)
                    kolor = qRgb((qRed(baza.rgb()) + qRed(druga.rgb())) / 2,
                                 (qGreen(baza.rgb()) + qGreen(druga.rgb())) / 2,
                                 (qBlue(baza.rgb()) + qBlue(druga.rgb())) / 2);
            }
            wiersz[x] = Razy(kolor, m);
        }
    }
    return tlo;
}

// Paper that is not white: coloured, grey, or now and then white after all.
QColor Papier(TLosowanie &P)
{
    static const QColor Kolory[] = {QColor(245, 232, 150), QColor(242, 195, 205), QColor(185, 212, 238),
                                    QColor(195, 228, 185), QColor(246, 190, 120), QColor(225, 225, 228),
                                    QColor(200, 200, 198), QColor(170, 172, 175), QColor(240, 238, 232)};
    return Kolory[P.Calkowita(0, 8)];
}

QPointF Jednostkowy(QPointF A)
{
    const double d = std::hypot(A.x(), A.y());
    // A vector of no length gives (1, 0) instead of a division by zero.
    return d > 0 ? A / d : QPointF(1, 0);
}

// A point on side ABok at ATeraz (0..1 from its start), and the side's
// outward normal.
void NaBoku(const std::array<QPointF, 4> &AN, int ABok, double AT, QPointF &OPunkt, QPointF &ONaZewnatrz)
{
    // Side ABok runs from corner ABok to the next one, side 3 closing back to corner 0.
    const QPointF a = AN[static_cast<size_t>(ABok)], b = AN[static_cast<size_t>((ABok + 1) % 4)];
    OPunkt = a + (b - a) * AT;
    QPointF srodek;
    for (const QPointF &n : AN)
        srodek += n / 4.0;
    QPointF n = Jednostkowy(QPointF(-(b - a).y(), (b - a).x()));
    const QPointF doSrodka = srodek - OPunkt;
    // The perpendicular's side depends on the corners' winding, so it is tested against the
    // direction to the centroid and turned round if it points inwards.
    if (n.x() * doSrodka.x() + n.y() * doSrodka.y() > 0)
        n = -n;
    ONaZewnatrz = n;
}

// A hand holding the sheet at one side: the palm beside the edge, a thumb
// or four fingers reaching over it.
void Dlon(TLosowanie &P, QImage &AZdjecie, const std::array<QPointF, 4> &AN)
{
    static const QColor Skory[] = {QColor(228, 180, 150), QColor(200, 140, 105), QColor(150, 95, 65),
                                   QColor(240, 205, 180), QColor(110, 70, 50)};
    const QColor skora = Skory[P.Calkowita(0, 4)];
    const double s = std::min(AZdjecie.width(), AZdjecie.height());
    QPointF punkt, naZewnatrz;
    NaBoku(AN, P.Calkowita(0, 3), P.Z(0.2, 0.8), punkt, naZewnatrz);
    // The outward normal turned by a right angle, which runs along the side.
    const QPointF wzdluz(-naZewnatrz.y(), naZewnatrz.x());
    QPainter p(&AZdjecie);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double rx = P.Z(0.08, 0.12) * s, ry = P.Z(0.06, 0.09) * s;
    // The palm's centre lies 0.7 to 1.3 of its half depth outside the edge, so the palm overlaps
    // the sheet for factors below 1 and stays off it above.
    const QPointF dlon = punkt + naZewnatrz * (ry * P.Z(0.7, 1.3));
    QRadialGradient gradient(dlon, 1.6 * rx);
    gradient.setColorAt(0.0, skora.lighter(108));
    gradient.setColorAt(1.0, skora.darker(125));
    p.setBrush(gradient);
    // Sets up a frame at the palm's centre with its x axis along the side; the ellipse's rx is
    // therefore measured along the edge and ry across it.
    QTransform t;
    t.translate(dlon.x(), dlon.y());
    t.rotate(std::atan2(wzdluz.y(), wzdluz.x()) * 180 / Pi);
    p.setTransform(t);
    p.drawEllipse(QPointF(0, 0), rx, ry);
    // Fingers or a thumb: rounded bars from the palm across the edge.
    const bool palce = P.Czy(0.5);
    const int ile = palce ? 4 : 1;
    const double szerokosc = P.Z(0.022, 0.032) * s;
    const double zasieg = ry * P.Z(0.7, 1.3) + P.Z(0.02, 0.07) * s;
    const double odchylenie = P.Z(-25, 25);
    for (int i = 0; i < ile; ++i) {
        // Four fingers sit at -1.5, -0.5, 0.5 and 1.5 steps of 1.05 widths, which leaves a narrow
        // gap between them. A lone thumb goes anywhere in the middle half of the palm's width.
        const double przesun = palce ? (i - 1.5) * szerokosc * 1.05 : P.Z(-0.5, 0.5) * rx;
        const double dlugosc = zasieg * (palce ? P.Z(0.85, 1.1) : 1.0);
        // Starts again from the palm's frame; without this the shift and turn of one finger would
        // add to the next.
        p.setTransform(t);
        p.translate(przesun, 0);
        p.rotate(-90 + (palce ? 0 : odchylenie));
        p.drawRoundedRect(QRectF(0, -szerokosc / 2, dlugosc + szerokosc / 2, szerokosc), szerokosc / 2,
                          szerokosc / 2);
    }
}

// Something lying over one side: a pen, a phone, or the lid of a printer
// (large, light, with a long straight edge nearly along the side).
const char *PrzedmiotNaBoku(TLosowanie &P, QImage &AZdjecie, const std::array<QPointF, 4> &AN)
{
    const double s = std::min(AZdjecie.width(), AZdjecie.height());
    const int bok = P.Calkowita(0, 3);
    QPointF punkt, naZewnatrz;
    NaBoku(AN, bok, P.Z(0.15, 0.85), punkt, naZewnatrz);
    const QPointF a = AN[static_cast<size_t>(bok)], b = AN[static_cast<size_t>((bok + 1) % 4)];
    const double katBoku = std::atan2(b.y() - a.y(), b.x() - a.x()) * 180 / Pi;
    const double dlugoscBoku = std::hypot(b.x() - a.x(), b.y() - a.y());
    QPainter p(&AZdjecie);
    p.setRenderHint(QPainter::Antialiasing);
    const int rodzaj = P.Calkowita(0, 2);
    if (rodzaj == 0) {
        const double kat = P.Z(0, 180), dlugosc = P.Z(0.1, 0.3) * s;
        p.setPen(QPen(Kolor(P, 10, 220), P.Z(0.006, 0.018) * s, Qt::SolidLine, Qt::RoundCap));
        // The pen's middle is put on the side itself, so whatever its angle it touches the edge.
        p.translate(punkt);
        p.rotate(kat);
        p.drawLine(QPointF(-dlugosc / 2, 0), QPointF(dlugosc / 2, 0));
        return "dlugopis";
    }
    if (rodzaj == 1) {
        const double a1 = P.Z(0.07, 0.1) * s, b1 = P.Z(0.14, 0.2) * s;
        const bool jasny = P.Czy(0.3);
        p.translate(punkt + naZewnatrz * P.Z(-0.3, 0.3) * b1);
        p.rotate(P.Z(0, 180));
        p.setPen(Qt::NoPen);
        p.setBrush(jasny ? Kolor(P, 200, 240) : Kolor(P, 15, 60));
        p.drawRoundedRect(QRectF(-a1 / 2, -b1 / 2, a1, b1), a1 * 0.15, a1 * 0.15);
        p.setBrush(QColor(20, 22, 28));
        // The screen is inset by 6 % of the phone's width at the sides and 8 % at the ends,
        // leaving a rim of the body's colour.
        p.drawRoundedRect(QRectF(-a1 / 2 + 0.06 * a1, -b1 / 2 + 0.08 * a1, 0.88 * a1, b1 - 0.16 * a1),
                          a1 * 0.06, a1 * 0.06);
        return "telefon";
    }
    // The lid: mostly off the sheet, over it by a strip, along part of the side.
    const double dlugosc = P.Z(0.3, 0.7) * dlugoscBoku, glebokosc = P.Z(0.25, 0.5) * s;
    const double zachodzi = P.Z(0.03, 0.12) * s;
    p.translate(punkt);
    p.rotate(katBoku + P.Z(-8, 8));
    // Which way out is, in the turned frame.
    const QTransform t = p.transform().inverted();
    // Mapping two points and subtracting them removes the translation and leaves the outward
    // direction in the painter's turned frame. Only the sign of its y is used.
    const QPointF zew = t.map(punkt + naZewnatrz * 10.0) - t.map(punkt);
    const double znak = zew.y() > 0 ? 1.0 : -1.0;
    // The lid reaches zachodzi over the sheet and the rest of its depth lies outside. With a depth
    // of 300 and an overlap of 40 it spans y from -40 to 260, or from -260 to 40 if outwards is
    // negative.
    const QRectF wieko(-dlugosc / 2, znak > 0 ? -zachodzi : zachodzi - glebokosc, dlugosc, glebokosc);
    const int szary = P.Calkowita(175, 235);
    QLinearGradient gradient(wieko.topLeft(), wieko.bottomLeft());
    gradient.setColorAt(0.0, QColor(szary, szary, szary - 4));
    gradient.setColorAt(1.0, QColor(szary - 25, szary - 25, szary - 28));
    p.setPen(QPen(QColor(szary - 70, szary - 70, szary - 72), P.Z(1.0, 3.0)));
    p.setBrush(gradient);
    p.drawRect(wieko);
    return "wieko drukarki";
}

// A corner folded over (the flap shows the paper's back) or curled up (the
// outline rounds off and the curl's underside shades the paper): the two
// sides end short of the corner, whose place only their lines still show.
const char *Zagiecie(TLosowanie &P, QImage &AZdjecie, const QImage &ABiurko, const std::array<QPointF, 4> &AN,
                     QColor APapier)
{
    const int W = AZdjecie.width(), H = AZdjecie.height();
    const int r = P.Calkowita(0, 3);
    const QPointF c = AN[static_cast<size_t>(r)];
    const QPointF przed = AN[static_cast<size_t>((r + 3) % 4)], po = AN[static_cast<size_t>((r + 1) % 4)];
    // The two ends of the fold are drawn separately, 6 to 20 % along their sides, so the fold is
    // usually not symmetric about the corner.
    const QPointF a = c + (przed - c) * P.Z(0.06, 0.2);
    const QPointF b = c + (po - c) * P.Z(0.06, 0.2);
    const QPointF m = (a + b) / 2.0;
    const bool zawiniety = P.Czy(0.5);
    // A control point in the middle of the chord makes the curve a straight fold line. Moved
    // towards the corner, it bulges the outline by half of that shift, 15 to 40 % of the way to c.
    const QPointF kontrolny = zawiniety ? m + (c - m) * P.Z(0.3, 0.8) : m;
    // The region between the corner and the fold, the part of the sheet that has to vanish from
    // the photo.
    QPainterPath odgiete;
    odgiete.moveTo(a);
    odgiete.lineTo(c);
    odgiete.lineTo(b);
    odgiete.quadTo(kontrolny, a);
    QImage maska(W, H, QImage::Format_Grayscale8);
    maska.fill(0);
    {
        // The block ends the painter before the mask's pixels are read.
        QPainter p(&maska);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        p.drawPath(odgiete);
    }
    // Two extra pixels take in the antialiased rim. The cut to the photo keeps the row access
    // valid for corners outside it, and an empty result skips the loops.
    const QRect pole =
        odgiete.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2).intersected(AZdjecie.rect());
    for (int y = pole.top(); y <= pole.bottom(); ++y) {
        auto *wiersz = reinterpret_cast<QRgb *>(AZdjecie.scanLine(y));
        const auto *tlo = reinterpret_cast<const QRgb *>(ABiurko.constScanLine(y));
        const auto *k = maska.constScanLine(y);
        for (int x = pole.left(); x <= pole.right(); ++x) {
            const double w = k[x] / 255.0;
            if (w <= 0)
                continue;
            const QRgb s = wiersz[x], t = tlo[x];
            // Puts the desk back in proportion to the mask. ABiurko is read at the photo's own
            // coordinates, so it must be of the same size and hold the desk before the sheet was
            // laid on it.
            wiersz[x] = qRgb(static_cast<int>(std::lround(qRed(s) * (1 - w) + qRed(t) * w)),
                             static_cast<int>(std::lround(qGreen(s) * (1 - w) + qGreen(t) * w)),
                             static_cast<int>(std::lround(qBlue(s) * (1 - w) + qBlue(t) * w)));
        }
    }
    QPainter p(&AZdjecie);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (!zawiniety) {
        // The flap: the corner mirrored over the fold, shortened as it stands up.
        const QPointF ab = Jednostkowy(b - a);
        const QPointF ac = c - a;
        // The foot of the perpendicular from the corner to the fold; twice the foot minus the
        // corner is the mirror point. For c = (0, 0), a = (10, 0) and b = (0, 10) the foot is (5,
        // 5) and the mirror point (10, 10).
        const QPointF stopa = a + ab * (ac.x() * ab.x() + ac.y() * ab.y());
        const QPointF lustro = stopa * 2.0 - c;
        // At 1.0 the flap lies flat; smaller values shorten it down to 30 % of its height.
        const QPointF czubek = stopa + (lustro - stopa) * P.Z(0.3, 1.0);
        p.setBrush(APapier.darker(P.Calkowita(108, 125)));
        p.drawPolygon(QPolygonF({a, b, czubek}));
        return "zagiety";
    }
    // The curl's underside: a crescent inside the rounded-off outline.
    QPainterPath polksiezyc;
    polksiezyc.moveTo(a);
    polksiezyc.quadTo(kontrolny, b);
    // The second curve bends away from the corner, into the sheet, and closes the crescent at a.
    polksiezyc.quadTo(m + (m - c) * P.Z(0.1, 0.4), a);
    p.setBrush(APapier.darker(P.Calkowita(115, 140)));
    p.drawPath(polksiezyc);
    return "zawiniety";
}

bool WObrazie(QPointF P, double W, double H, double AMargines)
{
    return P.x() >= AMargines && P.y() >= AMargines && P.x() <= W - AMargines && P.y() <= H - AMargines;
}

// Composes the sheet over the desk: every pixel the sheet covers takes the
// sheet's colour at its centre in the share of the pixel the sheet covers.
void Naloz(QImage &ATlo, const QImage &AArkusz, const cv::Matx33d &AZdjecieNaArkusz,
           const std::array<QPointF, 4> &AN)
{
    const int W = ATlo.width(), H = ATlo.height();
    // Half-planes of the (convex) quadrilateral, inside positive.
    double pole = 0;
    for (int i = 0; i < 4; ++i) {
        const QPointF a = AN[static_cast<size_t>(i)], b = AN[static_cast<size_t>((i + 1) % 4)];
        // Twice the signed area. Its sign tells the winding, so that the normals below point
        // inwards for either order of corners.
        pole += a.x() * b.y() - b.x() * a.y();
    }
    const double orientacja = pole > 0 ? 1.0 : -1.0;
    std::array<std::array<double, 3>, 4> krawedzie{};
    for (int i = 0; i < 4; ++i) {
        const QPointF a = AN[static_cast<size_t>(i)], b = AN[static_cast<size_t>((i + 1) % 4)];
        const double nx = -(b.y() - a.y()) * orientacja, ny = (b.x() - a.x()) * orientacja;
        const double d = std::hypot(nx, ny);
        // Dividing by the length makes the expression in wewnatrz a distance in pixels, which the
        // thresholds below count on.
        krawedzie[static_cast<size_t>(i)] = {nx / d, ny / d, (nx * a.x() + ny * a.y()) / d};
    }
    auto wewnatrz = [&](double x, double y) {
        double m = 1e300;
        // For a convex shape the smallest of the four distances is negative as soon as the point
        // is beyond any one side.
        for (const auto &k : krawedzie)
            m = std::min(m, k[0] * x + k[1] * y - k[2]);
        return m; // signed distance to the nearest edge, positive inside
    };
    double minX = W, minY = H, maxX = 0, maxY = 0;
    for (const QPointF &n : AN) {
        minX = std::min(minX, n.x());
        maxX = std::max(maxX, n.x());
        minY = std::min(minY, n.y());
        maxY = std::max(maxY, n.y());
    }
    // One pixel is added for partly covered pixels, and the box is cut to the photo, since a cut
    // sheet has corners outside it.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
    const int x1 = std::min(W - 1, static_cast<int>(std::ceil(maxX)) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
    const int y1 = std::min(H - 1, static_cast<int>(std::ceil(maxY)) + 1);
    const int aw = AArkusz.width(), ah = AArkusz.height();
    auto probka = [&](double u, double v) {
        // Pixel centres lie at half coordinates, hence the 0.5: u = 10.75 takes three quarters of
        // pixel 10 and one quarter of pixel 11. Points past the border take the border's colour.
        const double fx = std::clamp(u - 0.5, 0.0, aw - 1.0), fy = std::clamp(v - 0.5, 0.0, ah - 1.0);
        // Stops one short of the last pixel so that ix + 1 and iy + 1 exist; at the far border the
        // weight becomes 1 instead.
        const int ix = std::min(static_cast<int>(fx), aw - 2), iy = std::min(static_cast<int>(fy), ah - 2);
        const double ax = fx - ix, ay = fy - iy;
        const auto *r0 = reinterpret_cast<const QRgb *>(AArkusz.constScanLine(iy));
        const auto *r1 = reinterpret_cast<const QRgb *>(AArkusz.constScanLine(iy + 1));
        std::array<double, 3> c{};
        for (int k = 0; k < 3; ++k) {
            auto kanal = [k](QRgb p) { return k == 0 ? qRed(p) : (k == 1 ? qGreen(p) : qBlue(p)); };
            const double g = kanal(r0[ix]) + (kanal(r0[ix + 1]) - kanal(r0[ix])) * ax;
            const double d = kanal(r1[ix]) + (kanal(r1[ix + 1]) - kanal(r1[ix])) * ax;
            c[static_cast<size_t>(k)] = g + (d - g) * ay;
        }
        return c;
    };
    for (int y = y0; y <= y1; ++y) {
        auto *wiersz = reinterpret_cast<QRgb *>(ATlo.scanLine(y));
        for (int x = x0; x <= x1; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            const double d = wewnatrz(cx, cy);
            double pokrycie;
            // A pixel's corner is 0.71 from its centre, so at 0.75 or more the pixel is wholly
            // inside and at -0.75 or less wholly outside. Only the narrow band between needs
            // counting.
            if (d >= 0.75) {
                pokrycie = 1.0;
            } else if (d <= -0.75) {
                continue;
            } else {
                // Near the edge: the exact share by 16 x 16 samples.
                int w = 0;
                for (int sy = 0; sy < 16; ++sy)
                    for (int sx = 0; sx < 16; ++sx)
                        w += wewnatrz(x + (sx + 0.5) / 16.0, y + (sy + 0.5) / 16.0) >= 0 ? 1 : 0;
                // The share in steps of 1/256, which is finer than the 8 bits of a channel need.
                pokrycie = w / 256.0;
                if (w == 0)
                    continue;
            }
            // Goes from the photo back to the sheet, so every covered pixel gets a colour and no
            // holes appear. The division by the third coordinate carries the perspective.
            const cv::Vec3d q = AZdjecieNaArkusz * cv::Vec3d(cx, cy, 1.0);
            const auto c = probka(q[0] / q[2], q[1] / q[2]);
            const QRgb t = wiersz[x];
            wiersz[x] = qRgb(static_cast<int>(std::lround(c[0] * pokrycie + qRed(t) * (1 - pokrycie))),
                             static_cast<int>(std::lround(c[1] * pokrycie + qGreen(t) * (1 - pokrycie))),
                             static_cast<int>(std::lround(c[2] * pokrycie + qBlue(t) * (1 - pokrycie))));
        }
    }
}

} // namespace

TZdjecieArkusza GenerujZdjecieArkusza(std::uint64_t AZiarno, const TUstawieniaZdjecia &AUstawienia)
{
    TLosowanie R(AZiarno);
    // The hard case's own draws: the ordinary photo of a seed stays the same.
    TLosowanie P(AZiarno ^ 0x7C3A9E15D2B4F681ull);
    using enum TPrzypadekZdjecia;
    const TPrzypadekZdjecia przypadek = AUstawienia.Przypadek;
    TZdjecieArkusza z;
    z.Przypadek = przypadek;
    // Sizes below 64 are raised, so a zero or negative setting still gives a picture.
    const int W = std::max(64, AUstawienia.Szerokosc), H = std::max(64, AUstawienia.Wysokosc);
    z.Uciety = R.Czy(AUstawienia.UdzialUcietych);

    // The sheet's proportions, then where the camera puts its corners.
    double proporcja = R.Czy(0.7) ? std::sqrt(2.0) : R.Z(1.1, 1.7);
    if (R.Czy(0.5))
        proporcja = 1.0 / proporcja;
    const double rozmiar = R.Z(0.4, 0.9);
    // The longer side takes rozmiar: with rozmiar 0.8 and proporcja 0.5 the sheet is 0.4 by 0.8.
    const double a = proporcja >= 1 ? rozmiar : rozmiar * proporcja;
    const double b = proporcja >= 1 ? rozmiar / proporcja : rozmiar;
    z.Pochylenie = R.Z(0, 50);
    // The ordinary tilt has already been drawn from R, so replacing it from P leaves R's later
    // draws in place.
    if (przypadek == SilnaPerspektywa)
        z.Pochylenie = P.Z(50, 65);
    z.Obrot = R.Z(0, 360);
    const std::array<QPointF, 4> jednostkowe =
        Rzut(a, b, z.Pochylenie * Pi / 180, R.Z(0, 2 * Pi), z.Obrot * Pi / 180);
    // The bounding box of the projected corners, still in units of the viewing distance; it is
    // used to scale and place the sheet on the photo.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const QPointF &n : jednostkowe) {
        minX = std::min(minX, n.x());
        maxX = std::max(maxX, n.x());
        minY = std::min(minY, n.y());
        maxY = std::max(maxY, n.y());
    }
    // Placed: a whole sheet fills 40..85 % of the photo and keeps off its edges;
    // a cut one is pushed a quarter to a half of its size over one edge or two.
    const double skala = std::min(W * R.Z(0.4, 0.85) / (maxX - minX), H * R.Z(0.4, 0.85) / (maxY - minY));
    // The scale is the smaller of two fits, so the box reaches its drawn share of the photo in one
    // direction and stays within it in the other.
    const double sw = (maxX - minX) * skala, sh = (maxY - minY) * skala;
    double ox, oy;
    if (!z.Uciety) {
        const double m = 0.02 * std::min(W, H);
        // The upper limit is never allowed below the margin, which keeps the range from turning
        // round.
        ox = R.Z(m, std::max(m, W - m - sw));
        oy = R.Z(m, std::max(m, H - m - sh));
    } else {
        // Both positions are drawn first; the chosen edge then replaces one, and the other keeps
        // the sheet within the photo in its direction.
        ox = R.Z(0, W - sw);
        oy = R.Z(0, H - sh);
        const int krawedz = R.Calkowita(0, 3);
        // The part of the box pushed out of the photo: with sw = 400 and 0.25 on the left edge, ox
        // is -100.
        const double wysuniecie = R.Z(0.25, 0.5);
        if (krawedz == 0)
            ox = -wysuniecie * sw;
        else if (krawedz == 1)
            ox = W - (1 - wysuniecie) * sw;
        else if (krawedz == 2)
            oy = -wysuniecie * sh;
        else
            oy = H - (1 - wysuniecie) * sh;
        // A sheet cut at the left or right is also pushed a fifth of its height over the top or
        // bottom. One cut at the top or bottom keeps its place.
        if (R.Czy(0.3)) // over a photo corner
            oy = krawedz < 2 ? (R.Czy(0.5) ? -0.2 * sh : H - 0.8 * sh) : oy;
    }
    for (int i = 0; i < 4; ++i) {
        const QPointF n = jednostkowe[static_cast<size_t>(i)];
        z.Naroza[static_cast<size_t>(i)] = QPointF(ox + (n.x() - minX) * skala, oy + (n.y() - minY) * skala);
    }

    // The sheet's picture about as fine as the photo shows it.
    double najdluzszy = 0;
    for (int i = 0; i < 4; ++i) {
        const QPointF d = z.Naroza[static_cast<size_t>((i + 1) % 4)] - z.Naroza[static_cast<size_t>(i)];
        najdluzszy = std::max(najdluzszy, std::hypot(d.x(), d.y()));
    }
    // The longer side gets 1.2 times the pixels of the longest side on the photo, so the print is
    // not coarser than the photo. The limits bound time and memory.
    const double dluzszyArkusza = std::clamp(1.2 * najdluzszy, 300.0, 5000.0);
    const int aw = static_cast<int>(std::lround(a >= b ? dluzszyArkusza : dluzszyArkusza * a / b));
    const int ah = static_cast<int>(std::lround(a >= b ? dluzszyArkusza * b / a : dluzszyArkusza));
    // Corner for corner the order Rzut uses, which ties the sheet's picture to the right corners
    // of the photo.
    const cv::Point2f zrodlo[4] = {{0, 0},
                                   {static_cast<float>(aw), 0},
                                   {static_cast<float>(aw), static_cast<float>(ah)},
                                   {0, static_cast<float>(ah)}};
    cv::Point2f cel[4];
    for (int i = 0; i < 4; ++i)
        cel[i] = cv::Point2f(static_cast<float>(z.Naroza[static_cast<size_t>(i)].x()),
                             static_cast<float>(z.Naroza[static_cast<size_t>(i)].y()));
    // The mapping in double from the float corners; the truth is the float
    // corners themselves, which the mapping carries the sheet's corners onto.
    for (int i = 0; i < 4; ++i)
        z.Naroza[static_cast<size_t>(i)] = QPointF(cel[i].x, cel[i].y);
    const cv::Mat h = cv::getPerspectiveTransform(zrodlo, cel);
    const cv::Matx33d arkuszNaZdjecie(h);
    // Naloz needs this direction; the forward one serves for placing the click.
    const cv::Matx33d zdjecieNaArkusz = arkuszNaZdjecie.inv();

    QPolygonF arkuszNaZdjeciu;
    for (const QPointF &n : z.Naroza)
        arkuszNaZdjeciu << n;
    const bool podloze = przypadek == PapierNaDrewnie || przypadek == PapierNaTkaninie;
    const QImage pod = przypadek == PapierNaDrewnie
                           ? Drewno(P, W, H)
                           : (przypadek == PapierNaTkaninie ? Tkanina(P, W, H) : QImage());
    QImage zdjecie = Biurko(R, W, H, arkuszNaZdjeciu, podloze ? &pod : nullptr);
    // Drawn from P whether or not it is used, so the draws of the cases below do not depend on it.
    const QColor innyPapier = Papier(P);
    QColor papier;
    const QImage arkusz = Arkusz(R, aw, ah, podloze ? &innyPapier : nullptr, papier);
    // Taken before the sheet is laid on, for Zagiecie to uncover the desk from. The pixels are
    // shared until Naloz writes to zdjecie, which then gets its own.
    const QImage biurko = zdjecie;
    Naloz(zdjecie, arkusz, zdjecieNaArkusz, z.Naroza);
    if (przypadek == ZagietyRog)
        z.Odmiana = Zagiecie(P, zdjecie, biurko, z.Naroza, papier);
    // Now and then a pen or a ruler lies across one of the sheet's edges.
    z.Przesloniety = R.Czy(0.25);
    // This pen belongs to the ordinary photo and is drawn from R, so a special case can have it as
    // well as its own object.
    if (z.Przesloniety) {
        const int bok = R.Calkowita(0, 3);
        const QPointF a = z.Naroza[static_cast<size_t>(bok)],
                      b = z.Naroza[static_cast<size_t>((bok + 1) % 4)];
        const QPointF srodek = a + (b - a) * R.Z(0.2, 0.8);
        const double kat = R.Z(0, Pi), dlugosc = R.Z(0.05, 0.2) * std::min(W, H);
        const QPointF polowa(std::cos(kat) * dlugosc / 2, std::sin(kat) * dlugosc / 2);
        QPainter p(&zdjecie);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Kolor(R, 10, 200), R.Z(0.004, 0.015) * std::min(W, H), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(srodek - polowa, srodek + polowa);
    }
    if (przypadek == WDloni) {
        Dlon(P, zdjecie, z.Naroza);
        // Set whatever was drawn above, since here the sheet's side is known to have something at
        // it.
        z.Przesloniety = true;
    } else if (przypadek == PrzedmiotNaKrawedzi) {
        z.Odmiana = PrzedmiotNaBoku(P, zdjecie, z.Naroza);
        z.Przesloniety = true;
    }

    // Uneven light: a gradient across the photo and a darker rim.
    {
        const double kat = R.Z(0, 2 * Pi), sila = R.Z(0.0, 0.35), winieta = R.Z(0.0, 0.3);
        const double c = std::cos(kat), s = std::sin(kat), pol = 0.5 * std::hypot(W, H);
        for (int y = 0; y < H; ++y) {
            auto *wiersz = reinterpret_cast<QRgb *>(zdjecie.scanLine(y));
            for (int x = 0; x < W; ++x) {
                const double dx = x - W / 2.0, dy = y - H / 2.0;
                // Scaled by half the diagonal, so it is 0 at the centre and 1 in the photo's
                // corners.
                const double r2 = (dx * dx + dy * dy) / (pol * pol);
                // The centre keeps its brightness, as 1 * 0.95 + 0.05 = 1. A corner with winieta =
                // 0.3 and no gradient gets 0.7 * 0.95 + 0.05 = 0.715. The gradient can lift m
                // above 1, hence the clamps.
                const double m = (1.0 + sila * (dx * c + dy * s) / pol) * (1.0 - winieta * r2) * 0.95 + 0.05;
                const QRgb p = wiersz[x];
                wiersz[x] = qRgb(std::clamp(static_cast<int>(qRed(p) * m), 0, 255),
                                 std::clamp(static_cast<int>(qGreen(p) * m), 0, 255),
                                 std::clamp(static_cast<int>(qBlue(p) * m), 0, 255));
            }
        }
    }
    // A soft shadow of something out of the picture.
    z.Cien = R.Czy(0.5);
    // The strong one falls over a side of the sheet, darker and sometimes softer.
    const bool mocnyCien = przypadek == Cien;
    z.Cien = z.Cien || mocnyCien;
    if (z.Cien) {
        // The strong shadow takes its numbers from P, so R does not move on for it.
        TLosowanie &L = mocnyCien ? P : R;
        QImage maska(W, H, QImage::Format_Grayscale8);
        maska.fill(0);
        QPainter p(&maska);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        QPolygonF wielokat;
        QPointF srodek(L.Z(0, W), L.Z(0, H));
        if (mocnyCien) {
            QPointF naZewnatrz;
            // Replaces the random centre by a point on one side, moved outwards below, so that the
            // shadow's edge tends to fall across the sheet's border.
            NaBoku(z.Naroza, P.Calkowita(0, 3), P.Z(0.1, 0.9), srodek, naZewnatrz);
            srodek += naZewnatrz * P.Z(0.05, 0.3) * std::min(W, H);
        }
        const int n = L.Calkowita(4, 7);
        const double r = L.Z(0.2, 0.6) * std::min(W, H);
        for (int k = 0; k < n; ++k) {
            // With at most 7 corners the steps are at least 0.9 radian, more than the 0.6 by which
            // two neighbours can shift, so the corners stay in order.
            const double fi = 2 * Pi * k / n + L.Z(-0.3, 0.3);
            wielokat << srodek + QPointF(std::cos(fi), std::sin(fi)) * r * L.Z(0.5, 1.3);
        }
        p.drawPolygon(wielokat);
        p.end();
        // Wraps the mask's own memory, with Qt's row length since rows may be padded. Blurring in
        // place therefore changes maska itself, and the painter has to be ended by then.
        cv::Mat m(H, W, CV_8U, maska.bits(), static_cast<size_t>(maska.bytesPerLine()));
        const double sigma = (mocnyCien ? L.Z(0.01, 0.05) : L.Z(0.006, 0.025)) * std::min(W, H);
        // A size of 0 lets OpenCV choose the kernel from sigma.
        cv::GaussianBlur(m, m, cv::Size(0, 0), sigma);
        const double sila = mocnyCien ? L.Z(0.35, 0.6) : L.Z(0.2, 0.45);
        for (int y = 0; y < H; ++y) {
            auto *wiersz = reinterpret_cast<QRgb *>(zdjecie.scanLine(y));
            const auto *cien = maska.constScanLine(y);
            for (int x = 0; x < W; ++x) {
                // Full mask darkens by sila, an empty one leaves the pixel alone: with sila = 0.4
                // and a mask of 128 the factor is about 0.8. It stays between 0 and 1, so no clamp
                // is needed.
                const double k = 1.0 - sila * cien[x] / 255.0;
                const QRgb q = wiersz[x];
                wiersz[x] = qRgb(static_cast<int>(qRed(q) * k), static_cast<int>(qGreen(q) * k),
                                 static_cast<int>(qBlue(q) * k));
            }
        }
    }
    // The lens's blur, then the sensor's noise.
    z.Rozmycie = R.Z(0.3, 2.0);
    const bool slabe = przypadek == RozmycieISzum;
    // Replaced before the blur is applied, so z.Rozmycie states the sigma really used;
    // PorownajRozmycia takes it as the truth.
    if (slabe)
        z.Rozmycie = P.Z(2.0, 3.5);
    {
        cv::Mat m(H, W, CV_8UC4, zdjecie.bits(), static_cast<size_t>(zdjecie.bytesPerLine()));
        // Blurs zdjecie in place through the shared memory. Noise comes after it, because blurring
        // noise would smooth out its pixel by pixel grain.
        cv::GaussianBlur(m, m, cv::Size(0, 0), z.Rozmycie);
    }
    const double szum = slabe ? P.Z(4.0, 9.0) : R.Z(1.0, 4.0);
    for (int y = 0; y < H; ++y) {
        auto *wiersz = reinterpret_cast<QRgb *>(zdjecie.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const QRgb p = wiersz[x];
            // The channels get separate noise values, which gives coloured grain and not only
            // changes of brightness.
            wiersz[x] =
                qRgb(std::clamp(static_cast<int>(std::lround(qRed(p) + szum * R.Normalna())), 0, 255),
                     std::clamp(static_cast<int>(std::lround(qGreen(p) + szum * R.Normalna())), 0, 255),
                     std::clamp(static_cast<int>(std::lround(qBlue(p) + szum * R.Normalna())), 0, 255));
        }
    }
    z.JakoscJpeg = slabe ? P.Calkowita(35, 65) : R.Calkowita(60, 92);
    {
        QBuffer bufor(&z.Jpeg);
        bufor.open(QIODevice::WriteOnly);
        // Writes into z.Jpeg through the buffer, so the file's bytes are returned along with the
        // decoded picture.
        zdjecie.save(&bufor, "JPEG", z.JakoscJpeg);
    }
    QImage odczytane;
    // Without a JPEG plugin the photo goes on unsaved rather than empty.
    z.Obraz =
        odczytane.loadFromData(z.Jpeg, "JPEG") ? odczytane.convertToFormat(QImage::Format_RGB32) : zdjecie;

    // A click on the sheet, well inside it, and on the photo.
    const double margines = 0.02 * std::min(W, H);
    // Stays at (-1, -1), outside the photo, if none of the 200 tries succeeds, so a caller can
    // tell that there is no click.
    z.Klikniecie = QPointF(-1, -1);
    for (int proba = 0; proba < 200; ++proba) {
        // A point 15 to 85 % across the sheet, carried to the photo. On a cut sheet it may land
        // outside the photo, which is why it is tried again.
        const cv::Vec3d q = arkuszNaZdjecie * cv::Vec3d(R.Z(0.15, 0.85) * aw, R.Z(0.15, 0.85) * ah, 1.0);
        const QPointF k(q[0] / q[2], q[1] / q[2]);
        if (WObrazie(k, W, H, margines)) {
            z.Klikniecie = k;
            break;
        }
    }
    return z;
}

const char *NazwaPrzypadku(TPrzypadekZdjecia APrzypadek)
{
    // There is no default label, so a compiler can warn when a new case lacks a name; a value
    // outside the enum gives an empty string. The names are literals and need no freeing.
    switch (APrzypadek) {
    case TPrzypadekZdjecia::Zwykly:
        return "zwykle";
    case TPrzypadekZdjecia::PapierNaDrewnie:
        return "papier na drewnie";
    case TPrzypadekZdjecia::PapierNaTkaninie:
        return "papier na tkaninie";
    case TPrzypadekZdjecia::WDloni:
        return "w dloni";
    case TPrzypadekZdjecia::ZagietyRog:
        return "zagiety rog";
    case TPrzypadekZdjecia::PrzedmiotNaKrawedzi:
        return "przedmiot na krawedzi";
    case TPrzypadekZdjecia::SilnaPerspektywa:
        return "silna perspektywa";
    case TPrzypadekZdjecia::Cien:
        return "cien";
    case TPrzypadekZdjecia::RozmycieISzum:
        return "rozmycie i szum";
    }
    return "";
}

TZdjecieArkusza ZdjecieZestawu(int ANumer, const TUstawieniaZdjecia &AUstawienia)
{
    // The case goes into the bits from 32 up and the number into the low ones, which the base
    // leaves zero. Photo 5 of one case thus has another seed than photo 5 of another; a negative
    // number would reach into the case's bits.
    const auto przypadek = static_cast<std::uint64_t>(AUstawienia.Przypadek);
    return GenerujZdjecieArkusza(
        0x5A4B3C2D00000000ull + (przypadek << 32) + static_cast<std::uint64_t>(ANumer), AUstawienia);
}
