#pragma once
#include <vector>

class Template;

// The climbing soldiers' templates, indexed by SoldierKind from Normal (0) to Leap (5).
namespace SoldierTemplates {
std::vector<const Template*> ByKind();
}  // namespace SoldierTemplates
