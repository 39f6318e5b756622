// The one compiled copy of stb_truetype in the program, with the rectangle packer it packs glyphs
// with. Dear ImGui (the inspector), built against the same system stb, packs its font atlas by
// calling both stb_truetype's and stb_rect_pack's functions on one context: without the real
// packer here, stb_truetype would make that context with a stand-in of another layout.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
