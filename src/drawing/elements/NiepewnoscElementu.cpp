#include "drawing/elements/NiepewnoscElementu.h"

#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TRysowanieHelpers.h"
#include "geometry/TStanPodgladu.h"

#include <Eigen/Dense>

#include <algorithm>
#include <bit>
#include <cmath>

using namespace niepewnosc;

namespace {

using H = TRysowanieHelpers;

// What the estimate of RozmycieObrazu reads on a sharp edge (squared): the
// one-pixel smoothing, the central difference and the pixel's width, as
// measured on rendered edges at every place within a pixel.
constexpr double WlasneRozmycie = 1.55;
// How much a line two to five pixels wide under the blur hides of it.
constexpr double PoprawkaCienkichLinii = 1.4;
// The least blur of a photograph, picture pixels.
constexpr double RozmycieZdjecia = 0.9;
// A fitted line's middle is known to within this share of its width.
constexpr double UdzialSzerokosci = 0.15;

TPunkt D(TPoint2 P)
{
    return {P.X, P.Y};
}

// A homography's coefficients applied to a point in double.
TPunkt Mapuj8(const std::array<double, 8> &W, TPunkt P)
{
    const double w = W[6] * P.X + W[7] * P.Y + 1.0;
    return {(W[0] * P.X + W[1] * P.Y + W[2]) / w, (W[3] * P.X + W[4] * P.Y + W[5]) / w};
}

std::uint64_t Bity(double A)
{
    return std::bit_cast<std::uint64_t>(A);
}

// The ruler that gives a plan its scale along one axis, as SkalaOsi finds it:
// its own when valued, else its parent's, which stands in the plan's parent
// space already.
struct TLinijkaSkali
{
    const TElementLinijkaKalibracyjna *Linijka = nullptr;
    bool Wlasna = false;
    double Metry = 0.0;
};

TLinijkaSkali LinijkaSkali(const TElementPlaszczyzna &APlan, bool APozioma)
{
    const auto metry = [APozioma](const TElementLinijkaKalibracyjna *L) {
        return static_cast<double>(APozioma ? L->Wartosc().X : L->Wartosc().Y);
    };
    const TElementLinijkaKalibracyjna *wlasna = APozioma ? APlan.LinijkaH() : APlan.LinijkaV();
    if (wlasna && metry(wlasna) > 0 && wlasna->LiczbaPunktow() == 2)
        return {wlasna, true, metry(wlasna)};
    const TElement *r = APlan.Rodzic();
    const auto *rodzic =
        r && r->Rodzaj() == TRodzajElementu::Plan ? static_cast<const TElementPlaszczyzna *>(r) : nullptr;
    const TElementLinijkaKalibracyjna *cudza =
        rodzic ? (APozioma ? rodzic->LinijkaH() : rodzic->LinijkaV()) : nullptr;
    if (cudza && cudza->LiczbaPunktow() == 2 && metry(cudza) > 0)
        return {cudza, false, metry(cudza)};
    return {};
}

// The calibration inputs of a plan in its parent space; false when it has
// none (a ruler missing, a rectangle not solved).
bool Wejscia(const TElementPlaszczyzna &APlan, TKalibracja &OK)
{
    const TListaPunktow &naroza = *APlan.Punkty();
    const TListaPunktow &prostokat = *APlan.Przeksztalcenie().Punkty();
    if (naroza.Count() != 4 || prostokat.Count() != 4)
        return false;
    const TElementPlaszczyzna *rodzic = APlan.PlanPrzestrzeni();
    for (int i = 0; i < 4; ++i) {
        OK.Naroza[i] = D(naroza[i]);
        OK.Prostokat[i] = D(prostokat[i]);
        // A root plan's corners are the picture's own frame.
        OK.KowNarozy[i] =
            rodzic ? KowariancjaWPlanie(rodzic, naroza[i], naroza.Niepewnosc(i)) : TKowariancja{};
    }
    const std::array<double, 8> &doA = APlan.Przeksztalcenie().WspolczynnikiOdwrotne();
    for (int os = 0; os < 2; ++os) {
        const TLinijkaSkali l = LinijkaSkali(APlan, os == 0);
        if (!l.Linijka)
            return false;
        (os == 0 ? OK.MetryX : OK.MetryY) = l.Metry;
        const TListaPunktow &p = *l.Linijka->Punkty();
        for (int k = 0; k < 2; ++k) {
            // An own ruler stands in plan space: seen from the parent space
            // through the plan's inverse mapping.
            const TPunkt wA = l.Wlasna ? Mapuj8(doA, D(p[k])) : D(p[k]);
            if (!std::isfinite(wA.X) || !std::isfinite(wA.Y))
                return false;
            OK.Linijki[2 * os + k] = wA;
            OK.KowLinijek[2 * os + k] = KowariancjaWPlanie(
                rodzic, {static_cast<float>(wA.X), static_cast<float>(wA.Y)}, p.Niepewnosc(k));
        }
    }
    return true;
}

// A passing scale check of a plan's own value: the checked ruler's ends in
// the plan's parent space, the variance its own two points and the stated
// length's rounding give, and what it measures less what is stated.
struct TSprawdzenieWlasne
{
    std::array<TPunkt, 2> Konce;
    double Wariancja = 0.0;
    double Reszta = 0.0;
};

// A plan's own value, whose corners are both the points measured and the
// calibration: worked out again for each input moved along its covariance,
// with the length of each checked ruler, so that the checks condition it as
// they condition the calibration (niepewnosc::UwzglednijSprawdzenie).
bool NiepewnoscPlanu(const TKalibracja &k, TWielkosc AWielkosc,
                     const std::vector<TSprawdzenieWlasne> &ASprawdzenia, double &OSigma)
{
    const size_t n = 1 + ASprawdzenia.size();
    // The value first, then the checked lengths.
    const auto wartosc = [&](const TKalibracja &AK, std::vector<double> &OWartosci) {
        TMacierz3 mapa;
        if (!MapaMetryczna(AK, mapa))
            return false;
        std::array<TPunkt, 4> m;
        for (int i = 0; i < 4; ++i)
            m[i] = Mapuj(mapa, AK.Naroza[i]);
        double s = 0;
        for (int i = 0; i < 4; ++i) {
            const TPunkt &p = m[i];
            const TPunkt &q = m[(i + 1) % 4];
            s += AWielkosc == TWielkosc::Obwod ? std::hypot(q.X - p.X, q.Y - p.Y) : p.X * q.Y - q.X * p.Y;
        }
        OWartosci.assign(n, 0.0);
        OWartosci[0] = AWielkosc == TWielkosc::Obwod ? s : std::fabs(s) / 2.0;
        for (size_t c = 0; c < ASprawdzenia.size(); ++c) {
            const TPunkt a = Mapuj(mapa, ASprawdzenia[c].Konce[0]);
            const TPunkt b = Mapuj(mapa, ASprawdzenia[c].Konce[1]);
            OWartosci[c + 1] = std::hypot(b.X - a.X, b.Y - a.Y);
        }
        return std::all_of(OWartosci.begin(), OWartosci.end(), [](double W) { return std::isfinite(W); });
    };
    std::vector<double> w0;
    if (!wartosc(k, w0))
        return false;
    constexpr double Krok = 1e-3;
    // The covariance of the value and the checked lengths through the
    // corners and the calibration rulers.
    Eigen::MatrixXd kow = Eigen::MatrixXd::Zero(static_cast<Eigen::Index>(n), static_cast<Eigen::Index>(n));
    Eigen::VectorXd d(static_cast<Eigen::Index>(n));
    std::vector<double> wp, wm;
    for (int linijka = 0; linijka < 2; ++linijka)
        for (int i = 0; i < 4; ++i) {
            const TKowariancja &kw = linijka ? k.KowLinijek[i] : k.KowNarozy[i];
            // Along the axes of the covariance (its Cholesky columns).
            std::array<TPunkt, 2> kolumny{};
            int ile = 0;
            if (kw.XX > 0) {
                const double l11 = std::sqrt(kw.XX);
                const double l21 = kw.XY / l11;
                kolumny[ile++] = {l11, l21};
                if (kw.YY - l21 * l21 > 0)
                    kolumny[ile++] = {0.0, std::sqrt(kw.YY - l21 * l21)};
            }
            for (int c = 0; c < ile; ++c) {
                TKalibracja plus = k, minus = k;
                TPunkt &pp = linijka ? plus.Linijki[i] : plus.Naroza[i];
                TPunkt &pm = linijka ? minus.Linijki[i] : minus.Naroza[i];
                pp.X += Krok * kolumny[c].X;
                pp.Y += Krok * kolumny[c].Y;
                pm.X -= Krok * kolumny[c].X;
                pm.Y -= Krok * kolumny[c].Y;
                if (!wartosc(plus, wp) || !wartosc(minus, wm))
                    return false;
                for (size_t j = 0; j < n; ++j)
                    d(static_cast<Eigen::Index>(j)) = (wp[j] - wm[j]) / (2.0 * Krok);
                kow.noalias() += d * d.transpose();
            }
        }
    // Each passing check in turn, as the calibration takes them: narrower
    // for a check that agrees within its sigma, wider for one further off.
    for (size_t c = 0; c < ASprawdzenia.size(); ++c) {
        const auto j = static_cast<Eigen::Index>(c + 1);
        const double s = kow(j, j) + ASprawdzenia[c].Wariancja;
        const double r = ASprawdzenia[c].Reszta;
        if (!(s > 0) || !std::isfinite(s) || !std::isfinite(r))
            continue;
        const Eigen::VectorXd kolumna = kow.col(j);
        kow.noalias() -= ((1.0 - r * r / s) / s) * kolumna * kolumna.transpose();
    }
    const double zaokraglenie =
        AWielkosc == TWielkosc::Obwod ? 4 * WariancjaZaokraglenia : WariancjaZaokraglenia;
    OSigma = std::sqrt(std::max(kow(0, 0), 0.0) + zaokraglenie);
    return std::isfinite(OSigma);
}

// The plan whose space a plan stands in, found by kinds rather than by
// casts (this runs for every value of every refresh).
const TElementPlaszczyzna *PlanNad(const TElement &AElement)
{
    for (const TElement *e = AElement.Rodzic(); e; e = e->Rodzic())
        if (e->Rodzaj() == TRodzajElementu::Plan)
            return static_cast<const TElementPlaszczyzna *>(e);
    return nullptr;
}

// The element's points in metres with their covariances.
void PunktyWMetrach(const TListaPunktow &APunkty, const TElementPlaszczyzna &APlan, double ASx, double ASy,
                    std::vector<TPunktNiepewny> &OPunkty)
{
    OPunkty.clear();
    OPunkty.reserve(static_cast<size_t>(APunkty.Count()));
    // In a root plan the plan's space is the picture: no Jacobian on the way.
    const bool korzen = PlanNad(APlan) == nullptr;
    const std::vector<TPoint2> &p = APunkty.Punkty();
    const std::vector<float> &sigmy = APunkty.Niepewnosci();
    for (size_t i = 0; i < p.size(); ++i) {
        const TPoint2 q = p[i];
        const double sigma = sigmy.empty() ? TListaPunktow::NiepewnoscDomyslna : sigmy[i];
        const TKowariancja k =
            korzen ? TKowariancja{sigma * sigma, 0.0, sigma * sigma} : KowariancjaWPlanie(&APlan, q, sigma);
        OPunkty.push_back(
            {{q.X / ASx, q.Y / ASy}, {k.XX / (ASx * ASx), k.XY / (ASx * ASy), k.YY / (ASy * ASy)}});
    }
}

// The area rule RegulaPola applies, with the rounding of its terms.
// The plan's scales agree within 10 percent (TElementPlaszczyzna::CzySkaleZgodne
// without asking the rulers again).
bool SkaleZgodne(double ASx, double ASy)
{
    return std::fabs(ASx - ASy) <= 0.1 * std::max(ASx, ASy);
}

// APlan is dimensioned (the caller has asked).
void Pole(const std::vector<TPunktNiepewny> &P, const TListaPunktow &APunktyPlanu, bool AProstokat,
          double ASx, double ASy, double AZnak, TRozrzut &ORozrzut)
{
    const size_t n = P.size();
    const auto bok = [&](size_t A, size_t B) { return std::hypot(P[B].P.X - P[A].P.X, P[B].P.Y - P[A].P.Y); };
    // Base P0-P1 and the height of P2 over it: both rounded before they multiply.
    const auto podstawaIWysokosc = [&](double &OPodstawa, double &OWysokosc) {
        OPodstawa = bok(0, 1);
        const double krzyz =
            (P[1].P.X - P[0].P.X) * (P[2].P.Y - P[0].P.Y) - (P[1].P.Y - P[0].P.Y) * (P[2].P.X - P[0].P.X);
        OWysokosc = OPodstawa > 0 ? std::fabs(krzyz) / OPodstawa : 0.0;
    };
    if (n == 3) {
        PoleWielokata(P, AZnak, ORozrzut);
        double a = 0, h = 0;
        podstawaIWysokosc(a, h);
        ORozrzut.WariancjaZaokraglen += ((a * a + h * h) / 4.0 + 1.0) * WariancjaZaokraglenia;
        return;
    }
    if ((AProstokat && (n != 4 || H::CzyProstokatWMetrach(APunktyPlanu, ASy, ASx))) ||
        H::CzyProstokat(APunktyPlanu, ASy, ASx)) {
        if (SkaleZgodne(ASx, ASy)) {
            PoleProstokata(P, AZnak, ORozrzut);
            const double a = n == 4 ? bok(0, 1) : 0.0;
            const double b = n == 4 ? bok(0, 3) : 0.0;
            ORozrzut.WariancjaZaokraglen += (a * a + b * b + 1.0) * WariancjaZaokraglenia;
            return;
        }
        if (n != 4)
            return;
        PoleRownolegloboku(P, AZnak, ORozrzut);
        double a = 0, h = 0;
        podstawaIWysokosc(a, h);
        ORozrzut.WariancjaZaokraglen += (a * a + h * h + 1.0) * WariancjaZaokraglenia;
        return;
    }
    PoleWielokata(P, AZnak, ORozrzut);
    ORozrzut.WariancjaZaokraglen += WariancjaZaokraglenia;
}

// The sigmas of a piece's corners: a corner the piece shares with one of the
// elements it was cut from has that point's; a corner where outlines cross
// has the larger of the nearest points'.
void PunktyKawalka(const TListaPunktow &AKawalek, const std::vector<const TListaPunktow *> &AZrodla,
                   TListaPunktow &OKawalek)
{
    OKawalek = AKawalek;
    std::vector<float> sigmy(static_cast<size_t>(AKawalek.Count()), TListaPunktow::NiepewnoscMinimalna);
    for (int i = 0; i < AKawalek.Count(); ++i) {
        const TPoint2 p = AKawalek[i];
        double najblizsza = HUGE_VAL;
        float sigma = TListaPunktow::NiepewnoscMinimalna;
        float najwieksza = TListaPunktow::NiepewnoscMinimalna;
        for (const TListaPunktow *z : AZrodla)
            for (int j = 0; j < z->Count(); ++j) {
                const TPoint2 q = (*z)[j];
                const double d = std::hypot(static_cast<double>(q.X) - p.X, static_cast<double>(q.Y) - p.Y);
                najwieksza = std::max(najwieksza, z->Niepewnosc(j));
                if (d < najblizsza) {
                    najblizsza = d;
                    sigma = z->Niepewnosc(j);
                }
            }
        // Clipping works on a fine integer grid: its corners are the
        // originals within a small fraction of a unit.
        sigmy[static_cast<size_t>(i)] = najblizsza < 0.05 ? sigma : najwieksza;
    }
    OKawalek.UstawNiepewnosci(std::move(sigmy));
}

// The passing scale checks of a plan's own measuring rulers, for its own
// area and perimeter; the same checks, weighed the same way, as the plan's
// calibration takes (TNiepewnoscPlanu::UwzglednijSprawdzenia).
std::vector<TSprawdzenieWlasne> SprawdzeniaWlasne(const TElementPlaszczyzna &APlan)
{
    std::vector<TSprawdzenieWlasne> wynik;
    if (!APlan.CzyZwymiarowana())
        return wynik;
    const double sx = APlan.SkalaX(), sy = APlan.SkalaY();
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy))
        return wynik;
    const std::array<double, 8> &doA = APlan.Przeksztalcenie().WspolczynnikiOdwrotne();
    std::vector<TPunktNiepewny> m;
    for (const TElement *e : APlan.Podelementy()) {
        if (e->Rodzaj() != TRodzajElementu::Linijka)
            continue;
        const auto *linijka = static_cast<const TElementLinijka *>(e);
        const double podana = linijka->WymiarPodany();
        if (podana <= 0 || linijka->LiczbaPunktow() != 2)
            continue;
        PunktyWMetrach(*linijka->Punkty(), APlan, sx, sy, m);
        const double zmierzona = std::hypot(m[1].P.X - m[0].P.X, m[1].P.Y - m[0].P.Y);
        if (!std::isfinite(zmierzona) ||
            std::fabs(zmierzona - podana) / podana * 100.0 > TElementLinijka::DopuszczalnaOdchylka)
            continue;
        TRozrzut r;
        Odcinek(m[0], m[1], 1.0, r);
        const TListaPunktow &p = *linijka->Punkty();
        const TPunkt a = Mapuj8(doA, D(p[0])), b = Mapuj8(doA, D(p[1]));
        if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y))
            continue;
        wynik.push_back({{a, b}, r.WariancjaPunktow + WariancjaZaokraglenia, zmierzona - podana});
    }
    return wynik;
}

} // namespace

