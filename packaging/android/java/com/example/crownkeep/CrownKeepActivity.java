package com.example.crownkeep;

import org.libsdl.app.SDLActivity;

// The game's activity: SDL's, loading the libraries the phone project builds and the game's
// libmain.so last.
public class CrownKeepActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_ttf", "SDL2_mixer", "main"};
    }
}
