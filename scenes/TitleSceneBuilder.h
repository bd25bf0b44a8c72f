#pragma once

// The first scene: the services that serve the whole run (config holder, sound player, ad
// gateway), the title screen with its start button, language choice, data notice and
// privacy panel, and the scene loader that leads into the match.
class TitleSceneBuilder {
public:
    static void Build();
};
