/*
 * Measures, moves and hit-tests float points and normalises and triangulates outlines, carrying
 * intermediate values chiefly in double. Edge hits run from ZnajdzKrawedz through CzyNaOdcinku to
 * CzyWTrojkacie, with the outline mapped to the screen while the pointer stays in pixels.
 * Orientacja supplies the turning sense that both UporzadkujNaroza and Trianguluj depend on, so
 * its sign must stay matched to Iloczyn. Triangles asked for by number come from the shared cache
 * through IndeksyTrojkata, not from a direct call to Trianguluj. Wherever two scales are passed,
 * the Y scale comes before the X scale.
 */
#include "geometry/TRysowanieHelpers.h"

#include <QCoreApplication>

#include "geometry/TCacheTriangularyzacji.h"
#include "geometry/TStanPodgladu.h"

#include <cmath>

namespace {

TPoint2 DoPunktu(double AX, double AY)
{
    // The casts are explicit because brace initialisation rejects narrowing from double to float.
    return {static_cast<float>(AX), static_cast<float>(AY)};
}

// Cross product at vertex cur of the outline prev -> cur -> next, in double.
double Iloczyn(TPoint2 APoprzedni, TPoint2 ABiezacy, TPoint2 ANastepny)
{
    // Only the sign matters to Trianguluj. For (0, 10), (0, 0), (10, 0) the result is 0 * 0 - 10 *
    // 10 = -100, a convex corner of an outline for which Orientacja is false.
    return (static_cast<double>(APoprzedni.X) - ABiezacy.X) *
               (static_cast<double>(ANastepny.Y) - ABiezacy.Y) -
           (static_cast<double>(APoprzedni.Y) - ABiezacy.Y) * (static_cast<double>(ANastepny.X) - ABiezacy.X);
}

int Modulo(int A, int M)
{
    // The remainder of a negative number is negative in C++, so M is added before the second
    // remainder: -1 with M = 5 gives -1 + 5 = 4, the last index.
    return ((A % M) + M) % M;
}

} // namespace

double TRysowanieHelpers::Odleglosc(TPoint2 A, TPoint2 B)
{
    const double dx = static_cast<double>(A.X) - B.X;
    const double dy = static_cast<double>(A.Y) - B.Y;
    return std::sqrt(dx * dx + dy * dy);
}

double TRysowanieHelpers::DlugoscWMetrach(TPoint2 A, TPoint2 B, double ASkalaY, double ASkalaX)
{
    // The scales are plan units per metre and each axis is converted before the lengths combine,
    // since the two may differ. With both at 100, offsets of 300 and 400 become 3 and 4, so 5
    // metres.
    const double dx = ASkalaX == 0.0 ? 0.0 : std::fabs(static_cast<double>(A.X) - B.X) / ASkalaX;
    const double dy = ASkalaY == 0.0 ? 0.0 : std::fabs(static_cast<double>(A.Y) - B.Y) / ASkalaY;
    return std::sqrt(dx * dx + dy * dy);
}

long double TRysowanieHelpers::Zaokraglij(long double AWartosc)
{
    // nearbyint follows the current rounding mode, which is to-nearest-even.
    return std::nearbyint(AWartosc * 100.0L) * 0.01L;
}

TPoint2 TRysowanieHelpers::Rzut(TPoint2 P, TPoint2 A, TPoint2 B)
{
    const double dx = static_cast<double>(B.X) - A.X;
    const double dy = static_cast<double>(B.Y) - A.Y;
    const double q = dx * dx + dy * dy;
    if (q == 0.0)
        return {0.0f, 0.0f};
    // The position along AB is not clamped, so the foot may lie beyond either end: for A (0, 0), B
    // (10, 0), P (15, 3) it is 150 / 100 = 1.5 and the foot is (15, 0).
    const double t = ((static_cast<double>(P.X) - A.X) * dx + (static_cast<double>(P.Y) - A.Y) * dy) / q;
    return DoPunktu(A.X + t * dx, A.Y + t * dy);
}