// ---------------------------------------------------------------- points

TKowariancja KowariancjaWPlanie(const TElementPlaszczyzna *APlan, TPoint2 APunkt, double ASigma)
{
    const TElementPlaszczyzna *nad = APlan ? PlanNad(*APlan) : nullptr;
    if (!nad)
        return {ASigma * ASigma, 0.0, ASigma * ASigma};
    const TPrzeksztalceniaMacierzowe &t = APlan->Przeksztalcenie();
    const TPunkt wA = Mapuj8(t.WspolczynnikiOdwrotne(), D(APunkt));
    if (!std::isfinite(wA.X) || !std::isfinite(wA.Y))
        return {ASigma * ASigma, 0.0, ASigma * ASigma};
    const TKowariancja kA =
        KowariancjaWPlanie(nad, {static_cast<float>(wA.X), static_cast<float>(wA.Y)}, ASigma);
    return Przenies(JakobianHomografii(t.Wspolczynniki(), wA), kA);
}

float NiepewnoscPunktu(double AKlikniecie, double ARozmycie)
{
    const double obraz = std::isfinite(ARozmycie) ? std::max(ARozmycie, SigmaPiksela) : SigmaPiksela;
    const double klik = std::isfinite(AKlikniecie) ? std::max(AKlikniecie, 0.0) : 1e6;
    return static_cast<float>(std::min(std::sqrt(klik * klik + obraz * obraz), 1e6));
}

