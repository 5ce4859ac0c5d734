// The drawing kit the game's art is painted with: pictures of palette indices,
// filled shapes that hand each pixel to a shader, outlines, shading ramps and
// fixed noise. Only the art generator's painters (art/*_art.cpp) use it.
#ifndef PPIYAK_ART_CANVAS_H
#define PPIYAK_ART_CANVAS_H

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "render/palette.h"

constexpr double PI = 3.14159265358979323846;
constexpr uint8_t BLACK = 0;  // outlines
constexpr uint8_t WHITE = 15;

struct Vec {
    double x;
    double y;
};

// The point length pixels from `from` in the direction `degrees`, clockwise
// from pointing right (y grows downwards).
Vec Along(Vec from, double degrees, double length);

// A picture of palette indices; TRANSPARENT_INDEX where nothing is painted.
struct Canvas {
    Canvas(int w, int h, uint8_t fill = TRANSPARENT_INDEX);
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint8_t Get(int x, int y) const { return pixels[size_t(y) * width + x]; }
    void Set(int x, int y, uint8_t index) {
        if (Inside(x, y)) pixels[size_t(y) * width + x] = index;
    }

    int width;
    int height;
    std::vector<uint8_t> pixels;
};

// One pixel of a shape: where it is on the canvas, and where it lies in the
// shape's own frame. For an ellipse u, v run from -1 to 1 across its axes; for
// a capsule u runs 0..1 from its first end to its second and v from -1 to 1
// across it; for a polygon u, v are the canvas position.
struct Sample {
    int x;
    int y;
    double u;
    double v;
};
using Shader = std::function<uint8_t(const Sample&)>;

// Pixels whose centre lies inside the shape take the shader's index (unless it
// returns TRANSPARENT_INDEX). angle is in degrees, clockwise on the screen.
void FillEllipse(Canvas& canvas, Vec centre, double rx, double ry, double angle, const Shader& shader);
void FillCapsule(Canvas& canvas, Vec a, Vec b, double radius, const Shader& shader);
void FillPolygon(Canvas& canvas, std::initializer_list<Vec> points, const Shader& shader);

// Paints part over target with a one-pixel outline of outline index around it,
// so each part of a figure carries its own line where it overlaps another.
void Stamp(Canvas& target, const Canvas& part, uint8_t outline);

// A run of palette indices from light to dark.
struct Ramp {
    std::vector<uint8_t> steps;
    // t from 0 (lightest) to 1 (darkest), clamped; dithered by a 4x4 ordered
    // pattern at pixel (x, y) when dither is set, so bands blend on large areas.
    uint8_t Pick(double t, int x, int y, bool dither = false) const;
};

Shader Flat(uint8_t index);
// A ball lit from the upper left: light in the upper-left, dark at the lower right rim.
Shader Ball(const Ramp& ramp, double darken = 0.0);
// A rod lit from above, for capsules: light along one side, dark along the other.
Shader Rod(const Ramp& ramp);

// Deterministic noise: a value 0..1 for a grid point, and smooth value noise
// over the plane with features about cell pixels wide.
double HashNoise(int x, int y, uint32_t seed);
double SmoothNoise(double x, double y, double cell, uint32_t seed);

// The same small random-number recipe everywhere the art needs one.
struct Lcg {
    uint32_t state;
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // A value from 0 up to but not including n.
    int Below(int n) { return int(Next() % uint32_t(n)); }
};

#endif