double TRysowanieHelpers::OdlegloscOdProstej(TPoint2 P, TPoint2 A, TPoint2 B)
{
    return Odleglosc(P, Rzut(P, A, B));
}

TPoint2 TRysowanieHelpers::PrzesunProstopadle(TPoint2 P, TPoint2 A, TPoint2 B, double D)
{
    const double l = Odleglosc(A, B);
    if (l == 0.0)
        return P;
    // For A (0, 0) and B (10, 0) the normal is (0, 1), so a positive D moves P towards larger Y.
    // Swapping A and B reverses the side.
    return DoPunktu(P.X + D * ((static_cast<double>(A.Y) - B.Y) / l),
                    P.Y + D * ((static_cast<double>(B.X) - A.X) / l));
}

TPoint2 TRysowanieHelpers::Wersor(TPoint2 V)
{
    const double l = std::sqrt(static_cast<double>(V.X) * V.X + static_cast<double>(V.Y) * V.Y);
    if (l == 0.0)
        return {0.0f, 0.0f};
    return DoPunktu(V.X / l, V.Y / l);
}

double TRysowanieHelpers::Wysokosc(TPoint2 A, TPoint2 B, double ASkalaY, double ASkalaX, TPoint2 C)
{
    // A zero scale drops its axis, as in DlugoscWMetrach, rather than dividing by zero.
    const auto metry = [&](TPoint2 P, double &OX, double &OY) {
        OX = ASkalaX == 0.0 ? 0.0 : P.X / ASkalaX;
        OY = ASkalaY == 0.0 ? 0.0 : P.Y / ASkalaY;
    };
    double ax, ay, bx, by, cx, cy;
    metry(A, ax, ay);
    metry(B, bx, by);
    metry(C, cx, cy);
    // With A as the origin, the part of C along AB is removed and the rest is the height. At
    // scales of 100, A (0, 0), B (400, 0), C (100, 300) give b = (4, 0), c = (1, 3), projection
    // (1, 0) and height 3.
    bx -= ax;
    by -= ay;
    cx -= ax;
    cy -= ay;
    const double lb = std::sqrt(bx * bx + by * by);
    double px = 0.0;
    double py = 0.0;
    // When A and B coincide the projection stays zero, so the result is the distance from A to C.
    if (lb != 0.0) {
        const double rzut = (cx * bx + cy * by) / lb;
        px = bx / lb * rzut;
        py = by / lb * rzut;
    }
    const double hx = cx - px;
    const double hy = cy - py;
    return std::sqrt(hx * hx + hy * hy);
}

TPoint2 TRysowanieHelpers::Obroc(TPoint2 P, TPoint2 S, double AKat)
{
    const double rx = static_cast<double>(P.X) - S.X;
    const double ry = static_cast<double>(P.Y) - S.Y;
    const double c = std::cos(AKat);
    const double s = std::sin(AKat);
    // With Y downwards a positive angle turns clockwise on screen: (1, 0) about the origin by a
    // quarter turn lands on (0, 1).
    return DoPunktu(S.X + (rx * c - ry * s), S.Y + (ry * c + rx * s));
}

PListaPunktow TRysowanieHelpers::ObrocListe(const TListaPunktow &ALista, TPoint2 S, double AKat)
{
    auto wynik = TListaPunktow::Utworz();
    for (const TPoint2 &p : ALista)
        wynik->Add(Obroc(p, S, AKat));
    return wynik;
}

bool TRysowanieHelpers::CzyProstopadle(TPoint2 U, TPoint2 V, double ASkalaY, double ASkalaX)
{
    const double s = ASkalaX * ASkalaX * U.X * V.X + ASkalaY * ASkalaY * U.Y * V.Y;
    return std::fabs(s) <= 0.0001;
}