float NiepewnoscKlikniecia(const TStanPodgladu &AStan, const TElementPlaszczyzna *APlanWidoku, TPoint2 APunkt,
                           double ARozmycie)
{
    const double skala = AStan.Skala > 1e-6 ? AStan.Skala : 1e-6;
    double sigma = SigmaEkranu / skala;
    if (APlanWidoku && APlanWidoku->PlanPrzestrzeni()) {
        // A screen pixel of the straightened view, in picture pixels: by how
        // much the plan's space stretches the picture around the point.
        const TKowariancja k = KowariancjaWPlanie(APlanWidoku, APunkt, 1.0);
        const double wyznacznik = k.XX * k.YY - k.XY * k.XY;
        if (wyznacznik > 0 && std::isfinite(wyznacznik))
            sigma /= std::sqrt(std::sqrt(wyznacznik));
    }
    return NiepewnoscPunktu(sigma, ARozmycie);
}

double RozmycieObrazu(const QImage &AObraz, TPoint2 APunkt)
{
    // The window: the edges a click at the point is aimed at lie within it.
    constexpr int R = 10;
    constexpr int N = 2 * R + 1;
    if (AObraz.isNull() || !std::isfinite(APunkt.X) || !std::isfinite(APunkt.Y))
        return 0.0;
    const int cx = static_cast<int>(std::floor(APunkt.X));
    const int cy = static_cast<int>(std::floor(APunkt.Y));
    if (cx < -R || cy < -R || cx >= AObraz.width() + R || cy >= AObraz.height() + R)
        return 0.0;
    // Grey values, the picture's border repeated outwards.
    std::array<double, N * N> szary{};
    for (int y = 0; y < N; ++y) {
        const int py = std::clamp(cy - R + y, 0, AObraz.height() - 1);
        for (int x = 0; x < N; ++x) {
            const int px = std::clamp(cx - R + x, 0, AObraz.width() - 1);
            szary[static_cast<size_t>(y * N + x)] = qGray(AObraz.pixel(px, py));
        }
    }
    // Smoothed by a Gaussian of one pixel, so that the gradient's peak does
    // not depend on where within a pixel a sharp edge falls.
    constexpr int K = 3;
    constexpr std::array<double, 2 * K + 1> jadro{0.00443, 0.05400, 0.24203, 0.39894,
                                                  0.24203, 0.05400, 0.00443};
    std::array<double, N * N> poziomo{}, gladki{};
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            double s = 0;
            for (int k = -K; k <= K; ++k)
                s += jadro[static_cast<size_t>(k + K)] *
                     szary[static_cast<size_t>(y * N + std::clamp(x + k, 0, N - 1))];
            poziomo[static_cast<size_t>(y * N + x)] = s;
        }
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            double s = 0;
            for (int k = -K; k <= K; ++k)
                s += jadro[static_cast<size_t>(k + K)] *
                     poziomo[static_cast<size_t>(std::clamp(y + k, 0, N - 1) * N + x)];
            gladki[static_cast<size_t>(y * N + x)] = s;
        }
    // The contrast and the steepest slope, away from the window's rim where
    // the smoothing saw repeated pixels.
    double jasny = -HUGE_VAL, ciemny = HUGE_VAL, spadek = 0;
    for (int y = K; y < N - K; ++y)
        for (int x = K; x < N - K; ++x) {
            const double v = gladki[static_cast<size_t>(y * N + x)];
            jasny = std::max(jasny, v);
            ciemny = std::min(ciemny, v);
            const double gx =
                (gladki[static_cast<size_t>(y * N + x + 1)] - gladki[static_cast<size_t>(y * N + x - 1)]) / 2;
            const double gy = (gladki[static_cast<size_t>((y + 1) * N + x)] -
                               gladki[static_cast<size_t>((y - 1) * N + x)]) /
                              2;
            spadek = std::max(spadek, std::sqrt(gx * gx + gy * gy));
        }
    const double kontrast = jasny - ciemny;
    // Flat paper: nothing to aim at, and nothing to measure.
    if (!(kontrast > 24.0) || !(spadek > 0))
        return 0.0;
    // A step of contrast C blurred by s has its steepest slope C / (s sqrt(2 pi));
    // the smoothing, the difference's own width and the pixel's are taken back
    // out. A line thinner than the blur shows less contrast than its edge
    // would: the estimate is raised by the share a line two to five pixels
    // wide loses, so that thin lines are not taken for sharp ones (a wide one
    // is then taken as a little softer than it is).
    const double s = kontrast / (spadek * std::sqrt(2.0 * M_PI));
    double rozmycie = PoprawkaCienkichLinii * std::sqrt(std::max(0.0, s * s - WlasneRozmycie));
    // A photograph: sensor noise leaves few neighbours alike, where a
    // rendered drawing's paper is flat. No photo is sharper than about a
    // pixel (the lens, the colour filter, the compression).
    int rowne = 0, pary = 0;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x + 1 < N; ++x) {
            ++pary;
            rowne += szary[static_cast<size_t>(y * N + x)] == szary[static_cast<size_t>(y * N + x + 1)];
        }
    if (rowne < pary / 3)
        rozmycie = std::max(rozmycie, RozmycieZdjecia);
    return rozmycie;
}

