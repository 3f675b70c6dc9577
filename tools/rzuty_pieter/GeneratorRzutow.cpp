/*
 * Builds a random floor plan from a seed and returns its picture together with data on what was
 * drawn: room outlines, areas, names, door counts, and points on the walls and outside the
 * building. One rectangle is split recursively into rooms, neighbours are found by the gap between
 * them, and some pairs are merged before walls, openings, furniture and labels are painted in
 * turn. Blur, noise and a perspective round trip may then degrade the pixels. Lengths are metres
 * until multiplied by the pixels per metre. One generator feeds every random choice, so adding,
 * dropping or reordering a draw changes all that follows.
 */
#include "GeneratorRzutow.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// splitmix64: the same numbers from the same seed everywhere.
class TLosowe
{
public:
    explicit TLosowe(std::uint64_t AZiarno) : _stan(AZiarno * 0x9E3779B97F4A7C15ULL + 1) {}
    std::uint64_t Nastepna()
    {
        std::uint64_t z = (_stan += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // The shift keeps the top 53 bits, as many as a double holds exactly, and the divisor is 2^53,
    // so the result is at least 0 and below 1.
    double Ulamek() { return static_cast<double>(Nastepna() >> 11) / 9007199254740992.0; }
    double Z(double AOd, double ADo) { return AOd + (ADo - AOd) * Ulamek(); }
    // The comparison is strict: a share of 0 is never true and a share of 1 is always true. One
    // number is drawn either way.
    bool Czy(double AUdzial) { return Ulamek() < AUdzial; }
    // Box-Muller transform: two uniform numbers give one normal value with mean 0 and deviation 1.
    // The floor of 1e-12 keeps the logarithm finite when the first number is 0, which also limits
    // the result to about 7.4 either way.
    double Normalna()
    {
        const double u = std::max(1e-12, Ulamek()), v = Ulamek();
        return std::sqrt(-2 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

private:
    std::uint64_t _stan;
};

// The clear space of one room, with Y growing downwards as in the image. Inner walls are not
// stored: they are the gaps left between these rectangles.
struct TProstokat
{
    double X0, Y0, X1, Y1; // metres
    double Szer() const { return X1 - X0; }
    double Wys() const { return Y1 - Y0; }
};

// Splits the longer side and recurses until the pieces are small enough, appending them to
// OPokoje, left or upper part first. It ends because a piece keeps less than 65% of the side that
// was cut.
void Podziel(const TProstokat &A, double AGrubosc, TLosowe &L, std::vector<TProstokat> &OPokoje)
{
    const bool pionowo = A.Szer() >= A.Wys();
    const double bok = pionowo ? A.Szer() : A.Wys();
    // A side under 4.6 m is never cut, and one from 4.6 to 6.5 m is left whole 35% of the time.
    // The random number is drawn only in that middle range.
    if (bok < 4.6 || (bok < 6.5 && L.Czy(0.35))) {
        OPokoje.push_back(A);
        return;
    }
    // The cut is the wall's centre line, so each part gives up half the thickness. A 10 m side cut
    // at 4 m with a 0.2 m wall gives rooms ending at 3.9 and starting at 4.1.
    const double s = L.Z(0.35, 0.65) * bok;
    TProstokat a = A, b = A;
    if (pionowo) {
        a.X1 = A.X0 + s - AGrubosc / 2;
        b.X0 = A.X0 + s + AGrubosc / 2;
    } else {
        a.Y1 = A.Y0 + s - AGrubosc / 2;
        b.Y0 = A.Y0 + s + AGrubosc / 2;
    }
    Podziel(a, AGrubosc, L, OPokoje);
    Podziel(b, AGrubosc, L, OPokoje);
}

// Where two rooms face each other across an inner wall: the wall's stretch
// (along X for a horizontal wall), false when they do not.
bool Sasiedzi(const TProstokat &A, const TProstokat &B, double AGrubosc, bool &OPozioma, double &OOd,
              double &ODo, double &OSciana)
{
    // Room edges come from separate additions, so the gap is compared with the wall's thickness
    // within a tolerance, not exactly.
    const double e = 1e-6;
    if (std::fabs(B.X0 - A.X1 - AGrubosc) < e || std::fabs(A.X0 - B.X1 - AGrubosc) < e) {
        OPozioma = false;
        OOd = std::max(A.Y0, B.Y0);
        ODo = std::min(A.Y1, B.Y1);
        // The wall's position is its face with the smaller coordinate, whichever room comes first.
        // Callers add the thickness to reach the other face.
        OSciana = std::fabs(B.X0 - A.X1 - AGrubosc) < e ? A.X1 : B.X1;
        // Rooms that meet only at a corner have the right gap but no common stretch, so the
        // overlap has to be checked too. The output values are already set even when this returns
        // false.
        return ODo - OOd > 0.1;
    }
    if (std::fabs(B.Y0 - A.Y1 - AGrubosc) < e || std::fabs(A.Y0 - B.Y1 - AGrubosc) < e) {
        OPozioma = true;
        OOd = std::max(A.X0, B.X0);
        ODo = std::min(A.X1, B.X1);
        OSciana = std::fabs(B.Y0 - A.Y1 - AGrubosc) < e ? A.Y1 : B.Y1;
        return ODo - OOd > 0.1;
    }
    return false;
}

const char *const Nazwy[] = {"SALON",   "KUCHNIA",   "SYPIALNIA", "ŁAZIENKA",  "POKÓJ",   "HOL",
                             "GABINET", "SPIŻARNIA", "JADALNIA",  "GARDEROBA", "PRALNIA", "WC"};

} // namespace

TRzutPietra GenerujRzut(std::uint64_t AZiarno, const TUstawieniaRzutu &U)
{
    // The order of the draws below matters. The three style flags take one number each whatever
    // their shares, so changing a share keeps a seed's rooms. Hatching later draws its line
    // spacing as well, which shifts the doors and windows.
    TLosowe L(AZiarno);
    TRzutPietra r;
    const double ppm = U.PikseliNaMetr;
    r.PikseliNaMetr = ppm;
    const double margines = 1.8;
    const double W = L.Z(7, 15), H = L.Z(6, 11);
    const double tz = L.Z(0.2, 0.4), tw = L.Z(0.06, 0.2);
    r.Kreskowany = L.Czy(U.UdzialKreskowanych);
    r.Rozmyty = L.Czy(U.UdzialRozmytych);
    r.Perspektywa = L.Czy(U.UdzialPerspektywy);
    const int szer = static_cast<int>(std::ceil((W + 2 * margines) * ppm));
    const int wys = static_cast<int>(std::ceil((H + 2 * margines) * ppm));
    const TProstokat budynek{margines, margines, margines + W, margines + H};
    std::vector<TProstokat> pokoje;
    // The outer wall's thickness is taken off all four sides first, so the rooms fill only the
    // inside and their edges can later be matched with the outer walls.
    Podziel({budynek.X0 + tz, budynek.Y0 + tz, budynek.X1 - tz, budynek.Y1 - tz}, tw, L, pokoje);

    // Rooms merged across part of a wall make L-shaped ones.
    std::vector<QPainterPath> obrysy;
    std::vector<bool> prostokatne;
    // Holds for each room the index of the room whose shape it belongs to; at first each room is
    // its own.
    std::vector<int> grupa(pokoje.size());
    for (size_t i = 0; i < pokoje.size(); ++i)
        grupa[i] = static_cast<int>(i);
    struct TSciana
    {
        size_t A, B;
        bool Pozioma;
        double Od, Do, Polozenie;
    };
    std::vector<TSciana> sciany;
    for (size_t i = 0; i < pokoje.size(); ++i)
        for (size_t j = i + 1; j < pokoje.size(); ++j) {
            // Starting j after i lists each pair once, with A always the lower index.
            TSciana s{i, j, false, 0, 0, 0};
            if (Sasiedzi(pokoje[i], pokoje[j], tw, s.Pozioma, s.Od, s.Do, s.Polozenie))
                sciany.push_back(s);
        }
    std::vector<bool> polaczona(sciany.size(), false);
    for (size_t k = 0; k < sciany.size(); ++k) {
        const TSciana &s = sciany[k];
        const TProstokat &a = pokoje[s.A], &b = pokoje[s.B];
        const double dlA = s.Pozioma ? a.Szer() : a.Wys(), dlB = s.Pozioma ? b.Szer() : b.Wys();
        // The stretch must be at least 0.5 m shorter than the longer of the two sides, or the
        // merged shape would be almost a rectangle. Sides of 6 and 4 m sharing 4 m qualify, as 4 <
        // 5.5; sides of 6 and 5.8 m sharing 5.8 m do not.
        const bool czesciowa = s.Do - s.Od < std::max(dlA, dlB) - 0.5 && s.Do - s.Od > 1.5;
        if (czesciowa && grupa[s.A] == static_cast<int>(s.A) && grupa[s.B] == static_cast<int>(s.B) &&
            L.Czy(0.5)) {
            // Only two rooms to a shape: neither may be merged already.
            bool wolne = true;
            // A room that took in another still has its own index in grupa, so the test above
            // cannot see that it is taken. If room 1 has joined room 0, wall 0-2 passes that test,
            // and only finding grupa[1] equal to 0 here stops a third room from joining.
            for (size_t g = 0; g < grupa.size(); ++g)
                if ((grupa[g] == static_cast<int>(s.A) || grupa[g] == static_cast<int>(s.B)) && g != s.A &&
                    g != s.B)
                    wolne = false;
            if (wolne) {
                grupa[s.B] = static_cast<int>(s.A);
                polaczona[k] = true;
            }
        }
    }
    std::vector<QPainterPath> sciezki(pokoje.size());
    for (size_t i = 0; i < pokoje.size(); ++i)
        sciezki[i].addRect(QRectF(pokoje[i].X0, pokoje[i].Y0, pokoje[i].Szer(), pokoje[i].Wys()));
    for (size_t k = 0; k < sciany.size(); ++k)
        if (polaczona[k]) {
            const TSciana &s = sciany[k];
            QPainterPath pas;
            // The strip fills the wall's thickness along the common stretch. Without it the two
            // rooms would stay separate pieces with a wall between them.
            pas.addRect(s.Pozioma ? QRectF(s.Od, s.Polozenie, s.Do - s.Od, tw)
                                  : QRectF(s.Polozenie, s.Od, tw, s.Do - s.Od));
            const size_t g = static_cast<size_t>(grupa[s.A]);
            sciezki[g] = sciezki[g].united(sciezki[s.B]).united(pas).simplified();
            // The emptied path marks the room as absorbed, and the painting and labelling loops
            // skip it. Its rectangle stays in pokoje and still gets its own windows and dimension
            // ticks.
            sciezki[s.B] = QPainterPath();
        }

    QImage m(szer, wys, QImage::Format_RGB32);
    const QColor papier(246, 244, 238), tusz(28, 28, 30);
    m.fill(papier);
    QPainter g(&m);
    g.setRenderHint(QPainter::Antialiasing);
    g.scale(ppm, ppm);
    const QRectF ramkaBudynku(budynek.X0, budynek.Y0, W, H);
    QPainterPath wnetrza;
    wnetrza.setFillRule(Qt::WindingFill);
    for (size_t i = 0; i < pokoje.size(); ++i)
        if (!sciezki[i].isEmpty())
            wnetrza.addPath(sciezki[i]);
    wnetrza = wnetrza.simplified();
    QPainterPath scianyPath;
    scianyPath.addRect(ramkaBudynku);
    // Walls are whatever the rooms leave of the building's rectangle, so merged rooms lose their
    // dividing wall here with no special case.
    scianyPath = scianyPath.subtracted(wnetrza);
    // The painter is scaled to metres, so pen widths are metres as well.
    const double cienka = 1.0 / ppm; // one pixel
    if (r.Kreskowany) {
        g.save();
        g.setClipPath(scianyPath);
        g.setPen(QPen(tusz, cienka * 1.2));
        const double krok = L.Z(0.035, 0.05);
        // Along one hatch line, x plus y measured from the building's corner equals d. Values from
        // 0 to W + H therefore cover the whole building, and the clip drops the rest.
        for (double d = -H; d < W + H; d += krok)
            g.drawLine(QPointF(budynek.X0 + d, budynek.Y0), QPointF(budynek.X0 + d - H, budynek.Y1));
        g.restore();
        g.setPen(QPen(tusz, cienka * 1.5));
        g.setBrush(Qt::NoBrush);
        g.drawPath(scianyPath);
    } else {
        g.setPen(Qt::NoPen);
        g.setBrush(tusz);
        g.drawPath(scianyPath);
    }
    const QPen cienkaLinia(tusz, cienka, Qt::SolidLine, Qt::FlatCap);

    // Doors between rooms still apart, and one from outside.
    auto drzwi = [&](bool APozioma, double AOd, double ADo, double APolozenie, double AGrubosc, bool AWDol) {
        // Leaves at least 0.3 m of wall on either side of the opening. A stretch of 1.2 m allows
        // only 0.6 m, which is under 0.7, so it gets no door and is not counted.
        const double d = std::min(L.Z(0.8, 1.0), ADo - AOd - 0.6);
        if (d < 0.7)
            return;
        const double x = L.Z(AOd + 0.3, ADo - 0.3 - d);
        const QRectF otwor =
            APozioma ? QRectF(x, APolozenie, d, AGrubosc) : QRectF(APolozenie, x, AGrubosc, d);
        // The opening is paper colour painted over the wall, so the walls must already be drawn.
        g.setPen(Qt::NoPen);
        g.setBrush(papier);
        g.drawRect(otwor);
        ++r.Drzwi;
        if (L.Czy(0.7)) {
            ++r.DrzwiZeSkrzydlem;
            g.setPen(cienkaLinia);
            g.setBrush(Qt::NoBrush);
            const double lico = AWDol ? APolozenie + AGrubosc : APolozenie;
            const double kier = AWDol ? 1 : -1;
            if (APozioma) {
                g.drawLine(QPointF(x, lico), QPointF(x, lico + kier * d));
                // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock.
                // For a leaf opening downwards the arc runs from -90 degrees, the leaf's end, to
                // 0, the far side of the opening.
                g.drawArc(QRectF(x - d, lico - d, 2 * d, 2 * d), AWDol ? -90 * 16 : 0, 90 * 16);
            } else {
                g.drawLine(QPointF(lico, x), QPointF(lico + kier * d, x));
                g.drawArc(QRectF(lico - d, x - d, 2 * d, 2 * d), AWDol ? -90 * 16 : 90 * 16, 90 * 16);
            }
        }
    };
    for (size_t k = 0; k < sciany.size(); ++k)
        if (!polaczona[k])
            drzwi(sciany[k].Pozioma, sciany[k].Od, sciany[k].Do, sciany[k].Polozenie, tw, L.Czy(0.5));
    for (const TProstokat &p : pokoje)
        if (p.Y1 > budynek.Y1 - tz - 1e-6) {
            drzwi(true, p.X0, p.X1, budynek.Y1 - tz, tz, true);
            break;
        }

    // Windows in the outer walls, each in one room's stretch of it: a gap
    // with the frame's lines across it.
    const QPen cienkaOkna(tusz, cienka, Qt::SolidLine, Qt::FlatCap);
    auto okno = [&](bool APozioma, double AOd, double ADo, double APolozenie) {
        // Works like the door's width, with 0.4 m of wall kept at each end. A room side of 1.2 m
        // leaves 0.4 m, under the 0.5 m minimum, so it gets no window.
        const double d = std::min(L.Z(0.6, 2.0), ADo - AOd - 0.8);
        if (d < 0.5)
            return;
        const double od = L.Z(AOd + 0.4, ADo - 0.4 - d);
        const QRectF otwor = APozioma ? QRectF(od, APolozenie, d, tz) : QRectF(APolozenie, od, tz, d);
        g.setPen(Qt::NoPen);
        g.setBrush(papier);
        g.drawRect(otwor);
        g.setPen(cienkaOkna);
        for (const double f : {0.0, 0.5, 1.0}) {
            const double p = APolozenie + f * tz;
            if (APozioma)
                g.drawLine(QPointF(od, p), QPointF(od + d, p));
            else
                g.drawLine(QPointF(p, od), QPointF(p, od + d));
        }
    };
    const double e = 1e-6;
    for (const TProstokat &p : pokoje) {
        if (p.Y0 < budynek.Y0 + tz + e && L.Czy(0.7))
            okno(true, p.X0, p.X1, budynek.Y0);
        if (p.Y1 > budynek.Y1 - tz - e && L.Czy(0.5))
            okno(true, p.X0, p.X1, budynek.Y1 - tz);
        if (p.X0 < budynek.X0 + tz + e && L.Czy(0.6))
            okno(false, p.Y0, p.Y1, budynek.X0);
        if (p.X1 > budynek.X1 - tz - e && L.Czy(0.6))
            okno(false, p.Y0, p.Y1, budynek.X1 - tz);
    }

    // Furniture in thin lines, names and areas, dimension chains.
    QFont czcionka(QStringLiteral("DejaVu Sans"));
    czcionka.setPixelSize(std::max(6, static_cast<int>(0.28 * ppm)));
    czcionka.setBold(true);
    int n = 0;
    for (size_t i = 0; i < pokoje.size(); ++i) {
        if (sciezki[i].isEmpty())
            continue;
        const TProstokat &p = pokoje[i];
        g.setPen(cienkaLinia);
        g.setBrush(Qt::NoBrush);
        if (p.Szer() > 2.5 && p.Wys() > 2.5) {
            g.drawRect(QRectF(p.X1 - 1.0, p.Y0 + 0.6, 0.9, 1.6)); // a wardrobe off the wall
            g.drawRect(QRectF(p.X0, p.Y1 - 0.6, 1.2, 0.6));       // a cabinet against it
            g.drawEllipse(QPointF(p.X0 + 0.9, p.Y0 + 0.9), 0.4, 0.4);
        }
        TPomieszczenieRzutu pom;
        pom.Nazwa = QString::fromUtf8(Nazwy[static_cast<size_t>(n++) % std::size(Nazwy)]);
        // A plain rectangle's path has five elements, one move and four lines; a merged shape has
        // more.
        pom.Prostokatny = sciezki[i].elementCount() <= 5;
        const QPolygonF obrys = sciezki[i].toFillPolygon();
        double pole = 0;
        // Shoelace formula, which relies on the outline ending at its first point. A 4 by 3 m room
        // at the origin sums to 24, and half of that is 12 m². The sign depends on the outline's
        // direction, hence the absolute value.
        for (int k = 0; k + 1 < obrys.size(); ++k)
            pole += obrys[k].x() * obrys[k + 1].y() - obrys[k + 1].x() * obrys[k].y();
        pom.Pole = std::fabs(pole) / 2;
        // A point inside the room, moved 0.55 m below the centre to clear the name and the area,
        // whose row ends 0.25 m below it.
        pom.Wnetrze = QPointF((p.X0 + p.X1) / 2, (p.Y0 + p.Y1) / 2 + 0.55) * ppm;
        QPolygonF wPikselach;
        for (const QPointF &q : obrys)
            wPikselach << q * ppm;
        pom.Obrys = wPikselach;
        g.save();
        // Font sizes are in image pixels, so the metre scale is lifted while the text is drawn;
        // restore() brings it back.
        g.resetTransform();
        g.setFont(czcionka);
        g.setPen(tusz);
        const QPointF s((p.X0 + p.X1) / 2 * ppm, (p.Y0 + p.Y1) / 2 * ppm);
        g.drawText(QRectF(s.x() - 3 * ppm, s.y() - 0.45 * ppm, 6 * ppm, 0.4 * ppm), Qt::AlignCenter,
                   pom.Nazwa);
        QFont mala = czcionka;
        mala.setBold(false);
        mala.setPixelSize(std::max(5, static_cast<int>(0.2 * ppm)));
        g.setFont(mala);
        g.drawText(QRectF(s.x() - 3 * ppm, s.y() - 0.05 * ppm, 6 * ppm, 0.3 * ppm), Qt::AlignCenter,
                   QStringLiteral("%1 m²").arg(pom.Pole, 0, 'f', 2));
        g.restore();
        r.Pomieszczenia.push_back(pom);
    }
    g.setPen(cienkaLinia);
    const double yw = budynek.Y0 - 0.8, xw = budynek.X0 - 0.8;
    g.drawLine(QPointF(budynek.X0, yw), QPointF(budynek.X1, yw));
    g.drawLine(QPointF(xw, budynek.Y0), QPointF(xw, budynek.Y1));
    for (const TProstokat &p : pokoje)
        for (const double x : {p.X0, p.X1})
            g.drawLine(QPointF(x - 0.08, yw + 0.08), QPointF(x + 0.08, yw - 0.08));
    // Painting must be finished before the code below writes to the image's memory directly.
    g.end();

    r.NaScianach.push_back(QPointF(budynek.X0 + W / 3, budynek.Y0 + tz / 2) * ppm);
    r.NaScianach.push_back(QPointF(budynek.X0 + tz / 2, budynek.Y0 + H / 3) * ppm);
    r.PozaBudynkiem.push_back(QPointF(margines / 2, margines / 2) * ppm);
    r.PozaBudynkiem.push_back(QPointF(budynek.X0 + W / 2, budynek.Y1 + 0.5) * ppm);

    // This Mat wraps the image's own memory without copying. Results reach m only because every
    // output written to obraz keeps its size and type, so OpenCV does not allocate a new buffer.
    cv::Mat obraz(m.height(), m.width(), CV_8UC4, m.bits(), static_cast<size_t>(m.bytesPerLine()));
    if (r.Perspektywa) {
        // Photographed a little askew and straightened back: resampled twice.
        const double d = 0.01 * std::min(szer, wys);
        const std::vector<cv::Point2f> z{
            {0, 0}, {float(szer), 0}, {float(szer), float(wys)}, {0, float(wys)}};
        std::vector<cv::Point2f> na;
        for (const auto &p : z)
            na.emplace_back(p.x + static_cast<float>(L.Z(-d, d)), p.y + static_cast<float>(L.Z(-d, d)));
        const cv::Mat h = cv::getPerspectiveTransform(z, na);
        cv::Mat krzywy;
        cv::warpPerspective(obraz, krzywy, h, obraz.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        // The inverse brings everything back to its place, so the outlines and points recorded
        // above still fit the picture and only its sharpness suffers.
        cv::warpPerspective(krzywy, obraz, h.inv(), obraz.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    }
    if (r.Rozmyty) {
        cv::GaussianBlur(obraz, obraz, cv::Size(0, 0), L.Z(0.5, 1.0));
        const double sigma = L.Z(3, 8);
        for (int y = 0; y < m.height(); ++y) {
            auto *w = reinterpret_cast<QRgb *>(m.scanLine(y));
            for (int x = 0; x < m.width(); ++x) {
                // One offset is shared by the three channels, so the noise changes brightness and
                // not hue, apart from clamping at 0 and 255.
                const int s = static_cast<int>(std::lround(sigma * L.Normalna()));
                const auto c = [&](int v) { return std::clamp(v + s, 0, 255); };
                w[x] = qRgb(c(qRed(w[x])), c(qGreen(w[x])), c(qBlue(w[x])));
            }
        }
    }
    // Assigned last because QImage shares its pixels until one copy is written. Had it been set
    // before the noise, scanLine() would have detached m and the noise would be missing from the
    // result.
    r.Obraz = m;
    return r;
}
