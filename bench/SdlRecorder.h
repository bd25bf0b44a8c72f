#pragma once
// The SDL drawing calls of this process, taken where they meet SDL: SdlRecorder.cpp defines
// the drawing, texture and present functions in front of SDL's own (in a benchmark program or
// a library given in LD_PRELOAD) and passes every call on. Presents are always counted; while
// textures are followed their pixels are kept aside, so that a recording can begin at any
// frame and still hand a replay every texture the frames draw. The file is SdlCallLog.h's.
#include <string>

class SdlRecorder {
public:
    // Keeps every texture's pixels from now on (before the first texture is made).
    static void FollowTextures();
    // Records from here on, for a window of that size; false when no texture is followed or a
    // recording runs.
    static bool Begin(const std::string& sFile, int iWindowWidth, int iWindowHeight);
    // Writes the recording; false (with the reason in sError) when it could not be made whole
    // (a texture drawn that was never followed, the file not written).
    static bool End(std::string& sError);

    static unsigned long long presents();
    // The milliseconds the recorder's own work took since the last call: keeping pixels aside
    // and writing calls down is not the program's cost.
    static double TakeOverheadMs();
};
