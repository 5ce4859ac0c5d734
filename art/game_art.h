// The game's four pictures, painted from code. The art generator writes them
// out as "chicken.ani", "foot.ani", "mop.ani" and "back.pcx"; the geometry they
// are drawn for is fixed by the game (foot offsets, hit areas, where mobs walk).
#ifndef PPIYAK_ART_GAME_ART_H
#define PPIYAK_ART_GAME_ART_H

#include <vector>

#include "art/canvas.h"

// The body: frames 0-1 the bob, 2-3 the hammer strike.
std::vector<Canvas> PaintChickenFrames();
// One foot swinging, frame 0 furthest back, frame 7 furthest forward.
std::vector<Canvas> PaintFootFrames();
// The mob's walk, facing left, its body in RECOLOR_INDEX.
std::vector<Canvas> PaintMobFrames();
// 640x480: sky and hills above, the meadow the mobs cross below.
Canvas PaintBackground();

#endif