double RozmycieWPlanie(const TElementPlaszczyzna *APlan, TPoint2 APunkt)
{
    if (!APlan)
        return 0.0;
    TPunkt p = D(APunkt);
    const TElementPlaszczyzna *plan = APlan;
    for (const TElementPlaszczyzna *nad = PlanNad(*plan); nad; plan = nad, nad = PlanNad(*plan)) {
        p = Mapuj8(plan->Przeksztalcenie().WspolczynnikiOdwrotne(), p);
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return 0.0;
    }
    return RozmycieObrazu(plan->StanWidoku().Bitmapa, {static_cast<float>(p.X), static_cast<float>(p.Y)});
}

double NiepewnoscNarozaDopasowanego(const TBokDopasowany &A, const TBokDopasowany &B, double ASinusKata)
{
    // How well a side is known across itself.
    const auto bok = [](const TBokDopasowany &S) {
        const double blad = S.Blad >= 0 && std::isfinite(S.Blad) ? S.Blad : DomyslnyBladBoku;
        // Profiles a pixel and a half apart share the blur and the
        // compression's blocks: about one in sixteen is independent (as the
        // finder's corners on generated photos show).
        const double niezalezne = std::max(1.0, (S.Punkty > 0 ? S.Punkty : DomyslnePunktyBoku) / 16.0);
        const double szerokosc =
            S.Szerokosc >= 0 && std::isfinite(S.Szerokosc) ? S.Szerokosc : DomyslnaSzerokoscLinii;
        return blad * blad / niezalezne + UdzialSzerokosci * UdzialSzerokosci * szerokosc * szerokosc;
    };
    const double sinus = std::clamp(std::isfinite(ASinusKata) ? std::fabs(ASinusKata) : 0.0, 0.2, 1.0);
    // The corner moves with either side: along the other side, by the
    // side's offset over the sine.
    return std::min(std::sqrt(std::max(bok(A), bok(B))) / sinus, 1e6);
}

