/*
 * Turns shapes into palette indices by testing pixel centres, while a shader callback chooses the
 * colour. A fill lets ForBox clip its bounding box, tests each pixel and hands a Sample to Put,
 * which calls the shader and writes the result. Ball and Rod turn u and v into a darkness that
 * Ramp::Pick maps to a step. Stamp needs its part on an otherwise transparent canvas, as it finds
 * the outline from the unpainted pixels.
 */
#include "art/canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Calls paint(x, y, px, py) for every pixel of the canvas in the box, with the
// pixel's centre (px, py).
template <typename Paint>
void ForBox(Canvas& canvas, double left, double top, double right, double bottom, Paint paint) {
    // The box is rounded outwards, so paint also gets pixels beyond the shape and must test them
    // itself.
    const int x0 = std::max(0, int(std::floor(left)));
    const int y0 = std::max(0, int(std::floor(top)));
    const int x1 = std::min(canvas.width - 1, int(std::ceil(right)));
    const int y1 = std::min(canvas.height - 1, int(std::ceil(bottom)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) paint(x, y, x + 0.5, y + 0.5);
}

void Put(Canvas& canvas, const Shader& shader, const Sample& sample) {
    const uint8_t index = shader(sample);
    if (index != TRANSPARENT_INDEX) canvas.Set(sample.x, sample.y, index);
}

double Clamp01(double t) { return std::min(1.0, std::max(0.0, t)); }

}  // namespace

Vec Along(Vec from, double degrees, double length) {
    return {from.x + length * std::cos(degrees * PI / 180), from.y + length * std::sin(degrees * PI / 180)};
}

Canvas::Canvas(int w, int h, uint8_t fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}

// Turns the pixel's offset back by angle and divides it by the radii, so the test is a unit
// circle: with rx 10, ry 5 and angle 90, a point 10 below the centre gives u = 1, v = 0. Neither
// radius may be zero.
void FillEllipse(Canvas& canvas, Vec centre, double rx, double ry, double angle, const Shader& shader) {
    const double c = std::cos(angle * PI / 180), s = std::sin(angle * PI / 180);
    const double reach = std::max(rx, ry);
    ForBox(canvas, centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach,
           [&](int x, int y, double px, double py) {
               const double dx = px - centre.x, dy = py - centre.y;
               const double u = (dx * c + dy * s) / rx;
               const double v = (-dx * s + dy * c) / ry;
               if (u * u + v * v <= 1.0) Put(canvas, shader, Sample{x, y, u, v});
           });
}

void FillCapsule(Canvas& canvas, Vec a, Vec b, double radius, const Shader& shader) {
    const double ex = b.x - a.x, ey = b.y - a.y;
    // Equal ends would divide by zero; with this floor they give a disc around a.
    const double length2 = std::max(1e-9, ex * ex + ey * ey);
    const double length = std::sqrt(length2);
    ForBox(canvas, std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
           std::max(a.y, b.y) + radius, [&](int x, int y, double px, double py) {
               const double dx = px - a.x, dy = py - a.y;
               const double along = Clamp01((dx * ex + dy * ey) / length2);
               const double cx = dx - along * ex, cy = dy - along * ey;
               if (cx * cx + cy * cy > radius * radius) return;
               // Positive across the rod is to the right of a -> b on the screen.
               const double across = (dx * -ey + dy * ex) / length / radius;
               Put(canvas, shader, Sample{x, y, along, std::max(-1.0, std::min(1.0, across))});
           });
}

// Needs at least one point. An odd number of edges to the right of a pixel means inside, so areas
// the outline covers twice stay empty.
void FillPolygon(Canvas& canvas, std::initializer_list<Vec> points, const Shader& shader) {
    const std::vector<Vec> p(points);
    double left = p[0].x, right = p[0].x, top = p[0].y, bottom = p[0].y;
    for (const Vec& v : p) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    ForBox(canvas, left, top, right, bottom, [&](int x, int y, double px, double py) {
        bool inside = false;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            // The same strict comparison at both ends counts a shared corner once and skips level
            // edges, whose height would be a zero divisor.
            if ((p[i].y > py) != (p[j].y > py) &&
                px < (p[j].x - p[i].x) * (py - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                inside = !inside;
        }
        if (inside) Put(canvas, shader, Sample{x, y, px, py});
    });
}

void Stamp(Canvas& target, const Canvas& part, uint8_t outline) {
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x) {
            if (part.Get(x, y) != TRANSPARENT_INDEX) continue;
            // Only the four direct neighbours count, so a pixel that touches the part diagonally
            // gets no outline.
            const bool edge = (x > 0 && part.Get(x - 1, y) != TRANSPARENT_INDEX) ||
                              (x + 1 < part.width && part.Get(x + 1, y) != TRANSPARENT_INDEX) ||
                              (y > 0 && part.Get(x, y - 1) != TRANSPARENT_INDEX) ||
                              (y + 1 < part.height && part.Get(x, y + 1) != TRANSPARENT_INDEX);
            if (edge) target.Set(x, y, outline);
        }
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            if (part.Get(x, y) != TRANSPARENT_INDEX) target.Set(x, y, part.Get(x, y));
}

uint8_t Ramp::Pick(double t, int x, int y, bool dither) const {
    static const int BAYER[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    const double f = Clamp01(t) * double(steps.size() - 1);
    int i = int(dither ? std::floor(f) : std::lround(f));
    // With six steps and t = 0.5, f is 2.5: half of each 4x4 block moves on to step 3, the rest
    // stays at 2.
    if (dither && f - i > (BAYER[(y & 3) * 4 + (x & 3)] + 0.5) / 16.0) ++i;
    return steps[size_t(std::min<int>(i, int(steps.size()) - 1))];
}

Shader Flat(uint8_t index) {
    return [index](const Sample&) { return index; };
}

Shader Ball(const Ramp& ramp, double darken) {
    return [ramp, darken](const Sample& s) {
        const double r2 = std::min(1.0, s.u * s.u + s.v * s.v);
        // Reads u and v as a point on a unit sphere, with z its height towards the viewer. The
        // centre has z = 1, so light is 0.62 and t is 0.33 before darken.
        const double z = std::sqrt(1.0 - r2);
        // Light from the upper left and in front.
        const double light = (-0.5 * s.u - 0.6 * s.v + 0.62 * z);
        return ramp.Pick(0.95 - light + darken, s.x, s.y);
    };
}

Shader Rod(const Ramp& ramp) {
    // Negative v is the light side, so swapping a capsule's ends swaps its light and dark sides.
    return [ramp](const Sample& s) { return ramp.Pick((s.v + 0.7) / 1.8, s.x, s.y); };
}

double HashNoise(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, negative coordinates included, so the same point
    // gives the same value everywhere.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0x1000000);
}

double SmoothNoise(double x, double y, double cell, uint32_t seed) {
    const double gx = x / cell, gy = y / cell;
    // Rounding down, not towards zero, keeps fx within 0..1 for negative positions: gx = -0.25
    // gives ix = -1 and fx = 0.75.
    const int ix = int(std::floor(gx)), iy = int(std::floor(gy));
    double fx = gx - ix, fy = gy - iy;
    // Flattens the slope at the grid points, so cell borders don't show as creases: 0.25 becomes
    // about 0.156, 0.5 stays.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const double top = HashNoise(ix, iy, seed) * (1 - fx) + HashNoise(ix + 1, iy, seed) * fx;
    const double bottom = HashNoise(ix, iy + 1, seed) * (1 - fx) + HashNoise(ix + 1, iy + 1, seed) * fx;
    return top * (1 - fy) + bottom * fy;
}
