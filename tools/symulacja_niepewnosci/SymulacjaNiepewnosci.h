#pragma once
// How well the stated one-sigma covers what really errs (docs/niepewnosc.md,
// "Calibration"). A simulated user clicks every point of a take-off (a plan's
// corners, its two calibration rulers, an L-shaped room with an opening, a
// measuring ruler) on a plan seen in perspective, at one zoom, on a sharp
// drawing or a blurred photo, the way a hand and a mouse do: the pointer lands
// on the screen's pixel grid, the hand aims within a screen pixel, and the
// feature itself is seen no better than the picture shows it. Each point's
// sigma is what the program states for that click, the picture's blur
// measured by the program on a rendered piece of the picture. The program
// computes the values and their sigmas as it always does; the truth is the
// world's.
//
// And the finder: its corners on generated photos of sheets against the
// truth, with the sigma the program gives a found corner.
#include <QImage>

#include <cstdint>
#include <vector>

struct TPokrycie
{
    int Proby = 0;
    int Jedna = 0;
    int Dwie = 0;
    double SumaSigmaWzgl = 0.0;

    void Dodaj(double AWartosc, double APrawdziwa, double ASigma);
    double W1() const { return Proby ? 100.0 * Jedna / Proby : 0.0; }
    double W2() const { return Proby ? 100.0 * Dwie / Proby : 0.0; }
    // Mean sigma over the true value, percent.
    double SigmaWzgl() const { return Proby ? 100.0 * SumaSigmaWzgl / Proby : 0.0; }
};

struct TUstawieniaSymulacji
{
    // Screen pixels per picture pixel of every click; 0: each click at its own
    // zoom, from a fifth to four times (evenly on a log scale).
    double Zoom = 1.0;
    // Gaussian blur of the picture in picture pixels; 0 a sharp drawing
    // (antialiased by each pixel's coverage).
    double Rozmycie = 0.0;
    int Proby = 2000;
    std::uint64_t Ziarno = 1;
};

struct TWynikSymulacji
{
    TPokrycie Dlugosc;   // measuring ruler
    TPokrycie Pole;      // L-shaped room, gross
    TPokrycie PoleNetto; // less its opening
    TPokrycie Obwod;     // the room's perimeter
    // The room once the measuring ruler is checked against its true length,
    // typed to the centimetre.
    TPokrycie PoleSprawdzone;
    // Every clicked point, each axis on its own, against its stated sigma.
    TPokrycie Punkty;
};

TWynikSymulacji SymulujPomiary(const TUstawieniaSymulacji &AUstawienia);

// A piece of a drawing (28 x 28 pixels) around a corner where two dark lines
// AGrubosc wide meet at (ACx, ACy), their arms going right and down; blurred
// by ARozmycie picture pixels (0: sharp, antialiased by each pixel's
// coverage), with a photo's sensor noise when blurred.
QImage NarozeLinii(double ACx, double ACy, double AGrubosc, double ARozmycie, std::uint64_t AZiarno);

// The finder on generated photos of sheets (AIle photos from AOd): each
// found corner's error along each axis against the sigma the program gives it
// (NiepewnoscNarozaDopasowanego with what the finder reports; the sheets'
// edges are steps, so a width the finder does not report is taken as 0).
// Only the sheets the finder found (corners all within ten pixels of the
// truth) count. OZapisana is against the sigma as the corner keeps it (never
// under the point list's floor), ODopasowanie against the fit's own.
struct TNarozaSzukacza
{
    TPokrycie Zapisana;
    TPokrycie Dopasowanie;
    int Znalezione = 0;
    double BladRms = 0.0;
};
TNarozaSzukacza SymulujNarozaSzukacza(int AOd, int AIle);

// The blur the program reads at the sheets' corners on generated photos (AIle
// from AOd, those whose sheet lies whole in the photo) against the blur each
// photo was made with: the mean of both and of their ratio.
struct TRozmyciaZdjec
{
    int Naroza = 0;
    double Odczytane = 0.0;
    double Zadane = 0.0;
    double Stosunek = 0.0;
};
TRozmyciaZdjec PorownajRozmycia(int AOd, int AIle);
