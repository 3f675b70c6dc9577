#pragma once
// A point or a vector on the drawing: two single-precision floats, X to the
// right and Y downwards. Figures store their points in this width; anything
// computed from them is worked out in double or wider and stored back here.

struct TPoint2
{
    float X = 0.0f;
    float Y = 0.0f;

    constexpr TPoint2() = default;
    constexpr TPoint2(float AX, float AY) : X(AX), Y(AY) {}

    friend constexpr TPoint2 operator+(TPoint2 A, TPoint2 B) { return {A.X + B.X, A.Y + B.Y}; }
    friend constexpr TPoint2 operator-(TPoint2 A, TPoint2 B) { return {A.X - B.X, A.Y - B.Y}; }
    friend constexpr TPoint2 operator*(TPoint2 A, double S)
    {
        return {static_cast<float>(A.X * S), static_cast<float>(A.Y * S)};
    }
    friend constexpr TPoint2 operator*(double S, TPoint2 A) { return A * S; }
    friend constexpr TPoint2 operator/(TPoint2 A, double S)
    {
        return {static_cast<float>(A.X / S), static_cast<float>(A.Y / S)};
    }
    // Exact comparison of both components: the point list finds points by it.
    friend constexpr bool operator==(TPoint2 A, TPoint2 B) { return A.X == B.X && A.Y == B.Y; }
    friend constexpr bool operator!=(TPoint2 A, TPoint2 B) { return !(A == B); }
};