bool TRysowanieHelpers::CzyWTrojkacie(const TListaPunktow &ATrojkat, TPoint2 P)
{
    if (ATrojkat.Count() != 3)
        throw EBlad(QCoreApplication::translate(
            "TRysowanieHelpers", "Błędna ilość wierzchołków trójkąta aby określić czy zawiera punkt"));
    return CzyWTrojkacie(TTrojkat{ATrojkat[0], ATrojkat[1], ATrojkat[2]}, P);
}

bool TRysowanieHelpers::CzyWTrojkacie(const TTrojkat &ATrojkat, TPoint2 P)
{
    const double x0 = ATrojkat[0].X, y0 = ATrojkat[0].Y;
    const double x1 = ATrojkat[1].X, y1 = ATrojkat[1].Y;
    const double x2 = ATrojkat[2].X, y2 = ATrojkat[2].Y;
    const double px = P.X, py = P.Y;
    const double pole = 0.5 * (-y1 * x2 + y0 * (x2 - x1) + x0 * (y1 - y2) + x1 * y2);
    // The sign of the area cancels the vertex order, so triangles turning either way give the same
    // answer.
    const double znak = pole >= 0.0 ? 1.0 : -1.0;
    const double s = (y0 * x2 - x0 * y2 + (y2 - y0) * px + (x0 - x2) * py) * znak;
    const double t = (x0 * y1 - y0 * x1 + (y0 - y1) * px + (x1 - x0) * py) * znak;
    // s and t are twice the areas of two sub-triangles, compared with twice the whole. For (0, 0),
    // (4, 0), (0, 4) the point (1, 1) gives 4 + 4 < 16, inside, while (2, 2) gives 8 + 8, on the
    // edge and so outside. A zero area fails here, because two positive numbers cannot sum below
    // zero.
    return s > 0.0 && t > 0.0 && (s + t) < 2.0 * pole * znak;
}

bool TRysowanieHelpers::CzyNaOdcinku(TPoint2 P, TPoint2 A, TPoint2 B, const TStanPodgladu &AStan, double AW)
{
    const double l = Odleglosc(A, B);
    if (l == 0.0)
        return false;
    // The normal comes from the picture coordinates; the band is built on screen.
    const double nx = (static_cast<double>(A.Y) - B.Y) / l;
    const double ny = (static_cast<double>(B.X) - A.X) / l;
    const TPoint2 a = AStan.ObrazDoEkranu(A, false);
    const TPoint2 b = AStan.ObrazDoEkranu(B, false);
    // AW is applied after the mapping to the screen, so the band keeps its pixel width at any
    // zoom. It ends squarely at A and B: a point past an end misses even when it lies on the line.
    const TPoint2 wn = DoPunktu(AW * nx, AW * ny);
    const TPoint2 aPlus = a + wn, aMinus = a - wn, bPlus = b + wn, bMinus = b - wn;
    return CzyWTrojkacie(TTrojkat{aPlus, bPlus, aMinus}, P) ||
           CzyWTrojkacie(TTrojkat{aMinus, bMinus, bPlus}, P);
}

int TRysowanieHelpers::ZnajdzPunkt(const TListaPunktow &ALista, TPoint2 P, const TStanPodgladu &AStan,
                                   double AR)
{
    for (int i = 0; i < ALista.Count(); ++i) {
        const TPoint2 s = AStan.ObrazDoEkranu(ALista[i], false);
        // The first match in list order wins, not the nearest. With AR = 5 an offset of (4, 4)
        // hits although its distance is about 5.7.
        if (std::fabs(static_cast<double>(s.X) - P.X) < AR && std::fabs(static_cast<double>(s.Y) - P.Y) < AR)
            return i;
    }
    return -1;
}

std::pair<int, int> TRysowanieHelpers::ZnajdzKrawedz(const TListaPunktow &ALista, TPoint2 P,
                                                     const TStanPodgladu &AStan, double AW)
{
    const int n = ALista.Count();
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        // Near a corner the bands of both edges overlap and the lower index wins. A one-point list
        // pairs the point with itself, which CzyNaOdcinku refuses.
        if (CzyNaOdcinku(P, ALista[i], ALista[j], AStan, AW))
            return {i, j};
    }
    return {-1, -1};
}

