#pragma once

// What the page's browser test asks the running game (web builds with the self-playing
// player's screen reader): the match's throw count, whether a named panel shows, where a
// named button can be tapped, and whether music plays.
extern "C" {
// Throws in the running match; -1 while no match runs.
int crownkeep_throw_count();
// "x y": the canvas pixel (from the top left) at the centre of the named button when a tap
// there reaches it; "" when no such button is showing and tappable.
const char* crownkeep_tap_point(const char* sName);
// 1 while the named node and everything above it are shown, else 0.
int crownkeep_showing(const char* sName);
// 1 while the music is heard (its clip has arrived and plays on the device), else 0.
int crownkeep_music_playing();
}