// ---------------------------------------------------------------- plan

// The mappings of the plan and of every plan above it, coefficient by
// coefficient: the uncertainty of each point is carried through all of them.
std::uint64_t TNiepewnoscPlanu::KluczPrzeksztalcen(const TElementPlaszczyzna &APlan)
{
    std::uint64_t h = 1469598103934665603ull;
    for (const TElementPlaszczyzna *p = &APlan; p; p = p->PlanPrzestrzeni())
        for (const double w : p->Przeksztalcenie().Wspolczynniki())
            h = (h ^ Bity(w)) * 1099511628211ull;
    return h;
}

TNiepewnoscPlanu::TKlucz TNiepewnoscPlanu::Klucz(const TElementPlaszczyzna &APlan)
{
    TKlucz k{};
    k[0] = APlan.Punkty()->Znacznik();
    k[1] = APlan.Przeksztalcenie().Punkty()->Znacznik();
    for (int os = 0; os < 2; ++os) {
        const TLinijkaSkali l = LinijkaSkali(APlan, os == 0);
        k[2 + 4 * os] = reinterpret_cast<std::uintptr_t>(l.Linijka);
        k[3 + 4 * os] = l.Linijka ? l.Linijka->Punkty()->Znacznik() : 0;
        k[4 + 4 * os] = Bity(l.Metry);
        k[5 + 4 * os] = l.Wlasna;
    }
    // The plans above: their corners and rectangles carry the point
    // uncertainties into this plan's parent space.
    std::uint64_t h = 1469598103934665603ull;
    for (const TElementPlaszczyzna *p = APlan.PlanPrzestrzeni(); p; p = p->PlanPrzestrzeni()) {
        h = (h ^ p->Punkty()->Znacznik()) * 1099511628211ull;
        h = (h ^ p->Przeksztalcenie().Punkty()->Znacznik()) * 1099511628211ull;
    }
    k[10] = h;
    k[11] = reinterpret_cast<std::uintptr_t>(APlan.PlanPrzestrzeni());
    k[15] = KluczPrzeksztalcen(APlan);
    // The own rulers even when the parent's give the scale: whether the plan
    // is dimensioned depends on them.
    k[12] = APlan.LinijkaH() ? APlan.LinijkaH()->Punkty()->Znacznik() : 0;
    k[13] = APlan.LinijkaV() ? APlan.LinijkaV()->Punkty()->Znacznik() : 0;
    // The checked rulers: which they are, where and what they state.
    std::uint64_t s = 1469598103934665603ull;
    for (const TElement *e : APlan.Podelementy()) {
        if (e->Rodzaj() != TRodzajElementu::Linijka)
            continue;
        const auto *l = static_cast<const TElementLinijka *>(e);
        if (l->WymiarPodany() <= 0)
            continue;
        s = (s ^ reinterpret_cast<std::uintptr_t>(l)) * 1099511628211ull;
        s = (s ^ l->Punkty()->Znacznik()) * 1099511628211ull;
        s = (s ^ Bity(l->WymiarPodany())) * 1099511628211ull;
    }
    k[14] = s;
    return k;
}