bool TRysowanieHelpers::Orientacja(const TListaPunktow &ALista)
{
    // The sign of the enclosed area. Summing the turn at every vertex gives
    // the same answer for convex outlines, but deep reflex corners (a star)
    // outweigh the convex ones and flip it, and ear clipping would then cut
    // triangles outside the polygon. With Y downwards a positive answer means
    // a positive turn at every convex corner.
    const auto &w = ALista.Punkty();
    const size_t n = w.size();
    double podwojnePole = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const TPoint2 p = w[i], q = w[(i + 1) % n];
        podwojnePole += static_cast<double>(p.X) * q.Y - static_cast<double>(q.X) * p.Y;
    }
    // For (0, h), (0, 0), (w, 0), (w, h) the sum is 2wh, so the normalised plan order answers
    // false. A zero area also answers false.
    return podwojnePole < 0.0;
}

int TRysowanieHelpers::PunktStartowy(const TListaPunktow &ALista)
{
    const auto &w = ALista.Punkty();
    if (w.empty())
        return -1;
    double sx = 0.0, sy = 0.0;
    for (const TPoint2 &p : w) {
        sx += p.X;
        sy += p.Y;
    }
    // This is the mean of the corners, not the centroid of the area, so extra corners along one
    // side pull it that way.
    const double cx = sx / w.size();
    const double cy = sy / w.size();

    // Left of and below the centre (Y grows downwards); the lowest of them wins,
    // the first on ties. Without a candidate the lowest point of all.
    int wybrany = -1;
    for (size_t i = 0; i < w.size(); ++i)
        if (w[i].X < cx && w[i].Y > cy && (wybrany < 0 || w[i].Y > w[wybrany].Y))
            wybrany = static_cast<int>(i);
    // For example, (0, 0), (10, 0), (10, 10) has its mean near (6.7, 3.3) and no corner both left
    // of and below it, so (10, 10) is taken.
    if (wybrany < 0) {
        wybrany = 0;
        for (size_t i = 1; i < w.size(); ++i)
            if (w[i].Y > w[wybrany].Y)
                wybrany = static_cast<int>(i);
    }
    return ALista.IndexOf(w[wybrany]);
}

void TRysowanieHelpers::UporzadkujNaroza(TListaPunktow &ALista)
{
    if (ALista.CzyPusta())
        return;
    // Reversing must come before the start corner is sought, because it changes every index
    // PunktStartowy could return.
    if (Orientacja(ALista))
        ALista.Reverse();
    const int a = PunktStartowy(ALista);
    if (a > 0) {
        std::vector<TPoint2> obrocone(ALista.begin() + a, ALista.end());
        obrocone.insert(obrocone.end(), ALista.begin(), ALista.begin() + a);
        ALista = TListaPunktow(std::move(obrocone));
    }
}

bool TRysowanieHelpers::CzyProstokatOsiowy(const TListaPunktow &ALista)
{
    if (ALista.Count() != 4)
        return false;
    const auto &p = ALista.Punkty();
    // Coordinates are compared exactly and the first edge must be vertical. The same rectangle
    // listed from (0, 0) to (w, 0) fails here and Trianguluj clips it as a general polygon.
    return p[0].X == p[1].X && p[2].X == p[3].X && p[1].Y == p[2].Y && p[3].Y == p[0].Y;
}

