#include "analysis/SzukaczPomieszczen.h"

#include "analysis/OdczytNazw.h"
#include "analysis/TObrazAnalizy.h"

#include <QCoreApplication>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

QString Tekst(const char *ATekst)
{
    return QCoreApplication::translate("SzukaczPomieszczen", ATekst);
}

bool Przerwane(const std::atomic_bool *APrzerwij)
{
    return APrzerwij && APrzerwij->load(std::memory_order_relaxed);
}

// A structuring element's side: odd (an even one moves the faces it closes
// or opens by a pixel), three pixels at least, so that a line two pixels wide
// is never a wall.
int Rozmiar(double APiksele)
{
    return std::max(3, static_cast<int>(std::lround(APiksele))) | 1;
}

// What the search reads the picture as: its walls, the gaps closed in them,
// and the free space between, labelled into regions.
struct TMapaScian
{
    cv::Mat Szary;   // CV_8U
    cv::Mat Sciany;  // CV_8U, 255 on walls (gaps closed included)
    cv::Mat Obszary; // CV_32S, a label per free region (0 on walls)
    int LiczbaObszarow = 0;
    // Grey halfway between paper and wall: where a wall's face is.
    double Polowa = 128.0;
};

// Pixels of AMaska whose run along the given axis is at least ADlugosc, and
// whose run across it is at most AGrubosc: the walls running along that axis.
cv::Mat ScianyWzdluz(const cv::Mat &AMaska, bool APoziomo, int ADlugosc, int AGrubosc)
{
    const cv::Mat m = APoziomo ? AMaska : AMaska.t();
    cv::Mat wzdluz = cv::Mat::zeros(m.size(), CV_8U);
    for (int y = 0; y < m.rows; ++y) {
        const auto *w = m.ptr<std::uint8_t>(y);
        auto *o = wzdluz.ptr<std::uint8_t>(y);
        for (int x = 0; x < m.cols;) {
            if (!w[x]) {
                ++x;
                continue;
            }
            int k = x;
            while (k < m.cols && w[k])
                ++k;
            if (k - x >= ADlugosc)
                std::fill(o + x, o + k, std::uint8_t(255));
            x = k;
        }
    }
    // Runs across: a pixel of a wall running the other way is no part of this one.
    for (int x = 0; x < m.cols; ++x) {
        for (int y = 0; y < m.rows;) {
            if (!m.at<std::uint8_t>(y, x)) {
                ++y;
                continue;
            }
            int k = y;
            while (k < m.rows && m.at<std::uint8_t>(k, x))
                ++k;
            if (k - y > AGrubosc)
                for (int j = y; j < k; ++j)
                    wzdluz.at<std::uint8_t>(j, x) = 0;
            y = k;
        }
    }
    return APoziomo ? wzdluz : cv::Mat(wzdluz.t());
}

// Closes the gaps between walls running along one axis: across AWzdluz's
// runs up to ADrzwi long, or up to AOkno long where the ink crosses the gap
// from end to end on some line along the axis.
void ZamknijPrzerwy(const cv::Mat &AWzdluz, const cv::Mat &ACiemne, bool APoziomo, int ADrzwi, int AOkno,
                    int AGrubosc, cv::Mat &OSciany)
{
    const cv::Mat w = APoziomo ? AWzdluz : AWzdluz.t();
    const cv::Mat c = APoziomo ? ACiemne : ACiemne.t();
    cv::Mat s = APoziomo ? OSciany : OSciany.t();
    cv::Mat zamkniete;
    cv::morphologyEx(w, zamkniete, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, {AOkno, 1}));
    cv::Mat przerwy = zamkniete & ~w;
    cv::Mat etykiety, statystyki, srodki;
    const int n = cv::connectedComponentsWithStats(przerwy, etykiety, statystyki, srodki, 8, CV_32S);
    for (int i = 1; i < n; ++i) {
        const int x0 = statystyki.at<int>(i, cv::CC_STAT_LEFT);
        const int y0 = statystyki.at<int>(i, cv::CC_STAT_TOP);
        const int szer = statystyki.at<int>(i, cv::CC_STAT_WIDTH);
        const int wys = statystyki.at<int>(i, cv::CC_STAT_HEIGHT);
        if (wys > AGrubosc)
            continue;
        bool zamknij = szer <= ADrzwi;
        for (int y = y0; !zamknij && y < y0 + wys; ++y) {
            const int ciemne = cv::countNonZero(c(cv::Rect(x0, y, szer, 1)));
            zamknij = ciemne >= 0.85 * szer;
        }
        if (!zamknij)
            continue;
        for (int y = y0; y < y0 + wys; ++y)
            for (int x = x0; x < x0 + szer; ++x)
                if (etykiety.at<int>(y, x) == i)
                    s.at<std::uint8_t>(y, x) = 255;
    }
    if (!APoziomo)
        OSciany = s.t();
}

