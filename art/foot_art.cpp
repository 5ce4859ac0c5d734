// The chicken's foot: an orange leg hanging from the hip at the top of the
// sprite, swinging from back (frame 0) to front (frame 7), with three toes in
// front and one behind. The game draws it twice, at the hip points of the body.
#include <cmath>

#include "art/game_art.h"

namespace {

constexpr int FOOT_WIDTH = 44;
constexpr int FOOT_HEIGHT = 34;
constexpr int FOOT_FRAMES = 8;
constexpr Vec HIP = {18.5, 3.0};  // where the leg meets the body, from the sprite's top-left
constexpr double LEG_LENGTH = 20.0;

const Ramp LEG_RAMP = {{88, 89, 90, 91, 92}};

Canvas PaintFoot(int frame) {
    // 0 is straight down; the swing runs from 30 degrees back to 30 forward.
    const double swing = -30.0 + frame * 60.0 / (FOOT_FRAMES - 1);
    const double legDirection = 90.0 - swing;
    const Vec ankle = Along(HIP, legDirection, LEG_LENGTH);
    // The foot lifts its toes a little as it swings forward.
    const double toeDirection = swing * 0.6;

    Canvas foot(FOOT_WIDTH, FOOT_HEIGHT);
    Canvas part(FOOT_WIDTH, FOOT_HEIGHT);
    FillCapsule(part, ankle, Along(ankle, toeDirection + 195, 6), 1.3, Rod(LEG_RAMP));
    for (double spread : {-38.0, 0.0, 38.0})
        FillCapsule(part, ankle, Along(ankle, toeDirection + spread, spread == 0 ? 11 : 9), 1.3, Rod(LEG_RAMP));
    FillCapsule(part, HIP, ankle, 2.1, Rod(LEG_RAMP));
    Stamp(foot, part, 0);
    return foot;
}

}  // namespace

std::vector<Canvas> PaintFootFrames() {
    std::vector<Canvas> frames;
    for (int frame = 0; frame < FOOT_FRAMES; ++frame) frames.push_back(PaintFoot(frame));
    return frames;
}