namespace {
// Whether a remaining vertex forbids cutting off the ear. A vertex lying exactly
// on the ear's border counts too: in an L-shaped room the reflex corner sits on
// the diagonal of the opposite ear, and cutting that ear leaves a remainder that
// folds over itself, so the fill and the hit test spill into the notch. Copies
// of the ear's own corners (a polygon touching itself) do not block.
bool BlokujeUcho(const TTrojkat &AUcho, TPoint2 Q)
{
    if (Q == AUcho[0] || Q == AUcho[1] || Q == AUcho[2])
        return false;
    auto strona = [Q](TPoint2 A, TPoint2 B) {
        return (static_cast<double>(B.X) - A.X) * (static_cast<double>(Q.Y) - A.Y) -
               (static_cast<double>(B.Y) - A.Y) * (static_cast<double>(Q.X) - A.X);
    };
    const double d1 = strona(AUcho[0], AUcho[1]);
    const double d2 = strona(AUcho[1], AUcho[2]);
    const double d3 = strona(AUcho[2], AUcho[0]);
    // Mixed signs mean Q lies outside; a zero counts as neither, so border points block whichever
    // way the ear turns. For the ear (0, 0), (4, 0), (0, 4), the point (2, 2) gives 8, 0, 8 and
    // blocks, while (3, 3) gives 12, -8, 12 and does not.
    const bool ujemne = d1 < 0 || d2 < 0 || d3 < 0;
    const bool dodatnie = d1 > 0 || d2 > 0 || d3 > 0;
    return !(ujemne && dodatnie);
}
} // namespace

bool TRysowanieHelpers::Trianguluj(const TListaPunktow &ALista, TListaIndeksow &OIndeksy)
{
    OIndeksy.clear();
    if (CzyProstokatOsiowy(ALista)) {
        OIndeksy = {0, 1, 2, 2, 3, 0};
        return true;
    }
    if (ALista.Count() < 3)
        return false;

    // Clipping consumes this copy. idx shrinks in step with it and remembers each corner's place
    // in ALista, so the two must be erased together.
    std::vector<TPoint2> w = ALista.Punkty();
    std::vector<int> idx(w.size());
    for (size_t i = 0; i < idx.size(); ++i)
        idx[i] = static_cast<int>(i);
    // The subtraction is unsigned and relies on the check for at least three points above.
    OIndeksy.reserve(3 * (w.size() - 2));

    const bool ccw = Orientacja(ALista);
    // Counts corners examined since the last cut. The loop gives up once this exceeds twice the
    // corners left, so an outline without ears cannot spin forever.
    int stall = -1;
    int a = 0;
    do {
        ++stall;
        const int m = static_cast<int>(w.size());
        const int ip = Modulo(a - 1, m), ic = Modulo(a, m), in = Modulo(a + 1, m);
        const TPoint2 prev = w[ip], cur = w[ic], next = w[in];
        const double c = Iloczyn(prev, cur, next);
        // A zero turn is convex in neither sense, so a corner in line with its neighbours is not
        // cut while they stay its neighbours.
        const bool wypukly = (ccw && c > 0.0) || (!ccw && c < 0.0);
        bool pusty = true;
        if (wypukly && m > 3) {
            const TTrojkat ucho{prev, cur, next};
            // Visits the corners other than the ear's own three: with m = 6 and a = 1 the ear is
            // 0, 1, 2 and the offsets 2 to 4 reach 3, 4, 5.
            for (int k = 2; k <= m - 2; ++k)
                if (BlokujeUcho(ucho, w[(a + k) % m])) {
                    pusty = false;
                    break;
                }
        }
        if (wypukly && pusty) {
            OIndeksy.push_back(idx[ip]);
            OIndeksy.push_back(idx[ic]);
            OIndeksy.push_back(idx[in]);
            w.erase(w.begin() + ic);
            idx.erase(idx.begin() + ic);
            stall = 0;
            --a;
        }
        // After a cut the decrement and this step cancel out, so the walk goes on with the corner
        // that slid into the gap. Past the end it wraps to 0.
        a = (a + 1 <= static_cast<int>(w.size()) - 1) ? a + 1 : 0;
    } while (!(2 * static_cast<int>(w.size()) < stall) && w.size() != 3);

    // Triangles already cut stay in OIndeksy when false is returned.
    if (w.size() != 3)
        return false;
    OIndeksy.push_back(idx[0]);
    OIndeksy.push_back(idx[1]);
    OIndeksy.push_back(idx[2]);
    return true;
}

