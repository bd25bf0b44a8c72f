#pragma once

class Node;

// Builders of the area projectiles' templates ("Bomb", "stone", "snowball", "poison").
void BuildBombTemplate(Node& root);
void BuildStoneTemplate(Node& root);
void BuildSnowBallTemplate(Node& root);
void BuildPoisonTemplate(Node& root);
