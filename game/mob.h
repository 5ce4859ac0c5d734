// The mobs: a fixed pool of records walked by index. RunStage spawns records
// 0..mobCount-1 and updates, draws and counts all of them every frame;
// ResolveAttack kills the one that was hit.
#ifndef PPIYAK_GAME_MOB_H
#define PPIYAK_GAME_MOB_H

#include <cstdint>

constexpr int MAX_MOBS = 5000;

class Mob {
public:
    void Spawn();
    void Kill();
    void Update();
    void Draw();

    int32_t x;
    int32_t y;
    uint8_t frame;
    uint8_t tick;
    uint8_t alive;
    uint8_t color;
};

// All records start at zero, inactive.
extern Mob MobPool[MAX_MOBS];

int32_t CountLiveMobs();
// Spawns inactive records from 0 on until n are in play or the pool ends.
void SpawnMobs(int32_t n);

#endif