int TRysowanieHelpers::LiczbaTrojkatow(const TListaPunktow &ALista)
{
    // Derived from the corner count alone, not from a triangulation: six corners give 4. Below
    // three points it is zero or negative, so IndeksyTrojkata refuses every K.
    return ALista.Count() - 2;
}

TIndeksyTrojkata TRysowanieHelpers::IndeksyTrojkata(const TListaPunktow &ALista, int K)
{
    if (K < 0 || K >= LiczbaTrojkatow(ALista))
        throw EBlad(QCoreApplication::translate("TRysowanieHelpers", "Błędny numer trójkata"));
    const auto trojkaty = TCacheTriangularyzacji::Instancja().ZwrocTriangulacje(ALista);
    const size_t ostatni = 3 * static_cast<size_t>(K) + 2;
    // K can be within the count and still be missing when the triangulation holds fewer triangles.
    // This separate type lets callers skip that case without also catching a bad number.
    if (ostatni >= trojkaty->size())
        throw EBrakTrojkata(QCoreApplication::translate("TRysowanieHelpers", "Brak trójkąta nr %1").arg(K));
    return {(*trojkaty)[ostatni - 2], (*trojkaty)[ostatni - 1], (*trojkaty)[ostatni]};
}

TTrojkat TRysowanieHelpers::ZwrocTrojkat(const TListaPunktow &ALista, int K)
{
    // IndeksyTrojkata always hands back three indices or throws, so the
    // "fewer than three" case cannot arise here.
    const TIndeksyTrojkata i = IndeksyTrojkata(ALista, K);
    return {ALista[i[0]], ALista[i[1]], ALista[i[2]]};
}

double TRysowanieHelpers::Luminancja(std::uint32_t AKolor)
{
    const auto liniowo = [](std::uint32_t ABajt) {
        const double x = ABajt / 255.0;
        return x < 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    const double r = liniowo((AKolor >> 16) & 0xFFu);
    const double g = liniowo((AKolor >> 8) & 0xFFu);
    const double b = liniowo(AKolor & 0xFFu);
    // The weights sum to 1, so black gives 0 and white 1. The alpha byte plays no part.
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

bool TRysowanieHelpers::CzyProstokat(const TListaPunktow &ALista, double ASkalaY, double ASkalaX)
{
    if (ALista.Count() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const TPoint2 p = ALista[i];
        if (!CzyProstopadle(ALista[(i + 3) % 4] - p, ALista[(i + 1) % 4] - p, ASkalaY, ASkalaX))
            return false;
    }
    return true;
}

bool TRysowanieHelpers::CzyProstokatWMetrach(const TListaPunktow &ALista, double ASkalaY, double ASkalaX)
{
    // Written as negated comparisons so that a NaN scale is refused along with zero and negative
    // ones.
    if (ALista.Count() != 4 || !(ASkalaX > 0) || !(ASkalaY > 0))
        return false;
    constexpr double NajwiekszyCosinus = 2e-3;
    for (int i = 0; i < 4; ++i) {
        const TPoint2 p = ALista[i], a = ALista[(i + 3) % 4], b = ALista[(i + 1) % 4];
        const double ux = (static_cast<double>(a.X) - p.X) / ASkalaX,
                     uy = (static_cast<double>(a.Y) - p.Y) / ASkalaY;
        const double vx = (static_cast<double>(b.X) - p.X) / ASkalaX,
                     vy = (static_cast<double>(b.Y) - p.Y) / ASkalaY;
        const double du = std::hypot(ux, uy), dv = std::hypot(vx, vy);
        // The dot product is weighed against both edge lengths, which makes the test independent
        // of size. Edges (4, 0) and (0.01, 3) give 0.04 against a limit of about 0.024 and fail.
        // Repeated corners have a zero edge and are refused.
        if (!(du > 0) || !(dv > 0) || std::fabs(ux * vx + uy * vy) > NajwiekszyCosinus * du * dv)
            return false;
    }
    return true;
}
