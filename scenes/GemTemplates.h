#pragma once

class Template;

// The gems a defeated enemy leaves: the normal one and the rarer gold one, worth more.
namespace GemTemplates {
inline constexpr int kGemExp = 20;
inline constexpr int kGoldGemExp = 60;

const Template* NormalGem();
const Template* GoldGem();
}  // namespace GemTemplates
