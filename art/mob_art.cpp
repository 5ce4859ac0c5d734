// The mob: a round little mop-haired creature walking left on four stubby legs.
// Body, legs and hair are RECOLOR_INDEX so every mob wears its own colour; the
// game's hit area (20..70, 14..25) lies inside the body in every frame.
#include <algorithm>
#include <cmath>

#include "art/game_art.h"

namespace {

constexpr int MOB_WIDTH = 90;
constexpr int MOB_HEIGHT = 45;
constexpr int MOB_FRAMES = 8;

// Each leg's hip x and where it is in the stride; the far pair is drawn behind the body.
struct Leg {
    double hipX;
    double phase;
    bool far;
};
constexpr Leg LEGS[] = {{39, 0.5, true}, {67, 0.0, true}, {31, 0.0, false}, {59, 0.5, false}};

void PaintLegs(Canvas& mob, double step, double bodyY, bool far) {
    Canvas part(MOB_WIDTH, MOB_HEIGHT);
    for (const Leg& leg : LEGS) {
        if (leg.far != far) continue;
        const double angle = 2 * PI * (step + leg.phase);
        // Walking left: the foot moves back (right) while down, comes forward lifted.
        const double footX = leg.hipX - 5 * std::cos(angle);
        const double lift = std::max(0.0, std::sin(angle)) * 3.5;
        const double footY = 41.5 - lift - (far ? 1.5 : 0);
        FillCapsule(part, {leg.hipX, bodyY + 8}, {footX, footY}, 2.6, Flat(RECOLOR_INDEX));
        FillEllipse(part, {footX - 1.5, footY + 0.5}, 4.2, 2.3, 0, Flat(RECOLOR_INDEX));
    }
    Stamp(mob, part, BLACK);
}

void PaintEye(Canvas& mob, Vec centre, double size) {
    Canvas part(MOB_WIDTH, MOB_HEIGHT);
    FillEllipse(part, centre, 4.6 * size, 5.6 * size, 0, Flat(WHITE));
    FillEllipse(part, {centre.x - 1.6 * size, centre.y + 0.6}, 2.3 * size, 3.4 * size, 0, Flat(BLACK));
    part.Set(int(centre.x - 2.4 * size), int(centre.y - 1.6 * size), WHITE);
    Stamp(mob, part, BLACK);
}

Canvas PaintMob(int frame) {
    const double step = double(frame) / MOB_FRAMES;
    // Two bounces per stride: the body is lowest when a pair of feet is planted.
    const double bob = std::round(1.2 * std::cos(4 * PI * step));
    const double bodyY = 23 + bob;
    Canvas mob(MOB_WIDTH, MOB_HEIGHT);

    PaintLegs(mob, step, bodyY, true);

    Canvas body(MOB_WIDTH, MOB_HEIGHT);
    // The mop of hair, swaying against the bounce.
    const double sway = -1.5 * std::sin(2 * PI * step);
    for (int strand = 0; strand < 5; ++strand) {
        const double rootX = 36 + strand * 7.0;
        FillCapsule(body, {rootX, bodyY - 11}, {rootX + 5 + sway, bodyY - 19 + std::abs(strand - 2) * 1.5}, 2.6,
                    Flat(RECOLOR_INDEX));
    }
    FillEllipse(body, {46, bodyY}, 33.5, 16 - bob * 0.5, 0, Flat(RECOLOR_INDEX));
    Stamp(mob, body, BLACK);

    // A shine on the top, away from the eyes.
    Canvas shine(MOB_WIDTH, MOB_HEIGHT);
    FillEllipse(shine, {60, bodyY - 8}, 6, 2.2, -12, Flat(WHITE));
    FillEllipse(shine, {69.5, bodyY - 5}, 1.6, 1.2, 0, Flat(WHITE));
    Stamp(mob, shine, RECOLOR_INDEX);

    PaintEye(mob, {31, bodyY - 9}, 0.9);
    PaintEye(mob, {19, bodyY - 6}, 1.0);
    // A small open mouth under the eyes.
    Canvas mouth(MOB_WIDTH, MOB_HEIGHT);
    FillEllipse(mouth, {21, bodyY + 5.5}, 2.6, 1.4 + (frame % 4 < 2 ? 0.6 : 0), 0, Flat(BLACK));
    Stamp(mob, mouth, BLACK);

    PaintLegs(mob, step, bodyY, false);
    return mob;
}

}  // namespace

std::vector<Canvas> PaintMobFrames() {
    std::vector<Canvas> frames;
    for (int frame = 0; frame < MOB_FRAMES; ++frame) frames.push_back(PaintMob(frame));
    return frames;
}
