/*
 * Supports tests that compare drawn frames by pointing Resources at the test sprites, placing
 * sprites and capturing shots. Each shot's path is remembered until TearDown, which also undoes
 * the changes to global resource roots and screen size.
 */
#include "tests/support/FrameTest.h"

#include <unistd.h>

#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/render/SpriteView.h"
#include "platform/services/Resources.h"
#include "tests/support/TestSprites.h"

std::filesystem::path FrameTest::ShotFile(const std::string& sProgram, const std::string& sName) {
    return std::filesystem::temp_directory_path() /
           ("crownkeep_" + sProgram + "_" + sName + "_" + std::to_string(::getpid()) + ".png");
}

SpriteView* FrameTest::PlaceSprite(const std::string& sSprite, Vec3 pos, int iLayer, int iOrder) {
    Node* go = Node::Create(sSprite);
    go->transform.SetPosition(pos);
    auto* sr = go->AddComponent<SpriteView>(Resources::LoadSprite(sSprite));
    sr->sortingLayerID = iLayer;
    sr->sortingOrder = iOrder;
    return sr;
}

void FrameTest::SetUp() {
    Resources::SetRoots(TestSprites::Root().string());
}

void FrameTest::TearDown() {
    Resources::SetRoots("");
    Screen::width = Screen::kReferenceWidth;
    Screen::height = Screen::kReferenceHeight;
    std::error_code ec;
    // Removal ignores errors, so a shot that was never written, or a name used twice, does not
    // fail the test.
    for (auto& f : m_files)
        std::filesystem::remove(f, ec);
}

FrameCapture FrameTest::Shot(const std::string& sName) {
    // The path is recorded before the capture, so the file is cleaned up even when reading it back
    // fails.
    m_files.push_back(ShotFile(m_sProgram, sName));
    return FrameCapture::Take(t.engine(), m_files.back());
}
