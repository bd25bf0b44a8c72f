#pragma once
#include <memory>

#include "platform/core/Object.h"

class Node;
class Image;
class Text;
class RewardedVideo;

// The full-screen "video" of the stand-in network: its own canvas "AdVideoScreen" over every
// other canvas, catching every tap, with a countdown ring, a progress strip and a close
// button ("Close"). It lives while the video shows and survives scene loads.
class AdVideoScreen {
public:
    static constexpr int kSortingOrder = 10000;

    explicit AdVideoScreen(std::weak_ptr<RewardedVideo> video);
    ~AdVideoScreen();
    AdVideoScreen(const AdVideoScreen&) = delete;
    AdVideoScreen& operator=(const AdVideoScreen&) = delete;

    // fProgress 0..1 of the video; after the reward the ring says so.
    void Update(float fProgress, bool bRewarded);

private:
    Ref<Node> m_root;
    Ref<Text> m_countdown;
    Ref<Image> m_progress;
};
