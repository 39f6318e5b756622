// The one compiled copy of stb_truetype in the program.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
