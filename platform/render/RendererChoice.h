#pragma once

// Which renderer a window draws with. Automatic takes the graphics card's, unless its driver
// draws on the processor itself (then the software renderer does the same work far cheaper).
enum class RendererChoice { Automatic, Software, Accelerated };
