#pragma once

// The drawable size in pixels; headless runs keep the reference portrait screen.
class Screen {
public:
    static constexpr int kReferenceWidth = 640;
    static constexpr int kReferenceHeight = 1136;
    static inline int width = kReferenceWidth;
    static inline int height = kReferenceHeight;
};
