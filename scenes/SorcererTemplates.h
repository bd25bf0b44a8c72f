#pragma once

class Template;

// The sorcerers of the spawner's slots 6 (fog) and 7 (wind), with the fog they cast and the
// magic ring shown while the wind blows.
//
// A sorcerer's root carries the animator: "Sorcerer_walk" steps the body along for the walk-in
// (as long as the template's appearTime), "Sorcerer_stand" lets it breathe, and
// "Sorcerer_die", played by the code, topples and fades it. The fog's own animator fades it in,
// lets it drift, and fades it out once "bDisappear" is set.
namespace SorcererTemplates {
const Template* SorcererFogTemplate();
const Template* SorcererWindTemplate();
const Template* FogTemplate();
}  // namespace SorcererTemplates