bool ZbudujMape(const QImage &AObraz, const TUstawieniaPomieszczen &U, const std::atomic_bool *APrzerwij,
                TMapaScian &OMapa)
{
    const QImage szary = AObraz.convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat widok(szary.height(), szary.width(), CV_8U, const_cast<uchar *>(szary.constBits()),
                        static_cast<size_t>(szary.bytesPerLine()));
    OMapa.Szary = widok.clone();
    const double ppm = U.PikseliNaMetr;
    cv::Mat ciemne;
    const double prog = cv::threshold(OMapa.Szary, ciemne, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    if (Przerwane(APrzerwij))
        return false;
    // Everything thinner than the thinnest wall is taken away: text, door
    // swings, furniture, dimension lines.
    const int otwarcie = Rozmiar(0.7 * U.NajcienszaSciana * ppm);
    cv::Mat sciany;
    cv::morphologyEx(ciemne, sciany, cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_RECT, {otwarcie, otwarcie}));
    if (Przerwane(APrzerwij))
        return false;
    // Paper and wall grey, for where a face lies.
    const cv::Scalar papier = cv::mean(OMapa.Szary, ~ciemne);
    cv::Mat rdzen;
    cv::erode(sciany, rdzen, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    const cv::Scalar tusz = cv::countNonZero(rdzen) > 0 ? cv::mean(OMapa.Szary, rdzen) : cv::Scalar(prog / 2);
    OMapa.Polowa = (papier[0] + tusz[0]) / 2;

    // A window's frame lines are thin and soft: any ink darker than a seventh
    // of the way from paper to wall counts for them.
    cv::Mat slad;
    cv::threshold(OMapa.Szary, slad, papier[0] - 0.15 * (papier[0] - tusz[0]), 255, cv::THRESH_BINARY_INV);
    const int grubosc = static_cast<int>(std::ceil(U.NajgrubszaSciana * ppm * 1.15));
    const int dlugosc = std::max(otwarcie + 1, static_cast<int>(0.1 * ppm));
    // Odd lengths: a closing by an even one moves faces by a pixel.
    const int drzwi = (static_cast<int>(std::lround(U.SzerokoscPrzejscia * ppm)) + 2) | 1;
    const int okno =
        (static_cast<int>(std::lround(std::max(U.SzerokoscOkna, U.SzerokoscPrzejscia) * ppm)) + 2) | 1;
    // Only walls end a gap: not a room's name, a number's box or a symbol.
    // The building's walls hold together but for their openings; what stands
    // apart, short, with a small share of all the ink and not solid, is no wall.
    cv::Mat siec = sciany.clone();
    {
        cv::Mat etykiety, statystyki, srodki;
        const int n = cv::connectedComponentsWithStats(sciany, etykiety, statystyki, srodki, 8, CV_32S);
        long long razem = 0;
        for (int i = 1; i < n; ++i)
            razem += statystyki.at<int>(i, cv::CC_STAT_AREA);
        const int dluga = static_cast<int>(2.0 * ppm);
        std::vector<std::uint8_t> usun(static_cast<size_t>(n), 0);
        // Ink per component as drawn, before the hatching was filled: a wall is
        // solid, letters closed into a word are not.
        std::vector<int> tuszu(static_cast<size_t>(n), 0);
        for (int y = 0; y < etykiety.rows; ++y) {
            const int *e = etykiety.ptr<int>(y);
            const auto *c = ciemne.ptr<std::uint8_t>(y);
            for (int x = 0; x < etykiety.cols; ++x)
                if (e[x] && c[x])
                    ++tuszu[static_cast<size_t>(e[x])];
        }
        for (int i = 1; i < n; ++i) {
            const int pole = statystyki.at<int>(i, cv::CC_STAT_AREA);
            usun[static_cast<size_t>(i)] =
                statystyki.at<int>(i, cv::CC_STAT_WIDTH) < dluga &&
                statystyki.at<int>(i, cv::CC_STAT_HEIGHT) < dluga &&
                (pole < 0.02 * ppm * ppm ||
                 (pole < razem / 40 && tuszu[static_cast<size_t>(i)] < 0.85 * pole) ||
                 std::max(statystyki.at<int>(i, cv::CC_STAT_WIDTH),
                          statystyki.at<int>(i, cv::CC_STAT_HEIGHT)) < 0.6 * ppm);
        }
        for (int y = 0; y < siec.rows; ++y) {
            const int *e = etykiety.ptr<int>(y);
            auto *s = siec.ptr<std::uint8_t>(y);
            for (int x = 0; x < siec.cols; ++x)
                if (usun[static_cast<size_t>(e[x])])
                    s[x] = 0;
        }
    }
    // Windows first, wider: only between walls running along the gap, with
    // the frame's line across it. Then doors, between any walls (a
    // perpendicular one too: a door beside the corner).
    cv::Mat okna = siec.clone();
    for (const bool poziomo : {true, false}) {
        const cv::Mat wzdluz = ScianyWzdluz(siec, poziomo, dlugosc, grubosc);
        ZamknijPrzerwy(wzdluz, slad, poziomo, drzwi, okno, grubosc, okna);
        if (Przerwane(APrzerwij))
            return false;
    }
    cv::Mat zdrzwiami = okna.clone();
    for (const bool poziomo : {true, false})
        ZamknijPrzerwy(okna, slad, poziomo, drzwi, drzwi, grubosc, zdrzwiami);
    const cv::Mat zamkniete = sciany | zdrzwiami;
    OMapa.Sciany = zamkniete;
    OMapa.LiczbaObszarow = cv::connectedComponents(~zamkniete, OMapa.Obszary, 4, CV_32S) - 1;
    return !Przerwane(APrzerwij);
}

struct TBok
{
    double Nx = 0, Ny = 0, Rho = 0; // N . p = Rho, N pointing out of the room
    double Blad = -1.0;
    int Punkty = 0;
};

// A line through the points by least squares (total), with the points far
// from a first fit left out.
bool DopasujProsta(const std::vector<cv::Point2d> &APunkty, TBok &OBok)
{
    auto fit = [&](const std::vector<cv::Point2d> &P, double &nx, double &ny, double &rho) {
        if (P.size() < 2)
            return false;
        double mx = 0, my = 0;
        for (const auto &p : P) {
            mx += p.x;
            my += p.y;
        }
        mx /= static_cast<double>(P.size());
        my /= static_cast<double>(P.size());
        double sxx = 0, sxy = 0, syy = 0;
        for (const auto &p : P) {
            sxx += (p.x - mx) * (p.x - mx);
            sxy += (p.x - mx) * (p.y - my);
            syy += (p.y - my) * (p.y - my);
        }
        const double kat = 0.5 * std::atan2(2 * sxy, sxx - syy); // direction of the line
        nx = -std::sin(kat);
        ny = std::cos(kat);
        rho = nx * mx + ny * my;
        return true;
    };
    double nx, ny, rho;
    if (!fit(APunkty, nx, ny, rho))
        return false;
    std::vector<double> odl;
    for (const auto &p : APunkty)
        odl.push_back(std::fabs(nx * p.x + ny * p.y - rho));
    std::vector<double> pos = odl;
    std::nth_element(pos.begin(), pos.begin() + static_cast<long>(pos.size() / 2), pos.end());
    const double granica = std::max(0.35, 3.0 * pos[pos.size() / 2]);
    std::vector<cv::Point2d> dobre;
    for (size_t i = 0; i < APunkty.size(); ++i)
        if (odl[i] <= granica)
            dobre.push_back(APunkty[i]);
    if (dobre.size() < 2 || !fit(dobre, nx, ny, rho))
        return false;
    double s = 0;
    for (const auto &p : dobre) {
        const double d = nx * p.x + ny * p.y - rho;
        s += d * d;
    }
    // The normal keeps the side of the one it replaces.
    if (nx * OBok.Nx + ny * OBok.Ny < 0) {
        nx = -nx;
        ny = -ny;
        rho = -rho;
    }
    OBok.Nx = nx;
    OBok.Ny = ny;
    OBok.Rho = rho;
    OBok.Blad = std::sqrt(s / static_cast<double>(dobre.size()));
    OBok.Punkty = static_cast<int>(dobre.size());
    return true;
}

double PolePolygonu(const std::vector<TPoint2> &P)
{
    double s = 0;
    for (size_t i = 0; i < P.size(); ++i) {
        const TPoint2 &a = P[i];
        const TPoint2 &b = P[(i + 1) % P.size()];
        s += static_cast<double>(a.X) * b.Y - static_cast<double>(b.X) * a.Y;
    }
    return std::fabs(s) / 2;
}

// The outline of the region labelled ANumer as a polygon along the wall faces.
TZnalezionePomieszczenie Obrys(const TMapaScian &M, int ANumer, const TUstawieniaPomieszczen &U)
{
    TZnalezionePomieszczenie w;
    const double ppm = U.PikseliNaMetr;
    cv::Mat obszar = M.Obszary == ANumer;
    std::vector<std::vector<cv::Point>> kontury;
    cv::findContours(obszar, kontury, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    if (kontury.empty())
        return w;
    const auto &kontur = *std::max_element(kontury.begin(), kontury.end(),
                                           [](const auto &a, const auto &b) { return a.size() < b.size(); });
    // Holes (what was left inside: islands, furniture in ink) belong to the room.
    cv::Mat pelny = cv::Mat::zeros(obszar.size(), CV_8U);
    cv::drawContours(pelny, std::vector<std::vector<cv::Point>>{kontur}, 0, cv::Scalar(255), cv::FILLED);

    std::vector<cv::Point> uproszczony;
    const double eps = std::max(1.5, 0.04 * ppm);
    cv::approxPolyDP(kontur, uproszczony, eps, true);
    // Indices of the simplified corners in the contour.
    std::vector<int> indeksy;
    {
        size_t j = 0;
        for (const cv::Point &p : uproszczony) {
            for (size_t k = 0; k < kontur.size(); ++k) {
                const size_t i = (j + k) % kontur.size();
                if (kontur[i] == p) {
                    indeksy.push_back(static_cast<int>(i));
                    j = i;
                    break;
                }
            }
        }
    }
    // Corners where the outline hardly turns go: a straight wall is one side.
    bool zmiana = true;
    while (zmiana && indeksy.size() > 3) {
        zmiana = false;
        for (size_t i = 0; i < indeksy.size() && indeksy.size() > 3; ++i) {
            const cv::Point a =
                kontur[static_cast<size_t>(indeksy[(i + indeksy.size() - 1) % indeksy.size()])];
            const cv::Point b = kontur[static_cast<size_t>(indeksy[i])];
            const cv::Point c = kontur[static_cast<size_t>(indeksy[(i + 1) % indeksy.size()])];
            const double abx = b.x - a.x, aby = b.y - a.y, bcx = c.x - b.x, bcy = c.y - b.y;
            const double l1 = std::hypot(abx, aby), l2 = std::hypot(bcx, bcy);
            const double lac = std::hypot(c.x - a.x, c.y - a.y);
            const double odl =
                lac > 0 ? std::fabs((c.x - a.x) * (a.y - b.y) - (a.x - b.x) * (c.y - a.y)) / lac : 0;
            const double sinus = l1 > 0 && l2 > 0 ? std::fabs(abx * bcy - aby * bcx) / (l1 * l2) : 0;
            if (odl < eps || sinus < 0.12) {
                indeksy.erase(indeksy.begin() + static_cast<long>(i));
                zmiana = true;
            }
        }
    }
    // Steps shorter than the thinnest wall are the pixels' or a stroke's, not the room's.
    for (bool krotki = true; krotki && indeksy.size() > 4;) {
        krotki = false;
        for (size_t i = 0; i < indeksy.size(); ++i) {
            const cv::Point a = kontur[static_cast<size_t>(indeksy[i])];
            const cv::Point b = kontur[static_cast<size_t>(indeksy[(i + 1) % indeksy.size()])];
            if (std::hypot(b.x - a.x, b.y - a.y) < std::max(3.0, 0.1 * ppm)) {
                indeksy.erase(indeksy.begin() + static_cast<long>(i));
                krotki = true;
                break;
            }
        }
    }
    const size_t n = indeksy.size();
    if (n < 3)
        return w;
    // Orientation of the contour, for the outward normals.
    double znak = 0;
    for (size_t i = 0; i < n; ++i) {
        const cv::Point a = kontur[static_cast<size_t>(indeksy[i])];
        const cv::Point b = kontur[static_cast<size_t>(indeksy[(i + 1) % n])];
        znak += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    const TObrazAnalizy obraz(QImage(M.Szary.data, M.Szary.cols, M.Szary.rows,
                                     static_cast<qsizetype>(M.Szary.step), QImage::Format_Grayscale8));
    std::vector<TBok> boki(n);
    for (size_t i = 0; i < n; ++i) {
        const int i0 = indeksy[i];
        const int i1 = indeksy[(i + 1) % n];
        const int dl = (i1 - i0 + static_cast<int>(kontur.size())) % static_cast<int>(kontur.size());
        std::vector<cv::Point2d> punkty;
        // The contour runs over pixel centres, the face half a pixel out.
        const int zapas = std::max(1, dl / 10);
        for (int k = zapas; k <= dl - zapas; ++k) {
            const cv::Point &p = kontur[static_cast<size_t>((i0 + k) % static_cast<int>(kontur.size()))];
            punkty.emplace_back(p.x + 0.5, p.y + 0.5);
        }
        TBok &bok = boki[i];
        const cv::Point a = kontur[static_cast<size_t>(i0)];
        const cv::Point b = kontur[static_cast<size_t>(i1)];
        // Outward normal: for a contour turning positively (y down), the right-hand side.
        double tx = b.x - a.x, ty = b.y - a.y;
        const double l = std::hypot(tx, ty);
        tx /= l;
        ty /= l;
        bok.Nx = znak > 0 ? -ty : ty;
        bok.Ny = znak > 0 ? tx : -tx;
        {
            // Outward is where the room is not, a few pixels off the side's middle.
            const cv::Point s = kontur[static_cast<size_t>((i0 + dl / 2) % static_cast<int>(kontur.size()))];
            const int qx = static_cast<int>(std::lround(s.x + 3 * bok.Nx));
            const int qy = static_cast<int>(std::lround(s.y + 3 * bok.Ny));
            if (qx >= 0 && qy >= 0 && qx < pelny.cols && qy < pelny.rows && pelny.at<std::uint8_t>(qy, qx)) {
                bok.Nx = -bok.Nx;
                bok.Ny = -bok.Ny;
            }
        }
        if (!DopasujProsta(punkty, bok)) {
            bok.Rho = bok.Nx * (a.x + 0.5) + bok.Ny * (a.y + 0.5);
            bok.Blad = -1;
            bok.Punkty = 0;
        }
        bok.Rho += 0.5 * (std::fabs(bok.Nx) + std::fabs(bok.Ny)) / std::max(1.0, std::hypot(bok.Nx, bok.Ny));
        // To a fraction of a pixel: where the grey crosses halfway from paper to wall, along normals.
        std::vector<cv::Point2d> krawedz;
        const double dx = -bok.Ny, dy = bok.Nx;
        const double t0 = dx * a.x + dy * a.y, t1 = dx * b.x + dy * b.y;
        const double tmin = std::min(t0, t1) + 0.1 * std::fabs(t1 - t0) + 1,
                     tmax = std::max(t0, t1) - 0.1 * std::fabs(t1 - t0) - 1;
        for (double t = tmin; t <= tmax; t += 1.0) {
            const double px = dx * t + bok.Nx * bok.Rho, py = dy * t + bok.Ny * bok.Rho;
            double poprz = obraz.Probka(px - 2.5 * bok.Nx, py - 2.5 * bok.Ny);
            if (poprz < M.Polowa)
                continue;
            for (double s = -2.4; s <= 2.5; s += 0.1) {
                const double g = obraz.Probka(px + s * bok.Nx, py + s * bok.Ny);
                if (g < M.Polowa) {
                    const double f = (poprz - M.Polowa) / std::max(1e-6, poprz - g);
                    const double sp = s - 0.1 + 0.1 * f;
                    // The wall goes on behind the face (no face of a closed gap).
                    if (obraz.Probka(px + (sp + 1.5) * bok.Nx, py + (sp + 1.5) * bok.Ny) < M.Polowa)
                        krawedz.emplace_back(px + sp * bok.Nx, py + sp * bok.Ny);
                    break;
                }
                poprz = g;
            }
        }
        TBok dokladny = bok;
        if (krawedz.size() >= 5 && DopasujProsta(krawedz, dokladny) &&
            std::fabs(dokladny.Nx * bok.Nx + dokladny.Ny * bok.Ny) > 0.995)
            bok = dokladny;
    }
    for (size_t i = 0; i < n; ++i) {
        const TBok &a = boki[(i + n - 1) % n];
        const TBok &b = boki[i];
        const double det = a.Nx * b.Ny - a.Ny * b.Nx;
        const cv::Point v = kontur[static_cast<size_t>(indeksy[i])];
        double x = v.x + 0.5, y = v.y + 0.5;
        if (std::fabs(det) > 0.05) {
            x = (a.Rho * b.Ny - b.Rho * a.Ny) / det;
            y = (a.Nx * b.Rho - b.Nx * a.Rho) / det;
        } else {
            // Nearly one line: the corner's point moved onto both, halfway.
            const double da = a.Nx * x + a.Ny * y - a.Rho, db = b.Nx * x + b.Ny * y - b.Rho;
            x -= (da * a.Nx + db * b.Nx) / 2;
            y -= (da * a.Ny + db * b.Ny) / 2;
        }
        w.Naroza.emplace_back(static_cast<float>(x), static_cast<float>(y));
        w.BladBoku.push_back(b.Blad);
        w.PunktyBoku.push_back(b.Punkty);
    }
    w.Pole = PolePolygonu(w.Naroza);
    w.Status = TStatusPomieszczenia::Znalezione;
    return w;
}

// Why the region ANumer is no room, or Brak.
TPowodPomieszczenia CzyPomieszczenie(const TMapaScian &M, int ANumer, const TUstawieniaPomieszczen &U,
                                     const cv::Mat &AStatystyki, const cv::Mat &AOdleglosci,
                                     TPoint2 &OWnetrze)
{
    const int x0 = AStatystyki.at<int>(ANumer, cv::CC_STAT_LEFT);
    const int y0 = AStatystyki.at<int>(ANumer, cv::CC_STAT_TOP);
    const int szer = AStatystyki.at<int>(ANumer, cv::CC_STAT_WIDTH);
    const int wys = AStatystyki.at<int>(ANumer, cv::CC_STAT_HEIGHT);
    if (x0 <= 0 || y0 <= 0 || x0 + szer >= M.Obszary.cols || y0 + wys >= M.Obszary.rows)
        return TPowodPomieszczenia::PozaBudynkiem;
    const double ppm = U.PikseliNaMetr;
    if (AStatystyki.at<int>(ANumer, cv::CC_STAT_AREA) < U.NajmniejszePole * ppm * ppm)
        return TPowodPomieszczenia::ZaMale;
    double najdalej = 0;
    cv::Point gdzie;
    const cv::Rect r(x0, y0, szer, wys);
    cv::Mat maska = M.Obszary(r) == ANumer;
    cv::minMaxLoc(AOdleglosci(r), nullptr, &najdalej, nullptr, &gdzie, maska);
    if (2 * najdalej < U.NajwezszePomieszczenie * ppm)
        return TPowodPomieszczenia::ZaMale;
    OWnetrze = TPoint2(static_cast<float>(x0 + gdzie.x + 0.5), static_cast<float>(y0 + gdzie.y + 0.5));
    return TPowodPomieszczenia::Brak;
}

QString OpisPowodu(TPowodPomieszczenia APowod)
{
    switch (APowod) {
    case TPowodPomieszczenia::BrakSkali:
        return Tekst("Plan nie jest skalibrowany: pomieszczenia szuka się w planie o znanych wymiarach.");
    case TPowodPomieszczenia::PustyObraz:
        return Tekst("Brak obrazu do przeszukania.");
    case TPowodPomieszczenia::PunktPozaObrazem:
        return Tekst("Kliknięcie poza obrazem.");
    case TPowodPomieszczenia::NaScianie:
        return Tekst("Kliknięcie na ścianie: kliknij wewnątrz pomieszczenia.");
    case TPowodPomieszczenia::PozaBudynkiem:
        return Tekst("Wokół kliknięcia nie ma zamkniętego pomieszczenia (obszar sięga krawędzi planu).");
    case TPowodPomieszczenia::ZaMale:
        return Tekst("Obszar wokół kliknięcia jest za mały lub za wąski na pomieszczenie.");
    case TPowodPomieszczenia::Brak:
        break;
    }
    return {};
}

TZnalezionePomieszczenie Odmowa(TPowodPomieszczenia APowod)
{
    TZnalezionePomieszczenie w;
    w.Powod = APowod;
    w.Opis = OpisPowodu(APowod);
    return w;
}

} // namespace

TZnalezionePomieszczenie ZnajdzPomieszczenie(const QImage &AObraz, TPoint2 AKlikniecie,
                                             const TUstawieniaPomieszczen &AUstawienia,
                                             const std::atomic_bool *APrzerwij)
{
    if (!(AUstawienia.PikseliNaMetr > 0) || !std::isfinite(AUstawienia.PikseliNaMetr))
        return Odmowa(TPowodPomieszczenia::BrakSkali);
    if (AObraz.isNull() || AObraz.width() < 8 || AObraz.height() < 8)
        return Odmowa(TPowodPomieszczenia::PustyObraz);
    const int x = static_cast<int>(std::floor(AKlikniecie.X));
    const int y = static_cast<int>(std::floor(AKlikniecie.Y));
    if (!std::isfinite(AKlikniecie.X) || !std::isfinite(AKlikniecie.Y) || x < 0 || y < 0 ||
        x >= AObraz.width() || y >= AObraz.height())
        return Odmowa(TPowodPomieszczenia::PunktPozaObrazem);
    TMapaScian mapa;
    TZnalezionePomieszczenie przerwany;
    przerwany.Status = TStatusPomieszczenia::Przerwany;
    if (!ZbudujMape(AObraz, AUstawienia, APrzerwij, mapa))
        return przerwany;
    int numer = mapa.Obszary.at<int>(y, x);
    if (numer <= 0) {
        // On a small island of ink (a letter of the room's name, a symbol)
        // the click means the room around it; on a wall it means nothing.
        cv::Mat wyspa = cv::Mat::zeros(mapa.Sciany.rows + 2, mapa.Sciany.cols + 2, CV_8U);
        cv::Mat sciany = mapa.Sciany.clone();
        const int ile = cv::floodFill(sciany, wyspa, cv::Point(x, y), cv::Scalar(0), nullptr, cv::Scalar(),
                                      cv::Scalar(), 8 | cv::FLOODFILL_MASK_ONLY | (255 << 8));
        const cv::Rect r = cv::boundingRect(wyspa);
        const double ppm = AUstawienia.PikseliNaMetr;
        if (ile <= 0 || r.width >= 1.5 * ppm || r.height >= 1.5 * ppm)
            return Odmowa(TPowodPomieszczenia::NaScianie);
        std::vector<int> wokol;
        for (int xx = std::max(0, r.x - 2); xx < std::min(mapa.Obszary.cols, r.x + r.width); ++xx)
            for (const int yy : {r.y - 3, r.y + r.height})
                if (yy >= 0 && yy < mapa.Obszary.rows && mapa.Obszary.at<int>(yy, xx) > 0)
                    wokol.push_back(mapa.Obszary.at<int>(yy, xx));
        if (wokol.empty())
            return Odmowa(TPowodPomieszczenia::NaScianie);
        std::sort(wokol.begin(), wokol.end());
        numer = wokol[wokol.size() / 2];
    }
    cv::Mat etykiety = mapa.Obszary;
    cv::Mat statystyki = cv::Mat::zeros(numer + 1, 5, CV_32S);
    {
        const cv::Rect r = cv::boundingRect(mapa.Obszary == numer);
        statystyki.at<int>(numer, cv::CC_STAT_LEFT) = r.x;
        statystyki.at<int>(numer, cv::CC_STAT_TOP) = r.y;
        statystyki.at<int>(numer, cv::CC_STAT_WIDTH) = r.width;
        statystyki.at<int>(numer, cv::CC_STAT_HEIGHT) = r.height;
        statystyki.at<int>(numer, cv::CC_STAT_AREA) = cv::countNonZero(mapa.Obszary == numer);
    }
    cv::Mat odleglosci;
    cv::distanceTransform(~mapa.Sciany, odleglosci, cv::DIST_L2, 3);
    TPoint2 wnetrze;
    const TPowodPomieszczenia powod =
        CzyPomieszczenie(mapa, numer, AUstawienia, statystyki, odleglosci, wnetrze);
    if (powod != TPowodPomieszczenia::Brak)
        return Odmowa(powod);
    if (Przerwane(APrzerwij))
        return przerwany;
    TZnalezionePomieszczenie w = Obrys(mapa, numer, AUstawienia);
    w.Wnetrze = AKlikniecie;
    if (w.Status != TStatusPomieszczenia::Znalezione)
        return Odmowa(TPowodPomieszczenia::ZaMale);
    if (AUstawienia.CzytajNazwy && !Przerwane(APrzerwij)) {
        TOdczytNazw odczyt;
        w.Nazwa = odczyt.Odczytaj(AObraz, w.Naroza, AUstawienia.PikseliNaMetr);
    }
    return w;
}

std::vector<TZnalezionePomieszczenie> ZnajdzPomieszczenia(const QImage &AObraz,
                                                          const TUstawieniaPomieszczen &AUstawienia,
                                                          const std::atomic_bool *APrzerwij)
{
    std::vector<TZnalezionePomieszczenie> wynik;
    if (!(AUstawienia.PikseliNaMetr > 0) || !std::isfinite(AUstawienia.PikseliNaMetr) || AObraz.isNull() ||
        AObraz.width() < 8 || AObraz.height() < 8)
        return wynik;
    TMapaScian mapa;
    if (!ZbudujMape(AObraz, AUstawienia, APrzerwij, mapa))
        return wynik;
    cv::Mat etykiety, statystyki, srodki;
    cv::connectedComponentsWithStats(~mapa.Sciany, etykiety, statystyki, srodki, 4, CV_32S);
    mapa.Obszary = etykiety;
    cv::Mat odleglosci;
    cv::distanceTransform(~mapa.Sciany, odleglosci, cv::DIST_L2, 3);
    for (int i = 1; i < statystyki.rows; ++i) {
        if (Przerwane(APrzerwij))
            return {};
        TPoint2 wnetrze;
        if (CzyPomieszczenie(mapa, i, AUstawienia, statystyki, odleglosci, wnetrze) !=
            TPowodPomieszczenia::Brak)
            continue;
        TZnalezionePomieszczenie w = Obrys(mapa, i, AUstawienia);
        if (w.Status != TStatusPomieszczenia::Znalezione)
            continue;
        w.Wnetrze = wnetrze;
        wynik.push_back(std::move(w));
    }
    // A region drawn inside another (a room's number box left whole) is part of
    // that room, not a room of its own.
    std::sort(wynik.begin(), wynik.end(), [](const auto &a, const auto &b) { return a.Pole > b.Pole; });
    std::vector<TZnalezionePomieszczenie> rozlaczne;
    for (auto &w : wynik) {
        bool wewnatrz = false;
        for (const auto &r : rozlaczne) {
            std::vector<cv::Point2f> p;
            for (const TPoint2 &q : r.Naroza)
                p.emplace_back(q.X, q.Y);
            if (cv::pointPolygonTest(p, cv::Point2f(w.Wnetrze.X, w.Wnetrze.Y), false) > 0)
                wewnatrz = true;
        }
        if (!wewnatrz)
            rozlaczne.push_back(std::move(w));
    }
    if (AUstawienia.CzytajNazwy) {
        TOdczytNazw odczyt;
        for (TZnalezionePomieszczenie &w : rozlaczne) {
            if (Przerwane(APrzerwij))
                return {};
            w.Nazwa = odczyt.Odczytaj(AObraz, w.Naroza, AUstawienia.PikseliNaMetr);
        }
    }
    return rozlaczne;
}
