#pragma once

class GameObject;

// Builders of the area projectiles' templates ("Bomb", "stone", "snowball", "poison").
void BuildBombTemplate(GameObject& root);
void BuildStoneTemplate(GameObject& root);
void BuildSnowBallTemplate(GameObject& root);
void BuildPoisonTemplate(GameObject& root);
