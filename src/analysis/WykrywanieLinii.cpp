#include "analysis/WykrywanieLinii.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

double TLiniaRobocza::Pokryte(double t1, double t2) const
{
    if (Pokrycie.empty())
        return 0.0;
    if (t2 < t1)
        std::swap(t1, t2);
    const int n = static_cast<int>(Pokrycie.size()) - 1;
    const int a = std::clamp(static_cast<int>(std::floor(t1 - TMin + 0.5)), 0, n);
    const int b = std::clamp(static_cast<int>(std::floor(t2 - TMin + 0.5)), 0, n);
    return Pokrycie[static_cast<size_t>(b)] - Pokrycie[static_cast<size_t>(a)];
}

double TLiniaRobocza::WObrazie(double t1, double t2) const
{
    if (t2 < t1)
        std::swap(t1, t2);
    return std::max(0.0, std::min(t2, TMax) - std::max(t1, TMin));
}

namespace {

constexpr int LiczbaKatow = 360; // half a degree a bin over 180 degrees
constexpr int ZasiegGlosu = 4;   // an edge pixel votes two degrees either side of its gradient
constexpr double Pi = std::numbers::pi;

struct TKrawedzie
{
    cv::Mat Mapa;   // CV_8U, nonzero on edge pixels
    cv::Mat Dx, Dy; // CV_16S
};

// The stretch [TMin, TMax] of the line inside the W x H picture; false when it misses it.
bool Przytnij(TLiniaRobocza &ALinia, double W, double H)
{
    const double dx = -ALinia.Ny, dy = ALinia.Nx;
    const double px = ALinia.Nx * ALinia.Rho, py = ALinia.Ny * ALinia.Rho;
    double t0 = -1e18, t1 = 1e18;
    auto ogranicz = [&](double p, double d, double lo, double hi) {
        if (std::fabs(d) < 1e-12)
            return p >= lo && p <= hi;
        double a = (lo - p) / d, b = (hi - p) / d;
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        return true;
    };
    if (!ogranicz(px, dx, 0.0, W) || !ogranicz(py, dy, 0.0, H) || t1 - t0 < 1.0)
        return false;
    ALinia.TMin = t0;
    ALinia.TMax = t1;
    return true;
}

// Whether the edge pixel's gradient runs across the line (within about 12 degrees).
bool ZgodnyKierunek(const TKrawedzie &AK, int x, int y, double ANx, double ANy)
{
    const double gx = AK.Dx.at<short>(y, x), gy = AK.Dy.at<short>(y, x);
    const double m = std::hypot(gx, gy);
    return m > 0 && std::fabs(gx * ANx + gy * ANy) >= 0.978 * m;
}

// Walks the line a pixel at a time; the points found (pixel centres within
// APromien across it) go to OPunkty, the bins with one to the prefix sums.
void ZbierzWzdluz(const TKrawedzie &AK, TLiniaRobocza &ALinia, double APromien,
                  std::vector<cv::Point2d> *OPunkty)
{
    const int w = AK.Mapa.cols, h = AK.Mapa.rows;
    const double dx = -ALinia.Ny, dy = ALinia.Nx;
    const int bins = std::max(1, static_cast<int>(std::ceil(ALinia.TMax - ALinia.TMin)));
    ALinia.Pokrycie.assign(static_cast<size_t>(bins) + 1, 0);
    const int r = static_cast<int>(std::ceil(APromien));
    for (int b = 0; b < bins; ++b) {
        const double t = ALinia.TMin + b + 0.5;
        const double px = ALinia.Nx * ALinia.Rho + dx * t, py = ALinia.Ny * ALinia.Rho + dy * t;
        bool jest = false;
        int ostatniX = -1, ostatniY = -1;
        for (int o = 0; o <= 2 * r; ++o) {
            // 0, -1, +1, -2, +2...: the nearest pixel across the line first.
            const int s = (o % 2 == 0 ? 1 : -1) * ((o + 1) / 2);
            if (std::fabs(static_cast<double>(s)) > APromien)
                continue;
            const int x = static_cast<int>(std::floor(px + ALinia.Nx * s));
            const int y = static_cast<int>(std::floor(py + ALinia.Ny * s));
            if (x < 0 || y < 0 || x >= w || y >= h || (x == ostatniX && y == ostatniY))
                continue;
            ostatniX = x;
            ostatniY = y;
            if (AK.Mapa.at<std::uint8_t>(y, x) && ZgodnyKierunek(AK, x, y, ALinia.Nx, ALinia.Ny)) {
                jest = true;
                if (OPunkty)
                    OPunkty->emplace_back(x + 0.5, y + 0.5);
                break;
            }
        }
        ALinia.Pokrycie[static_cast<size_t>(b) + 1] =
            ALinia.Pokrycie[static_cast<size_t>(b)] + (jest ? 1 : 0);
    }
}

// Total least squares through the points, dropping the far ones once.
bool Dopasuj(const std::vector<cv::Point2d> &APunkty, TLiniaRobocza &ALinia)
{
    if (APunkty.size() < 8)
        return false;
    std::vector<char> uzyte(APunkty.size(), 1);
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        double sx = 0, sy = 0;
        int n = 0;
        for (size_t i = 0; i < APunkty.size(); ++i)
            if (uzyte[i]) {
                sx += APunkty[i].x;
                sy += APunkty[i].y;
                ++n;
            }
        if (n < 8)
            return false;
        const double cx = sx / n, cy = sy / n;
        double xx = 0, xy = 0, yy = 0;
        for (size_t i = 0; i < APunkty.size(); ++i)
            if (uzyte[i]) {
                const double ex = APunkty[i].x - cx, ey = APunkty[i].y - cy;
                xx += ex * ex;
                xy += ex * ey;
                yy += ey * ey;
            }
        const double kat = 0.5 * std::atan2(2 * xy, xx - yy);
        double nx = -std::sin(kat), ny = std::cos(kat);
        // Keep the normal's side, so the line's stretch and bins stay comparable.
        if (nx * ALinia.Nx + ny * ALinia.Ny < 0) {
            nx = -nx;
            ny = -ny;
        }
        ALinia.Nx = nx;
        ALinia.Ny = ny;
        ALinia.Rho = nx * cx + ny * cy;
        for (size_t i = 0; i < APunkty.size(); ++i)
            uzyte[i] = std::fabs(nx * APunkty[i].x + ny * APunkty[i].y - ALinia.Rho) <= 1.5 ? 1 : 0;
    }
    return true;
}

} // namespace