TNiepewnoscPlanu::TKluczSzybki TNiepewnoscPlanu::KluczSzybki(const TElementPlaszczyzna &APlan)
{
    TKluczSzybki k{};
    k[0] = TListaPunktow::WersjaZmian();
    const auto linijka = [&](int AIndeks, const TElementLinijkaKalibracyjna *L, bool APozioma) {
        k[AIndeks] = reinterpret_cast<std::uintptr_t>(L);
        k[AIndeks + 1] = L ? Bity(APozioma ? L->Wartosc().X : L->Wartosc().Y) : 0;
    };
    linijka(1, APlan.LinijkaH(), true);
    linijka(3, APlan.LinijkaV(), false);
    const TElement *rodzic = APlan.Rodzic();
    k[5] = reinterpret_cast<std::uintptr_t>(rodzic);
    if (rodzic && rodzic->Rodzaj() == TRodzajElementu::Plan) {
        const auto *r = static_cast<const TElementPlaszczyzna *>(rodzic);
        linijka(6, r->LinijkaH(), true);
        linijka(8, r->LinijkaV(), false);
    }
    // A checked ruler added, taken out or restated.
    k[10] = TElementLinijka::WersjaSprawdzen();
    k[11] = static_cast<std::uint64_t>(APlan.Podelementy().Count());
    // A mapping put back (an undo, a refused drag) may come without any
    // point list changing.
    k[12] = KluczPrzeksztalcen(APlan);
    return k;
}

