// The playfield's background: a calm sky (kept plain behind the head-up
// display in the top-left corner), clouds, a sun, far mountains and near hills
// with trees, and from the fence down the meadow the mobs cross (y 310 and on).
#include <cmath>

#include "art/game_art.h"

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr int MEADOW_TOP = 292;

const Ramp SKY_RAMP = {{208, 32, 209, 33, 210, 211}};
const Ramp CLOUD_RAMP = {{15, 15, 16, 184, 185, 186}};
const Ramp MOUNTAIN_RAMP = {{64, 65, 66, 67}};
const Ramp HILL_RAMP = {{112, 113, 114, 115, 116}};
const Ramp TREE_RAMP = {{50, 51, 53, 55, 57, 59}};
const Ramp GRASS_RAMP = {{49, 50, 51, 52, 53, 54, 55}};
const Ramp WOOD_RAMP = {{216, 217, 218, 219, 193}};

// Runs the ramp backwards: row 0 has t = 1 and takes the last step, and from row 250 down t is
// clamped to the first.
void PaintSky(Canvas& back) {
    for (int y = 0; y < MEADOW_TOP; ++y)
        for (int x = 0; x < WIDTH; ++x) back.Set(x, y, SKY_RAMP.Pick(1.0 - y / 250.0, x, y, true));
}

void PaintSun(Canvas& back) {
    // Returning TRANSPARENT_INDEX inside 0.82 of the radius, about 28 pixels, leaves the sky there
    // and makes a ring.
    FillEllipse(back, {566, 60}, 34, 34, 0,
                [](const Sample& s) { return std::hypot(s.u, s.v) > 0.82 ? uint8_t(96) : TRANSPARENT_INDEX; });
    Canvas sun(WIDTH, HEIGHT);
    FillEllipse(sun, {566, 60}, 26, 26, 0, Ball(Ramp{{14, 104, 105, 106, 107}}, -0.3));
    Stamp(back, sun, 88);
}

// A cloud is a row of puffs over a flat bottom, shaded darker underneath.
void PaintCloud(Canvas& back, Vec at, double size) {
    Canvas cloud(WIDTH, HEIGHT);
    const double top = at.y - 22 * size, bottom = at.y + 8 * size;
    // Shading by canvas height rather than by u and v makes the puffs share one gradient and merge
    // into a single body.
    const auto shade = [top, bottom](const Sample& s) {
        return CLOUD_RAMP.Pick((s.y - top) / (bottom - top) * 1.1 - 0.1, s.x, s.y, true);
    };
    const double puffs[][3] = {{-34, 0, 14}, {-16, -10, 18}, {6, -14, 21}, {28, -6, 16}, {42, 1, 11}};
    for (const auto& p : puffs)
        FillEllipse(cloud, {at.x + p[0] * size, at.y + p[1] * size}, p[2] * size, p[2] * size, 0, shade);
    FillCapsule(cloud, {at.x - 34 * size, at.y + 2 * size}, {at.x + 42 * size, at.y + 2 * size}, 8 * size, shade);
    Stamp(back, cloud, 210);
}

// Row of the crest, so smaller is higher; the terms keep it within 148 to 236, above MEADOW_TOP.
double MountainRidge(int x) {
    return 196 - 26 * std::sin(x * 0.011 + 1.3) - 14 * std::sin(x * 0.029 + 0.4) - 8 * SmoothNoise(x, 0, 23, 7);
}

double HillRidge(int x) { return 250 - 16 * std::sin(x * 0.017 + 2.1) - 9 * std::sin(x * 0.043 + 0.7); }

void PaintMountains(Canvas& back) {
    for (int x = 0; x < WIDTH; ++x) {
        const int ridge = int(MountainRidge(x));
        for (int y = ridge; y < MEADOW_TOP; ++y) {
            // Snow on the highest peaks, haze towards the foot.
            const bool snow = y < 176 && y < ridge + 5;
            // At most five rows of snow, none from row 176 down: a ridge at 174 gets only rows 174
            // and 175.
            back.Set(x, y, snow ? WHITE : MOUNTAIN_RAMP.Pick((y - ridge) / 70.0, x, y, true));
        }
        back.Set(x, ridge - 1, 65);
    }
}

// The crown is stamped last to hide the trunk's top: at size 1 it reaches down to 7 pixels above
// foot, the trunk up past 12.
void PaintTree(Canvas& back, Vec foot, double size) {
    Canvas tree(WIDTH, HEIGHT);
    FillCapsule(tree, foot, {foot.x, foot.y - 12 * size}, 2.2 * size, Rod(WOOD_RAMP));
    Stamp(back, tree, 195);
    Canvas crown(WIDTH, HEIGHT);
    FillEllipse(crown, {foot.x, foot.y - 20 * size}, 11 * size, 13 * size, 0, Ball(TREE_RAMP));
    Stamp(back, crown, 59);
}

