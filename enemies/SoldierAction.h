#pragma once

// What a climbing soldier's physics step does; its animation switches between them.
enum class SoldierAction {
    None = 0,
    Appear = 1,
    Climb = 2,
    Rest = 3,
    GrabWall = 4,
    Hit = 5,
    HitAll = 6,
    Fall = 7,
    ChaseTheKing = 8,
    Stop = 9,
    Leap = 10,
};