bool TNiepewnoscPlanu::Przelicz(const TElementPlaszczyzna &APlan)
{
    TKalibracja k;
    if (!Wejscia(APlan, k) || !KowariancjaKalibracji(k, _kowariancja))
        return false;
    UwzglednijSprawdzenia(APlan);
    return true;
}

void TNiepewnoscPlanu::UwzglednijSprawdzenia(const TElementPlaszczyzna &APlan)
{
    if (!_zwymiarowana || !(_sx > 0) || !(_sy > 0) || !std::isfinite(_sx) || !std::isfinite(_sy))
        return;
    std::vector<TPunktNiepewny> m;
    for (const TElement *e : APlan.Podelementy()) {
        if (e->Rodzaj() != TRodzajElementu::Linijka)
            continue;
        const auto *linijka = static_cast<const TElementLinijka *>(e);
        const double podana = linijka->WymiarPodany();
        if (podana <= 0 || linijka->LiczbaPunktow() != 2)
            continue;
        PunktyWMetrach(*linijka->Punkty(), APlan, _sx, _sy, m);
        const double zmierzona = std::hypot(m[1].P.X - m[0].P.X, m[1].P.Y - m[0].P.Y);
        // Only a check the user sees passing: a red one is a wrong statement
        // or a wrong calibration, shown as such, and weighs nothing here.
        if (!std::isfinite(zmierzona) ||
            std::fabs(zmierzona - podana) / podana * 100.0 > TElementLinijka::DopuszczalnaOdchylka)
            continue;
        TRozrzut r;
        Odcinek(m[0], m[1], 1.0, r);
        // The stated length is typed to the centimetre.
        r.WariancjaZaokraglen = WariancjaZaokraglenia;
        UwzglednijSprawdzenie(_kowariancja, r, zmierzona - podana);
    }
}

const TMacierz8 *TNiepewnoscPlanu::Kalibracja(const TElementPlaszczyzna &APlan)
{
    // Every point list the full key names was seen when it was taken, so
    // while no seen list has changed since and the rulers and their lengths
    // are the same objects and numbers, the key is the same too.
    const TKluczSzybki szybki = KluczSzybki(APlan);
    if (_policzona && szybki == _kluczSzybki)
        return _poprawna ? &_kowariancja : nullptr;
    const TKlucz klucz = Klucz(APlan);
    _kluczSzybki = KluczSzybki(APlan);
    if (!_policzona || klucz != _klucz) {
        _klucz = klucz;
        _zwymiarowana = APlan.CzyZwymiarowana();
        _sx = APlan.SkalaX();
        _sy = APlan.SkalaY();
        _poprawna = Przelicz(APlan);
        _policzona = true;
        _wlasnePoliczone = false;
    }
    return _poprawna ? &_kowariancja : nullptr;
}

const TMacierz8 *TNiepewnoscPlanu::KalibracjaPomiaru(const TElementPlaszczyzna &APlan, double &OSx,
                                                     double &OSy)
{
    const TMacierz8 *k = Kalibracja(APlan);
    OSx = _sx;
    OSy = _sy;
    return _zwymiarowana && _sx > 0 && _sy > 0 && std::isfinite(_sx) && std::isfinite(_sy) ? k : nullptr;
}

bool TNiepewnoscPlanu::WlasneWartosci(const TElementPlaszczyzna &APlan, double &OPole, double &OObwod)
{
    if (!APlan.CzyMaLinijki() || !Kalibracja(APlan))
        return false;
    if (!_wlasnePoliczone) {
        TKalibracja k;
        const std::vector<TSprawdzenieWlasne> sprawdzenia = SprawdzeniaWlasne(APlan);
        _wlasnePoprawne = Wejscia(APlan, k) && NiepewnoscPlanu(k, TWielkosc::Wartosc, sprawdzenia, _pole) &&
                          NiepewnoscPlanu(k, TWielkosc::Obwod, sprawdzenia, _obwod);
        _wlasnePoliczone = true;
    }
    OPole = _pole;
    OObwod = _obwod;
    return _wlasnePoprawne;
}

TNiepewnoscPlanu &TElementPlaszczyzna::NiepewnoscPlanu() const
{
    if (!_niepewnosc)
        _niepewnosc = std::make_unique<TNiepewnoscPlanu>();
    return *_niepewnosc;
}

// ---------------------------------------------------------------- values

