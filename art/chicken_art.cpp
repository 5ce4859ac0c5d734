// The chicken's body: a round yellow chick with a long toy hammer. Frames 0-1
// bob with the hammer held out, 2-3 swing it down onto the target mark that
// every frame shows on the ground where the strike lands (the game's hit area
// 281..304, 223..240 from the sprite's top-left). The feet are their own
// sprite, drawn at hip points the game fixes; each pose sits its body on them.
#include <cmath>

#include "art/game_art.h"

namespace {

constexpr int BODY_WIDTH = 376;
constexpr int BODY_HEIGHT = 256;
constexpr int BODY_FRAMES = 4;
constexpr int LANDING_FRAME = 3;
constexpr uint8_t RED = 177;

constexpr Vec TARGET = {293.0, 232.0};  // the centre of the strike's hit area

const Ramp BODY_RAMP = {{104, 104, 105, 106, 107, 108, 109, 110, 111, 103}};
const Ramp WING_RAMP = {{105, 106, 107, 108, 109, 110, 111, 103, 102}};
const Ramp COMB_RAMP = {{163, 176, 177, 178, 179, 180}};
const Ramp WOOD_RAMP = {{216, 217, 218, 219, 193}};
const Ramp HEAD_RAMP = {{162, 176, 177, 178, 179, 181}};
const Ramp CAP_RAMP = {{104, 106, 108, 110, 103}};
const Ramp STAR_RAMP = {{14, 104, 106, 88, 89}};

// Where the body sits in each frame, chosen so that its lower edge covers both
// hip points the game draws the feet at.
struct Pose {
    Vec centre;
    double rx;
    double ry;
    double tilt;  // degrees the whole chick leans forward
    bool striking;
};
const Pose POSES[BODY_FRAMES] = {
    {{58.0, 60.5}, 38.0, 35.0, 0.0, false},
    {{57.0, 62.0}, 39.0, 33.5, 0.0, false},
    {{50.0, 63.5}, 38.0, 35.0, 6.0, true},
    {{42.0, 64.0}, 38.0, 35.0, 12.0, true},
};
// Degrees below the horizontal the hammer is held at before it lands.
constexpr double HELD_ANGLES[LANDING_FRAME] = {-4.0, -6.0, 11.0};

// A point given in the chick's own frame (pixels from the body's centre,
// before leaning) on the sprite.
Vec Place(const Pose& pose, double dx, double dy) {
    const double c = std::cos(pose.tilt * PI / 180), s = std::sin(pose.tilt * PI / 180);
    return {pose.centre.x + dx * c - dy * s, pose.centre.y + dx * s + dy * c};
}

Vec GripOf(const Pose& pose) { return Place(pose, 21, 12); }

// The hammer's head sits across the end of its handle, squashed as it lands.
struct HeadShape {
    double halfLength;
    double radius;
};
constexpr HeadShape FLYING_HEAD = {22, 15};
constexpr HeadShape LANDED_HEAD = {19, 18};

// How the hammer is held in the landing frame: the angle and the handle length
// that put the head's lower face on the target.
struct Swing {
    double angle;
    double length;
};

Swing LandingSwing() {
    const Vec grip = GripOf(POSES[LANDING_FRAME]);
    Swing swing = {30, 0};
    // The head's centre depends on the angle and the angle on the centre; a few rounds settle both.
    for (int round = 0; round < 8; ++round) {
        const Vec centre = Along(TARGET, swing.angle - 90, LANDED_HEAD.halfLength + 2);
        swing.angle = std::atan2(centre.y - grip.y, centre.x - grip.x) * 180 / PI;
        swing.length = std::hypot(centre.x - grip.x, centre.y - grip.y);
    }
    return swing;
}

const Swing LANDING = LandingSwing();

double HammerAngle(int frame) { return frame == LANDING_FRAME ? LANDING.angle : HELD_ANGLES[frame]; }

void PaintTargetMark(Canvas& body) {
    Canvas part(BODY_WIDTH, BODY_HEIGHT);
    FillEllipse(part, TARGET, 16.5, 8.5, 0, Flat(RED));
    FillEllipse(part, TARGET, 11.5, 5.8, 0, Flat(WHITE));
    FillEllipse(part, TARGET, 6.5, 3.2, 0, Flat(RED));
    Stamp(body, part, BLACK);
}

// Streaks along the arc the hammer head has just come down, thickening towards it.
void PaintSwoosh(Canvas& body, Vec grip, double fromAngle, double toAngle) {
    constexpr int PIECES = 10;
    for (double radius : {LANDING.length - 12, LANDING.length + 4, LANDING.length + 19}) {
        Canvas part(BODY_WIDTH, BODY_HEIGHT);
        for (int i = 0; i < PIECES; ++i) {
            const double a = fromAngle + (toAngle - fromAngle) * i / PIECES;
            const double b = fromAngle + (toAngle - fromAngle) * (i + 1) / PIECES;
            FillCapsule(part, Along(grip, a, radius), Along(grip, b, radius), 0.5 + 0.13 * i, Flat(WHITE));
        }
        Stamp(body, part, 184);
    }
}

// A star burst where the head meets the ground.
void PaintImpact(Canvas& body) {
    Canvas part(BODY_WIDTH, BODY_HEIGHT);
    const int points = 9;
    for (int i = 0; i < points; ++i) {
        const double a = 360.0 * i / points - 80;
        const double w = 360.0 / points / 2;
        FillPolygon(part,
                    {Along(TARGET, a - w, 16), Along(TARGET, a, i % 2 ? 30 : 38), Along(TARGET, a + w, 16),
                     {TARGET.x, TARGET.y}},
                    [](const Sample& s) {
                        const double d = std::hypot(s.u - TARGET.x, (s.v - TARGET.y) * 1.3);
                        return STAR_RAMP.Pick(1.0 - d / 34, s.x, s.y);
                    });
    }
    Stamp(body, part, BLACK);
}

void PaintHammer(Canvas& body, Vec grip, double angle, bool landing) {
    Canvas handle(BODY_WIDTH, BODY_HEIGHT);
    const Vec butt = Along(grip, angle + 180, 14);
    const Vec end = Along(grip, angle, LANDING.length);
    FillCapsule(handle, butt, end, 3.2, Rod(WOOD_RAMP));
    Stamp(body, handle, BLACK);

    // A squeaky toy head across the handle: a red pleated bellows between two
    // yellow rims, squashed wide as it lands.
    const HeadShape shape = landing ? LANDED_HEAD : FLYING_HEAD;
    const double halfLength = shape.halfLength;
    const double radius = shape.radius;
    const Vec a = Along(end, angle - 90, halfLength);
    const Vec b = Along(end, angle + 90, halfLength);
    const double c = std::cos((angle + 90) * PI / 180), s = std::sin((angle + 90) * PI / 180);
    const auto bellows = [a, c, s, halfLength, radius](const Sample& p) {
        const double dx = p.x + 0.5 - a.x, dy = p.y + 0.5 - a.y;
        const double along = (dx * c + dy * s) / (2 * halfLength);  // 0..1 from rim to rim
        const double across = (-dx * s + dy * c) / radius;         // -1..1, light side first
        if (along < 0.1 || along > 0.9) return CAP_RAMP.Pick((1 - across) / 2.2, p.x, p.y);
        const double pleat = std::fmod((along - 0.1) / 0.8 * 5.0, 1.0);
        return HEAD_RAMP.Pick((1 - across) / 2.4 + 0.1 + (pleat > 0.72 ? 0.35 : 0.0), p.x, p.y);
    };
    Canvas head(BODY_WIDTH, BODY_HEIGHT);
    FillPolygon(head, {Along(a, angle, radius), Along(b, angle, radius), Along(b, angle + 180, radius),
                       Along(a, angle + 180, radius)},
                bellows);
    FillEllipse(head, a, 5, radius, angle + 90, bellows);
    FillEllipse(head, b, 5, radius, angle + 90, [](const Sample& p) { return CAP_RAMP.Pick(0.15, p.x, p.y); });
    Stamp(body, head, BLACK);
}

void PaintChick(Canvas& body, const Pose& pose) {
    // Behind the body: the comb on top and the tail.
    Canvas back(BODY_WIDTH, BODY_HEIGHT);
    const Vec combs[3] = {Place(pose, -10, -31), Place(pose, 0, -37), Place(pose, 10, -32)};
    for (const Vec& c : combs) FillEllipse(back, c, 7.5, 8.5, pose.tilt, Ball(COMB_RAMP));
    FillPolygon(back, {Place(pose, -30, -14), Place(pose, -47, -27), Place(pose, -44, -10), Place(pose, -50, -4),
                       Place(pose, -30, 4)},
                [](const Sample& s) { return BODY_RAMP.Pick(0.45, s.x, s.y); });
    Stamp(body, back, BLACK);

    Canvas ball(BODY_WIDTH, BODY_HEIGHT);
    FillEllipse(ball, pose.centre, pose.rx, pose.ry, pose.tilt, Ball(BODY_RAMP));
    Stamp(body, ball, BLACK);

    // Face: a shiny eye, a blush and the beak, all looking right.
    Canvas shine(BODY_WIDTH, BODY_HEIGHT);
    FillEllipse(shine, Place(pose, -15, -19), 7, 4, pose.tilt - 35, Flat(WHITE));
    Stamp(body, shine, 104);

    Canvas eye(BODY_WIDTH, BODY_HEIGHT);
    FillEllipse(eye, Place(pose, 16, -10), 4.2, 6.2, pose.tilt, Flat(BLACK));
    Stamp(body, eye, BLACK);
    const Vec glint = Place(pose, 17.5, -13);
    body.Set(int(glint.x), int(glint.y), WHITE);
    body.Set(int(glint.x) + 1, int(glint.y), WHITE);
    body.Set(int(glint.x), int(glint.y) + 1, WHITE);
    if (pose.striking) {
        // A determined brow for the strike.
        Canvas brow(BODY_WIDTH, BODY_HEIGHT);
        FillCapsule(brow, Place(pose, 9, -25), Place(pose, 23, -20), 1.2, Flat(BLACK));
        Stamp(body, brow, BLACK);
    }

    Canvas blush(BODY_WIDTH, BODY_HEIGHT);
    FillEllipse(blush, Place(pose, 24, 0), 5, 3, pose.tilt, Flat(168));
    Stamp(body, blush, 160);

    Canvas beak(BODY_WIDTH, BODY_HEIGHT);
    const double open = pose.striking ? 5 : 0;  // shouting as it strikes
    FillPolygon(beak, {Place(pose, 32, -7), Place(pose, 48, -1 - open * 0.3), Place(pose, 33, 2)}, Flat(88));
    FillPolygon(beak, {Place(pose, 33, 3), Place(pose, 44, 3 + open), Place(pose, 31, 8 + open * 0.4)}, Flat(90));
    Stamp(body, beak, BLACK);
}

void PaintWing(Canvas& body, const Pose& pose, double hammerAngle) {
    Canvas wing(BODY_WIDTH, BODY_HEIGHT);
    const Vec grip = GripOf(pose);
    const Vec root = Place(pose, 0, 13);
    const Vec centre = {(root.x + grip.x) / 2, (root.y + grip.y) / 2 + 1};
    const double along = std::atan2(grip.y - root.y, grip.x - root.x) * 180 / PI;
    FillEllipse(wing, centre, 15, 9.5, (along + hammerAngle) / 2, Ball(WING_RAMP, 0.1));
    Stamp(body, wing, BLACK);
}

Canvas PaintBody(int frame) {
    const Pose& pose = POSES[frame];
    const bool landing = frame == LANDING_FRAME;
    const double angle = HammerAngle(frame);
    const Vec grip = GripOf(pose);
    Canvas body(BODY_WIDTH, BODY_HEIGHT);

    PaintTargetMark(body);
    if (pose.striking) PaintSwoosh(body, grip, HammerAngle(frame - 2), angle - 4);
    if (landing) PaintImpact(body);
    PaintChick(body, pose);
    PaintHammer(body, grip, angle, landing);
    PaintWing(body, pose, angle);
    return body;
}

}  // namespace

std::vector<Canvas> PaintChickenFrames() {
    std::vector<Canvas> frames;
    for (int frame = 0; frame < BODY_FRAMES; ++frame) frames.push_back(PaintBody(frame));
    return frames;
}
