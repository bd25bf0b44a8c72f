#pragma once
#include <string>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/MathTypes.h"

class Node;
class SpriteView;

// What a player could see on one frame: the world's sprites with their names and boxes, and
// whether an interface element is showing where a tap would reach it. The autoplayer decides
// from this alone.
class ScreenReader {
public:
    struct SeenSprite {
        const SpriteView* renderer;
        const std::string* name;  // the sprite's resource name ("soldier_climb1")
        Bounds bounds;            // world box
    };

    // Gathers the visible world sprites of the frame just drawn.
    void CaptureSprites();
    const std::vector<SeenSprite>& sprites() const { return m_sprites; }

    // Whether an interface object is showing: active, in canvas groups at full strength.
    static bool IsShowing(const Node& obj);
    // The screen point at the centre of a button's object when a tap there would reach the
    // button (showing, interactable, nothing over it).
    static bool TapPoint(const Node& button, Vec2& out);
    // The screen pixel over a world point, through the main camera.
    static Vec2 WorldToScreen(Vec3 world);
    static bool OnScreen(Vec2 screen);
    static bool OverInterface(Vec2 screen);
    // The first object with that name at or below root, active or not.
    static Node* FindBelow(Node& root, const std::string& sName);
    // The first live object of the scene with that name, active or not.
    static Node* FindAnywhere(const std::string& sName);

private:
    std::vector<SeenSprite> m_sprites;
};