std::vector<TLiniaRobocza> WykryjLinie(const TObrazRoboczy &AObraz, int AIle, int AIleKontrastowych,
                                       bool ABarwaWszedzie, const std::atomic_bool *APrzerwij)
{
    auto przerwano = [APrzerwij] { return APrzerwij && APrzerwij->load(std::memory_order_relaxed); };
    std::vector<TLiniaRobocza> linie;
    const int w = AObraz.Szerokosc, h = AObraz.Wysokosc;
    if (w < 8 || h < 8)
        return linie;

    const cv::Mat zrodlo(h, w, CV_8U, const_cast<std::uint8_t *>(AObraz.Dane.data()));
    cv::Mat wygladzony;
    // Paper grain, JPEG blocks and print texture are finer than a working pixel's
    // neighbourhood; one pixel of blur keeps the long edges and drops them.
    cv::GaussianBlur(zrodlo, wygladzony, cv::Size(5, 5), 1.0);
    const int d = static_cast<int>(std::ceil(std::hypot(w, h))) + 2;
    const int rzedy = 2 * d + 1;
    std::array<double, LiczbaKatow> cosy{}, siny{};
    for (int i = 0; i < LiczbaKatow; ++i) {
        cosy[static_cast<size_t>(i)] = std::cos(i * Pi / LiczbaKatow);
        siny[static_cast<size_t>(i)] = std::sin(i * Pi / LiczbaKatow);
    }
    // The edge pixels of the grey picture or, with ABarwa, of grey and colour
    // together, and their Hough vote: each edge pixel only for directions near
    // its gradient, once into OGlosy and by the step across it into OKontrast
    // (a sheet's edge against the desk is a strong step all along, wood grain
    // and the weave of cloth give as many edge pixels of a faint one).
    auto glosuj = [&](bool ABarwa, TKrawedzie &k, std::vector<int> &OGlosy, std::vector<float> &OKontrast) {
        cv::Sobel(wygladzony, k.Dx, CV_16S, 1, 0, 3);
        cv::Sobel(wygladzony, k.Dy, CV_16S, 0, 1, 3);
        if (ABarwa) {
            // Where the colour steps more than the grey, its step is the edge.
            const cv::Mat barwa(h, w, CV_8U, const_cast<std::uint8_t *>(AObraz.Barwa.data()));
            cv::Mat wygladzonaBarwa, bx, by;
            cv::GaussianBlur(barwa, wygladzonaBarwa, cv::Size(5, 5), 1.0);
            cv::Sobel(wygladzonaBarwa, bx, CV_16S, 1, 0, 3);
            cv::Sobel(wygladzonaBarwa, by, CV_16S, 0, 1, 3);
            for (int y = 0; y < h; ++y) {
                auto *gx = k.Dx.ptr<short>(y);
                auto *gy = k.Dy.ptr<short>(y);
                const auto *cx = bx.ptr<short>(y);
                const auto *cy = by.ptr<short>(y);
                for (int x = 0; x < w; ++x)
                    if (cx[x] * cx[x] + cy[x] * cy[x] > gx[x] * gx[x] + gy[x] * gy[x]) {
                        gx[x] = cx[x];
                        gy[x] = cy[x];
                    }
            }
        }
        // With the 3x3 Sobel a clean step of g grey levels answers about 3g; an
        // edge of ten levels still starts a chain, four continue it.
        cv::Canny(k.Dx, k.Dy, k.Mapa, 12.0, 30.0, true);
        OGlosy.assign(static_cast<size_t>(LiczbaKatow) * rzedy, 0);
        OKontrast.assign(OGlosy.size(), 0.0f);
        for (int y = 0; y < h; ++y) {
            const auto *mapa = k.Mapa.ptr<std::uint8_t>(y);
            const auto *gx = k.Dx.ptr<short>(y);
            const auto *gy = k.Dy.ptr<short>(y);
            for (int x = 0; x < w; ++x) {
                if (!mapa[x])
                    continue;
                double kat = std::atan2(static_cast<double>(gy[x]), static_cast<double>(gx[x]));
                if (kat < 0)
                    kat += Pi;
                const int srodek = static_cast<int>(std::lround(kat * LiczbaKatow / Pi));
                const auto waga = static_cast<float>(
                    std::min(std::hypot(static_cast<double>(gx[x]), static_cast<double>(gy[x])), 600.0));
                for (int o = -ZasiegGlosu; o <= ZasiegGlosu; ++o) {
                    int b = srodek + o;
                    double znak = 1.0;
                    // Past 180 degrees the same line has the opposite normal and distance.
                    if (b < 0) {
                        b += LiczbaKatow;
                        znak = -1.0;
                    } else if (b >= LiczbaKatow) {
                        b -= LiczbaKatow;
                        znak = -1.0;
                    }
                    const double rho = znak * ((x + 0.5) * cosy[static_cast<size_t>(b)] +
                                               (y + 0.5) * siny[static_cast<size_t>(b)]);
                    const int r = static_cast<int>(std::lround(rho)) + d;
                    ++OGlosy[static_cast<size_t>(b) * rzedy + r];
                    OKontrast[static_cast<size_t>(b) * rzedy + r] += waga;
                }
            }
        }
    };
    TKrawedzie k;
    std::vector<int> glosy;
    std::vector<float> kontrast;
    const bool barwa = ABarwaWszedzie && !AObraz.Barwa.empty();
    glosuj(barwa, k, glosy, kontrast);
    if (przerwano())
        return {};

    // Local maxima of a vote, the strongest first.
    const int prog = std::max(12, std::min(w, h) / 40);
    struct TSzczyt
    {
        double Glosy;
        int Kat, Rzad;
    };
    auto szczytyGlosu = [&](const auto &AGlosy, const std::vector<int> &AIle) {
        std::vector<TSzczyt> szczyty;
        for (int b = 0; b < LiczbaKatow; ++b) {
            const auto *wiersz = AGlosy.data() + static_cast<size_t>(b) * rzedy;
            const int *ile = AIle.data() + static_cast<size_t>(b) * rzedy;
            for (int r = 0; r < rzedy; ++r) {
                const auto v = wiersz[r];
                if (ile[r] < prog)
                    continue;
                bool maksimum = true;
                for (int db = -3; db <= 3 && maksimum; ++db) {
                    int bb = b + db;
                    int rr0 = r;
                    if (bb < 0 || bb >= LiczbaKatow) {
                        bb = (bb + LiczbaKatow) % LiczbaKatow;
                        rr0 = 2 * d - r; // the mirrored distance across the wrap
                    }
                    const auto *inny = AGlosy.data() + static_cast<size_t>(bb) * rzedy;
                    for (int dr = -5; dr <= 5; ++dr) {
                        const int rr = rr0 + dr;
                        if ((db == 0 && dr == 0) || rr < 0 || rr >= rzedy)
                            continue;
                        // Ties go to the first cell, so a flat top gives one peak.
                        const auto u = inny[rr];
                        if (u > v || (u == v && (bb * rzedy + rr) < (b * rzedy + r))) {
                            maksimum = false;
                            break;
                        }
                    }
                }
                if (maksimum)
                    szczyty.push_back({static_cast<double>(v), b, r});
            }
        }
        std::sort(szczyty.begin(), szczyty.end(), [](const TSzczyt &A, const TSzczyt &B) {
            if (A.Glosy != B.Glosy)
                return A.Glosy > B.Glosy;
            return A.Kat != B.Kat ? A.Kat < B.Kat : A.Rzad < B.Rzad;
        });
        return szczyty;
    };

    std::vector<cv::Point2d> punkty;
    // Lines from the peaks in turn until AIlu more are kept; false if stopped.
    auto dodaj = [&](const TKrawedzie &AK, std::vector<TSzczyt> ASzczyty, int AIlu) {
        const size_t poczatek = linie.size();
        int dodanych = 0, probowanych = 0;
        for (const TSzczyt &s : ASzczyty) {
            if (przerwano())
                return false;
            TLiniaRobocza l;
            l.Nx = cosy[static_cast<size_t>(s.Kat)];
            l.Ny = siny[static_cast<size_t>(s.Kat)];
            l.Rho = s.Rzad - d;
            // A peak on a line kept before this pass is that line again.
            bool znana = false;
            for (size_t i = 0; i < poczatek && !znana; ++i) {
                const TLiniaRobocza &m = linie[i];
                const double cosKata = l.Nx * m.Nx + l.Ny * m.Ny;
                znana = std::fabs(cosKata) > std::cos(2.0 * Pi / 180) &&
                        std::fabs(l.Rho - (cosKata < 0 ? -1.0 : 1.0) * m.Rho) < 3.0;
            }
            if (znana)
                continue;
            // A few more than wanted: some merge with a stronger neighbour below.
            if (++probowanych > AIlu * 3 / 2)
                break;
            if (!Przytnij(l, w, h))
                continue;
            // The vote's line is good to a bin; its own pixels place it better.
            punkty.clear();
            ZbierzWzdluz(AK, l, 2.0, &punkty);
            if (!Dopasuj(punkty, l) || !Przytnij(l, w, h))
                continue;
            ZbierzWzdluz(AK, l, 1.5, nullptr);
            if (l.Pokrycie.back() < prog)
                continue;
            // The same edge found twice (a thick stroke, a wrap of the angle): keep the first.
            bool powtorzona = false;
            for (const TLiniaRobocza &m : linie) {
                const double cosKata = l.Nx * m.Nx + l.Ny * m.Ny;
                if (std::fabs(cosKata) < std::cos(1.5 * Pi / 180))
                    continue;
                const double znak = cosKata < 0 ? -1.0 : 1.0;
                // Distance of the new line's middle point from the other line.
                const double t = 0.5 * (l.TMin + l.TMax);
                const double px = l.Nx * l.Rho - l.Ny * t, py = l.Ny * l.Rho + l.Nx * t;
                if (std::fabs(m.Nx * px + m.Ny * py - m.Rho) < 2.0 && std::fabs(l.Rho - znak * m.Rho) < 4.0) {
                    powtorzona = true;
                    break;
                }
            }
            if (powtorzona)
                continue;
            linie.push_back(std::move(l));
            if (++dodanych >= AIlu)
                break;
        }
        return true;
    };
    // The most voted lines of the grey picture, then the strongest steps
    // among those not yet kept: on a textured desk the sheet's sides may have
    // fewer edge pixels than dozens of grain lines, never a weaker step. The
    // steps are of grey or of colour (a grey sheet on a wooden desk is hardly
    // a step in grey), and seen along the edges of both.
    if (!dodaj(k, szczytyGlosu(glosy, glosy), AIle))
        return {};
    if (!AObraz.Barwa.empty() && !barwa) {
        glosuj(true, k, glosy, kontrast);
        if (przerwano())
            return {};
    }
    if (!dodaj(k, szczytyGlosu(kontrast, glosy), AIleKontrastowych))
        return {};

    // The picture's borders, x = 0, y = 0, x = w, y = h.
    const double brzegi[4][3] = {
        {1, 0, 0}, {0, 1, 0}, {1, 0, static_cast<double>(w)}, {0, 1, static_cast<double>(h)}};
    for (const auto &b : brzegi) {
        TLiniaRobocza l;
        l.Nx = b[0];
        l.Ny = b[1];
        l.Rho = b[2];
        l.Brzeg = true;
        Przytnij(l, w, h);
        linie.push_back(std::move(l));
    }
    return linie;
}
