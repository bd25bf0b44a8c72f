#pragma once
#include <string_view>
#include <vector>

class Node;
class Template;

// The thrown-object templates of the match controller, indexed by weapon id + 1, and the
// parts every thrown object and broken piece shares.
namespace ThrownTemplates {
std::vector<const Template*> ByWeapon();

// Gravity scale of thrown objects: 13.72 units/s^2, so that a throw of 1.4 x the tapped
// point from (0, 3.5) passes through that point after 1/1.4 s.
inline constexpr float kGravityScale = 13.72f / 9.81f;
// Thrown objects draw in front of the tower, the king and the soldiers.
inline constexpr int kSortingOrder = 6;

// Sprite, tag and a never-sleeping dynamic body; the caller adds the collider.
void AddThrownBody(Node& root, const char* sSprite, std::string_view sTag, float fMass);
void AddCircleCollider(Node& root, float fRadius, bool bTrigger = false);
// A broken piece: sprite, small body and collider, tag "Segments" and a fade before removal.
void BuildPiece(Node& root, const char* sSprite);
}  // namespace ThrownTemplates