void PaintHills(Canvas& back) {
    for (int x = 0; x < WIDTH; ++x) {
        const int ridge = int(HillRidge(x));
        for (int y = ridge; y < MEADOW_TOP; ++y)
            back.Set(x, y, HILL_RAMP.Pick((y - ridge) / 55.0 + 0.25 * SmoothNoise(x, y, 18, 11), x, y, true));
        back.Set(x, ridge, 112);
    }
    const double trees[][2] = {{360, 1.0}, {384, 0.8}, {452, 1.1}, {520, 0.9}, {610, 1.2}, {60, 0.8}, {200, 0.9}};
    // Trees wait until every column is done, or hill columns painted later would cut into their
    // crowns.
    for (const auto& t : trees) PaintTree(back, {t[0], HillRidge(int(t[0])) + 14}, t[1]);
}

// A low wooden fence where the hills meet the meadow.
void PaintFence(Canvas& back) {
    // Posts and rails share one canvas, so Stamp outlines the joined shape and draws no lines
    // where they cross.
    Canvas fence(WIDTH, HEIGHT);
    for (int x = 8; x < WIDTH; x += 34)
        FillCapsule(fence, {x + 0.5, MEADOW_TOP - 18.0}, {x + 0.5, MEADOW_TOP + 4.0}, 2.4, Rod(WOOD_RAMP));
    for (double y : {MEADOW_TOP - 12.0, MEADOW_TOP - 3.0})
        FillCapsule(fence, {-4, y}, {WIDTH + 4.0, y}, 1.6, Rod(WOOD_RAMP));
    Stamp(back, fence, 194);
}

// Grass that darkens towards the front, in soft patches, with tufts and a few flowers.
void PaintMeadow(Canvas& back) {
    for (int y = MEADOW_TOP; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const double depth = double(y - MEADOW_TOP) / (HEIGHT - MEADOW_TOP);
            // Scaling y flattens the patches to about 60 pixels wide and 27 rows tall; they shift
            // t by at most 0.225 either way.
            const double patch = SmoothNoise(x, y * 2.2, 60, 3) - 0.5;
            back.Set(x, y, GRASS_RAMP.Pick(0.1 + 0.55 * depth + 0.45 * patch, x, y, true));
        }
    // The fixed seed repeats the same meadow in every run. Tufts and flowers share this one
    // sequence, so changing the tuft count moves the flowers.
    Lcg random{20250101};
    for (int i = 0; i < 900; ++i) {
        const int x = random.Below(WIDTH);
        const int y = MEADOW_TOP + 6 + random.Below(HEIGHT - MEADOW_TOP - 6);
        const double depth = double(y - MEADOW_TOP) / (HEIGHT - MEADOW_TOP);
        const int height = 2 + int(depth * 4);
        const uint8_t dark = GRASS_RAMP.Pick(0.55 + 0.45 * depth, x, y);
        for (int k = 0; k < height; ++k) {
            // The outer blades lean out one pixel every second row; Set drops what falls outside
            // the canvas.
            back.Set(x - 1 - k / 2, y - k, dark);
            back.Set(x + 1 + k / 2, y - k, dark);
            back.Set(x, y - k - 1, dark);
        }
    }
    for (int i = 0; i < 70; ++i) {
        const int x = random.Below(WIDTH);
        const int y = MEADOW_TOP + 10 + random.Below(HEIGHT - MEADOW_TOP - 10);
        const uint8_t petal = i % 3 == 0 ? uint8_t(168) : WHITE;
        back.Set(x - 1, y, petal);
        back.Set(x + 1, y, petal);
        back.Set(x, y - 1, petal);
        back.Set(x, y + 1, petal);
        back.Set(x, y, 14);
    }
}

}  // namespace

// Paints back to front, since each step overwrites what lies behind it. PaintMeadow must follow
// PaintFence: it repaints every pixel from row 292 down, which cuts off the posts, drawn to row
// 296 and below, at the grass.
Canvas PaintBackground() {
    Canvas back(WIDTH, HEIGHT, BLACK);
    PaintSky(back);
    PaintSun(back);
    PaintCloud(back, {430, 62}, 1.2);
    PaintCloud(back, {590, 150}, 0.7);
    PaintCloud(back, {150, 150}, 0.9);
    PaintCloud(back, {330, 128}, 0.6);
    PaintMountains(back);
    PaintHills(back);
    PaintFence(back);
    PaintMeadow(back);
    return back;
}
