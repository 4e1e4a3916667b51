// stb_image, compiled once for every host (the window, the headless host and
// the page share this decoder). Only the formats the import takes: GIF stays
// with our own reader, and nothing here touches files.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_GIF
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_NO_PIC
#include <stb_image.h>
