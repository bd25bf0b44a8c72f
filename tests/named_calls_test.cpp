#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/motion/AnimationClip.h"
#include "platform/motion/Animator.h"
#include "scenes/GemTemplates.h"
#include "scenes/SoldierTemplates.h"
#include "scenes/SorcererTemplates.h"
#include "tests/support/MatchFixture.h"

namespace {
bool Answers(const Node& obj, const std::string& sOperation) {
    for (const Behaviour* b : obj.GetComponents<Behaviour>())
        if (b->Methods().Find(sOperation))
            return true;
    return false;
}

// Every event of every clip the game's templates animate names an operation that a behaviour
// on the animated object answers to; a misspelt event would only log when it is reached.
TEST(NamedCallsTest, EveryAnimationEventReachesAnOperation) {
    MatchFixture match({.bStartMatch = false});
    std::vector<const Template*> templates = SoldierTemplates::ByKind();
    templates.insert(
        templates.end(),
        {SorcererTemplates::SorcererFogTemplate(), SorcererTemplates::SorcererWindTemplate(),
         SorcererTemplates::FogTemplate(), GemTemplates::NormalGem(), GemTemplates::GoldGem()});
    for (const Template* t : templates)
        t->Spawn({0, -20, 0});
    int events = 0;
    for (const auto& obj : match.engine().Objects()) {
        const Animator* animator = obj->GetComponent<Animator>();
        if (!animator || !animator->controller())
            continue;
        for (const auto& state : animator->controller()->states()) {
            if (!state.clip)
                continue;
            for (const auto& event : state.clip->events()) {
                ++events;
                EXPECT_TRUE(Answers(*obj, event.sOperation))
                    << event.sOperation << " of " << state.sName << " on " << obj->name;
            }
        }
    }
    EXPECT_GE(events, 11);  // each climbing soldier's clips were looked at
}
}  // namespace