bool NiepewnosciElementu(const TElement &AElement, TNiepewnosciElementu &O, bool APoleBrutto, bool AObwod)
{
    O = {};
    const TRodzajElementu rodzaj = AElement.Rodzaj();
    if (rodzaj == TRodzajElementu::Plan) {
        const auto &plan = static_cast<const TElementPlaszczyzna &>(AElement);
        double pole = 0, obwod = 0;
        if (!plan.NiepewnoscPlanu().WlasneWartosci(plan, pole, obwod))
            return false;
        O.Wartosc = O.PoleBrutto = pole;
        O.Obwod = obwod;
        return true;
    }
    if (rodzaj == TRodzajElementu::LinijkaKalibracyjna)
        return false; // its length is what the user stated
    const TElementPlaszczyzna *plan = PlanNad(AElement);
    if (!plan)
        return false;
    double sx = 0, sy = 0;
    const TMacierz8 *kalibracja = plan->NiepewnoscPlanu().KalibracjaPomiaru(*plan, sx, sy);
    if (!kalibracja)
        return false;
    const TListaPunktow &punkty = *AElement.Punkty();
    if (punkty.Count() < 2)
        return false;
    thread_local std::vector<TPunktNiepewny> m;
    PunktyWMetrach(punkty, *plan, sx, sy, m);
    const bool pole = rodzaj == TRodzajElementu::Wielokat || rodzaj == TRodzajElementu::Prostokat;
    // An area element's perimeter only when asked: nothing shows its sigma.
    TRozrzut obwod;
    if (!pole || AObwod) {
        Lamana(m, pole, 1.0, obwod);
        obwod.WariancjaZaokraglen =
            static_cast<double>(pole ? m.size() : m.size() - 1) * WariancjaZaokraglenia;
    }
    if (!pole) {
        O.Obwod = O.Wartosc = obwod.Sigma(*kalibracja);
        return std::isfinite(O.Obwod);
    }
    TRozrzut r;
    Pole(m, punkty, rodzaj == TRodzajElementu::Prostokat, sx, sy, 1.0, r);
    if (APoleBrutto)
        O.PoleBrutto = r.Sigma(*kalibracja);
    thread_local std::vector<TElementWIelokat *> kandydaci;
    const std::vector<TElementWIelokat::TKawalekOdejmowany> &kawalki =
        static_cast<const TElementWIelokat &>(AElement).KawalkiOdejmowane(kandydaci);
    if (!kawalki.empty()) {
        thread_local std::vector<const TListaPunktow *> zrodla;
        zrodla.clear();
        zrodla.push_back(&punkty);
        for (const TElementWIelokat *k : kandydaci)
            zrodla.push_back(k->Punkty().get());
        thread_local TListaPunktow kawalek;
        thread_local std::vector<TPunktNiepewny> mk;
        for (const TElementWIelokat::TKawalekOdejmowany &k : kawalki) {
            if (!k.Plan || (k.Plan != plan && !k.Plan->CzyZwymiarowana()))
                continue;
            // Pieces stand in the element's own plan but for rare cases.
            const double kx = k.Plan == plan ? sx : k.Plan->SkalaX();
            const double ky = k.Plan == plan ? sy : k.Plan->SkalaY();
            PunktyKawalka(k.Punkty, zrodla, kawalek);
            PunktyWMetrach(kawalek, *k.Plan, kx, ky, mk);
            TRozrzut rk;
            Pole(mk, kawalek, k.Prostokat, kx, ky, 1.0, rk);
            r.Dodaj(rk, -1.0);
        }
    }
    if (AObwod)
        TRozrzut::Sigmy(*kalibracja, r, obwod, O.Wartosc, O.Obwod);
    else
        O.Wartosc = r.Sigma(*kalibracja);
    return std::isfinite(O.Wartosc) && std::isfinite(O.PoleBrutto) && std::isfinite(O.Obwod);
}

bool NiepewnoscWartosci(const TElement &AElement, TWielkosc AWielkosc, double &OSigma)
{
    TNiepewnosciElementu n;
    if (!NiepewnosciElementu(AElement, n, AWielkosc == TWielkosc::Wartosc, AWielkosc == TWielkosc::Obwod))
        return false;
    const bool pole = AElement.Rodzaj() == TRodzajElementu::Plan ||
                      AElement.Rodzaj() == TRodzajElementu::Wielokat ||
                      AElement.Rodzaj() == TRodzajElementu::Prostokat;
    switch (AWielkosc) {
    case TWielkosc::Wartosc:
        OSigma = pole ? n.PoleBrutto : n.Wartosc;
        break;
    case TWielkosc::PoleNetto:
        if (!pole)
            return false;
        OSigma = n.Wartosc;
        break;
    case TWielkosc::Obwod:
        OSigma = n.Obwod;
        break;
    }
    return true;
}

float SigmaZeStaregoModelu(float ASigma)
{
    if (std::isnan(ASigma))
        return TListaPunktow::NiepewnoscDomyslna;
    const double klik = SigmaEkranu / 0.5 * std::max(static_cast<double>(ASigma), 0.5);
    return NiepewnoscPunktu(klik, 1.0);
}
