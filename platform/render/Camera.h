#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/render/View.h"

// An orthographic camera looking down -z at the xy plane. size is half the
// visible height in world units; the visible width follows the screen's aspect ratio.
// Screen points are pixels with origin bottom-left.
class Camera : public Component {
public:
    // Half the reference height (1136 px) at 100 pixels per unit.
    static constexpr float kDefaultSize = 5.68f;

    const char* TypeName() const override { return "Camera"; }

    float size = kDefaultSize;
    Color backgroundColor = Color::Hex("#8fd3ff");

    static constexpr std::string_view kMainTag = "MainCamera";

    // The camera tagged kMainTag, else the first active one; null when there is none.
    static Camera* main();
    // The view of the main camera, or of a default camera at the origin when there is none.
    static View MainView();

    int pixelWidth() const;
    int pixelHeight() const;
    View view() const;
    // z of the answer is the camera's z plus the screen point's z (its distance ahead).
    Vec3 ScreenToWorld(Vec3 screen) const;
    Vec3 WorldToScreen(Vec3 world) const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnRemove() override;
};
