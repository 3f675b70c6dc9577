#pragma once
// Generated floor plans, as a calibrated plan's straightened view shows them,
// with every room's inside outline known exactly: the room finder's tests
// and bench measure against them. Each plan follows from its seed alone.
//
// A building of 7 to 15 by 6 to 11 metres on a margin of paper, outer walls
// 20 to 40 cm, inner walls 6 to 20 cm, split into rooms (some merged into
// L-shaped ones), doors between rooms and one from outside (with and without
// swings), windows with their frame lines in the outer walls, furniture drawn
// in thin lines, the room's name and area in its middle, dimension chains in
// the margin; now and then walls drawn as hatched outlines instead of solid
// ink, a scanner's blur and noise, and a slight perspective straightened back.
#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QString>

#include <cstdint>
#include <vector>

struct TUstawieniaRzutu
{
    double PikseliNaMetr = 50.0;
    // Share of plans with hatched walls, blurred and noisy, seen in perspective.
    double UdzialKreskowanych = 0.0;
    double UdzialRozmytych = 0.5;
    double UdzialPerspektywy = 0.3;
};

struct TPomieszczenieRzutu
{
    QPolygonF Obrys; // inside faces of the walls, picture pixels, clockwise on the screen
    QPointF Wnetrze; // a point well inside
    QString Nazwa;
    bool Prostokatny = true;
    double Pole = 0.0; // m2
};

struct TRzutPietra
{
    QImage Obraz; // RGB32
    double PikseliNaMetr = 50.0;
    std::vector<TPomieszczenieRzutu> Pomieszczenia;
    // Points in the middle of a wall's thickness, and outside the building.
    std::vector<QPointF> NaScianach;
    std::vector<QPointF> PozaBudynkiem;
    int Drzwi = 0;
    int DrzwiZeSkrzydlem = 0;
    bool Kreskowany = false;
    bool Rozmyty = false;
    bool Perspektywa = false;
};

TRzutPietra GenerujRzut(std::uint64_t AZiarno, const TUstawieniaRzutu &AUstawienia = {});
